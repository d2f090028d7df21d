// Study mode's part of the browser test (run.mjs calls it): a link with
// #r=N opens the page paused on refresh N, showing exactly the native
// run's scan-out there (the hash of its indices and palette) with the
// readout naming it, and #r=0 or one past the end the first or the last;
// the checks a person makes by hand (pause on the white flash, step back to
// the last coloured torus frame and forward again, seek with the bar to the
// tunnel's third credit, drag along the bar, the readout off and on, a tap
// to play and one to pause, play on at half speed, Enter to end the
// tunnel), with a screenshot of the readout in each part; and a show
// paused, stepped and resumed gives every scan-out and the music of a show
// never paused. Refreshes are numbered as the page shows them and the
// native trace counts scan-outs, from 1.
import path from 'node:path';

const last_refresh = 2076;
// The white flash, and the refresh before it, the torus's last coloured
// frame.
const flash = 1454;

export async function check_study({ open, browser, compiled, native_text, out_dir, check }) {
  // Native rows by scan-out: "frame <refresh> <part> <step> <hash>".
  const native = new Map(native_text.split('\n').filter(l => l.startsWith('frame\t'))
    .map(l => [Number(l.split('\t')[1]), l]));
  const row_of = r => native.get(r);

  // Waits until the canvas shows refresh r, paused; what the page says of it.
  const landed = (page, r) => page.waitForFunction(
    r => kelvar.study && kelvar.study.refresh === r && kelvar.study.paused, { timeout: 20000, polling: 20 }, r)
    .then(() => page.evaluate(() => ({ ...kelvar.study, hash: location.hash })));

  for (const [n, r] of [[0, 1], [1, 1], [806, 806], [807, 807], [flash, flash], [1478, 1478],
                        [last_refresh, last_refresh], [99999, last_refresh]]) {
    const { page, errors } = await open(browser, `?study&trace#r=${n}`);
    await page.mouse.click(640, 400);
    const s = await landed(page, r);
    check(s.trace === row_of(r) && s.text.startsWith(`refresh ${r} / ${last_refresh}   ${s.part} ${s.step}`) &&
          s.hash === `#r=${r}` && errors.length === 0,
          `#r=${n} opens paused on the native scan-out ${r} (${JSON.stringify(s.trace)}, ` +
          `${JSON.stringify(s.text)}) ${errors.join('; ')}`);
    await page.close();
  }

  await by_hand(open, browser, row_of, landed, out_dir, check);
  const native_sound = native_text.split('\n').find(l => l.startsWith('sound\t'));
  await paused_and_resumed(open, compiled, native, native_sound, check);
}

// Every pixel of the canvas is one colour (r, g, b), or null when not.
function one_colour(page) {
  return page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
    for (let i = 4; i < d.length; i += 4)
      if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) return null;
    return [d[0], d[1], d[2]];
  });
}

async function by_hand(open, browser, row_of, landed, out_dir, check) {
  const { page, errors } = await open(browser, `?study&trace#r=${flash}`);
  const shot = name => page.screenshot({ path: path.join(out_dir, `study-${name}.png`) });
  await page.mouse.click(640, 400);
  let s = await landed(page, flash);
  const white = await one_colour(page);
  await shot('flash');
  check(s.trace === row_of(flash) && JSON.stringify(white) === '[255,255,255]',
        `paused on the white flash, refresh ${flash} (${JSON.stringify(white)})`);

  await page.keyboard.press(',');
  s = await landed(page, flash - 1);
  const coloured = await one_colour(page) === null;
  await shot('torus');
  check(s.trace === row_of(flash - 1) && coloured && s.part === 'torus',
        `a step back shows the last coloured torus frame, refresh ${flash - 1}`);
  await page.keyboard.press('.');
  s = await landed(page, flash);
  check(s.trace === row_of(flash), `a step forward shows the flash again`);

  // The third credit is stamped in the tunnel's frames 151 to 154, which
  // its counter in the label names 152 to 155: a click on the seek bar in
  // the middle of the first one's place goes to it.
  const credit = [...Array(last_refresh).keys()].map(i => i + 1)
    .find(r => row_of(r).includes('\ttunnel\t152\t'));
  await page.mouse.move(600, 700);
  const bar = await page.evaluate(() => {
    const r = document.getElementById('study-bar').getBoundingClientRect();
    return { left: r.left, width: r.width, y: r.top + r.height / 2 };
  });
  // The middle of refresh r's place on the bar.
  const x_of = r => bar.left + bar.width * (r - 0.5) / last_refresh;
  await page.mouse.click(x_of(credit), bar.y);
  s = await landed(page, credit);
  await shot('tunnel');
  check(s.trace === row_of(credit) && s.hash === `#r=${credit}`,
        `the seek bar goes to the tunnel's third credit, refresh ${credit} (${s.part} ${s.step})`);

  // A drag along the bar lands where it is let go, still paused.
  await page.mouse.move(x_of(900), bar.y);
  await page.mouse.down();
  for (const r of [1000, 1200, 1400]) await page.mouse.move(x_of(r), bar.y, { steps: 4 });
  await page.mouse.up();
  s = await landed(page, 1400);
  check(s.trace === row_of(1400) && s.hash === '#r=1400', `a drag on the seek bar lands where it ends (1400)`);

  // I hides the readout and shows it again.
  const readout_on = () => page.evaluate(() =>
    getComputedStyle(document.getElementById('study-readout')).display !== 'none');
  await page.keyboard.press('i');
  const off = !await readout_on();
  await page.keyboard.press('I');
  check(off && await readout_on(), 'I hides the readout and shows it again');

  // A tap on the picture plays and shows the bar, which hides 2 s after;
  // another tap pauses on a scan-out the native run shows there.
  const bar_shown = () => page.evaluate(() => document.getElementById('study-bar').className !== 'hidden');
  await page.mouse.click(640, 300);
  await page.waitForFunction(() => !kelvar.study.paused && kelvar.study.refresh > 1410, { timeout: 5000, polling: 10 });
  const bar_at_tap = await bar_shown();
  await new Promise(ok => setTimeout(ok, 2500));
  const bar_later = await bar_shown();
  await page.mouse.click(640, 300);
  await page.waitForFunction(() => kelvar.study.paused, { timeout: 5000, polling: 10 });
  await new Promise(ok => setTimeout(ok, 200));
  s = await page.evaluate(() => ({ ...kelvar.study }));
  check(bar_at_tap && !bar_later && s.refresh > 1500 && s.trace === row_of(s.refresh),
        `a tap plays and shows the bar (${bar_at_tap}, hidden after 2 s: ${!bar_later}), ` +
        `a tap pauses, on refresh ${s.refresh} as the native run shows it`);

  // From a key to the new picture on the canvas, paused: seeks to parts'
  // starts and ends, and steps back. A figure, not a check.
  const seconds = [];
  for (const [key, r] of [['End', last_refresh], ['Home', 1], ['PageDown', 807], ['PageDown', 1477],
                          ['PageUp', 807], ['End', last_refresh], [',', last_refresh - 1], [',', last_refresh - 2],
                          ['PageUp', 1477], [',', 1476]]) {
    const t0 = await page.evaluate(() => performance.now());
    await page.keyboard.press(key);
    const at = await landed(page, r);
    seconds.push({ key, ms: at.shown_ms - t0 });
  }
  const figures = list => {
    const ms = list.map(x => x.ms).sort((a, b) => a - b);
    return `min ${ms[0].toFixed(0)}, median ${ms[ms.length >> 1].toFixed(0)}, max ${ms[ms.length - 1].toFixed(0)} ms`;
  };
  console.log(`     paused, key to picture: seeks ${figures(seconds.filter(x => x.key !== ','))}; ` +
              `steps back ${figures(seconds.filter(x => x.key === ','))}`);

  // A link typed into the same tab goes there, paused.
  await page.evaluate(() => { location.hash = '#r=500'; });
  s = await landed(page, 500);
  await shot('pictures');
  check(s.trace === row_of(500), 'a new #r= in the address goes there (refresh 500)');

  // Playing again at half speed: the refreshes come at half their rate, and
  // the music with them, none of it late; the address keeps no moment.
  await page.keyboard.press('[');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => kelvar.study && !kelvar.study.paused, { timeout: 5000 });
  const from = await page.evaluate(() => ({ r: kelvar.study.refresh, t: performance.now(), sound: kelvar.sound_frames }));
  await new Promise(ok => setTimeout(ok, 2000));
  const to = await page.evaluate(() => ({ r: kelvar.study.refresh, t: performance.now(), sound: kelvar.sound_frames,
    late: kelvar.sound_late, text: kelvar.study.text, hash: location.hash }));
  await shot('half-speed');
  const rate = (to.r - from.r) / (to.t - from.t) * 1000;
  const sound_rate = (to.sound - from.sound) / (to.t - from.t) * 1000;
  check(rate > 30 && rate < 40 && sound_rate > 40000 && sound_rate < 56000 && to.late === 0 &&
        to.text.includes('1/2x   playing') && to.hash === '' && errors.length === 0,
        `at half speed ${rate.toFixed(1)} refreshes a second, ${sound_rate.toFixed(0)} sample frames ` +
        `a second (${to.late} late), ${JSON.stringify(to.text)} ${errors.join('; ')}`);

  // Enter sends the show its key, which ends the tunnel: the show ends
  // complete, with its closing line, before the tunnel's last refresh.
  await page.keyboard.press(']');
  await page.keyboard.press('PageDown');
  await page.keyboard.press('PageDown');
  await page.waitForFunction(() => kelvar.study.part === 'tunnel' && kelvar.study.refresh > 1500,
                             { timeout: 10000, polling: 10 });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => kelvar.state === 'ended', { timeout: 10000, polling: 20 });
  const end = await page.evaluate(() => ({ status: kelvar.status, lines: kelvar.lines, at: kelvar.study && kelvar.study.refresh }));
  check(end.status === 1 && end.at < 1600 && errors.length === 0 &&
        end.lines.some(l => l.startsWith('Kelvar Demo OS v0.1 - a Kelvar production.')),
        `Enter ends the tunnel: the show ends complete after refresh ${end.at} (status ${end.status}) ${errors.join('; ')}`);
  await page.close();
}

// Held at scan-out 300, Space pauses; a step forward and one back, then
// Space plays on to the end: the scan-outs are the native run's at every
// tick, in the order stepped, and the music played (not the steps') is the
// native run's.
async function paused_and_resumed(open, compiled, native, native_sound, check) {
  const { page, errors } = await open(compiled, '?study&fast&trace&hold=300');
  await page.mouse.click(640, 400);
  await page.waitForFunction(() => kelvar.held === 300, { timeout: 30000, polling: 10 });
  await page.keyboard.press(' ');
  await page.evaluate(() => { kelvar.held = 0; });
  for (const [key, r] of [[null, 300], ['.', 301], [',', 300]]) {
    if (key) await page.keyboard.press(key);
    await page.waitForFunction(r => kelvar.study && kelvar.study.paused && kelvar.study.refresh === r,
                               { timeout: 10000, polling: 10 }, r);
  }
  await page.keyboard.press(' ');
  await page.waitForFunction(() => kelvar.state === 'ended', { timeout: 60000, polling: 50 });
  const run = await page.evaluate(() => ({ status: kelvar.status, trace: kelvar.trace }));
  const frames = run.trace.filter(l => l.startsWith('frame\t'));
  const ticks = frames.map(l => Number(l.split('\t')[1]));
  const want = [...Array(2076).keys()].map(i => i + 1);
  want.splice(300, 0, 301, 300);
  const differ = frames.filter(l => native.get(Number(l.split('\t')[1])) !== l).length;
  check(run.status === 1 && JSON.stringify(ticks) === JSON.stringify(want) && differ === 0 && errors.length === 0,
        `paused, stepped and resumed: ${frames.length} scan-outs in the stepped order, ${differ} unlike the ` +
        `native run's ${errors.join('; ')}`);
  const sound = run.trace.find(l => l.startsWith('sound\t'));
  check(sound === native_sound, `and the music played is the native run's (${sound}, native ${native_sound})`);
  await page.close();
}

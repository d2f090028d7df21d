// The browser build's test: headless chromium plays the whole show from
// build/web/page/ unpaced, with the trace on, and the trace must be the
// native build's (every scan-out's picture, the first seconds of music),
// the page must end with exit status 1 and the closing line, and a
// screenshot is taken in each part. Then paced shows as people see them:
// a key pressed while the page loads starts the show, none of its music is
// lost, Escape ends it at once, a key in the tunnel ends it with the
// closing line, and a key plays it again. Last, the page as an app: its
// manifest has every field and the browser finds it installable, and once
// visited it plays with the server stopped.
//
//   node run.mjs WEB-DIR NATIVE-TRACE OUT-DIR NODE-DIR
// NODE-DIR holds the node modules (puppeteer-core), installed outside the
// source tree.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { check_study } from './study.mjs';

const [web_dir, native_trace, out_dir, node_dir] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(node_dir), 'package.json'))('puppeteer-core');
fs.mkdirSync(out_dir, { recursive: true });

// A plain static server, as any host would be: no special headers. It
// serves the files of the page's one flat folder and nothing else; a path
// that does not decode is a bad request. While data_gate is set, the
// program's data waits for it (a page still loading).
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
let data_gate = null;
const server = http.createServer(async (req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname.slice(1)) || 'index.html';
  } catch {
    res.writeHead(400);
    res.end();
    return;
  }
  if (/[/\\\0]/.test(name) || name === '..' || name === '.') {
    res.writeHead(404);
    res.end();
    return;
  }
  if (name === 'kelvar.data' && data_gate) await data_gate;
  fs.readFile(path.join(web_dir, name), (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  });
});
await new Promise(ok => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;
const status_of = where => new Promise(ok => {
  http.get(base.slice(0, -1) + where, res => { res.resume(); ok(res.statusCode); }).on('error', () => ok(0));
});

function launch(extra) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', ...extra],
  });
}
// The unpaced run is over in a fraction of a second, the picture part in
// its first tenth: by default the browser compiles each function on its
// first call, inside the scan-out it is timed in, and runs baseline code
// until hot functions are optimised, so the figures would time the
// compiler against the native program's finished code. The whole program
// is compiled optimised before it starts instead. The paced show runs as
// the browser runs it by default.
const compiled = await launch(['--js-flags=--no-liftoff --no-wasm-lazy-compilation']);
const browser = await launch([]);
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) ++failures;
}

// One scan-out well inside each part: the still pictures, the tori, the
// tunnel.
const shots = { pictures: 500, torus: 806 + 330, tunnel: 806 + 670 + 300 };

async function open(on, query) {
  const page = await on.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  await page.goto(base + 'kelvar.html' + query);
  await page.waitForFunction(() => window.kelvar && window.kelvar.state === 'ready', { timeout: 60000 });
  return { page, errors };
}

try {
  const { page, errors } = await open(compiled, `?fast&trace&hold=${Object.values(shots).join(',')}`);
  await page.mouse.click(640, 400);
  for (;;) {
    await page.waitForFunction(() => kelvar.held !== 0 || kelvar.state === 'ended',
                               { timeout: 600000, polling: 50 });
    const held = await page.evaluate(() => kelvar.held);
    if (!held) break;
    const part = Object.keys(shots).find(p => shots[p] === held);
    await page.screenshot({ path: path.join(out_dir, `${part}.png`) });
    await page.evaluate(() => { kelvar.held = 0; });
  }
  const run = await page.evaluate(() => ({ status: kelvar.status, lines: kelvar.lines, trace: kelvar.trace }));
  await page.screenshot({ path: path.join(out_dir, 'end.png') });
  fs.writeFileSync(path.join(out_dir, 'web.trace'), run.trace.join('\n') + '\n');
  check(errors.length === 0, `no page errors ${errors.join('; ')}`);
  check(run.status === 1, `exit status 1 (got ${run.status})`);
  check(run.lines.some(l => l.startsWith('Kelvar Demo OS v0.1 - a Kelvar production.')),
        'the closing line');

  const rows = text => text.split('\n').filter(l => l).map(l => l.split('\t'));
  const web = rows(run.trace.join('\n'));
  const native = rows(fs.readFileSync(native_trace, 'utf8'));
  const frames = t => t.filter(r => r[0] === 'frame');
  const wf = frames(web);
  const nf = frames(native);
  check(wf.length === nf.length, `as many scan-outs as natively (${wf.length}, native ${nf.length})`);
  const parts = new Map();
  for (let i = 0; i < Math.max(wf.length, nf.length); ++i) {
    const part = (nf[i] || wf[i])[2];
    const p = parts.get(part) || { equal: 0, differ: 0, first: null };
    const same = wf[i] && nf[i] && wf[i].join('\t') === nf[i].join('\t');
    if (same) ++p.equal; else { ++p.differ; if (p.first === null) p.first = (nf[i] || wf[i])[1]; }
    parts.set(part, p);
  }
  for (const [part, p] of parts) {
    const what = `${part}: ${p.equal} of ${p.equal + p.differ} scan-outs equal` +
                 (p.differ ? ` (first differing at refresh ${p.first})` : '');
    check(p.differ === 0, what);
  }
  const sound = t => (t.find(r => r[0] === 'sound') || []).join(' ');
  check(sound(web) !== '' && sound(web) === sound(native),
        `the music's first ${show_seconds(native)} s (web ${sound(web)}, native ${sound(native)})`);

  // A frame's work (the show's time between scan-outs), per part.
  const work = t => new Map(t.filter(r => r[0] === 'work').map(r => [r[1], { n: +r[2], ms: +r[3] }]));
  const ww = work(web);
  const nw = work(native);
  for (const [part, w] of ww) {
    const n = nw.get(part);
    if (!n || !w.n) continue;
    const web_ms = w.ms / w.n;
    const native_ms = n.ms / n.n;
    console.log(`     work a scan-out, ${part}: browser ${web_ms.toFixed(3)} ms, native ${native_ms.toFixed(3)} ms` +
                ` (x${(web_ms / native_ms).toFixed(2)})`);
  }

  // The end screen: the closing line and the offer to play again.
  const end_text = await page.evaluate(() => document.getElementById('message').textContent);
  check(end_text.startsWith('Kelvar Demo OS v0.1 - a Kelvar production.') &&
        end_text.endsWith('click or press a key to play again') && !end_text.includes('exit status'),
        `the end screen: ${JSON.stringify(end_text)}`);
  await page.close();

  // The test's server: only its folder, a bad escape is a bad request.
  const traversal = await Promise.all(['/..%2f..%2f..%2fetc%2fpasswd', '/../../etc/passwd',
                                       '/%2e%2e%2fkelvar.html', '/%5c..%5cpasswd'].map(status_of));
  check(traversal.every(s => s === 404), `no path out of the page's folder (${traversal})`);
  const bad = await status_of('/%E0%A4%A');
  check(bad === 400 && await status_of('/kelvar.html') === 200,
        `a malformed escape is answered 400 (${bad}), and the server goes on`);

  // The show as people see it: paced, with its music. A key pressed while
  // the program's data is still on its way starts the show once it is in.
  let release;
  data_gate = new Promise(ok => { release = ok; });
  const paced = await browser.newPage();
  await paced.setViewport({ width: 1280, height: 800 });
  const paced_errors = [];
  paced.on('pageerror', e => paced_errors.push(String(e)));
  await paced.goto(base);
  await paced.keyboard.press('a');
  const loading = await paced.evaluate(() => ({ state: kelvar.state, wanted: kelvar.start_wanted,
    text: document.getElementById('message').textContent }));
  await paced.screenshot({ path: path.join(out_dir, 'loading.png') });
  check(loading.state === 'loading' && loading.wanted, `a key while loading is kept (${JSON.stringify(loading)})`);
  release();
  data_gate = null;
  await paced.waitForFunction(() => kelvar.first_frame_ms !== null, { timeout: 30000 });
  await new Promise(ok => setTimeout(ok, 3000));
  const seen = await paced.evaluate(() => ({ first: kelvar.first_frame_ms, state: kelvar.state, plays: kelvar.plays,
    sound: kelvar.sound_frames, late: kelvar.sound_late, first_sound: kelvar.first_sound }));
  await paced.screenshot({ path: path.join(out_dir, 'paced.png') });
  check(seen.state === 'running' && seen.plays === 1 && paced_errors.length === 0,
        `the show started by that key is running 3 s later ${paced_errors.join('; ')}`);
  check_music(seen, 3);
  // Headless chromium's animation frames come at 60 Hz whatever its flags
  // (no --disable-gpu-vsync, --disable-frame-rate-limit or headless mode
  // gives 70): the page measures that, and 60 Hz does not fit the show.
  const display = await paced.evaluate(() => ({ rate: kelvar_present.display_millihertz(),
    slaved: kelvar_present.slaved(), sound_rate: kelvar.sound_rate }));
  check(Math.abs(display.rate - 60000) < 600 && display.slaved === 0 && display.sound_rate === 48000,
        `at a 60 Hz display the show keeps its own clock (${JSON.stringify(display)})`);
  // The measurement from animation frames' times as a browser gives them:
  // to a tenth of a millisecond, with jitter, a frame skipped now and then.
  const rates = await paced.evaluate(() => [70000, 70086, 140000, 144000, 59940].map(mhz => {
    const times = [];
    for (let j = 0, t = 5000; times.length < 90; ++j) {
      if (j % 23 === 7) continue;
      const jitter = 0.3 * Math.sin(j * 1.7);
      times.push(Math.round((t + j * 1e6 / mhz + jitter) * 10) / 10);
    }
    return kelvar_present.display_rate(times);
  }));
  const off = rates.map((r, i) => Math.abs(r / [70000, 70086, 140000, 144000, 59940][i] - 1));
  check(off.every(o => o < 0.0005), `the display's rate from its animation frames to 0.05% (${rates})`);

  // Escape ends it at once: status 0, the music falls silent in a few ms.
  const escape_ms = await paced.evaluate(() => performance.now());
  await paced.keyboard.press('Escape');
  await paced.waitForFunction(() => kelvar.state === 'ended', { timeout: 2000, polling: 10 });
  const stopped = await paced.evaluate(at => ({ status: kelvar.status, fade: kelvar.fade,
    after_ms: performance.now() - at, text: document.getElementById('message').textContent }), escape_ms);
  await paced.screenshot({ path: path.join(out_dir, 'stopped.png') });
  check(stopped.status === 0 && stopped.text.startsWith('stopped'),
        `Escape ends the show with status 0 (${stopped.status}, ${JSON.stringify(stopped.text)}, ` +
        `${stopped.after_ms.toFixed(0)} ms after the key)`);
  check_fade(stopped.fade, 'at Escape');
  await paced.close();

  // A part's start (the module's seek comes first), a key that ends the
  // tunnel, the end screen, then a key plays it again from its start.
  const tunnel = await open(browser, '?part=tunnel');
  await tunnel.page.mouse.click(640, 400);
  await tunnel.page.waitForFunction(() => kelvar.first_frame_ms !== null, { timeout: 30000 });
  await new Promise(ok => setTimeout(ok, 1000));
  check_music(await tunnel.page.evaluate(() => ({ sound: kelvar.sound_frames, late: kelvar.sound_late,
    first_sound: kelvar.first_sound })), 1, '?part=tunnel');
  await tunnel.page.keyboard.press('x');
  await tunnel.page.waitForFunction(() => kelvar.state === 'ended', { timeout: 5000, polling: 10 });
  const end = await tunnel.page.evaluate(() => ({ status: kelvar.status, fade: kelvar.fade,
    lines: kelvar.lines, text: document.getElementById('message').textContent }));
  await tunnel.page.screenshot({ path: path.join(out_dir, 'end-paced.png') });
  check(end.status === 1 && end.text.startsWith('Kelvar Demo OS v0.1 - a Kelvar production.') &&
        end.text.endsWith('play again'), `a key in the tunnel ends the show: ${JSON.stringify(end.text)}`);
  check_fade(end.fade, 'at the end of the music');
  await tunnel.page.keyboard.press('Enter');
  await tunnel.page.waitForFunction(() => kelvar.plays === 2 && kelvar.first_frame_ms !== null, { timeout: 30000 });
  const again = await tunnel.page.evaluate(() => ({ state: kelvar.state, status: kelvar.status }));
  check(again.state === 'running' && again.status === null && tunnel.errors.length === 0,
        `a key on the end screen plays the show again (${again.state}) ${tunnel.errors.join('; ')}`);
  console.log(`     from the click to the first picture: ${seen.first.toFixed(1)} ms (started while loading)`);
  await tunnel.page.close();

  // A display that fits (its rate given in place of the 60 Hz measured):
  // the show's clock keeps to it and the music plays at its rate, 0.12%
  // slower at 70 Hz, none of it late.
  const fits = await open(browser, '');
  await fits.page.evaluate(() => { kelvar_present.display_millihertz = () => 70000; });
  await fits.page.mouse.click(640, 400);
  await fits.page.waitForFunction(() => kelvar.first_frame_ms !== null, { timeout: 30000 });
  await new Promise(ok => setTimeout(ok, 2000));
  const slaved = await fits.page.evaluate(() => ({ slaved: kelvar_present.slaved(),
    sound_rate: kelvar.sound_rate, sound: kelvar.sound_frames, late: kelvar.sound_late,
    first_sound: kelvar.first_sound }));
  check(Math.abs(slaved.slaved - 1000 / 70) < 1e-9 &&
        Math.abs(slaved.sound_rate - 48000 * 70 * 359200 / 25175000) < 1e-6 && fits.errors.length === 0,
        `at a 70 Hz display the show is slaved to it (refresh ${slaved.slaved} ms, music at ` +
        `${slaved.sound_rate} sample frames a second) ${fits.errors.join('; ')}`);
  check_music(slaved, 2, 'slaved to a 70 Hz display');
  await fits.page.close();

  await check_study({ open, browser, compiled, native_text: fs.readFileSync(native_trace, 'utf8'), out_dir, check });
  await check_installable_offline();
} finally {
  await compiled.close();
  await browser.close();
  server.close();
}

// The manifest, as the browser reads it, and whether the browser would
// install the page (in the usual profile: nothing installs from a private
// one); then, in a fresh profile, the page visited once and played with
// the server gone.
async function check_installable_offline() {
  const app = await browser.newPage();
  await app.goto(base);
  const cdp = await app.createCDPSession();
  const { url, errors: parse_errors, data } = await cdp.send('Page.getAppManifest');
  const manifest = JSON.parse(data || 'null') || {};
  const icons = (manifest.icons || []).map(i => `${i.src} ${i.sizes} ${i.type}`).sort();
  check(url.endsWith('/manifest.webmanifest') && parse_errors.length === 0 &&
        manifest.name === 'Kelvar' && manifest.short_name === 'Kelvar' && manifest.start_url === './' &&
        manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
        JSON.stringify(icons) === JSON.stringify(['kelvar.png 256x256 image/png', 'kelvar.svg any image/svg+xml']),
        `the manifest parses with every field (${JSON.stringify(parse_errors)}, ${icons.join('; ')})`);
  for (const icon of ['kelvar.png', 'kelvar.svg'])
    check(await status_of('/' + icon) === 200, `the manifest's ${icon} is served`);
  await app.evaluate(() => navigator.serviceWorker.ready);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `the browser can install the page (${JSON.stringify(installabilityErrors)})`);
  await app.close();

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  await page.goto(base);
  // The worker keeps the files when it installs; it is ready once it has.
  await page.evaluate(() => navigator.serviceWorker.ready);

  server.closeAllConnections();
  await new Promise(ok => server.close(ok));
  check(await status_of('/kelvar.html') === 0, 'the server is stopped');
  await page.goto(base + '?part=tunnel');
  await page.waitForFunction(() => window.kelvar && kelvar.state === 'ready', { timeout: 30000 });
  await page.mouse.click(640, 400);
  await page.waitForFunction(() => kelvar.first_frame_ms !== null, { timeout: 30000 });
  await new Promise(ok => setTimeout(ok, 1000));
  const offline = await page.evaluate(() => ({ state: kelvar.state, sound: kelvar.sound_frames,
    controlled: navigator.serviceWorker.controller !== null }));
  await page.screenshot({ path: path.join(out_dir, 'offline.png') });
  check(offline.controlled && offline.state === 'running' && offline.sound > 0 && errors.length === 0,
        `with the server stopped the page plays from the kept files (${JSON.stringify(offline)}) ${errors.join('; ')}`);
  await page.keyboard.press('x');
  await page.waitForFunction(() => kelvar.state === 'ended', { timeout: 5000, polling: 10 });
  check(await page.evaluate(() => kelvar.status) === 1, 'and to its end (status 1)');
  await context.close();
}

// The music since the start reached Web Audio in time: its first samples
// at or after the audio clock, none left out, at least all but a second
// of it (headless, the audio clock may start late).
function check_music(seen, seconds, what = '') {
  const f = seen.first_sound;
  check(f !== null && f.running && f.at >= f.now && seen.late === 0 && seen.sound >= (seconds - 1) * 48000,
        `the music ${what} from its first sample (first at ${f && f.at.toFixed(3)} s, audio clock ` +
        `${f && f.now.toFixed(3)} s; ${seen.sound} sample frames queued, ${seen.late} too late)`);
}

// The music stopped with a ramp to silence of a few milliseconds.
function check_fade(fade, what) {
  const ms = fade ? (fade.to - fade.from) * 1000 : 0;
  check(fade !== null && fade.from >= fade.now && ms >= 2 && ms <= 20,
        `the music falls silent ${what} over ${ms.toFixed(1)} ms`);
}

function show_seconds(t) {
  const r = t.find(r => r[0] === 'sound');
  return r ? +r[1] / 48000 : 0;
}

console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);

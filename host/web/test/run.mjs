// The browser build's test: headless chromium plays the whole show from
// build/web/ unpaced, with the trace on, and the trace must be the native
// build's (every scan-out's picture, the first seconds of music), the page
// must end with exit status 1 and the closing line, and a screenshot is
// taken in each part. Then a paced start, for the time from the click to
// the first picture.
//
//   node run.mjs WEB-DIR NATIVE-TRACE OUT-DIR NODE-DIR
// NODE-DIR holds the node modules (puppeteer-core), installed outside the
// source tree.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const [web_dir, native_trace, out_dir, node_dir] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(node_dir), 'package.json'))('puppeteer-core');
fs.mkdirSync(out_dir, { recursive: true });

// A plain static server, as any host would be: no special headers.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = path.join(web_dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  fs.readFile(name, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  });
});
await new Promise(ok => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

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
  await page.close();

  // The show as people see it: paced, with its music.
  const paced = await open(browser, '');
  await paced.page.mouse.click(640, 400);
  await paced.page.waitForFunction(() => kelvar.first_frame_ms !== null, { timeout: 30000 });
  await new Promise(ok => setTimeout(ok, 3000));
  const seen = await paced.page.evaluate(() => ({ first: kelvar.first_frame_ms, state: kelvar.state,
                                                    sound: kelvar.sound_frames }));
  await paced.page.screenshot({ path: path.join(out_dir, 'paced.png') });
  check(seen.state === 'running' && paced.errors.length === 0,
        `a paced show is running 3 s after the click ${paced.errors.join('; ')}`);
  // The music from the second refresh on reaches Web Audio: at least the
  // first 2 of the 3 seconds (headless, the audio clock may start late).
  check(seen.sound >= 2 * 48000, `music queued to Web Audio (${seen.sound} sample frames in 3 s)`);
  console.log(`     from the click to the first picture: ${seen.first.toFixed(1)} ms`);
  await paced.page.close();
} finally {
  await compiled.close();
  await browser.close();
  server.close();
}

function show_seconds(t) {
  const r = t.find(r => r[0] === 'sound');
  return r ? +r[1] / 48000 : 0;
}

console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);

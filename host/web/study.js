// Study mode on the page (?study): the show plays as usual, but the
// viewer's keys, taps and the seek bar go to the study (the program's
// host/web/web_study.h) and never to the show; Enter gives the show a key.
// At the page's own resolution, a readout of the refresh on screen and its
// colour table in a band along the page's top, for which the picture makes
// room (so it never covers the picture), and over the picture's bottom a
// seek bar with the show's parts that appears when the mouse moves or on a
// tap. While the show is paused
// the address keeps the moment (#r=1454), and such an address opens the
// show paused on that refresh. Refreshes are numbered as a person sees
// them, as the frame dumps number their files: 1 to 2076 (the program
// converts); #r=0 opens on the first and a number past the end on the last.
'use strict';

(() => {
  const enabled = new URLSearchParams(location.search).has('study');
  // The program's page_study_command, by the same numbers.
  const command = {
    pause: 1, step: 2, seconds: 3, next_part: 4, previous_part: 5, first: 6, last: 7,
    slower: 8, faster: 9, seek: 10,
  };
  const refresh_hz = 25175000 / (800 * 449);
  const part_names = ['pictures', 'torus', 'tunnel'];
  // The seek bar hides this long after the mouse last moved.
  const bar_hide_ms = 2000;

  const pending = [];
  let parts = [0, 0, 0];
  let total = 1;
  let paused = false;
  let speed = { num: 1, den: 1 };
  let shown = null;          // the label of the scan-out on screen
  let readout_on = true;
  let dragging = false;
  let bar_timer = null;

  // The refresh a link asks for, or null; a huge number stays one the
  // program reads whole (and takes as the last).
  function linked_refresh() {
    const m = /^#r=(\d+)$/.exec(location.hash);
    return m ? Math.min(Number(m[1]), 1e15) : null;
  }

  function running() {
    return ['running', 'ending'].includes(window.kelvar && kelvar.state);
  }

  function send(kind, value = 0) {
    // A seek replaces one not yet taken: a drag asks for the latest place.
    const last = pending[pending.length - 1];
    if (kind === command.seek && last && last.kind === command.seek) last.value = value;
    else pending.push({ kind, value });
  }

  // The readout's band; the picture keeps 4:3 in the rest of the page.
  const band_px = 48;
  const style = document.createElement('style');
  style.textContent = `
    body.study-band { padding-top: ${band_px}px; box-sizing: border-box; }
    body.study-band #screen { width: min(100vw, calc((100vh - ${band_px}px) * 4 / 3));
                              height: min(75vw, calc(100vh - ${band_px}px)); }
    #study-readout { position: fixed; left: 0; right: 0; top: 0; height: ${band_px}px; box-sizing: border-box;
                     padding: 0 8px; align-items: center; gap: 16px; overflow: hidden; background: #111;
                     color: #ddd; font: 13px/1.4 monospace; white-space: pre; pointer-events: none; }
    #study-strip { display: block; flex: 0 1 256px; min-width: 64px; height: 24px;
                   image-rendering: pixelated; image-rendering: crisp-edges; }
    #study-bar { position: fixed; left: 0; right: 0; bottom: 0; height: 40px; display: flex;
                 background: rgba(0,0,0,0.7); cursor: pointer; touch-action: none;
                 transition: opacity 0.3s; }
    #study-bar.hidden { opacity: 0; pointer-events: none; }
    /* The full-screen button stands aside while the bar is up, so that the
       bar's end can be clicked. */
    body:has(#study-bar:not(.hidden)) #fullscreen { bottom: 48px; }
    .study-part { border-left: 2px solid #999; color: #ddd; background: rgba(255,255,255,0.06);
                  font: 12px monospace; padding: 4px 6px; box-sizing: border-box; }
    #study-played { position: absolute; left: 0; top: 0; bottom: 0; background: rgba(255,204,68,0.25);
                    pointer-events: none; }
    #study-mark { position: absolute; top: 0; bottom: 0; width: 3px; margin-left: -1px; background: #fc4;
                  pointer-events: none; }
  `;
  const readout = document.createElement('div');
  readout.id = 'study-readout';
  const readout_text = document.createElement('div');
  const strip = document.createElement('canvas');
  strip.id = 'study-strip';
  strip.width = 256;
  strip.height = 1;
  const strip2d = strip.getContext('2d');
  const strip_image = strip2d.createImageData(256, 1);
  readout.append(readout_text, strip);
  const bar = document.createElement('div');
  bar.id = 'study-bar';
  bar.className = 'hidden';
  const mark = document.createElement('div');
  mark.id = 'study-mark';
  const played = document.createElement('div');
  played.id = 'study-played';

  // When refresh number n comes on screen.
  function time_text(n) {
    const hundredths = Math.floor((n - 1) / refresh_hz * 100);
    const two = n => String(n).padStart(2, '0');
    return `${two(Math.floor(hundredths / 6000))}:${two(Math.floor(hundredths / 100) % 60)}.${two(hundredths % 100)}`;
  }

  // The readout's band, and the room the picture makes for it.
  function band(on) {
    readout.style.display = on ? 'flex' : 'none';
    document.body.classList.toggle('study-band', on);
  }

  function show_readout() {
    band(Boolean(enabled && readout_on && running() && shown));
    if (!shown) return;
    const rate = speed.den === 1 ? `${speed.num}x` : `${speed.num}/${speed.den}x`;
    readout_text.textContent =
        `refresh ${shown.refresh} / ${total}   ${shown.part} ${shown.step}\n` +
        `${time_text(shown.refresh)}   ${rate}   ${paused ? 'paused' : 'playing'}`;
    const p = shown.palette;
    const d = strip_image.data;
    for (let i = 0; i < 256; ++i) {
      d[4 * i] = p[3 * i];
      d[4 * i + 1] = p[3 * i + 1];
      d[4 * i + 2] = p[3 * i + 2];
      d[4 * i + 3] = 255;
    }
    strip2d.putImageData(strip_image, 0, 0);
    mark.style.left = played.style.width = `${100 * (shown.refresh - 1) / total}%`;
    // What the page shows, for the browser test.
    kelvar.study = { refresh: shown.refresh, part: shown.part, step: shown.step, trace: shown.trace,
                     paused, text: readout_text.textContent, shown_ms: performance.now() };
  }

  // Paused, the address names the refresh on screen; playing, it names none.
  function keep_moment() {
    const want = paused && shown ? `#r=${shown.refresh}` : '';
    if (location.hash !== want) history.replaceState(null, '', location.pathname + location.search + want);
  }

  function show_bar() {
    if (!enabled || !running()) return;
    bar.className = '';
    clearTimeout(bar_timer);
    bar_timer = setTimeout(() => { if (!dragging) bar.className = 'hidden'; }, bar_hide_ms);
  }

  function seek_at(x) {
    const r = bar.getBoundingClientRect();
    const at = Math.min(Math.max((x - r.left) / r.width, 0), 1);
    send(command.seek, Math.min(Math.floor(at * total), total - 1) + 1);
  }

  window.kelvar_study = {
    enabled,
    // The program's arguments for a show.
    args() {
      if (!enabled) return [];
      const r = linked_refresh();
      return r === null ? ['--study'] : ['--study', '--paused-at', String(r)];
    },
    // Called by the program as a show starts: its parts' lengths.
    begin(lengths) {
      parts = lengths;
      total = lengths.reduce((a, b) => a + b, 0);
      pending.length = 0;
      shown = null;
      kelvar.study = null;
      bar.replaceChildren(played, mark);
      lengths.forEach((n, i) => {
        const part = document.createElement('div');
        part.className = 'study-part';
        part.style.flex = `${n} 0 0`;
        part.textContent = part_names[i];
        bar.append(part);
      });
    },
    mode(p, num, den) {
      paused = p;
      speed = { num, den };
      show_readout();
      keep_moment();
    },
    take_command() { return pending.shift() || { kind: 0, value: 0 }; },
    // A scan-out's label, as its picture reaches the canvas.
    shown(label) {
      shown = label;
      show_readout();
      keep_moment();
    },
    // A key on the page while a show runs: true when study mode took it.
    key(e) {
      if (!enabled) return false;
      e.preventDefault();
      const once = !e.repeat;
      const sign = e.key === 'ArrowRight' || e.key === '.' ? 1 : -1;
      switch (e.key) {
        case ' ': if (once) send(command.pause); break;
        case 'ArrowRight': case 'ArrowLeft':
          send(e.shiftKey ? command.seconds : command.step, e.shiftKey ? 10 * sign : sign);
          break;
        case '.': case ',': send(command.step, sign); break;
        case 'PageDown': send(command.next_part); break;
        case 'PageUp': send(command.previous_part); break;
        case 'Home': send(command.first); break;
        case 'End': send(command.last); break;
        case '[': send(command.slower); break;
        case ']': send(command.faster); break;
        case 'i': case 'I':
          if (once) readout_on = !readout_on;
          show_readout();
          break;
        case 'Enter': if (once) kelvar_page.press(13); break;
      }
      return true;
    },
  };
  if (!enabled) return;

  document.head.append(style);
  document.body.append(readout, bar);
  band(false);
  // The readout and the bar go with the show: none on the start or end screen.
  setInterval(() => {
    if (running()) return;
    band(false);
    bar.className = 'hidden';
  }, 200);

  document.addEventListener('mousemove', show_bar);
  // A tap elsewhere pauses and resumes; one on the bar seeks (and a drag).
  // Taken before the page's own click, which may start a show and run it
  // before this would see the click.
  window.addEventListener('click', e => {
    if (kelvar.state !== 'running' || bar.contains(e.target) || e.target.id === 'fullscreen') return;
    send(command.pause);
    show_bar();
  }, true);
  bar.addEventListener('pointerdown', e => {
    dragging = true;
    bar.setPointerCapture(e.pointerId);
    seek_at(e.clientX);
    show_bar();
  });
  bar.addEventListener('pointermove', e => { if (dragging) seek_at(e.clientX); });
  const drop = () => {
    dragging = false;
    show_bar();
  };
  bar.addEventListener('pointerup', drop);
  bar.addEventListener('pointercancel', drop);
  // A link to another moment, typed or followed in this tab.
  window.addEventListener('hashchange', () => {
    const r = linked_refresh();
    if (r === null || !running() || (shown && paused && shown.refresh === r)) return;
    if (!paused) send(command.pause);
    send(command.seek, r);
  });
})();

// How the page meets the display's refresh rate, and ?gentle. The page
// draws at requestAnimationFrame, the display's own rate, so each frame it
// shows is picked here from the pictures whose time has come:
//   ?present=content|display  the newest picture due (the same in a browser:
//                             only what is drawn at an animation frame is shown)
//   ?present=blend            the pictures the display's last interval
//                             covered, mixed by the time each was on screen
//   ?present=auto (default)   where the display's rate is within 0.5% of a
//                             whole multiple of the show's (70, 140, 280 Hz)
//                             the show's clock keeps to the display's
//                             refreshes (host/web/web_pacing.h), each
//                             picture shown for the same number of them;
//                             otherwise as display
// The display's rate is measured from the animation frames' times all the
// while the page is open, and told to the show when it changes.
// ?gentle shows the one full-screen white frame (20.7 s) at half its
// brightness step: white becomes grey 188, half white's luminance.
'use strict';

const kelvar_present = (() => {
  const options = new URLSearchParams(location.search);
  const asked = options.get('present');
  const mode = ['content', 'display', 'blend', 'auto'].includes(asked) ? asked : 'auto';
  const gentle = options.has('gentle');
  const gentle_white = 188;
  const notice = document.getElementById('notice');

  // The frame on screen when the display's last interval began, and when.
  let current = null;
  let interval_start = null;
  let mix = null;
  const sums = new Float64Array(320 * 200 * 4);

  // The display's rate: over the last animation frames, the median time
  // between two gives the length of a refresh, so that a frame the
  // browser skipped counts as two; the whole span over the refreshes it
  // holds gives the rate far finer than one interval can (a browser's
  // clock may be coarse to a tenth of a millisecond: over 300 frames the
  // rate is good to 0.002%, so a show slaved to it drifts less than a
  // millisecond from the display's refreshes in its 30 s). A new figure is
  // told when it is more than 0.1% from the last one told, and once more
  // when the frames first fill the span.
  const measured_frames = 300;
  const least_frames = 30;
  const vsyncs = [];
  let told = 0;
  let told_full = false;
  function display_rate(times) {
    if (times.length < least_frames) return 0;
    const gaps = [];
    for (let i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
    const sorted = gaps.slice().sort((a, b) => a - b);
    const median = sorted[sorted.length >> 1];
    if (!(median > 0)) return 0;
    let refreshes = 0;
    for (const g of gaps) refreshes += Math.max(1, Math.round(g / median));
    return Math.round(1e6 * refreshes / (times[times.length - 1] - times[0]));
  }
  function watch(t) {
    vsyncs.push(t);
    if (vsyncs.length > measured_frames) vsyncs.shift();
    const rate = display_rate(vsyncs);
    const full = vsyncs.length === measured_frames;
    if (rate && (!told || Math.abs(rate - told) * 1000 > told || (full && !told_full))) {
      told = rate;
      told_full = full;
    }
    requestAnimationFrame(watch);
  }
  requestAnimationFrame(watch);
  // Slaved to the display (page.js's start): a refresh's length, else 0.
  let slaved_ms = 0;

  function white(palette, i) {
    return palette[3 * i] === 255 && palette[3 * i + 1] === 255 && palette[3 * i + 2] === 255;
  }

  // The latest due frame, the older ones' pictures given back as spares.
  // Slaved, the pictures are due on the display's grid and now is the
  // animation frame's time: half a refresh either way of it is the same
  // refresh.
  function newest(frames, now, spares) {
    let latest = null;
    while (frames.length && frames[0].due <= now) {
      if (latest) spares.push(latest.image);
      latest = frames.shift();
    }
    return latest;
  }

  // The mix of the interval from the last animation frame to now: each
  // picture weighs the time it was on screen in it.
  function blended(frames, now, spares) {
    const start = interval_start === null ? now : interval_start;
    interval_start = now;
    if (!current && frames.length && frames[0].due <= now) current = frames.shift();
    if (!current) return null;
    const parts = [];
    let from = Math.max(start, current.due);
    while (frames.length && frames[0].due <= now) {
      const next = frames.shift();
      parts.push({ image: current.image, weight: Math.max(0, next.due - from) });
      from = Math.max(start, next.due);
      current = next;
    }
    parts.push({ image: current.image, weight: Math.max(0, now - from) });
    const total = parts.reduce((s, p) => s + p.weight, 0);
    if (parts.length === 1 || total <= 0) return { image: current.image, tag: current.tag };
    mix = mix || new ImageData(320, 200);
    sums.fill(0);
    for (const p of parts) {
      const w = p.weight / total;
      if (w === 0) continue;
      const d = p.image.data;
      for (let i = 0; i < d.length; ++i) sums[i] += w * d[i];
    }
    const out = mix.data;
    for (let i = 0; i < out.length; ++i) out[i] = Math.round(sums[i]);
    for (const p of parts) if (p.image !== current.image && !spares.includes(p.image)) spares.push(p.image);
    return { image: mix, tag: current.tag };
  }

  return {
    mode,
    // The picture to draw at this animation frame with its study tag
    // ({image, tag}), or null: none is due. A picture handed out is the
    // page's to give back as a spare, except in blend, which keeps the one
    // on screen for the next mix.
    frame(frames, now, vsync, spares) {
      if (slaved_ms) return newest(frames, vsync + slaved_ms / 2, spares);
      return mode === 'blend' ? blended(frames, now, spares) : newest(frames, now, spares);
    },
    // The display's rate in thousandths of a hertz (0: not known yet), the
    // time the last of its refreshes began, and the rate worked out from
    // given times (for the test).
    display_millihertz() { return told; },
    display_vsync() { return vsyncs.length ? vsyncs[vsyncs.length - 1] : 0; },
    display_rate,
    // The show keeps to the display's refreshes of display_ms (0: not).
    slave(display_ms) { slaved_ms = display_ms; },
    slaved() { return slaved_ms; },
    keeps_frames: mode === 'blend',
    // The palette to draw a scan-out with: with ?gentle an all-white
    // picture's whites turn grey (a copy: the show's memory is left alone).
    palette(pixels, palette) {
      if (!gentle) return palette;
      for (let i = 0; i < 64000; ++i) if (!white(palette, pixels[i])) return palette;
      const soft = palette.slice();
      for (let i = 0; i < 256; ++i)
        if (white(soft, i)) soft[3 * i] = soft[3 * i + 1] = soft[3 * i + 2] = gentle_white;
      return soft;
    },
    // The photosensitivity notice shows while no show plays.
    playing(on) {
      if (notice) notice.style.display = on ? 'none' : 'block';
      if (!on) { current = null; interval_start = null; slaved_ms = 0; }
    },
  };
})();
window.kelvar_present = kelvar_present;

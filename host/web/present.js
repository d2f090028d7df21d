// How the page meets the display's refresh rate, and ?gentle. The page
// draws at requestAnimationFrame, the display's own rate, so each frame it
// shows is picked here from the pictures whose time has come:
//   ?present=content|display  the newest picture due (the same in a browser:
//                             only what is drawn at an animation frame is shown)
//   ?present=blend            the pictures the display's last interval
//                             covered, mixed by the time each was on screen
//   ?present=auto (default)   as display: the page's music is scheduled on
//                             the audio clock at the show's own rate, so the
//                             show's clock is not slaved to the display here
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

  function white(palette, i) {
    return palette[3 * i] === 255 && palette[3 * i + 1] === 255 && palette[3 * i + 2] === 255;
  }

  // The latest due frame, the older ones' pictures given back as spares.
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
    frame(frames, now, spares) {
      return mode === 'blend' ? blended(frames, now, spares) : newest(frames, now, spares);
    },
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
      if (!on) { current = null; interval_start = null; }
    },
  };
})();
window.kelvar_present = kelvar_present;

// The page around the browser build: starts the show on a click or a key
// (browsers play sound only after one), shows its scan-outs on the canvas
// and plays its music through Web Audio, both at the times the show's
// refreshes give them, and shows how it ended.
//
// Address options: ?fast (no pacing, no music), ?trace (the run's trace
// in window.kelvar.trace), ?part=pictures|torus|tunnel, ?hold=N,M,... (the
// show waits at those scan-outs until window.kelvar.held is set to 0).
'use strict';

const options = new URLSearchParams(location.search);
const fast = options.has('fast');
const refresh_ms = 800 * 449 * 1000 / 25175000;
const sample_rate = 48000;
// The music of a refresh is rendered when the refresh ends; it is played,
// and its picture shown, this much later, so that it reaches Web Audio in
// time even when the page is briefly busy.
const lead_s = 0.1;

// What the page has seen, for people and for the browser test.
const kelvar = {
  state: 'loading', status: null, lines: [], trace: [],
  click_ms: null, first_frame_ms: null, held: 0, sound_frames: 0,
};
window.kelvar = kelvar;

const canvas = document.getElementById('screen');
const screen2d = canvas.getContext('2d', { alpha: false });
const message = document.getElementById('message');

const holds = new Set((options.get('hold') || '').split(',').filter(s => s).map(Number));
const keys = [];
const frames = [];        // pictures waiting for their time: { due, image }
const spare_images = [];
let audio = null;
let start_ms = 0;
// The audio clock's time of the show's start, plus the lead: fixed at the
// first music played, when the audio clock runs, from where its output is
// heard at that moment, so the sound keeps to the pictures after it.
let audio_origin = null;

function say(text) {
  message.textContent = text;
  message.style.display = text ? 'flex' : 'none';
}

function paint(image) {
  screen2d.putImageData(image, 0, 0);
  if (kelvar.first_frame_ms === null) kelvar.first_frame_ms = performance.now() - kelvar.click_ms;
}

function present() {
  const now = performance.now();
  let latest = null;
  while (frames.length && frames[0].due <= now) {
    if (latest) spare_images.push(latest);
    latest = frames.shift().image;
  }
  if (latest) {
    paint(latest);
    spare_images.push(latest);
  }
  if (kelvar.state === 'running') requestAnimationFrame(present);
}

window.kelvar_page = {
  start() {
    start_ms = performance.now();
    if (!fast) requestAnimationFrame(present);
  },
  show_frame(pixels, palette, refresh) {
    const image = spare_images.pop() || new ImageData(320, 200);
    const rgba = new Uint32Array(image.data.buffer);
    const colours = new Uint32Array(256);
    for (let i = 0; i < 256; ++i)
      colours[i] = 0xff000000 | (palette[3 * i + 2] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i];
    for (let i = 0; i < 64000; ++i) rgba[i] = colours[pixels[i]];
    if (fast) {
      paint(image);
      spare_images.push(image);
    } else {
      frames.push({ due: start_ms + refresh * refresh_ms + lead_s * 1000, image });
    }
  },
  play_sound(samples, count, position) {
    if (!audio || audio.state !== 'running') return;
    if (audio_origin === null) {
      const heard = audio.getOutputTimestamp();
      audio_origin = heard.performanceTime
          ? heard.contextTime + (start_ms - heard.performanceTime) / 1000 + lead_s
          : audio.currentTime + (start_ms - performance.now()) / 1000 + lead_s;
    }
    const at = audio_origin + position / sample_rate;
    // Music that comes too late is left out rather than played out of step.
    if (at < audio.currentTime) return;
    const buffer = audio.createBuffer(2, count, sample_rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    for (let i = 0; i < count; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start(at);
    kelvar.sound_frames += count;
  },
  take_key() { return keys.length ? keys.shift() : 0; },
  holds(tick) {
    if (holds.delete(tick)) kelvar.held = tick;
    return kelvar.held === tick;
  },
  trace(row) { kelvar.trace.push(row); },
};

function toggle_full_screen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => {});
}
document.getElementById('fullscreen').addEventListener('click', e => {
  e.stopPropagation();
  toggle_full_screen();
});

function start() {
  if (kelvar.state !== 'ready') return;
  kelvar.state = 'running';
  kelvar.click_ms = performance.now();
  say('');
  if (!fast) {
    audio = new AudioContext({ sampleRate: sample_rate, latencyHint: 'interactive' });
    audio.resume();
  }
  const args = [];
  if (fast) args.push('--fast');
  if (options.has('trace')) args.push('--trace');
  if (options.get('part')) args.push('--part', options.get('part'));
  Module.callMain(args);
}

document.addEventListener('click', start);
document.addEventListener('keydown', e => {
  if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
    e.preventDefault();
    toggle_full_screen();
    return;
  }
  if (kelvar.state === 'ready') {
    // The key that starts the show is not one the show sees.
    e.preventDefault();
    start();
  } else if (kelvar.state === 'running') {
    e.preventDefault();
    keys.push(e.key.length === 1 ? e.key.charCodeAt(0) : (e.keyCode || 32));
  }
});

function ended(status) {
  kelvar.state = 'ended';
  kelvar.status = status;
  frames.length = 0;
  screen2d.fillStyle = '#000';
  screen2d.fillRect(0, 0, 320, 200);
  const shown = kelvar.lines.filter(l => l.trim() !== '');
  const last = shown.length ? shown[shown.length - 1] : '';
  say(last + '\n\nexit status ' + status);
  if (audio) setTimeout(() => audio.close(), 1000 * (lead_s + 0.5));
}

var Module = {
  print(line) { kelvar.lines.push(line.replace(/\r/g, '')); },
  printErr(line) { kelvar.lines.push(line.replace(/\r/g, '')); console.warn(line); },
  onRuntimeInitialized() {
    kelvar.state = 'ready';
    say('Kelvar\n\nclick or press a key to start');
  },
  onExit(status) { ended(status); },
  onAbort(what) { ended('aborted (' + what + ')'); },
};

// The page around the browser build: starts the show on a click or a key
// (browsers play sound only after one; one given while the page still
// loads starts it as soon as it is ready), shows its scan-outs on the
// canvas and plays its music through Web Audio, both at the times the
// show's refreshes give them, shows how it ended and plays it again on the
// next click or key. Escape ends a show at once.
//
// Address options: ?fast (no pacing, no music), ?trace (the run's trace
// in window.kelvar.trace), ?part=pictures|torus|tunnel, ?hold=N,M,... (the
// show waits at those scan-outs until window.kelvar.held is set to 0),
// ?present=... and ?gentle (present.js), ?study (study.js).
'use strict';

const options = new URLSearchParams(location.search);
const fast = options.has('fast');
const refresh_ms = 800 * 449 * 1000 / 25175000;
const sample_rate = 48000;
// The music of a refresh is rendered when the refresh ends; it is played,
// and its picture shown, this much later, so that it reaches Web Audio in
// time even when the page is briefly busy.
const lead_s = 0.1;
// Music is never scheduled closer to the audio clock than this, however
// late the audio output hears it: later than the pictures rather than lost.
const margin_s = 0.02;
// When the music stops it falls to silence over this long, not in a click.
const fade_s = 0.005;
// A show starts with its audio running; an audio clock that does not start
// within this long does not hold the pictures back.
const audio_wait_ms = 2000;

// What the page has seen, for people and for the browser test. Every show
// (plays counts them) starts its own lines, trace and figures.
const kelvar = {
  state: 'loading', start_wanted: false, plays: 0, status: null, stopped: false,
  lines: [], trace: [], click_ms: null, first_frame_ms: null, held: 0,
  sound_frames: 0, sound_late: 0, sound_rate: null, first_sound: null, fade: null,
};
window.kelvar = kelvar;

const canvas = document.getElementById('screen');
const screen2d = canvas.getContext('2d', { alpha: false });
const message = document.getElementById('message');

let holds = new Set();
const keys = [];
const frames = [];        // pictures waiting for their time: { due, image }
const spare_images = [];
let last_due = 0;
let frame_ms = refresh_ms;  // the last picture's time on screen
let lead_ms = lead_s * 1000;
let audio = null;
let gain = null;          // every piece of the show's music plays through it
let sound_end = 0;        // the audio clock's time the music queued so far ends
let start_ms = null;
// The audio clock's time of the show's start, plus the lead: fixed at the
// first music played, when the audio clock runs, from where its output is
// heard at that moment, so the sound keeps to the pictures after it.
let audio_origin = null;
let gesture_ms = null;
// What the page says while no show runs, to go back to when a start asked
// for while loading is called off with Escape.
let idle_text = 'Kelvar\n\nloading...\nclick or press a key to start';

function say(text) {
  message.textContent = text;
  message.style.display = text ? 'flex' : 'none';
}

// A frame's tag is study mode's label for its readout (study.js).
function paint(image, tag) {
  screen2d.putImageData(image, 0, 0);
  if (tag) kelvar_study.shown(tag);
  if (kelvar.first_frame_ms === null) kelvar.first_frame_ms = performance.now() - kelvar.click_ms;
}

// The picture for this display refresh, as ?present asks (present.js).
function present(vsync) {
  const shown = kelvar_present.frame(frames, performance.now(), vsync, spare_images);
  if (shown) {
    paint(shown.image, shown.tag);
    if (!kelvar_present.keeps_frames) spare_images.push(shown.image);
  }
  if (kelvar.state === 'running' || kelvar.state === 'ending') requestAnimationFrame(present);
}

// The music falls to silence, reaching it at the audio clock's time `at`.
function fade_out(at) {
  if (!audio) return;
  const now = audio.currentTime;
  const from = Math.max(now, at - fade_s);
  gain.gain.cancelScheduledValues(now);
  gain.gain.setValueAtTime(gain.gain.value, from);
  gain.gain.linearRampToValueAtTime(0, from + fade_s);
  kelvar.fade = { from, to: from + fade_s, now };
  const closing = audio;
  setTimeout(() => closing.close(), 1000 * (from + fade_s - now) + 100);
  audio = null;
}

window.kelvar_page = {
  // Again when the display's rate changes: the show's start stays.
  start(at_ms, display_ms) {
    kelvar_present.slave(display_ms);
    // Slaved, the lead is whole display refreshes, so the pictures stay
    // due on the display's grid.
    lead_ms = display_ms ? Math.round(lead_s * 1000 / display_ms) * display_ms : lead_s * 1000;
    if (start_ms === at_ms) return;
    start_ms = at_ms;
    if (!fast) requestAnimationFrame(present);
  },
  // at_ms null: at once, in place of the pictures still waiting.
  show_frame(pixels, shown_palette, at_ms, tag) {
    if (kelvar.stopped) return;
    const palette = kelvar_present.palette(pixels, shown_palette);
    const image = spare_images.pop() || new ImageData(320, 200);
    const rgba = new Uint32Array(image.data.buffer);
    const colours = new Uint32Array(256);
    for (let i = 0; i < 256; ++i)
      colours[i] = 0xff000000 | (palette[3 * i + 2] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i];
    for (let i = 0; i < 64000; ++i) rgba[i] = colours[pixels[i]];
    if (fast || at_ms === null) {
      for (const f of frames.splice(0)) spare_images.push(f.image);
      paint(image, tag);
      spare_images.push(image);
    } else {
      const due = start_ms + at_ms + lead_ms;
      frame_ms = frames.length || last_due ? due - last_due : refresh_ms;
      last_due = due;
      frames.push({ due, image, tag });
    }
  },
  // rate: the music's sample frames a second (a slaved show's differs
  // from the audio's).
  play_sound(samples, count, at_ms, rate) {
    if (!audio || kelvar.stopped) return;
    if (audio_origin === null) {
      const heard = audio.getOutputTimestamp();
      const origin = heard.performanceTime
          ? heard.contextTime + (start_ms - heard.performanceTime + lead_ms) / 1000
          : audio.currentTime + (start_ms - performance.now() + lead_ms) / 1000;
      audio_origin = Math.max(origin, audio.currentTime + margin_s - at_ms / 1000);
    }
    const at = audio_origin + at_ms / 1000;
    if (kelvar.first_sound === null)
      kelvar.first_sound = { at, now: audio.currentTime, running: audio.state === 'running' };
    // Music that comes too late is left out rather than played out of step.
    if (at < audio.currentTime) {
      kelvar.sound_late += count;
      return;
    }
    const buffer = audio.createBuffer(2, count, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    for (let i = 0; i < count; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(gain);
    source.start(at);
    sound_end = at + count / rate;
    kelvar.sound_frames += count;
    kelvar.sound_rate = rate;
  },
  take_key() { return keys.length ? keys.shift() : 0; },
  press(key) { keys.push(key); },
  stop_wanted() { return kelvar.stopped; },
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

// The program's code and data are fetched and compiled once; each show is
// a fresh instance of the program made from them, so that a show played
// again starts from the beginning. A server that does not give the .wasm
// its type still works, only without compiling while it downloads.
const program_code = fetch('kelvar.wasm').then(r => {
  if (!r.ok) throw new Error(`kelvar.wasm: HTTP ${r.status}`);
  return WebAssembly.compileStreaming(r.clone()).catch(() => r.arrayBuffer().then(b => WebAssembly.compile(b)));
});
const program_data = fetch('kelvar.data').then(r => {
  if (!r.ok) throw new Error(`kelvar.data: HTTP ${r.status}`);
  return r.arrayBuffer();
});
let program = null;       // the instance for the next show, once it is ready

function load_program() {
  Promise.all([program_code, program_data]).then(([code, data]) => kelvar_program({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(code, imports).then(instance => receive(instance, code));
      return {};
    },
    // The files' bytes go into the instance's own file system, a copy each.
    getPreloadedPackage() { return data.slice(0); },
    print(line) { kelvar.lines.push(line.replace(/\r/g, '')); },
    printErr(line) { kelvar.lines.push(line.replace(/\r/g, '')); console.warn(line); },
    onExit(status) { ended(status); },
    onAbort(what) { ended(`aborted (${what})`); },
  })).then(instance => {
    program = instance;
    if (kelvar.state === 'loading') kelvar.state = 'ready';
    if (kelvar.start_wanted) start();
    else if (kelvar.state === 'ready') say(idle_text = 'Kelvar\n\nclick or press a key to start');
  }, error => {
    kelvar.state = 'failed';
    say(`Kelvar could not be loaded:\n${error.message || error}`);
  });
}

// A click or key asks for a show: it starts now when the program is ready,
// else as soon as it is. The audio is started here, in the gesture, as
// browsers require.
function want_show() {
  if (!['loading', 'ready', 'ended'].includes(kelvar.state)) return;
  gesture_ms = performance.now();
  if (!fast && !audio) {
    audio = new AudioContext({ sampleRate: sample_rate, latencyHint: 'interactive' });
    gain = audio.createGain();
    gain.connect(audio.destination);
  }
  if (audio) audio.resume();
  kelvar.start_wanted = true;
  if (program) start();
  else say('Kelvar\n\nloading... the show starts when it is ready');
}

function start() {
  const instance = program;
  program = null;
  kelvar.start_wanted = false;
  kelvar.state = 'starting';
  say('');
  // The first music is scheduled a lead ahead of an audio clock that runs.
  const running = audio
      ? Promise.race([audio.resume(), new Promise(ok => setTimeout(ok, audio_wait_ms))])
      : Promise.resolve();
  running.then(() => run(instance));
}

function run(instance) {
  kelvar_present.playing(true);
  Object.assign(kelvar, {
    state: 'running', plays: kelvar.plays + 1, status: null, stopped: false, lines: [], trace: [],
    click_ms: gesture_ms, first_frame_ms: null, held: 0, sound_frames: 0, sound_late: 0,
    sound_rate: null, first_sound: null, fade: null,
  });
  holds = new Set((options.get('hold') || '').split(',').filter(s => s).map(Number));
  keys.length = 0;
  frames.length = 0;
  audio_origin = null;
  sound_end = 0;
  start_ms = null;
  last_due = 0;
  const args = [];
  if (fast) args.push('--fast');
  if (options.has('trace')) args.push('--trace');
  if (options.get('part')) args.push('--part', options.get('part'));
  args.push('--present', kelvar_present.mode);
  args.push(...kelvar_study.args());
  instance.callMain(args);
}

// Escape ends the show at once, as closing the window does: no picture or
// music after it; the program itself ends at its next scan-out.
function stop() {
  kelvar.stopped = true;
  frames.length = 0;
  if (audio) fade_out(audio.currentTime + fade_s);
}

const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'OS']);

document.addEventListener('click', want_show);
document.addEventListener('keydown', e => {
  if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
    e.preventDefault();
    toggle_full_screen();
    return;
  }
  if (e.key === 'Escape') {
    e.preventDefault();
    if (kelvar.state === 'running' && !kelvar.stopped) stop();
    else if (kelvar.start_wanted) {
      kelvar.start_wanted = false;
      say(idle_text);
    }
    return;
  }
  if (kelvar.state === 'running' && kelvar_study.key(e)) return;
  if (kelvar.state === 'running') {
    e.preventDefault();
    // As in the window: a held key's repeats and a modifier alone are not
    // keys the show sees.
    if (!e.repeat && !modifiers.has(e.key))
      keys.push(e.key.length === 1 ? e.key.charCodeAt(0) : (e.keyCode || 32));
  } else if (!modifiers.has(e.key)) {
    // The key that starts the show is not one the show sees.
    e.preventDefault();
    want_show();
  }
});

// The program has ended: what is already queued plays out (unless Escape
// stopped it), the music falling to silence over its last moment, then
// the page says how it ended and offers the show again.
function ended(status) {
  if (kelvar.state !== 'running') return;
  kelvar.status = status;
  kelvar.state = 'ending';
  const plays_out = !fast && !kelvar.stopped && status === 1;
  if (audio) fade_out(plays_out ? sound_end : audio.currentTime + fade_s);
  const end_ms = plays_out ? last_due + frame_ms : performance.now();
  setTimeout(() => end_screen(status), Math.max(0, end_ms - performance.now()));
  load_program();
}

function end_screen(status) {
  kelvar.state = 'ended';
  kelvar_present.playing(false);
  frames.length = 0;
  screen2d.fillStyle = '#000';
  screen2d.fillRect(0, 0, 320, 200);
  const shown = kelvar.lines.filter(l => l.trim() !== '');
  const last = shown.length ? shown[shown.length - 1] : '';
  const how = status === 1 ? last
      : kelvar.stopped ? 'stopped (Escape)'
      : `the show failed${last ? ': ' + last : ` (${status})`}`;
  say(idle_text = `${how}\n\nclick or press a key to play again`);
}

say(idle_text);
load_program();

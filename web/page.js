// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// The page around the game: its canvas, keys and touch buttons, the browser's storage for what
// it saves (storage.js), the screenshots as downloads, and its end.
'use strict';

// KeyboardEvent.code -> the key as SDL's console back-ends give it: Linux key code, SDL symbol.
const KEYS = {
  ArrowUp: [103, 273], ArrowRight: [106, 275], ArrowDown: [108, 274], ArrowLeft: [105, 276],
  Space: [57, 32], ControlLeft: [29, 306], AltLeft: [56, 308], ShiftLeft: [42, 304],
  Escape: [1, 27], Enter: [28, 13], Tab: [15, 9], Backspace: [14, 8],
};
const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 240;
// The home whose files the browser keeps; the game saves below it.
const HOME = '/home/web_user';
const SHOT_NAME = /^screenshot_\d+\.png$/;

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const pad = document.getElementById('pad');
const message = document.getElementById('message');

function say(sentence) {
  message.textContent = sentence;
  message.hidden = false;
  fit_canvas();
}

// The largest whole scale that fits beside the rest of the page, never smoothed.
function fit_canvas() {
  let below = 0;
  for (const part of document.getElementById('game').children) {
    if (part === canvas || part.hidden || part.tagName === 'SCRIPT')
      continue;
    const style = getComputedStyle(part);
    below += part.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
  }
  const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / SCREEN_WIDTH,
                                                (window.innerHeight - below) / SCREEN_HEIGHT)));
  canvas.style.width = SCREEN_WIDTH * scale + 'px';
  canvas.style.height = SCREEN_HEIGHT * scale + 'px';
}

// Keys go to the game in the order they happened; the game's event pump takes them.
const key_queue = [];
const held = new Set();
function send_key(code, pressed) {
  const key = KEYS[code];
  if (!key || held.has(code) === pressed)
    return;
  if (pressed)
    held.add(code);
  else
    held.delete(code);
  key_queue.push((pressed ? 1 << 24 : 0) | (key[1] << 8) | key[0]);
}
function release_all_keys() {
  for (const code of [...held])
    send_key(code, false);
}

canvas.addEventListener('keydown', event => {
  if (!KEYS[event.code])
    return;
  // The page's own use of these keys (scrolling, leaving the canvas) waits while it plays.
  event.preventDefault();
  if (!event.repeat)
    send_key(event.code, true);
});
canvas.addEventListener('keyup', event => {
  if (!KEYS[event.code])
    return;
  event.preventDefault();
  send_key(event.code, false);
});
// A key held while the focus leaves would otherwise never be released.
canvas.addEventListener('blur', release_all_keys);
canvas.addEventListener('pointerdown', () => canvas.focus());

// Each touch of a button is a key down and its release a key up, so holding repeats.
for (const button of pad.querySelectorAll('button')) {
  const code = button.dataset.code;
  const up = event => {
    event.preventDefault();
    button.classList.remove('pressed');
    send_key(code, false);
  };
  button.addEventListener('pointerdown', event => {
    event.preventDefault();
    button.setPointerCapture(event.pointerId);
    button.classList.add('pressed');
    send_key(code, true);
  });
  button.addEventListener('pointerup', up);
  button.addEventListener('pointercancel', up);
  button.addEventListener('contextmenu', event => event.preventDefault());
}
function show_pad() {
  if (pad.hidden) {
    pad.hidden = false;
    fit_canvas();
  }
}
if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches)
  show_pad();
window.addEventListener('touchstart', show_pad, { passive: true });

const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
// The game's screen is RGB565; each channel's top bits are repeated into the ones it lacks.
function show_frame(pixels, width, height, pitch, bits) {
  if (bits !== 16 || width !== SCREEN_WIDTH || height !== SCREEN_HEIGHT)
    return;
  const heap = Module.HEAPU16;
  const rgba = image.data;
  for (let y = 0; y < height; ++y) {
    let from = (pixels + y * pitch) >> 1;
    let to = y * width * 4;
    for (let x = 0; x < width; ++x, ++from, to += 4) {
      const v = heap[from];
      const r = v >> 11, g = (v >> 5) & 63, b = v & 31;
      rgba[to] = (r << 3) | (r >> 2);
      rgba[to + 1] = (g << 2) | (g >> 4);
      rgba[to + 2] = (b << 3) | (b >> 2);
      rgba[to + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
  if (Module.first_frame_ms === undefined)
    Module.first_frame_ms = performance.now();
}

let storage_kept = false;
let shot_links = [];
// Every screenshot in storage, newest first, as a download.
function list_screenshots() {
  for (const link of shot_links)
    URL.revokeObjectURL(link);
  shot_links = [];
  const list = document.getElementById('shots');
  list.textContent = '';
  const dated = [];
  const walk = folder => {
    for (const name of FS.readdir(folder)) {
      const file = folder + '/' + name;
      if (name === '.' || name === '..')
        continue;
      const stat = FS.stat(file);
      if (FS.isDir(stat.mode))
        walk(file);
      else if (SHOT_NAME.test(name))
        dated.push({ name, file, time: stat.mtime });
    }
  };
  walk(HOME);
  dated.sort((a, b) => b.time - a.time);
  for (const shot of dated) {
    const data = FS.readFile(shot.file);
    const url = URL.createObjectURL(new Blob([data], { type: 'image/png' }));
    shot_links.push(url);
    const link = document.createElement('a');
    link.href = url;
    link.download = shot.name;
    link.textContent = shot.name;
    const item = document.createElement('li');
    item.appendChild(link);
    list.appendChild(item);
  }
  fit_canvas();
}

// Called by the game once a save is written: it is complete only when the browser holds it.
function store_file(path) {
  return game_storage.store(path).then(stored => {
    if (stored)
      list_screenshots();
    else if (storage_kept)
      say('The browser did not store the game\'s last save, so it will not be there next time.');
    return stored;
  });
}

// The files kept from earlier visits are in place before the game starts.
function load_storage() {
  Module.addRunDependency('storage');
  game_storage.open(HOME).then(kept => {
    storage_kept = kept;
    if (kept)
      list_screenshots();
    else
      say('This browser keeps no storage for this page, so the game cannot save its settings ' +
          'or screenshots.');
    Module.removeRunDependency('storage');
  });
}

function start_game() {
  window.Module = {
    canvas,
    arguments: [],
    preRun: [() => {
      ENV.SDL_VIDEODRIVER = 'dummy';
      load_storage();
    }],
    sdl_show_frame: show_frame,
    sdl_next_key: () => (key_queue.length ? key_queue.shift() : 0),
    store_file,
    hold_folder: game_storage.hold_folder,
    release_folder: game_storage.release_folder,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onExit: () => {
      release_all_keys();
      document.getElementById('ended').hidden = false;
      fit_canvas();
      document.getElementById('again').focus();
    },
    onAbort: () => say('The game stopped on an error; reload the page to start it again.'),
  };
  const script = document.createElement('script');
  script.src = 'mancala.js';
  script.onerror = () => say('The game could not be loaded from this server.');
  document.body.appendChild(script);
  canvas.focus();
}

document.getElementById('again').addEventListener('click', () => location.reload());
window.addEventListener('resize', fit_canvas);
fit_canvas();
if (location.protocol === 'file:')
  say('Opened as a file this page cannot load the game: serve its folder over http, for ' +
      'instance with python3 -m http.server.');
else if (typeof WebAssembly !== 'object')
  say('This browser has no WebAssembly, which the game needs to run.');
else
  start_game();

// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// The page around the game: its canvas, keys, touch buttons and pointer, the browser's storage
// for what it saves (storage.js), the screenshots as downloads, the worker that keeps it for
// offline visits, and its end.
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
// The key no game screen reads that takes a keyboard player to the page's links.
const LEAVE_KEY = 'l';
// How far a touch may wander and still be a tap, in CSS pixels.
const TAP_SLOP = 12;
// Touch buttons as large as fit, trying these sizes in CSS pixels; the smaller ones only where
// no scale of the screen leaves room for the others.
const BUTTON_SIZES = [[56, 48, 40], [34, 28, 24]];
const TEXT_SIZES = [15, 13, 12];
// Smaller text only where the others leave no room for the screen at a CSS pixel a pixel.
const SMALL_TEXT_SIZES = [11, 10];

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const main = document.getElementById('game');
const pad = document.getElementById('pad');
const message = document.getElementById('message');
const hint = document.getElementById('hint');

function say(sentence) {
  message.textContent = sentence;
  message.hidden = false;
  fit_canvas();
}

const HINTS = {
  keys: 'Arrows move, Left Ctrl (A) or Left Alt (B) plays, B confirms, Esc opens the menu, ' +
        'Enter ends the splash; a click plays a pit, or chooses a menu line and then acts on it. ' +
        'L leaves the game for the links, a click on the screen comes back.',
  touch: 'Touch your pit to play it, or move the arrow and play with A; B confirms Exit. In ' +
         'the menu (Esc) touch a line to choose it, and again to act on it.',
};
let hint_kind = '';
// The hint speaks of what the player last used: keys or touch.
function show_hint(kind) {
  if (kind === hint_kind)
    return;
  hint_kind = kind;
  hint.textContent = HINTS[kind];
  fit_canvas();
}

// The window's own size: a phone's browser widens its inner size to show a page that overflows.
function window_size() {
  const root = document.documentElement;
  return { width: root.clientWidth, height: root.clientHeight };
}

function page_fits() {
  const root = document.documentElement;
  return root.scrollWidth <= root.clientWidth && root.scrollHeight <= root.clientHeight;
}

// The largest whole scale of device pixels that fits beside the rest of the page, never
// smoothed, with the largest buttons and text that leave room for it; the buttons stand beside
// the screen in a landscape window.
function fit_canvas() {
  const ratio = window.devicePixelRatio || 1;
  const size = window_size();
  main.classList.toggle('padded', !pad.hidden);
  main.classList.toggle('beside', size.width > size.height);
  const most = Math.floor(Math.min(size.width / SCREEN_WIDTH, size.height / SCREEN_HEIGHT) * ratio);
  // At least a CSS pixel a pixel of the screen, with smaller text if need be; fewer device
  // pixels only where even that does not fit (a small window at a fractional ratio).
  const css_pixel = Math.ceil(ratio);
  const tiers = [
    { largest: Math.max(most, css_pixel), least: css_pixel, texts: TEXT_SIZES },
    { largest: Math.max(most, css_pixel), least: css_pixel, texts: SMALL_TEXT_SIZES },
    { largest: Math.min(most, css_pixel - 1), least: 1,
      texts: TEXT_SIZES.concat(SMALL_TEXT_SIZES) },
  ];
  const apply = (device, button, text) => {
    canvas.style.width = SCREEN_WIDTH * device / ratio + 'px';
    canvas.style.height = SCREEN_HEIGHT * device / ratio + 'px';
    main.style.setProperty('--button', button + 'px');
    main.style.setProperty('--text', text + 'px');
  };
  const groups = pad.hidden ? [[0]] : BUTTON_SIZES;
  for (const tier of tiers)
    for (const buttons of groups)
      for (let device = tier.largest; device >= tier.least; --device)
        for (const text of tier.texts)
          for (const button of buttons) {
            apply(device, button, text);
            if (page_fits())
              return;
          }
  apply(1, groups[groups.length - 1].slice(-1)[0], SMALL_TEXT_SIZES[SMALL_TEXT_SIZES.length - 1]);
}

// Keys, and the presses of the pointer, go to the game in the order they happened; the game's
// event pump takes them (tools/sysroots/web_sdl_canvas.patch).
const key_queue = [];
// Who holds each key: the keyboard, a touch button, a gamepad. The game sees the key go down
// when the first takes it and up when the last lets it go.
const holders = new Map();
function hold_key(code, holder, pressed) {
  const key = KEYS[code];
  if (!key)
    return;
  if (!holders.has(code))
    holders.set(code, new Set());
  const held = holders.get(code);
  const was_down = held.size > 0;
  if (pressed)
    held.add(holder);
  else
    held.delete(holder);
  if (was_down !== held.size > 0)
    key_queue.push((pressed ? 1 << 24 : 0) | (key[1] << 8) | key[0]);
}
function release_keys_of(holder) {
  for (const [code, held] of holders)
    if (held.has(holder))
      hold_key(code, holder, false);
}
function release_all_keys() {
  for (const [code, held] of holders)
    for (const holder of [...held])
      hold_key(code, holder, false);
}
function send_pointer(point, pressed) {
  key_queue.push((1 << 25) | (pressed ? 1 << 24 : 0) | (point.y << 12) | point.x);
}

// Left Shift waits for the next key: with Tab it is the browser's Shift+Tab and never reaches
// the game, which would read it as leaving the menu without its changes (docs/quirks.md).
let shift = 'up'; // 'up', 'waiting' or 'sent'
function send_waiting_shift() {
  if (shift === 'waiting') {
    hold_key('ShiftLeft', 'keyboard', true);
    shift = 'sent';
  }
}

function leave_game() {
  document.querySelector('#how a').focus();
}

canvas.addEventListener('keydown', event => {
  show_hint('keys');
  if (event.code === 'Tab' && event.shiftKey) {
    // The browser moves the focus back; a Shift already sent is let go.
    if (shift === 'sent')
      hold_key('ShiftLeft', 'keyboard', false);
    shift = 'up';
    return;
  }
  if (event.key.toLowerCase() === LEAVE_KEY && !event.ctrlKey && !event.altKey &&
      !event.metaKey) {
    event.preventDefault();
    leave_game();
    return;
  }
  if (!KEYS[event.code])
    return;
  // The page's own use of these keys (scrolling, leaving the canvas) waits while it plays.
  event.preventDefault();
  if (event.repeat)
    return;
  if (event.code === 'ShiftLeft') {
    shift = 'waiting';
    return;
  }
  send_waiting_shift();
  hold_key(event.code, 'keyboard', true);
});
canvas.addEventListener('keyup', event => {
  if (!KEYS[event.code])
    return;
  event.preventDefault();
  if (event.code === 'ShiftLeft') {
    // A Shift pressed and let go alone is a press of the game's Left Shift.
    send_waiting_shift();
    shift = 'up';
  }
  hold_key(event.code, 'keyboard', false);
});
// A key held while the focus leaves would otherwise never be released.
canvas.addEventListener('blur', () => {
  shift = 'up';
  release_keys_of('keyboard');
});

// The point of the screen under a pointer event.
function screen_point(event) {
  const box = canvas.getBoundingClientRect();
  const clamp = (value, size) => Math.min(size - 1, Math.max(0, Math.floor(value)));
  return {
    x: clamp((event.clientX - box.left) * SCREEN_WIDTH / box.width, SCREEN_WIDTH),
    y: clamp((event.clientY - box.top) * SCREEN_HEIGHT / box.height, SCREEN_HEIGHT),
  };
}

// A mouse presses at once, and its release comes to the canvas wherever it is let go (the canvas
// captures it): a release lost off the canvas would leave the button down for the game, which
// then takes no further press. A touch is a tap only once it ends where it began and alone, so
// that pinching to zoom plays nothing.
let mouse_down = null; // where the held press went down
let tap = null;
function release_mouse(point) {
  if (mouse_down) {
    send_pointer(point || mouse_down, false);
    mouse_down = null;
  }
}
canvas.addEventListener('pointerdown', event => {
  canvas.focus({ preventScroll: true });
  if (event.pointerType !== 'touch') {
    if (event.button === 0 && !mouse_down) {
      mouse_down = screen_point(event);
      canvas.setPointerCapture(event.pointerId);
      send_pointer(mouse_down, true);
    }
    return;
  }
  show_hint('touch');
  tap = event.isPrimary ? { id: event.pointerId, x: event.clientX, y: event.clientY,
                            point: screen_point(event) } : null;
});
canvas.addEventListener('pointermove', event => {
  if (tap && event.pointerId === tap.id &&
      Math.hypot(event.clientX - tap.x, event.clientY - tap.y) > TAP_SLOP)
    tap = null;
});
function end_pointer(event) {
  if (event.pointerType !== 'touch') {
    if (event.type === 'pointercancel')
      release_mouse();
    else if (event.button === 0)
      release_mouse(screen_point(event));
    return;
  }
  if (tap && event.pointerId === tap.id && event.type === 'pointerup') {
    send_pointer(tap.point, true);
    send_pointer(tap.point, false);
  }
  tap = null;
}
canvas.addEventListener('pointerup', end_pointer);
canvas.addEventListener('pointercancel', end_pointer);
canvas.addEventListener('lostpointercapture', event => {
  if (event.pointerType !== 'touch')
    release_mouse();
});
window.addEventListener('blur', () => release_mouse());
canvas.addEventListener('contextmenu', event => event.preventDefault());

// Each touch of a button is a key down and its release a key up, so holding repeats. Activated
// by a keyboard or an assistive technology, a button is a press and its release.
for (const button of pad.querySelectorAll('button')) {
  const code = button.dataset.code;
  const holder = 'button ' + code;
  const up = event => {
    event.preventDefault();
    button.classList.remove('pressed');
    hold_key(code, holder, false);
  };
  button.addEventListener('pointerdown', event => {
    event.preventDefault();
    button.setPointerCapture(event.pointerId);
    button.classList.add('pressed');
    hold_key(code, holder, true);
  });
  button.addEventListener('pointerup', up);
  button.addEventListener('pointercancel', up);
  button.addEventListener('click', event => {
    if (event.detail !== 0)
      return;
    hold_key(code, holder, true);
    hold_key(code, holder, false);
  });
  button.addEventListener('contextmenu', event => event.preventDefault());
}
function show_pad() {
  show_hint('touch');
  if (pad.hidden) {
    pad.hidden = false;
    fit_canvas();
  }
}
if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches)
  show_pad();
else
  show_hint('keys');
window.addEventListener('touchstart', show_pad, { passive: true });

// Where the keys belong: the game's screen, or once the game has ended the button that starts it
// again.
function give_keys_back() {
  const again = document.getElementById('again');
  (document.getElementById('ended').hidden ? canvas : again).focus({ preventScroll: true });
}

// A click or tap on anything but a link or a button gives the keys back to the game.
document.addEventListener('click', event => {
  if (!event.target.closest('a, button'))
    give_keys_back();
});

// The keys stay the game's after a toggle: on the button, Enter and Space would toggle again.
const fullscreen = document.getElementById('fullscreen');
if (document.fullscreenEnabled) {
  fullscreen.hidden = false;
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else
      document.documentElement.requestFullscreen().catch(() => {});
    give_keys_back();
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    give_keys_back();
  });
}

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
  if (Module.first_frame_ms === undefined) {
    Module.first_frame_ms = performance.now();
    // Once the game shows, so that its first visit keeps nothing waiting for the worker.
    setTimeout(keep_for_offline, 0);
  }
}

// Once the game has ended its last frame goes: the page says so over a blank screen.
function show_end() {
  release_all_keys();
  context.fillStyle = '#000';
  context.fillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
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
    onExit: show_end,
    onAbort: () => say('The game stopped on an error; reload the page to start it again.'),
  };
  const script = document.createElement('script');
  script.src = 'mancala.js';
  script.onerror = () => say('The game could not be loaded from this server.');
  document.body.appendChild(script);
  canvas.focus();
}

// The worker keeps the page for visits without a network (service_worker.js). A newer release
// waits until the player takes it: the page offers a reload, which hands over to it.
let asked_for_update = false;
function keep_for_offline() {
  if (!('serviceWorker' in navigator))
    return;
  const workers = navigator.serviceWorker;
  const offer = worker => {
    if (!worker || !workers.controller)
      return;
    document.getElementById('update').hidden = false;
    document.getElementById('reload').onclick = () => {
      // Another tab may have taken it over already; then the reload is all that is left.
      if (worker.state !== 'installed') {
        location.reload();
        return;
      }
      asked_for_update = true;
      worker.postMessage('take over');
    };
    fit_canvas();
  };
  // The change another tab asked for leaves the offer here as it is, for the player to take.
  workers.addEventListener('controllerchange', () => {
    if (asked_for_update)
      location.reload();
  });
  workers.register('service_worker.js').then(registration => {
    offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed')
          offer(worker);
      });
    });
  }).catch(() => {}); // without it the page plays online as before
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

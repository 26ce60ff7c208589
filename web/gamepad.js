// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// Gamepads, through the browser's Gamepad API, hold the game's keys as the touch buttons do
// (page.js), so that a held direction repeats as a held key. Read once a frame, and only while
// a pad is connected.
'use strict';

// By the standard layout's button numbers.
const PAD_BUTTONS = [
  [0, 'ControlLeft'], // the lower face button: A
  [1, 'AltLeft'], // the right one: B
  [2, 'Enter'], // the left one ends the splash
  [9, 'Escape'], // Start opens the menu, and leaves it with its changes
  [8, 'ShiftLeft'], // Back leaves the menu without them
  [4, 'ArrowLeft'], // the shoulders move the arrow as the d-pad does
  [5, 'ArrowRight'],
  [12, 'ArrowUp'],
  [13, 'ArrowDown'],
  [14, 'ArrowLeft'],
  [15, 'ArrowRight'],
];
// How far the left stick must lean to count as a direction.
const STICK_LEAN = 0.5;
const GAMEPAD_HINT = 'Gamepad: the d-pad, the left stick or the shoulders move, A plays, B ' +
                     'plays and confirms, Start opens the menu and Back leaves it without its ' +
                     'changes; X ends the splash.';

let pad_codes = new Set();
let reading_pads = false;

function connected_pads() {
  return Array.from(navigator.getGamepads ? navigator.getGamepads() : [])
      .filter(pad => pad && pad.connected);
}

function codes_held_on(pads) {
  const codes = new Set();
  for (const pad of pads) {
    for (const [index, code] of PAD_BUTTONS) {
      const button = pad.buttons[index];
      if (button && (button.pressed || button.value > 0.5))
        codes.add(code);
    }
    const [x = 0, y = 0] = pad.axes;
    if (x < -STICK_LEAN)
      codes.add('ArrowLeft');
    if (x > STICK_LEAN)
      codes.add('ArrowRight');
    if (y < -STICK_LEAN)
      codes.add('ArrowUp');
    if (y > STICK_LEAN)
      codes.add('ArrowDown');
  }
  return codes;
}

function read_pads() {
  const pads = connected_pads();
  const codes = codes_held_on(pads);
  for (const code of pad_codes)
    if (!codes.has(code))
      hold_key(code, 'gamepad', false);
  for (const code of codes)
    if (!pad_codes.has(code))
      hold_key(code, 'gamepad', true);
  pad_codes = codes;
  reading_pads = pads.length > 0;
  if (reading_pads)
    requestAnimationFrame(read_pads);
}

// A hidden tab runs no frames, so a pad held as it went would stay held: its keys are let go, and
// the next frame that reads the pad takes them again.
function release_pad() {
  release_keys_of('gamepad');
  pad_codes = new Set();
}
document.addEventListener('visibilitychange', () => {
  if (document.hidden)
    release_pad();
});
window.addEventListener('blur', release_pad);

window.addEventListener('gamepadconnected', () => {
  const words = document.getElementById('gamepad-hint');
  if (words.hidden) {
    words.textContent = GAMEPAD_HINT;
    words.hidden = false;
    fit_canvas();
  }
  if (!reading_pads) {
    reading_pads = true;
    requestAnimationFrame(read_pads);
  }
});

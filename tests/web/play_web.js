// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// Plays the board check's flow (board_flow steps) in the web build, in Debian's chromium
// without a screen, served from 127.0.0.1 by a server of its own, and keeps every stable screen
// as board_flow keeps the desktop's.
//   node play_web.js CHROMIUM SITE_DIR STEPS_FILE OUT_DIR keys|touch|refusals
// keys presses the keyboard; touch, on a touch screen, the page's buttons. Then the page is
// loaded again: OUT_DIR receives mancala.cfg and scr/ as the browser's storage gave them back,
// and the menu shown after the reload must be the one of the flow's last visit, with the saved
// settings and the next screenshot's number. refusals opens the page where it cannot run (from
// a file, without WebAssembly) and where the browser refuses storage, whose save must show
// another message than a save that the browser kept. storage runs storage_cases.js. Exits
// non-zero, saying why, on any failure.
'use strict';
const fs = require('fs');
const path = require('path');
const { read_steps, settle, write_ppm, screen_file, run_check } = require('./page_driver');

const [chromium, site, steps_file, out_dir, mode] = process.argv.slice(2);
if (!out_dir || !['keys', 'touch', 'refusals', 'storage'].includes(mode)) {
  console.error('usage: node play_web.js CHROMIUM SITE_DIR STEPS_FILE OUT_DIR ' +
                'keys|touch|refusals|storage');
  process.exit(2);
}

const CHANGE_TIMEOUT_MS = 30000;
const SPLASH_TIMEOUT_MS = 60000;
const END_TIMEOUT_MS = 10000;
// Where the page keeps the browser's storage; the game's own folders are found below it.
const HOME = '/home/web_user';
// After the reload: the menu, then down to the line the flow last left it on.
const RELOAD_KEYS = ['Enter', 'ArrowDown', 'ArrowDown'];
const RELOAD_SCREEN = 'menu-exit-again';
const FIRST_VISIT_SCREEN = 'menu-exit';
// From the splash to "Save config", then the save; its message stays up for a second.
const SAVE_KEYS = ['Enter', 'ArrowDown'];
const SAVE_KEY = 'ControlLeft';
const MESSAGE_QUIET_MS = 300;

const steps = read_steps(steps_file);

async function press(page, code) {
  if (mode !== 'touch') {
    await page.keyboard.press(code);
    return;
  }
  const button = await page.$(`#pad button[data-code="${code}"]`);
  const box = button && (await button.boundingBox());
  if (!box)
    throw new Error(`no touch button for ${code} on the page`);
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await page.touchscreen.touchStart(x, y);
  await page.touchscreen.touchEnd();
}

async function open_page(browser, url, log, before_load) {
  const page = await browser.newPage();
  if (before_load)
    await page.evaluateOnNewDocument(before_load);
  if (mode === 'touch')
    await page.setViewport({ width: 420, height: 760, hasTouch: true, isMobile: true });
  else
    await page.setViewport({ width: 800, height: 700 });
  page.on('console', entry => log.push(`console ${entry.type()}: ${entry.text()}`));
  page.on('pageerror', error => log.push(`page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  if (mode !== 'touch')
    await page.focus('#screen');
  return page;
}

// The flow, from the splash to the quit; returns the screens by name.
async function play_flow(page, screens_dir) {
  const screens = {};
  let index = 0;
  for (const step of steps) {
    if (step.key !== 'none')
      await press(page, step.key);
    if (step.screen === 'quit')
      break;
    const wait_ms = step.key === 'none' ? SPLASH_TIMEOUT_MS : CHANGE_TIMEOUT_MS;
    try {
      screens[step.screen] = await settle(page, step.quiet_ms, wait_ms);
    } catch (error) {
      throw new Error(`after ${step.key}, waiting for ${step.screen}: ${error.message}`);
    }
    write_ppm(path.join(screens_dir, screen_file(index++, step.screen)), screens[step.screen]);
  }
  return screens;
}

async function check_reload(page, screens) {
  await page.reload({ waitUntil: 'load' });
  if (mode !== 'touch')
    await page.focus('#screen');
  await settle(page, steps[0].quiet_ms, SPLASH_TIMEOUT_MS);
  let shown = null;
  for (const key of RELOAD_KEYS) {
    await press(page, key);
    shown = await settle(page, steps[1].quiet_ms, CHANGE_TIMEOUT_MS);
  }
  write_ppm(path.join(out_dir, 'reloaded-menu.ppm'), shown);
  if (!shown.equals(screens[RELOAD_SCREEN]))
    throw new Error(`after the reload the menu differs from ${RELOAD_SCREEN}: a setting or the ` +
                    'screenshot numbering was not kept');
  if (shown.equals(screens[FIRST_VISIT_SCREEN]))
    throw new Error('the menu after the reload is the one of the defaults');
  // Every file in storage, by its path below the home.
  const files = await page.evaluate(home => {
    const encode = bytes => btoa(Array.from(bytes, b => String.fromCharCode(b)).join(''));
    const found = {};
    const walk = folder => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..')
          continue;
        const file = folder + '/' + name;
        if (FS.isDir(FS.stat(file).mode))
          walk(file);
        else
          found[file.slice(home.length + 1)] = encode(FS.readFile(file));
      }
    };
    walk(home);
    return found;
  }, HOME);
  fs.writeFileSync(path.join(out_dir, 'stored.txt'), Object.keys(files).sort().join('\n') + '\n');
  // The game's folders: the one that holds mancala.cfg, and scr/.
  for (const [name, data] of Object.entries(files)) {
    const base = path.basename(name);
    const folder = path.basename(path.dirname(name)) === 'scr' ? 'scr' : '.';
    if (base === 'mancala.cfg' || folder === 'scr') {
      fs.mkdirSync(path.join(out_dir, folder), { recursive: true });
      fs.writeFileSync(path.join(out_dir, folder, base), Buffer.from(data, 'base64'));
    }
  }
}

// The sentence the page shows instead of the game, or '' when it shows none.
async function page_message(page) {
  return page.$eval('#message', message => (message.hidden ? '' : message.textContent));
}

// The screens of the menu's "Save config" line and of the message its save shows.
async function save_settings(page) {
  await settle(page, steps[0].quiet_ms, SPLASH_TIMEOUT_MS);
  let menu = null;
  for (const key of SAVE_KEYS) {
    await press(page, key);
    menu = await settle(page, steps[1].quiet_ms, CHANGE_TIMEOUT_MS);
  }
  await press(page, SAVE_KEY);
  return { menu, message: await settle(page, MESSAGE_QUIET_MS, CHANGE_TIMEOUT_MS) };
}

async function check_refusals(browser, url, log) {
  const from_file = await open_page(browser, 'file://' + path.resolve(site, 'index.html'), log);
  if (!(await page_message(from_file)) || (await from_file.evaluate(() => 'Module' in window)))
    throw new Error('opened from a file the page neither said so nor stayed out of the game');
  const no_wasm = await open_page(browser, url, log, () => { delete window.WebAssembly; });
  if (!(await page_message(no_wasm)) || (await no_wasm.evaluate(() => 'Module' in window)))
    throw new Error('without WebAssembly the page neither said so nor stayed out of the game');

  const kept = await save_settings(await open_page(browser, url, log));
  if (kept.message.equals(kept.menu))
    throw new Error('a save the browser kept showed no message');
  const refusing = await open_page(browser, url, log, () => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('refused for the check', 'SecurityError'); },
    });
  });
  const refused = await save_settings(refusing);
  write_ppm(path.join(out_dir, 'save-kept.ppm'), kept.message);
  write_ppm(path.join(out_dir, 'save-refused.ppm'), refused.message);
  if (!(await page_message(refusing)))
    throw new Error('the page did not say that the browser refused its storage');
  if (!refused.menu.equals(kept.menu))
    throw new Error('with storage refused the game did not reach the same menu');
  if (refused.message.equals(kept.message) || refused.message.equals(refused.menu))
    throw new Error('with storage refused the save did not show the failure message');
}

const screens_dir = path.join(out_dir, 'screens');
fs.mkdirSync(screens_dir, { recursive: true });
run_check(chromium, site, out_dir, mode, async (browser, url, log) => {
  if (mode === 'refusals') {
    await check_refusals(browser, url, log);
    return;
  }
  if (mode === 'storage') {
    await require('./storage_cases.js').check_storage(
        { browser, url, site, log, open_page, settle, press, page_message });
    return;
  }
  const page = await open_page(browser, url, log);
  const screens = await play_flow(page, screens_dir);
  await page.waitForSelector('#ended:not([hidden])', { timeout: END_TIMEOUT_MS })
      .catch(() => { throw new Error('the page did not say that the game had ended'); });
  const first_frame_ms = await page.evaluate(() => Module.first_frame_ms);
  const links = await page.$$eval('#shots a', list => list.map(a => a.download));
  fs.writeFileSync(path.join(out_dir, 'links.txt'), links.join('\n') + '\n');
  console.log(`${mode}: first frame ${Math.round(first_frame_ms)} ms after the page opened`);
  await check_reload(page, screens);
});

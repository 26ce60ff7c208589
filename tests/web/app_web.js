// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// The web page as an app, in Debian's chromium without a screen, against the screens the keys
// gave (play_web.js keys, in KEYS_SCREENS):
//   node app_web.js CHROMIUM SITE_DIR STEPS_FILE KEYS_SCREENS OUT_DIR taps|gamepad|offline|page
// taps plays the board check's flow on a phone's touch screen with every play of a pit a touch
// of that pit, and the cursor moves that led to it left out; every screen must be the keys' and
// the page must show no frame of the game once it has ended. gamepad plays the flow's opening
// on a gamepad stubbed through navigator.getGamepads, and lets go of what the pad held once the
// tab is hidden. offline installs the page, takes it from a server caught between two releases
// (which must change nothing) and then from the next release (offered in two tabs, taken by the
// reload of one and then by that of the other), and plays it with the network gone. page checks
// the manifest and its icons; on phones and desktops of many sizes in both orientations, at the
// usual device pixel ratios, with a touch screen and without, that nothing scrolls, every
// button is inside the window, A and B are round and the screen has the largest whole scale
// that fits; that a press of the mouse let go off the screen leaves the next click the game's;
// the keys that leave the game, the clicks that bring it back and the keys after "Full screen";
// the names the page gives its buttons, canvas and sentences; and which gestures it leaves the
// browser.
// Exits non-zero, saying why, on any failure.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  SCREEN_WIDTH, SCREEN_HEIGHT, read_steps, settle, write_ppm, read_ppm, screen_file, run_check,
} = require('./page_driver');

const MODES = ['taps', 'gamepad', 'offline', 'page'];
const [chromium, site, steps_file, keys_screens, out_dir, mode] = process.argv.slice(2);
if (!mode || !MODES.includes(mode)) {
  console.error('usage: node app_web.js CHROMIUM SITE_DIR STEPS_FILE KEYS_SCREENS OUT_DIR ' +
                MODES.join('|'));
  process.exit(2);
}

const CHANGE_TIMEOUT_MS = 30000;
const SPLASH_TIMEOUT_MS = 60000;
const WAIT_TIMEOUT_MS = 30000;
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true };
const DESKTOP = { width: 1280, height: 800 };
// The flow's opening, up to the first move, as the offline page plays it.
const OFFLINE_SCREENS = 'south-sows-8';
const PROJECT = path.resolve(__dirname, '../..');

const steps = read_steps(steps_file);
// Each step of the flow with the name of its screen's file, as the keys kept it.
const flow = steps.filter(step => step.screen !== 'quit')
    .map((step, index) => ({ ...step, file: screen_file(index, step.screen) }));
const quit_step = steps[steps.length - 1];

function keys_screen(name) {
  const step = flow.find(s => s.screen === name);
  if (!step)
    throw new Error(`the flow has no screen ${name}`);
  return read_ppm(path.join(keys_screens, step.file));
}

// Keeps what a side showed, and fails when it is not the keys' screen of the same name.
function expect_keys_screen(shown, name, what) {
  write_ppm(path.join(out_dir, 'screens', `${what}-${name}.ppm`), shown);
  if (!shown.equals(keys_screen(name)))
    throw new Error(`${what}: the screen ${name} differs from the one the keys gave`);
}

// Waits for the screen to settle and holds it to the keys' screen name; what says whose it is.
async function expect_settled(page, name, what) {
  const shown = await settle(page, flow[1].quiet_ms, CHANGE_TIMEOUT_MS)
      .catch(error => { throw new Error(`${what}: ${error.message}`); });
  expect_keys_screen(shown, name, what);
}

async function open_page(browser, url, log, viewport, before_load) {
  const page = await browser.newPage();
  if (before_load)
    await page.evaluateOnNewDocument(before_load);
  await page.setViewport(viewport);
  page.on('console', entry => log.push(`console ${entry.type()}: ${entry.text()}`));
  page.on('pageerror', error => log.push(`page error: ${error.message}`));
  page.on('requestfailed', request => log.push(`failed: ${request.url()}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function until(page, condition, what, ...args) {
  await page.waitForFunction(condition, { timeout: WAIT_TIMEOUT_MS, polling: 50 }, ...args)
      .catch(() => { throw new Error(`waiting for ${what}`); });
}

// Where a point of the game's screen is in the page.
async function page_point(page, point) {
  const box = await (await page.$('#screen')).boundingBox();
  return [box.x + (point.x + 0.5) * box.width / SCREEN_WIDTH,
          box.y + (point.y + 0.5) * box.height / SCREEN_HEIGHT];
}

// Touches a point of the game's screen, in the screen's own pixels.
async function touch_screen_at(page, point) {
  await page.touchscreen.tap(...await page_point(page, point));
}

async function check_taps(browser, url, log) {
  const page = await open_page(browser, url, log, PHONE);
  for (let i = 0; i < flow.length; ++i) {
    const step = flow[i];
    // A touch of a pit moves the cursor there itself.
    const next = flow[i + 1];
    if (next && next.pit && ['ArrowLeft', 'ArrowRight'].includes(step.key))
      continue;
    if (step.pit)
      await touch_screen_at(page, step.pit);
    else if (step.key !== 'none')
      await page.keyboard.press(step.key);
    const wait_ms = step.key === 'none' ? SPLASH_TIMEOUT_MS : CHANGE_TIMEOUT_MS;
    expect_keys_screen(await settle(page, step.quiet_ms, wait_ms), step.screen, 'taps');
  }
  const size_before = await page.$eval('#screen', canvas => canvas.style.width);
  await page.keyboard.press(quit_step.key);
  await until(page, () => !document.getElementById('ended').hidden,
              'the page to say the game ended');
  const after = await page.$eval('#screen', canvas => {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4)
      lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
    return { lit, width: canvas.style.width };
  });
  if (after.lit !== 0)
    throw new Error(`once the game ended the screen still shows ${after.lit} pixels of it`);
  if (after.width !== size_before)
    throw new Error(`once the game ended the screen went from ${size_before} to ${after.width}`);
}

// A gamepad of the standard layout that the check holds buttons and the stick of.
function stub_gamepad() {
  const pad = {
    id: 'stub', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.stub_pad = pad;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null] });
}

// What a part of the pad is, and how to hold or let it go.
const PAD = {
  a: { button: 0 }, b: { button: 1 }, start: { button: 9 }, right: { button: 15 },
  down: { button: 13 }, stick_down: { axis: 1, lean: 1 }, stick_right: { axis: 0, lean: 1 },
};
const PAD_CODES = {
  a: 'ControlLeft', b: 'AltLeft', start: 'Escape', right: 'ArrowRight', down: 'ArrowDown',
  stick_down: 'ArrowDown', stick_right: 'ArrowRight',
};

async function set_pad(page, part, held) {
  await page.evaluate((control, held) => {
    if (control.axis !== undefined)
      window.stub_pad.axes[control.axis] = held ? control.lean : 0;
    else
      Object.assign(window.stub_pad.buttons[control.button],
                    { pressed: held, value: held ? 1 : 0 });
  }, PAD[part], held);
}

async function hold_pad(page, part, held) {
  await set_pad(page, part, held);
  // The page reads the pad once a frame; the key is down, or up, once it has.
  await until(page, (code, held) => pad_codes.has(code) === held,
              `the page to read the pad's ${part}`, PAD_CODES[part], held);
}

async function press_pad(page, part) {
  await hold_pad(page, part, true);
  await hold_pad(page, part, false);
}

// Runs in the page: waits for the canvas to show the screen given in base64 RGB.
async function wait_for_screen(screen, timeout_ms) {
  const wanted = atob(screen);
  const canvas = document.getElementById('screen');
  const start = performance.now();
  while (performance.now() - start < timeout_ms) {
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let same = true;
    for (let i = 0, j = 0; same && i < rgba.length; i += 4, j += 3)
      same = rgba[i] === wanted.charCodeAt(j) && rgba[i + 1] === wanted.charCodeAt(j + 1) &&
             rgba[i + 2] === wanted.charCodeAt(j + 2);
    if (same)
      return true;
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  return false;
}

async function check_gamepad(browser, url, log) {
  const page = await open_page(browser, url, log, DESKTOP, stub_gamepad);
  await settle(page, flow[0].quiet_ms, SPLASH_TIMEOUT_MS);
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  const told = await page.$eval('#gamepad-hint',
                                words => !words.hidden && words.textContent.includes('Start'));
  if (!told)
    throw new Error('the page did not say what the gamepad does');
  const opening = [
    ['b', 'menu'], ['down', 'menu-save-config'], ['stick_down', 'menu-exit'],
    ['down', 'menu-game-mode'], ['right', 'human-vs-human'], ['stick_down', 'menu-game-rules'],
    ['a', 'mancala-rules'], ['down', 'menu-initial-stones'],
  ];
  for (const [part, screen] of opening) {
    await press_pad(page, part);
    expect_keys_screen(await settle(page, flow[1].quiet_ms, CHANGE_TIMEOUT_MS), screen,
                       `pad ${part}`);
  }
  // Held, the stick repeats as a held key: one press steps to 5 stones, a repeat to 6.
  await hold_pad(page, 'stick_right', true);
  const repeated = await page.evaluate(wait_for_screen, keys_screen('stones-6').toString('base64'),
                                       WAIT_TIMEOUT_MS);
  await hold_pad(page, 'stick_right', false);
  if (!repeated)
    throw new Error('the stick held to the right did not repeat');
  // A hidden tab reads no pad: what the pad held as the tab went is let go.
  await hold_pad(page, 'right', true);
  const other = await browser.newPage();
  await other.bringToFront();
  await until(page, () => !holders.get('ArrowRight').has('gamepad'),
              'the pad\'s Right to be let go in a hidden tab');
  await set_pad(page, 'right', false);
  await page.bringToFront();
  await other.close();
  // Up to 8 stones, however far the repeat went, then the game and its first move.
  let shown = await settle(page, flow[1].quiet_ms, CHANGE_TIMEOUT_MS);
  for (let presses = 0; !shown.equals(keys_screen('stones-8')); ++presses) {
    if (presses > 3)
      throw new Error('the d-pad did not step the stones to 8');
    await press_pad(page, 'right');
    shown = await settle(page, flow[1].quiet_ms, CHANGE_TIMEOUT_MS);
  }
  await press_pad(page, 'start');
  expect_keys_screen(await settle(page, flow[1].quiet_ms, CHANGE_TIMEOUT_MS), 'new-board',
                     'pad start');
  await press_pad(page, 'a');
  const move = flow.find(step => step.screen === 'south-sows-8');
  expect_keys_screen(await settle(page, move.quiet_ms, CHANGE_TIMEOUT_MS), 'south-sows-8', 'pad a');
}

// A copy of the site as the next release would stage it: page.css changed, and the worker
// written again for it. With mixed, the server is caught halfway: the new worker beside the old
// page.css.
function next_release(folder, mixed) {
  fs.cpSync(site, folder, { recursive: true });
  fs.appendFileSync(path.join(folder, 'page.css'), '/* the next release */\n');
  fs.copyFileSync(path.join(PROJECT, 'web/service_worker.js'),
                  path.join(folder, 'service_worker.js'));
  execFileSync(path.join(PROJECT, 'tools/release/stamp_web_worker.sh'), [folder]);
  if (mixed)
    fs.copyFileSync(path.join(site, 'page.css'), path.join(folder, 'page.css'));
}

// What the page is served now, and what the browser keeps of it.
async function served(page) {
  return page.evaluate(async () => ({
    css: await (await fetch('page.css')).text(),
    controlled: !!navigator.serviceWorker.controller,
    caches: (await caches.keys()).filter(name => name.startsWith('mancala-web-')),
    offered: !document.getElementById('update').hidden,
  }));
}

// Asks the browser to look for a newer worker and waits until it has installed or refused it.
async function look_for_update(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    while (registration.installing)
      await new Promise(resolve => setTimeout(resolve, 50));
  });
}

async function check_offline(browser, url, log, server) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mancala-releases-'));
  try {
    const mixed = path.join(work, 'mixed'), next = path.join(work, 'next');
    next_release(mixed, true);
    next_release(next, false);
    const page = await open_page(browser, url, log, PHONE);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({ waitUntil: 'load' });
    const first = await served(page);
    if (!first.controlled || first.caches.length !== 1)
      throw new Error(`the first visit left ${first.caches.length} caches, and the page ` +
                      `${first.controlled ? '' : 'not '}under the worker`);

    server.folder = mixed;
    await page.reload({ waitUntil: 'load' });
    await look_for_update(page);
    const caught = await served(page);
    if (caught.css.includes('next release') || caught.offered ||
        caught.caches.join() !== first.caches.join())
      throw new Error('a server caught between two releases changed what the page is served');

    // A second tab, which the first takes the new release from under.
    const other = await open_page(browser, url, log, PHONE);
    await until(other, () => !!navigator.serviceWorker.controller, 'the second tab\'s worker');
    server.folder = next;
    await page.reload({ waitUntil: 'load' });
    await look_for_update(page);
    for (const [tab, which] of [[page, 'first'], [other, 'second']])
      await until(tab, () => !document.getElementById('update').hidden,
                  `the offer of the new release in the ${which} tab`);
    if ((await served(page)).css.includes('next release'))
      throw new Error('the page took a file of the new release before the reload');
    for (const [tab, which] of [[page, 'first'], [other, 'second']]) {
      await tab.bringToFront(); // a hidden tab takes no clicks
      await Promise.all([
        tab.waitForNavigation({ waitUntil: 'load', timeout: WAIT_TIMEOUT_MS }),
        tab.click('#reload'),
      ]).catch(() => { throw new Error(`the ${which} tab's "Reload to play it" did not reload`); });
      const taken = await served(tab);
      if (!taken.css.includes('next release') || taken.caches.length !== 1 ||
          taken.caches[0] === first.caches[0])
        throw new Error(`the ${which} tab's reload did not take the new release alone`);
    }
    await other.close();
    await page.bringToFront();

    await server.close_all();
    await page.reload({ waitUntil: 'load' });
    for (const step of flow.slice(0, flow.findIndex(s => s.screen === OFFLINE_SCREENS) + 1)) {
      if (step.key !== 'none')
        await page.keyboard.press(step.key);
      const wait_ms = step.key === 'none' ? SPLASH_TIMEOUT_MS : CHANGE_TIMEOUT_MS;
      expect_keys_screen(await settle(page, step.quiet_ms, wait_ms), step.screen, 'offline');
    }
    const help = await page.evaluate(async () => (await fetch('help.txt')).ok);
    if (!help)
      throw new Error('offline the page has no help');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function check_manifest(browser, url, log) {
  const page = await open_page(browser, url, log, DESKTOP);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const found = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of found.icons || []) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      const loaded = await image.decode().then(() => true, () => false);
      const size = `${image.naturalWidth}x${image.naturalHeight}`;
      icons.push({ sizes: icon.sizes, loaded, size });
    }
    return { ...found, icons };
  });
  for (const field of ['name', 'short_name', 'start_url', 'theme_color', 'background_color'])
    if (!manifest[field])
      throw new Error(`the manifest has no ${field}`);
  if (!['standalone', 'fullscreen'].includes(manifest.display))
    throw new Error(`the manifest's display is ${manifest.display}`);
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find(i => i.sizes === size);
    if (!icon || !icon.loaded || icon.size !== size)
      throw new Error(`the manifest's icon of ${size} ` +
                      (icon ? `loads as ${icon.size}` : 'is missing'));
  }
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length)
    throw new Error('the browser would not install the page: ' +
                    installabilityErrors.map(e => e.errorId).join(', '));
}

// Runs in the page: how it lies in its window.
function measure_layout() {
  const root = document.documentElement;
  const outside = [];
  for (const button of document.querySelectorAll('button')) {
    const box = button.getBoundingClientRect();
    if (box.width === 0 && box.height === 0)
      continue; // not shown
    if (box.left < 0 || box.top < 0 || box.right > root.clientWidth ||
        box.bottom > root.clientHeight)
      outside.push(button.getAttribute('aria-label') || button.textContent);
  }
  const round = ['AltLeft', 'ControlLeft'].map(code => {
    const button = document.querySelector(`#pad button[data-code="${code}"]`);
    const box = button.getBoundingClientRect();
    return box.width > 0 && Math.abs(box.width - box.height) < 0.5 &&
           getComputedStyle(button).borderRadius === '50%';
  });
  const canvas = document.getElementById('screen');
  const device_scale = canvas.getBoundingClientRect().width * devicePixelRatio / canvas.width;
  const whole_scale = Math.round(device_scale);
  // One more whole scale must not fit with the rest as it is.
  const width = canvas.style.width, height = canvas.style.height;
  canvas.style.width = canvas.width * (whole_scale + 1) / devicePixelRatio + 'px';
  canvas.style.height = canvas.height * (whole_scale + 1) / devicePixelRatio + 'px';
  const larger_fits =
      root.scrollWidth <= root.clientWidth && root.scrollHeight <= root.clientHeight;
  canvas.style.width = width;
  canvas.style.height = height;
  return {
    scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
    outside, round, device_scale, larger_fits,
    pad: !document.getElementById('pad').hidden,
    hint: document.getElementById('hint').textContent,
  };
}

// Phones' and desktops' windows, in CSS pixels, each also turned the other way, at the device
// pixel ratios of phones and desktops, with a touch screen and without.
const LAYOUT_SIZES = [
  [320, 480], [360, 640], [375, 667], [360, 800], [390, 844], [412, 915], [768, 1024],
  [800, 600], [1280, 800], [1920, 1080],
].flatMap(([width, height]) => [[width, height], [height, width]]);
const LAYOUT_RATIOS = [1, 1.25, 1.5, 2, 2.625, 2.75, 3];

// What is wrong with the page as it lies in its window, if anything.
function layout_failures(shown, touch) {
  const failures = [];
  if (shown.scrolls)
    failures.push('the page scrolls');
  if (shown.outside.length)
    failures.push(`outside the window: ${shown.outside.join(', ')}`);
  if (shown.pad !== touch)
    failures.push(touch ? 'no touch buttons' : 'touch buttons without a touch screen');
  if (touch && !shown.round.every(Boolean))
    failures.push('A and B are not round');
  // CSS pixels of a third lay out a hair off.
  const whole_scale = Math.round(shown.device_scale);
  if (Math.abs(shown.device_scale - whole_scale) > 0.01 || whole_scale < 1)
    failures.push(`the screen is at ${shown.device_scale} device pixels a pixel`);
  if (shown.larger_fits)
    failures.push('the next whole scale would fit');
  if (!shown.hint.includes(touch ? 'Touch' : 'Left Ctrl'))
    failures.push(`the hint speaks of the wrong input: ${shown.hint}`);
  return failures;
}

// One page for each ratio, with and without touch, resized to every size in turn.
async function check_layouts(browser, url, log) {
  const failures = [];
  for (const touch of [true, false])
    for (const ratio of LAYOUT_RATIOS) {
      const viewport = ([width, height]) =>
        ({ width, height, hasTouch: touch, isMobile: touch, deviceScaleFactor: ratio });
      const page = await open_page(browser, url, log, viewport(LAYOUT_SIZES[0]));
      await settle(page, flow[0].quiet_ms, SPLASH_TIMEOUT_MS);
      for (const size of LAYOUT_SIZES) {
        await page.setViewport(viewport(size));
        // The page fits itself to the window on its resize, which comes by the next frame.
        await page.evaluate(() => new Promise(resolve =>
          requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const wrong = layout_failures(await page.evaluate(measure_layout), touch);
        if (wrong.length)
          failures.push(`${size.join('x')}${touch ? ' touch' : ''} at ${ratio}x: ` +
                        wrong.join('; '));
      }
      await page.close();
    }
  if (failures.length)
    throw new Error(failures.join('\n'));
}

async function focused(page) {
  return page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
}

// The point of the line the keys' screen name shows chosen and before does not, in the screen's
// pixels: a pixel of its label in the chosen colour.
function line_chosen(name, before) {
  const shown = keys_screen(name), earlier = keys_screen(before);
  const chosen = (screen, i) => screen[i] === 0 && screen[i + 1] === 255 && screen[i + 2] === 255;
  for (let i = 0; i < shown.length; i += 3)
    if (chosen(shown, i) && !chosen(earlier, i))
      return { x: (i / 3) % SCREEN_WIDTH, y: Math.floor(i / 3 / SCREEN_WIDTH) };
  throw new Error(`the screen ${name} chooses no line that ${before} does not`);
}

// A press of the mouse on a menu line, let go off the screen, chooses the line; the click after
// it is the game's too, however the press ended.
async function check_mouse_let_go_off_the_screen(browser, url, log) {
  const page = await open_page(browser, url, log, DESKTOP);
  await page.evaluate(() => document.getElementById('screen').addEventListener(
      'pointerdown', event => { window.last_pointer = event.pointerId; }));
  await settle(page, flow[0].quiet_ms, SPLASH_TIMEOUT_MS);
  await page.focus('#screen');
  await page.keyboard.press('Enter');
  await expect_settled(page, 'menu', 'mouse');
  const save_config = await page_point(page, line_chosen('menu-save-config', 'menu'));
  const exit = await page_point(page, line_chosen('menu-exit', 'menu-save-config'));
  const endings = [
    ['let go off the screen', async () => {}],
    ['whose capture was lost', () => page.evaluate(() =>
      document.getElementById('screen').releasePointerCapture(window.last_pointer))],
  ];
  for (const [how, meanwhile] of endings) {
    await page.mouse.move(...save_config);
    await page.mouse.down();
    await expect_settled(page, 'menu-save-config', `a press ${how}`);
    await page.mouse.move(save_config[0] + 4, save_config[1]); // the capture takes hold
    await meanwhile();
    await page.mouse.move(3, 3); // the page's margin
    await page.mouse.up();
    await page.mouse.click(...exit);
    await expect_settled(page, 'menu-exit', `the click after a press ${how}`);
  }
}

async function check_keyboard_and_names(browser, url, log) {
  const page = await open_page(browser, url, log, DESKTOP);
  await page.focus('#screen');
  await settle(page, flow[0].quiet_ms, SPLASH_TIMEOUT_MS);
  const menu_step = (key, name) => async () => {
    await page.keyboard.press(key);
    await expect_settled(page, name, 'keyboard');
  };
  await menu_step('Enter', 'menu')();
  // Shift+Tab leaves the game; the menu's Left Shift would have left the menu too.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  if ((await focused(page)) === 'screen')
    throw new Error('Shift+Tab did not leave the game');
  await page.mouse.click(3, 3); // the page's margin
  if ((await focused(page)) !== 'screen')
    throw new Error('a click on the margin did not give the keys back to the game');
  await menu_step('ArrowDown', 'menu-save-config')();
  await page.keyboard.press('l');
  const left_for = await page.evaluate(() => document.activeElement.getAttribute('href'));
  if (left_for !== 'help.txt')
    throw new Error(`L left the game for ${left_for}, not the links`);
  if (!(await page.$eval('#hint', hint => hint.textContent.includes('L leaves'))))
    throw new Error('the page does not say which key leaves the game');
  await page.keyboard.press('Tab');
  if (['screen', 'BODY'].includes(await focused(page)))
    throw new Error('Tab from the help link did not go on to the next link');
  await page.mouse.click(3, 3);
  await menu_step('ArrowDown', 'menu-exit')();
  // The keys go to the game after "Full screen" and after leaving it, not to the button.
  for (const [key, name, full] of [['ArrowDown', 'menu-game-mode', true],
                                   ['ArrowRight', 'human-vs-human', false]]) {
    await page.click('#fullscreen');
    await until(page, full => !!document.fullscreenElement === full,
                `the page to ${full ? 'go to' : 'leave'} full screen`, full);
    const keys_to = await focused(page);
    if (keys_to !== 'screen')
      throw new Error(`${full ? 'in' : 'out of'} full screen the keys go to ${keys_to}`);
    await menu_step(key, name)();
  }

  const names = await page.evaluate(() => {
    const live = element => !!element.closest('[aria-live], [role=status], [role=alert]');
    const canvas = document.getElementById('screen');
    return {
      unnamed: Array.from(document.querySelectorAll('button'))
          .filter(b => !(b.getAttribute('aria-label') || b.textContent).trim())
          .map(b => b.outerHTML),
      // A pad button's name says what it does, not only what it shows.
      terse: Array.from(document.querySelectorAll('#pad button'))
          .filter(b => !(b.getAttribute('aria-label') || '').includes(': '))
          .map(b => b.textContent),
      canvas: [canvas.getAttribute('role'), canvas.getAttribute('aria-label')],
      silent: ['message', 'update', 'ended'].filter(id => !live(document.getElementById(id))),
      // The browser may zoom, but not on a double tap of a button, and nothing pulls to refresh.
      viewport: document.querySelector('meta[name=viewport]').content,
      buttons_zoom: Array.from(document.querySelectorAll('#pad button'))
          .filter(b => getComputedStyle(b).touchAction !== 'none').map(b => b.textContent),
      canvas_touch: getComputedStyle(canvas).touchAction,
      overscroll: getComputedStyle(document.body).overscrollBehaviorY,
    };
  });
  if (/user-scalable\s*=\s*(no|0)|maximum-scale/.test(names.viewport))
    throw new Error(`the page blocks the browser's zoom: ${names.viewport}`);
  if (names.buttons_zoom.length)
    throw new Error(`a double tap zooms on ${names.buttons_zoom.join(', ')}`);
  if (!names.canvas_touch.includes('pinch-zoom'))
    throw new Error(`the screen takes every gesture (${names.canvas_touch})`);
  if (names.overscroll !== 'none')
    throw new Error('a pull on the page may refresh it');
  if (names.unnamed.length)
    throw new Error(`buttons without a name: ${names.unnamed.join(' ')}`);
  if (names.terse.length)
    throw new Error(`touch buttons named by their face alone: ${names.terse.join(', ')}`);
  if (!names.canvas[0] || !names.canvas[1])
    throw new Error('the canvas does not say what it is');
  if (names.silent.length)
    throw new Error(`sentences outside a live region: ${names.silent.join(', ')}`);
}

fs.mkdirSync(path.join(out_dir, 'screens'), { recursive: true });
run_check(chromium, site, out_dir, mode, async (browser, url, log, server) => {
  if (mode === 'taps')
    await check_taps(browser, url, log);
  else if (mode === 'gamepad')
    await check_gamepad(browser, url, log);
  else if (mode === 'offline')
    await check_offline(browser, url, log, server);
  else {
    await check_manifest(browser, url, log);
    await check_layouts(browser, url, log);
    await check_mouse_let_go_off_the_screen(browser, url, log);
    await check_keyboard_and_names(browser, url, log);
  }
});

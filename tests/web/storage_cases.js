// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// The page's storage where a player can trip it: two tabs of one browser saving in turn and a
// third reading what they left, a storage the browser holds full, a browser without indexedDB,
// and the saves an earlier page kept in the database its IndexedDB file system wrote. play_web.js
// runs them (its storage mode) with its own ways of opening, pressing and reading the page.
'use strict';
const fs = require('fs');
const path = require('path');

// Where the page keeps the browser's storage, and the game's saves below it.
const HOME = '/home/web_user';
const CONFIG = HOME + '/.config/mancala-awari/mancala.cfg';
const SHOTS = HOME + '/.local/share/mancala-awari/scr';
// The record shape of emscripten's IDBFS, which the page used before.
const DB_VERSION = 21;
const STORE_NAME = 'FILE_DATA';
const FOLDER_MODE = 0o40777;
const FILE_MODE = 0o100666;

// The menu's lines, as the settings menu numbers them.
const LEVEL = 3;
const SAVE_SCREENSHOT = 5;
const BACK_TO_GAME = 9;
const SAVE_CONFIG = 10;
const MENU_LINES = 12;

const SPLASH_QUIET_MS = 500;
const QUIET_MS = 300;
const CHANGE_TIMEOUT_MS = 30000;
const SPLASH_TIMEOUT_MS = 60000;
// A save's message stays up for a second; the page must not hold the game much longer.
const MESSAGE_TIMEOUT_MS = 5000;
const SHOT_TIMEOUT_MS = 10000;
// Where the menu says "File saved !" (yellow) or "Can't save file !" (red), and where the board
// says the latter after a shot.
const MENU_MESSAGE = { x: 140, y: 100, width: 17 * 6, height: 10 };
const BOARD_MESSAGE = { x: 10, y: 200, width: 17 * 6, height: 10 };
const SAVED = [255, 255, 0];
const REFUSED = [255, 0, 0];

class case_failure extends Error {}
function expect(condition, what) {
  if (!condition)
    throw new case_failure(what);
}

// Runs in the page: the message a save shows in box, by the pixels of its colour that were not
// there when watch_message was called; 'none' when neither shows within timeout_ms.
function watch_message(box) {
  const context = document.getElementById('screen').getContext('2d');
  window.before_message = context.getImageData(box.x, box.y, box.width, box.height).data;
}
async function wait_for_message(box, saved, refused, timeout_ms) {
  const context = document.getElementById('screen').getContext('2d');
  const before = window.before_message;
  const new_pixels = (data, [r, g, b]) => {
    let count = 0;
    for (let i = 0; i < data.length; i += 4)
      count += data[i] === r && data[i + 1] === g && data[i + 2] === b &&
               !(before[i] === r && before[i + 1] === g && before[i + 2] === b);
    return count;
  };
  const start = performance.now();
  while (performance.now() - start < timeout_ms) {
    const now = context.getImageData(box.x, box.y, box.width, box.height).data;
    // A message of 17 characters draws well over 20 pixels of its colour.
    if (new_pixels(now, saved) > 20)
      return 'saved';
    if (new_pixels(now, refused) > 20)
      return 'refused';
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  return 'none';
}

// Runs in the page: every record of the database the page keeps, with the type of each field.
async function read_database(home, version, store_name) {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open(home, version);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const records = {};
  await new Promise((resolve, reject) => {
    const transaction = db.transaction([store_name], 'readonly');
    const request = transaction.objectStore(store_name).openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor)
        return;
      const value = cursor.value;
      records[cursor.key] = {
        dated: value.timestamp instanceof Date,
        mode: value.mode,
        bytes: value.contents instanceof Uint8Array ? Array.from(value.contents) : null,
      };
      cursor.continue();
    };
    transaction.oncomplete = resolve;
    transaction.onerror = () => reject(transaction.error);
  });
  db.close();
  return records;
}

// Runs in the page, before the game: the records an IDBFS page writes for a settings file and a
// screenshot, its folders' records first.
async function write_released_saves(home, version, store_name, files) {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open(home, version);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore(store_name);
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  await new Promise((resolve, reject) => {
    const transaction = db.transaction([store_name], 'readwrite');
    const store = transaction.objectStore(store_name);
    for (const [path, file] of Object.entries(files)) {
      const record = { timestamp: new Date(file.time_ms), mode: file.mode };
      if (file.bytes)
        record.contents = new Uint8Array(file.bytes);
      store.put(record, path);
    }
    transaction.oncomplete = resolve;
    transaction.onerror = () => reject(transaction.error);
  });
  db.close();
}

function make_cases(tools) {
  const { open_page, settle, press, page_message, url, log } = tools;

  // The tab a player looks at; the others are hidden, and their timers slowed.
  let front = null;
  async function bring_to_front(tab) {
    if (front !== tab)
      await tab.page.bringToFront();
    front = tab;
  }

  async function key(tab, code, quiet_ms = QUIET_MS) {
    await bring_to_front(tab);
    await press(tab.page, code);
    tab.screen = await settle(tab.page, quiet_ms, CHANGE_TIMEOUT_MS);
  }

  // A new tab of the game in context, at its menu after the splash.
  async function open_tab(context, before_load) {
    const tab = { page: await open_page(context, url, log, before_load), line: BACK_TO_GAME };
    await bring_to_front(tab);
    await settle(tab.page, SPLASH_QUIET_MS, SPLASH_TIMEOUT_MS);
    await key(tab, 'Enter');
    return tab;
  }

  async function select(tab, line) {
    while (tab.line !== line) {
      const down = (line - tab.line + MENU_LINES) % MENU_LINES <= MENU_LINES / 2;
      await key(tab, down ? 'ArrowDown' : 'ArrowUp');
      tab.line = (tab.line + (down ? 1 : MENU_LINES - 1)) % MENU_LINES;
    }
  }

  // Presses code and gives the message it brings up in box.
  async function message_after(tab, code, box) {
    await bring_to_front(tab);
    await tab.page.evaluate(watch_message, box);
    await press(tab.page, code);
    return tab.page.evaluate(wait_for_message, box, SAVED, REFUSED, MESSAGE_TIMEOUT_MS);
  }

  async function save_config(tab) {
    await select(tab, SAVE_CONFIG);
    const shown = await message_after(tab, 'ControlLeft', MENU_MESSAGE);
    if (shown !== 'none')
      tab.screen = await settle(tab.page, QUIET_MS, CHANGE_TIMEOUT_MS);
    return shown;
  }

  async function set_level(tab, steps) {
    await select(tab, LEVEL);
    for (let i = 0; i < steps; ++i)
      await key(tab, 'ArrowRight');
  }

  // The screenshots the page offers as downloads, newest first.
  async function offered_shots(tab) {
    return tab.page.$$eval('#shots a', links => links.map(link => link.download));
  }

  // From the board, Right moves the cursor count times, so that each shot differs.
  async function move_cursor(tab, count) {
    await select(tab, BACK_TO_GAME);
    await key(tab, 'ControlLeft', SPLASH_QUIET_MS);
    for (let i = 0; i < count; ++i)
      await key(tab, 'ArrowRight');
    await key(tab, 'Escape');
  }

  // A shot from the menu that the storage must hold: its name, and its bytes as the tab wrote them.
  async function take_kept_shot(tab) {
    const before = await offered_shots(tab);
    await select(tab, SAVE_SCREENSHOT);
    await bring_to_front(tab);
    await press(tab.page, 'ControlLeft');
    await tab.page.waitForFunction(count => document.querySelectorAll('#shots a').length > count,
                                   { timeout: SHOT_TIMEOUT_MS }, before.length)
        .catch(() => { throw new case_failure('a screenshot was never offered as kept'); });
    tab.screen = await settle(tab.page, SPLASH_QUIET_MS, CHANGE_TIMEOUT_MS);
    const [name] = await offered_shots(tab);
    const bytes = await tab.page.evaluate(path => Array.from(FS.readFile(path)), SHOTS + '/' + name);
    await key(tab, 'Escape');
    return { name, bytes };
  }

  // A shot from the menu that the storage must refuse, said on the board; then the menu again.
  async function take_refused_shot(tab) {
    await select(tab, SAVE_SCREENSHOT);
    const shown = await message_after(tab, 'ControlLeft', BOARD_MESSAGE);
    if (shown !== 'none') {
      tab.screen = await settle(tab.page, SPLASH_QUIET_MS, CHANGE_TIMEOUT_MS);
      await key(tab, 'Escape');
    }
    return shown;
  }

  // Both of the menu's saves say "Can't save file !", and then the game answers its keys.
  async function check_saves_refused(tab, when) {
    const menu = await save_config(tab);
    expect(menu === 'refused', `${when} "Save config" showed ${menu}, not "Can't save file !"`);
    const board = await take_refused_shot(tab);
    expect(board === 'refused', `${when} a screenshot showed ${board}, not "Can't save file !"`);
    await select(tab, BACK_TO_GAME);
  }

  async function read_config(tab) {
    return tab.page.evaluate(path => {
      try {
        return new TextDecoder().decode(FS.readFile(path));
      } catch (error) {
        return null;
      }
    }, CONFIG);
  }

  async function stored_records(tab) {
    return tab.page.evaluate(read_database, HOME, DB_VERSION, STORE_NAME);
  }

  // Every file record in IDBFS's shape, and each folder above it a record of its own, as a page
  // with IDBFS needs them to read the files back.
  function check_record_shape(records) {
    for (const [name, record] of Object.entries(records)) {
      expect(record.dated && typeof record.mode === 'number',
             `the record of ${name} is not in the shape IDBFS reads`);
      if (record.bytes === null)
        continue;
      for (let folder = name.slice(0, name.lastIndexOf('/')); folder.length > HOME.length;
           folder = folder.slice(0, folder.lastIndexOf('/')))
        expect(records[folder] && records[folder].bytes === null,
               `the folder ${folder} of ${name} has no record`);
    }
  }

  const level_line = level => new RegExp(`^mancala_level=${level}$`, 'm');
  const same_bytes = (a, b) => a && b && a.length === b.length && a.every((v, i) => v === b[i]);

  // Two tabs start from a kept level 5: D takes a shot, E saves level 9 and takes a shot, D takes
  // another. A third tab must find the level and all three shots, each as its tab wrote it.
  async function two_tabs_saving_in_turn(browser) {
    const setup = await open_tab(browser);
    await set_level(setup, 4);
    expect((await save_config(setup)) === 'saved', 'the first save of level 5 was not reported');
    await setup.page.close();

    const d = await open_tab(browser);
    const e = await open_tab(browser);
    const shots = [];
    shots.push(await take_kept_shot(d));
    await set_level(e, 4);
    expect((await save_config(e)) === 'saved', 'tab E did not say "File saved !" for level 9');
    await move_cursor(e, 2);
    shots.push(await take_kept_shot(e));
    await move_cursor(d, 1);
    shots.push(await take_kept_shot(d));
    // Every fault is named, not only the first.
    const faults = [];
    const names = shots.map(shot => shot.name);
    if (new Set(names).size !== names.length)
      faults.push(`two tabs gave their shots one name: ${names.join(', ')}`);
    const f = await open_tab(browser);
    const config = await read_config(f);
    if (!config || !level_line(9).test(config)) {
      const read = config === null ? 'no settings' : (config.match(/^mancala_level=.*$/m) || [''])[0];
      faults.push(`a new tab reads ${read} instead of level 9`);
    }
    const records = await stored_records(f);
    for (const shot of shots) {
      const record = records[SHOTS + '/' + shot.name];
      if (!record)
        faults.push(`a new tab finds no ${shot.name}`);
      else if (!same_bytes(record.bytes, shot.bytes))
        faults.push(`${shot.name} is not the one its tab took`);
    }
    const offered = await offered_shots(f);
    if (!names.every(name => offered.includes(name)))
      faults.push(`a new tab offers ${offered.join(', ')} for ${names.join(', ')}`);
    expect(faults.length === 0, faults.join('; '));
    check_record_shape(records);
    for (const tab of [d, e, f])
      await tab.page.close();
  }

  // A storage the browser holds full refuses a save: the game says so at once and goes on, and
  // nothing of the refused saves is kept. Once there is room again the next save is kept. The
  // quota is cut before the page first opens the storage: the browser's count of the space left
  // is taken then and kept for a while.
  async function quota_cut(browser) {
    const blank = await browser.newPage();
    await blank.goto(url + 'help.txt');
    const session = await blank.createCDPSession();
    const origin = new URL(url).origin;
    await session.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });

    const tab = await open_tab(browser);
    await set_level(tab, 1);
    await check_saves_refused(tab, 'with the storage full');
    const fresh = await open_tab(browser);
    expect((await read_config(fresh)) === null, 'a refused save of the settings was kept');
    expect((await offered_shots(fresh)).length === 0, 'a refused screenshot was kept');
    await fresh.page.close();

    await session.send('Storage.overrideQuotaForOrigin', { origin });
    expect((await save_config(tab)) === 'saved', 'once there was room again the save was refused');
    const again = await open_tab(browser);
    const config = await read_config(again);
    expect(config && level_line(2).test(config), 'the save after the refusal was not kept');
    for (const page of [tab.page, again.page, blank])
      await page.close();
  }

  // A storage whose writes never answer (no complete, no error, no abort) must not hold the game
  // either: the save counts as refused after a while, and the game goes on.
  async function storage_never_answering(browser) {
    const tab = await open_tab(browser, () => {
      const transaction = IDBDatabase.prototype.transaction;
      const silent = { objectStore: () => ({ get: () => ({}), put: () => ({}) }), abort() {} };
      IDBDatabase.prototype.transaction = function (stores, mode) {
        return mode === 'readwrite' ? silent : transaction.call(this, stores, mode);
      };
    });
    await check_saves_refused(tab, 'with the storage silent');
    await tab.page.close();
  }

  // Without indexedDB (as some private modes give) the game plays, its saves say that they cannot
  // be kept, and the page says so in words.
  async function no_indexeddb(browser) {
    const tab = await open_tab(browser, () => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    expect(await page_message(tab.page), 'without indexedDB the page did not say what becomes of saves');
    await check_saves_refused(tab, 'without indexedDB');
    await tab.page.close();
  }

  // The database as a page with IDBFS left it: the settings and a screenshot it kept are read,
  // and the next shot follows that one.
  async function released_page_saves(browser) {
    const first = await browser.newPage();
    await first.goto(url + 'help.txt');
    // The game reads a screenshot's name and date, never its pixels: any picture will do.
    const shot = Array.from(fs.readFileSync(path.join(tools.site, 'icon.png')));
    const time_ms = Date.now() - 60000;
    const folders = [HOME + '/.config', HOME + '/.config/mancala-awari', HOME + '/.local',
                     HOME + '/.local/share', HOME + '/.local/share/mancala-awari', SHOTS];
    const files = {};
    for (const folder of folders)
      files[folder] = { mode: FOLDER_MODE, time_ms };
    const config = 'psp_cpu_clock=200\nmancala_game_mode=0\nmancala_game_rules=0\n' +
                   'mancala_level=7\nmancala_init_stones=4\n';
    files[CONFIG] = { mode: FILE_MODE, time_ms, bytes: Array.from(Buffer.from(config)) };
    files[SHOTS + '/screenshot_6.png'] = { mode: FILE_MODE, time_ms, bytes: shot };
    await first.evaluate(write_released_saves, HOME, DB_VERSION, STORE_NAME, files);
    await first.close();

    const tab = await open_tab(browser);
    expect((await read_config(tab)) === config, 'the settings an earlier page kept were not read');
    expect((await offered_shots(tab)).includes('screenshot_6.png'),
           'the screenshot an earlier page kept is not offered');
    const next = await take_kept_shot(tab);
    expect(next.name === 'screenshot_7.png', `the next shot took ${next.name}, not screenshot_7.png`);
    const records = await stored_records(tab);
    expect(same_bytes(records[SHOTS + '/screenshot_6.png'].bytes, shot),
           'the earlier page\'s screenshot changed');
    await tab.page.close();
  }

  return {
    'two tabs saving in turn, a third reading': two_tabs_saving_in_turn,
    'the quota cut': quota_cut,
    'a storage that never answers': storage_never_answering,
    'no indexedDB': no_indexeddb,
    'saves of the released page read': released_page_saves,
  };
}

// Runs every case, the first in the browser's own profile and each other in a context of its
// own (a storage of its own), and fails naming those that failed.
async function check_storage(tools) {
  const failed = [];
  let first = true;
  for (const [name, run] of Object.entries(make_cases(tools))) {
    const context = first ? tools.browser : await tools.browser.createBrowserContext();
    try {
      await run(context);
      console.error(`storage: ${name}: passed`);
    } catch (error) {
      failed.push(`${name}: ${error.message}`);
      console.error(`storage: ${name}: FAILED: ${error.message}`);
    } finally {
      if (!first)
        await context.close();
      first = false;
    }
  }
  if (failed.length)
    throw new Error(failed.join('; '));
}

module.exports = { check_storage };

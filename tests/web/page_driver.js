// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// What the browser checks share: a server of their own on 127.0.0.1, the board check's flow as
// `board_flow steps` writes it, the wait for a settled screen and the screens as PPM files.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 240;
const SETTLE_TIMEOUT_MS = 60000;
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// One step a line: the key, the screen it leads to, how long that screen must stay the same,
// and for the play of a pit a point of its cell.
function read_steps(steps_file) {
  return fs.readFileSync(steps_file, 'utf8').trim().split('\n').map(line => {
    const [key, screen, quiet, pit] = line.split(' ');
    const [x, y] = pit ? pit.split(',').map(Number) : [];
    return { key, screen, quiet_ms: Number(quiet), pit: pit ? { x, y } : null };
  });
}

// Serves server.folder, which may be changed while it runs; close_all() cuts off the browser
// as a lost network would.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const root = server.folder;
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type });
    fs.createReadStream(file).pipe(response);
  });
  server.folder = folder;
  server.close_all = () => new Promise(resolve => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs in the page: waits for the canvas to differ from the last settled screen (any picture
// at first), then to stay the same for quiet_ms; a black screen is a passing frame.
async function wait_for_settled_screen(quiet_ms, change_timeout_ms, settle_timeout_ms) {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const grab = () => {
    const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
  };
  const same = (a, b) => {
    if (!a || !b || a.length !== b.length)
      return false;
    for (let i = 0; i < a.length; ++i)
      if (a[i] !== b[i])
        return false;
    return true;
  };
  const black = a => a.every(v => v < 8);
  const pause = () => new Promise(resolve => setTimeout(resolve, 40));
  const start = performance.now();
  let current = grab();
  while (same(current, window.settled_screen)) {
    if (performance.now() - start > change_timeout_ms)
      return { failure: `the screen did not change within ${change_timeout_ms} ms` };
    await pause();
    current = grab();
  }
  const settle_start = performance.now();
  let same_since = settle_start;
  for (;;) {
    await pause();
    const next = grab();
    if (!same(next, current)) {
      current = next;
      same_since = performance.now();
    } else if (performance.now() - same_since >= quiet_ms && !black(current)) {
      break;
    }
    if (performance.now() - settle_start > settle_timeout_ms)
      return { failure: `the screen did not settle within ${settle_timeout_ms} ms` };
  }
  window.settled_screen = current;
  let text = '';
  for (let i = 0; i < current.length; i += 0x8000)
    text += String.fromCharCode.apply(null, current.subarray(i, i + 0x8000));
  return { screen: btoa(text) };
}

async function settle(page, quiet_ms, change_timeout_ms) {
  const result = await page.evaluate(wait_for_settled_screen, quiet_ms, change_timeout_ms,
                                     SETTLE_TIMEOUT_MS);
  if (result.failure)
    throw new Error(result.failure);
  return Buffer.from(result.screen, 'base64');
}

function write_ppm(file, screen) {
  const header = Buffer.from(`P6\n${SCREEN_WIDTH} ${SCREEN_HEIGHT}\n255\n`);
  fs.writeFileSync(file, Buffer.concat([header, screen]));
}

function read_ppm(file) {
  const data = fs.readFileSync(file);
  const header = `P6\n${SCREEN_WIDTH} ${SCREEN_HEIGHT}\n255\n`;
  return data.subarray(header.length);
}

function screen_file(index, name) {
  return `${String(index).padStart(2, '0')}-${name}.ppm`;
}

// Chromium refuses to start as root with its sandbox, and check_web.sh says when this machine
// cannot give it one; otherwise the sandbox stays on.
function browser_flags() {
  const flags = ['--no-first-run', '--disable-gpu'];
  if (process.getuid?.() === 0 || process.env.MANCALA_CHROMIUM_NO_SANDBOX === '1')
    flags.unshift('--no-sandbox');
  return flags;
}

// Serves site and runs check(browser, url, log, server) in Debian's chromium without a screen,
// on a profile of its own; what the pages wrote to their consoles goes to OUT_DIR/browser.log.
// Exits non-zero, saying why, when the check throws.
async function run_check(chromium, site, out_dir, mode, check) {
  const server = await serve(path.resolve(site));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mancala-web-'));
  const log = [];
  let failure = null;
  try {
    const browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      userDataDir: profile,
      args: browser_flags(),
    });
    try {
      await check(browser, url, log, server);
    } catch (error) {
      failure = error.message;
    } finally {
      fs.writeFileSync(path.join(out_dir, 'browser.log'), log.join('\n') + '\n');
      await browser.close();
    }
  } catch (error) {
    failure = error.stack || String(error);
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failure) {
    console.error(`${mode}: ${failure}`);
    process.exit(1);
  }
}

module.exports = {
  SCREEN_WIDTH, SCREEN_HEIGHT, read_steps, serve, settle, write_ppm, read_ppm, screen_file,
  browser_flags, run_check,
};

// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// Takes the pictures of the web page that the docs show: a desktop window of 1280x800 played by
// keys, and phones of 390x844 and 844x390 played by touch, each in the menu and on the board
// after South's first move and the computer's answer. Serves a staged page
// (tools/release/web_release.sh) from 127.0.0.1 to Debian's chromium without a screen.
//   node tools/screenshots/web_screenshots.js CHROMIUM SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { SCREEN_WIDTH, SCREEN_HEIGHT, serve, settle } = require('../../tests/web/page_driver');

const [chromium, site, out_dir] = process.argv.slice(2);
if (!out_dir) {
  console.error('usage: node tools/screenshots/web_screenshots.js CHROMIUM SITE_DIR OUT_DIR');
  process.exit(2);
}

const WINDOWS = [
  { name: 'desktop-1280x800', viewport: { width: 1280, height: 800 } },
  { name: 'phone-390x844', viewport: { width: 390, height: 844, hasTouch: true, isMobile: true } },
  { name: 'phone-844x390', viewport: { width: 844, height: 390, hasTouch: true, isMobile: true } },
];
const QUIET_MS = 500;
// Long enough for the computer to have answered.
const MOVE_QUIET_MS = 2500;
const WAIT_MS = 60000;
// South's pit at column 2, where a touch plays it.
const PIT = { x: 10 + 50 * 2 + 25, y: 106 + 25 };

async function picture(page, name) {
  await page.screenshot({ path: path.join(out_dir, `${name}.png`) });
}

async function main() {
  fs.mkdirSync(out_dir, { recursive: true });
  const server = await serve(path.resolve(site));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    for (const window of WINDOWS) {
      const page = await browser.newPage();
      await page.setViewport(window.viewport);
      await page.goto(url, { waitUntil: 'load' });
      await settle(page, QUIET_MS, WAIT_MS);
      const touch = !!window.viewport.hasTouch;
      const tap = async code => {
        const box = await (await page.$(`#pad button[data-code="${code}"]`)).boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      };
      if (touch)
        await tap('Enter');
      else
        await page.keyboard.press('Enter');
      await settle(page, QUIET_MS, WAIT_MS);
      await picture(page, `${window.name}-menu`);
      if (touch)
        await tap('ControlLeft');
      else
        await page.keyboard.press('ControlLeft');
      await settle(page, QUIET_MS, WAIT_MS);
      if (touch) {
        const box = await (await page.$('#screen')).boundingBox();
        await page.touchscreen.tap(box.x + PIT.x * box.width / SCREEN_WIDTH,
                                   box.y + PIT.y * box.height / SCREEN_HEIGHT);
      } else {
        await page.keyboard.press('ArrowRight');
        await settle(page, QUIET_MS, WAIT_MS);
        await page.keyboard.press('ArrowRight');
        await settle(page, QUIET_MS, WAIT_MS);
        await page.keyboard.press('ControlLeft');
      }
      await settle(page, MOVE_QUIET_MS, WAIT_MS);
      await picture(page, `${window.name}-board`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(error => {
  console.error(error.stack || error);
  process.exit(1);
});

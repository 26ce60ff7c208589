// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// What the web page costs to open: the gzipped size of every file of a staged bundle, and the
// time from opening the page to the game's first frame (Module.first_frame_ms), as the median
// of several loads in Debian's chromium without a screen, served from 127.0.0.1. A first visit
// is a fresh profile; a repeat visit loads the page again in that profile, where the browser
// may keep what it fetched.
//   node bench/web_load.js CHROMIUM SITE_DIR [LOADS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { serve } = require('../tests/web/page_driver');

const [chromium, site, loads_text] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web_load.js CHROMIUM SITE_DIR [LOADS]');
  process.exit(2);
}
const LOADS = Number(loads_text || 7);
const FRAME_TIMEOUT_MS = 60000;
// How long a page may take to register its service worker, if it has one.
const WORKER_WAIT_MS = 3000;

function files_below(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap(entry => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? files_below(file) : [file];
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function first_frame_ms(page) {
  await page.waitForFunction(() => window.Module && Module.first_frame_ms !== undefined,
                             { timeout: FRAME_TIMEOUT_MS });
  return page.evaluate(() => Module.first_frame_ms);
}

async function main() {
  const folder = path.resolve(site);
  let total = 0;
  for (const file of files_below(folder).sort()) {
    const size = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    total += size;
    console.log(`${String(size).padStart(8)}  ${path.relative(folder, file)}`);
  }
  console.log(`${String(total).padStart(8)}  gzipped in all`);

  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu'],
  });
  const first = [], again = [];
  let served_by_worker = 0;
  try {
    for (let i = 0; i < LOADS; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(url);
      first.push(await first_frame_ms(page));
      // The service worker, where the page registers one, serves the next visit once active.
      await page.evaluate(async wait_ms => {
        const worker = navigator.serviceWorker;
        for (const start = performance.now(); worker && performance.now() - start < wait_ms;) {
          if (await worker.getRegistration())
            return worker.ready;
          await new Promise(resolve => setTimeout(resolve, 50));
        }
      }, WORKER_WAIT_MS);
      await page.reload();
      again.push(await first_frame_ms(page));
      served_by_worker += await page.evaluate(() => !!navigator.serviceWorker.controller);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  const shown = values => values.map(v => Math.round(v)).join(' ');
  console.log(`first frame, first visit: median ${Math.round(median(first))} ms (${shown(first)})`);
  console.log(`first frame, next visit:  median ${Math.round(median(again))} ms ` +
              `(${shown(again)}), ${served_by_worker} of ${LOADS} served by the page's worker`);
}

main().catch(error => {
  console.error(error.stack || error);
  process.exit(1);
});

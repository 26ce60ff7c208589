// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// Keeps the page, the program and its data for visits without a network. Each release has a
// cache of its own, named by the sums of its files, and a file goes into it only when its sum is
// the one the release lists, so that no visit mixes the files of two releases. A newer release
// installs beside the one in use and takes over once the page asks (page.js); the saves live in
// the browser's storage, which this worker never touches.
'use strict';

// Written by tools/release/web_release.sh: the bundle's name and every file of it with its sha256.
const BUNDLE = '';
const FILES = [];

const CACHE = 'mancala-web-' + BUNDLE;
const SUMS = new Map(FILES);
// Fetched when first asked for rather than on the first visit: the licences, and the large icon
// that only a browser installing the page takes (it looks at the smaller one on every visit).
const ON_USE = /^(notices\/|icons\/mancala-512\.png$)/;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, '0')).join('');
}

// The file as the server has it, or nothing when that is not this release's.
async function fetch_of_this_release(file, cache_mode) {
  const response = await fetch(new Request(file, { cache: cache_mode }));
  if (!response.ok)
    return null;
  const sum = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return sum === SUMS.get(file) ? response : null;
}

// What the browser's own cache holds may be of an earlier release; then from the server.
async function fetch_checked(file) {
  return (await fetch_of_this_release(file, 'default')) ||
         (await fetch_of_this_release(file, 'reload'));
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    if (!BUNDLE)
      throw new Error('the release has not named the bundle');
    const wanted = FILES.map(([file]) => file).filter(file => !ON_USE.test(file));
    const responses = await Promise.all(wanted.map(fetch_checked));
    const missing = wanted.filter((file, i) => !responses[i]);
    if (missing.length)
      throw new Error('not the files of this release: ' + missing.join(', '));
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    await Promise.all(wanted.map((file, i) => cache.put(file, responses[i])));
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('mancala-web-') && name !== CACHE)
        await caches.delete(name);
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'take over')
    self.skipWaiting();
});

// The file of the bundle a request names, or nothing.
function bundle_file(request) {
  if (request.method !== 'GET')
    return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return null;
  const file = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
  return SUMS.has(file) ? file : null;
}

async function answer(file) {
  const kept = await caches.match(file, { cacheName: CACHE });
  if (kept)
    return kept;
  const response = await fetch_checked(file);
  if (!response)
    return fetch(file); // a later release's: shown, not kept
  await (await caches.open(CACHE)).put(file, response.clone());
  return response;
}

// Everything else goes to the network as if there were no worker.
self.addEventListener('fetch', event => {
  const file = bundle_file(event.request);
  if (file)
    event.respondWith(answer(file));
});

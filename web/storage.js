// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
// The browser's storage of what the game saves. Each file is one record, keyed by its path, in
// the database and the record shape of emscripten's IDBFS, which the page used before: the saves
// kept then are read as they are, and a page with IDBFS could read these. A save writes its own
// record and nothing else, so that two tabs of one browser never remove or roll back each other's
// files; a screenshot's name is chosen under a lock that every tab takes, once the tab holds what
// the others stored.
'use strict';

const game_storage = (() => {
  // IDBFS's: the database is named for the folder it keeps, at this version, in this store.
  const DB_VERSION = 21;
  const STORE_NAME = 'FILE_DATA';
  // A save the browser neither completes nor refuses within this long counts as refused.
  const SAVE_TIMEOUT_MS = 2000;
  // The game starts without its saves rather than wait longer for them.
  const OPEN_TIMEOUT_MS = 5000;
  // Another tab holds the lock only while it stores one screenshot.
  const LOCK_NAME = 'mancala-saved-folders';
  const LOCK_TIMEOUT_MS = 2000;

  let home = '';
  let database = null;
  let release_lock = null;
  // The date of each record as this tab last read or wrote it: a record dated otherwise is
  // another tab's save.
  const known = new Map();

  // The outcome start gives through its settle, or fallback once ms have passed without one; on
  // the timeout start's returned function (if any) is called. settle tells whether it was first.
  function within(ms, fallback, start) {
    return new Promise(resolve => {
      let settled = false;
      let on_timeout = null;
      const settle = value => {
        if (settled)
          return false;
        settled = true;
        clearTimeout(timer);
        resolve(value);
        return true;
      };
      const timer = setTimeout(() => {
        if (settle(fallback) && on_timeout)
          on_timeout();
      }, ms);
      try {
        on_timeout = start(settle);
      } catch (error) {
        settle(fallback);
      }
    });
  }

  function open_database() {
    return within(OPEN_TIMEOUT_MS, null, settle => {
      // Throws where the browser gives no indexedDB, or refuses it to this page.
      const request = indexedDB.open(home, DB_VERSION);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(STORE_NAME)
          ? request.transaction.objectStore(STORE_NAME)
          : db.createObjectStore(STORE_NAME);
        if (!store.indexNames.contains('timestamp'))
          store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        if (!settle(db)) {
          db.close();
          return;
        }
        // A newer page that must change the database is not kept waiting by this one.
        db.onversionchange = () => {
          db.close();
          database = null;
        };
      };
      request.onerror = () => settle(null);
    });
  }

  // The records whose paths lie in range, as [path, record] pairs; null when they cannot be read.
  function read_records(range) {
    return within(OPEN_TIMEOUT_MS, null, settle => {
      const records = [];
      const transaction = database.transaction([STORE_NAME], 'readonly');
      const request = transaction.objectStore(STORE_NAME).openCursor(range);
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor)
          return;
        records.push([cursor.key, cursor.value]);
        cursor.continue();
      };
      transaction.oncomplete = () => settle(records);
      transaction.onerror = () => settle(null);
      transaction.onabort = () => settle(null);
    });
  }

  function folder_of(path) {
    return path.slice(0, path.lastIndexOf('/'));
  }

  function time_of(record) {
    return new Date(record.timestamp).getTime();
  }

  // Puts a stored file into the game's folder as a new file, so that the game tells it from the
  // one it saw there before, with the date it was stored with.
  function put_in_folder(path, record) {
    if (FS.isDir(record.mode)) {
      FS.mkdirTree(path);
      return;
    }
    if (!FS.isFile(record.mode) || !record.contents)
      return;
    FS.mkdirTree(folder_of(path));
    if (FS.analyzePath(path).exists)
      FS.unlink(path);
    FS.writeFile(path, new Uint8Array(record.contents));
    FS.chmod(path, record.mode);
    FS.utime(path, time_of(record), time_of(record));
  }

  function take_in(records) {
    for (const [path, record] of records) {
      if (typeof path !== 'string' || !path.startsWith(home + '/') ||
          known.get(path) === time_of(record))
        continue;
      try {
        put_in_folder(path, record);
        known.set(path, time_of(record));
      } catch (error) {
        console.warn(`the stored ${path} could not be read back: ${error}`);
      }
    }
  }

  // Opens the storage kept for folder (the game's home) and puts what it holds there. Resolves
  // to whether the browser keeps storage for this page.
  async function open(folder) {
    home = folder;
    database = await open_database();
    if (!database)
      return false;
    const records = await read_records(IDBKeyRange.bound(home + '/', home + '/\uffff'));
    if (!records)
      return false;
    take_in(records);
    return true;
  }

  // Stores the file at path, and the folders above it below the home that have no record yet.
  // Resolves to true once the browser holds it, false when it refused or did not answer in time.
  // A file another tab stored is replaced: the last save wins (docs/quirks.md).
  function store(path) {
    if (!database)
      return Promise.resolve(false);
    const folders = [];
    let file = null;
    try {
      for (let folder = folder_of(path); folder.length > home.length; folder = folder_of(folder))
        folders.push([folder, { timestamp: FS.stat(folder).mtime, mode: FS.stat(folder).mode }]);
      const stat = FS.stat(path);
      file = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
    } catch (error) {
      return Promise.resolve(false);
    }
    return within(SAVE_TIMEOUT_MS, false, settle => {
      const transaction = database.transaction([STORE_NAME], 'readwrite');
      const records = transaction.objectStore(STORE_NAME);
      for (const [folder, record] of folders) {
        const request = records.get(folder);
        request.onsuccess = () => {
          if (request.result === undefined)
            records.put(record, folder);
        };
      }
      records.put(file, path);
      transaction.oncomplete = () => {
        known.set(path, time_of(file));
        settle(true);
      };
      // A full storage aborts the transaction (QuotaExceededError) without an error event.
      transaction.onerror = () => settle(false);
      transaction.onabort = () => settle(false);
      return () => {
        try {
          transaction.abort();
        } catch (error) {
          // It ended meanwhile.
        }
      };
    });
  }

  // Resolves to whether this tab now holds the lock (at once where the browser has no locks:
  // the page is not served from a secure origin). The lock is held until release_lock.
  function take_lock() {
    if (!navigator.locks)
      return Promise.resolve(true);
    return new Promise(resolve => {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), LOCK_TIMEOUT_MS);
      navigator.locks.request(LOCK_NAME, { signal: controller.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(release => {
          release_lock = release;
        });
      }).catch(() => resolve(false));
    });
  }

  function release_folder() {
    if (release_lock)
      release_lock();
    release_lock = null;
  }

  // Before a save whose name depends on the files in folder: takes the lock that other tabs take
  // for theirs and brings in what they stored there since. Resolves to false, holding nothing,
  // when either fails, or when the browser keeps no storage for this page.
  async function hold_folder(folder) {
    if (!database || !(await take_lock()))
      return false;
    const records = database && (await read_records(IDBKeyRange.bound(folder + '/',
                                                                      folder + '/\uffff')));
    if (!records) {
      release_folder();
      return false;
    }
    take_in(records);
    return true;
  }

  return { open, store, hold_folder, release_folder };
})();

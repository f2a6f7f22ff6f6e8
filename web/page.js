// The page around the game: flags from the address, persistent storage in IndexedDB, pause and
// store when the page is hidden or left, the offline cache. It loads the game's script last,
// where the browser can run it.
'use strict';

// Flags from the address: ?autoplay=2&seed=3 -> --autoplay=2 --seed 3; a bare name or =1 turns a
// switch on, =0 leaves it off. The storage folder is the page's own and cannot be chosen.
const SWITCHES = ['headless', 'fixed-step', 'offline', 'online', 'monkey', 'print-record', 'draw-every-frame'];
const ATTACHED = ['autoplay'];
function flagsFromAddress(search) {
  const args = [];
  for (const [key, value] of new URLSearchParams(search)) {
    if (!/^[a-z][a-z-]*$/.test(key) || key === 'data-dir') continue;
    if (SWITCHES.includes(key)) {
      if (value !== '0' && value !== 'false') args.push('--' + key);
    } else if (ATTACHED.includes(key)) {
      args.push(value === '' ? '--' + key : '--' + key + '=' + value);
    } else {
      args.push('--' + key, value);
    }
  }
  return args.concat(['--data-dir', '/data']);
}

// The game's code uses WebAssembly's 128-bit SIMD and exception instructions (in every browser
// since 2023): an older browser gets a line that says so instead of a page that never starts. Each
// probe is the smallest module with such an instruction:
//   (func (result v128) i32.const 0 i8x16.splat i8x16.popcnt)
//   (tag) (func try throw 0 catch_all end)
const WASM_SIMD = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15,
  253, 98, 11];
const WASM_EXCEPTIONS = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 13, 3, 1, 0, 0, 10, 10, 1, 8, 0,
  6, 64, 8, 0, 25, 11, 11];
const canRun = typeof WebAssembly === 'object' &&
  [WASM_SIMD, WASM_EXCEPTIONS].every((probe) => WebAssembly.validate(new Uint8Array(probe)));

const log = [];  // every line the game wrote, for the tests and for a look in the console
function keep(line, error) {
  log.push(line);
  if (log.length > 5000) log.shift();
  (error ? console.error : console.log)(line);
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: flagsFromAddress(location.search),
  print: (line) => keep(line, false),
  printErr: (line) => keep(line, true),
  tracetintLog: log,
  framesRun: 0,
  storageWrites: 0,
  storageSyncing: false,
  preRun: [() => {
    // The storage folder lives in IndexedDB: read it in before the game starts.
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('storage');
    FS.syncfs(true, (err) => {
      if (err) keep('Stored data could not be read from IndexedDB: ' + err, true);
      Module.storageReady = true;
      removeRunDependency('storage');
    });
  }],
  onRuntimeInitialized: () => {
    Module.running = true;
    document.getElementById('status').remove();
    completeOfflineCopy();
  },
  // Called after every stored change: copy the folder to IndexedDB at once; a change made while a
  // copy is on its way is copied right after it.
  tracetintSyncStorage: () => {
    if (!Module.storageReady) return;
    if (Module.storageSyncing) { Module.storageAgain = true; return; }
    Module.storageSyncing = true;
    FS.syncfs(false, (err) => {
      Module.storageSyncing = false;
      if (err) keep('Stored data could not be written to IndexedDB: ' + err, true);
      else Module.storageWrites++;
      if (Module.storageAgain) { Module.storageAgain = false; Module.tracetintSyncStorage(); }
    });
  },
  tracetintEnded: (code) => { Module.endCode = code; },
  // A number the game exposes ("frame", "level", "step", "hidden", ...); NaN before it runs.
  tracetintRead: (name) => (Module.running ? Module.ccall('tracetint_read', 'number', ['string'], [name]) : NaN),
};

// Hidden (another app, the tab switched, the screen locked) or left: the game pauses and stores
// the record now, since a hidden page may be closed without another word.
function pageHidden(hidden) {
  if (Module.running) Module._tracetint_page_hidden(hidden ? 1 : 0);
}
document.addEventListener('visibilitychange', () => pageHidden(document.hidden));
window.addEventListener('pagehide', () => pageHidden(true));
window.addEventListener('pageshow', () => pageHidden(document.hidden));

document.addEventListener('contextmenu', (e) => e.preventDefault());
document.addEventListener('gesturestart', (e) => e.preventDefault());
window.addEventListener('online', () => keep('The browser is online', false));
window.addEventListener('offline', () => keep('The browser is offline', false));

if (navigator.storage && navigator.storage.persist) {
  navigator.storage.persist().then((kept) =>
    keep(kept ? 'Storage is kept by the browser' : 'The browser may clear storage when space runs low', false));
}
// The offline copy's worker takes the page before the game's files are fetched, so it keeps them
// as they pass: a first visit downloads the site once, even where the browser's own cache keeps no
// file as large as the game's data (a private tab). A worker that does not take the page in time
// leaves the game to start without it.
function offlineCopyFirst() {
  if (!('serviceWorker' in navigator)) return Promise.resolve();
  return new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve();
    navigator.serviceWorker.addEventListener('controllerchange', () => resolve(), { once: true });
    navigator.serviceWorker.register('sw.js').catch((err) => {
      keep('No offline copy: ' + err, true);
      resolve();
    });
    setTimeout(resolve, 5000);
  });
}
// Once the game runs, the worker fetches whatever the copy still lacks.
function completeOfflineCopy() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', (event) => {
    if (!event.data || !event.data.offlineCopy) return;
    Module.offlineCopy = event.data.offlineCopy;
    if (event.data.offlineCopy === 'whole') keep('The game is kept for offline play', false);
    else keep('No offline copy: ' + event.data.error, true);
  });
  navigator.serviceWorker.startMessages();
  navigator.serviceWorker.ready.then((reg) => reg.active.postMessage('complete'));
}

if (canRun) {
  offlineCopyFirst().then(() => {
    const game = document.createElement('script');
    game.src = 'tracetint.js';
    document.body.appendChild(game);
  });
} else {
  document.getElementById('status').textContent = 'This browser is too old for the game. Please update it.';
}

// Helpers of the web tests: the site served on loopback, Debian's chromium driven by
// playwright-core, the game's exposed numbers, its storage in IndexedDB, and picture comparison.
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.TRACETINT_WEB_SITE || path.join(root, 'build-web/site');
export const outDir = process.env.TRACETINT_WEB_OUT || path.join(root, 'build-web/test-out');
mkdirSync(outDir, { recursive: true });

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const SMALL = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
export const TABLET = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, isMobile: false, hasTouch: true };

// Fails with the reason instead of waiting forever.
export async function until(what, test, timeoutMs = 60000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

export async function startServer() {
  if (!existsSync(path.join(site, 'tracetint.wasm'))) throw new Error(`no site in ${site}: run scripts/web first`);
  const child = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), site, '0', '127.0.0.1'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  let text = '';
  child.stdout.on('data', (d) => { text += d; });
  const port = await until('the site server to start', () => {
    const m = /localhost:(\d+)/.exec(text);
    return m ? Number(m[1]) : null;
  }, 10000, 20);
  return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill() };
}

function chromiumPath() {
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  if (!found) throw new Error('chromium is not installed: run scripts/deps --web');
  return found;
}

function launchOptions() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: chromiumPath(), headless: true, args, timeout: 60000 };
}

export async function launch() {
  return chromium.launch(launchOptions());
}

// A browser with a profile of its own on disk, as a phone's ordinary tab has (the pages of
// launch() keep their cache in memory, as a private tab does); close() ends it and removes the
// profile.
export async function launchProfile(device) {
  const dir = mkdtempSync(path.join(tmpdir(), 'tracetint-profile-'));
  const context = await chromium.launchPersistentContext(dir, { ...launchOptions(), ...device });
  const close = async () => {
    await context.close();
    rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
  };
  return { context, close };
}

// A page of a fresh profile (its own storage), with the game's console kept.
export async function openPage(browser, device, url) {
  const context = await browser.newContext({ ...device });
  // Calls of the browser's vibration, counted.
  await context.addInitScript(() => {
    window.vibrations = 0;
    navigator.vibrate = () => { window.vibrations++; return true; };
  });
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  if (url) await page.goto(url);
  return { context, page };
}

export const read = (page, name) => page.evaluate((n) => (window.Module && Module.tracetintRead ? Module.tracetintRead(n) : NaN), name);

export async function waitForLevel(page, level, timeoutMs = 90000) {
  await until(`level ${level + 1} to start (log: ${page.lines.slice(-5).join(' | ')})`, async () =>
    (await read(page, 'started')) === 1 && (await read(page, 'level')) === level, timeoutMs, 200);
}

// The stored files of the page's origin, read from IndexedDB as the game's storage keeps them.
export async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve({}); return; }
      const out = {};
      const req = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      req.onsuccess = () => {
        const c = req.result;
        if (!c) { db.close(); resolve(out); return; }
        if (c.value.contents) out[String(c.key).replace('/data/', '')] = Array.from(c.value.contents);
        c.continue();
      };
      req.onerror = () => reject(req.error);
    };
  }));
}

// Replaces one stored file's bytes in IndexedDB.
export async function storeFile(page, name, bytes) {
  await page.evaluate(({ name, bytes }) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const key = '/data/' + name;
      const get = store.get(key);
      get.onsuccess = () => {
        const entry = get.result || { timestamp: new Date(), mode: 33206 };
        entry.contents = new Uint8Array(bytes);
        entry.timestamp = new Date();
        store.put(entry, key);
      };
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }), { name, bytes });
}

// Takes one stored file out of IndexedDB, as if it had never been stored.
export async function removeFile(page, name) {
  await page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').delete('/data/' + name);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }), name);
}

// The player record's JSON inside the save file's bytes.
export function recordOf(bytes) {
  const text = Buffer.from(bytes).toString('utf8');
  const a = text.indexOf('{'), b = text.lastIndexOf('}');
  if (a < 0 || b < a) throw new Error('no record in the save file');
  return JSON.parse(text.slice(a, b + 1));
}

// Every stored change has reached IndexedDB.
export async function storageSettled(page) {
  await until('the storage to reach IndexedDB', () =>
    page.evaluate(() => Module.storageReady && !Module.storageSyncing && !Module.storageAgain), 10000, 50);
}

// Mean absolute difference (0..255, over R, G and B) between two PNGs after scaling both to w x h,
// each taken from its own crop rectangle {x, y, width, height} in its own pixels.
export async function pictureDifference(page, pngA, cropA, pngB, cropB, w = 135, h = 240) {
  return page.evaluate(async ({ a, ca, b, cb, w, h }) => {
    async function pixels(b64, c) {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const canvas = new OffscreenCanvas(w, h);
      const g = canvas.getContext('2d');
      g.imageSmoothingQuality = 'high';
      const r = c || { x: 0, y: 0, width: img.width, height: img.height };
      g.drawImage(img, r.x, r.y, r.width, r.height, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    }
    const pa = await pixels(a, ca), pb = await pixels(b, cb);
    let sum = 0;
    for (let i = 0; i < pa.length; i += 4)
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
    return sum / (w * h * 3);
  }, { a: pngA.toString('base64'), ca: cropA, b: pngB.toString('base64'), cb: cropB, w, h });
}

// Mean of R, G and B (0..255) over a crop of a PNG.
export async function meanLevel(page, png, crop) {
  return page.evaluate(async ({ b64, c }) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const canvas = new OffscreenCanvas(c.width, c.height);
    const g = canvas.getContext('2d');
    g.drawImage(img, c.x, c.y, c.width, c.height, 0, 0, c.width, c.height);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
    return sum / (c.width * c.height * 3);
  }, { b64: png.toString('base64'), c: crop });
}

// The letterboxed 9:16 game area inside a page of this size, in CSS pixels.
export function gameArea(vw, vh) {
  let w = vw, h = Math.round(vw * 16 / 9);
  if (h > vh) { h = vh; w = Math.round(vh * 9 / 16); }
  return { x: Math.floor((vw - w) / 2), y: Math.floor((vh - h) / 2), width: w, height: h };
}

// The desktop build's headless frame, for comparison with the browser's.
export function desktopFrame(frames, name) {
  const exe = process.env.TRACETINT_DESKTOP || path.join(root, 'build/tracetint');
  if (!existsSync(exe)) throw new Error(`no desktop build at ${exe}: build it first (or set TRACETINT_DESKTOP)`);
  const out = path.join(outDir, name);
  const data = path.join(outDir, name + '.data');
  const r = spawnSync(exe, ['--headless', '--frames', String(frames), '--screenshot', out, '--data-dir', data],
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8', timeout: 120000 });
  if (r.status !== 0) throw new Error(`the desktop run failed (${r.status}): ${r.stderr.slice(-500)}`);
  return readFileSync(out);
}

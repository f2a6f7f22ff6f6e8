// The web build in Debian's headless chromium: phone and tablet pages, touch, storage in
// IndexedDB, the offline copy, hiding the page. Run by scripts/webtest (node --test).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  PHONE, TABLET, SMALL, launch, startServer, openPage, read, until, waitForLevel, storedFiles, storeFile, removeFile,
  recordOf, storageSettled, pictureDifference, meanLevel, gameArea, desktopFrame, outDir,
} from './lib.mjs';

// Level 1 stands still on screen by then: the loading screen has gone and the picture settled.
const SETTLED_FRAME = 240;
// Mean absolute difference over R, G, B (0..255) of the game area scaled to 135 x 240 against the
// desktop's headless frame; WebGL filtering and font hinting differ slightly, a wrong picture by
// far more (level 1 against the loading screen: over 40).
const SAME_PICTURE = 12;

// The offline copy's own requests are seen only with this set.
process.env.PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS = '1';
let browser, server, tool;
before(async () => {
  server = await startServer();
  browser = await launch();
  tool = (await openPage(browser, TABLET, 'about:blank')).page;  // compares pictures
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// A page of a fresh profile at url, given to body and closed afterwards whatever happens.
async function onPage(device, url, body) {
  const { context, page } = await openPage(browser, device, url);
  try {
    return await body(page, context);
  } finally {
    await context.close();
  }
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  writeFileSync(path.join(outDir, name), png);
  return png;
}

// The game's own frame N (written to its memory file system) and the page at that moment.
async function settledFrame(device, name) {
  const url = `${server.url}?fixed-step=1&frames=${SETTLED_FRAME}&screenshot=/frame.png`;
  return onPage(device, url, async (page) => {
    await until('the fixed run to end', () => page.evaluate(() => Module.endCode !== undefined), 120000, 200);
    assert.equal(await page.evaluate(() => Module.endCode), 0, page.lines.slice(-10).join('\n'));
    const own = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/frame.png'))));
    const shown = await screenshot(page, `${name}.png`);
    return { own, shown };
  });
}

for (const [name, device] of [['phone', PHONE], ['tablet', TABLET]]) {
  test(`${name} page: level 1 is drawn letterboxed and matches the desktop frame`, async () => {
    const desktop = desktopFrame(SETTLED_FRAME, `desktop_${SETTLED_FRAME}.png`);
    const { own, shown } = await settledFrame(device, `${name}_level1`);
    const { width: vw, height: vh } = device.viewport;
    const r = device.deviceScaleFactor;
    const area = gameArea(vw, vh);
    const areaPx = { x: area.x * r, y: area.y * r, width: area.width * r, height: area.height * r };
    const ownDiff = await pictureDifference(tool, own, null, desktop, null);
    const pageDiff = await pictureDifference(tool, shown, areaPx, desktop, null);
    console.log(`${name}: frame ${SETTLED_FRAME} differs from the desktop's by ${ownDiff.toFixed(2)} of 255 ` +
                `(the game's capture) and ${pageDiff.toFixed(2)} (the page's game area)`);
    assert.ok(ownDiff < SAME_PICTURE, `the game's frame differs from the desktop's by ${ownDiff}`);
    assert.ok(pageDiff < SAME_PICTURE, `the page's game area differs from the desktop frame by ${pageDiff}`);
    // The bars outside the 9:16 area are black; the area itself is not.
    const bar = vw / vh > 9 / 16 ? { x: 0, y: 0, width: areaPx.x, height: vh * r }
                                 : { x: 0, y: 0, width: vw * r, height: areaPx.y };
    assert.ok(bar.width >= 1 && bar.height >= 1, 'no letterbox bar at this page size');
    assert.ok(await meanLevel(tool, shown, bar) < 2, 'the letterbox bar is not black');
    assert.ok(await meanLevel(tool, shown, areaPx) > 40, 'the game area is dark');
  });
}

test('a touch hold on the pen traces the first outline, with sound and vibration', async () => {
  await onPage(PHONE, `${server.url}?fixed-step=1`, async (page, context) => {
    await waitForLevel(page, 0);
    await until('the first outline step', async () => (await read(page, 'step')) === 1);
    await page.waitForTimeout(1500);  // the picture zooms to the first outline
    const before = await screenshot(page, 'touch_before.png');
    const hiddenBefore = await read(page, 'hidden');
    const area = gameArea(PHONE.viewport.width, PHONE.viewport.height);
    const at = { x: area.x + area.width / 2, y: area.y + area.height * 0.45 };
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    // Headless chromium lets audio start before a gesture, so only the sound's running is seen here.
    const cdp = await context.newCDPSession(page);
    const touch = (type) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }] });
    await touch('touchStart');
    // Held (a finger always trembles a little) until the pen has drawn a good piece of the outline.
    let hiddenHeld = hiddenBefore, stepHeld = 1;
    for (const end = Date.now() + 30000; Date.now() < end && hiddenHeld > hiddenBefore - 0.1 && stepHeld === 1;) {
      await page.waitForTimeout(100);
      await touch('touchMove');
      hiddenHeld = await read(page, 'hidden');
      stepHeld = await read(page, 'step');
    }
    const held = await screenshot(page, 'touch_held.png');
    await touch('touchEnd');
    console.log(`hidden share ${hiddenBefore} -> ${hiddenHeld}, step ${stepHeld}`);
    assert.ok(hiddenHeld < hiddenBefore || stepHeld > 1,
      `holding did not uncover the outline (hidden ${hiddenBefore} -> ${hiddenHeld}, step ${stepHeld})`);
    assert.equal(await audio(), 'running', 'no sound while tracing');
    assert.ok(await page.evaluate(() => window.vibrations) > 0, 'the pen never vibrated');
    const changed = await pictureDifference(tool, before, null, held, null);
    assert.ok(changed > 0.5, `the screenshot did not change under the held pen (${changed})`);
  });
});

test('two automatic levels, then a reload resumes at level 3 with the stored record', async () => {
  // A small page, so software GL keeps up with the frames.
  await onPage(SMALL, `${server.url}?autoplay=2&seed=3&fixed-step=1`, async (page) => {
    await until(`the automatic player to finish (${page.lines.slice(-3).join(' | ')})`,
      () => page.evaluate(() => Module.endCode !== undefined), 600000, 500);
    const summary = page.lines.find((l) => l.startsWith('autoplay:'));
    assert.match(summary || '', /^autoplay: 2 of 2 levels finished/, page.lines.slice(-10).join('\n'));
    await storageSettled(page);
    const stored = recordOf((await storedFiles(page))['data.vxo']);
    assert.equal(stored._idcurrentLevel, 2);
    assert.deepEqual([...stored._idnameLevelHadPlayed].sort(), [0, 1]);
    await page.goto(server.url);
    await waitForLevel(page, 2);
    const again = recordOf((await storedFiles(page))['data.vxo']);
    assert.equal(again._idcurrentLevel, 2);
    assert.deepEqual(again._idnameLevelHadPlayed, stored._idnameLevelHadPlayed);
    assert.deepEqual(again._imageDatas, stored._imageDatas);
    // The album's pictures were stored beside the record.
    const files = Object.keys(await storedFiles(page));
    assert.ok(files.includes('sample0') && files.includes('sample1'), `stored: ${files.join(', ')}`);
  });
});

// Each browser refuses modules that hold the given bytes: a vector instruction (i8x16.popcnt) or a
// tag section (what exception instructions throw).
for (const [lacks, bytes] of [['SIMD', [253, 98]], ['exception instructions', [13, 3, 1, 0, 0]]]) {
  test(`a browser without WebAssembly ${lacks} is told it is too old and fetches no game`, async () => {
    await onPage(PHONE, null, async (page, context) => {
      await context.addInitScript((refused) => {
        const validate = WebAssembly.validate;
        WebAssembly.validate = (module) => !module.some((_, i) => refused.every((b, j) => module[i + j] === b)) &&
          validate(module);
      }, bytes);
      const fetched = [];
      page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
      await page.goto(server.url);
      await page.waitForTimeout(1000);
      assert.match(await page.textContent('#status'), /too old for the game/);
      assert.deepEqual(fetched.filter((f) => /tracetint\./.test(f)), []);
    });
  });
}

test('a corrupt save file in IndexedDB is kept aside and the game starts', async () => {
  await onPage(PHONE, server.url, async (page) => {
    await waitForLevel(page, 0);
    await storageSettled(page);
    // Written from a page of the same origin that does not run the game.
    await page.goto(server.url + 'manifest.webmanifest');
    await storeFile(page, 'data.vxo', [...Buffer.from('this is not a save file')]);
    await page.goto(server.url);
    await waitForLevel(page, 0);
    await storageSettled(page);
    const files = Object.keys(await storedFiles(page));
    const aside = files.filter((f) => f.startsWith('data.vxo.corrupt-'));
    assert.equal(aside.length, 1, `stored: ${files.join(', ')}`);
    assert.ok(page.lines.some((l) => l.includes('corrupt')), 'no log line about the corrupt file');
    assert.equal(Buffer.from((await storedFiles(page))[aside[0]]).toString(), 'this is not a save file');
  });
});

test('an unreadable backup beside a missing save file in IndexedDB is kept aside before anything writes over it', async () => {
  await onPage(PHONE, server.url, async (page) => {
    await waitForLevel(page, 0);
    await storageSettled(page);
    await page.goto(server.url + 'manifest.webmanifest');
    await removeFile(page, 'data.vxo');
    await storeFile(page, 'data.vxo.bak', [...Buffer.from('the only copy, unreadable')]);
    await page.goto(server.url);
    await waitForLevel(page, 0);
    await storageSettled(page);
    const stored = await storedFiles(page);
    const aside = Object.keys(stored).filter((f) => f.startsWith('data.vxo.bak.corrupt-'));
    assert.equal(aside.length, 1, `stored: ${Object.keys(stored).join(', ')}`);
    assert.equal(Buffer.from(stored[aside[0]]).toString(), 'the only copy, unreadable');
    assert.ok(page.lines.some((l) => l.includes('the backup: kept as')), 'no log line about the backup');
  });
});

test('with the network off after the first visit the game starts from the offline copy', async () => {
  await onPage(PHONE, server.url, async (page, context) => {
    await waitForLevel(page, 0);
    await until('the offline copy', () => page.evaluate(() => Module.offlineCopy === 'whole'));
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker has not taken the page');
    assert.equal(await read(page, 'reachable'), 1);
    await context.setOffline(true);
    await page.reload();
    await waitForLevel(page, 0);
    assert.equal(await read(page, 'reachable'), 0, 'the game still thinks it is online');
    await screenshot(page, 'offline.png');
  });
});

// The pages of this browser keep their cache in memory, as a private tab does: no file as large as
// the data file stays there for the offline copy to take.
test('a first visit in a private tab downloads each file of the site once', async () => {
  await onPage(PHONE, null, async (page, context) => {
    const answers = [];
    context.on('requestfinished', (r) => answers.push(r.response()));
    await page.goto(server.url);
    await waitForLevel(page, 0);
    await until('the offline copy', () => page.evaluate(() => Module.offlineCopy === 'whole'));
    const downloads = {};
    for (const answer of await Promise.all(answers)) {
      if (!answer || answer.fromServiceWorker() || answer.status() !== 200) continue;
      const file = new URL(answer.url()).pathname.split('/').pop() || 'index.html';
      downloads[file] = (downloads[file] || 0) + 1;
    }
    for (const file of ['tracetint.js', 'tracetint.wasm', 'tracetint.data'])
      assert.equal(downloads[file], 1, `downloads: ${JSON.stringify(downloads)}`);
  });
});

test('a page hidden mid-level keeps the progress stored at hiding', async () => {
  // The level jump tool marks level 1 done and opens level 2.
  await onPage(SMALL, `${server.url}?jump-level=2`, async (page, context) => {
    await waitForLevel(page, 1);
    await page.waitForTimeout(1000);
    await storageSettled(page);
    const beforeHiding = recordOf((await storedFiles(page))['data.vxo']);
    const writes = await page.evaluate(() => Module.storageWrites);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await until('the record stored at hiding', () => page.evaluate((w) => Module.storageWrites > w, writes), 10000, 50);
    await storageSettled(page);
    const frame = await read(page, 'frame');
    await page.waitForTimeout(500);
    assert.equal(await read(page, 'frame'), frame, 'the hidden game went on');
    const atHiding = recordOf((await storedFiles(page))['data.vxo']);
    assert.deepEqual(atHiding._idnameLevelHadPlayed, beforeHiding._idnameLevelHadPlayed);
    // The tab dies without another word; the next visit starts from what hiding stored.
    const cdp = await context.newCDPSession(page);
    cdp.send('Page.crash').catch(() => {});  // answered by nobody: the page is gone
    await page.waitForEvent('crash', { timeout: 10000 });
    const next = await context.newPage();
    next.lines = [];
    next.on('console', (m) => next.lines.push(m.text()));
    await next.goto(server.url);
    await waitForLevel(next, atHiding._idcurrentLevel);
    assert.deepEqual(recordOf((await storedFiles(next))['data.vxo'])._idnameLevelHadPlayed, atHiding._idnameLevelHadPlayed);
  });
});

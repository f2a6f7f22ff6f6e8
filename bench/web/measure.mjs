// Figures of the web build, measured in Debian's headless chromium (software GL: SwiftShader, so
// frame rates are far below a phone's GPU):
//   - what a first visit downloads, as served (gzip) and counted by the browser, and the wasm's share
//   - time from the page's start to level 1 taking touches
//   - the game's own time per frame in wasm against the desktop build, for the same seeded frames
//     (both headless, software drawing into memory, so both do the same work)
//   - frames per second at 540 x 960 and on the phone page (390 x 844 at pixel ratio 3)
// Run: node bench/web/measure.mjs (after scripts/web and a desktop build in build/).
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { launch, startServer, openPage, read, until, PHONE, root, outDir } from '../../tests/web/lib.mjs';

const FRAMES = Number(process.env.FRAMES || 600);
const server = await startServer();
const browser = await launch();
const out = [];
const say = (line) => { out.push(line); console.log(line); };

try {
  // Download and start-up, from an empty cache.
  {
    const { context, page } = await openPage(browser, PHONE);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const urls = new Map();
    const sizes = new Map();
    cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    cdp.on('Network.loadingFinished', (e) => sizes.set(e.requestId, e.encodedDataLength));
    const t0 = Date.now();
    await page.goto(server.url);
    await until('level 1 to take touches', async () =>
      (await read(page, 'started')) === 1 && (await read(page, 'step')) === 1, 120000, 20);
    const interactive = Date.now() - t0;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1000);
    let total = 0, wasm = 0;
    for (const [id, bytes] of sizes) {
      const url = urls.get(id) || '';
      total += bytes;
      if (url.endsWith('.wasm')) wasm = Math.max(wasm, bytes);
    }
    // The page's own requests; the offline copy then fetches the same files once more, in the background.
    say(`first visit: ${(total / 1e6).toFixed(2)} MB for the page, ` +
        `wasm ${(wasm / 1e6).toFixed(2)} MB compressed`);
    say(`page start to level 1 taking touches: ${(interactive / 1000).toFixed(2)} s`);
    await context.close();
  }

  // The game's own time per frame: the same seeded headless frames in wasm and natively.
  {
    const run = async (frames) => {
      const { context, page } = await openPage(browser, PHONE, `${server.url}?headless=1&frames=${frames}&seed=1`);
      await until('the headless run to end', () => page.evaluate(() => Module.endCode !== undefined), 600000, 200);
      const ms = await read(page, 'busyMs');
      await context.close();
      return ms;
    };
    const wasmMs = ((await run(FRAMES + 1)) - (await run(1))) / FRAMES;
    const exe = process.env.TRACETINT_DESKTOP || path.join(root, 'build/tracetint');
    const cpu = (frames) => {
      const r = spawnSync('bash', ['-c', `TIMEFORMAT='%U %S'; { time "$0" --headless --frames ${frames} --seed 1 ` +
        `--data-dir "$1" >/dev/null 2>&1; } 2>&1`, exe, path.join(outDir, 'measure.data.' + frames)],
        { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
      const [u, s] = r.stdout.trim().split(/\s+/).map(Number);
      return (u + s) * 1000;
    };
    const nativeMs = (cpu(FRAMES + 1) - cpu(1)) / FRAMES;
    say(`game time per headless frame over ${FRAMES} seeded frames: wasm ${wasmMs.toFixed(2)} ms (inside the ` +
        `frame callback), native ${nativeMs.toFixed(2)} ms (user+sys CPU), ratio ${(wasmMs / nativeMs).toFixed(2)}`);
  }

  // Frames per second, drawn through WebGL on SwiftShader.
  for (const [name, device] of [['540 x 960', { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 }],
                                ['the phone page (1170 x 2532 pixels)', PHONE]]) {
    const { context, page } = await openPage(browser, device, server.url);
    await until('level 1', async () => (await read(page, 'step')) === 1, 120000, 100);
    const f0 = await read(page, 'ticks');
    await page.waitForTimeout(10000);
    const fps = ((await read(page, 'ticks')) - f0) / 10;
    say(`frames per second at ${name}: ${fps.toFixed(1)} (software GL in headless chromium)`);
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}

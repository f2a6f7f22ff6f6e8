// Figures of the web build, measured in Debian's headless chromium (software GL: SwiftShader, so
// frame rates are far below a phone's GPU):
//   - what a first visit downloads, as served (gzip) and counted by the browser: the page's own
//     requests and the offline copy's, and the wasm's share
//   - time from the page's start to level 1 taking touches
//   - the game's own time per frame in wasm against the desktop build, for the same seeded frames
//     (both headless, software drawing into memory, so both do the same work)
//   - frames per second at 540 x 960 and on the phone page (390 x 844 at pixel ratio 3)
// Run: node bench/web/measure.mjs (after scripts/web and a desktop build in build/, or the one
// TRACETINT_DESKTOP names).
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { launch, launchProfile, startServer, openPage, read, until, PHONE, root, outDir } from '../../tests/web/lib.mjs';

// The offline copy's requests are seen only with this set.
process.env.PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS = '1';
const FRAMES = Number(process.env.FRAMES || 600);
const server = await startServer();
const browser = await launch();
const out = [];
const say = (line) => { out.push(line); console.log(line); };

try {
  // Download and start-up, from an empty cache: everything the first visit fetches, the page's
  // own requests and the offline copy's, in a profile with its cache on disk as an ordinary tab
  // has, and in a private tab (its cache in memory keeps no file as large as the data file).
  const firstVisit = async (context, page, kind) => {
    // A page's request that the worker answered is counted where the worker fetched it.
    const fetched = [];
    context.on('requestfinished', (r) => fetched.push(r.response().then(async (answer) => {
      const answered = !!answer?.fromServiceWorker();
      const s = answered ? null : await r.sizes();
      return { file: new URL(r.url()).pathname.split('/').pop() || 'index.html', answered,
               worker: !!r.serviceWorker(), bytes: answered ? 0 : s.responseBodySize + s.responseHeadersSize };
    })));
    const t0 = Date.now();
    await page.goto(server.url);
    await until('level 1 to take touches', async () =>
      (await read(page, 'started')) === 1 && (await read(page, 'step')) === 1, 120000, 20);
    const interactive = Date.now() - t0;
    await until('the offline copy', () => page.evaluate(() => Module.offlineCopy === 'whole'), 60000, 50);
    await page.waitForTimeout(500);
    const all = (await Promise.all(fetched)).filter((f) => !f.answered);
    const sum = (list) => list.reduce((t, f) => t + f.bytes, 0);
    const pageOwn = all.filter((f) => !f.worker), worker = all.filter((f) => f.worker);
    const most = (end) => Math.max(0, ...all.filter((f) => f.file.endsWith(end)).map((f) => f.bytes));
    say(`first visit, ${kind}: ${(sum(all) / 1e6).toFixed(2)} MB in all (wasm ${(most('.wasm') / 1e6).toFixed(2)} MB, ` +
        `data ${(most('.data') / 1e6).toFixed(2)} MB): ${(sum(pageOwn) / 1e6).toFixed(2)} MB by the page, ` +
        `${(sum(worker) / 1e6).toFixed(2)} MB by the offline copy's worker`);
    say(`page start to level 1 taking touches, ${kind}: ${(interactive / 1000).toFixed(2)} s`);
  };
  {
    const { context, close } = await launchProfile(PHONE);
    await firstVisit(context, context.pages()[0] || await context.newPage(), 'ordinary tab');
    await close();
  }
  {
    const { context, page } = await openPage(browser, PHONE);
    await firstVisit(context, page, 'private tab');
    await context.close();
  }

  // The game's own time per frame: the same seeded headless frames in wasm and natively.
  {
    // Time inside the frame callback, and the CPU time of the page's main thread (the browser's
    // own count), so a busy machine's waits show as the difference of the two.
    const run = async (frames) => {
      const { context, page } = await openPage(browser, PHONE);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
      await page.goto(`${server.url}?headless=1&frames=${frames}&seed=1`);
      await until('the headless run to end', () => page.evaluate(() => Module.endCode !== undefined), 600000, 200);
      const busy = await read(page, 'busyMs');
      const { metrics } = await cdp.send('Performance.getMetrics');
      await context.close();
      return { busy, cpu: metrics.find((m) => m.name === 'ThreadTime').value * 1000 };
    };
    const [long, short] = [await run(FRAMES + 1), await run(1)];
    const wasmMs = (long.busy - short.busy) / FRAMES, wasmCpuMs = (long.cpu - short.cpu) / FRAMES;
    const exe = process.env.TRACETINT_DESKTOP || path.join(root, 'build/tracetint');
    const cpu = (frames) => {
      const r = spawnSync('bash', ['-c', `TIMEFORMAT='%U %S'; { time "$0" --headless --frames ${frames} --seed 1 ` +
        `--data-dir "$1" >/dev/null 2>&1; } 2>&1`, exe, path.join(outDir, 'measure.data.' + frames)],
        { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
      const [u, s] = r.stdout.trim().split(/\s+/).map(Number);
      return (u + s) * 1000;
    };
    const nativeMs = (cpu(FRAMES + 1) - cpu(1)) / FRAMES;
    say(`game time per headless frame over ${FRAMES} seeded frames: wasm ${wasmMs.toFixed(2)} ms inside the ` +
        `frame callback (${wasmCpuMs.toFixed(2)} ms CPU of the page's thread), native ${nativeMs.toFixed(2)} ms ` +
        `(user+sys CPU), ratio ${(wasmMs / nativeMs).toFixed(2)} (CPU ${(wasmCpuMs / nativeMs).toFixed(2)})`);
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

// Where the wasm build's frame time goes: the seeded headless frames of bench/web/measure.mjs run
// under the browser's sampling profiler from the first frame on, and the functions with the most
// time of their own printed, each with the callers it ran under most. Function names need the
// wasm linked with them: cmake -DTRACETINT_WEB_PROFILE=ON build-web/wasm, then build its
// tracetint target (otherwise they show as wasm-function[N]). Functions that the optimiser
// inlined count as their callers' own time.
// Run: node bench/web/profile.mjs [TOP]   (FRAMES=600 by default; the site that
// TRACETINT_WEB_SITE names, or build-web/site)
import { launch, startServer, openPage, read, until, PHONE } from '../../tests/web/lib.mjs';

const FRAMES = Number(process.env.FRAMES || 600);
const TOP = Number(process.argv[2] || 30);
const server = await startServer();
const browser = await launch();
try {
  const { context, page } = await openPage(browser, PHONE);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  // From the first frame on, as measure.mjs counts: the start-up before it is not the frames' time.
  await page.goto(`${server.url}?headless=1&frames=${FRAMES + 1}&seed=1`);
  await until('the first frame', async () => (await read(page, 'ticks')) >= 1, 120000, 2);
  await cdp.send('Profiler.start');
  await until('the headless run to end', () => page.evaluate(() => Module.endCode !== undefined), 600000, 200);
  const { profile } = await cdp.send('Profiler.stop');
  // Self time per function from the samples' intervals, and which callers it ran under.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n);
  const nameOf = (n) => {
    const f = n.callFrame;
    return f.functionName || `(anonymous ${f.url.split('/').pop()}:${f.lineNumber}:${f.columnNumber})`;
  };
  const self = new Map(), callers = new Map();
  let total = 0;
  profile.samples.forEach((id, i) => {
    const dt = profile.timeDeltas[i + 1] ?? 0;
    const node = byId.get(id), name = nameOf(node);
    if (name === '(idle)' || name === '(program)') return;
    self.set(name, (self.get(name) || 0) + dt);
    const up = parent.get(id) ? nameOf(parent.get(id)) : '(root)';
    const c = callers.get(name) || new Map();
    c.set(up, (c.get(up) || 0) + dt);
    callers.set(name, c);
    total += dt;
  });
  const short = (name) => name.replaceAll('(anonymous namespace)', '{anon}').replace(/\(.*$/, '').slice(0, 90);
  const rows = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, TOP);
  console.log(`${FRAMES} frames, ${(total / 1000).toFixed(0)} ms sampled outside idle; self time per frame:`);
  for (const [name, us] of rows) {
    const top = [...callers.get(name).entries()].sort((a, b) => b[1] - a[1]).slice(0, 2).map(([c]) => short(c));
    console.log(`${(us / 1000 / FRAMES).toFixed(3).padStart(8)} ms  ${((100 * us) / total).toFixed(1).padStart(5)}%  ` +
                `${short(name)}  <- ${top.join(', ')}`);
  }
  await context.close();
} finally {
  await browser.close();
  server.stop();
}

// Serves the built site: node web/serve.mjs SITE_DIR PORT [HOST]. Text, code and the data file go
// out gzip-compressed when the browser accepts it, each with a validator (as common static hosts
// do), so the offline copy's fetches right after a first visit are answered from the browser's
// cache instead of downloading the site twice; only files inside the site folder are served.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { networkInterfaces } from 'node:os';
import path from 'node:path';

const [root, portText = '8080', host = '0.0.0.0'] = process.argv.slice(2);
if (!root) {
  console.error('usage: node web/serve.mjs SITE_DIR [PORT] [HOST]');
  process.exit(2);
}
const port = Number(portText);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve: '${portText}' is not a port number`);
  process.exit(2);
}
const site = path.resolve(root);
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const COMPRESS = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);
const zipped = new Map();  // path -> { mtime, bytes }

async function body(file, ext, gzip) {
  const info = await stat(file);
  if (!info.isFile()) return null;
  const tag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}`;
  if (!gzip || !COMPRESS.has(ext)) return { bytes: await readFile(file), gzip: false, etag: tag + '"' };
  const etag = tag + '-gz"';
  const hit = zipped.get(file);
  if (hit && hit.mtime === info.mtimeMs) return { bytes: hit.bytes, gzip: true, etag };
  const bytes = gzipSync(await readFile(file), { level: 9 });
  zipped.set(file, { mtime: info.mtimeMs, bytes });
  return { bytes, gzip: true, etag };
}

const server = createServer(async (req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405).end(); return; }
  let rel;
  try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { res.writeHead(400).end(); return; }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(site, rel);
  if (file !== site && !file.startsWith(site + path.sep)) { res.writeHead(403).end(); return; }
  const ext = path.extname(file);
  try {
    const out = await body(file, ext, /\bgzip\b/.test(req.headers['accept-encoding'] || ''));
    if (!out) throw new Error('not a file');
    // no-cache: the browser asks every time, so a new build is seen at once.
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Vary': 'Accept-Encoding', 'ETag': out.etag };
    if (out.gzip) headers['Content-Encoding'] = 'gzip';
    if (req.headers['if-none-match'] === out.etag) { res.writeHead(304, headers).end(); return; }
    headers['Content-Length'] = out.bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : out.bytes);
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  }
});
server.listen(port, host, () => {
  const actual = server.address().port;
  console.log(`serving ${site} at http://localhost:${actual}/`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`on a phone on the same network: http://${a.address}:${actual}/`);
  }
});

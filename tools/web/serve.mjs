#!/usr/bin/env node
// A small static file server for the web version, on 127.0.0.1 only, behaving as a
// good static host: the right types for the game's files (wasm, manifest, opus), the
// gzipped copy beside a file where the browser takes it, a year's caching for names
// that carry their content's digest, ETags so that a browser and the service worker
// revalidate the rest instead of downloading again, and nothing outside the folder
// it serves.
//
//   node tools/web/serve.mjs DIR [PORT]
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml', '.opus': 'audio/ogg',
  '.ogg': 'audio/ogg', '.txt': 'text/plain; charset=utf-8', '.pak': 'application/octet-stream',
  '.gz': 'application/gzip',
};

const VERSIONED = /\.[0-9a-f]{10}\.[a-z0-9]+(\.gz)?$/;

// `mounts` serves other folders under a path of their own ({ '/scripts/': dir }).
export function serve(root, port = 8080, host = '127.0.0.1', mounts = {}) {
  const roots = Object.entries(mounts).map(([prefix, dir]) => [prefix, path.resolve(dir)]);
  roots.push(['/', path.resolve(root)]);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const [prefix, base] = roots.find(([p]) => rel.startsWith(p));
      const file = path.resolve(base, '.' + rel.slice(prefix.length - 1));
      if (!file.startsWith(base + path.sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      let st = await fs.stat(file);
      if (!st.isFile()) throw Object.assign(new Error('not a file'), { code: 'ENOENT' });
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        // Names with their content's digest never change; the rest is asked about each time.
        'Cache-Control': VERSIONED.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
        Vary: 'Accept-Encoding',
      };
      let body = file;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const gz = await fs.stat(`${file}.gz`).catch(() => null);
        // A copy older than its file (the file was edited in place) is not the file.
        if (gz && gz.isFile() && gz.mtimeMs >= st.mtimeMs) {
          body = `${file}.gz`;
          st = gz;
          headers['Content-Encoding'] = 'gzip';
        }
      }
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      headers.ETag = etag;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') res.end();
      else createReadStream(body).pipe(res);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'ENOTDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(e.code === 'ENOENT' || e.code === 'ENOTDIR' ? 'not found\n' : 'error\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [dir = '.', port = '8080'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  const { port: p } = server.address();
  console.log(`Silkward Studio is at http://127.0.0.1:${p}/ (Ctrl+C stops it)`);
}

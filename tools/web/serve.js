// A small static server for build/web on the loopback address, for playing and for the browser
// test: the right types for wasm and the data package, gzip where the browser accepts it (as a
// studio's web server would send it), and no caching headers beyond what the service worker does.
// Usage: node serve.js DIR [PORT]   (PORT 0 picks a free one); prints "serving http://...".
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json',
};
const gzipped = new Map(); // path -> {mtime, bytes}

const server = http.createServer((req, res) => {
  let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && type !== 'image/png') {
      let z = gzipped.get(file);
      if (!z || z.mtime !== st.mtimeMs) {
        z = { mtime: st.mtimeMs, bytes: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
        gzipped.set(file, z);
      }
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = z.bytes.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : z.bytes);
      return;
    }
    headers['Content-Length'] = st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});

// A small static server for the browser build, serving it as a web app should be served:
// only files inside its folder, with the types browsers insist on (application/wasm for
// streaming compilation); the brotli or gzip copy beside a file when the browser takes it;
// files with a content hash in their name cached for a year as immutable, every other one
// (the page, the service worker) revalidated each time against its ETag.
// Usage: node scripts/web/serve.js DIR [--host 127.0.0.1] [--port 8080]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};
// scripts/web/pack.js names a file NAME.<12 hex digits>.EXT.
const kHashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
// The precompressed copies pack.js writes, best first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings the browser accepts (q=0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

function statFile(file) {
  try {
    const st = fs.statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// ETags of the unhashed files, by path, size and time (a rebuild changes them).
const etags = new Map();
function etagOf(file, st) {
  const key = `${file}:${st.size}:${st.mtimeMs}`;
  if (!etags.has(key)) etags.set(key, `"${crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex').slice(0, 20)}"`);
  return etags.get(key);
}

// Resolves to the server once it listens; `port` 0 picks a free one (server.address().port).
function serve(dir, host = '127.0.0.1', port = 0) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const st = statFile(file);
    if (!st) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    let body = file, size = st.size, tag = '';
    const ok = accepted(req.headers['accept-encoding']);
    for (const [encoding, suffix] of kEncodings) {
      const copy = ok.has(encoding) && statFile(file + suffix);
      if (copy) {
        body = file + suffix;
        size = copy.size;
        tag = '-' + encoding;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    if (kHashed.test(file)) {
      headers['Cache-Control'] = 'public, max-age=31536000, immutable';
    } else {
      // Each encoding is its own representation: its own tag.
      headers['Cache-Control'] = 'no-cache';
      let etag;
      try {
        etag = etagOf(file, st);
      } catch {
        // Gone since the look above (a rebuild replacing the folder's files).
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      headers['ETag'] = etag.replace(/"$/, tag + '"');
      if (String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim()).includes(headers.ETag)) {
        delete headers['Content-Encoding'];
        res.writeHead(304, headers).end();
        return;
      }
    }
    if (req.method === 'HEAD') {
      headers['Content-Length'] = size;
      res.writeHead(200, headers).end();
      return;
    }
    // The file may go between the look and the read (a rebuild while serving): that
    // request fails, the server goes on.
    const stream = fs.createReadStream(body);
    stream.once('error', () => {
      if (res.headersSent) res.destroy();
      else res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    });
    stream.once('open', () => {
      headers['Content-Length'] = size;
      res.writeHead(200, headers);
      stream.pipe(res);
    });
  });
  // Open connections, so that close() can take the server off the network at once
  // (a test's "network off"), and the bytes sent on every connection so far.
  const sockets = new Set();
  let closedBytes = 0;
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => {
      sockets.delete(s);
      closedBytes += s.bytesWritten;
    });
  });
  server.bytesSent = () => [...sockets].reduce((n, s) => n + s.bytesWritten, closedBytes);
  server.closeNow = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const s of sockets) s.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve, accepted };

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    if (i < 0) return def;
    const v = args[i + 1];
    args.splice(i, 2);
    return v;
  };
  const host = opt('--host', '127.0.0.1');
  const port = Number(opt('--port', '8080'));
  const dir = args[0];
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.js DIR [--host ADDRESS] [--port N]');
    process.exit(2);
  }
  serve(dir, host, port).then(
    (s) => {
      const shown = host === '0.0.0.0' ? '<this machine\'s address>' : host;
      console.log(`Serving ${dir} at http://${shown}:${s.address().port}/ (Ctrl-C stops)`);
    },
    (e) => {
      console.error(e.code === 'EADDRINUSE'
        ? `serve.js: port ${port} is in use by another program: stop it, or pick another with --port N`
        : `serve.js: ${e.message}`);
      process.exit(1);
    }
  );
}

// A small static server for the browser build: only files inside its folder, with the
// types browsers insist on (application/wasm for streaming compilation).
// Usage: node scripts/web/serve.js DIR [--host 127.0.0.1] [--port 8080]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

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
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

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

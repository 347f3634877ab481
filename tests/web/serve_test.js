// The page's static server on its own, no browser: what it sends for each kind of request,
// and that a file going between its look and its read (a rebuild while it serves) fails
// that request only.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve } = require('../../scripts/web/serve.js');

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

function get(port, urlPath, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, path: urlPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('error', () => resolve({ status: 'reset' }));
    });
    req.on('error', () => resolve({ status: 'reset' }));
    req.end();
  });
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-serve-'));
  const site = path.join(dir, 'site');
  fs.mkdirSync(site);
  fs.writeFileSync(path.join(dir, 'outside.txt'), 'not for the web');
  fs.writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(site, 'game.0123456789ab.js'), 'plain');
  fs.writeFileSync(path.join(site, 'game.0123456789ab.js.gz'), 'gzipped');
  fs.writeFileSync(path.join(site, 'gone.txt'), 'soon gone');
  const server = await serve(site, '127.0.0.1', 0);
  const port = server.address().port;

  const cases = [
    { name: 'the page, revalidated', path: '/', status: 200, body: '<p>page</p>', cache: 'no-cache' },
    { name: 'a hashed file, its gzip copy, immutable', path: '/game.0123456789ab.js', headers: { 'Accept-Encoding': 'gzip' },
      status: 200, body: 'gzipped', encoding: 'gzip', cache: 'public, max-age=31536000, immutable' },
    { name: 'gzip refused: the plain file', path: '/game.0123456789ab.js', headers: { 'Accept-Encoding': 'gzip;q=0' },
      status: 200, body: 'plain' },
    { name: 'a way out of the folder', path: '/..%2foutside.txt', status: 403 },
    { name: 'a missing file', path: '/nothing.js', status: 404 },
    { name: 'a write', path: '/', method: 'POST', status: 405 },
    { name: 'a bad escape', path: '/%E0%A4%A', status: 400 },
  ];
  for (const c of cases) {
    const r = await get(port, c.path, c);
    check(r.status === c.status, `${c.name}: status ${r.status}`);
    if (c.body !== undefined) check(r.body.toString() === c.body, `${c.name}: body "${r.body}"`);
    if (c.encoding !== undefined) check(r.headers['content-encoding'] === c.encoding, `${c.name}: encoding ${r.headers['content-encoding']}`);
    if (c.cache !== undefined) check(r.headers['cache-control'] === c.cache, `${c.name}: caching ${r.headers['cache-control']}`);
  }

  // The file goes after the server looked at it and before it reads it.
  const realRead = fs.createReadStream;
  fs.createReadStream = (file, options) => {
    fs.unlinkSync(file);
    return realRead(file, options);
  };
  const gone = await get(port, '/game.0123456789ab.js');
  fs.createReadStream = realRead;
  check(gone.status !== 200, `a file gone before its read is not sent as whole (${gone.status})`);
  const after = await get(port, '/');
  check(after.status === 200, `the server goes on after it (${after.status})`);

  await server.closeNow();
  fs.rmSync(dir, { recursive: true, force: true });
  if (failures.length) {
    console.log(`${failures.length} failed`);
    process.exit(1);
  }
})();

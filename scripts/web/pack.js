// Lays out the browser build as a web app in one folder that any static server can serve:
// every file but the page and the service worker carries a hash of its content in its
// name (so it can be cached for good), each compressible file gets brotli and gzip copies
// beside it, and the service worker lists exactly this build's files under a version of
// its own, so a phone caches one whole build and swaps it for the next one whole.
// Usage: node pack.js --build DIR --page DIR --icons DIR --out DIR
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

function options(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || argv[i + 1] === undefined) throw new Error(`bad argument ${argv[i]}`);
    o[argv[i].slice(2)] = argv[i + 1];
  }
  for (const k of ['build', 'page', 'icons', 'out']) if (!o[k]) throw new Error(`--${k} is missing`);
  return o;
}

const kCompressible = new Set(['.js', '.wasm', '.data', '.html', '.webmanifest', '.json', '.svg']);
// The icons the page and its manifest name: artgen's file, and what it is for.
const kIcons = [
  { file: 'icon-48.png', sizes: '48x48', purpose: 'any', use: 'tab' },
  { file: 'icon-192.png', sizes: '192x192', purpose: 'any' },
  { file: 'icon-512.png', sizes: '512x512', purpose: 'any' },
  { file: 'icon-maskable-192.png', sizes: '192x192', purpose: 'maskable', use: 'home' },
  { file: 'icon-maskable-512.png', sizes: '512x512', purpose: 'maskable' },
];

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${hashOf(bytes)}${ext}`;
}

// Replaces each "name" (in double quotes) by its hashed name.
function relink(text, names) {
  for (const [plain, hashed] of Object.entries(names)) text = text.split(`"${plain}"`).join(`"${hashed}"`);
  return text;
}

function pack(o) {
  fs.rmSync(o.out, { recursive: true, force: true });
  fs.mkdirSync(o.out, { recursive: true });
  const written = [];  // [name, bytes]
  const names = {};    // plain name -> hashed name
  const put = (plain, bytes, hashed = true) => {
    const name = hashed ? hashedName(plain, bytes) : plain;
    names[plain] = name;
    written.push([name, bytes]);
    return name;
  };

  for (const f of ['basketball.wasm', 'basketball.data', 'basketball.js'])
    put(f, fs.readFileSync(path.join(o.build, f)));
  for (const icon of kIcons) put(icon.file, fs.readFileSync(path.join(o.icons, icon.file)));

  const manifest = JSON.parse(fs.readFileSync(path.join(o.page, 'manifest.webmanifest'), 'utf8'));
  manifest.icons = kIcons.filter((i) => i.use !== 'tab').map((i) => ({ src: names[i.file], sizes: i.sizes, type: 'image/png', purpose: i.purpose }));
  put('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 1) + '\n'));

  // The page asks for the wasm and data files under their plain names (emscripten's
  // locateFile): page.js carries the map.
  const files = { 'basketball.wasm': names['basketball.wasm'], 'basketball.data': names['basketball.data'] };
  const pageJs = fs.readFileSync(path.join(o.page, 'page.js'), 'utf8').replace('/*FILES*/{}', JSON.stringify(files));
  put('page.js', Buffer.from(pageJs));
  put('audio.js', fs.readFileSync(path.join(o.page, 'audio.js')));

  const html = fs.readFileSync(path.join(o.page, 'index.html'), 'utf8')
    .split('"apple-touch-icon.png"').join(`"${names['icon-maskable-192.png']}"`)
    .split('"favicon.png"').join(`"${names['icon-48.png']}"`);
  put('index.html', Buffer.from(relink(html, names)), false);

  // The service worker's version is the hash of everything it caches: a new build is a
  // new worker (the browser compares its bytes) with a cache of its own.
  const cached = written.map(([n]) => (n === 'index.html' ? './' : n));
  const version = 'basketball-' + hashOf(Buffer.from(written.map(([n, b]) => n + hashOf(b)).join('\n')));
  const sw = fs.readFileSync(path.join(o.page, 'sw.js'), 'utf8')
    .replace("'@VERSION@'", JSON.stringify(version))
    .replace("['@FILES@']", JSON.stringify(cached));
  put('sw.js', Buffer.from(sw), false);

  const report = [];
  for (const [name, bytes] of written) {
    fs.writeFileSync(path.join(o.out, name), bytes);
    const row = { name, bytes: bytes.length };
    if (kCompressible.has(path.extname(name))) {
      const br = zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      });
      const gz = zlib.gzipSync(bytes, { level: 9 });
      // A copy that saves almost nothing is not worth the server's choice.
      if (br.length < bytes.length * 0.95) fs.writeFileSync(path.join(o.out, name + '.br'), br), (row.br = br.length);
      if (gz.length < bytes.length * 0.95) fs.writeFileSync(path.join(o.out, name + '.gz'), gz), (row.gz = gz.length);
    }
    report.push(row);
  }
  // What the build wrote, for the server's log and the tests.
  fs.writeFileSync(path.join(o.out, 'files.json'), JSON.stringify({ version, names, files: report }, null, 1) + '\n');
  return report;
}

if (require.main === module) {
  try {
    for (const r of pack(options(process.argv.slice(2))))
      console.log(`${r.name.padEnd(40)} ${String(r.bytes).padStart(9)} bytes` +
        (r.br ? `, ${String(r.br).padStart(9)} brotli` : '') + (r.gz ? `, ${String(r.gz).padStart(9)} gzip` : ''));
  } catch (e) {
    console.error(`pack.js: ${e.message}`);
    process.exit(1);
  }
}

module.exports = { pack };

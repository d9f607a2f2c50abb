// Serves a page folder scripts/web wrote, on 127.0.0.1 only, as a static host would: each file
// compressed (the .br or .gz beside it, as the browser accepts), revalidated on reload.
//   node web/serve.mjs FOLDER [PORT]     (PORT 0 or none: any free port)
import {createServer} from 'node:http';
import {createReadStream, statSync} from 'node:fs';
import {basename, extname, join, normalize, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.zqa': 'application/octet-stream',
};

function fileOf(folder, url) {
  let path = decodeURIComponent(new URL(url, 'http://host').pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(folder, path));
  if (file !== folder && !file.startsWith(folder + sep)) return null;
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

function compressedOf(file, accepted) {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.includes(encoding)) continue;
    try {
      if (statSync(file + suffix).isFile()) return {encoding, file: file + suffix};
    } catch {
      // not compressed this way
    }
  }
  return null;
}

// holdBack: {NAME: MS} answers for the file NAME only after MS milliseconds, as over a slow line
// (the browser test holds the sound archive back so).
export function serve(folder, port = 0, {holdBack = {}} = {}) {
  const root = normalize(folder);
  const server = createServer((request, response) => {
    const held = holdBack[basename(new URL(request.url, 'http://host').pathname)];
    if (held) setTimeout(() => answer(request, response), held);
    else answer(request, response);
  });
  function answer(request, response) {
    const file = request.method === 'GET' || request.method === 'HEAD' ?
      fileOf(root, request.url) : null;
    if (!file) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    const info = statSync(file);
    const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    const compressed = compressedOf(file, String(request.headers['accept-encoding'] || ''));
    const body = compressed ? compressed.file : file;
    if (compressed) headers['Content-Encoding'] = compressed.encoding;
    headers['Content-Length'] = statSync(body).size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
    } else {
      createReadStream(body).pipe(response);
    }
  }
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(process.argv[3] || 0));
  console.log(`Orvanta: http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}

// A static server for build-web/ on the loopback address, with the MIME
// types the page needs (WebAssembly streams only as application/wasm).
//   node web/serve.mjs [DIR] [PORT]      (./web.sh serve)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.ttf': 'font/ttf', '.ttc': 'font/collection', '.json': 'application/json',
};

// Resolves with { server, url }; port 0 takes any free one.
export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    // No way out of the folder: the path is normalised before it is joined.
    const file = join(root, normalize('/' + path).replace(/^\/+/, '') || 'index.html');
    let st;
    try { st = statSync(file); } catch { st = null; }
    const target = st && st.isDirectory() ? join(file, 'index.html') : file;
    try { st = statSync(target); } catch { st = null; }
    if (!st || !st.isFile()) { res.writeHead(404); res.end('not found'); return; }
    res.writeHead(200, { 'Content-Type': types[extname(target)] || 'application/octet-stream',
      'Content-Length': st.size, 'Cache-Control': 'no-cache' });
    createReadStream(target).pipe(res);
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () =>
    ok({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build-web';
  const { url } = await serve(dir, Number(process.argv[3] || 8080));
  console.log(`serving ${dir} on ${url} (Ctrl+C stops)`);
}

// Serves a folder over HTTP, compressed with gzip when the browser accepts
// it, for `make web-play` and the browser test. Prints the address it
// serves on.
//   node scripts/serve-web.mjs --dir build/web [--host 127.0.0.1] [--port 8080]
// Port 0 picks a free one.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith("--") ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const root = resolve(args.dir ?? "build/web");
const host = args.host ?? "127.0.0.1";
const port = Number(args.port ?? 8080);

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};
const compressed = new Map();  // path -> gzip bytes, made once

const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  if (file !== root && !file.startsWith(root + sep)) { response.writeHead(403).end(); return; }
  let body;
  try { body = await readFile(file); } catch { response.writeHead(404).end("not found"); return; }
  const headers = { "Content-Type": types[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache" };
  if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
    if (!compressed.has(file)) compressed.set(file, gzipSync(body, { level: 9 }));
    body = compressed.get(file);
    headers["Content-Encoding"] = "gzip";
  }
  headers["Content-Length"] = body.length;
  response.writeHead(200, headers).end(body);
});

server.listen(port, host, () => {
  const { port: bound } = server.address();
  const shown = host === "0.0.0.0" || host === "::"
    ? Object.values(networkInterfaces()).flat().filter((a) => a && a.family === "IPv4").map((a) => a.address)
    : [host];
  for (const address of shown) console.log(`serving ${root} at http://${address}:${bound}/`);
});

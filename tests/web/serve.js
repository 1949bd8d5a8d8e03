// Serves a folder on 127.0.0.1 as any static web server would, with the
// types a browser needs (application/wasm for the program).
// node serve.js FOLDER PORT   serves until stopped; require()d: serve(folder, port)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".json": "application/json", ".svg": "image/svg+xml",
  ".png": "image/png", ".db": "application/octet-stream", ".data": "application/octet-stream",
  ".qm": "application/octet-stream",
};

// Resolves to the server once it listens; port 0 takes a free one.
function serve(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = path.join(root, url.endsWith("/") ? url + "index.html" : url);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Content-Length": st.size, "Cache-Control": "no-cache" });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  serve(folder, Number(port || 8035)).then((s) =>
    console.log(`The site on http://127.0.0.1:${s.address().port}/ (Ctrl+C ends)`));
}

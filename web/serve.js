// A static server for the site on 127.0.0.1: node web/serve.js SITE_DIR [PORT] prints the address.
// Serves .wasm as application/wasm, as any server for the site must; port 0 takes a free one.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// The benchmark's hooks, both optional: page(text) gives the text to serve for the site's page
// (its index.html), post(pathname, body) takes every POST (answered 204).
function serve(folder, port, onListening, hooks = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (request.method === 'POST' && hooks.post) {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        hooks.post(wanted, body);
        response.writeHead(204).end();
      });
      return;
    }
    const file = path.join(root, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const page = hooks.page && file === path.join(root, 'index.html');
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(page ? hooks.page(bytes.toString()) : bytes);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(`http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || 'build-web/site');
  serve(root, Number(process.argv[3] || 8080), (address) => console.log(`Kolvane is served at ${address}`));
}

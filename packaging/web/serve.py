# SPDX-License-Identifier: MIT
"""Serves the web release on this machine alone, as any static server would.

    python3 serve.py [--port N] [--ready FILE] FOLDER

It listens on 127.0.0.1 only (port 0, the default, takes a free one), prints
the address, and answers GET and HEAD for the files under FOLDER: .wasm as
application/wasm, and, where the browser offers it, the precompressed .br or
.gz beside a file in its place. Nothing outside FOLDER is served, and no
folder is listed.
"""

import argparse
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ttf': 'font/ttf',
    '.zip': 'application/zip',
    '.gz': 'application/gzip',
    '.json': 'application/json',
}
# Encodings in the order a server prefers them, with their files' suffixes.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    names = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        if params.strip().replace(' ', '') in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
            continue
        names.add(name.strip().lower())
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    server_version = 'quenlo-serve'
    sys_version = ''

    def log_message(self, format, *args):
        if self.server.verbose:
            sys.stderr.write('serve: %s\n' % (format % args))

    def local_path(self):
        # The URL's path, decoded and normalised, must stay under the root:
        # no '..', no absolute path, no hidden file.
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors='strict')
        if '\0' in path or '\\' in path:
            return None
        path = posixpath.normpath(path)
        parts = [p for p in path.split('/') if p]
        if any(p.startswith('.') for p in parts):
            return None
        if not parts or path.endswith('/'):
            parts.append('index.html')
        full = os.path.realpath(os.path.join(self.root, *parts))
        if os.path.commonpath([full, self.root]) != self.root:
            return None
        if os.path.isdir(full):
            full = os.path.join(full, 'index.html')
        return full

    def send_file(self, head):
        try:
            path = self.local_path()
        except UnicodeDecodeError:
            path = None
        if path is None or not os.path.isfile(path):
            self.send_error(404)
            return
        offered = accepted(self.headers.get('Accept-Encoding'))
        body, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in offered and os.path.isfile(path + suffix):
                body, encoding = path + suffix, name
                break
        with open(body, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if not head:
            self.wfile.write(data)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    verbose = False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--ready', help='write the address to this file once listening')
    parser.add_argument('--verbose', action='store_true')
    parser.add_argument('folder')
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.folder)
    server = Server(('127.0.0.1', args.port), Handler)
    server.verbose = args.verbose
    address = 'http://127.0.0.1:%d/' % server.server_address[1]
    if args.ready:
        with open(args.ready + '.part', 'w') as f:
            f.write(address + '\n')
        os.replace(args.ready + '.part', args.ready)
    print('serving %s at %s (Ctrl+C ends it)' % (args.folder, address), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()

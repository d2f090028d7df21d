#!/usr/bin/env python3
"""Serves one folder, the browser page's, on 127.0.0.1 (./web runs it).

    web_serve.py FOLDER PORT [--stop-after SECONDS]

Only the files in FOLDER itself are served: no folder above it, no listing.
The port is bound before the address is printed, so the address printed is
the one served; a port out of range, in use or not allowed is one line on
standard error and status 1. --stop-after ends the server by itself after
that many seconds (the tests' servers never outlive them).
"""

import errno
import http.server
import os
import re
import sys
import threading
import urllib.parse


def fail(line):
    print(f"web: {line}", file=sys.stderr)
    sys.exit(1)


class page_handler(http.server.SimpleHTTPRequestHandler):
    # A .wasm served as such is compiled while it downloads.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".svg": "image/svg+xml",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        # The page is one flat folder: a path is the name of one of its
        # files, or / for index.html. Anything else (a folder, a name with
        # a slash or a NUL once decoded) is not ours to serve.
        path = urllib.parse.urlsplit(self.path).path
        try:
            name = urllib.parse.unquote(path[1:], errors="strict")
        except UnicodeDecodeError:
            self.send_error(400, "Bad request")
            return None
        if name == "":
            name = "index.html"
        if "/" in name or "\0" in name or name in (".", ".."):
            self.send_error(404, "Not found")
            return None
        full = os.path.join(self.directory, name)
        if not os.path.isfile(full):
            self.send_error(404, "Not found")
            return None
        try:
            f = open(full, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(full))
        self.send_header("Content-Length", str(size))
        self.end_headers()
        return f


def main():
    args = sys.argv[1:]
    stop_after = None
    if len(args) == 4 and args[2] == "--stop-after":
        stop_after = float(args[3])
        args = args[:2]
    if len(args) != 2:
        fail("usage: web_serve.py FOLDER PORT [--stop-after SECONDS]")
    folder, port_text = args
    if not re.fullmatch("[0-9]{1,5}", port_text) or not 1 <= int(port_text) <= 65535:
        fail(f"--port needs a number from 1 to 65535, not '{port_text}'")
    if not os.path.isdir(folder):
        fail(f"no page to serve in {folder}")
    port = int(port_text)

    def handler(*a, **kw):
        return page_handler(*a, directory=folder, **kw)

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            fail(f"port {port} on 127.0.0.1 is in use (choose another with --port N)")
        fail(f"cannot listen on 127.0.0.1:{port}: {e.strerror}")
    print(f"Kelvar in the browser: http://127.0.0.1:{port}/ (Ctrl-C stops the server)", flush=True)
    if stop_after is not None:
        threading.Timer(stop_after, server.shutdown).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


main()

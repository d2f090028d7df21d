#!/usr/bin/env python3
"""The page's server (scripts/web_serve.py) on a folder of its own: it
serves that folder's files and nothing around them, answers a bad request
with 400, and refuses a bad or busy port in one line without printing an
address.

    serve_test.py SERVER
"""

import http.client
import os
import socket
import subprocess
import sys
import tempfile

server_script = sys.argv[1]
failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures += 1


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(folder, port, *extra):
    return subprocess.Popen([sys.executable, server_script, folder, str(port), *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def get(port, path):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    c.putrequest("GET", path, skip_accept_encoding=True)
    c.endheaders()
    r = c.getresponse()
    body = r.read()
    c.close()
    return r.status, r.getheader("Content-Type"), body


with tempfile.TemporaryDirectory() as top:
    page = os.path.join(top, "page")
    os.makedirs(os.path.join(page, "inner"))
    files = {"index.html": b"<p>index", "page.js": b"// js", "kelvar.wasm": b"\0asm"}
    for name, body in files.items():
        with open(os.path.join(page, name), "wb") as f:
            f.write(body)
    with open(os.path.join(top, "secret.txt"), "wb") as f:
        f.write(b"secret")
    with open(os.path.join(page, "inner", "secret.txt"), "wb") as f:
        f.write(b"secret")

    port = free_port()
    server = serve(page, port, "--stop-after", "20")
    try:
        line = server.stdout.readline()
        check(line.strip() == f"Kelvar in the browser: http://127.0.0.1:{port}/ (Ctrl-C stops the server)",
              f"the address it listens on ({line.strip()})")
        for path, status, kind, body in [
            ("/", 200, "text/html", files["index.html"]),
            ("/index.html", 200, "text/html", files["index.html"]),
            ("/page.js", 200, "text/javascript", files["page.js"]),
            ("/kelvar.wasm?x=1", 200, "application/wasm", files["kelvar.wasm"]),
        ]:
            got = get(port, path)
            check(got == (status, kind, body), f"{path}: {status} {kind} ({got[0]} {got[1]})")
        for path in ["/../secret.txt", "/..%2fsecret.txt", "/%2e%2e%2fsecret.txt", "/%2E%2E/secret.txt",
                     "/inner/secret.txt", "/inner%2fsecret.txt", "/inner/", "/missing.js", "/.", "/%2e%2e"]:
            got = get(port, path)
            check(got[0] == 404 and b"secret" not in got[2], f"{path}: 404 ({got[0]})")
        for path in ["/%ff", "/%c3%28.js"]:
            check(get(port, path)[0] == 400, f"{path}: 400")
        check(get(port, "/page.js")[0] == 200, "still serving after the bad requests")

        for what, p in [("in use", str(port)), ("0", "0"), ("99999", "99999"), ("65536", "65536"),
                        ("not a number", "80a"), ("empty", "")]:
            other = serve(page, p, "--stop-after", "5")
            out, err = other.communicate(timeout=10)
            lines = err.splitlines()
            check(other.returncode != 0 and out == "" and len(lines) == 1 and lines[0].startswith("web: "),
                  f"port {what}: one line, no address, status {other.returncode} ({err.strip()})")
    finally:
        server.terminate()
        server.wait(timeout=10)

print(f"{failures} check(s) failed" if failures else "all checks passed")
sys.exit(1 if failures else 0)

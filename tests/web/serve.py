#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A static file server for the suites and the benchmark, on 127.0.0.1 only, on a port the system picks: it prints
# "port N" once it listens. Each folder given as NAME=DIR is served under /NAME/; a single DIR is served at the
# root. With --gzip it sends compressed what a browser accepts compressed, as a static host does; with --log FILE it
# writes one line per response: the path and the bytes of its body as sent.
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".woff2": "font/woff2",
    ".woff": "font/woff",
    ".ttf": "font/ttf",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
# What a static host sends compressed; fonts in woff2 and pictures in PNG are compressed already.
COMPRESSED = {".html", ".js", ".mjs", ".css", ".wasm", ".json", ".webmanifest", ".svg", ".txt", ".ttf"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--gzip", action="store_true")
    parser.add_argument("--log")
    args = parser.parse_args()
    mounts = {}
    for folder in args.folders:
        name, _, path = folder.rpartition("=")
        mounts[name] = os.path.realpath(path)
    log = open(args.log, "a", buffering=1) if args.log else None
    lock = threading.Lock()
    # Each file compressed once, as a static host keeps its files compressed ahead: compressing on every request
    # would put the server's work on the page's path. A file that changes is compressed again.
    cache = {}

    def compressed(file, body):
        key = (file, os.stat(file).st_mtime_ns, len(body))
        with lock:
            if key not in cache:
                cache[key] = gzip.compress(body, compresslevel=9, mtime=0)
            return cache[key]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # The headers and the body go out in two writes: with Nagle's algorithm the body would wait for the
        # browser's delayed acknowledgement of the headers, 40 ms on Linux.
        disable_nagle_algorithm = True

        def log_message(self, *_):
            pass

        def resolve(self):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            parts = [p for p in path.split("/") if p]
            if "" in mounts:
                root = mounts[""]
            elif parts and parts[0] in mounts:
                root = mounts[parts.pop(0)]
            else:
                return None
            if any(p in ("..", ".") for p in parts):
                return None
            file = os.path.join(root, *parts)
            if os.path.isdir(file):
                if not path.endswith("/"):
                    return ("redirect", path + "/")
                file = os.path.join(file, "index.html")
            return file if os.path.isfile(file) else None

        def send_body(self, status, body, content_type, extra=()):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            for key, value in extra:
                self.send_header(key, value)
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)
            if log:
                with lock:
                    log.write(f"{self.path} {len(body)}\n")

        def do_GET(self):
            file = self.resolve()
            if isinstance(file, tuple):
                self.send_body(301, b"", "text/plain", [("Location", file[1])])
                return
            if file is None:
                self.send_body(404, b"not found\n", "text/plain; charset=utf-8")
                return
            ext = os.path.splitext(file)[1].lower()
            with open(file, "rb") as f:
                body = f.read()
            extra = []
            if args.gzip and ext in COMPRESSED:
                extra.append(("Vary", "Accept-Encoding"))
                if "gzip" in self.headers.get("Accept-Encoding", ""):
                    body = compressed(file, body)
                    extra.append(("Content-Encoding", "gzip"))
            self.send_body(200, body, TYPES.get(ext, "application/octet-stream"), extra)

        do_HEAD = do_GET

    class Server(http.server.ThreadingHTTPServer):
        def handle_error(self, request, client_address):
            # A browser that has gone on to another page closes its connections: nothing to report.
            if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
                super().handle_error(request, client_address)

    server = Server(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Serves the browser build (build/web) over HTTP: `make serve-web`, then open
http://localhost:8080/crowdguard.html. HOST=0.0.0.0 lets a phone on the same network in."""

import argparse
import functools
import http.server
import threading


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it streams in only when it comes as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    def __init__(self, *args, quiet=False, **kwargs):
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


class PageServer:
    """Serves a folder on a port (0: a free one) in a thread of its own."""

    def __init__(self, folder, host="127.0.0.1", port=0, quiet=True):
        handler = functools.partial(PageHandler, directory=folder, quiet=quiet)
        self.httpd = http.server.ThreadingHTTPServer((host, port), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    server = PageServer(args.folder, args.host, args.port, quiet=False)
    print(f"Serving the game on http://{args.host}:{server.port}/crowdguard.html (Ctrl-C stops)")
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.close()


if __name__ == "__main__":
    main()

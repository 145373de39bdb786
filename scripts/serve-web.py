#!/usr/bin/env python3
"""Serves the web page's site on this machine with the headers its `_headers` file names.

    serve-web.py [--bind ADDRESS] [--port PORT] SITE_DIR

Each path pattern in SITE_DIR/_headers (`*` matching any characters) adds its headers to the
responses it matches, a later pattern's replacing an earlier one's of the same name. The file
itself is not served.
"""
import argparse
import functools
import http.server
import os
import re
import urllib.parse


def read_rules(path):
    rules = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if not line[0].isspace():
                pattern = "".join(".*" if part == "*" else re.escape(part)
                                  for part in re.split(r"(\*)", line.strip()))
                rules.append((re.compile(pattern + r"\Z"), []))
            elif rules:
                name, _, value = line.strip().partition(":")
                rules[-1][1].append((name.strip(), value.strip()))
    return rules


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".svg": "image/svg+xml"}

    def __init__(self, *args, rules, **kwargs):
        self.rules = rules
        super().__init__(*args, **kwargs)

    def send_head(self):
        if urllib.parse.unquote(self.path.split("?")[0]).endswith("/_headers"):
            self.send_error(404)
            return None
        return super().send_head()

    def end_headers(self):
        path = self.path.split("?")[0].split("#")[0]
        chosen = {}
        for pattern, headers in self.rules:
            if pattern.match(path):
                chosen.update({name.lower(): (name, value) for name, value in headers})
        for name, value in chosen.values():
            self.send_header(name, value)
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("site")
    args = parser.parse_args()
    rules_file = os.path.join(args.site, "_headers")
    rules = read_rules(rules_file) if os.path.exists(rules_file) else []
    handler = functools.partial(Handler, directory=args.site, rules=rules)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()

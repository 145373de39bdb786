#!/usr/bin/env python3
"""Writes the web page's service worker from its template: the site's files it keeps, and as its
version a hash of their names and contents (and of the template), so that any change to the site
changes the worker.

    sitecache.py SITE_DIR TEMPLATE.js OUT.js [--leave FILE ...]

The worker itself and the files named by --leave (the icons only an install fetches) are not kept.
"""
import argparse
import hashlib
import json
import os


def site_files(site, leave):
    found = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path not in leave:
                found.append(path)
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("template")
    parser.add_argument("output")
    parser.add_argument("--leave", nargs="*", default=[])
    args = parser.parse_args()
    with open(args.template, encoding="utf-8") as source:
        template = source.read()
    output = os.path.relpath(args.output, args.site).replace(os.sep, "/")
    files = site_files(args.site, set(args.leave) | {output})
    digest = hashlib.sha256(template.encode())
    for path in files:
        digest.update(path.encode() + b"\0")
        with open(os.path.join(args.site, path), "rb") as data:
            digest.update(hashlib.sha256(data.read()).digest())
    worker = (template.replace("@VERSION@", digest.hexdigest()[:16])
              .replace("@FILES@", json.dumps(files)))
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write(worker)


if __name__ == "__main__":
    main()

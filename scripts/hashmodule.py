#!/usr/bin/env python3
"""Puts the web page's module into the site under a name that carries a hash of its contents, so
that a host may let browsers keep it for good (a changed module is a new address, which the
script that loads it and the page that preloads it name).

    hashmodule.py BUILT_DIR NAME PAGE.html SITE_DIR

BUILT_DIR/NAME.wasm becomes SITE_DIR/NAME.HASH.wasm, BUILT_DIR/NAME.js becomes SITE_DIR/NAME.js
naming it, and PAGE.html becomes SITE_DIR/index.html with @MODULE@ replaced by it. Emscripten's
fetch of the module is made without CORS, as the page preloads it: WebKit gives a fetch a
preloaded response only then (and a same-origin response stays readable without CORS).
"""
import glob
import hashlib
import os
import shutil
import sys

FETCH_OPTIONS = '{credentials:"same-origin"}'
PRELOADED_OPTIONS = '{credentials:"include",mode:"no-cors"}'


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main():
    built, name, page, site = sys.argv[1:]
    module = os.path.join(built, name + ".wasm")
    with open(module, "rb") as data:
        hashed = "%s.%s.wasm" % (name, hashlib.sha256(data.read()).hexdigest()[:12])
    script_path = os.path.join(built, name + ".js")
    script = read(script_path)
    quoted = '"%s.wasm"' % name
    if script.count(quoted) != 1:
        sys.exit("%s: names %s %d times, not once" % (script_path, quoted, script.count(quoted)))
    if FETCH_OPTIONS not in script:
        sys.exit("%s: no fetch with %s" % (script_path, FETCH_OPTIONS))
    for old in glob.glob(os.path.join(site, glob.escape(name) + ".*.wasm")):
        os.remove(old)
    shutil.copyfile(module, os.path.join(site, hashed))
    write(os.path.join(site, name + ".js"),
          script.replace(quoted, '"%s"' % hashed).replace(FETCH_OPTIONS, PRELOADED_OPTIONS))
    write(os.path.join(site, "index.html"), read(page).replace("@MODULE@", hashed))


if __name__ == "__main__":
    main()

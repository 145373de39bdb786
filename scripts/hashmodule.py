#!/usr/bin/env python3
"""Names the web page's module after a hash of its contents, so that a host may let browsers keep
it for good: a changed module is a new address, which the script that loads it names.

    hashmodule.py SITE_DIR NAME      (NAME.wasm becomes NAME.HASH.wasm; NAME.js names it)
"""
import glob
import hashlib
import os
import sys


def main():
    site, name = sys.argv[1:]
    module = os.path.join(site, name + ".wasm")
    with open(module, "rb") as data:
        hashed = "%s.%s.wasm" % (name, hashlib.sha256(data.read()).hexdigest()[:12])
    script_path = os.path.join(site, name + ".js")
    with open(script_path, encoding="utf-8") as source:
        script = source.read()
    quoted = '"%s.wasm"' % name
    if script.count(quoted) != 1:
        sys.exit("%s: names %s %d times, not once" % (script_path, quoted, script.count(quoted)))
    for old in glob.glob(os.path.join(site, glob.escape(name) + ".*.wasm")):
        os.remove(old)
    os.replace(module, os.path.join(site, hashed))
    with open(script_path, "w", encoding="utf-8", newline="\n") as out:
        out.write(script.replace(quoted, '"%s"' % hashed))


if __name__ == "__main__":
    main()

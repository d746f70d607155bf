#!/usr/bin/python3
"""Writes the installable site's service worker for the files beside it: each file's SHA-256,
which the worker checks at install, and the build's name, a hash of the worker and of every
file, so that any change, to index.html alone too, is a new build.
Usage: src/web/build/site_worker.py SITE"""
import base64
import hashlib
import json
import pathlib
import sys

TEMPLATE = pathlib.Path(__file__).resolve().parent.parent / "site/service-worker.js"
WORKER = "service-worker.js"


def write_worker(site):
    site = pathlib.Path(site)
    template = TEMPLATE.read_text(encoding="utf-8")
    build = hashlib.sha256(template.encode("utf-8"))
    files = {}
    for path in sorted(p for p in site.iterdir() if p.is_file() and p.name != WORKER):
        data = path.read_bytes()
        files[path.name] = base64.b64encode(hashlib.sha256(data).digest()).decode("ascii")
        build.update(path.name.encode("utf-8") + b"\0" + data)
    worker = template.replace("@BUILD@", build.hexdigest()[:16], 1).replace("@FILES@", json.dumps(files, indent=2), 1)
    (site / WORKER).write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_worker(sys.argv[1])

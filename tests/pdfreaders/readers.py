#!/usr/bin/python3
"""Which phrases each of the PDF readers voters open the report with finds in a
file exactly as typed: poppler's search (Evince, Okular) and poppler's text,
pdf.js (Firefox) and PDFium (Chrome, Edge), the last two run headless with node
from the packages of package.json (installed here when missing).

    readers.py FILE PHRASES   (PHRASES: a file of one phrase a line, UTF-8)

Prints a JSON object: for each reader the phrases it did not find, and the
text it gives of the file. Poppler's text comes with marks of embedding of its
own around each word (U+202A, U+202B, U+202C), which no file holds: they are
taken out of its text, and nothing else is; the text is told, not searched
("poppler text"), as its search is what its viewers use."""
import json, os, subprocess, sys

import gi

gi.require_version("Poppler", "0.18")
from gi.repository import Gio, Poppler

here = os.path.dirname(os.path.abspath(__file__))


def node_readers(path):
    if not os.path.isdir(os.path.join(here, "node_modules", "pdfjs-dist")):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--silent"], cwd=here,
                       check=True, stdout=subprocess.DEVNULL)
    out = subprocess.run(["node", os.path.join(here, "read.mjs"), path], check=True,
                         capture_output=True).stdout
    return json.loads(out.decode("utf-8"))


def main():
    path, phrases_file = sys.argv[1], sys.argv[2]
    phrases = [p for p in open(phrases_file, encoding="utf-8").read().split("\n") if p]
    doc = Poppler.Document.new_from_file(Gio.File.new_for_path(os.path.abspath(path)).get_uri())
    pages = [doc.get_page(i) for i in range(doc.get_n_pages())]
    own_marks = {0x202A: None, 0x202B: None, 0x202C: None}
    texts = {"poppler": "\n".join(p.get_text().translate(own_marks) for p in pages)}
    node = node_readers(path)
    texts["pdf.js"] = "\n".join(node["pdfjs"])
    texts["PDFium"] = "\n".join(node["pdfium"])
    missed = {"poppler search": [p for p in phrases if not any(pg.find_text(p) for pg in pages)]}
    for reader in ("pdf.js", "PDFium"):
        missed[reader] = [p for p in phrases if p not in texts[reader]]
    print(json.dumps({"missed": missed, "text": texts}, ensure_ascii=False))


main()

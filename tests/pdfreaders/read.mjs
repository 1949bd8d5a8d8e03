// Prints what Firefox's reader (pdf.js) and Chrome's and Edge's (PDFium) give
// as the text of each page of a PDF file: a JSON object of two lists of pages.
//   node read.mjs FILE
import { readFileSync } from "node:fs";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { PDFiumLibrary } from "@hyzyla/pdfium";

const bytes = new Uint8Array(readFileSync(process.argv[2]));

// As pdf.js's find bar sees a page: its items in order, a line's end where
// the item says so.
async function pdfjs() {
  const doc = await getDocument({ data: bytes.slice(), verbosity: 0 }).promise;
  const pages = [];
  for (let i = 1; i <= doc.numPages; ++i) {
    const content = await (await doc.getPage(i)).getTextContent();
    pages.push(content.items.map((item) => item.str + (item.hasEOL ? "\n" : "")).join(""));
  }
  return pages;
}

async function pdfium() {
  const library = await PDFiumLibrary.init();
  const doc = await library.loadDocument(bytes.slice());
  const pages = [];
  for (const page of doc.pages())
    pages.push(page.getText());
  doc.destroy();
  library.destroy();
  return pages;
}

process.stdout.write(JSON.stringify({ pdfjs: await pdfjs(), pdfium: await pdfium() }));

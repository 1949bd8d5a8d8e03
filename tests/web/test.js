// The browser build in Debian's Chromium, headless, from a server on
// 127.0.0.1: a voter signs in with a Persian name typed key by key, unticks
// a criterion, the page is reloaded and he finds it as he left it, and a
// second tab is refused.
// node test.js SITE_FOLDER
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const Name = "سارا";
// The keys of the Persian standard layout that type the name.
const PersianKeys = { "س": ["KeyS", 83], "ا": ["KeyH", 72], "ر": ["KeyV", 86] };

const results = [];
async function check(title, body) {
  try {
    await body();
    results.push([title, null]);
    console.log("ok   " + title);
  } catch (e) {
    results.push([title, e]);
    console.log("FAIL " + title + "\n     " + (e && e.stack ? e.stack : e));
    throw e;
  }
}

// A tab of the site and what a voter does in it.
class Tab {
  constructor(page) {
    this.page = page;
    this.errors = [];
    // The program's main loop leaves main() by an "unwind", which is no fault.
    page.on("pageerror", (e) => { if (String(e && e.message || e) !== "unwind") this.errors.push(e); });
  }

  static async open(browser, url) {
    const tab = new Tab(await browser.newPage());
    await tab.page.goto(url);
    await tab.started();
    return tab;
  }

  // Waits for the program to show its window.
  async started() {
    await this.page.waitForFunction(() => {
      try {
        return JSON.parse(window.gozidar.controls()).length > 0;
      } catch (e) {
        return false; // not yet running
      }
    }, { timeout: 120000, polling: 200 });
  }

  async controls() {
    return JSON.parse(await this.page.evaluate(() => window.gozidar.controls()));
  }

  // The visible control of that name (and class, when given) that paints,
  // waited for; the last of them, the one on top.
  async find(name, cls, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const found = (await this.controls()).filter(
        (c) => c.name === name && (!cls || c.class === cls) && c.w > 0 && c.h > 0);
      if (found.length)
        return found[found.length - 1];
      if (Date.now() > end)
        throw new Error(`no control ${name}${cls ? " (" + cls + ")" : ""} on the page`);
      await sleep(200);
    }
  }

  async showing(form, timeout = 20000) {
    return this.find(form, form, timeout);
  }

  async click(control) {
    await this.page.mouse.click(control.x + control.w / 2, control.y + control.h / 2);
    await sleep(300);
  }

  // A key pressed as the keyboard sends it: key down (with its text), key up.
  async key(key, code, keyCode, text) {
    const cdp = await this.cdp();
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await cdp.send("Input.dispatchKeyEvent", text ? { type: "keyDown", text, unmodifiedText: text, ...base }
                                                 : { type: "rawKeyDown", ...base });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    await sleep(60);
  }

  async cdp() {
    if (!this.session)
      this.session = await this.page.createCDPSession();
    return this.session;
  }

  async typePersian(text) {
    for (const ch of text)
      await this.key(ch, PersianKeys[ch][0], PersianKeys[ch][1], ch);
  }

  async typeDigits(text) {
    for (const ch of text)
      await this.key(ch, "Digit" + ch, 48 + Number(ch), ch);
  }

  async tab() {
    await this.key("Tab", "Tab", 9);
  }

  // Types number into every empty number box of the page, scrolling the
  // list with the wheel to bring each into view.
  async fillEmpty(number) {
    for (let guard = 0; guard < 200; ++guard) {
      const all = await this.controls();
      const empty = all.filter((c) => c.class === "NumericEdit" && c.w > 0 && c.text === "")
        .sort((a, b) => a.y - b.y);
      if (!empty.length)
        return;
      const box = empty[0];
      const list = all.find((c) => c.name === "ScrollBox1" && c.w > 0) || all[0];
      if (box.y < list.y || box.y + box.h > list.y + list.h) {
        await this.page.mouse.move(list.x + list.w / 2, list.y + list.h / 2);
        await this.page.mouse.wheel({ deltaY: box.y < list.y ? -120 : 120 });
        await sleep(150);
        continue;
      }
      await this.click(box);
      await this.typeDigits(number);
      await this.tab();
    }
    await this.screenshot("/tmp/gz-stuck.png");
    throw new Error("the number boxes stay empty");
  }

  async enter() {
    await this.key("Enter", "Enter", 13, "\r");
    await sleep(500);
  }

  async signIn(name) {
    await this.showing("TLoginForm", 30000);
    await this.click(await this.find("RzEdit1", "QLineEdit"));
    await this.typePersian(name);
    assert.strictEqual((await this.find("RzEdit1", "QLineEdit")).text, name, "the name box holds the name typed");
    await this.enter();
    await this.showing("TMainMenuForm");
  }

  // The next arrow, by its key.
  async next() {
    await this.key("PageDown", "PageDown", 34);
    await sleep(500);
  }

  // The row boxes of the criteria or the candidates page, in row order.
  async rowBoxes() {
    const all = await this.controls();
    const list = all.find((c) => c.name === "ScrollBox1" && c.w > 0);
    const inside = (c) => c.x >= list.x && c.y >= list.y && c.x + c.w <= list.x + list.w &&
                          c.y + c.h <= list.y + list.h;
    return all.filter((c) => c.class === "QCheckBox" && c.w > 0 && inside(c))
      .sort((a, b) => a.y - b.y || b.x - a.x);
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
}

// The colours at points of a screenshot (PNG in base64), read by the browser.
async function pixels(page, png, points) {
  return page.evaluate(async (data, at) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const canvas = document.createElement("canvas");
    canvas.width = img.width;
    canvas.height = img.height;
    const g = canvas.getContext("2d");
    g.drawImage(img, 0, 0);
    return at.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data));
  }, png, points);
}

async function main() {
  const site = process.argv[2];
  const shots = process.env.GOZIDAR_WEB_SHOTS; // a folder for the README's pictures, when given
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "gozidar-chromium-"));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "gozidar-downloads-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile];
  if (process.getuid && process.getuid() === 0)
    args.push("--no-sandbox"); // Chromium's sandbox refuses to run as root
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                           args, defaultViewport: { width: 1000, height: 700 } });
  try {
    const tab = await Tab.open(browser, url);
    let unticked;
    await check("the login page paints", async () => {
      await tab.showing("TLoginForm", 30000);
      const png = await tab.page.screenshot();
      assert.ok(png.length > 20000, "the screenshot shows the page, not a blank");
      if (shots)
        await tab.screenshot(path.join(shots, "web-login.png"));
    });
    await check("a Persian name typed key by key signs in", () => tab.signIn(Name));
    await check("a criterion unticked on the criteria page", async () => {
      await tab.click(await tab.find("RzPanel2")); // the introduction opens the way
      await tab.showing("TAboutForm");
      await tab.next();
      await tab.showing("TCriteriaEditForm");
      const boxes = await tab.rowBoxes();
      if (shots)
        await tab.screenshot(path.join(shots, "web-criteria.png"));
      assert.ok(boxes.length >= 3, "suggested criteria are listed");
      unticked = boxes[boxes.length - 1];
      assert.strictEqual(unticked.checked, true, "the suggestions start ticked");
      await tab.click(unticked);
      const after = await tab.rowBoxes();
      assert.strictEqual(after[after.length - 1].checked, false, "the box is unticked");
    });
    await check("after a reload the same name signs in, the criterion still unticked", async () => {
      await tab.page.reload();
      await tab.started();
      await tab.signIn(Name);
      await tab.click(await tab.find("RzPanel1"));
      await tab.showing("TCriteriaEditForm");
      const boxes = await tab.rowBoxes();
      assert.strictEqual(boxes[boxes.length - 1].text, unticked.text, "the same rows");
      assert.strictEqual(boxes[boxes.length - 1].checked, false, "the criterion stayed unticked");
      assert.strictEqual(boxes[0].checked, true, "the others stayed ticked");
    });
    await check("a second tab is refused with the program's message", async () => {
      // The program waits in its message there: nothing may call into it
      // then, so the tab is read from its pixels.
      const second = await browser.newPage();
      await second.goto(url);
      await second.waitForFunction(() => document.getElementById("status").hidden, { timeout: 120000 });
      await sleep(4000);
      const shot = await second.screenshot({ encoding: "base64" });
      if (shots)
        await second.screenshot({ path: path.join(shots, "web-second-tab.png") });
      const [dialog, around] = await pixels(second, shot, [[500, 340], [150, 100]]);
      await second.close();
      assert.ok(dialog[0] > 150 && dialog[2] < 100, "the message dialog in the middle: " + dialog);
      assert.ok(around[0] < 90, "no page of the program around it: " + around);
    });
    await check("the report downloads as a PDF with the voter's name", async () => {
      await tab.next();
      await tab.showing("TCandidaEditForm");
      await tab.next();
      await tab.showing("TCriteriaWeightingForm");
      await tab.fillEmpty("10");
      await tab.next();
      await tab.showing("TAssessmentEditForm");
      for (let guard = 0; guard < 30; ++guard) {
        await tab.fillEmpty("12");
        const more = (await tab.controls()).find((c) => c.name === "nextButton" && c.w > 0);
        if (!more)
          break;
        await tab.click(more);
      }
      if (shots)
        await tab.screenshot(path.join(shots, "web-scores.png"));
      await tab.next();
      await tab.showing("TResultListForm");
      if (shots)
        await tab.screenshot(path.join(shots, "web-result.png"));
      const cdp = await tab.cdp();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await tab.click(await tab.find("ReportLink"));
      // The question waits in its dialog, where nothing may call into the
      // program: its first button, "save", has the focus.
      await sleep(1500);
      if (shots)
        await tab.screenshot(path.join(shots, "web-report-choice.png"));
      await tab.enter();
      let files = [];
      for (let i = 0; i < 100 && !files.some((f) => f.endsWith(".pdf")); ++i) {
        await sleep(200);
        files = fs.readdirSync(downloads);
      }
      const pdf = files.find((f) => f.endsWith(".pdf"));
      assert.ok(pdf, "a PDF downloaded: " + files.join(", "));
      const bytes = fs.readFileSync(path.join(downloads, pdf));
      assert.strictEqual(bytes.subarray(0, 5).toString(), "%PDF-");
      const text = execFileSync("pdftotext", [path.join(downloads, pdf), "-"]).toString();
      assert.ok(text.includes(Name), "the voter's name in the report: " + text.slice(0, 300));
    });
    await check("no script error in the page", async () => {
      assert.deepStrictEqual(tab.errors.map(String), []);
    });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(downloads, { recursive: true, force: true });
  }
}

module.exports = { Tab, pixels };

if (require.main === module)
  main().then(() => {
    console.log(`${results.length} passed, 0 failed`);
  }, (e) => {
    if (!results.some((r) => r[1]))
      console.log("FAIL " + (e && e.stack ? e.stack : e));
    const failed = results.filter((r) => r[1]).length || 1;
    console.log(`${results.length - results.filter((r) => r[1]).length} passed, ${failed} failed`);
    process.exit(1);
  });

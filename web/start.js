// Starts the program in the page: checks what the browser must have, takes the
// site's lock (one tab of the program at a time), downloads the program and
// the delivered files with a progress line, mounts the site's storage at
// /gozidar with what earlier visits kept, and runs the program in #screen.
"use strict";

(function () {
  const frame = document.getElementById("frame");
  const status = document.getElementById("status");
  const line = document.getElementById("line");
  const progress = document.getElementById("progress");

  // The 800x610 program in the middle of the window, smaller where the
  // window is smaller, never cut.
  function fit() {
    const scale = Math.min(1, window.innerWidth / 800, window.innerHeight / 610);
    frame.style.transform = "scale(" + scale + ") translate(-50%, -50%)";
    frame.dataset.scale = String(scale);
  }
  window.addEventListener("resize", fit);
  fit();

  // Tab and Shift+Tab move the focus among the program's controls; the
  // browser's own move would take the keyboard away from the program.
  window.addEventListener("keydown", (e) => {
    if (e.key === "Tab")
      e.preventDefault();
  }, true);

  function fail(text) {
    status.classList.add("failed");
    status.hidden = false;
    line.textContent = text;
  }

  function persianPercent(n) {
    return String(n).replace(/[0-9]/g, (d) => "۰۱۲۳۴۵۶۷۸۹"[d]) + "٪";
  }

  // Whether the site may keep its data: a private window may refuse it.
  function storageWorks() {
    return new Promise((resolve) => {
      if (!window.indexedDB)
        return resolve(false);
      let request;
      try {
        request = indexedDB.open("gozidar-check");
      } catch (e) {
        return resolve(false);
      }
      request.onsuccess = () => { request.result.close(); resolve(true); };
      request.onerror = () => resolve(false);
    });
  }

  // Resolves to true when this tab holds the site's lock, kept as long as
  // the tab is open; false when another tab has it.
  function takeLock() {
    if (!navigator.locks)
      return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request("gozidar", { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      });
    });
  }

  // Downloads the files, the progress line counting their bytes together.
  async function download(urls) {
    const responses = await Promise.all(urls.map((url) => fetch(url)));
    for (const r of responses)
      if (!r.ok)
        throw new Error(r.url + ": " + r.status);
    const total = responses.reduce((sum, r) => sum + Number(r.headers.get("Content-Length") || 0), 0);
    let done = 0;
    return Promise.all(responses.map(async (r) => {
      const reader = r.body.getReader();
      const parts = [];
      for (;;) {
        const { done: end, value } = await reader.read();
        if (end)
          break;
        parts.push(value);
        done += value.length;
        if (total > 0) {
          const percent = Math.min(100, Math.floor((100 * done) / total));
          progress.value = percent;
          line.textContent = "نرم افزار گزیدار بارگذاری می‌شود… " + persianPercent(percent);
        }
      }
      const bytes = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      return bytes;
    }));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src));
      document.body.appendChild(script);
    });
  }

  async function start() {
    if (typeof WebAssembly !== "object")
      return fail("این مرورگر WebAssembly ندارد؛ نرم افزار گزیدار را در مرورگر تازه‌تری باز کنید.");
    if (!(await storageWorks()))
      return fail("این مرورگر به نرم افزار گزیدار اجازه نگه‌داشتن داده‌ها را نمی‌دهد؛ " +
                  "آن را در پنجره‌ای که خصوصی نیست باز کنید.");
    const held = await takeLock();
    const [wasm, db, text, qm] = await download(
      ["gozidar.wasm", "DB/gozidar.db", "DB/text.data", "translations/qtbase_fa.qm"]);
    await loadScript("gozidar.js");
    line.textContent = "نرم افزار گزیدار آغاز می‌شود…";
    window.gozidar = await createQtAppInstance({
      thisProgram: "/gozidar",
      wasmBinary: wasm.buffer,
      qtContainerElements: [document.getElementById("screen")],
      gozidarLockHeld: held,
      preRun: [(module) => {
        const FS = module.FS;
        FS.mkdir("/delivered");
        FS.writeFile("/delivered/gozidar.db", db);
        FS.writeFile("/delivered/text.data", text);
        FS.mkdir("/translations");
        FS.writeFile("/translations/qtbase_fa.qm", qm);
        FS.mkdir("/gozidar");
        FS.mount(FS.filesystems.IDBFS, {}, "/gozidar");
        module.addRunDependency("gozidar-storage");
        FS.syncfs(true, (err) => {
          if (err)
            console.error("gozidar: the site's storage could not be read", err);
          module.removeRunDependency("gozidar-storage");
        });
      }],
      onRuntimeInitialized: () => { status.hidden = true; },
      onAbort: () => fail("نرم افزار گزیدار در این مرورگر از کار افتاد؛ صفحه را دوباره باز کنید."),
    });
  }

  start().catch((e) => {
    console.error(e);
    fail("بارگذاری نرم افزار گزیدار ممکن نشد؛ صفحه را دوباره باز کنید.");
  });
})();

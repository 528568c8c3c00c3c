// Headless Chromium (the system's), driven over the DevTools protocol by
// puppeteer-core, with a page of the size of a phone held upright and touch.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The browser: CHROMIUM names it, else chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set CHROMIUM to the browser's path)");
}

// Starts a browser with an empty profile of its own; `webgl` false starts
// it with WebGL turned off. WebGL is drawn in software: by SwiftShader with
// the GPU process's GPU off, or (`rasteriser: "llvmpipe"`, for comparing
// with the native game) by Mesa's llvmpipe through EGL, as the native
// game's offscreen window is. `env` is added to the browser's environment.
export async function launch({ webgl = true, rasteriser = "swiftshader", extraArgs = [], env = {} } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "slicefield-chromium-"));
  const args = [
    "--headless", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--ignore-gpu-blocklist", "--autoplay-policy=user-gesture-required",
  ];
  if (rasteriser === "llvmpipe") args.push("--use-angle=gl-egl");
  else args.push("--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader");
  if (!webgl) args.push("--disable-webgl", "--disable-webgl2");
  args.push(...extraArgs);
  // Chromium's sandbox will not start as root; users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, env: { ...process.env, ...env }, ignoreDefaultArgs: ["--headless=new"], defaultViewport: PHONE, protocolTimeout: 180000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The page server (scripts/serve-web.mjs) on a free port of 127.0.0.1.
export async function serve(dir) {
  const root = resolve(dir);
  if (!existsSync(join(root, "slicefield.wasm"))) throw new Error(`no browser build in ${root}: run make web`);
  const server = spawn(process.execPath, [resolve("scripts/serve-web.mjs"), "--dir", root, "--host", "127.0.0.1", "--port", "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((ok, fail) => {
    server.stdout.once("data", (chunk) => {
      const m = /http:\/\/[^\s]+/.exec(String(chunk));
      m ? ok(m[0]) : fail(new Error(String(chunk)));
    });
    server.once("exit", (code) => fail(new Error(`server exited with ${code}`)));
  });
  return { url, stop: () => server.kill() };
}

// Opens the game (on a page of `viewport`, the upright phone unless said)
// and collects its log (what it writes to stderr). `browser` may be a
// browser context of its own (empty storage and cache); `beforeLoad`, if
// given, runs in the page before its own scripts.
export async function openGame(browser, url, viewport = PHONE, { beforeLoad } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const userAgent = await (browser.userAgent ? browser : browser.browser()).userAgent();
  await page.emulate({ viewport, userAgent });
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.goto(url, { waitUntil: "load" });
  return { page, log };
}

export async function waitForLog(log, pattern, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    const line = log.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() - start > timeoutMs) throw new Error(`no log line like ${pattern} in ${timeoutMs} ms; log:\n${log.join("\n")}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

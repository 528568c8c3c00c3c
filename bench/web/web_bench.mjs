// The browser build against its floors, both sides alternating in one run:
//   frame:  a level's frame in the browser against the native game's at the
//           same pixel size (1170x2532: 390x844 at device scale 3), both on
//           Mesa's llvmpipe, the bot playing level 1 in each;
//   start:  page opened to the first menu frame, against a page that opens
//           a WebGL 2 canvas and draws once;
//   bytes:  what the first load transfers, compressed as served.
// Run from the repository after `make web` and `make build`:
//   node bench/web/web_bench.mjs [rounds]
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve, openGame, waitForLog } from "../../web/test/browser.mjs";

const rounds = Number(process.argv[2] ?? 3);
const SHORT = 60, LONG = 360;  // frames; their difference cancels the start
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

copyFileSync("bench/web/empty_webgl2.html", "build/web/empty_webgl2.html");
const server = await serve("build/web");
// Mesa's llvmpipe draws both sides of the frame figure (the start and the
// load are the same on either rasteriser).
// Frames are not held to the display's rate either, as the native game's
// offscreen window's are not: each side draws as fast as it can.
const browser = await launch({ rasteriser: "llvmpipe", extraArgs: ["--disable-gpu-vsync", "--disable-frame-rate-limit"] });

async function browserRun(query, until) {
  const t0 = performance.now();
  const { page, log } = await openGame(browser, server.url + query);
  await waitForLog(log, until, 600000);
  const ms = performance.now() - t0;
  await page.close();
  return ms;
}

function nativeRun(frames) {
  const save = mkdtempSync(join(tmpdir(), "slicefield-bench-"));
  const t0 = performance.now();
  execFileSync("build/release/app/slicefield", ["--autoplay", "--level", "0", "--frames", String(frames),
    "--window-size", "1170x2532", "--save-dir", save], { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
  const ms = performance.now() - t0;
  rmSync(save, { recursive: true, force: true });
  return ms;
}

const web = [], native = [], start = [], floor = [];
for (let r = 0; r < rounds; ++r) {
  const q = (n) => `?autoplay&level=0&frames=${n}`;
  web.push(((await browserRun(q(LONG), /Stopped after/)) - (await browserRun(q(SHORT), /Stopped after/))) / (LONG - SHORT));
  native.push((nativeRun(LONG) - nativeRun(SHORT)) / (LONG - SHORT));
  start.push(await browserRun("", /\[page\] scene Menu shown/));
  floor.push(await browserRun("empty_webgl2.html", /drawn/));
}

// Bytes of the first load: every response's encoded (compressed) length.
const { page } = await openGame(browser, server.url).then(async (g) => { await g.page.close(); return { page: await browser.newPage() }; });
const cdp = await page.createCDPSession();
await cdp.send("Network.enable");
let bytes = 0;
cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
const log = [];
page.on("console", (m) => log.push(m.text()));
await page.goto(server.url, { waitUntil: "load" });
await waitForLog(log, /Screen native frame rate/, 60000);
await new Promise((r) => setTimeout(r, 1000));

const f = (x) => x.toFixed(1);
console.log(`frame: browser ${f(median(web))} ms, native ${f(median(native))} ms, ratio ${(median(web) / median(native)).toFixed(2)} (goal <= 1.5)`);
console.log(`start: browser ${f(median(start))} ms, empty WebGL 2 page ${f(median(floor))} ms, ratio ${(median(start) / median(floor)).toFixed(2)} (goal <= 2)`);
console.log(`first load: ${(bytes / 1e6).toFixed(2)} MB transferred (goal <= 8)`);
await browser.close();
server.stop();

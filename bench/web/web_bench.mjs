// The browser build against its floors, both sides alternating in one run:
//   frame:  the processor time of a level's frame in the browser (every
//           Chromium process: the page's, the GPU process's rasteriser
//           threads, the browser's compositing) against the native game's
//           (its process, rasteriser threads included), at the same pixel
//           size (1170x2532: 390x844 at device scale 3), both on Mesa's
//           llvmpipe, the bot playing level 1 in each;
//   start:  page opened to the first menu frame, against a page that opens
//           a WebGL 2 canvas and draws once;
//   bytes:  what the first load transfers, compressed as served;
// and the browser's own floor of a frame: a canvas of the game's size
// cleared every frame (cleared_webgl2.html), nothing else drawn. The
// browser's frame is also split by process: the GPU process (where
// llvmpipe draws and the page is composited), the page's, the browser's.
// Both sides are paced to 60 frames a second, as a player sees them (the
// browser by its animation frames, the native game by its frame limiter
// on a display of unknown rate), so wall time per frame says only whether
// a side keeps up; the work a frame costs is the processor time it takes.
// Run from the repository after `make web` and `make build`:
//   node bench/web/web_bench.mjs [rounds] [--against DIR]
// DIR: another browser build (a copy of build/web from before a change),
// measured alternating with build/web in the same run.
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve, waitForLog, PHONE } from "../../web/test/browser.mjs";

const args = process.argv.slice(2);
const againstAt = args.indexOf("--against");
const against = againstAt >= 0 ? args.splice(againstAt, 2)[1] : null;
const rounds = Number(args[0] ?? 3);
const SHORT = 60, LONG = 360;  // frames; their difference cancels the start
const SIZE = { width: 1170, height: 2532 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
// Both sides on the same rasteriser: Mesa picks llvmpipe for the native
// game's EGL and for Chromium's GPU process (ANGLE on EGL) alike.
const rasteriserEnv = { GALLIUM_DRIVER: "llvmpipe" };
// EGL's debug log names the driver it loads (swrast_dri.so holds llvmpipe).
const nativeEnv = { ...process.env, ...rasteriserEnv, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy", EGL_LOG_LEVEL: "debug" };

const builds = [{ name: "build/web", dir: "build/web" }];
if (against) builds.push({ name: against, dir: against });
for (const b of builds) {
  for (const page of ["empty_webgl2.html", "cleared_webgl2.html"]) copyFileSync(`bench/web/${page}`, join(b.dir, page));
  b.server = await serve(b.dir);
}
const browser = await launch({ rasteriser: "llvmpipe", env: rasteriserEnv });
const browserPid = browser.process().pid;

// Seconds of processor time (user and system) of the browser and every
// process under it, from /proc, in all and by kind of process (Chromium's
// --type: "gpu-process", "renderer" for the page, none for the browser).
const ticksPerSecond = 100;
function browserCpuSeconds() {
  const parent = new Map(), ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${entry}/stat`, "latin1"); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  const byKind = {};
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p !== browserPid) continue;
      let kind = "browser";
      try { kind = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, "latin1"))?.[1] ?? kind; } catch {}
      byKind[kind] = (byKind[kind] ?? 0) + t / ticksPerSecond;
      total += t;
      break;
    }
  }
  return { total: total / ticksPerSecond, byKind };
}
const kindsMs = (a, b) => Object.fromEntries([...new Set([...Object.keys(a.byKind), ...Object.keys(b.byKind)])]
  .map((k) => [k, ((b.byKind[k] ?? 0) - (a.byKind[k] ?? 0)) * 1000]));

// Each run in a context of its own: a first visit, with nothing stored or
// cached, as the floor's page is. The time runs from asking for the page to
// the moment the page wrote the awaited line (the time stamp its console
// gives it, on the same clock), so how often the log is looked at adds
// nothing.
async function browserRun(url, until, checks = false) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  const cdp = await page.createCDPSession();
  await cdp.send("Runtime.enable");
  const log = [];
  const seen = new Promise((resolve) => {
    cdp.on("Runtime.consoleAPICalled", (e) => {
      const text = e.args.map((a) => a.value ?? a.description ?? "").join(" ");
      log.push(text);
      if (until.test(text)) resolve({ text, at: e.timestamp });
    });
  });
  const cpu0 = browserCpuSeconds();
  const t0 = Date.now();
  await page.goto(url, { waitUntil: "load" });
  let timer;
  const line = await Promise.race([seen, new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`no log line like ${until}; log:\n${log.join("\n")}`)), 600000);
  })]);
  clearTimeout(timer);
  const ms = line.at - t0;
  const cpu1 = browserCpuSeconds();
  const cpuMs = (cpu1.total - cpu0.total) * 1000;
  const kinds = kindsMs(cpu0, cpu1);
  let shown = null;
  if (checks) {
    shown = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const gl = document.createElement("canvas").getContext("webgl2");
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      return { size: `${c.width}x${c.height}`, renderer: gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) };
    });
  }
  await context.close();
  return { ms, cpuMs, kinds, line: line.text, seen: shown };
}

function nativeRun(frames) {
  const save = mkdtempSync(join(tmpdir(), "slicefield-bench-"));
  const t0 = performance.now();
  // The shell's `times` gives its children's processor time.
  const out = execFileSync("bash", ["-c", '"$@" 2>&1 | grep -E "Stopped after|dlopen"; times', "bench",
    "build/release/app/slicefield", "--autoplay", "--level", "0", "--frames", String(frames),
    "--window-size", `${SIZE.width}x${SIZE.height}`, "--save-dir", save], { env: nativeEnv, encoding: "utf8" });
  const ms = performance.now() - t0;
  rmSync(save, { recursive: true, force: true });
  const [user, sys] = [...out.trim().split("\n").pop().matchAll(/(\d+)m([\d.]+)s/g)].map((m) => Number(m[1]) * 60 + Number(m[2]));
  return { ms, cpuMs: (user + sys) * 1000, out };
}

// One frame's figures from a long and a short run: the start cancels.
const perFrame = (long, short) => ({
  ms: (long.ms - short.ms) / (LONG - SHORT),
  cpuMs: (long.cpuMs - short.cpuMs) / (LONG - SHORT),
  kinds: long.kinds && Object.fromEntries(Object.entries(long.kinds)
    .map(([k, ms]) => [k, (ms - (short.kinds[k] ?? 0)) / (LONG - SHORT)])),
});
const stopped = (n) => new RegExp(`Stopped after ${n} frames`);

const native = [], nativeWall = [], canvasFloor = [];
for (const b of builds) Object.assign(b, { frame: [], wall: [], frameRatio: [], kinds: [], start: [], floor: [], startRatio: [] });
let nativeSeen = "";
for (let r = 0; r < rounds; ++r) {
  // Native first in odd rounds, second in even ones: a drift of the
  // machine's load falls on both sides.
  const order = r % 2 ? ["builds", "native"] : ["native", "builds"];
  let n = null;
  const web = new Map();
  for (const side of order) {
    if (side === "native") {
      const long = nativeRun(LONG), short = nativeRun(SHORT);
      nativeSeen = long.out;
      if (!stopped(LONG).test(long.out) || !stopped(SHORT).test(short.out)) throw new Error(`native run cut short:\n${long.out}`);
      n = perFrame(long, short);
      continue;
    }
    for (const b of builds) {
      const q = (frames) => `${b.server.url}?autoplay&level=0&frames=${frames}`;
      const long = await browserRun(q(LONG), stopped(LONG), r === 0);
      const short = await browserRun(q(SHORT), stopped(SHORT));
      if (r === 0) b.seen = long.seen;
      web.set(b, perFrame(long, short));
    }
  }
  // The browser's own cost of a frame: a canvas cleared every frame.
  const floorBuild = builds[0];
  const q = (frames) => `${floorBuild.server.url}cleared_webgl2.html?frames=${frames}`;
  canvasFloor.push(perFrame(await browserRun(q(LONG), stopped(LONG)), await browserRun(q(SHORT), stopped(SHORT))).cpuMs);
  native.push(n.cpuMs);
  nativeWall.push(n.ms);
  for (const b of builds) {
    const w = web.get(b);
    b.frame.push(w.cpuMs);
    b.kinds.push(w.kinds);
    b.wall.push(w.ms);
    b.frameRatio.push(w.cpuMs / n.cpuMs);
  }
  // The start and its floor, alternating too.
  for (const b of builds) {
    const start = (await browserRun(b.server.url, /\[page\] scene Menu shown/)).ms;
    const floor = (await browserRun(b.server.url + "empty_webgl2.html", /drawn/)).ms;
    b.start.push(start);
    b.floor.push(floor);
    b.startRatio.push(start / floor);
  }
}

// Bytes of the first load: every response's encoded (compressed) length.
async function firstLoadBytes(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  await page.goto(url, { waitUntil: "load" });
  await waitForLog(log, /Screen native frame rate/, 60000);
  await new Promise((r) => setTimeout(r, 1000));
  await context.close();
  return bytes;
}

const f = (x) => x.toFixed(1);
const range = (xs) => `${Math.min(...xs).toFixed(2)}-${Math.max(...xs).toFixed(2)}`;
console.log(`${rounds} rounds; medians, ratios taken round by round (their range in brackets)`);
const driver = /dlopen\(([^)]*)\)/.exec(nativeSeen);
console.log(`native: Mesa's ${driver ? driver[1] : "(no driver line)"} with GALLIUM_DRIVER=llvmpipe, window ${SIZE.width}x${SIZE.height}`);
console.log(`browser's floor of a frame (a canvas cleared every frame): ${f(median(canvasFloor))} ms of processor time`);
for (const b of builds) {
  console.log(`== ${b.name}`);
  console.log(`browser: ${b.seen.renderer}, canvas ${b.seen.size}`);
  console.log(`frame: browser ${f(median(b.frame))} ms, native ${f(median(native))} ms of processor time, ratio ${median(b.frameRatio).toFixed(2)} [${range(b.frameRatio)}] (goal <= 1.5)`);
  const kind = (k) => f(median(b.kinds.map((x) => x[k] ?? 0)));
  console.log(`       of the browser's: GPU process ${kind("gpu-process")} ms, page ${kind("renderer")} ms, browser ${kind("browser")} ms`);
  console.log(`       wall time a frame: browser ${f(median(b.wall))} ms, native ${f(median(nativeWall))} ms (16.7 at 60 a second)`);
  console.log(`       the browser's frame less its floor: ${f(median(b.frame) - median(canvasFloor))} ms, ${((median(b.frame) - median(canvasFloor)) / median(native)).toFixed(2)} of native`);
  console.log(`start: browser ${f(median(b.start))} ms, empty WebGL 2 page ${f(median(b.floor))} ms, ratio ${median(b.startRatio).toFixed(2)} [${range(b.startRatio)}] (goal <= 2)`);
  console.log(`first load: ${((await firstLoadBytes(b.server.url)) / 1e6).toFixed(2)} MB transferred (goal <= 8)`);
}
await browser.close();
for (const b of builds) b.server.stop();

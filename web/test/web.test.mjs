// The browser build as a player meets it on a phone held upright (390x844,
// device scale 3, touch), in headless Chromium with software WebGL.
// Run by `make web-test` after `make web`.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, serve, openGame, waitForLog, PHONE } from "./browser.mjs";
import { decodePng, countColour } from "./png.mjs";

const BACKGROUND = [26, 36, 56];    // the menu's backdrop
const TITLE = [255, 217, 102];      // the title's gold
const OPEN_LEVEL = [51, 69, 115];   // an open level's button
const STAR = [255, 205, 40];        // an earned star (one not earned is grey)
const REFUSED = "Slicefield is already open in another tab or window. Close it there to play here.";

let server;
let browser;
before(async () => {
  server = await serve("build/web");
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function started(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state === "playing", { timeout: 60000 });
  // A few frames for the first scene to settle.
  await sleep(1500);
}

async function picture(page) {
  return decodePng(await page.screenshot({ type: "png" }));
}

// Closes the page and lets its tab's lock go before the next one opens.
async function closed(page) {
  await page.close();
  await sleep(300);
}

test("the page shows the menu, filling the phone's screen", async () => {
  const { page, log } = await openGame(browser, server.url);
  await started(page);
  const shot = await picture(page);
  assert.equal(shot.width, PHONE.width * PHONE.deviceScaleFactor);
  assert.equal(shot.height, PHONE.height * PHONE.deviceScaleFactor);
  // The canvas covers the page to its corners (the page itself is black).
  for (const [x, y] of [[2, 2], [shot.width - 3, 2], [2, shot.height - 3], [shot.width - 3, shot.height - 3]])
    assert.deepEqual(shot.at(x, y), BACKGROUND, `corner ${x},${y}`);
  // The title across the top, the first level open above the bottom row.
  assert.ok(countColour(shot, TITLE, { left: 0.2, right: 0.8, top: 0, bottom: 0.06 }, 6) > 3000, "title");
  assert.ok(countColour(shot, OPEN_LEVEL, { left: 0.3, right: 0.7, top: 0.84, bottom: 0.93 }, 4) > 40000, "level 1");
  assert.ok(!log.some((l) => /page error|\[error\]/.test(l)), log.join("\n"));
  // The page is told when the menu is up (the start's benchmark waits for it).
  await waitForLog(log, /\[page\] scene Menu shown/, 10000);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.scene), "Menu");
  await closed(page);
});

test("sound waits for the first touch and plays from it", async () => {
  // A phone's browser keeps every sound context of a page suspended until
  // the player touches it; headless Chromium lets them run, so the page's
  // contexts are made to begin suspended here, as a phone's do.
  const { page, log } = await openGame(browser, server.url, PHONE, {
    beforeLoad: () => {
      const Context = window.AudioContext;
      window.AudioContext = function (...args) {
        const context = new Context(...args);
        context.suspend();
        return context;
      };
    },
  });
  try {
    await started(page);
    const state = () => page.evaluate(() => window.Module.SDL2.audioContext?.state ?? "none");
    assert.equal(await state(), "suspended");
    await page.touchscreen.tap(195, 20);  // the title: nothing there to press
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", { timeout: 10000 });
    assert.ok(!log.some((l) => /page error|\[error\]/.test(l)), log.join("\n"));
  } finally {
    await closed(page);
  }
});

test("touches open level 1 from the menu and play it to its results", async () => {
  const { page, log } = await openGame(browser, server.url);
  await started(page);
  const tap = (x, y) => page.touchscreen.tap(x, y);
  await tap(195, 748);  // level 1's button
  await sleep(1000);
  await tap(195, 580);  // its panel's Play
  await waitForLog(log, /CursorController/, 20000);
  await sleep(1000);
  await tap(195, 590);  // the tutorial page's Play
  // Taps across the field while the level runs; each reaches the game.
  const before = log.filter((l) => /OnPointerRelease called/.test(l)).length;
  for (let i = 0; i < 12; ++i) {
    await tap(100 + (i % 4) * 60, 300 + Math.floor(i / 4) * 120);
    await sleep(250);
  }
  const released = log.filter((l) => /OnPointerRelease called/.test(l)).length - before;
  assert.ok(released >= 12, `the game saw ${released} of 12 taps`);
  // Software WebGL draws a phone's 1170x2532 pixels at some 14 frames a
  // second, and the game's clock takes at most one step a frame: its 35
  // seconds take about two minutes here.
  await waitForLog(log, /Game Over!/, 300000);
  await closed(page);
});

test("the browser's back gesture pauses the level, as Escape does, and the pause asks for fullscreen", async () => {
  const { page } = await openGame(browser, server.url + "?level=0");
  await started(page);
  await page.touchscreen.tap(195, 590);  // the tutorial page's Play
  await sleep(3000);
  const brightness = (shot) => shot.at(Math.round(shot.width * 0.05), Math.round(shot.height * 0.3)).reduce((a, b) => a + b);
  const playing = brightness(await picture(page));
  const address = page.url();
  await page.evaluate(() => history.back());
  await sleep(2000);
  // The pause panel dims the field behind it.
  const paused = brightness(await picture(page));
  assert.ok(paused < 0.6 * playing, `field brightness ${playing} -> ${paused}`);
  assert.equal(page.url(), address);

  // The pause's Fullscreen button. A page may only go fullscreen inside a
  // touch's own handler, so the request leaves at the next touch; headless
  // Chromium may still refuse it, so what is checked is that it was asked.
  await page.evaluate(() => {
    window.fullscreenAsked = [];
    const ask = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...args) {
      window.fullscreenAsked.push(this.id || this.tagName);
      return ask.apply(this, args);
    };
  });
  await page.touchscreen.tap(258, 584);  // Fullscreen, beside Sound on the panel's last row
  await sleep(1000);
  await page.touchscreen.tap(40, 120);   // the shade: nothing there to press
  await sleep(1000);
  assert.deepEqual(await page.evaluate(() => window.fullscreenAsked), ["canvas"]);
  await closed(page);
});

test("the bot earns a star, the progress is kept across a reload, a second tab is refused", async () => {
  const { page, log } = await openGame(browser, server.url + "?autoplay");
  await started(page);
  await waitForLog(log, /Autoplay: back at the menu; open levels: 1, 2/, 400000);
  await page.waitForFunction(() => document.documentElement.dataset.state === "stopped", { timeout: 20000 });
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("slicefield-progress")));
  assert.ok(stored.values.Stars >= 1, JSON.stringify(stored));

  // The same page again, without the bot: level 1 shows its star, level 2 is open.
  await page.goto(server.url, { waitUntil: "load" });
  await started(page);
  const shot = await picture(page);
  assert.ok(countColour(shot, STAR, { left: 0.3, right: 0.7, top: 0.88, bottom: 0.93 }, 6) > 300, "level 1's star");
  assert.ok(countColour(shot, STAR, { left: 0.74, right: 1, top: 0, bottom: 0.06 }, 6) > 300, "the star count");
  assert.ok(countColour(shot, OPEN_LEVEL, { left: 0.48, right: 0.76, top: 0.75, bottom: 0.81 }, 4) > 20000, "level 2 open");

  // While it plays, another tab of the game is turned away.
  const second = await openGame(browser, server.url);
  await second.page.waitForFunction(() => document.documentElement.dataset.state === "message", { timeout: 20000 });
  assert.equal(await second.page.$eval("#message", (m) => m.textContent), REFUSED);
  assert.ok(!second.log.some((l) => /Screen native frame rate/.test(l)), "the second tab did not start the game");
  await closed(second.page);
  await closed(page);
});

test("a game that cannot start says why on the page instead of loading for ever", async () => {
  for (const [query, reason] of [
    ["?level=abc", "--level must be a whole number, such as 3"],
    ["?level=99", "--level 99 is beyond the level set"],
  ]) {
    const { page } = await openGame(browser, server.url + query);
    try {
      // "Loading…" shows first, in the same place.
      await page.waitForFunction(() => !/^Loading/.test(document.getElementById("message").textContent), { timeout: 30000 });
      assert.equal(await page.$eval("#message", (m) => m.textContent), `The game could not start: ${reason}`);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.state), "message");
    } finally {
      await closed(page);
    }
  }
});

test("a browser without WebGL 2 shows a message instead of the game", async () => {
  const plain = await launch({ webgl: false });
  try {
    const { page } = await openGame(plain, server.url);
    await page.waitForFunction(() => document.documentElement.dataset.state === "message", { timeout: 20000 });
    assert.match(await page.$eval("#message", (m) => m.textContent), /needs WebGL 2/);
  } finally {
    await plain.close();
  }
});

test("a browser that refuses storage plays on and says the progress could not be saved", async () => {
  const refusing = await launch();
  try {
    const page = await refusing.newPage();
    // As a private window whose storage is full from the start.
    await page.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    });
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    await page.goto(server.url + "?autoplay", { waitUntil: "load" });
    await waitForLog(log, /Key-value store flush failed: the page's storage \("slicefield-progress"\) refused the write \(QuotaExceededError\)/, 400000);
    await waitForLog(log, /Autoplay: back at the menu; open levels: 1, 2/, 400000);
    assert.equal(await page.evaluate(() => localStorage.getItem("slicefield-progress")), null);
  } finally {
    await refusing.close();
  }
});

// Pictures of the browser build on a phone held upright (390x844) and on its
// side (844x390), both at device scale 3: the menu, a level with all three
// kinds of enemy, a circle being drawn, the results, the shop and the Garden.
//
//   node web/test/screenshots.mjs OUT_DIR [upright|sideways]
//
// After `make web`. Each orientation runs in a browser of its own (one game
// per profile), so both may run at once.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launch, serve, openGame, waitForLog, PHONE } from "./browser.mjs";

const [outDir, only] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node web/test/screenshots.mjs OUT_DIR [upright|sideways]");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

// The fifth level (index 4): taps, cuts and circles, and no tutorial page.
const THREE_KINDS_LEVEL = 4;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Where the menu's Shop button sits, in CSS pixels.
const ORIENTATIONS = {
  upright: { viewport: PHONE, shop: [43, 814] },
  sideways: { viewport: { ...PHONE, width: PHONE.height, height: PHONE.width }, shop: [283, 362] },
};

async function open(browser, url, viewport) {
  const { page, log } = await openGame(browser, url, viewport);
  await page.waitForFunction(() => document.documentElement.dataset.state === "playing", { timeout: 60000 });
  return { page, log };
}

async function shoot(page, name, tag) {
  const file = join(outDir, `${name}-${tag}.png`);
  await page.screenshot({ path: file, type: "png" });
  console.log(file);
}

// A finger going once round a circle of `radius` CSS pixels, left down.
async function circleHeld(page, [cx, cy], radius) {
  const at = (a) => ({ x: cx + radius * Math.cos(a), y: cy + radius * Math.sin(a) });
  await page.touchscreen.touchStart(at(0).x, at(0).y);
  for (let i = 1; i <= 28; ++i) {
    const p = at((i / 28) * 2 * Math.PI * 0.92);
    await page.touchscreen.touchMove(p.x, p.y);
    await sleep(25);
  }
}

async function run(server, tag) {
  const { viewport, shop } = ORIENTATIONS[tag];
  const browser = await launch();
  try {
    let { page } = await open(browser, server.url, viewport);
    await sleep(2000);
    await shoot(page, "menu", tag);
    await page.touchscreen.tap(...shop);
    await sleep(1500);
    await shoot(page, "shop", tag);
    await page.close();
    await sleep(300);

    let log;
    ({ page, log } = await open(browser, `${server.url}?level=${THREE_KINDS_LEVEL}`, viewport));
    await sleep(14000);  // the field fills with every kind
    await shoot(page, "level", tag);
    await circleHeld(page, [viewport.width / 2, viewport.height / 2], Math.min(viewport.width, viewport.height) * 0.25);
    await shoot(page, "circle", tag);
    await page.touchscreen.touchEnd();
    await waitForLog(log, /Game Over!/, 600000);
    await sleep(2500);
    await shoot(page, "results", tag);
    await page.close();
    await sleep(300);

    ({ page } = await open(browser, `${server.url}?scene=Garden`, viewport));
    await sleep(4000);
    await shoot(page, "garden", tag);
    await page.close();
  } finally {
    await browser.close();
  }
}

const server = await serve("build/web");
try {
  const tags = only ? [only] : Object.keys(ORIENTATIONS);
  if (tags.some((t) => !ORIENTATIONS[t])) throw new Error(`no orientation ${only}: upright or sideways`);
  await Promise.all(tags.map((t) => run(server, t)));
} finally {
  server.stop();
}

// The game in a real browser: the page of build/web (scripts/web) in a
// headless chromium. One browser for the whole file; the cases run in order
// and share its storage, as one player's visits would.
//   ZX_WEB_BUILD=build/web node --experimental-websocket --test tests/web/page.test.mjs
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { Browser } from './Browser.mjs';

const buildDir = process.env.ZX_WEB_BUILD || 'build/web';
// The page is 640 x 960 at one pixel a point: the design area exactly, with
// the design's y axis pointing up.
const kHeight = 960;

let browser;
before(async () => {
  browser = await Browser.start(buildDir);
});
after(async () => {
  await browser?.stop();
});

async function report(page) {
  return JSON.parse(await page.evaluate('Module.UTF8ToString(Module._zx_report())'));
}

async function waitForLook(page, test, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const seen = await report(page).catch(() => null);
    if (seen && test(seen.look)) return seen;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; last look: ${JSON.stringify(seen?.look)}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

function buttonWith(look, picture) {
  return look.buttons.find((b) => b.pictures.includes(picture));
}

async function clickButton(page, button) {
  await page.click(button.x, kHeight - button.y);
}

// Share of the pixels of [x0, x1) x [y0, y1) that pass `test`, and their mean colour.
function region(shot, x0, y0, x1, y1) {
  let count = 0;
  const sum = [0, 0, 0];
  const pixels = [];
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * shot.width + x) * 4;
      const p = [shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]];
      pixels.push(p);
      for (let c = 0; c < 3; ++c) sum[c] += p[c];
      ++count;
    }
  }
  return {
    share: (test) => pixels.filter(test).length / count,
    mean: sum.map((s) => s / count),
  };
}
const white = ([r, g, b]) => r > 235 && g > 235 && b > 235;
const ink = (p) => !white(p);

async function waitForWriteBack(page) {
  await page.waitFor('Module.zxWriteBacks > 0 && !Module.zxWriteBackBusy()', 'the write-back');
}

describe('the page', () => {
  let page;
  let firstFrameMs;

  it('draws the logo, then the menu', async () => {
    page = await browser.open('/zorpix.html');
    await page.waitFor("document.title === 'zorpix: playing'", 'the first frame', 60000);
    firstFrameMs = await page.evaluate(
        "performance.getEntriesByName('zx-first-frame')[0].startTime");
    const logo = await page.screenshot();
    assert.equal(logo.width, 640);
    assert.equal(logo.height, 960);
    for (const [x0, y0, x1, y1] of [[0, 0, 640, 240], [0, 720, 640, 960], [0, 240, 60, 720],
                                    [580, 240, 640, 720]])
      assert.ok(region(logo, x0, y0, x1, y1).share(white) > 0.99, `white at ${x0},${y0}`);
    assert.ok(region(logo, 220, 380, 420, 580).share(ink) > 0.2, 'the logo in the middle');

    await waitForLook(page, (look) => look.screen === 'menu', 'the menu');
    await new Promise((r) => setTimeout(r, 3000));  // its fade-in
    const menu = await page.screenshot();
    // The dark top bar, and the green start button at the bottom (dimmed
    // under the daily prize on a first visit, but green).
    assert.ok(region(menu, 0, 0, 640, 20).mean.every((c) => c < 110), 'the dark top bar');
    const [r, g, b] = region(menu, 260, 880, 380, 920).mean;
    assert.ok(g > r + 5 && g > b + 5, `the start button (mean colour ${[r, g, b]})`);
    assert.ok(region(menu, 0, 0, 640, 960).share(white) < 0.2, 'the logo has gone');
    console.log(`# page load to first frame: ${firstFrameMs.toFixed(0)} ms`);
  });

  it('starts a round on a click', async () => {
    // The first visit opens with the daily prize: taken with its button.
    let seen = await report(page);
    const ok = buttonWith(seen.look, 'btn/ok.png');
    if (ok) {
      await clickButton(page, ok);
      seen = await waitForLook(page, (look) => !buttonWith(look, 'btn/ok.png'), 'the prize to go');
      await new Promise((r) => setTimeout(r, 1000));  // the menu takes touches again
    }
    await clickButton(page, buttonWith(seen.look, 'UIImage/start.png'));
    await waitForLook(page, (look) => look.screen === 'round' && look.bubbles > 0, 'the round');

    // The browser's own timing while the round plays: the intervals of its
    // animation frames, and the script time its counters add up meanwhile.
    await page.send('Performance.enable');
    const metric = (metrics, name) => metrics.find((m) => m.name === name).value;
    const before = (await page.send('Performance.getMetrics')).metrics;
    const intervals = await page.evaluate(`new Promise((resolve) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (t - times[0] < 3000) requestAnimationFrame(step);
        else resolve(times.slice(1).map((t, i) => t - times[i]));
      };
      requestAnimationFrame(step);
    })`);
    const later = (await page.send('Performance.getMetrics')).metrics;
    const scriptMs = (metric(later, 'ScriptDuration') - metric(before, 'ScriptDuration')) * 1000;
    intervals.sort((a, b) => a - b);
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    const p95 = intervals[Math.floor(intervals.length * 0.95)];
    console.log(`# frame interval in a round: mean ${mean.toFixed(1)} ms, ` +
                `95th percentile ${p95.toFixed(1)} ms over ${intervals.length} frames; ` +
                `script ${(scriptMs / intervals.length).toFixed(2)} ms a frame`);
    assert.equal((await report(page)).missing_resources, 0);
  });

  it('refuses a second tab without touching the store', async () => {
    const goldBefore = (await report(page)).stored_gold;
    const second = await browser.open('/zorpix.html');
    await second.waitFor("document.title === 'zorpix: already open'", 'the refusal', 15000);
    assert.equal(await second.evaluate("typeof Module._zx_report"), 'undefined',
                 'the second tab never started the game');
    await browser.closePage(second);
    assert.equal(await page.evaluate('document.title'), 'zorpix: playing');
    assert.equal((await report(page)).stored_gold, goldBefore);
  });

  let storedGold;
  it('pops groups with its shots and credits the gold', async () => {
    // The built-in player, fast-forwarded, plays one round through the touches.
    await page.navigate(`${browser.origin}/zorpix.html?autoplay=1&fast=1`);
    await page.waitFor("document.title === 'zorpix: ended'", 'the played round', 120000);
    const played = await report(page);
    assert.equal(played.rounds, 1);
    assert.ok(played.shots > 0, 'shots');
    assert.ok(played.score > 0, 'popped bubbles score');
    assert.ok(played.gold > 0, 'gold won');
    assert.equal(played.missing_resources, 0);
    await waitForWriteBack(page);
    storedGold = played.stored_gold;
    assert.ok(storedGold > 0);
  });

  it('keeps the progress across a reload', async () => {
    await page.navigate(`${browser.origin}/zorpix.html`);
    await page.waitFor("document.title === 'zorpix: playing'", 'the page again', 60000);
    assert.equal((await report(page)).stored_gold, storedGold);
    await page.reload();
    await page.waitFor("document.title === 'zorpix: playing'", 'the reloaded page', 60000);
    assert.equal((await report(page)).stored_gold, storedGold);
    assert.equal((await report(page)).missing_resources, 0);
  });

  it('takes touches and keys', async () => {
    // A finger opens the settings and closes them again.
    await waitForLook(page, (look) => look.screen === 'menu', 'the menu');
    await new Promise((r) => setTimeout(r, 1500));
    const settings = buttonWith((await report(page)).look, 'menu/setting_btn.png');
    await page.tap(settings.x, kHeight - settings.y);
    const open = await waitForLook(page, (look) => look.covered, 'the settings');
    await new Promise((r) => setTimeout(r, 1000));
    const close = buttonWith(open.look, 'btn/close.png');
    await page.tap(close.x, kHeight - close.y);
    await waitForLook(page, (look) => look.screen === 'menu' && !look.covered, 'the menu again');
    await new Promise((r) => setTimeout(r, 1000));

    // Escape is the back key: on the menu it asks to leave, with a page
    // dialog (this browser answers Cancel), and the game stays.
    await page.press('Escape', 27);
    await page.waitFor('true', 'a frame');
    const end = Date.now() + 5000;
    while (!page.dialogs && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    assert.equal(page.dialogs, 1, 'the question to leave');
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate('document.title'), 'zorpix: playing');

    // The first key rings the start, the second presses it.
    await page.press('Enter', 13);
    await new Promise((r) => setTimeout(r, 500));
    await page.press('Enter', 13);
    await waitForLook(page, (look) => look.screen === 'round' && look.bubbles > 0, 'the round');
  });
});

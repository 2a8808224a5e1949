// SPDX-License-Identifier: GPL-3.0-or-later
// How long a 2,001-value sweep holds the web page's thread, in chromium at a
// phone's size: a heartbeat (a 5 ms timer) records the longest gap between
// two turns of the page's event loop while the sweep runs in its worker,
// until its results are in the page, and again until the browser has drawn
// the chart (an SVG image, which it reads on the page's thread); beside it,
// the same measure over as long with the page idle, the machine's own
// noise. Goal: at most 100 ms until the results are in the page. Each the
// median of several sweeps.
//
//   scripts/web --build-only && node bench/web_sweep_hold.mjs [runs]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.resolve(process.env.TUBRIX_SITE ?? path.join(root, 'build/web/site'));
const runs = Number(process.argv[2] ?? 5);
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;

const scratch = mkdtempSync(path.join(os.tmpdir(), 'tubrix-bench-'));
const server = spawn('python3', [path.join(root, 'scripts/serve_site.py'), '--port', '0', site],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(/port (\d+)/.exec(String(d))[1])));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  userDataDir: path.join(scratch, 'profile'),
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
await page.goto(`http://127.0.0.1:${port}/`);
await page.waitForSelector('html[data-drawings="ready"]', { timeout: 30000 });

// Runs a sweep from the form with the heartbeat going: [longest gap until
// the results are in the page, until the page has drawn them twice more].
async function sweep(step) {
  await page.$eval('#sweepStep', (input, text) => { input.value = text; }, step);
  return page.evaluate(() => new Promise((resolve) => {
    const beat = { last: performance.now(), longest: 0, shown: 0 };
    let running = true;
    const tick = () => {
      const now = performance.now();
      beat.longest = Math.max(beat.longest, now - beat.last);
      beat.last = now;
      if (running) setTimeout(tick, 5);
    };
    setTimeout(tick, 5);
    const status = document.getElementById('sweep-status');
    new MutationObserver((changes, observer) => {
      if (status.textContent !== 'Swept.') return;
      observer.disconnect();
      beat.shown = Math.max(beat.longest, performance.now() - beat.last);
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
        running = false;
        resolve([beat.shown, Math.max(beat.longest, performance.now() - beat.last)]);
      }, 50)));
    }).observe(status, { childList: true, characterData: true, subtree: true });
    document.getElementById('run-sweep').click();
  }));
}

async function idle(milliseconds) {
  return page.evaluate((span) => new Promise((resolve) => {
    let last = performance.now(), longest = 0;
    const end = last + span;
    const tick = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (now < end) setTimeout(tick, 5); else resolve(longest);
    };
    setTimeout(tick, 5);
  }), milliseconds);
}

await sweep('250');  // the sweep's worker started, its module compiled
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const shown = [], drawn = [], quiet = [];
for (let i = 0; i < runs; ++i) {
  const [untilShown, untilDrawn] = await sweep('1');
  shown.push(untilShown);
  drawn.push(untilDrawn);
  quiet.push(await idle(1500));
}
await browser.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });
const ms = (values) => `${median(values).toFixed(1).padStart(7)} ms (${values.map((v) => v.toFixed(0)).join(' ')})`;
console.log(`2,001-value sweeps, the longest hold of the page's thread, median of ${runs}:`);
console.log(`until the results are in the page ${ms(shown)}`);
console.log(`until the chart is drawn           ${ms(drawn)}`);
console.log(`idle, over 1.5 s                   ${ms(quiet)}`);
console.log(`goal: at most 100 ms until the results are in the page`);
process.exitCode = median(shown) <= 100 ? 0 : 1;

// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's cost to a first result, side by side with a bare page:
// the same form and style sheet with a script that only shows the figures'
// places, no WebAssembly. For each, in a fresh browser context (nothing
// cached, no service worker) on 127.0.0.1: the bytes the page loads before
// its first result, gzipped as a host would send them, and the time from
// navigation to the first result (load, wait until the form can compute,
// press Compute, figures shown). Goals: at most 200 KB gzipped, at most
// 1.5 times the bare page's time, at full speed and with the CPU slowed
// down four times, as a low-end phone's (chromium's CPU throttling). The
// page loads its drawings' module once it is idle, after the first result:
// the bytes of everything it loads are shown beside, not counted in the
// goal.
//
//   scripts/web --build-only && node bench/web_first_result.mjs [runs]
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.resolve(process.env.TUBRIX_SITE ?? path.join(root, 'build/web/site'));
const runs = Number(process.argv[2] ?? 15);
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;

// The bare page: the site's own index.html and style sheet, its script
// replaced by one that fills the figures' places with a dash on Compute,
// and nothing else: no module preloaded, no manifest.
const scratch = mkdtempSync(path.join(os.tmpdir(), 'tubrix-bench-'));
cpSync(site, path.join(scratch, 'page'), { recursive: true });
const bare = path.join(scratch, 'page', 'bare');
cpSync(path.join(site, 'style.css'), path.join(bare, 'style.css'));
writeFileSync(path.join(bare, 'index.html'), readFileSync(path.join(site, 'index.html'), 'utf8')
  .replace(/<link rel="(module)?preload"[^>]*>\n/g, '')
  .replace(/<script [^>]*><\/script>\n/g, '')
  .replace('</head>', '<script type="module" src="bare.js"></script>\n</head>')
  .replace(/<link rel="manifest"[^>]*>\n/, ''));
writeFileSync(path.join(bare, 'bare.js'), `
document.getElementById('design').addEventListener('submit', (event) => {
  event.preventDefault();
  for (const cell of document.querySelectorAll('#results td[id]')) cell.textContent = '-';
  document.getElementById('results').hidden = false;
});
document.documentElement.dataset.ready = 'true';
`);

const server = spawn('python3', [path.join(root, 'scripts/serve_site.py'), '--port', '0',
                                  path.join(scratch, 'page')], { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(/port (\d+)/.exec(String(d))[1])));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  userDataDir: path.join(scratch, 'profile'),
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function firstResult(url, slowdown) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulateCPUThrottling(slowdown);
  const bodies = new Map();  // url: its gzipped size
  page.on('response', (response) => {
    // a redirect or an aborted response has no body
    bodies.set(response.url(), response.buffer().then((body) => gzipSync(body, { level: 9 }).length, () => 0));
  });
  // When the page says it can compute: what it asked for until then is what
  // its first result needs (it may go on to load more while idle).
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((changes, observer) => {
      if (!document.documentElement.dataset.ready) return;
      observer.disconnect();
      window.benchReady = performance.now();
    }).observe(document, { attributes: true, subtree: true });
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  // Compute as soon as the page can, and take the time right after the
  // figures are shown, inside the page: the figures are shown in the
  // submit handler itself.
  const [milliseconds, needed] = await page.evaluate(() => new Promise((resolve) => {
    const root = document.documentElement;
    const compute = () => {
      document.getElementById('design').requestSubmit();
      if (document.getElementById('results').hidden) throw new Error('no result');
      const asked = performance.getEntriesByType('resource')
        .filter((entry) => entry.startTime <= window.benchReady).map((entry) => entry.name);
      resolve([performance.now(), [location.href, ...asked]]);
    };
    if (root.dataset.ready) return compute();
    new MutationObserver((changes, observer) => {
      if (!root.dataset.ready) return;
      observer.disconnect();
      compute();
    }).observe(root, { attributes: true });
  }));
  const sum = (sizes) => sizes.reduce((total, size) => total + size, 0);
  await page.waitForNetworkIdle({ idleTime: 300 });
  const bytes = sum(await Promise.all(needed.map((asked) => bodies.get(asked) ?? 0)));
  const allBytes = sum(await Promise.all(bodies.values()));
  await context.close();
  return { milliseconds, bytes, allBytes };
}

// The median with the spread: the fastest, the quartiles, the slowest.
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.round((sorted.length - 1) * fraction)];
  return { median: at(0.5), low: sorted[0], q1: at(0.25), q3: at(0.75), high: sorted.at(-1) };
}

// The two pages in turns, so that what else the machine does weighs on
// both alike; at full speed, then with the CPU four times slower.
const pages = [['bare page', `http://127.0.0.1:${port}/bare/`],
               ['Tubrix page', `http://127.0.0.1:${port}/`]];
const ms = (value) => value.toFixed(1).padStart(7);
const kb = (value) => (value / 1024).toFixed(1).padStart(7);
let met = true;
for (const slowdown of [1, 4]) {
  const samples = Object.fromEntries(pages.map(([name]) => [name, []]));
  for (const [, url] of pages) await firstResult(url, slowdown);  // the browser itself warmed up
  for (let i = 0; i < runs; ++i) {
    for (const [name, url] of pages) samples[name].push(await firstResult(url, slowdown));
  }
  const results = {};
  for (const [name, taken] of Object.entries(samples)) {
    results[name] = { ...spread(taken.map((s) => s.milliseconds)), bytes: taken[0].bytes,
                      allBytes: taken[0].allBytes };
  }
  // Each turn's ratio too: its spread shows how far the machine's load moved
  // the median's.
  const turns = spread(samples['Tubrix page'].map((s, i) => s.milliseconds / samples['bare page'][i].milliseconds));
  console.log(`CPU slowed down ${slowdown} times: ${runs} cold loads, navigation to first result ` +
              '(ms: median, and fastest, quartiles, slowest);');
  console.log('gzipped KB loaded for the first result, and in all once the page is idle');
  for (const [name, { median, low, q1, q3, high, bytes, allBytes }] of Object.entries(results)) {
    console.log(`${name.padEnd(12)} ${ms(median)} ms (${ms(low)} ${ms(q1)} ${ms(q3)} ${ms(high)}) ` +
                `${kb(bytes)} KB ${kb(allBytes)} KB in all`);
  }
  const ratio = results['Tubrix page'].median / results['bare page'].median;
  const kilobytes = results['Tubrix page'].bytes / 1024;
  console.log(`each turn's ratio: median ${turns.median.toFixed(2)} (${[turns.low, turns.q1, turns.q3, turns.high].map((r) => r.toFixed(2)).join(' ')})`);
  console.log(`time ratio ${ratio.toFixed(2)} (goal at most 1.5), ${kilobytes.toFixed(1)} KB gzipped (goal at most 200)`);
  met = met && ratio <= 1.5 && kilobytes <= 200;
}
await browser.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });
process.exitCode = met ? 0 : 1;

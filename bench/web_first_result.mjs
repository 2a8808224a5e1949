// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's cost to a first result, side by side with a bare page:
// the same form and style sheet with a script that only shows the figures'
// places, no WebAssembly. For each, in a fresh browser context (nothing
// cached, no service worker) on 127.0.0.1: the bytes the page loads before
// its first result, gzipped as a host would send them, and the time from
// navigation to the first result (load, wait until the form can compute,
// press Compute, figures shown). Goals: at most 200 KB gzipped, at most
// 1.5 times the bare page's time.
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
// replaced by one that fills the figures' places with a dash on Compute.
const scratch = mkdtempSync(path.join(os.tmpdir(), 'tubrix-bench-'));
cpSync(site, path.join(scratch, 'page'), { recursive: true });
const bare = path.join(scratch, 'page', 'bare');
cpSync(path.join(site, 'style.css'), path.join(bare, 'style.css'));
writeFileSync(path.join(bare, 'index.html'), readFileSync(path.join(site, 'index.html'), 'utf8')
  .replace(/<link rel="modulepreload"[^>]*>\n/, '')
  .replace('src="app.js"', 'src="bare.js"')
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

async function firstResult(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const bodies = [];
  page.on('response', (response) => {
    // a redirect or an aborted response has no body
    bodies.push(response.buffer().then((body) => gzipSync(body, { level: 9 }).length, () => 0));
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  // Compute as soon as the page can, and take the time right after the
  // figures are shown, inside the page: the figures are shown in the
  // submit handler itself.
  const milliseconds = await page.evaluate(() => new Promise((resolve) => {
    const root = document.documentElement;
    const compute = () => {
      document.getElementById('design').requestSubmit();
      if (document.getElementById('results').hidden) throw new Error('no result');
      resolve(performance.now());
    };
    if (root.dataset.ready) return compute();
    new MutationObserver((changes, observer) => {
      if (!root.dataset.ready) return;
      observer.disconnect();
      compute();
    }).observe(root, { attributes: true });
  }));
  const bytes = (await Promise.all(bodies)).reduce((sum, size) => sum + size, 0);
  await context.close();
  return { milliseconds, bytes };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const results = {};
for (const [name, url] of [['bare page', `http://127.0.0.1:${port}/bare/`],
                           ['Tubrix page', `http://127.0.0.1:${port}/`]]) {
  await firstResult(url);  // the browser itself warmed up
  const samples = [];
  for (let i = 0; i < runs; ++i) samples.push(await firstResult(url));
  results[name] = { milliseconds: median(samples.map((s) => s.milliseconds)), bytes: samples[0].bytes };
}
await browser.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });

console.log(`median of ${runs} cold loads, navigation to first result`);
for (const [name, { milliseconds, bytes }] of Object.entries(results)) {
  console.log(`${name.padEnd(12)} ${milliseconds.toFixed(1).padStart(8)} ms ${(bytes / 1024).toFixed(1).padStart(8)} KB gzipped`);
}
const ratio = results['Tubrix page'].milliseconds / results['bare page'].milliseconds;
const kilobytes = results['Tubrix page'].bytes / 1024;
console.log(`time ratio ${ratio.toFixed(2)} (goal at most 1.5), ${kilobytes.toFixed(1)} KB gzipped (goal at most 200)`);
process.exitCode = ratio <= 1.5 && kilobytes <= 200 ? 0 : 1;

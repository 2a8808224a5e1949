// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's chromium, headless, served on 127.0.0.1 as
// scripts/web serves it, driven as a person drives it: type, press Compute,
// read the figures, download the files and compare them with tubrix-calc's,
// then stop the server and use the page again offline. Screenshots at a
// phone's size and a desktop's go to TUBRIX_SCREENSHOTS (default: beside
// the site).
//
//   TUBRIX_SITE=build/web/site TUBRIX_CALC=build/ci/cli/tubrix-calc node --test tests/web/browser_test.mjs
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(process.env.TUBRIX_SITE ?? 'build/web/site');
const calc = path.resolve(process.env.TUBRIX_CALC ?? 'build/ci/cli/tubrix-calc');
const drawProgram = path.resolve(process.env.TUBRIX_DRAW ?? path.join(path.dirname(calc), 'tubrix-draw'));
const shots = path.resolve(process.env.TUBRIX_SCREENSHOTS ?? path.join(site, '..', 'screenshots'));
const scratch = mkdtempSync(path.join(os.tmpdir(), 'tubrix-web-'));

let server;
let browser;
let origin;

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(root, 'scripts/serve_site.py'), '--port', '0', site],
                   { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.once('data', (data) => {
      const port = /port (\d+)/.exec(String(data))?.[1];
      port ? resolve(`http://127.0.0.1:${port}`) : reject(new Error(String(data)));
    });
    server.once('error', reject);
  });
}

function stopServer() {
  if (!server) return Promise.resolve();
  const stopped = new Promise((resolve) => server.once('exit', resolve));
  server.kill();
  server = undefined;
  return stopped;
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  origin = await startServer();
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  await stopServer();
  rmSync(scratch, { recursive: true, force: true });
});

function native(args, program = calc) {
  const run = spawnSync(program, args, { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

function nativeBytes(program, args) {
  const run = spawnSync(program, args, { env: { ...process.env, LC_ALL: 'C' } });
  assert.equal(run.status, 0, String(run.stderr));
  return run.stdout;
}

// A page that reports every policy violation and script error it meets.
// Each page in a context of its own: what one test's page keeps in the
// browser (the last design typed) does not reach another's.
async function openPage(width, height) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: width < 600, hasTouch: width < 600 });
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(`error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  page.on('request', (request) => {
    if (!request.url().startsWith(origin) && !request.url().startsWith('blob:')) {
      page.problems.push(`another host: ${request.url()}`);
    }
  });
  return page;
}

// Loads the page, and waits until it can compute and its drawing module,
// which it loads once it is idle, is there too.
async function load(page) {
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  await page.waitForSelector('html[data-drawings="ready"]', { timeout: 20000 });
}

// Types into a field as a person does: click it, select what is there,
// type over it.
async function typeInto(page, field, text) {
  await page.click(`#${field}`, { clickCount: 3 });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type(text);
}

async function text(page, selector) {
  return page.$eval(selector, (element) => element.textContent);
}

async function download(page, link, name) {
  const folder = mkdtempSync(path.join(scratch, 'download-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                     browserContextId: page.browserContext().id });
  await page.click(link);
  const file = path.join(folder, name);
  for (let i = 0; i < 100 && !existsSync(file); ++i) await new Promise((done) => setTimeout(done, 50));
  assert.deepEqual(readdirSync(folder), [name]);
  return readFileSync(file);
}

const design = { displacement: '249.3', exhaustDuration: '192', portWidth: '46', portHeight: '31.5',
                 exhaustInCylinder: '60', rpm: '8600', power: '48', hornCoefficient: '1.45' };
const designArgs = ['--displacement=249.3', '--exhaust-duration=192', '--port-width=46',
                    '--port-height=31.5', '--exhaust-in-cylinder=60', '--rpm=8600', '--power=48',
                    '--horn-coefficient=1.45'];

test('typed figures compute, show and download as tubrix-calc writes them', async () => {
  const page = await openPage(360, 640);
  await load(page);
  for (const [field, value] of Object.entries(design)) await typeInto(page, field, value);
  await page.keyboard.press('Enter');
  await page.waitForSelector('#results:not([hidden])');
  const report = native(designArgs);
  for (const line of report.split('\n').filter((l) => /^[DL]\d/.test(l))) {
    const [name, figure] = line.split(/ : +| mm/);
    assert.equal(await text(page, `#${name}`), figure.trim(), line);
  }
  const total = /^Total Length : (\S+) mm$/m.exec(report)[1];
  assert.equal(await text(page, '#TotalLength'), total);
  assert.deepEqual(String(await download(page, '#download-report', 'tubrix-report.txt')), report);
  assert.deepEqual(String(await download(page, '#download-json', 'tubrix-design.json')),
                   native([...designArgs, '--format', 'json']));
  await page.screenshot({ path: path.join(shots, 'phone-results.png'), fullPage: true });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a refusal names the input in the form\'s words, as text, and keeps the figures', async () => {
  const page = await openPage(360, 640);
  await load(page);
  await page.click('#compute');
  await page.waitForSelector('#results:not([hidden])');
  const d0 = await text(page, '#D0');
  await typeInto(page, 'portWidth', '12,5');
  await page.click('#compute');
  assert.equal(await text(page, '#portWidth-refusal'),
               'Exhaut port width: "12,5" is not a number.');
  assert.equal(await page.$eval('#portWidth', (input) => input === document.activeElement), true);
  await typeInto(page, 'portWidth', '<img src=x onerror=alert(1)>');
  await page.keyboard.press('Enter');
  assert.equal(await page.$('#refusal img'), null);
  assert.match(await text(page, '#portWidth-refusal'), /^Exhaut port width: "<img src=x/);
  await typeInto(page, 'portWidth', '35');
  await typeInto(page, 'rpm', '0');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#rpm-refusal'), 'Engine RPM must be a number greater than 0.');
  assert.equal(await text(page, '#D0'), d0);
  await page.screenshot({ path: path.join(shots, 'phone-refusal.png') });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('every control has a name and the figures are typed on a decimal keyboard', async () => {
  const page = await openPage(1280, 800);
  await load(page);
  const unnamed = await page.$$eval('input, select, button, a, summary', (elements) => elements
    .filter((e) => !(e.labels?.length || e.textContent.trim() || e.getAttribute('aria-label')))
    .map((e) => e.outerHTML));
  assert.deepEqual(unnamed, []);
  // Figures on a decimal keyboard; the paper's name and the bends take
  // letters and signs.
  assert.deepEqual(await page.$$eval('input:not([type=checkbox])', (inputs) => inputs
    .filter((i) => i.inputMode !== 'decimal').map((i) => i.id)),
  ['paper', 'bend-header', 'bend-diffuser-cone-1', 'bend-diffuser-cone-2', 'bend-diffuser-cone-3',
   'bend-belly', 'bend-baffle-cone', 'bend-stinger']);
  await page.click('#compute');
  await page.waitForSelector('#results:not([hidden])');
  await page.screenshot({ path: path.join(shots, 'desktop-results.png'), fullPage: true });
  await page.close();
});

test('after the first visit the page computes with the server gone', { timeout: 120000 }, async () => {
  const page = await openPage(360, 640);
  await load(page);
  assert.equal(await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => 'kept'),
    new Promise((resolve) => setTimeout(() => resolve('no service worker after 20 s'), 20000))])), 'kept');
  await stopServer();
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  await typeInto(page, 'rpm', '11000');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#results:not([hidden])');
  const report = native(['--rpm=11000']);
  assert.equal(await text(page, '#D0'), /^D0 : +(\S+) mm$/m.exec(report)[1]);
  assert.deepEqual(String(await download(page, '#download-report', 'tubrix-report.txt')), report);
  // The drawing module came from the kept files too: the profile is drawn.
  await page.waitForSelector('html[data-drawings="ready"]', { timeout: 20000 });
  await page.waitForFunction(() => !document.getElementById('profile-figure').hidden &&
                                   document.getElementById('profile').naturalWidth > 0);
  assert.equal(String(await download(page, '#download-profile', 'tubrix-profile.svg')),
               native(['--rpm=11000', '--profile-only', '-o', '-'], drawProgram));
  assert.deepEqual(page.problems.filter((p) => !p.startsWith('another host')), []);
  await page.close();
  origin = await startServer();  // for the tests that follow, each in a new context
});

// Presses Tab until the element with this id has the focus.
async function tabTo(page, id, most = 80) {
  for (let i = 0; i < most; ++i) {
    await page.keyboard.press('Tab');
    if (await page.evaluate(() => document.activeElement?.id) === id) return;
  }
  assert.fail(`Tab never reached #${id}`);
}

// Picks an option of a select from the keyboard: focus it, type the start
// of the option's text.
async function choose(page, id, text) {
  await page.focus(`#${id}`);
  await page.keyboard.type(text);
  return page.$eval(`#${id}`, (select) => select.value);
}

test('the tuned-length solve sets the speed, and its refusals stand beside the field', async () => {
  const page = await openPage(360, 640);
  await load(page);
  await typeInto(page, 'power', '32');
  await typeInto(page, 'rpm', 'not needed');
  await typeInto(page, 'tunedLength', '1100');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('tuned-result').textContent !== '');
  const solved = native(['--power=32', '--tuned-length', '1100']);
  const [line, report] = [solved.slice(0, solved.indexOf('\n')), solved.slice(solved.indexOf('\n\n') + 2)];
  assert.equal(await text(page, '#tuned-result'), `${line}. Engine RPM is set to it.`);
  // The speed in the form as figures are typed: two decimals at most.
  assert.equal(await page.$eval('#rpm', (input) => input.value),
               String(Number(Number(line.split(': ')[1]).toFixed(2))));
  assert.deepEqual(String(await download(page, '#download-report', 'tubrix-report.txt')), report);
  await typeInto(page, 'tunedLength', '10');
  await page.keyboard.press('Enter');
  assert.match(await text(page, '#tunedLength-refusal'), /^No engine speed from 100 to 100000 rpm gives a tuned length of 10 mm/);
  assert.equal(await page.$eval('#tunedLength', (input) => input.getAttribute('aria-invalid')), 'true');
  assert.equal(await text(page, '#tuned-result'), '');
  await page.screenshot({ path: path.join(shots, 'phone-tuned-length.png') });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a sweep shows the table tubrix-calc writes and the chart tubrix-draw draws', async (t) => {
  const page = await openPage(1280, 800);
  await load(page);
  await typeInto(page, 'power', '30');
  assert.equal(await choose(page, 'sweepInput', 'Exhaust d'), 'exhaustDuration');
  await typeInto(page, 'sweepFrom', '170');
  await typeInto(page, 'sweepTo', '200');
  await typeInto(page, 'sweepStep', '0');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#sweepStep-refusal'), 'Sweep: the step must not be 0.');
  await typeInto(page, 'sweepStep', '2.5');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#sweep-results:not([hidden])');
  assert.equal(await page.$eval('#sweepStep-refusal', (p) => p.hidden), true);
  const args = ['--power=30', '--sweep', 'exhaust-duration=170:200:2.5'];
  assert.equal(await text(page, '#sweep-table'), native(args));
  assert.equal(String(await download(page, '#download-sweep', 'tubrix-sweep.txt')), native(args));
  assert.equal(String(await download(page, '#download-sweep-csv', 'tubrix-sweep.csv')),
               native([...args, '--format', 'csv']));
  await page.screenshot({ path: path.join(shots, 'desktop-sweep.png'), fullPage: true });
  assert.deepEqual(page.problems, []);
  if (await page.$eval('#chart-figure', (figure) => figure.hidden)) {
    assert.equal(await text(page, '#chart-refusal'), 'No chart: not built yet');
    await page.close();
    t.skip('the module has no drawings yet: the chart was not compared');
    return;
  }
  const chart = await download(page, '#download-chart', 'tubrix-sweep.svg');
  assert.deepEqual(chart, nativeBytes(drawProgram, [...args, '-o', '-']));
  const chartPdf = await download(page, '#download-chart-pdf', 'tubrix-sweep.pdf');
  assert.deepEqual(chartPdf, nativeBytes(drawProgram, [...args, '-o', '-', '--format', 'pdf']));
  // The chart is shown once decoded.
  await page.waitForFunction(() => {
    const image = document.getElementById('chart');
    return image.complete && image.naturalWidth > 0;
  }, { timeout: 10000 });
  await page.close();
});

test('the drawing options go to tubrix-draw\'s words: the files are its files', async (t) => {
  const page = await openPage(360, 640);
  await load(page);
  await typeInto(page, 'rpm', '11500');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#results:not([hidden])');
  await typeInto(page, 'sheetThickness', '1.2');
  await typeInto(page, 'seamAllowance', '6');
  await typeInto(page, 'maxSweep', '90');
  await typeInto(page, 'paper', 'letter');
  assert.equal(await choose(page, 'units', 'i'), 'in');
  await tabTo(page, 'cutOnly', 4);
  await page.keyboard.press('Space');
  await page.focus('#bends summary');
  await page.keyboard.press('Enter');
  await typeInto(page, 'bend-diffuser-cone-3', '45/3');
  await typeInto(page, 'bend-stinger', '30/2@180');
  assert.equal(await choose(page, 'seamAt', 'o'), 'outside');
  const words = (kind) => ['--rpm=11500', '--sheet-thickness', '1.2', '--seam-allowance', '6',
                           '--max-sweep', '90', ...(kind === 'pdf' ? ['--paper', 'letter'] : []),
                           '--units', 'in', ...(kind === 'pdf' ? [] : ['--cut-only']),
                           '--bend', 'diffuser-cone-3=45/3', '--bend', 'stinger=30/2@180',
                           '--seam-at', 'outside'];
  await page.focus('#draw-svg');
  await page.keyboard.press('Enter');
  const refusal = await page.$eval('#drawing-refusal', (p) => (p.hidden ? '' : p.textContent));
  await page.screenshot({ path: path.join(shots, 'phone-drawing.png'), fullPage: true });
  assert.deepEqual(page.problems, []);
  if (refusal === 'not built yet') {
    assert.equal(await page.$eval('#profile-refusal', (p) => p.textContent),
                 'The profile cannot be drawn: not built yet');
    await page.close();
    t.skip('the module has no drawings yet: the files were not compared');
    return;
  }
  assert.equal(refusal, '');
  // The pieces to cut and the JSON, cut with the same options, are
  // tubrix-calc's: each piece's box with its allowance, in inches.
  const json = JSON.parse(native(['--format', 'json', ...words('json').filter((word) => word !== '--cut-only')]));
  const boxes = await page.$$eval('#pieces tr', (rows) => rows.map((row) => row.cells[3].textContent));
  assert.deepEqual(boxes, json.pieces.map(({ boxWithAllowance: box }) =>
    `${box.width.toFixed(3)} x ${box.height.toFixed(3)}`));
  const svg = await download(page, '#draw-svg', 'tubrix-patterns.svg');
  assert.deepEqual(svg, nativeBytes(drawProgram, [...words('svg'), '-o', '-', '--format', 'svg']));
  const dxf = await download(page, '#draw-dxf', 'tubrix-patterns.dxf');
  assert.deepEqual(dxf, nativeBytes(drawProgram, [...words('dxf'), '-o', '-', '--format', 'dxf']));
  // The PDF for printing: tubrix-draw's, the same writer.
  const pdf = await download(page, '#draw-pdf', 'tubrix-patterns.pdf');
  assert.deepEqual(pdf, nativeBytes(drawProgram, [...words('pdf'), '-o', '-', '--format', 'pdf']));
  // The profile, as an image of tubrix-draw's own diagram.
  assert.equal(await page.$eval('#profile', (image) => image.complete && image.naturalWidth > 0), true);
  assert.equal(String(await download(page, '#download-profile', 'tubrix-profile.svg')),
               native(['--rpm=11500', '--profile-only', '-o', '-'], drawProgram));
  // A refusal in tubrix-draw's reasons beside the field it names, by its
  // label on the page.
  await typeInto(page, 'sheetThickness', 'abc');
  await page.click('#draw-dxf');
  assert.equal(await text(page, '#sheetThickness-refusal'),
               'Sheet thickness: "abc" is not a number from 0 to 10 (mm)');
  await typeInto(page, 'sheetThickness', '1.2');
  await typeInto(page, 'bend-stinger', '30');
  await page.click('#draw-svg');
  assert.match(await text(page, '#bend-stinger-refusal'), /^Bends: "stinger=30" is not SECTION=ANGLE/);
  await page.close();
});

test('at 200 % zoom on a phone nothing runs off the side, and Tab reaches every control', async () => {
  const page = await openPage(180, 320);
  await load(page);
  await page.keyboard.press('Enter');
  await page.focus('#displacement');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#results:not([hidden])');
  await page.focus('#bends summary');
  await page.keyboard.press('Enter');
  await page.focus('#sweepStep');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#sweep-results:not([hidden])');
  // A phone's browser widens its layout to content that does not fit:
  // the page must stay at the screen's 180 px.
  assert.deepEqual(await page.evaluate(() => [window.innerWidth, document.scrollingElement.scrollWidth]),
                   [180, 180]);
  const controls = await page.$$eval('input, select, button, a[href], summary, pre[tabindex]',
    (elements) => elements.filter((e) => e.offsetParent !== null &&
                                         (e.tagName === 'SUMMARY' || !e.closest('details:not([open])')))
      .map((e) => e.id || e.textContent));
  const reached = new Set();
  await page.focus('#displacement');
  for (let i = 0; i < controls.length + 5; ++i) {
    reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(controls.filter((c) => !reached.has(c)), []);
  await page.screenshot({ path: path.join(shots, 'phone-zoom-200.png'), fullPage: true });
  await page.close();
});

// The longest the page's thread was held between two turns of its event
// loop, from now until `until` resolves; or, given `status` [selector,
// text], until the page's own work puts that text there.
async function longestHold(page, until, status = null) {
  await page.evaluate((watched) => {
    const beat = { last: performance.now(), longest: 0, running: true };
    window.heartbeat = beat;
    const tick = () => {
      const now = performance.now();
      beat.longest = Math.max(beat.longest, now - beat.last);
      beat.last = now;
      if (beat.running) setTimeout(tick, 5);
    };
    setTimeout(tick, 5);
    if (!watched) return;
    const element = document.querySelector(watched[0]);
    new MutationObserver((changes, observer) => {
      if (element.textContent !== watched[1]) return;
      observer.disconnect();
      beat.longest = Math.max(beat.longest, performance.now() - beat.last);
      beat.running = false;
    }).observe(element, { subtree: true, childList: true, characterData: true });
  }, status);
  await until();
  return page.evaluate(() => {
    const beat = window.heartbeat;
    if (beat.running) beat.longest = Math.max(beat.longest, performance.now() - beat.last);
    beat.running = false;
    return beat.longest;
  });
}

test('a long sweep runs beside the page: its progress shown, the page going on, Cancel stops it', { timeout: 120000 }, async () => {
  const page = await openPage(390, 844);
  await load(page);
  assert.equal(await choose(page, 'sweepInput', 'Engine'), 'rpm');
  await typeInto(page, 'sweepFrom', '9000');
  await typeInto(page, 'sweepTo', '11000');
  await typeInto(page, 'sweepStep', '250');
  await page.evaluate(() => {
    window.statuses = [];
    const status = document.getElementById('sweep-status');
    new MutationObserver(() => window.statuses.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
  });
  // The design shown first, its profile drawn, and a short sweep run (its
  // worker started): what is measured is the long sweep's weight on the page.
  await page.click('#run-sweep');
  await page.waitForFunction(() => document.getElementById('sweep-status').textContent === 'Swept.');
  await typeInto(page, 'sweepStep', '1');
  await page.click('#compute');
  await page.waitForFunction(() => document.getElementById('profile').complete &&
                                   !document.getElementById('profile-figure').hidden);
  await new Promise((done) => setTimeout(done, 300));
  // What the machine's other work alone holds the page for, over as long
  // (the suite shares its cores), and what the sweep holds it for until its
  // results are in the page. (The browser then reads the chart's SVG, on
  // the page's thread, as it reads any image.)
  const idle = await longestHold(page, () => new Promise((done) => setTimeout(done, 1500)));
  const held = await longestHold(page, async () => {
    await page.click('#run-sweep');
    await page.waitForFunction(() => document.getElementById('sweep-status').textContent === 'Swept.',
                               { timeout: 60000 });
  }, ['#sweep-status', 'Swept.']);
  // On the page's thread the 2,001 values held it for seconds; in the worker
  // the page goes on. (The 100 ms budget is a benchmark's, not a test's: on
  // a machine shared with other builds a frame can wait that long.)
  assert.ok(held < idle + 1000, `the page was held ${held.toFixed(1)} ms, ${idle.toFixed(1)} ms when idle`);
  assert.ok((await page.evaluate(() => window.statuses))
    .some((status) => /^Sweeping: \d+ of 2001 values…$/.test(status)), 'no progress was shown');
  assert.equal(await text(page, '#sweep-table'), native(['--sweep', 'rpm=9000:11000:1']));
  const table = await text(page, '#sweep-table');
  // 9,901 values, stopped on their way: the last sweep's results stay.
  await typeInto(page, 'sweepFrom', '1000');
  await typeInto(page, 'sweepTo', '100000');
  await typeInto(page, 'sweepStep', '10');
  await page.click('#run-sweep');
  await page.waitForFunction(() => /^Sweeping: \d+ of 9901/.test(document.getElementById('sweep-status').textContent),
                             { timeout: 30000 });
  assert.equal(await page.$eval('#sweep-running', (element) => element.hidden), false);
  await page.screenshot({ path: path.join(shots, 'phone-sweep-running.png') });
  await page.click('#cancel-sweep');
  assert.equal(await text(page, '#sweep-status'), 'Sweep cancelled.');
  assert.equal(await page.$eval('#sweep-running', (element) => element.hidden), true);
  assert.equal(await page.$eval('#run-sweep', (button) => button.disabled), false);
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await text(page, '#sweep-status'), 'Sweep cancelled.');
  assert.equal(await text(page, '#sweep-table'), table);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a design travels: the address holds it, the browser keeps it, Reset forgets it', async () => {
  const page = await openPage(390, 844);
  await page.goto(`${origin}/?power=35&rpm=11000&sheetThickness=1.2&units=in&bend-stinger=30/2`,
                  { waitUntil: 'load' });
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  // Read at load and computed at once.
  await page.waitForSelector('#results:not([hidden])');
  assert.equal(await text(page, '#D0'), /^D0 : +(\S+) mm$/m.exec(native(['--power=35', '--rpm=11000']))[1]);
  assert.deepEqual(await page.$eval('#drawing', () => [
    document.getElementById('sheetThickness').value, document.getElementById('units').value,
    document.getElementById('bend-stinger').value, document.getElementById('bends').open]),
  ['1.2', 'in', '30/2', true]);
  // Written on Compute: the inputs and the options that are set.
  await typeInto(page, 'displacement', '249.3');
  await page.click('#compute');
  const address = new URL(await page.evaluate(() => location.href));
  assert.equal(address.hash, '#displacement=249.3&exhaustDuration=180.8&portWidth=35&portHeight=25&' +
               'exhaustInCylinder=52&rpm=11000&power=35&hornCoefficient=1.6&sheetThickness=1.2&units=in&' +
               'bend-stinger=30%2F2');
  // Sent to another browser, the address brings the same design.
  const other = await openPage(360, 640);
  await other.goto(address.href, { waitUntil: 'load' });
  await other.waitForSelector('#results:not([hidden])');
  assert.equal(await text(other, '#D0'), await text(page, '#D0'));
  await other.close();
  // The last design typed comes back in the same browser, without the address.
  await typeInto(page, 'power', '40');
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  assert.deepEqual(await page.$$eval('#design input', (inputs) => inputs.map((input) => input.value)),
                   ['249.3', '180.8', '35', '25', '52', '11000', '40', '1.6']);
  // Reset: the defaults, the options cleared, nothing kept.
  await page.click('#reset');
  assert.deepEqual(await page.$$eval('#design input', (inputs) => inputs.map((input) => input.value)),
                   ['124.9', '180.8', '35', '25', '52', '9800', '27', '1.6']);
  assert.equal(await page.$eval('#sheetThickness', (input) => input.value), '');
  assert.equal(await page.evaluate(() => location.hash), '');
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  assert.equal(await page.$eval('#power', (input) => input.value), '27');
  assert.equal(await page.$eval('#results', (results) => results.hidden), true);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('on a phone or a desktop, Compute brings the figures into view and a refusal stands beside its field', async () => {
  for (const [width, height] of [[360, 640], [390, 844], [1280, 800]]) {
    const page = await openPage(width, height);
    await load(page);
    await page.click('#compute');
    await page.waitForSelector('#results:not([hidden])');
    await page.waitForFunction(() => !document.getElementById('profile-figure').hidden);
    // The results' title at the top of the screen, with the focus, and D0 in view.
    const [top, d0, focused] = await page.evaluate(() => [
      document.getElementById('results-title').getBoundingClientRect().top,
      document.getElementById('D0').getBoundingClientRect().bottom,
      document.activeElement.id]);
    assert.ok(top > -1 && top < 40, `${width}: the results' title at ${top}`);
    assert.ok(d0 > 0 && d0 <= height, `${width}: D0 at ${d0}`);
    assert.equal(focused, 'results-title');
    await page.screenshot({ path: path.join(shots, `results-in-view-${width}.png`) });
    await typeInto(page, 'portHeight', '2 5');
    await page.keyboard.press('Enter');
    const [shown, where] = await page.$eval('#portHeight-refusal', (refusal) => {
      const { top, bottom } = refusal.getBoundingClientRect();
      return [refusal.textContent, { top, bottom }];
    });
    assert.equal(shown, 'Exhaust port height: "2 5" is not a number.');
    assert.ok(where.top >= 0 && where.bottom <= height, `${width}: the refusal at ${where.top}`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'portHeight');
    await page.screenshot({ path: path.join(shots, `refusal-beside-field-${width}.png`) });
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('every text stands out at 4.5:1 at least from its background, in light and dark mode', async () => {
  for (const scheme of ['light', 'dark']) {
    const page = await openPage(390, 844);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await load(page);
    // The warnings of a design outside the model's range, refusals beside
    // their fields, the bends unfolded, a sweep's table.
    await typeInto(page, 'power', '0');
    await page.click('#compute');
    await page.waitForSelector('#warnings:not([hidden])');
    await typeInto(page, 'tunedLength', '10');
    await page.click('#solve-tuned');
    await page.waitForSelector('#tunedLength-refusal:not([hidden])');
    await page.click('#bends summary');
    await page.click('#run-sweep');
    await page.waitForFunction(() => document.getElementById('sweep-status').textContent === 'Swept.');
    // Unfolded as a click would, without waiting for the chart's picture,
    // whose loading moves the summary while the click aims at it.
    await page.$eval('#sweep-table-fold', (fold) => { fold.open = true; });
    await typeInto(page, 'sweepStep', '0');
    await page.click('#run-sweep');
    await page.waitForSelector('#sweepStep-refusal:not([hidden])');
    await typeInto(page, 'portWidth', 'x');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#portWidth-refusal:not([hidden])');
    const poor = await page.evaluate((dark) => {
      const rgb = (text) => (/rgba?\(([^)]+)\)/.exec(text)?.[1] ?? '0, 0, 0, 0').split(',').map(Number);
      const luminance = ([r, g, b]) => [r, g, b].map((c) => {
        const v = c / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      }).reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
      const canvas = dark ? [18, 18, 18] : [255, 255, 255];
      const background = (element) => {
        for (let e = element; e; e = e.parentElement) {
          const [r, g, b, a = 1] = rgb(getComputedStyle(e).backgroundColor);
          if (a > 0) return [r, g, b];
        }
        return canvas;
      };
      const found = [];
      for (const element of document.body.querySelectorAll('*')) {
        const own = [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim());
        if (!own || element.offsetParent === null || element.closest('[disabled], .stale')) continue;
        const style = getComputedStyle(element);
        const [fore, back] = [luminance(rgb(style.color)), luminance(background(element))];
        const ratio = (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
        if (ratio < 4.5) found.push(`${element.tagName}#${element.id} "${element.textContent.trim().slice(0, 30)}" ${ratio.toFixed(2)}`);
      }
      return found;
    }, scheme === 'dark');
    await page.screenshot({ path: path.join(shots, `contrast-${scheme}.png`), fullPage: true });
    assert.deepEqual(poor, [], scheme);
    await page.close();
  }
});

test('on a phone the profile opens full screen, zoomed so that its labels read', async () => {
  const page = await openPage(360, 640);
  await load(page);
  await page.click('#compute');
  await page.waitForFunction(() => !document.getElementById('profile-figure').hidden &&
                                   document.getElementById('profile').naturalWidth > 0);
  const small = await page.$eval('#profile', (image) => image.getBoundingClientRect().width);
  await page.click('#open-profile');
  await page.waitForFunction(() => document.getElementById('profile-zoomed').complete &&
                                   document.getElementById('profile-zoomed').naturalWidth > 0);
  const zoomed = await page.$eval('#profile-zoomed', (image) => image.getBoundingClientRect().width);
  assert.ok(zoomed >= 3 * small - 1, `${zoomed} px against ${small} px on the page`);
  await page.screenshot({ path: path.join(shots, 'phone-profile-full-screen.png') });
  await page.click('#zoom-in');
  assert.ok(await page.$eval('#profile-zoomed', (image) => image.getBoundingClientRect().width) > zoomed);
  await page.click('#close-profile');
  assert.equal(await page.$eval('#profile-dialog', (dialog) => dialog.open), false);
  assert.deepEqual(page.problems, []);
  await page.close();
});

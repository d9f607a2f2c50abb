// Where the time to the page's first frame goes: loads the page folder RUNS times, each time in a
// freshly started headless Chromium with an empty profile (as a first visit, and as the browser
// test loads it), and prints for each load the page's marks (web/page.js, web/pre.js, the web
// entry) and when each file had come, in ms from the start of navigation, then the least of each
// over the loads. The least is the figure to quote: other work on the machine only ever adds.
// A measurement, not a test: it never fails on a timing.
//
// Run by `scripts/web-test --first-frame [RUNS] [--trace FILE]`, which builds the page and sets
//   ORVANTA_WEB_DIR      the page folder
//   ORVANTA_WEB_MODULES  node_modules with puppeteer-core
// --trace writes Chromium's trace of the last load (open it in the browser's performance panel).
import {mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {serve} from '../../web/serve.mjs';
import {launchChromium} from './chromium.mjs';

const env = (name) => {
  if (!process.env[name]) {
    throw new Error(`${name} is not set (run scripts/web-test --first-frame)`);
  }
  return resolve(process.env[name]);
};
const pageDir = env('ORVANTA_WEB_DIR');
const puppeteer = createRequire(join(env('ORVANTA_WEB_MODULES'), 'x.js'))('puppeteer-core');

const args = process.argv.slice(2);
let runs = 5;
let tracePath = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--trace') tracePath = resolve(args[++i]);
  else runs = Number(args[i]);
}
if (!(runs >= 1) || (args.includes('--trace') && !tracePath)) {
  console.error('usage: first_frame.mjs [RUNS] [--trace FILE]');
  process.exit(2);
}

const server = await serve(pageDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;

async function loadOnce(trace) {
  const profile = mkdtempSync(join(tmpdir(), 'orvanta-chromium-'));
  const browser = await launchChromium(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 760});
    if (trace) await page.tracing.start({path: trace, screenshots: true});
    await page.goto(address);
    await page.waitForFunction('window.orvantaFirstFrameMs', {timeout: 120000});
    // The frame the game drew is on the screen at the next paint.
    const times = await page.evaluate(() => new Promise((done) => {
      requestAnimationFrame(() => setTimeout(() => {
        const t = {};
        for (const m of performance.getEntriesByType('mark')) {
          if (m.name.startsWith('orvanta-')) t[m.name.slice(8)] = m.startTime;
        }
        for (const r of performance.getEntriesByType('resource')) {
          t['got ' + r.name.replace(/.*\//, '')] = r.responseEnd;
        }
        const paints = performance.getEntriesByType('paint');
        for (const p of paints) t[p.name] = p.startTime;
        done(t);
      }, 0));
    }));
    if (trace) await page.tracing.stop();
    return times;
  } finally {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  }
}

const all = [];
try {
  for (let run = 0; run < runs; ++run) {
    all.push(await loadOnce(tracePath && run === runs - 1 ? tracePath : null));
    console.log(`load ${run + 1}: first frame ${Math.round(all[run]['first-frame'])} ms`);
  }
} finally {
  server.close();
}
const names = [...new Set(all.flatMap((t) => Object.keys(t)))];
names.sort((a, b) => Math.min(...all.map((t) => t[a] ?? Infinity)) -
    Math.min(...all.map((t) => t[b] ?? Infinity)));
console.log(`\n${'ms from navigation'.padEnd(26)}${'least'.padStart(7)}  each load`);
for (const name of names) {
  const each = all.map((t) => t[name]);
  const least = Math.min(...each.filter((v) => v !== undefined));
  console.log(`${name.padEnd(26)}${String(Math.round(least)).padStart(7)}  ` +
      each.map((v) => (v === undefined ? '-' : String(Math.round(v))).padStart(6)).join(''));
}
if (tracePath) console.log(`\ntrace of the last load: ${tracePath}`);

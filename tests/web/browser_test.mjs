// The browser test: plays the web build in headless Chromium as a person would, with key
// presses, and checks each screen against the headless runner. At every look the page hands
// over, for one and the same frame, the runner's state summary, the back buffer and the replay
// of every key so far; the runner plays that replay and must reach the same state and draw the
// same picture (within the small differences between WebGL and the software renderer).
//
// Run by scripts/web-test, which builds everything and sets the environment:
//   ORVANTA_WEB_DIR      the page folder          ORVANTA_RUNNER   orvanta-run
//   ORVANTA_WEB_DATA     its data folder (loose)  ORVANTA_WEB_OUT  where pictures and notes go
//   ORVANTA_WEB_MODULES  node_modules with puppeteer-core
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {serve} from '../../web/serve.mjs';
import {launchChromium} from './chromium.mjs';

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (run scripts/web-test)`);
  return resolve(process.env[name]);
};
const pageDir = env('ORVANTA_WEB_DIR');
const dataDir = env('ORVANTA_WEB_DATA');
const runner = env('ORVANTA_RUNNER');
const outDir = env('ORVANTA_WEB_OUT');
const puppeteer = createRequire(join(env('ORVANTA_WEB_MODULES'), 'x.js'))('puppeteer-core');

// The frame-rate text in the top left corner reads the real clock, which the runner does not.
const fpsCorner = {width: 160, height: 28};
// A pixel differs when a channel is off by more than this; so many may differ (edges of
// stretched pictures and lines fall on other pixels in WebGL).
const pixelSlack = 40;
const differingShare = 0.01;
const waitMs = 180000;

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed += 1;
    console.log(`ok    ${what}`);
  } else {
    failed += 1;
    console.log(`FAIL  ${what}${detail ? ': ' + detail : ''}`);
  }
}

const profile = mkdtempSync(join(tmpdir(), 'orvanta-chromium-'));
mkdirSync(outDir, {recursive: true});
// The sound archive comes over a slow line, long after the logo has started: the game must
// still load every sound at the logo's hand-over.
const soundHeldMs = 2500;
const server = await serve(pageDir, 0, {holdBack: {'sound.zqa': soundHeldMs}});
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium(puppeteer, profile);

const problems = [];
let page;
let wireBytes = 0;

async function openPage() {
  page = await browser.newPage();
  await page.setViewport({width: 1280, height: 760});
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (event) => { wireBytes += event.encodedDataLength; });
}

function state() {
  return page.evaluate(() => Module.orvantaState());
}

async function waitFor(what, test) {
  const until = Date.now() + waitMs;
  for (;;) {
    const s = await state().catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function framesPass(count) {
  const from = (await state()).frame;
  return waitFor(`${count} frames`, (s) => s.frame >= from + count);
}

// A key held for two frames at least, whatever the frame rate, then let go for two.
async function press(key, frames = 2) {
  await page.keyboard.down(key);
  await framesPass(frames);
  await page.keyboard.up(key);
  await framesPass(2);
}

async function waitForFirstFrame() {
  await page.waitForFunction('window.orvantaFirstFrameMs', {timeout: waitMs});
  return page.evaluate(() => window.orvantaFirstFrameMs);
}

// Compares two PNG pictures in the browser's own decoder; the frame-rate corner is left out.
async function comparePictures(a, b) {
  return page.evaluate(async (a64, b64, corner, slack) => {
    const decode = async (data) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a64), await decode(b64)];
    if (x.width !== y.width || x.height !== y.height) return {sameSize: false};
    let differing = 0;
    let total = 0;
    let counted = 0;
    for (let row = 0; row < x.height; ++row) {
      for (let col = 0; col < x.width; ++col) {
        if (row < corner.height && col < corner.width) continue;
        const i = (row * x.width + col) * 4;
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(x.data[i + c] - y.data[i + c]);
          total += d;
          worst = Math.max(worst, d);
        }
        if (worst > slack) differing += 1;
        counted += 1;
      }
    }
    return {sameSize: true, differing: differing / counted, meanDiff: total / (counted * 3)};
  }, a.toString('base64'), b.toString('base64'), fpsCorner, pixelSlack);
}

// One screen checked: the page's picture as a person sees it is kept, and the back buffer and
// state are compared with the runner playing the page's own replay to the same frame.
async function look(name, expect) {
  const seen = await page.evaluate(() => {
    const l = Module.orvantaLook();
    return l && {state: l.state, png: Array.from(l.png), replay: l.replay};
  });
  await page.screenshot({path: join(outDir, `${name}-page.png`)});
  if (!seen) {
    check(false, `${name}: the page hands over its frame`);
    return null;
  }
  const browserPng = Buffer.from(seen.png);
  writeFileSync(join(outDir, `${name}-browser.png`), browserPng);
  writeFileSync(join(outDir, `${name}-replay.txt`), seen.replay);
  writeFileSync(join(outDir, `${name}-browser.json`), JSON.stringify(seen.state, null, 1));
  check(expect(seen.state), `${name}: the page shows it`, JSON.stringify(seen.state).slice(0, 300));

  const frame = seen.state.frame;
  const replayFile = join(outDir, `${name}-replay.txt`);
  const runnerPng = join(outDir, `${name}-runner.png`);
  const runnerJson = join(outDir, `${name}-runner.json`);
  execFileSync(runner, ['--data', dataDir, '--input', replayFile, '--frames', String(frame),
    '--shot', `${frame}:${runnerPng}`, '--state', runnerJson], {stdio: 'inherit'});
  const runnerState = JSON.parse(readFileSync(runnerJson, 'utf8'));
  const differing = Object.keys({...runnerState, ...seen.state}).filter(
      (key) => JSON.stringify(runnerState[key]) !== JSON.stringify(seen.state[key]));
  check(differing.length === 0, `${name}: the runner reaches the same state at frame ${frame}`,
      differing.map((k) => `${k} ${JSON.stringify(seen.state[k])} vs ` +
          JSON.stringify(runnerState[k])).join('; ').slice(0, 600));
  const picture = await comparePictures(browserPng, readFileSync(runnerPng));
  check(picture.sameSize && picture.differing <= differingShare,
      `${name}: the picture matches the runner's`, JSON.stringify(picture));
  console.log(`      ${name}: ${(picture.differing * 100).toFixed(2)}% of pixels differ, ` +
      `mean difference ${picture.meanDiff?.toFixed(2)}`);
  return seen.state;
}

const notes = {};
try {
  await openPage();
  await page.goto(address);
  notes.firstFrameMs = Math.round(await waitForFirstFrame());
  console.log(`      first frame ${notes.firstFrameMs} ms after the page started loading`);

  // The logo: its pieces come one by one; the last one shown, the title follows.
  await waitFor('the logo', (s) => s.scene === 0 && s.logoShown >= 10);
  await look('logo', (s) => s.scene === 0);

  await waitFor('the title demo', (s) => s.scene === 1);
  const sounds = await page.evaluate(() => Module._orvanta_sounds_loaded());
  const soundFiles = readdirSync(join(dataDir, 'sound')).filter((f) => f.endsWith('.mp3')).length;
  check(sounds === soundFiles,
      `title: every sound is loaded, the sound archive ${soundHeldMs} ms late`,
      `${sounds} of ${soundFiles}`);
  await press('KeyX');
  await waitFor('the title menu', (s) => s.scene === 1 && s.titleState === 1);
  await look('title-menu', (s) => s.titleState === 1 && s.titleCursor === 0);
  // Everything has come by now, the sound archive last.
  notes.wireBytes = wireBytes;
  console.log(`      ${wireBytes} bytes over the wire for the whole game`);

  // Options: the music volume up by holding the right arrow, kept with X (a save).
  await press('ArrowDown');
  await press('ArrowDown');
  await press('KeyX');
  await waitFor('the options', (s) => s.titleState === 3);
  await press('ArrowDown');
  await press('KeyX');
  const before = (await state()).bgmVolume;
  await press('ArrowRight', 30);
  await press('KeyX');
  const options = await look('options', (s) => s.titleState === 3 && s.optionEditing === 0);
  const volume = options ? options.bgmVolume : -1;
  check(volume > before, 'options: the music volume went up', `${before} -> ${volume}`);

  // A reload starts the game afresh from the browser's storage: the volume is still there.
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.reload();
  notes.reloadFirstFrameMs = Math.round(await waitForFirstFrame());
  const reloaded = await state();
  check(reloaded.bgmVolume === volume, 'reload: the saved music volume is read back',
      `${reloaded.bgmVolume} (saved ${volume})`);

  // Into the game: the area select, then Bloodstone's Field.
  await waitFor('the title demo', (s) => s.scene === 1);
  await press('KeyX');
  await waitFor('the title menu', (s) => s.titleState === 1);
  await press('KeyX');
  await waitFor('the area select', (s) => s.scene === 2);
  await framesPass(30);
  await look('area-select', (s) => s.scene === 2);
  await press('KeyX');
  const heroine = (s) => s.actors.find((a) => a.slot === 0 && a.Kind === 1);
  const entered = await waitFor('the heroine in the field', (s) => s.scene === 3 &&
      heroine(s) !== undefined && s.introRunning === 0 && s.playerDown === 0);
  check(entered.erea === 0, "field: Bloodstone's Field is entered", `erea ${entered.erea}`);
  const from = heroine(entered);
  await press('ArrowRight', 90);
  const field = await look('field', (s) => s.scene === 3 && s.erea === 0);
  const to = field && heroine(field);
  check(from && to && to.Left + field.scrollX > from.Left + entered.scrollX + 50,
      'field: the right arrow moves her on',
      JSON.stringify({from: from && from.Left, to: to && to.Left, scroll: field && field.scrollX}));
} catch (error) {
  check(false, 'the run goes through', String(error && error.stack || error));
} finally {
  check(problems.length === 0, 'no error in the browser console', problems.join(' | '));
  writeFileSync(join(outDir, 'notes.json'), JSON.stringify(notes, null, 1));
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// Headless Chromium as the browser tests start it: the machine's own browser (ORVANTA_CHROMIUM
// names another, else the first chromium on PATH), a profile folder of its own, and none of the
// browser's own traffic, which a closed network refuses.
import {accessSync, constants} from 'node:fs';
import {delimiter, join} from 'node:path';

function chromiumPath() {
  if (process.env.ORVANTA_CHROMIUM) return process.env.ORVANTA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on PATH (or set ORVANTA_CHROMIUM)');
}

// Chromium will not start as root without its sandbox turned off; as anyone else it keeps it.
const rootOnly = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

export function launchChromium(puppeteer, profile) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: [...rootOnly, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

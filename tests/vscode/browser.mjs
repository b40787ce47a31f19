// Debian's chromium driven by puppeteer-core, opening code-server's workbench.
import puppeteer from 'puppeteer-core';

export async function launch(profileDir) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    defaultViewport: { width: 1400, height: 900 },
    // Debian's chromium writes crash reports under XDG_CONFIG_HOME.
    env: { ...process.env, XDG_CONFIG_HOME: profileDir },
    protocolTimeout: 120000,
  });
}

// The workbench URL for a folder or a .code-workspace file.
export function workbenchUrl(server, target, payload) {
  const key = target.endsWith('.code-workspace') ? 'workspace' : 'folder';
  let url = `${server}/?${key}=${encodeURIComponent(target)}`;
  if (payload) url += `&payload=${encodeURIComponent(JSON.stringify(payload))}`;
  return url;
}

// Rejects after `ms` with `what` in the message.
export function deadline(ms, what) {
  return new Promise((_, reject) => setTimeout(() => reject(new Error(`${what}: no answer in ${ms / 1000} s`)), ms).unref());
}

// Presses `keys` together on `page` (Control+KeyP) and lets them go in reverse.
export async function chord(page, ...keys) {
  for (const k of keys) await page.keyboard.down(k);
  for (const k of [...keys].reverse()) await page.keyboard.up(k);
}

// The page in Debian's Chromium, driven by playwright-core as a person uses
// it, and the native rod_cutting_solve it is checked against. CMake gives the
// environment: $page (index.html), $native (the program), $packages (web/,
// where npm put playwright-core and axe-core) and $cli_test.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

const chromium = '/usr/bin/chromium';
// A reason to skip, said so that CTest lists the test as skipped.
export const missing = existsSync(chromium) ? undefined : 'Chromium is missing; bash .ci/need chromium';
if (missing) {
  console.log(`skipped: ${missing}`);
}
export const require = createRequire(`${process.env.packages}/package.json`);

// Opens the page from file://, at a phone's width if asked; keeps what its
// console and scripts report as errors.
export async function open({ width = 1100, colorScheme = 'light' } = {}) {
  const { chromium: browserType } = require('playwright-core');
  const browser = await browserType.launch({
    executablePath: chromium,
    // Quiet on a machine without a network: no background fetches at all.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  const context = await browser.newContext({ viewport: { width, height: 900 }, colorScheme });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(process.env.page).href);
  await settled(page);
  return { browser, page, errors };
}

// The page opened before a file's tests and closed after them: its page and errors.
export function usePage() {
  const session = {};
  before(async () => {
    if (!missing) Object.assign(session, await open());
  });
  after(async () => session.browser?.close());
  return session;
}

export const answer = (page) => page.getByRole('region', { name: 'Answer', exact: true });

// Waits until what the page shows stands: the answer, and its table.
export async function settled(page) {
  await page.locator('#answer[aria-busy="false"]').waitFor();
  await page.locator('#table[aria-busy="false"]').waitFor();
}

// Pastes a price list and types a LENGTH into the page, as a person does, and
// waits for the answer; returns the bytes the page holds, to ask the program.
export async function ask(page, prices, length) {
  const box = page.getByRole('textbox', { name: 'Prices', exact: true });
  await page.evaluate((text) => navigator.clipboard.writeText(text), prices);
  await box.focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.press(prices === '' ? 'Delete' : 'Control+V');
  await page.getByRole('textbox', { name: 'Length', exact: true }).fill(length);
  await settled(page);
  return new TextEncoder().encode(await page.getByRole('textbox', { name: 'Prices', exact: true }).inputValue());
}

// The native program on the same bytes and LENGTH (none where empty).
export function native(input, length, table = false) {
  const args = [...(table ? ['--table'] : []), ...(length === '' ? [] : [length])];
  const run = spawnSync(process.env.native, args, { input, encoding: 'utf8', maxBuffer: 1 << 26 });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

// What the page's Answer should hold for what the program did.
export const shown = (run) => (run.status === 0 ? run.stdout : run.stderr.replace(/^rod_cutting_solve: /, ''));

// The refusals a person can type, from the command-line table: name, input, LENGTH.
export function typedRefusals() {
  const listed = spawnSync('bash', [process.env.cli_test, '--typed'], { encoding: 'utf8' }).stdout;
  return listed.split('\n').filter(Boolean).map((line) => {
    const [name, input, length] = line.split('\t').map((field, i) => (i ? Buffer.from(field, 'base64') : field));
    return { name, input, length: length.toString() };
  });
}

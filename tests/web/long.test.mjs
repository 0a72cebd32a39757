// A rod of a million is solved in a worker: the page acts on input while it
// runs, and Cancel ends it. No timing is asserted, and the solve is not waited for.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { missing, open } from './page.mjs';

let browser;
let page;
let errors;
before(async () => {
  if (!missing) ({ browser, page, errors } = await open());
});
after(async () => {
  await browser?.close();
});

test('a rod of 1,000,000: the trees redraw while it is solved, and Cancel ends it', { skip: missing }, async () => {
  await page.getByRole('textbox', { name: 'Length', exact: true }).fill('1000000');
  const solving = page.getByRole('progressbar', { name: 'Solving' });
  await solving.waitFor();
  await page.getByRole('spinbutton', { name: 'Tree length' }).fill('7');
  const calls = page.getByRole('figure', { name: 'Exhaustive calls' }).locator('[data-length]');
  assert.equal(await calls.count(), 2 ** 7);
  assert.ok(await solving.isVisible(), 'the solve ended before the trees were drawn');
  await page.getByRole('button', { name: 'Cancel' }).click();
  await solving.waitFor({ state: 'hidden' });
  assert.equal(await page.getByRole('status').first().textContent(), 'Cancelled.');
  assert.deepEqual(errors, []);
});

// A rod of a million is solved in a worker: the page acts on input while it
// runs, and Cancel ends it. No timing is asserted, and the solve is not waited for.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { missing, usePage } from './page.mjs';

const session = usePage();

test('a rod of 1,000,000: the trees redraw while it is solved, and Cancel ends it', { skip: missing }, async () => {
  await session.page.getByRole('textbox', { name: 'Length', exact: true }).fill('1000000');
  const solving = session.page.getByRole('progressbar', { name: 'Solving' });
  await solving.waitFor();
  await session.page.getByRole('spinbutton', { name: 'Tree length' }).fill('7');
  const calls = session.page.getByRole('figure', { name: 'Exhaustive calls' }).locator('[data-length]');
  assert.equal(await calls.count(), 2 ** 7);
  assert.ok(await solving.isVisible(), 'the solve ended before the trees were drawn');
  await session.page.getByRole('button', { name: 'Cancel' }).click();
  await solving.waitFor({ state: 'hidden' });
  assert.equal(await session.page.getByRole('status').first().textContent(), 'Cancelled.');
  assert.deepEqual(session.errors, []);
});

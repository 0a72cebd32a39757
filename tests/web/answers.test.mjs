// The page answers as rod_cutting_solve does: the built-in rod, random price
// lists with and without a LENGTH, their tables, every refusal a person can
// type, and the command it copies.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname } from 'node:path';
import { test } from 'node:test';
import { answer, ask, missing, native, settled, shown, typedRefusals, usePage } from './page.mjs';

const session = usePage();

test('the built-in rod: revenue 30, uncut', { skip: missing }, async () => {
  assert.equal(await answer(session.page).textContent(), 'revenue 30\npieces 10\n');
  const pieces = await session.page.locator('#cut [data-piece]').evaluateAll((drawn) =>
    drawn.map((piece) => [piece.dataset.piece, piece.querySelector('.price').textContent]));
  assert.deepEqual(pieces, [['10', '30']]);
});

// A table's rows as --table prints them.
const cells = (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent).join(' '));

// A list as people paste them: numbers, sometimes negative, apart by blanks,
// tabs or line ends, now and then a comment.
function randomList(random) {
  const count = 1 + Math.floor(random() * 30);
  let text = '';
  for (let i = 0; i < count; i += 1) {
    text += String(Math.floor(random() * 120) - 10);
    text += [' ', '\n', '\t', '  # a comment\n', ' '][Math.floor(random() * 5)];
  }
  return text;
}

// A generator of the same numbers for the same seed, so that a failure repeats.
function seeded(seed) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2 ** 31;
    return state / 2 ** 31;
  };
}

test('50 random lists: the answer, and for some the table, as the program gives them', { skip: missing }, async () => {
  const random = seeded(20261213);
  for (let list = 0; list < 50; list += 1) {
    const prices = randomList(random);
    const length = list % 2 ? String(Math.floor(random() * 40)) : '';
    const input = await ask(session.page, prices, length);
    const run = native(input, length);
    const what = `list ${list}: ${JSON.stringify(prices)}, LENGTH ${JSON.stringify(length)}`;
    assert.equal(await answer(session.page).textContent(), shown(run), what);
    if (list % 5 === 0 && run.status === 0) {
      const rows = native(input, length, true).stdout.trim().split('\n').slice(1);
      const table = await session.page.locator('#table tbody tr').evaluateAll(cells);
      assert.deepEqual(table, rows.slice(0, 100), `${what}: the table`);
    }
  }
});

test('every refusal a person can type, as the program words it, its line marked', { skip: missing }, async () => {
  const typed = typedRefusals().filter(({ input }) => !input.includes(0xff)); // no key types 0xFF
  assert.ok(typed.length > 15, `${typed.length} refusals`);
  for (const { name, input, length } of typed) {
    const prices = new TextDecoder('utf-8', { fatal: true }).decode(input);
    const held = await ask(session.page, prices, length);
    const run = native(held, length);
    assert.equal(run.status, 2, name);
    assert.equal(await answer(session.page).textContent(), shown(run), name);
    const line = /^rod_cutting_solve: line (\d+):/.exec(run.stderr)?.[1];
    const marked = await session.page.locator('#backdrop mark').evaluateAll((marks) => marks.map((mark) => mark.dataset.line));
    assert.deepEqual(marked, line ? [line] : [], `${name}: the line marked`);
  }
});

test('a rod of 20,000 prices, table and all', { skip: missing }, async () => {
  const prices = Array.from({ length: 20000 }, (_, i) => (i * 7919) % 100).join('\n');
  const input = await ask(session.page, prices, '');
  const run = native(input, '');
  assert.equal(await answer(session.page).textContent(), shown(run));
  const rows = native(input, '', true).stdout.trim().split('\n');
  await session.page.getByRole('button', { name: 'Later lengths' }).click();
  assert.deepEqual(await session.page.locator('#table tbody tr').evaluateAll(cells), rows.slice(101, 201));
});

test('Copy command copies a line that gives the same answer', { skip: missing }, async () => {
  await ask(session.page, "1 5 8 9  # it's a rod\n", '7');
  await session.page.getByRole('button', { name: 'Copy command' }).click();
  const copied = await session.page.evaluate(() => navigator.clipboard.readText());
  const path = `${dirname(process.env.native)}:${process.env.PATH}`;
  const run = spawnSync('bash', ['-c', copied], { encoding: 'utf8', env: { ...process.env, PATH: path } });
  assert.equal(run.stdout, await answer(session.page).textContent(), copied);
  await settled(session.page);
  assert.deepEqual(session.errors, []);
});

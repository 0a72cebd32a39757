// The page's two pictures drawn from numbers: the best cutting as a rod in
// pieces, and the solvers' time against length.
const svg = 'http://www.w3.org/2000/svg';

// An SVG element with its attributes and, if given, its text.
export function element(name, attributes, text) {
  const made = document.createElementNS(svg, name);
  Object.entries(attributes).forEach(([key, value]) => made.setAttribute(key, value));
  if (text !== undefined) {
    made.textContent = text;
  }
  return made;
}

// The rod of the answer in its pieces, each with its length and price, which
// is its own best revenue (a piece of a best cutting is best sold whole); a
// long list of pieces as the count of each length.
export function drawCut(figure, pieces, revenue) {
  const picture = figure.querySelector('svg');
  const counts = figure.querySelector('ul');
  picture.textContent = '';
  counts.textContent = '';
  const price = (length) => (revenue ? ` sells for ${revenue[length]}` : '');
  if (pieces.length > 24) {
    const each = new Map();
    pieces.forEach((length) => each.set(length, (each.get(length) ?? 0) + 1));
    for (const [length, count] of [...each].sort((a, b) => b[0] - a[0])) {
      const item = document.createElement('li');
      item.textContent = `${count} × a piece of ${length}${price(length)}`;
      counts.append(item);
    }
    picture.setAttribute('viewBox', '0 0 0 0');
    return;
  }
  const total = pieces.reduce((sum, length) => sum + length, 0);
  const width = 600;
  const height = 56;
  picture.setAttribute('viewBox', `0 0 ${width} ${height}`);
  let at = 0;
  for (const length of pieces) {
    const span = (length / total) * width;
    const piece = element('g', { 'data-piece': length });
    piece.append(
      element('rect', { x: at + 1, y: 4, width: Math.max(span - 2, 1), height: 28, rx: 4 }),
      element('text', { x: at + span / 2, y: 22 }, length),
      element('text', { x: at + span / 2, y: 48, class: 'price' }, revenue ? revenue[length] : ''),
      element('title', {}, `a piece of ${length}${price(length)}`),
    );
    picture.append(piece);
    at += span;
  }
}

const colours = { exhaustive: 'var(--exhaustive)', memoized: 'var(--memoized)', 'bottom-up': 'var(--bottom-up)' };

// Time against n, both on log scales, each solver a line of points, with the
// shapes 2^n and n² drawn through the last point of the exhaustive and the
// bottom-up solver.
export function drawCost(figure, points) {
  const picture = figure.querySelector('svg');
  picture.textContent = '';
  const width = 640;
  const height = 340;
  const margin = { left: 64, right: 16, top: 16, bottom: 40 };
  picture.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const ns = points.map((p) => p.n);
  const times = points.map((p) => p.seconds);
  const [nLow, nHigh] = [1, Math.max(...ns, 2)];
  const [tLow, tHigh] = [Math.min(...times) / 2, Math.max(...times) * 2];
  const x = (n) => margin.left + (Math.log(n / nLow) / Math.log(nHigh / nLow)) * (width - margin.left - margin.right);
  const y = (t) => height - margin.bottom - (Math.log(t / tLow) / Math.log(tHigh / tLow)) * (height - margin.top - margin.bottom);
  const clip = (t) => Math.min(Math.max(t, tLow), tHigh);
  picture.append(
    element('line', { x1: margin.left, y1: height - margin.bottom, x2: width - margin.right, y2: height - margin.bottom, class: 'axis' }),
    element('line', { x1: margin.left, y1: margin.top, x2: margin.left, y2: height - margin.bottom, class: 'axis' }),
    element('text', { x: width / 2, y: height - 6, class: 'axis-label' }, 'length n (log scale)'),
    element('text', { x: 14, y: height / 2, class: 'axis-label', transform: `rotate(-90 14 ${height / 2})` }, 'seconds (log scale)'),
  );
  for (let decade = 10 ** Math.ceil(Math.log10(tLow)); decade <= tHigh; decade *= 10) {
    picture.append(element('text', { x: margin.left - 6, y: y(decade) + 4, class: 'tick' }, decade.toExponential(0)));
  }
  for (let n = 1; n <= nHigh; n *= 4) {
    picture.append(element('text', { x: x(n), y: height - margin.bottom + 16, class: 'tick' }, n));
  }
  const shape = (solver, grows, name) => {
    const last = points.filter((p) => p.solver === solver).at(-1);
    if (!last) {
      return;
    }
    const at = [];
    for (let n = 1; n <= (solver === 'exhaustive' ? last.n : nHigh); n += Math.max(1, Math.floor(n / 8))) {
      at.push(`${x(n)},${y(clip((last.seconds * grows(n)) / grows(last.n)))}`);
    }
    picture.append(element('polyline', { points: at.join(' '), class: 'shape' }));
    picture.append(element('text', { x: x(last.n) - 4, y: y(last.seconds) - 8, class: 'shape-label' }, name));
  };
  shape('exhaustive', (n) => 2 ** n, '2^n');
  shape('bottom-up', (n) => n * n, 'n²');
  for (const [solver, colour] of Object.entries(colours)) {
    const line = points.filter((p) => p.solver === solver);
    picture.append(element('polyline', { points: line.map((p) => `${x(p.n)},${y(p.seconds)}`).join(' '), stroke: colour, class: 'measured', 'data-solver': solver }));
    line.forEach((p) => picture.append(element('circle', { cx: x(p.n), cy: y(p.seconds), r: 3, fill: colour })));
  }
}

function one(n) { return n }
function two(a, b) { return a + b * 2 }
function three(x, y, z) { return x + '' + y + '' + z }
function none() { return one(5) }
function many(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10) { return p1 + p10 + many[9] + many[10] }
r = '';
for (i = 0; i < 3; i++) {
  r = r + one(i) + two(i, i + 1) + three(i) + three(i, 'a', i * 2, 9) + none(1, 2) + many(i, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
  r = r + two(one(i), two(i, 1)) + three(two(1, i), one, i) + ',';
  document.title = r;
}
g = new Function('a', 'b', 'return a * b + c'); c = 1;
h = new Function('return two(c, c)');
function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }
function count(o, k) { return o.length + k }
for (i = 0; i < 3; i++) { r = r + g(i, 3) + h(7) + fib(i + 3) + count(document.forms[0].elements, i) + count('str', one(i)) + two(new Date(0), i) }
x = 7; function shadow(x) { return x + unknownName }
r + shadow(1) + shadow() + x + fib

function one(x) { return x; }
function sum(a) { return one(a) + one(a + 1); }
function nest(a) { if (a < 1) return one(0) - one(1); return nest(a - 1) * one(2) + one(a); }
function mixed(a, b) { if (a <= b) return one(a) + 'x' + one(b); return (one(a) + one(b)) - one(a < b); }
function viaEval(a) { return eval('one(a) + one(a + 1)'); }
function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }
function cmp(a, b) { var r = ''; if (a < b) r += 'l'; if (a == b) r += 'e'; if (a >= 'b') r += 'g'; if (q != b) r += 'q'; return r + (a > 1.5); }
q = 3; r = sum(3) + nest(4) + mixed(2, 5) + mixed(6, 1) + viaEval(7) + fib(9) + eval('sum(1) * sum(2)');
for (i = 0; i < 7; i++) { r += cmp(i, 3) + cmp('a', i) + (i < q) + (q >= i); q = q - 1 + 1 / (i + 1) }
r + one(-1) + sum(0.5) - fib(5);
r += nest(2) + ';'
for (i = 0; i < 3; i++) { x = one(i) + 2; if (one(x) < 4) x = sum(one(x) * 2) - one(i) && one(x); y = one(one(i) - 1) + (one(i) || 5); x += one(y) % 3 }
r + x + y + (one(1) > one(2)) + (sum(1) ^ one(3))
o = new Object(); for (i = 0; i < 5; i++) { o.v = i * 3; o.w = i & 6; t = one(i - 1) + one(i * 2) + one(i | 8) + one('s' + i) + one(i / 0) + one(u - i); if (i - 2) t += one(q ^ i) + one(i >= q); i + 1; o.x = t + 'y' }
r + o.v + o.w + o.x

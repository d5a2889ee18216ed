function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }
function even(n) { if (n == 0) return true; else return odd(n - 1) }
function odd(n) { if (n == 0) return false; return even(n - 1) }
function pick(a, b, c) { if (!a || b > c && -c < 1) { return b } else { if (a) return c } }
function text(s, n) { if (n < 1) return s + typeof n; return text(s + n + ',', n - 1) }
function bits(a) { return (a & 12) + (a | 3) * (a ^ 5) % 7 - (a >> 1) + (a << 2) }
function none() {}
function same(x) { x; ; { } return x }
function outer(n) { if (n) return outer(n - 1) + pick(n, n * 2, 'extra', n) + inner(n, -n); return none() }
function inner(p, q) { return p + q + Math.floor(p / 2) + parseInt('1' + q) }
function broken(n) { if (n > 2) return nowhere(n); return broken(n + 1) }
function deep(n) { if (n > 0) return deep(n - 1) + 1; return 0 }
r = fib(9) + ',' + even(6) + odd(3) + ',' + pick(0, 2, 1) + pick(1, 2, 3) + pick(1) + ',' + text('t', 3);
r = r + ',' + bits(9) + typeof none() + same('s') + outer(4) + deep(150);
with (document) { r = r + fib(5) }
document.title = r;
r + broken(0)

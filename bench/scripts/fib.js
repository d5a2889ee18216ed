// A recursive function: fib of 27.
function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }
r = fib(27);

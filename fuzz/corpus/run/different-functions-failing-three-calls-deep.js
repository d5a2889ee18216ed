function first(n) { return second(n + 1) + 1 }
function second(n) { return third(n * 2) * 2 }
function third(n) { if (n > 3) return n + nowhere(n); return first(n) }
first(0)

// Calls of a script function with two arguments in a loop.
function add(a, b) { return a + b }
s = 0;
for (i = 0; i < 300000; i++) s = add(s, i);

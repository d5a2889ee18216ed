// items: 500000
// A numeric loop: one multiplication and one addition per iteration.
var s = 0;
for (var i = 0; i < 500000; i++) s = s + i * 2;
s;

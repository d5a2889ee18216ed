// items: 50000
// String +=: a text grown one short piece at a time.
var t = "";
for (var i = 0; i < 50000; i++) t += "ab";
t.length;

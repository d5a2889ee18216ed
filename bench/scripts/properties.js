// items: 300000
// Reads and writes of the properties of one plain object.
var o = new Object();
o.count = 0;
o.total = 0;
o.last = 0;
for (var i = 0; i < 300000; i++) {
    o.count = o.count + 1;
    o.total = o.total + o.last;
    o.last = i;
}
o.total;

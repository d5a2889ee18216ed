// items: 100000
// The functions of Math in a loop, six calls per iteration.
var s = 0;
for (var i = 1; i <= 100000; i++) {
    var x = i / 1000;
    s = s + Math.floor(Math.sqrt(x)) + Math.abs(Math.sin(x)) + Math.round(x) + Math.max(x, 50) + Math.pow(x, 0.5);
}
Math.round(s);

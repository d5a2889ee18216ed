// new of a script constructor in a loop.
function Point(x, y) { this.x = x; this.y = y }
for (i = 0; i < 200000; i++) p = new Point(i, i + 1);

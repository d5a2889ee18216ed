// items: 50000
// Date construction and the getters in a loop: dates from components, from a
// time in milliseconds, and the local fields read back.
var s = 0;
for (var i = 0; i < 50000; i++) {
    var d = new Date(1990 + i % 111, i % 12, 1 + i % 28);
    var e = new Date(d.getTime() + 86400000);
    s = s + d.getDate() + d.getMonth() + d.getDay() + d.getMinutes() + d.getSeconds() + e.getDate();
}
s;

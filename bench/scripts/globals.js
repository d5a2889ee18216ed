// items: 300000
// Global variables read and written from inside a function, so that each
// name is looked up past the function's own locals.
var first = 0;
var second = 1;
var third = 0;
function step(i) {
    third = first + second;
    first = second;
    second = i;
}
for (var i = 0; i < 300000; i++) step(i);
third;

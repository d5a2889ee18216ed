// The assignment on the third line closes a parenthesis it never opened.
var total = 0;
total = total + 1);
document.write(total);

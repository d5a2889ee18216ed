// The condition of the if statement below lacks its closing parenthesis.
var total = 0;
if (total > 1 {
    total = 2;
}

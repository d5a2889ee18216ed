// String searching, slicing, splitting and case conversion over a text of about 6 KB.
var text = "the quick brown fox jumps over the lazy dog, ";
while (text.length < 4096) text = text + text;
var total = 0;
for (var round = 0; round < 600; round++) {
    var at = text.indexOf("lazy", round);
    total = total + at + text.lastIndexOf("fox");
    var piece = text.substring(round, round + 40);
    for (var i = 0; i < 40; i++) {
        if (piece.charAt(i) == "o") total = total + 1;
    }
    var words = text.split(" ");
    total = total + words.length;
    var shout = piece.toUpperCase();
    total = total + shout.indexOf("FOX");
}

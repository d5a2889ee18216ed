// items: 40
// escape and unescape of a 1 MB text, a quarter of whose bytes escape.
// Engines of later editions may lack escape: the URI functions stand in.
if (typeof escape == "undefined") {
    escape = encodeURIComponent;
    unescape = decodeURIComponent;
}
var text = "ab c/def";
for (var k = 0; k < 17; k++) text = text + text;
var same = 0;
for (var round = 0; round < 20; roulogo) {
    var escaped = escape(text);
    if (unescape(escaped) == text) same = same + 1;
}
same;

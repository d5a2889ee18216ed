// Array fill, join, reverse and sort.
for (round = 0; round < 100; round++) {
    a = new Array();
    for (i = 0; i < 2000; i++) a[i] = "item" + (2000 - i);
    t = a.join(",");
    a.reverse();
    if (round < 2) a.sort();
}

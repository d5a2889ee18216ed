// An inline script of a 1996 home page: a greeting by the time of day, a
// visit counter in the status bar, and a small table of links.

var visits = 0;
var links = new Array(3);
links[0] = "news.html";
links[1] = "photos.html";
links[2] = "guestbook.html";

/* Picks the greeting for an hour of the day (0 to 23). */
function greeting(hour, name) {
    if (hour < 12)
        return "Good morning, " + name + "!";
    else if (hour < 18)
        return "Good afternoon, " + name + "!";
    else
        return "Good evening, " + name + "!";
}

function countVisit() {
    visits += 1;
    window.status = "You have been here " + visits + " times";
    return true;
}

function writeLinks(count) {
    document.write("<table border=1>");
    for (var i = 0; i < count; i++) {
        document.write("<tr><td><a href=\"" + links[i] + "\">" + links[i] + "</a></td></tr>");
    }
    document.write("</table>");
}

document.write("<h1>" + greeting(9, "visitor") + "</h1>");
countVisit();
writeLinks(links.length);

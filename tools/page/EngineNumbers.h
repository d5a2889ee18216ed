// EngineNumbers.h: the numbers a host shares with the engine.
//
// Property names reach the host as name ids (the index of the name in the
// engine's table of predefined names), objects carry class codes, and browser
// methods arrive at callback 4 with their native ids. Only the numbers this
// host uses are listed.
#pragma once

namespace zeljs::tool {

// Name ids of the properties the page host serves.
namespace name {
constexpr int URL = 4, top = 16, src = 17, name = 24, hash = 27, href = 31, type = 33, form = 35, text = 39;
constexpr int host = 44, port = 45, links = 57, title = 58, forms = 63, value = 65, width = 68;
constexpr int lowsrc = 74, domain = 78, target = 83, hspace = 84, vspace = 85, border = 86;
constexpr int embeds = 87, images = 89, parent = 91, method = 92, height = 93, cookie = 95;
constexpr int action = 96, length = 97, status = 101, search = 102, onload = 104, closed = 106;
constexpr int frames = 107, opener = 108, onblur = 110, history = 112, plugins = 125, checked = 126;
constexpr int onreset = 127, applets = 128, onabort = 131, onclick = 132, onerror = 133;
constexpr int bgColor = 134, fgColor = 135, anchors = 138, options = 140, onfocus = 141;
constexpr int onsubmit = 143, filename = 144, document = 145, selected = 146, onunload = 147;
constexpr int encoding = 148, onchange = 149, pathname = 150, location = 151, hostname = 156;
constexpr int complete = 157, suffixes = 161, elements = 163, protocol = 164, referrer = 165;
constexpr int navigator = 170, linkColor = 171, mimeTypes = 172, userAgent = 177;
constexpr int vlinkColor = 178, alinkColor = 179, onmouseout = 180, appVersion = 186;
constexpr int onmouseover = 190, description = 191, appCodeName = 192, defaultValue = 196;
constexpr int lastModified = 200, enabledPlugin = 201, selectedIndex = 202, defaultStatus = 203;
constexpr int defaultChecked = 204, defaultSelected = 206, appName = 123, index = 54;
// Callback 1 is asked for an object's own name under this id.
constexpr int ownName = 65535;
} // namespace name

// Class codes of the browser's objects.
namespace classcode {
constexpr int window = 0, document = 1, form = 10, button = 11, checkbox = 12, hidden = 14;
constexpr int password = 15, radio = 16, reset = 17, select = 18, submit = 19, text = 20;
constexpr int textarea = 21, option = 22, history = 26, image = 27, link = 28, location = 29;
constexpr int mimeType = 30, navigator = 31, plugin = 32, radioGroup = 33;
} // namespace classcode

// Native ids of the browser methods that reach callback 4.
namespace nativeid {
constexpr int windowClosed = 500;
constexpr int alert = 1000, windowBlur = 1001, clearTimeout = 1002, windowClose = 1003, confirm = 1004;
constexpr int windowFocus = 1005, windowOpen = 1006, prompt = 1007, scroll = 1008, setTimeout = 1009;
constexpr int documentClear = 1017, documentClose = 1018, documentOpen = 1019, write = 1020, writeln = 1021;
constexpr int formReset = 1084, formSubmit = 1085, elementBlur = 1089, elementFocus = 1090;
constexpr int elementSelect = 1091, reload = 1102, replace = 1103, back = 1107, forward = 1108, go = 1109;
constexpr int imageConstructor = 2027;
} // namespace nativeid

} // namespace zeljs::tool

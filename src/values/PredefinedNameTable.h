// The predefined-name table as constant data: names, their hashes and the length index.
#pragma once

#include "values/NameIds.h"

#include <cstddef>
#include <cstdint>

namespace zeljs::values {

// No predefined name is longer; the length index has one entry per length 0
// to this, plus the closing entry.
constexpr std::size_t kLongestPredefinedName = 17;
constexpr std::size_t kNameLengthIndexSize = kLongestPredefinedName + 2;

// ORDER NAMES: an entry's index is its NameId (NameIds.h). Names are sorted by
// length and, within one length, by ascending hash (no two names of one length
// share a hash); the hashes run in step with the names.
inline constexpr const char* kPredefinedNames[] = {
    // 0: length 1
    "E",
    // 1: length 2
    "PI", "go",
    // 3: length 3
    "LN2", "URL", "UTC", "NaN", "max", "tan", "abs", "big", "min", "sin", "cos", "log", "pow",
    "top", "src", "sub", "sun", "sup", "exp",
    // 22: length 4
    "java", "Date", "name", "Math", "self", "hash", "back", "bold", "ceil", "href", "link", "type",
    "acos", "form", "join", "open", "next", "text", "eval", "asin", "atan", "blur", "host", "port",
    "sort", "sqrt", "LN10",
    // 49: length 5
    "clear", "reset", "fixed", "Array", "isNaN", "index", "Image", "taint", "links", "title",
    "split", "small", "parse", "blink", "forms", "floor", "value", "round", "alert", "width",
    "close", "focus", "write", "LOG2E", "SQRT2",
    // 74: length 6
    "lowsrc", "charAt", "getDay", "escape", "domain", "Object", "window", "select", "anchor",
    "target", "hspace", "vspace", "border", "embeds", "Number", "images", "random", "parent",
    "method", "height", "prompt", "cookie", "action", "length", "LOG10E", "reload", "assign",
    "status", "search", "String", "onload", "scroll", "closed", "frames", "opener", "strike",
    "onblur", "submit",
    // 112: length 7
    "history", "writeln", "forward", "valueOf", "getDate", "setDate", "getTime", "setTime",
    "setYear", "getYear", "SQRT1_2", "appName", "untaint", "plugins", "checked", "onreset",
    "applets", "replace", "reverse", "onabort", "onclick", "onerror", "bgColor", "fgColor",
    "confirm", "indexOf", "anchors", "italics", "options", "onfocus", "current",
    // 143: length 8
    "onsubmit", "filename", "document", "selected", "onunload", "encoding", "onchange", "pathname",
    "location", "previous", "fontsize", "toString", "netscape", "hostname", "complete", "Function",
    "Packages", "parseInt", "suffixes", "unescape", "elements", "protocol", "referrer", "getMonth",
    "setMonth", "getHours", "setHours",
    // 170: length 9
    "navigator", "linkColor", "mimeTypes", "MAX_VALUE", "MIN_VALUE", "fontcolor", "substring",
    "userAgent",
    // 178: length 10
    "vlinkColor", "alinkColor", "onmouseout", "parseFloat", "setSeconds", "getSeconds",
    "setMinutes", "getMinutes", "appVersion", "setTimeout",
    // 188: length 11
    "lastIndexOf", "javaEnabled", "onmouseover", "description", "appCodeName", "toGMTString",
    "toLowerCase", "toUpperCase",
    // 196: length 12
    "defaultValue", "element_name", "taintEnabled", "clearTimeout", "lastModified",
    // 201: length 13
    "enabledPlugin", "selectedIndex", "defaultStatus",
    // 204: length 14
    "defaultChecked", "toLocaleString",
    // 206: length 15
    "defaultSelected",
    // 207: length 17
    "getTimezoneOffset", "NEGATIVE_INFINITY", "POSITIVE_INFINITY",
};

inline constexpr uint16_t kPredefinedNameHashes[] = {
    // 0: length 1
    69,
    // 1: length 2
    20553, 26479,
    // 3: length 3
    20170, 21238, 21741, 25066, 25170, 25174, 25397, 27179, 27208, 27220, 28729, 28735, 28759,
    28760, 29513, 30280, 30292, 30294, 31034,
    // 22: length 4
    9304, 11310, 11338, 12855, 12877, 12880, 14378, 14396, 15927, 16180, 16458, 17494, 19009,
    19020, 19518, 19771, 20064, 20070, 20265, 20533, 20773, 20814, 22608, 22614, 22617, 23129,
    44718,
    // 49: length 5
    11997, 12270, 13300, 13598, 13765, 14555, 15344, 15828, 16381, 16891, 17121, 17891, 18427,
    18653, 18939, 19188, 19437, 19458, 20705, 20969, 21222, 23005, 23270, 45975, 64005,
    // 74: length 6
    1023, 3547, 36102, 50630, 51428, 52239, 52956, 53471, 53721, 53988, 53997, 54003, 54004, 54234,
    54550, 55004, 55035, 55784, 56049, 56302, 56546, 56548, 57079, 57312, 57751, 58094, 59125,
    59842, 60125, 60696, 60899, 60931, 61413, 61911, 61927, 61946, 62433, 63179,
    // 112: length 7
    843, 1587, 2858, 6180, 39212, 39232, 45116, 45136, 46627, 46647, 46887, 47398, 49723, 53307,
    54051, 54557, 56380, 56889, 57375, 57399, 58648, 58699, 58990, 58994, 59676, 60231, 60458,
    61226, 61522, 63782, 65349,
    // 143: length 8
    1345, 2058, 3107, 4898, 5419, 5915, 6678, 6736, 9264, 10041, 10301, 11392, 12309, 12354, 13377,
    13876, 13885, 13901, 14112, 15168, 15906, 16671, 17670, 21768, 21788, 34324, 34344,
    // 170: length 9
    3199, 3681, 4228, 5254, 7266, 13947, 16758, 19520,
    // 178: length 10
    17531, 17540, 26750, 32413, 56475, 56487, 57451, 57471, 60272, 62352,
    // 188: length 11
    25377, 28993, 31076, 37452, 37971, 53499, 53796, 57325,
    // 196: length 12
    2624, 4712, 7976, 18536, 23085,
    // 201: length 13
    13521, 18429, 63202,
    // 204: length 14
    39935, 56007,
    // 206: length 15
    41494,
    // 207: length 17
    2177, 14209, 15695,
};

// Entry n is the first id whose name has n bytes and entry n + 1 ends that
// range; no name has 16 bytes, so entries 16 and 17 coincide.
inline constexpr int16_t kNameLengthIndex[] = {
    0, 0, 1, 3, 22, 49, 74, 112, 143, 170, 178, 188, 196, 201, 204, 206, 207, 207, 210,
};

static_assert(sizeof(kPredefinedNames) / sizeof(kPredefinedNames[0]) == kPredefinedNameCount,
              "one text per NameId");
static_assert(sizeof(kPredefinedNameHashes) / sizeof(kPredefinedNameHashes[0]) == kPredefinedNameCount,
              "one hash per NameId");
static_assert(sizeof(kNameLengthIndex) / sizeof(kNameLengthIndex[0]) == kNameLengthIndexSize);
static_assert(kNameLengthIndex[kNameLengthIndexSize - 1] == kPredefinedNameCount);
static_assert(static_cast<int>(NameId::PositiveInfinity) == kPredefinedNameCount - 1,
              "NameIds.h lists every name of the table, in the table's order");

} // namespace zeljs::values

// The string methods, through scripts run by the C interface.
#include "support/InterpreterTestSupport.h"

#include <string>
#include <vector>

namespace zeljs::interp::testing {
namespace {

// Rows whose scripts are put together from the pieces below. No method
// reports an error, so none of them expects a report.
struct ScriptRow {
    // Label that checkScripts hands on as the first column of the row.
    const char* name;
    // Owned as a std::string because many sources are joined from a shared prefix and a tail,
    // which a plain literal pointer could not hold.
    std::string source;
    // Expected result code; it is kOther throughout, since these scripts end in strings, numbers
    // or a typeof text and not in booleans.
    int code;
    // Expected text. An empty string here means the script gave a string of length 0; a method
    // that gives no value is tested through typeof instead and expects "undefined".
    const char* text;
};

// Lets string tests build their scripts at run time and leave out the error column, then passes
// them to the same row check that the other tests use. A script expected to fail does not fit
// here, because the report column is always filled with a null pointer.
class StringMethods : public InterpreterTest {
protected:
    // The list is taken by reference and its strings must stay alive and unchanged until the call
    // returns. A braced list written in the call meets this, as the temporary vector lasts to the
    // end of the full expression.
    void checkScripts(const std::vector<ScriptRow>& scripts)
    {
        // A second table in the shape checkRows takes, filled in the same order as the scripts.
        std::vector<Row> rows;
        // Iterating by reference matters: c_str() then points into the caller's strings. With a
        // copy per pass, the pointer would dangle as soon as the pass ended, before checkRows
        // reads the rows.
        for (const ScriptRow& script : scripts)
            rows.push_back({script.name, script.source.c_str(), script.code, script.text, nullptr});
        // Runs after the loop, while scripts still owns the text behind the source pointers.
        checkRows(rows);
    }
};

// Shows an array as its length and each element in brackets: 2:[a][]
const std::string kShow = "function show(a) { var r = a.length + ':'; "
                          "for (var i = 0; i < a.length; i++) r = r + '[' + a[i] + ']'; return r } ";

// A receiver that is an object with no string inside: the methods that read
// the text of the receiver use "object", the ones that need its string fail.
const std::string kPlainReceiver = "o = new Object(); o.b = ''.bold; o.c = ''.charAt; o.s = ''.split;"
                                   " o.u = ''.toUpperCase; o.i = ''.indexOf; ";

// Every method puts the receiver's text between an opening and a closing tag; four of them also
// place an argument's text in an attribute, without quotes and without escaping. For those four, a
// missing or null argument gives no value at all instead of an empty attribute.
TEST_F(StringMethods, HtmlMethodsWrapTheTextInOnePiece)
{
    // The rows with a String of a number and a number argument need two number texts alive at
    // once, such as those of 1/3 and 2/3; a shared conversion buffer would show one of them twice.
    // In the nested row each call wraps the result before it, so the bold tag ends up innermost
    // and the link outermost. A plain object needs no string inside, as its text "object" is
    // wrapped.
    checkScripts({
        {"big", "'abc'.big()", kOther, "<BIG>abc</BIG>"},
        {"blink", "'abc'.blink()", kOther, "<BLINK>abc</BLINK>"},
        {"bold", "'abc'.bold()", kOther, "<B>abc</B>"},
        {"fixed", "'abc'.fixed()", kOther, "<TT>abc</TT>"},
        {"italics", "'abc'.italics()", kOther, "<I>abc</I>"},
        {"small", "'abc'.small()", kOther, "<SMALL>abc</SMALL>"},
        {"strike", "'abc'.strike()", kOther, "<STRIKE>abc</STRIKE>"},
        {"sub", "'abc'.sub()", kOther, "<SUB>abc</SUB>"},
        {"sup", "'abc'.sup()", kOther, "<SUP>abc</SUP>"},
        {"anchor", "'abc'.anchor('top')", kOther, "<A NAME=top>abc</A>"},
        {"fontcolor, unquoted", "'abc'.fontcolor('red')", kOther, "<FONT COLOR=red>abc</FONT>"},
        {"fontsize of a number", "'abc'.fontsize(7)", kOther, "<FONT SIZE=7>abc</FONT>"},
        {"link inserts the address as it reads", "'x'.link('a.htm?q=\"1 2\"&r')", kOther,
         "<A HREF=a.htm?q=\"1 2\"&r>x</A>"},
        {"a null argument's text is not used: no value", "typeof 'abc'.anchor(null)", kOther, "undefined"},
        {"anchor without an argument has no value", "typeof 'abc'.anchor()", kOther, "undefined"},
        {"fontcolor without an argument has no value", "typeof 'abc'.fontcolor()", kOther, "undefined"},
        {"big ignores an argument", "'abc'.big('x')", kOther, "<BIG>abc</BIG>"},
        {"the empty string", "''.bold()", kOther, "<B></B>"},
        {"results nest", "'x'.bold().italics().link('#')", kOther, "<A HREF=#><I><B>x</B></I></A>"},
        {"a number is wrapped first", "x = 2.5; x.sub()", kOther, "<SUB>2.5</SUB>"},
        {"a String of a number with a number argument keeps both texts", "(new String(42)).fontsize(7)", kOther,
         "<FONT SIZE=7>42</FONT>"},
        {"a String of a long number with a number argument", "(new String(1/3)).anchor(2/3)", kOther,
         "<A NAME=0.6666666666666666>0.3333333333333333</A>"},
        {"the receiver is left as it was", "s = 'abc'; t = s.bold(); s + t", kOther, "abc<B>abc</B>"},
        {"a plain object's text", kPlainReceiver + "o.b()", kOther, "<B>object</B>"},
    });
}

// Two outcomes must be kept apart: an index outside the text gives an empty string, while a
// missing or null argument, an index at or above 2147483647, or a receiver without a string gives
// no value.
TEST_F(StringMethods, CharAtGivesOneByteOrNone)
{
    // The index is cut towards zero, so 1.9 reads byte 1. The row with -4294967295 guards the
    // conversion to an integer: wrapped to 32 bits that number becomes 1 and would wrongly answer
    // "b". Number.NaN and the NaN from Math.sqrt(-1) are expected to differ, the first reading
    // byte 0 and the second lying before the start, so the two must not be folded into one case.
    checkScripts({
        {"inside", "'abc'.charAt(1)", kOther, "b"},
        {"the first byte", "'abc'.charAt(0)", kOther, "a"},
        {"at the end", "'abc'.charAt(3)", kOther, ""},
        {"before the start", "'abc'.charAt(-1)", kOther, ""},
        {"a fraction is cut", "'abc'.charAt(1.9)", kOther, "b"},
        {"a numeric string", "'abc'.charAt('2')", kOther, "c"},
        {"a non-numeric string reads far before the start", "'abc'.charAt('x')", kOther, ""},
        {"the NaN value reads as 0", "'abc'.charAt(Number.NaN)", kOther, "a"},
        {"the C runtime's NaN is before the start", "'abc'.charAt(Math.sqrt(-1))", kOther, ""},
        {"just below the limit", "'abc'.charAt(2147483646)", kOther, ""},
        {"at the limit: no value", "typeof 'abc'.charAt(2147483647)", kOther, "undefined"},
        {"far above the limit: no value", "typeof 'abc'.charAt(1e300)", kOther, "undefined"},
        {"far below -2^31 does not wrap round", "'abc'.charAt(-4294967295)", kOther, ""},
        {"minus infinity", "'abc'.charAt(Number.NEGATIVE_INFINITY)", kOther, ""},
        {"no argument: no value", "typeof 'abc'.charAt()", kOther, "undefined"},
        {"null: no value", "typeof 'abc'.charAt(null)", kOther, "undefined"},
        {"a number receiver is wrapped as its text", "x = 42; x.charAt(1)", kOther, "2"},
        {"a String of a number has no string: no value", "typeof (new String(42)).charAt(0)", kOther, "undefined"},
        {"a String of a string", "(new String('xyz')).charAt(2)", kOther, "z"},
        {"a plain object has no string: no value", kPlainReceiver + "typeof o.c(0)", kOther, "undefined"},
    });
}

// The start is cut to an integer, and one that is negative, or at or past the end of the text,
// falls back to 0 instead of finding nothing. At 2147483647 the call gives no value, the same
// limit as for charAt.
TEST_F(StringMethods, IndexOfSearchesForwardFromTheStart)
{
    // For 'abcb', whose length is 4, starts 4 and 10 both answer 1, the first b of the whole text.
    // An empty search text is found at the start itself: 2 gives 2, but 5 is past 'abc' and gives
    // 0. In 'abababc' the attempt at 0 matches four bytes and fails on the fifth, and the answer 2
    // overlaps that attempt, so a search must not skip all the bytes it has matched. Positions
    // count bytes, also for those above 127.
    checkScripts({
        {"first occurrence", "'abcb'.indexOf('b')", kOther, "1"},
        {"from a start", "'abcb'.indexOf('b', 2)", kOther, "3"},
        {"a start on the occurrence", "'abcb'.indexOf('b', 3)", kOther, "3"},
        {"a start past the end searches the whole text", "'abcb'.indexOf('b', 10)", kOther, "1"},
        {"a start at the end searches the whole text", "'abcb'.indexOf('b', 4)", kOther, "1"},
        {"a negative start", "'abcb'.indexOf('b', -5)", kOther, "1"},
        {"a fractional start is cut", "'abcb'.indexOf('b', 2.9)", kOther, "3"},
        {"a null start is the default", "'abcb'.indexOf('b', null)", kOther, "1"},
        {"not found", "'abcb'.indexOf('z')", kOther, "-1"},
        {"longer than the text", "'ab'.indexOf('abc')", kOther, "-1"},
        {"the whole text", "'abcb'.indexOf('abcb')", kOther, "0"},
        {"overlapping candidates", "'aaab'.indexOf('aab')", kOther, "1"},
        {"a partial match that restarts", "'abababc'.indexOf('ababc')", kOther, "2"},
        {"the empty search text at the start", "'abc'.indexOf('')", kOther, "0"},
        {"the empty search text from 2", "'abc'.indexOf('', 2)", kOther, "2"},
        {"the empty search text from past the end", "'abc'.indexOf('', 5)", kOther, "0"},
        {"the empty search text in the empty text", "''.indexOf('')", kOther, "0"},
        {"a number search text", "'a1.5b'.indexOf(1.5)", kOther, "1"},
        {"a number search text with a number start", "'1.5-1.5'.indexOf(1.5, 1)", kOther, "4"},
        {"bytes above 127", "'a\xE9\xE8z'.indexOf('\xE8')", kOther, "2"},
        {"a start just below the limit", "'abcb'.indexOf('b', 2147483646)", kOther, "1"},
        {"a start at the limit: no value", "typeof 'abcb'.indexOf('b', 2147483647)", kOther, "undefined"},
        {"no argument: no value", "typeof 'abc'.indexOf()", kOther, "undefined"},
        {"null: no value", "typeof 'abc'.indexOf(null)", kOther, "undefined"},
        {"a String of a number: no value", "typeof (new String(12)).indexOf('1')", kOther, "undefined"},
        {"a plain object: no value", kPlainReceiver + "typeof o.i('o')", kOther, "undefined"},
    });
}

// The start limits where a match may begin, not where it ends. Unlike indexOf, a start past the
// end does not fall back to 0 but allows every position, and a negative one allows none.
TEST_F(StringMethods, LastIndexOfFindsTheLatestStartNotAfterTheLimit)
{
    // In 'abcb' the text 'cb' begins at 2, so a start of 2 finds it although it ends later, and a
    // start of 1 gives -1. The limit defaults to the last byte: an empty search text in 'abc'
    // answers 2, not 3, and in the empty text the default becomes -1 and nothing is found, while
    // an explicit 0 answers 0. Overlapping matches count, so 'aa' in 'aaaa' is found at 2.
    checkScripts({
        {"last occurrence", "'abcb'.lastIndexOf('b')", kOther, "3"},
        {"before a start", "'abcb'.lastIndexOf('b', 2)", kOther, "1"},
        {"a start on the occurrence", "'abcb'.lastIndexOf('b', 1)", kOther, "1"},
        {"a start before every occurrence", "'abcb'.lastIndexOf('b', 0)", kOther, "-1"},
        {"a negative start", "'abcb'.lastIndexOf('a', -1)", kOther, "-1"},
        {"a start past the end", "'abcb'.lastIndexOf('b', 100)", kOther, "3"},
        {"not found", "'abcb'.lastIndexOf('z')", kOther, "-1"},
        {"a search text that ends past the start", "'abcb'.lastIndexOf('cb', 2)", kOther, "2"},
        {"a search text that starts past the start", "'abcb'.lastIndexOf('cb', 1)", kOther, "-1"},
        {"overlapping occurrences", "'aaaa'.lastIndexOf('aa')", kOther, "2"},
        {"overlapping occurrences before a start", "'aaaa'.lastIndexOf('aa', 1)", kOther, "1"},
        {"the whole text", "'abcb'.lastIndexOf('abcb')", kOther, "0"},
        {"longer than the text", "'abcb'.lastIndexOf('abcbx')", kOther, "-1"},
        {"the empty search text: the last byte", "'abc'.lastIndexOf('')", kOther, "2"},
        {"the empty search text before a start", "'abc'.lastIndexOf('', 1)", kOther, "1"},
        {"the empty search text past the end", "'abc'.lastIndexOf('', 9)", kOther, "2"},
        {"the empty text by default", "''.lastIndexOf('')", kOther, "-1"},
        {"the empty text from 0", "''.lastIndexOf('', 0)", kOther, "0"},
        {"a number search text", "'1.5-1.5'.lastIndexOf(1.5)", kOther, "4"},
        {"a start just below the limit", "'abcb'.lastIndexOf('b', 2147483646)", kOther, "3"},
        {"a start at the limit: no value", "typeof 'abcb'.lastIndexOf('b', 2147483647)", kOther, "undefined"},
        {"a start far below -2^31", "'abcb'.lastIndexOf('b', -1e300)", kOther, "-1"},
        {"no argument: no value", "typeof 'abc'.lastIndexOf()", kOther, "undefined"},
        {"null: no value", "typeof 'abc'.lastIndexOf(null)", kOther, "undefined"},
    });
}

// Fractions are cut, a negative start is raised to 0, and ends in the wrong order are exchanged.
// The ends are not treated alike: a negative end is not raised to 0, and a start beyond the text
// gives an empty string before any exchange takes place.
TEST_F(StringMethods, SubstringOrdersAndClipsItsEnds)
{
    // Both (1, 3) and (3, 1) give bytes 1 and 2 of 'abcd', "bc". For (10, 1) an exchange alone
    // would give "bcd", but the start is past the text, so the result is empty. Likewise (2, -1)
    // is empty and not "ab", which raising the end to 0 would produce. A null end counts as left
    // out, whereas a null start gives no value.
    checkScripts({
        {"two ends", "'abcd'.substring(1, 3)", kOther, "bc"},
        {"ends exchanged", "'abcd'.substring(3, 1)", kOther, "bc"},
        {"an end past the text is clipped before the exchange", "'abcd'.substring(10, 1)", kOther, ""},
        {"to the end", "'abcd'.substring(2)", kOther, "cd"},
        {"from 0", "'abcd'.substring(0)", kOther, "abcd"},
        {"equal ends", "'abcd'.substring(1, 1)", kOther, ""},
        {"a negative start counts as 0", "'abcd'.substring(-5, 2)", kOther, "ab"},
        {"a negative end is not raised", "'abcd'.substring(2, -1)", kOther, ""},
        {"an end past the text", "'abcd'.substring(1, 10)", kOther, "bcd"},
        {"a start past the text", "'abcd'.substring(10)", kOther, ""},
        {"a start at the end", "'abcd'.substring(4)", kOther, ""},
        {"fractions are cut", "'abcd'.substring(1.7, 3.2)", kOther, "bc"},
        {"numeric strings", "'abcd'.substring('1', '3')", kOther, "bc"},
        {"a null end is the default", "'abcd'.substring(1, null)", kOther, "bcd"},
        {"a start just below the limit", "'abcd'.substring(2147483646)", kOther, ""},
        {"an end just below the limit", "'abcd'.substring(1, 2147483646)", kOther, "bcd"},
        {"ends near both limits", "'abcd'.substring(2147483646, -2147483648)", kOther, ""},
        {"a start far below -2^31 counts as 0", "'abcd'.substring(-1e300, 2)", kOther, "ab"},
        {"an end far below -2^31 gives nothing", "'abcd'.substring(2, -4294967298)", kOther, ""},
        {"a start at the limit: no value", "typeof 'abcd'.substring(2147483647)", kOther, "undefined"},
        {"an end at the limit: no value", "typeof 'abcd'.substring(0, 2147483647)", kOther, "undefined"},
        {"no argument: no value", "typeof 'abcd'.substring()", kOther, "undefined"},
        {"null: no value", "typeof 'abcd'.substring(null)", kOther, "undefined"},
        {"the empty string", "''.substring(0)", kOther, ""},
        {"a String of a number: no value", "typeof (new String(42)).substring(0)", kOther, "undefined"},
    });
}

// A separator that occurs n times gives n + 1 pieces, empty ones included, so a text without it
// comes back whole in an array of one. An empty separator is the exception: it gives one piece per
// byte and therefore no pieces for the empty text.
TEST_F(StringMethods, SplitCutsAtEverySeparator)
{
    // After a match the scan goes on behind it: in 'aaa' the separator 'aa' takes bytes 0 and 1,
    // leaving an empty piece and "a". Null is used here as the text "null", although it makes
    // indexOf and substring give no value, so argument handling cannot simply be shared. The last
    // row changes one result and reads the other, which fails if two splits of the same string
    // hand out the same array.
    checkScripts({
        {"empty pieces count", kShow + "show('a,b,,c'.split(','))", kOther, "4:[a][b][][c]"},
        {"no separator: the whole text", kShow + "show('a,b'.split())", kOther, "1:[a,b]"},
        {"a trailing separator", kShow + "show('a,'.split(','))", kOther, "2:[a][]"},
        {"a leading separator", kShow + "show(',a'.split(','))", kOther, "2:[][a]"},
        {"only a separator", kShow + "show(','.split(','))", kOther, "2:[][]"},
        {"the empty text", kShow + "show(''.split(','))", kOther, "1:[]"},
        {"a separator that does not occur", kShow + "show('abc'.split(';'))", kOther, "1:[abc]"},
        {"a separator longer than the text", kShow + "show('abc'.split('abcd'))", kOther, "1:[abc]"},
        {"a long separator", kShow + "show('a--b--'.split('--'))", kOther, "3:[a][b][]"},
        {"occurrences do not overlap", kShow + "show('aaa'.split('aa'))", kOther, "2:[][a]"},
        {"the empty separator: one element per byte", kShow + "show('abc'.split(''))", kOther, "3:[a][b][c]"},
        {"the empty separator on the empty text", kShow + "show(''.split(''))", kOther, "0:"},
        {"null is the separator null", kShow + "show('anullbnull'.split(null))", kOther, "3:[a][b][]"},
        {"a number separator", kShow + "show('a1b1c'.split(1))", kOther, "3:[a][b][c]"},
        {"a number receiver", kShow + "x = 12.5; show(x.split('.'))", kOther, "2:[12][5]"},
        {"a String of a number reads its text", kShow + "show((new String(42)).split())", kOther, "1:[42]"},
        {"a String of a number split by a number", kShow + "show((new String(1.5)).split(1.5))", kOther, "2:[][]"},
        {"a plain object's text", kShow + kPlainReceiver + "show(o.s('j'))", kOther, "2:[ob][ect]"},
        {"the elements are strings", "typeof 'a,b'.split(',')[1]", kOther, "string"},
        {"the result is a new array each time", "s = 'a,b'; a = s.split(','); b = s.split(','); a[0] = 'z'; b[0]",
         kOther, "a"},
    });
}

// Only the letters A to Z and a to z change case; other bytes pass through as they are, and the
// result is a new string beside the unchanged receiver.
TEST_F(StringMethods, CaseConversionAndValueOf)
{
    // The punctuation row uses the neighbours of the letter ranges: @ and [ enclose A to Z, and
    // the backquote and { enclose a to z, so a range check that is off by one changes the output.
    // Byte E9 must not turn into C9, as it would in a Latin-1 conversion. When editing these
    // literals, keep a letter from a to f or a digit from following a hex escape directly, because
    // C++ would read it as part of the escape.
    checkScripts({
        {"upper case", "'aBc1'.toUpperCase()", kOther, "ABC1"},
        {"lower case", "'aBc1'.toLowerCase()", kOther, "abc1"},
        {"the receiver is unchanged", "s = 'aBc'; t = s.toUpperCase(); s + t", kOther, "aBcABC"},
        {"bytes above 127 have no case", "'\xE9z\xC9Z'.toUpperCase()", kOther, "\xE9Z\xC9Z"},
        {"punctuation has no case", "'[a]`{z}@'.toUpperCase()", kOther, "[A]`{Z}@"},
        {"the empty string", "''.toLowerCase()", kOther, ""},
        {"a String of a number", "(new String(1e21)).toUpperCase()", kOther, "1E+21"},
        {"a plain object's text", kPlainReceiver + "o.u()", kOther, "OBJECT"},
        {"valueOf has no value", "typeof 'abc'.valueOf()", kOther, "undefined"},
        {"valueOf of a String object has no value", "typeof (new String('abc')).valueOf()", kOther, "undefined"},
    });
}

// 10 MB of one letter: 10 bytes doubled twenty times.
const std::string kTenMegabytes = "s = 'aaaaaaaaaa'; for (i = 0; i < 20; i++) s = s + s; ";

// The text has 10 * 2^20 = 10485760 bytes, so its last index is 10485759. The search text n has
// 5000001 bytes; appended b makes the text 10485761 long, and the match starts at 10485761 -
// 5000001 = 5485760. For lastIndexOf the odd byte stands at the front of n, the mirror image of
// the indexOf case, so that a comparison running backwards meets it last. Split needs the same
// care, as its near miss repeats at every position.
TEST_F(StringMethods, SearchesOverTenMegabytesStayLinear)
{
    // A search text of five million letters and one other byte: a search that
    // steps back after each partial match would do 10^13 comparisons.
    checkScripts({
        {"indexOf of a near miss", kTenMegabytes + "n = s.substring(0, 5000000) + 'b'; s.indexOf(n)", kOther,
         "-1"},
        {"indexOf of a match at the end", kTenMegabytes + "n = s.substring(0, 5000000) + 'b'; (s + 'b').indexOf(n)",
         kOther, "5485760"},
        {"indexOf from a start near the end", kTenMegabytes + "s.indexOf('a', 10485759)", kOther, "10485759"},
        {"lastIndexOf of a near miss", kTenMegabytes + "n = 'b' + s.substring(0, 5000000); s.lastIndexOf(n)",
         kOther, "-1"},
        {"lastIndexOf of a match at the start",
         kTenMegabytes + "n = 'b' + s.substring(0, 5000000); ('b' + s).lastIndexOf(n)", kOther, "0"},
        {"lastIndexOf of one byte", kTenMegabytes + "s.lastIndexOf('a')", kOther, "10485759"},
        {"lastIndexOf of almost the whole text", kTenMegabytes + "s.lastIndexOf(s.substring(1))", kOther, "1"},
        {"lastIndexOf with a start just below the limit", kTenMegabytes + "s.lastIndexOf('aa', 2147483646)",
         kOther, "10485758"},
        {"split by a near miss gives the whole text",
         kTenMegabytes + "n = s.substring(0, 5000000) + 'b'; a = s.split(n); a.length + ':' + a[0].length",
         kOther, "1:10485760"},
    });
}

// Checks sizes and offsets instead of whole texts, reading lengths and single bytes at the far
// end, where an index or an allocation that is too small would show.
TEST_F(StringMethods, SplitAndSubstringOverTenMegabytes)
{
    // A piece and its comma take 1280 bytes; thirteen doublings make 8192 of them, again 10485760
    // bytes, and the final comma adds an empty piece, so a has 8193. In the 64 KB row, fifteen
    // doublings of 'ab' give 65536 bytes, with "a" at 65534 and "b" at 65535. A start of 10485760
    // equals the length and is still exchanged with 10485750 to give 10 bytes, while 2147483646
    // lies beyond it and gives none.
    checkScripts({
        {"8192 pieces of 1279 bytes and an empty last one",
         kTenMegabytes + "b = s.substring(0, 1279) + ','; for (i = 0; i < 13; i++) b = b + b;"
                         " a = b.split(','); a.length + ':' + a[0].length + ':' + a[8191].length + ':' +"
                         " a[8192].length",
         kOther, "8193:1279:1279:0"},
        {"the empty separator over 64 KB gives one element per byte",
         "u = 'ab'; for (i = 0; i < 15; i++) u = u + u; a = u.split(''); a.length + a[0] + a[65534] + a[65535]",
         kOther, "65536aab"},
        {"substring to an end near 2^31", kTenMegabytes + "s.substring(10485750, 2147483646).length", kOther, "10"},
        {"substring with the ends exchanged", kTenMegabytes + "s.substring(10485760, 10485750).length", kOther,
         "10"},
        {"a start near 2^31 is clipped before the exchange: nothing",
         kTenMegabytes + "s.substring(2147483646, 10485750).length", kOther, "0"},
        {"substring from near 2^31", kTenMegabytes + "s.substring(2147483646)", kOther, ""},
        {"substring from the limit", kTenMegabytes + "typeof s.substring(2147483647)", kOther, "undefined"},
        {"charAt of the last byte", kTenMegabytes + "s.charAt(10485759) + s.charAt(10485760) + '.'", kOther, "a."},
        {"case conversion of the whole text",
         kTenMegabytes + "t = s.toUpperCase(); t.length + t.charAt(0) + t.charAt(10485759)", kOther, "10485760AA"},
    });
}

} // namespace
} // namespace zeljs::interp::testing

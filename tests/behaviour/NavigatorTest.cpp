// The navigator, its plug-ins and MIME types through the C interface.
#include "behaviour/HostClassTestSupport.h"

#include <string>
#include <vector>

namespace zeljs::hostclasses::testing {
namespace {

using Navigator = HostClassTest;

// Enumeration gives a fixed list of names for each class, whether or not the host has answers for
// them, and a member added by a script comes after that list. A MIME type lists nothing.
TEST_F(Navigator, EnumerationListsThePlaceholdersInOrder)
{
    JS_Value* navigator = make(JS_CLASS_NAVIGATOR, 0x31);
    const char* loop = "s = ''; for (k in this) s += k + ','; s";
    EXPECT_EQ(runOn(navigator, loop).text,
              "userAgent,appCodeName,appVersion,appName,plugins,mimeTypes,javaEnabled,taintEnabled,");
    // The member is added to the same navigator that was listed before, so the first eight names
    // must keep their order with extra behind them.
    EXPECT_EQ(runOn(navigator, std::string("this.extra = 1; ") + loop).text,
              "userAgent,appCodeName,appVersion,appName,plugins,mimeTypes,javaEnabled,taintEnabled,extra,");
    EXPECT_EQ(runOn(make(JS_CLASS_PLUGIN, 0x32), loop).text, "name,filename,description,");
    EXPECT_EQ(runOn(make(JS_CLASS_MIME_TYPE, 0x30), loop).text, "");

    // The loop reads the real values by name.
    host.answerText(0x31, JS_NAME_USER_AGENT, "Mozilla/2.0");
    // The break leaves k at the first name, userAgent. Reading this[k] then gives the host's text,
    // not the placeholder that the enumeration walked over.
    EXPECT_EQ(runOn(navigator, "for (k in this) break; this[k]").text, "Mozilla/2.0");
}

// An assignment to a read-only name is dropped without an error: the script reads the host's text
// again, and the host never hears of the write.
TEST_F(Navigator, ReadOnlyNamesKeepAnsweringTheHost)
{
    JS_Value* navigator = make(JS_CLASS_NAVIGATOR, 0x31);
    host.answerText(0x31, JS_NAME_USER_AGENT, "Mozilla/2.0");
    EXPECT_EQ(runOn(navigator, "this.userAgent = 'other'; this.userAgent").text, "Mozilla/2.0");
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(runOn(navigator, "typeof this.javaEnabled").text, "function");
    EXPECT_EQ(member(navigator, JS_NAME_PLUGINS), "object");
    EXPECT_EQ(member(navigator, JS_NAME_MIME_TYPES), "object");
    // The two collections are separate objects, although typeof gives the same word for both.
    EXPECT_NE(JS_GetObjectHandleValue(navigator, JS_NAME_PLUGINS, 0),
              JS_GetObjectHandleValue(navigator, JS_NAME_MIME_TYPES, 0));
}

// A MIME type's handle packs two numbers: the low 16 bits are its own handle towards the host, and
// the bits above them are the handle of its plug-in. Here 3 * 65536 + 5 means type 5 of plug-in 3.
TEST_F(Navigator, MimeTypeHandleCarriesItsEnabledPlugin)
{
    JS_Value* mimeType = make(JS_CLASS_MIME_TYPE, 3 * 65536 + 5);
    // The records are cleared after the object is made, so the count below covers the one read
    // that follows and nothing from the set-up.
    clearRecords();
    (void)member(mimeType, JS_NAME_TYPE);
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].handle, 5u);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_MIME_TYPE);

    JS_Value* plugin = JS_GetObjectHandleValue(mimeType, JS_NAME_ENABLED_PLUGIN, 0);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(JS_GetObjectHandleValue(mimeType, JS_NAME_ENABLED_PLUGIN, 0), plugin); // the same object every time
    clearRecords();
    (void)member(plugin, JS_NAME_NAME);
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].handle, 3u);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_PLUGIN);
    // The plug-in made from the handle starts without MIME types; not even the type it was reached
    // from is in its list.
    EXPECT_EQ(named(plugin, "length"), "0");

    // Bit 31 set: no plug-in of its own, the host is asked.
    JS_Value* unplugged = make(JS_CLASS_MIME_TYPE, 0x80070009u);
    // In 0x80070009 the top bit overrules the 7 below it, so no plug-in 7 is made. The question
    // goes to the host under handle 9, and as no answer was set up the result is null.
    clearRecords();
    EXPECT_EQ(JS_GetObjectHandleValue(unplugged, JS_NAME_ENABLED_PLUGIN, 0), nullptr);
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].handle, 9u);
    EXPECT_EQ(host.reads[0].nameId, JS_NAME_ENABLED_PLUGIN);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_MIME_TYPE);
}

// Where handles are 64 bits wide, the bits above the low 32 must reach neither the host's handle
// nor the plug-in's.
TEST_F(Navigator, MimeTypeHandleReadsOnlyItsLow32Bits)
{
    // With 32-bit handles the cast below would cut the extra bits off before the engine saw them,
    // and the test would prove nothing.
    if (sizeof(JS_Handle) < 8)
        GTEST_SKIP() << "handles are 32 bits wide";
    // The shift by 32 needs a 64-bit operand, since shifting a 32-bit one that far is undefined.
    // The low half holds plug-in 2 and type 6, the two handles expected below.
    const uint64_t wide = (uint64_t{0xFFFF} << 32) | (2u << 16) | 6u;
    JS_Value* mimeType = make(JS_CLASS_MIME_TYPE, static_cast<JS_Handle>(wide));
    clearRecords();
    (void)member(mimeType, JS_NAME_TYPE);
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].handle, 6u);
    JS_Value* plugin = JS_GetObjectHandleValue(mimeType, JS_NAME_ENABLED_PLUGIN, 0);
    ASSERT_NE(plugin, nullptr);
    clearRecords();
    (void)member(plugin, JS_NAME_NAME);
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].handle, 2u);
}

// A plug-in answers length and indexes from its own MIME type list, so this[1] and
// this.mimeTypes[1] are the same object.
TEST_F(Navigator, PluginReadsAsItsMimeTypes)
{
    JS_Value* navigator = make(JS_CLASS_NAVIGATOR, 0x31);
    JS_Value* plugin = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, 7);
    JS_Value* first = add(plugin, JS_NAME_MIME_TYPES, JS_CLASS_MIME_TYPE, (7u << 16) | 1u);
    JS_Value* second = add(plugin, JS_NAME_MIME_TYPES, JS_CLASS_MIME_TYPE, (7u << 16) | 2u);
    // The same two objects also go into the navigator's list, passed as existing objects with no
    // class or handle. Being in both lists must not disturb the plug-in's length or order.
    add(navigator, JS_NAME_MIME_TYPES, 0, 0, first);
    add(navigator, JS_NAME_MIME_TYPES, 0, 0, second);

    EXPECT_EQ(named(plugin, "length"), "2");
    EXPECT_EQ(JS_GetObjectByName(plugin, "0"), first);
    EXPECT_EQ(JS_GetObjectByName(plugin, "1"), second);
    EXPECT_EQ(JS_GetObjectByName(plugin, "2"), nullptr);
    // The empty name must not be read as index 0, which would wrongly find the first type.
    EXPECT_EQ(JS_GetObjectByName(plugin, ""), nullptr);
    EXPECT_EQ(JS_GetObjectByName(plugin, "mimeTypes"), JS_GetObjectHandleValue(plugin, JS_NAME_MIME_TYPES, 0));
    EXPECT_EQ(runOn(plugin, "this.length + ':' + (this[1] == this.mimeTypes[1])").text, "2:true");

    // The plug-in a MIME type names is its own object, apart from the navigator's.
    JS_Value* enabled = JS_GetObjectHandleValue(second, JS_NAME_ENABLED_PLUGIN, 0);
    // Both plug-ins carry handle 7, yet they are different objects, and the types added to the
    // navigator's plug-in do not appear in this one.
    ASSERT_NE(enabled, nullptr);
    EXPECT_NE(enabled, plugin);
    EXPECT_EQ(named(enabled, "length"), "0");
}

// Items are found by the name the host gives for each handle, and when two share a name the one
// added later wins: handles 0x40 and 0x41 both answer Shockwave, and the second is found.
TEST_F(Navigator, CollectionsFindTheLastItemOfAHostGivenName)
{
    JS_Value* navigator = make(JS_CLASS_NAVIGATOR, 0x31);
    JS_Value* first = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, 0x40);
    JS_Value* second = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, 0x41);
    JS_Value* third = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, 0x42);
    host.answerText(0x40, JS_NAME_NAME, "Shockwave");
    host.answerText(0x41, JS_NAME_NAME, "Shockwave");
    host.answerText(0x42, JS_NAME_NAME, "LiveAudio");
    EXPECT_EQ(JS_GetObjectByName(JS_GetObjectHandleValue(navigator, JS_NAME_PLUGINS, 0), "Shockwave"), second);
    EXPECT_EQ(runOn(navigator, "this.plugins.LiveAudio == this.plugins[2]").text, "true");
    EXPECT_NE(first, third);

    // The top bit marks a type without a plug-in of its own, and the low 16 bits leave 0x50, the
    // handle under which the name is set up next.
    JS_Value* mimeType = add(navigator, JS_NAME_MIME_TYPES, JS_CLASS_MIME_TYPE, 0x80000050u);
    host.answerText(0x50, JS_NAME_NAME, "audio/wav");
    clearRecords();
    EXPECT_EQ(JS_GetObjectByName(JS_GetObjectHandleValue(navigator, JS_NAME_MIME_TYPES, 0), "audio/wav"), mimeType);
    ASSERT_EQ(host.reads.size(), 1u);
    // The lookup asks for the item's name property, not its type property, and one question to the
    // host is enough for a list of one.
    EXPECT_EQ(host.reads[0].nameId, JS_NAME_NAME);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_MIME_TYPE);
}

} // namespace
} // namespace zeljs::hostclasses::testing

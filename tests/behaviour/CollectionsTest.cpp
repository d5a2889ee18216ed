// Host collections, named lookups of documents, forms and selection lists, and JS_AddObjectIdx.
#include "behaviour/HostClassTestSupport.h"

#include <string>
#include <vector>

namespace zeljs::hostclasses::testing {
namespace {

using Collections = HostClassTest;

// Both items are made by the engine from a class code and a host handle. Each must be a distinct
// object that can be reached by its index as a text, and the collection counts them in its length.
TEST_F(Collections, AddedItemsAreNamedByTheirIndex)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    JS_Value* first = add(document, JS_NAME_FORMS, JS_CLASS_FORM, 0x20);
    JS_Value* second = add(document, JS_NAME_FORMS, JS_CLASS_FORM, 0x21);
    ASSERT_NE(first, second);
    // The last argument says how the key is read: 0 takes it as a name id, 1 as a position among
    // the object's members.
    JS_Value* forms = JS_GetObjectHandleValue(document, JS_NAME_FORMS, 0);
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(JS_GetObjectByName(forms, "0"), first);
    EXPECT_EQ(JS_GetObjectByName(forms, "1"), second);
    EXPECT_EQ(named(forms, "length"), "2");
    // Positions count from 1 while indexes count from 0, so position 2 is the item named "1".
    EXPECT_EQ(JS_GetObjectHandleValue(forms, 2, 1), second); // by position too

    // The item made is a form of the host's handle.
    clearRecords();
    (void)member(second, JS_NAME_NAME);
    // The records were cleared just before, so this single read belongs to the name lookup alone
    // and shows which handle and class code the engine passes for the made item.
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].handle, 0x21u);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_FORM);
}

TEST_F(Collections, EveryCollectionIdOfEveryOwnerTakesItems)
{
    struct Row {
        int ownerCode;
        int nameId;
    };
    // Each row pairs an owner's class with the id of a collection that it has. The same id may
    // belong to several owners, as JS_NAME_ELEMENTS does for forms and radio groups.
    const std::vector<Row> rows = {
        {JS_CLASS_DOCUMENT, JS_NAME_FORMS}, {JS_CLASS_DOCUMENT, JS_NAME_IMAGES},
        {JS_CLASS_DOCUMENT, JS_NAME_LINKS}, {JS_CLASS_DOCUMENT, JS_NAME_ANCHORS},
        {JS_CLASS_DOCUMENT, JS_NAME_APPLETS}, {JS_CLASS_DOCUMENT, JS_NAME_EMBEDS},
        {JS_CLASS_DOCUMENT, JS_NAME_PLUGINS}, {JS_CLASS_FORM, JS_NAME_ELEMENTS},
        {JS_CLASS_RADIO_GROUP, JS_NAME_ELEMENTS}, {JS_CLASS_SELECT, JS_NAME_OPTIONS},
        {JS_CLASS_NAVIGATOR, JS_NAME_PLUGINS}, {JS_CLASS_NAVIGATOR, JS_NAME_MIME_TYPES},
        {JS_CLASS_PLUGIN, JS_NAME_MIME_TYPES},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.ownerCode) + "/" + std::to_string(row.nameId));
        // Every row needs a fresh owner: a document's plug-ins and embeds are one collection, so
        // with a shared document the second of the two rows would find its item at "1" and not at
        // "0".
        JS_Value* owner = make(row.ownerCode, 1);
        // An option goes into every kind of collection here, since the class of an item is not
        // matched against the collection.
        JS_Value* item = add(owner, row.nameId, JS_CLASS_OPTION, 2);
        JS_Value* collection = JS_GetObjectHandleValue(owner, row.nameId, 0);
        EXPECT_EQ(JS_GetObjectByName(collection, "0"), item);
    }

    // A document's plug-ins are its embeds.
    JS_Value* document = make(JS_CLASS_DOCUMENT, 1);
    JS_Value* embed = add(document, JS_NAME_PLUGINS, JS_CLASS_IMAGE, 3);
    EXPECT_EQ(JS_GetObjectByName(JS_GetObjectHandleValue(document, JS_NAME_EMBEDS, 0), "0"), embed);
}

// A refused call answers null and must leave no trace, so the lengths are checked once all the
// rows have run.
TEST_F(Collections, AddingToWhatIsNoCollectionCreatesNothing)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    host.answerText(0x10, JS_NAME_TITLE, "Home");
    // The plain object gets an array under the name forms, so its row shows that a fitting name is
    // not enough when the owner is no host object. The closing 1 gives the run a number as its
    // result, which is reported as JS_RESULT_OTHER.
    ASSERT_EQ(run("text = 'forms'; function f() {} o = new Object(); o.forms = new Array(); 1").code,
              JS_RESULT_OTHER);
    JS_Value* text = JS_GetObjectByName(window, "text");
    JS_Value* function = JS_GetObjectByName(window, "f");
    JS_Value* plain = JS_GetObjectByName(window, "o");
    JS_Value* array = make(JS_CLASS_ARRAY, 0);
    // A null here would turn the string, function and plain object rows into copies of the row
    // without a container, and they would pass for the wrong reason.
    ASSERT_NE(text, nullptr);
    ASSERT_NE(function, nullptr);
    ASSERT_NE(plain, nullptr);

    struct Row {
        const char* name;
        JS_Value* container;
        int nameId;
        int classCode;
    };
    // The first rows vary the id on a good document, the next ones vary the container, and the
    // last two name a real collection, so that only the class code can cause the refusal.
    const std::vector<Row> rows = {
        {"a host text", document, JS_NAME_TITLE, JS_CLASS_FORM},
        {"a method", document, JS_NAME_WRITE, JS_CLASS_FORM},
        {"an object the host serves", document, JS_NAME_LOCATION, JS_CLASS_FORM},
        {"no property", document, JS_NAME_NAME, JS_CLASS_FORM},
        {"a negative id", document, -1, JS_CLASS_FORM},
        {"the own-name id", document, JS_NAME_OWN_NAME, JS_CLASS_FORM},
        {"an id past the table", document, 210, JS_CLASS_FORM},
        {"a plain object", plain, JS_NAME_FORMS, JS_CLASS_FORM},
        {"a string", text, JS_NAME_FORMS, JS_CLASS_FORM},
        {"a function", function, JS_NAME_FORMS, JS_CLASS_FORM},
        {"an array's length", array, JS_NAME_LENGTH, JS_CLASS_FORM},
        {"an array's method", array, JS_NAME_JOIN, JS_CLASS_FORM},
        {"no container", nullptr, JS_NAME_FORMS, JS_CLASS_FORM},
        {"an unlisted class code", document, JS_NAME_FORMS, 13},
        {"a negative class code", document, JS_NAME_FORMS, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No item is given, so the engine would have to make one from the class code and handle
        // 0x30.
        EXPECT_EQ(JS_AddObjectIdx(row.container, row.nameId, row.classCode, 0, 0x30, nullptr), nullptr);
    }
    // The rows with a bad class code do reach this collection, so a length of 0 also shows that no
    // empty slot was added before the refusal.
    EXPECT_EQ(named(JS_GetObjectHandleValue(document, JS_NAME_FORMS, 0), "length"), "0");
    EXPECT_EQ(named(array, "length"), "0");
    EXPECT_EQ(named(JS_GetObjectByName(plain, "forms"), "length"), "0");
}

TEST_F(Collections, AGivenItemIsStoredItselfAndMayBeAnyObject)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    JS_Value* form = make(JS_CLASS_FORM, 0x20);
    EXPECT_EQ(add(document, JS_NAME_FORMS, 99, 0, form), form); // class code and handle are not read
    JS_Value* other = make(JS_CLASS_DOCUMENT, 0x11);
    // The same form now sits in the collections of two documents, at index 0 in both: an item is
    // not tied to one owner.
    EXPECT_EQ(add(other, JS_NAME_FORMS, 0, 0, form), form);
    ASSERT_EQ(run("o = new Object(); 1").code, JS_RESULT_OTHER);
    JS_Value* plain = JS_GetObjectByName(window, "o");
    // An object made by a script, with no host handle, is accepted among the forms as well.
    EXPECT_EQ(add(document, JS_NAME_FORMS, 0, 0, plain), plain);
    JS_Value* forms = JS_GetObjectHandleValue(document, JS_NAME_FORMS, 0);
    EXPECT_EQ(JS_GetObjectByName(forms, "0"), form);
    EXPECT_EQ(JS_GetObjectByName(forms, "1"), plain);
    EXPECT_EQ(JS_GetObjectByName(JS_GetObjectHandleValue(other, JS_NAME_FORMS, 0), "0"), form);

    // The collection counts its items: the host's reference may go.
    JS_Value* kept = JS_CreateObject(JS_CLASS_IMAGE, 0x40, nullptr);
    add(document, JS_NAME_IMAGES, 0, 0, kept);
    JS_DeleteObject(kept);
    EXPECT_EQ(JS_GetObjectHandleValue(JS_GetObjectHandleValue(document, JS_NAME_IMAGES, 0), 1, 1), kept);
}

// In a links collection an index or an array member wins, and only then are the items asked for
// their own names, from the first to the last.
TEST_F(Collections, ItemsAreFoundByIndexArrayMembersThenHostNames)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    JS_Value* first = add(document, JS_NAME_LINKS, JS_CLASS_LINK, 0x20);
    JS_Value* second = add(document, JS_NAME_LINKS, JS_CLASS_LINK, 0x21);
    // The names are set after the items were added, so they cannot have been taken over at the
    // time of adding.
    host.answerText(0x20, JS_NAME_OWN_NAME, "home");
    host.answerText(0x21, JS_NAME_OWN_NAME, "home");
    JS_Value* links = JS_GetObjectHandleValue(document, JS_NAME_LINKS, 0);

    EXPECT_EQ(JS_GetObjectByName(links, "home"), first); // the first of that host name
    EXPECT_EQ(JS_GetObjectByName(links, "1"), second);
    EXPECT_EQ(named(links, "join"), "function");
    EXPECT_EQ(JS_GetObjectByName(links, "away"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(links, "2"), nullptr);

    // A host name that is also an array member or an index loses to it.
    host.answerText(0x21, JS_NAME_OWN_NAME, "length");
    EXPECT_EQ(named(links, "length"), "2");
}

// Images differ from links: the items' name property is tried first, from the last item to the
// first, ahead of indexes. Own names come last and serve only when nothing else matched.
TEST_F(Collections, NamedItemsAreMatchedByTheirNamePropertyLastFirst)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    JS_Value* first = add(document, JS_NAME_IMAGES, JS_CLASS_IMAGE, 0x20);
    JS_Value* second = add(document, JS_NAME_IMAGES, JS_CLASS_IMAGE, 0x21);
    JS_Value* third = add(document, JS_NAME_IMAGES, JS_CLASS_IMAGE, 0x22);
    host.answerText(0x20, JS_NAME_NAME, "logo");
    host.answerText(0x21, JS_NAME_NAME, "logo");
    host.answerNumber(0x22, JS_NAME_NAME, 7);
    // The first image has both a name, "logo", and an own name, "banner". The second image hides
    // it under the former, so the latter is what finds it below.
    host.answerText(0x20, JS_NAME_OWN_NAME, "banner");
    JS_Value* images = JS_GetObjectHandleValue(document, JS_NAME_IMAGES, 0);

    clearRecords();
    EXPECT_EQ(JS_GetObjectByName(images, "logo"), second); // the last of that name
    // The item with handle 0x22 answers 7, which does not match, then 0x21 answers "logo" and the
    // search stops. The item with handle 0x20 is not asked, which leaves two reads.
    ASSERT_EQ(host.reads.size(), 2u);                      // asked from the last item back
    EXPECT_EQ(host.reads[0].handle, 0x22u);
    EXPECT_EQ(host.reads[0].nameId, JS_NAME_NAME);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_IMAGE);
    EXPECT_EQ(host.reads[1].handle, 0x21u);

    // With three images there is no index 7, so only the name property can give this match.
    EXPECT_EQ(JS_GetObjectByName(images, "7"), third); // by the text of the host's number, before the index
    EXPECT_EQ(JS_GetObjectByName(images, "0"), first);
    EXPECT_EQ(named(images, "length"), "3");
    EXPECT_EQ(JS_GetObjectByName(images, "banner"), first); // then the host names
    EXPECT_EQ(JS_GetObjectByName(images, "missing"), nullptr);
}

// The search covers the document's forms and images and also the elements inside its forms, so a
// field is found without naming its form.
TEST_F(Collections, DocumentAndWindowFindFormsImagesAndElementsByHostName)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    JS_Value* form = add(document, JS_NAME_FORMS, JS_CLASS_FORM, 0x20);
    JS_Value* image = add(document, JS_NAME_IMAGES, JS_CLASS_IMAGE, 0x30);
    JS_Value* field = add(form, JS_NAME_ELEMENTS, JS_CLASS_TEXT, 0x40);
    JS_Value* link = add(document, JS_NAME_LINKS, JS_CLASS_LINK, 0x50);
    host.answerText(0x20, JS_NAME_OWN_NAME, "order");
    host.answerText(0x30, JS_NAME_OWN_NAME, "logo");
    host.answerText(0x40, JS_NAME_OWN_NAME, "email");
    host.answerText(0x50, JS_NAME_OWN_NAME, "next");

    EXPECT_EQ(JS_GetObjectByName(document, "order"), form);
    EXPECT_EQ(JS_GetObjectByName(document, "logo"), image);
    EXPECT_EQ(JS_GetObjectByName(document, "email"), field);
    EXPECT_EQ(JS_GetObjectByName(document, "next"), nullptr); // links are not searched
    EXPECT_NE(link, nullptr);
    EXPECT_EQ(JS_GetObjectByName(document, "nothing"), nullptr);

    // The host serves object properties by handle and name id, and 42 is the window's handle. The
    // window finds these names through its document, so this must be set before the window is
    // asked.
    host.objectProperties[{42, JS_NAME_DOCUMENT}] = document;
    EXPECT_EQ(JS_GetObjectByName(window, "order"), form);
    EXPECT_EQ(JS_GetObjectByName(window, "email"), field);
    EXPECT_EQ(JS_GetObjectByName(window, "nothing"), nullptr);

    // Scripts name them the same way.
    EXPECT_EQ(run("order == document.forms[0] && logo == document.images[0] && email == order.elements[0]").text,
              "true");
    // Two lookups by own name follow each other here: the document finds the form, then the form
    // finds its field.
    EXPECT_EQ(run("document.order.email == email").text, "true");
}

// A form of a text field, a radio group of three buttons and a button.
class FormIndexes : public HostClassTest {
protected:
    // The base set-up comes first because the window and the helpers used here depend on it. The
    // order of the add calls fixes the indexes the tests rely on: the field is entry 0, the group
    // entry 1 and the button entry 2.
    void SetUp() override
    {
        HostClassTest::SetUp();
        document = make(JS_CLASS_DOCUMENT, 0x10);
        host.objectProperties[{42, JS_NAME_DOCUMENT}] = document;
        form = add(document, JS_NAME_FORMS, JS_CLASS_FORM, 0x20);
        host.answerText(0x20, JS_NAME_OWN_NAME, "order");
        field = add(form, JS_NAME_ELEMENTS, JS_CLASS_TEXT, 0x30);
        group = add(form, JS_NAME_ELEMENTS, JS_CLASS_RADIO_GROUP, 0x40);
        // The buttons go into the group's own elements and not the form's, so the form still has
        // three entries.
        for (JS_Handle handle = 0x41; handle <= 0x43; ++handle)
            buttons.push_back(add(group, JS_NAME_ELEMENTS, JS_CLASS_RADIO, handle));
        button = add(form, JS_NAME_ELEMENTS, JS_CLASS_BUTTON, 0x50);
    }

    JS_Value* document = nullptr;
    JS_Value* form = nullptr;
    JS_Value* field = nullptr;
    JS_Value* group = nullptr;
    // In the order they were added: buttons[0] has handle 0x41 and buttons[2] has 0x43.
    std::vector<JS_Value*> buttons;
    JS_Value* button = nullptr;
};

// An index on the form itself walks the entries and counts a group as many times as it has
// buttons. Index 0 is the field, 1 to 3 are the radio buttons and 4 is the button, although the
// form has only three entries.
TEST_F(FormIndexes, FormIndexesCountARadioGroupAsItsButtons)
{
    // The long number does not fit in 32 bits and must miss, not wrap round to a valid index.
    const std::vector<std::pair<const char*, JS_Value*>> rows = {
        {"0", field}, {"1", buttons[0]}, {"2", buttons[1]}, {"3", buttons[2]}, {"4", button},
        {"5", nullptr}, {"99999999999", nullptr}, {"", nullptr},
    };
    for (const auto& [name, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(JS_GetObjectByName(form, name), expected);
    }
    EXPECT_EQ(member(form, JS_NAME_LENGTH), "3");            // the entries, not the buttons
    // The elements collection does not expand groups: "2" is the button here, while on the form it
    // is the second radio button.
    EXPECT_EQ(JS_GetObjectByName(JS_GetObjectHandleValue(form, JS_NAME_ELEMENTS, 0), "2"), button);

    host.answerText(0x50, JS_NAME_OWN_NAME, "go");
    host.answerText(0x40, JS_NAME_OWN_NAME, "size");
    EXPECT_EQ(JS_GetObjectByName(form, "go"), button);
    // An own name finds the group itself, not one of its buttons.
    EXPECT_EQ(JS_GetObjectByName(form, "size"), group);
}

TEST_F(FormIndexes, ScriptsReachElementsThroughFormsAndIndexes)
{
    host.answerText(0x30, JS_NAME_OWN_NAME, "email");
    host.answerText(0x42, JS_NAME_NAME, "size");
    EXPECT_EQ(run("document.forms[0].elements.length").text, "3");
    // Both sides are the button with handle 0x42: form index 2 skips the field and the first radio
    // button, while entry 1 of the elements is the group and [1] its second button.
    EXPECT_EQ(run("order[2] == document.forms[0].elements[1][1]").text, "true");
    EXPECT_EQ(run("document.order.elements[2] == order[4]").text, "true");
    EXPECT_EQ(run("document.order.email == order[0]").text, "true");
    EXPECT_EQ(run("order.elements[1].length").text, "3");
}

// An evaluated numeric key that reaches a radio group picks one of the
// group's buttons, which live in its buttons collection, not in its own records.
TEST_F(FormIndexes, EntriesListingOneGroupPickItsButtonsInTurn)
{
    // Hosts that list a group once per button: the k-th entry naming the
    // group means its k-th button.
    JS_Value* listed = add(document, JS_NAME_FORMS, JS_CLASS_FORM, 0x60);
    // The group is given as the item each time, so entries 0, 1 and 2 all hold the same object.
    for (int i = 0; i < 3; ++i)
        add(listed, JS_NAME_ELEMENTS, 0, 0, group);
    // A lookup through the C interface picks no button and answers the group as stored.
    EXPECT_EQ(JS_GetObjectByName(JS_GetObjectHandleValue(listed, JS_NAME_ELEMENTS, 0), "2"), group);
    // The keys are variables, so entry 0 gives the button with handle 0x41 and entry 1 the one
    // with 0x42. Compared as stored, both would be the group and the result would be true.
    EXPECT_EQ(run("f = document.forms[1]; i = 0; j = 1; f.elements[i] == f.elements[j]").text, "false");
    // Entry 2 is the third to list the group, hence its third button, which is index 3 of the
    // first form because the field takes index 0 there.
    EXPECT_EQ(run("f = document.forms[1]; k = 2; f.elements[k] == document.order[3]").text, "true");
    EXPECT_EQ(run("f = document.forms[1]; i = 0; f.elements[i] == document.order[1]").text, "true");
    // Read through a name, alone and as an operand.
    EXPECT_EQ(run("e = document.forms[1].elements; r = ''; for (i = 0; i < 3; i++) { b = e[i]; "
                  "r = r + (b == document.order[i + 1]) + (e[i] == b) } r")
                  .text,
              "truetruetruetruetruetrue");
    // Listed once, the entry is the group's first button.
    EXPECT_EQ(run("i = 1; document.order.elements[i] == document.order[1]").text, "true");
    // A key written as a number in the source names the entry itself.
    EXPECT_EQ(run("document.forms[1].elements[2] == document.forms[1].elements[0]").text, "true");
}

// A select passes indexes and own names on to its options, so scripts can leave out the options
// collection.
TEST_F(Collections, SelectFindsOptionsByIndexThenHostName)
{
    JS_Value* select = make(JS_CLASS_SELECT, 0x10);
    JS_Value* first = add(select, JS_NAME_OPTIONS, JS_CLASS_OPTION, 0x20);
    JS_Value* second = add(select, JS_NAME_OPTIONS, JS_CLASS_OPTION, 0x21);
    host.answerText(0x21, JS_NAME_OWN_NAME, "blue");
    EXPECT_EQ(JS_GetObjectByName(select, "0"), first);
    EXPECT_EQ(JS_GetObjectByName(select, "1"), second);
    EXPECT_EQ(JS_GetObjectByName(select, "blue"), second);
    EXPECT_EQ(JS_GetObjectByName(select, "2"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(select, "green"), nullptr);
    // The select's own length is a property the host answers, while options.length counts the
    // stored items. Without this answer the first number in the text below would not come from the
    // collection.
    host.answerNumber(0x10, JS_NAME_LENGTH, 2);
    EXPECT_EQ(runOn(select, "this.length + ':' + this.options.length + ':' + (this[1] == this.blue)").text,
              "2:2:true");
}

TEST_F(Collections, NullAssignedToAnOptionTakesItOut)
{
    JS_Value* select = make(JS_CLASS_SELECT, 0x10);
    add(select, JS_NAME_OPTIONS, JS_CLASS_OPTION, 0x20);
    add(select, JS_NAME_OPTIONS, JS_CLASS_OPTION, 0x21);
    JS_Value* third = add(select, JS_NAME_OPTIONS, JS_CLASS_OPTION, 0x22);
    // The later options move down one index; past the end, null is stored as in any array.
    EXPECT_EQ(runOn(select, "o = this.options; o[1] = null; o.length + ':' + (o[1] == o[2]) + ':' + o[2]").text,
              "2:false:null");
    // Removing index 1 from the options 0x20, 0x21 and 0x22 leaves 0x20 and 0x22, so the third
    // option is now at "1" and nothing is left at index 2.
    EXPECT_EQ(JS_GetObjectByName(select, "1"), third);
    // Two options remain at this point, and each assignment to index 0 removes the one that has
    // moved there.
    EXPECT_EQ(runOn(select, "o = this.options; o[0] = null; o[0] = null; o.length").text, "0");
    // The list is empty now, so index 3 lies past the end: the null is stored and the length grows
    // to 4.
    EXPECT_EQ(runOn(select, "o = this.options; o[3] = null; o.length").text, "4");
}

TEST_F(Collections, MemberReadersReadPositionsAndHostProperties)
{
    JS_Value* form = make(JS_CLASS_FORM, 0x20);
    // The two members take positions 1 and 2 in the order the script made them.
    ASSERT_EQ(runOn(form, "this.a = 1; this.b = 'two'; 1").code, JS_RESULT_OTHER);
    // Positions below 1 read the first member, and one past the last answers null.
    const std::vector<std::pair<int, const char*>> positions = {{2, "two"}, {1, "1"}, {0, "1"}, {-4, "1"},
                                                                 {3, nullptr}};
    for (const auto& [key, expected] : positions) {
        SCOPED_TRACE(key);
        const char* text = JS_GetObjectStringValue(form, key, 1);
        if (expected)
            EXPECT_STREQ(text, expected);
        else
            EXPECT_EQ(text, nullptr);
    }
    EXPECT_EQ(JS_GetObjectHandleValue(form, 1, 1), nullptr); // a number is no object

    host.answerText(0x20, JS_NAME_NAME, "order");
    EXPECT_STREQ(JS_GetObjectStringValue(form, JS_NAME_NAME, 0), "order");
    EXPECT_EQ(JS_GetObjectHandleValue(form, JS_NAME_ELEMENTS, 0), JS_GetObjectByName(form, "elements"));
    EXPECT_EQ(JS_GetObjectHandleValue(form, JS_NAME_NAME, 0), nullptr); // a text is no object
    // By name id a negative key finds nothing, unlike a negative position, which reads the first
    // member.
    EXPECT_EQ(JS_GetObjectStringValue(form, -3, 0), nullptr);

    // By NameId only host objects answer, whatever the key.
    JS_Value* collection = JS_GetObjectHandleValue(form, JS_NAME_ELEMENTS, 0);
    // The collection now holds an item, so the null answers below do not come from its being
    // empty.
    add(form, JS_NAME_ELEMENTS, JS_CLASS_BUTTON, 0x21);
    ASSERT_EQ(run("o = new Object(); o.a = 1; o.b = 'two'; 1").code, JS_RESULT_OTHER);
    JS_Value* plain = JS_GetObjectByName(window, "o");
    // The keys include the id of length, which the collection does have as a member by name. An
    // array or a plain object still answers null, as name ids are not looked up among its members.
    for (int key : {0, int{JS_NAME_LENGTH}, 36, 154, 9999}) {
        EXPECT_EQ(JS_GetObjectStringValue(collection, key, 0), nullptr) << key;
        EXPECT_EQ(JS_GetObjectStringValue(plain, key, 0), nullptr) << key;
    }
    EXPECT_NE(JS_GetObjectHandleValue(collection, 1, 1), nullptr);
    EXPECT_STREQ(JS_GetObjectStringValue(plain, 2, 1), "two");
    EXPECT_EQ(JS_GetObjectStringValue(plain, 3, 1), nullptr);
    // Every object's toString is the one shared native function.
    EXPECT_NE(JS_GetObjectByName(plain, "toString"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(plain, "toString"), JS_GetObjectByName(form, "toString"));
}

} // namespace
} // namespace zeljs::hostclasses::testing

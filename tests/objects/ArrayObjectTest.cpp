// Arrays: the Array constructor's rule, the element count, positional reads, and join, reverse and sort.
#include "objects/ArrayObject.h"

#include "ObjectTestSupport.h"
#include "objects/ExchangeSort.h"
#include "util/Memory.h"
#include "values/UndefinedValue.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zeljs::objects::testing {

using values::ScriptValue;

// Checks script arrays from the outside, by building them through helpers and comparing pointers,
// texts, record names and reference counts. An array is a linked list of named records plus an
// element count, and the two can differ: names stay with their values when records move, and a
// high index raises the count without adding records. The helpers append elements in order, so
// names start out as "0", "1" and so on. Argument lists follow a cycle of take, retain, append,
// complete and drop, after which the list waits as a spare.
class ArrayObjectTest : public ObjectsTest {
protected:
    ArrayObject* newArray() { return hold(new (std::nothrow) ArrayObject); }

    // An argument list of the given values, in order.
    ObjectValue* argumentList(const std::vector<ScriptValue*>& arguments)
    {
        ObjectValue* list = newObject();
        // Each value goes in under the empty name, and a repeated empty name adds a further record
        // instead of replacing the first. The rows with two arguments depend on that.
        for (ScriptValue* argument : arguments)
            EXPECT_NE(list->defineProperty("", argument), nullptr);
        return list;
    }

    // The appended elements are named by their starting index, so after a reorder a test can still
    // ask for "0" and learn where the first text went.
    ArrayObject* arrayOfTexts(const std::vector<const char*>& texts)
    {
        ArrayObject* array = newArray();
        for (const char* text : texts)
            EXPECT_NE(array->appendElement(string(text)), nullptr);
        return array;
    }

    // The names of the records in list order, joined by spaces.
    static std::string recordNames(const ObjectValue* object)
    {
        std::string names;
        for (values::PropertyRecord* record = object->firstProperty(); record;
             record = ObjectValue::nextProperty(record))
            names += std::string(names.empty() ? "" : " ") + record->name();
        return names;
    }

    // The array's join without separator, as a std::string.
    std::string joined(ArrayObject* array, const char* separator = nullptr)
    {
        // A null result from join is shown as "(null)", which keeps a failed join apart from an
        // empty array's empty text. A null separator means that nothing is put between the
        // elements.
        values::StringValue* text = hold(array->join(separator));
        return text ? textOf(text) : "(null)";
    }

    // The length an array reports: a new number on every read.
    double lengthOf(ArrayObject* array)
    {
        ScriptValue* length = array->getProperty("length");
        EXPECT_NE(length, nullptr);
        // A count of 0 means that nobody owns the number yet, so the reader has to release it. The
        // value is read out before the discard, because the object may be gone afterwards.
        EXPECT_EQ(length ? length->refCount() : -1, 0);
        const double value = length ? length->toNumber() : -1.0;
        values::discardIfUnowned(length);
        return value;
    }
};

// The length is cut to its low 16 bits, read as signed, and a negative result gives no elements.
// 65539 is 65536 + 3, so 3 remains; 32768 becomes -32768 and so 0; 2.9 loses its fraction and
// gives 2. The rule applies to one argument only, whatever its type: "2" makes two elements, while
// "abc", an object and NaN make none.
TEST_F(ArrayObjectTest, ArrayConstructorReadsASingleArgumentAsASigned16BitLength)
{
    const struct {
        const char* name;
        std::vector<ScriptValue*> arguments;
        // Separates a null list pointer from a list without records; both must give an empty
        // array.
        bool noList;
        double length;
        const char* names;
    } rows[] = {
        {"no list", {}, true, 0, ""},
        {"empty list", {}, false, 0, ""},
        {"three", {number(3)}, false, 3, "0 1 2"},
        {"65536 plus three", {number(65536 + 3)}, false, 3, "0 1 2"},
        {"fraction", {number(2.9)}, false, 2, "0 1"},
        {"32768", {number(32768)}, false, 0, ""},
        {"65536", {number(65536)}, false, 0, ""},
        {"minus one", {number(-1)}, false, 0, ""},
        {"text that is no number", {string("abc")}, false, 0, ""},
        {"numeric text", {string("2")}, false, 2, "0 1"},
        {"object", {newObject()}, false, 0, ""},
        {"NaN", {hold(values::NumberValue::makeNaN())}, false, 0, ""},
        {"two texts", {string("x"), string("y")}, false, 2, "0 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ArrayObject* array = hold(ArrayObject::createFromArguments(row.noList ? nullptr : argumentList(row.arguments)));
        EXPECT_EQ(array->elementCount(), row.length);
        EXPECT_EQ(lengthOf(array), row.length);
        EXPECT_EQ(recordNames(array), row.names);
    }

    // A single length fills with undefined; several arguments are the elements.
    ArrayObject* three = hold(ArrayObject::createFromArguments(argumentList({number(3)})));
    // The filled elements are real records that all point to the engine's one undefined value, so
    // comparing addresses is enough. An index without a record would give a null pointer instead.
    for (const char* index : {"0", "1", "2"})
        EXPECT_EQ(three->getProperty(index), engine().theUndefined);
    ArrayObject* texts = hold(ArrayObject::createFromArguments(argumentList({string("x"), string("y")})));
    EXPECT_EQ(textOf(texts->getProperty("0")), "x");
    EXPECT_EQ(textOf(texts->getProperty("1")), "y");
}

TEST_F(ArrayObjectTest, ArrayIsAClassObjectServingItsMethodsAndLength)
{
    ArrayObject* array = newArray();
    EXPECT_EQ(array->classCode(), 6);
    EXPECT_EQ(array->isClassObject(), 1);
    EXPECT_EQ(array->positional(), 0u);
    EXPECT_STREQ(array->toText(), "object");
    EXPECT_EQ(array->getProperty("join"), method(1096));
    EXPECT_EQ(array->getProperty("reverse"), method(1097));
    EXPECT_EQ(array->getProperty("sort"), method(1098));
    EXPECT_EQ(array->getProperty("toString"), nullptr);
    EXPECT_EQ(array->getProperty("missing"), nullptr);

    // An assigned length is stored and never read back, and truncates nothing.
    ASSERT_NE(array->appendElement(string("a")), nullptr);
    // The class does not serve this assignment, so it ends up as an ordinary record named
    // "length". Reads ask the built-in names first and therefore still get the element count, here
    // 1.
    ASSERT_NE(array->putProperty("length", number(0), frontend::Assign, 1), nullptr);
    EXPECT_EQ(lengthOf(array), 1.0);
    EXPECT_EQ(recordNames(array), "0 length");
    EXPECT_EQ(array->putBuiltinProperty(static_cast<int>(values::NameId::Length), number(5), frontend::Assign),
              nullptr);
}

TEST_F(ArrayObjectTest, CreatedIndexRaisesTheCountPastIt)
{
    const struct {
        const char* name;
        int operatorCode;
        int create;
        int32_t count;
    } rows[] = {
        {"5", frontend::Assign, 1, 6},
        {"2", frontend::Assign, 1, 6},    // a lower index leaves it
        {"x", frontend::Assign, 1, 6},    // not an index
        {"9", frontend::PlusAssign, 0, 6}, // refused: nothing made, nothing counted
        {"", frontend::Assign, 1, 6},     // the empty name is index 0
        {"11", frontend::Assign, 1, 12},
        {"2147483646", frontend::Assign, 1, 2147483647},
        {"2147483647", frontend::Assign, 1, 2147483647}, // the count stops at the largest 32-bit integer
        {"99999999999", frontend::Assign, 1, 2147483647},
    };
    // All rows work on this one array, so each expected count builds on the rows before it. Index
    // 5 gives 6, a later 2 leaves 6, and 11 gives 12. Reordering the rows changes the expected
    // numbers.
    ArrayObject* array = newArray();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        (void)array->putProperty(row.name, string("v"), row.operatorCode, row.create);
        EXPECT_EQ(array->elementCount(), row.count);
    }
    // A full count takes no more appended elements.
    EXPECT_EQ(array->appendElement(string("w")), nullptr);
    EXPECT_EQ(array->elementCount(), 2147483647);
}

// The count is the highest index plus one, here 10, but no records are made for 0 to 8. Reading
// "3" gives a null pointer, not undefined, and join walks the records, so it writes one element
// and one separator instead of ten.
TEST_F(ArrayObjectTest, AssignedIndexNineOfAnEmptyArrayIsItsOnlyElement)
{
    ArrayObject* array = newArray();
    ASSERT_NE(array->putProperty("9", string("nine"), frontend::Assign, 1), nullptr);
    EXPECT_EQ(lengthOf(array), 10.0);
    EXPECT_EQ(array->getProperty("3"), nullptr);
    EXPECT_EQ(joined(array, "-"), "nine-");
    // Appending continues after the highest index.
    ASSERT_NE(array->appendElement(string("ten")), nullptr);
    EXPECT_EQ(recordNames(array), "9 10");
}

// The separator also follows the last element, so 1, 2, 3 gives "1,2,3,". Empty texts bring theirs
// as well: "", "a", "" turns into ",a,,". An array without elements gives an empty text with no
// separator at all.
TEST_F(ArrayObjectTest, JoinPutsTheSeparatorAfterEveryElement)
{
    ArrayObject* numbers = newArray();
    for (double value : {1.0, 2.0, 3.0})
        ASSERT_NE(numbers->appendElement(number(value)), nullptr);
    EXPECT_EQ(joined(numbers, ","), "1,2,3,");
    EXPECT_EQ(joined(numbers), "123");
    EXPECT_EQ(joined(newArray(), ","), "");
    EXPECT_EQ(joined(arrayOfTexts({"", "a", ""}), ","), ",a,,");

    // A separator in the number-text buffer survives the elements' conversions.
    const char* separator = number(5)->toText();
    EXPECT_EQ(joined(numbers, separator), "152535");
}

TEST_F(ArrayObjectTest, AFinishedArgumentListGivesBackItsValuesAndServesTheNextCallEmpty)
{
    const int32_t holdersBefore = engine().liveReferenceHolders;
    ArrayObject* list = ArrayObject::takeArgumentList();
    ASSERT_NE(list, nullptr);
    values::retainValue(list); // the call's frame
    ASSERT_NE(list->appendArgument("a", new (std::nothrow) ObjectValue), nullptr);
    ASSERT_NE(list->appendArgument(nullptr, number(2)), nullptr);
    ASSERT_NE(list->appendArgument("c", string("s")), nullptr);
    // The two new holders are the list and the plain object inside it. The number and the string
    // do not add to this count.
    EXPECT_EQ(engine().liveReferenceHolders, holdersBefore + 2);

    // The object only the list held goes with the call; the list stays as the spare.
    ArrayObject::dropArgumentList(list);
    EXPECT_EQ(engine().liveReferenceHolders, holdersBefore + 1);
    ArrayObject* again = ArrayObject::takeArgumentList();
    EXPECT_EQ(again, list);
    // A reused list comes back with a count of 0, just like a new one, so each caller has to
    // retain it before use and give that reference back through dropArgumentList.
    EXPECT_EQ(again->refCount(), 0);

    // Records are reused where the names agree and made where they do not.
    values::retainValue(again);
    // The waiting records are named "a", nothing and "c". So "a" and "c" can serve again, "b" does
    // not agree with the unnamed record in second place, and "d" finds no record left. Whichever
    // way a record came about, the list order must be the order of the calls.
    ASSERT_NE(again->appendArgument("a", number(7)), nullptr);
    ASSERT_NE(again->appendArgument("b", number(8)), nullptr);
    ASSERT_NE(again->appendArgument("c", number(9)), nullptr);
    ASSERT_NE(again->appendArgument("d", number(10)), nullptr);
    again->completeArgumentList();
    EXPECT_EQ(recordNames(again), "a b c d");
    // Digit names count positions in an argument list: "2" is the third argument, 9, although its
    // record is named "c".
    ASSERT_NE(again->getProperty("2"), nullptr);
    EXPECT_EQ(again->getProperty("2")->toNumber(), 9);
    EXPECT_EQ(again->getProperty("b")->toNumber(), 8);

    // A list someone else still holds is not taken from them.
    values::retainValue(again);
    // The count was 2, one for the call and one for the other holder. The drop takes away only the
    // call's, so the list keeps its records and must not become a spare, or the next call would
    // overwrite arguments that are still in use.
    ArrayObject::dropArgumentList(again);
    EXPECT_EQ(again->refCount(), 1);
    EXPECT_EQ(recordNames(again), "a b c d");
    ArrayObject* fresh = ArrayObject::takeArgumentList();
    EXPECT_NE(fresh, again);
    values::dropRef(again);
    EXPECT_EQ(engine().liveReferenceHolders, holdersBefore + 1);

    // A call with fewer arguments leaves no waiting record in its list.
    values::retainValue(fresh);
    ASSERT_NE(fresh->appendArgument("x", number(2)), nullptr);
    ASSERT_NE(fresh->appendArgument("y", number(3)), nullptr);
    // The list becomes a spare with waiting records for x and y. The next call fills only x, and
    // completeArgumentList then has to take y out, or the callee would see a second argument that
    // was never passed.
    ArrayObject::dropArgumentList(fresh);
    ArrayObject* shorter = hold(ArrayObject::takeArgumentList());
    EXPECT_EQ(shorter, fresh);
    ASSERT_NE(shorter->appendArgument("x", number(1)), nullptr);
    shorter->completeArgumentList();
    EXPECT_EQ(recordNames(shorter), "x");
}

TEST_F(ArrayObjectTest, ListsOfOneOrTwoArgumentsGiveBackEveryValueAsTheyBecomeSpares)
{
    // Whatever the first value is (the release without the queue is taken
    // only after a number), every value only the list held goes with the call.
    enum Kind { Number, Object };
    const std::vector<std::vector<Kind>> rows = {
        {Object}, {Number}, {Number, Object}, {Object, Number}, {Object, Object}, {Number, Number}};
    for (const std::vector<Kind>& kinds : rows) {
        // The trace number tells the rows apart: the tens digit is the number of arguments, the
        // units digit is twice the first kind plus the last. Number then Object gives 21, Object
        // then Number gives 22.
        SCOPED_TRACE(kinds.size() * 10 + kinds.front() * 2 + kinds.back());
        const int32_t holdersBefore = engine().liveReferenceHolders;
        ArrayObject* list = ArrayObject::takeArgumentList();
        ASSERT_NE(list, nullptr);
        values::retainValue(list);
        for (Kind kind : kinds) {
            values::ScriptValue* value = kind == Number ? static_cast<values::ScriptValue*>(number(4))
                                                        : new (std::nothrow) ObjectValue;
            ASSERT_NE(list->appendArgument(kind == Number ? "n" : "o", value), nullptr);
        }
        ArrayObject::dropArgumentList(list);
        EXPECT_EQ(engine().liveReferenceHolders, holdersBefore + 1); // the spare list itself
        ArrayObject* again = ArrayObject::takeArgumentList();
        EXPECT_EQ(again, list);
        // The spare keeps its records for reuse, but each one must have let go of its value. A
        // value left here would stay alive for as long as the list waits.
        for (values::PropertyRecord* record = again->firstProperty(); record; record = ObjectValue::nextProperty(record))
            EXPECT_EQ(record->value(), nullptr);
        // Takes the spare out of circulation before the next row. If it stayed, holdersBefore
        // would already include it and the expected rise by one would fail.
        values::dropRef(again);
    }
}

TEST_F(ArrayObjectTest, SpareArgumentListsGoBeforeAnAllocationIsRefusedForTheBound)
{
    // As many spare lists as are kept, each with every record it may keep.
    const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    std::vector<ArrayObject*> lists;
    // All lists are taken before the first one is dropped. Dropping inside this loop would hand
    // the same spare out again each time, and the store would never fill up.
    for (int32_t index = 0; index < kSpareArgumentLists; ++index) {
        ArrayObject* list = ArrayObject::takeArgumentList();
        ASSERT_NE(list, nullptr);
        values::retainValue(list);
        for (const char* name : names)
            ASSERT_NE(list->appendArgument(name, number(index)), nullptr);
        lists.push_back(list);
    }
    for (ArrayObject* list : lists)
        ArrayObject::dropArgumentList(list);
    ASSERT_EQ(engine().spareArgumentListCount, kSpareArgumentLists);

    // Less room than the block needs, unless the spares make room.
    util::setHeapLimit(util::heapBytesInUse() + 512);
    void* block = util::allocateBytes(2048);
    util::setHeapLimit(0);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(engine().spareArgumentListCount, 0);
    util::freeBytes(block);
}

TEST_F(ArrayObjectTest, JoinAndConstructionFailQuietlyWhenMemoryRunsOut)
{
    ArrayObject* source = arrayOfTexts({"a", "b", "c"});
    ObjectValue* arguments = argumentList({string("x"), string("y")});
    bool everyAllocationFailedOnce = false;
    // Each round lets a later allocation fail. The numbering runs through both the join and the
    // construction, so low numbers hit the join and higher ones the constructor. The loop ends
    // once a round makes fewer allocations than failAt, which means the failure was never reached;
    // the limit of 50 only stops a loop that would not end.
    for (uint64_t failAt = 1; !everyAllocationFailedOnce && failAt < 50; ++failAt) {
        SCOPED_TRACE(failAt);
        const uint64_t liveBefore = util::allocationStats().live;
        util::resetAllocationCount();
        util::setAllocationFailure(failAt, false);
        values::StringValue* text = source->join(",");
        ArrayObject* array = ArrayObject::createFromArguments(arguments);
        util::setAllocationFailure(0, false);
        everyAllocationFailedOnce = util::allocationStats().allocations < failAt;
        // A join either fails whole or is complete; an array may lose elements.
        if (text) {
            EXPECT_EQ(textOf(text), "a,b,c,");
        }
        if (array) {
            // The count follows the number of arguments even where an element could not be stored,
            // so it is 2 for an array that lost one.
            EXPECT_EQ(array->elementCount(), 2);
        }
        values::discardIfUnowned(text);
        values::discardIfUnowned(array);
        EXPECT_EQ(util::allocationStats().live, liveBefore);
    }
    EXPECT_TRUE(everyAllocationFailedOnce);
}

// Only the order of the records changes. The names move along with their values, so the list reads
// "2 1 0" while a lookup of "0" still finds "a", now in last place.
TEST_F(ArrayObjectTest, ReverseTurnsTheListAroundAndKeepsTheNames)
{
    ArrayObject* array = arrayOfTexts({"a", "b", "c"});
    array->reverse();
    EXPECT_EQ(joined(array), "cba");
    EXPECT_EQ(recordNames(array), "2 1 0");
    EXPECT_EQ(textOf(array->getProperty("0")), "a");
    EXPECT_EQ(lengthOf(array), 3.0);

    ArrayObject* empty = newArray();
    empty->reverse();
    EXPECT_EQ(empty->firstProperty(), nullptr);
}

TEST_F(ArrayObjectTest, SortOrdersTextsFromEveryStartingOrder)
{
    const std::vector<std::vector<const char*>> starts = {
        {"a", "b", "c"}, {"a", "c", "b"}, {"b", "a", "c"}, {"b", "c", "a"}, {"c", "a", "b"}, {"c", "b", "a"},
    };
    for (const auto& start : starts) {
        const std::string startText = std::string(start[0]) + start[1] + start[2];
        SCOPED_TRACE(startText);
        ArrayObject* array = arrayOfTexts(start);
        array->sort();
        EXPECT_EQ(joined(array), "abc");
        // The link after the third record must be empty. Relinking that left a stale pointer
        // behind would show up here as an extra record or a loop.
        EXPECT_EQ(array->firstProperty()->nextElement()->nextElement()->nextElement(), nullptr);
        // The names go with their values.
        for (int index = 0; index < 3; ++index)
            EXPECT_STREQ(array->getProperty(std::to_string(index).c_str())->toText(), start[index]);
    }
}

TEST_F(ArrayObjectTest, SortComparesNumbersAsTextAndKeepsEqualTextsInOrder)
{
    ArrayObject* numbers = newArray();
    for (double value : {10.0, 9.0, 1.0})
        ASSERT_NE(numbers->appendElement(number(value)), nullptr);
    numbers->sort();
    // As text, "10" comes before "9" because '1' is less than '9', and "1" comes before "10"
    // because it is a prefix of it.
    EXPECT_EQ(joined(numbers, ","), "1,10,9,");

    values::StringValue* first = string("same");
    values::StringValue* second = string("same");
    ArrayObject* equal = newArray();
    // Two separate strings with the same text make the order of ties visible by address. From z,
    // first, second, z changes places with first and then with second, which leaves the pair as it
    // was. This does not hold for every start: with b, b, a the exchange of the first b and a puts
    // the second b ahead.
    for (ScriptValue* value : std::vector<ScriptValue*>{string("z"), first, second})
        ASSERT_NE(equal->appendElement(value), nullptr);
    equal->sort();
    EXPECT_EQ(equal->propertyValueAt(1), first);
    EXPECT_EQ(equal->propertyValueAt(2), second);

    // Long texts are compared whole.
    const std::string longA(300, 'a');
    // The two texts differ only in their 300th character, so a comparison that stopped early would
    // take them for equal and leave the wrong one in front. Positions in propertyValueAt start at
    // 1.
    const std::string longB = std::string(299, 'a') + "b";
    ArrayObject* longTexts = arrayOfTexts({longB.c_str(), longA.c_str()});
    longTexts->sort();
    EXPECT_EQ(textOf(longTexts->propertyValueAt(1)), longA);
}

TEST_F(ArrayObjectTest, LongListsAreReversedAndSortedWithoutRecursion)
{
    // Every element is the engine's one true value, so the length of the list is what gets tested.
    // A reverse that called itself once per record could run out of stack at this size.
    constexpr int kReversed = 200000;
    ArrayObject* reversed = newArray();
    for (int index = 0; index < kReversed; ++index)
        ASSERT_NE(reversed->appendElement(engine().theTrue), nullptr);
    reversed->reverse();
    EXPECT_STREQ(reversed->firstProperty()->name(), "199999");
    EXPECT_STREQ(reversed->lastProperty()->name(), "0");

    constexpr int kSorted = 600;
    ArrayObject* sorted = newArray();
    char text[8];
    for (int index = kSorted - 1; index >= 0; --index) {
        // Padding to four digits makes text order the same as number order, up to 0599. The
        // elements are appended from highest to lowest, so the sort has to turn the whole list
        // around.
        std::snprintf(text, sizeof text, "%04d", index);
        ASSERT_NE(sorted->appendElement(string(text)), nullptr);
    }
    sorted->sort();
    int expected = 0;
    for (values::PropertyRecord* record = sorted->firstProperty(); record; record = ObjectValue::nextProperty(record)) {
        std::snprintf(text, sizeof text, "%04d", expected++);
        ASSERT_STREQ(record->value()->toText(), text);
    }
    EXPECT_EQ(expected, kSorted);
}

TEST_F(ArrayObjectTest, SortOfMixedValuesGivesThePlainExchangeSortsOrder)
{
    // A pool of values whose texts come from the engine: strings, numbers,
    // booleans, null, undefined, plain objects, native and declared
    // functions, Date, String and Number objects, arrays; and missing values.
    // Many share a text ("object", "function", "1"), so ties are frequent.
    std::vector<ScriptValue*> pool = {string("b"), string("1"), string("object"), string("function f() {...}"),
                                      number(1), number(10), number(-0.5), engine().theTrue, engine().theNull,
                                      engine().theUndefined, newObject(), newObject(), method(1096), method(1098),
                                      hold(FunctionObject::createScriptFunction(declaration("f", {}),
                                                                                nullptr, nullptr)),
                                      newArray(), arrayOfTexts({"a"}), nullptr};
    const std::vector<std::vector<ScriptValue*>> constructed = {
        {number(8.64e11)}, {string("a")}, {number(1)}, {number(7)}};
    const int constructors[] = {2008, 2003, 2003, 2004};
    for (int at = 0; at < 4; ++at) {
        ObjectValue* arguments = argumentList(constructed[at]);
        pool.push_back(hold(new (std::nothrow) ObjectValue(constructorFunction(constructors[at]), arguments)));
    }

    // The fixed seed repeats the same arrays on each run, so a reported round can be reproduced.
    // The first 250 rounds have 0 to 29 elements, the last 50 up to 599.
    std::mt19937 random(1996);
    for (int round = 0; round < 300; ++round) {
        const uint32_t count = random() % (round < 250 ? 30 : 600);
        ArrayObject* array = newArray();
        std::vector<ScriptValue*> start;
        std::vector<std::string> storage;
        for (uint32_t at = 0; at < count; ++at) {
            ScriptValue* value = pool[random() % pool.size()];
            start.push_back(value);
            // The record is first made with the engine's null and then given its value, because
            // the pool also contains a null pointer and the list must hold a record for that too.
            ASSERT_NE(array->appendElement(engine().theNull), nullptr);
            array->lastProperty()->setValue(value);
            const char* text = value ? value->toText() : nullptr;
            // The text is copied at once, since a later number conversion may overwrite the buffer
            // it sits in. Pointers into the copies are collected only when storage has stopped
            // growing, as growth can move the strings.
            storage.push_back(text ? text : "");
        }
        // The walk passes over a missing value exactly as over an entry without a text.
        std::vector<const char*> texts;
        for (uint32_t at = 0; at < count; ++at)
            texts.push_back(start[at] ? storage[at].c_str() : nullptr);
        std::vector<uint32_t> order(count);
        for (uint32_t at = 0; at < count; ++at)
            order[at] = at;
        plainExchangeSort(texts.data(), order.data(), count);

        array->sort();
        uint32_t at = 0;
        for (values::PropertyRecord* record = array->firstProperty(); record;
             record = ObjectValue::nextProperty(record), ++at) {
            ASSERT_LT(at, count);
            // order[at] is the starting position of the value that belongs in this place.
            // Comparing addresses instead of texts also catches ties that end up in a different
            // order.
            ASSERT_EQ(record->value(), start[order[at]]) << "round " << round << ", place " << at;
        }
        ASSERT_EQ(at, count);
    }
}

TEST_F(ArrayObjectTest, PositionalArrayReadsDigitNamesByPosition)
{
    // With this flag a digit name selects the record at that place, counted from 0, whatever its
    // own name is: "1" finds y, which was defined without a name. The empty name reads as 0 and
    // finds x. Defining records this way does not raise the count, so the length stays 0.
    ArrayObject* arguments = hold(new (std::nothrow) ArrayObject(1));
    values::StringValue* x = string("x");
    values::StringValue* y = string("y");
    ASSERT_NE(arguments->defineProperty("a", x), nullptr);
    ASSERT_NE(arguments->defineProperty("", y), nullptr);
    EXPECT_EQ(arguments->getProperty("1"), y);
    EXPECT_EQ(arguments->getProperty("2"), nullptr);
    EXPECT_EQ(arguments->getProperty(""), x);
    EXPECT_EQ(arguments->getProperty("99999999999"), nullptr);
    EXPECT_EQ(arguments->getProperty("a"), x); // other names as on any object
    EXPECT_EQ(lengthOf(arguments), 0.0);
    arguments->reverse();
    // Positions follow the current list order, so after the reverse "0" means y. A lookup by name
    // would have kept its answer.
    EXPECT_EQ(arguments->getProperty("0"), y);

    // An ordinary array reads digit names by name, wherever the record is.
    ArrayObject* plain = newArray();
    ASSERT_NE(plain->putProperty("3", x, frontend::Assign, 1), nullptr);
    EXPECT_EQ(plain->getProperty("3"), x);
    EXPECT_EQ(plain->getProperty("0"), nullptr);
}

} // namespace zeljs::objects::testing

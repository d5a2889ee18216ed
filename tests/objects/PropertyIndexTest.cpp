// The name index of long property lists: every search answers what a walk of the list answers.
#include "objects/PropertyIndex.h"

#include "ObjectTestSupport.h"
#include "objects/ArrayObject.h"
#include "util/Memory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace zeljs::objects::testing {

using values::PropertyRecord;
using values::ScriptValue;

namespace {

// An array whose own-list searches the test can call directly. Arrays are
// used because they can also reorder their records; none of the names below
// are predefined or all digits, so the class adds nothing of its own.
class ProbeArray final : public ArrayObject {
public:
    using ObjectValue::findOwnProperty;
    using ObjectValue::findOwnPropertyQuietly;
};

// What a walk from the front finds: the first record of the name and its
// 1-based position, or null and 0.
PropertyRecord* walkFor(const ObjectValue& object, const char* name, int32_t& position)
{
    position = 0;
    int32_t at = 0;
    for (PropertyRecord* record = object.firstProperty(); record; record = ObjectValue::nextProperty(record)) {
        ++at;
        if (std::strcmp(record->name(), name) == 0) {
            position = at;
            return record;
        }
    }
    return nullptr;
}

// Steps, separated by spaces: "+name" assigns with create (one record per
// name), "=name" appends a record even when the name is present, "R" reverses
// and "S" sorts the records. "+p0..p29" stands for "+p0 +p1 ... +p29".
std::vector<std::string> expandSteps(const char* text)
{
    std::vector<std::string> steps;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::size_t range = word.find("..");
        if (range == std::string::npos) {
            steps.push_back(word);
            continue;
        }
        std::size_t digits = range;
        while (digits > 1 && std::isdigit(static_cast<unsigned char>(word[digits - 1])))
            --digits;
        const std::string prefix = word.substr(0, digits);
        const int first = std::stoi(word.substr(digits, range - digits));
        const int last = std::stoi(word.substr(range + 2 + prefix.size() - 1));
        for (int index = first; index <= last; ++index)
            steps.push_back(prefix + std::to_string(index));
    }
    return steps;
}

} // namespace

class PropertyIndexTest : public ObjectsTest {
protected:
    ProbeArray* newProbe() { return hold(new (std::nothrow) ProbeArray); }

    // Every name of the probe set is searched both ways, loudly and quietly,
    // and must give the walk's record and position.
    void expectSearchesMatchWalk(ProbeArray* array, const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            int32_t position = 0;
            PropertyRecord* expected = walkFor(*array, name.c_str(), position);
            engine().lastFoundPosition = -5;
            EXPECT_EQ(array->findOwnProperty(name.c_str()), expected);
            EXPECT_EQ(engine().lastFoundPosition, position);
            engine().lastFoundPosition = -5;
            EXPECT_EQ(array->findOwnPropertyQuietly(name.c_str()), expected);
            EXPECT_EQ(engine().lastFoundPosition, -5);
        }
    }
};

TEST_F(PropertyIndexTest, SearchesAnswerAsTheWalkDoesThroughAddsDuplicatesAndReorders)
{
    const struct {
        const char* name;
        const char* steps;
    } rows[] = {
        {"short list stays unindexed", "+a +b +c =a"},
        {"long list of distinct names", "+p0..p39"},
        {"duplicates appended before and after the index exists", "=d +p0..p6 =d +p7..p12 =d =p3 +p13..p20 =p20"},
        {"assignments to present names add nothing", "+p0..p15 +p3 +p15 +p0 +p16"},
        {"empty name and one-letter names", "= +x0..x9 = +y =y"},
        {"reversed, then grown, then reversed again", "+p0..p11 =p2 R +q0..q9 =q0 R =p2"},
        {"sorted with duplicates, then grown", "=z0..z5 +p0..p11 =z3 S =z3 +w0..w4"},
        {"grown across several table doublings", "+n0..n199 =n7 =n199"},
        {"long names sharing their first 16 bytes, walked",
         "+abcdefghijklmnop0..abcdefghijklmnop3 =abcdefghijklmnop1 +abcdefghijklmnop +abcdefghijklmno"},
        {"long names sharing their first 16 bytes, indexed", "+abcdefghijklmnop0..abcdefghijklmnop11"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProbeArray* array = newProbe();
        std::vector<std::string> probes = {"absent", "p999", "", "P0", "p", "abcdefghijklmnop9", "abcdefghijklmnopq"};
        int stored = 0;
        for (const std::string& step : expandSteps(row.steps)) {
            SCOPED_TRACE(step);
            const std::string name = step.substr(1);
            if (step[0] == '+') {
                ASSERT_NE(array->putProperty(name.c_str(), number(++stored), frontend::Assign, 1), nullptr);
            } else if (step[0] == '=') {
                ASSERT_NE(array->defineProperty(name.c_str(), number(++stored)), nullptr);
            } else if (step == "R") {
                array->reverse();
            } else if (step == "S") {
                array->sort();
            }
            if (step[0] == '+' || step[0] == '=')
                probes.push_back(name);
            // Searching after every step also builds the index as early as it can be built.
            expectSearchesMatchWalk(array, probes);
        }
    }
}

TEST_F(PropertyIndexTest, EarlierRecordOfANameKeepsWinningLookupsAndAssignments)
{
    ObjectValue* object = newObject();
    for (int index = 0; index < 20; ++index)
        ASSERT_NE(object->putProperty(("p" + std::to_string(index)).c_str(), number(index), frontend::Assign, 1),
                  nullptr);
    values::NumberValue* first = number(100);
    values::NumberValue* second = number(200);
    ASSERT_NE(object->defineProperty("twin", first), nullptr);
    ASSERT_NE(object->getProperty("p19"), nullptr); // long walks build the index
    ASSERT_NE(object->defineProperty("twin", second), nullptr);

    EXPECT_EQ(numberOf(object->getProperty("twin")), 100.0);
    EXPECT_EQ(engine().lastFoundPosition, 21);
    EXPECT_EQ(numberOf(object->putProperty("twin", number(7), frontend::PlusAssign, 0)), 107.0);
    EXPECT_EQ(numberOf(object->lastProperty()->value()), 200.0);
    // for-in passes the second record by: each name comes once.
    ScriptValue* key = object->nextPropertyName(hold(values::StringValue::create("p19")));
    EXPECT_EQ(textOf(key), "twin");
    values::discardIfUnowned(key);
    EXPECT_EQ(object->nextPropertyName(hold(values::StringValue::create("twin"))), engine().theNull);
}

TEST_F(PropertyIndexTest, RadioGroupCountUsesThePositionTheIndexFound)
{
    ObjectValue* object = newObject();
    ObjectValue* group = newObject();
    ObjectValue* other = newObject();
    for (int index = 0; index < 30; ++index) {
        ObjectValue* value = index % 7 == 0 ? group : other;
        ASSERT_NE(object->putProperty(("entry" + std::to_string(index)).c_str(), value, frontend::Assign, 1),
                  nullptr);
    }
    ASSERT_NE(object->getProperty("entry29"), nullptr);
    const struct {
        const char* name;
        int32_t position;
        int32_t earlier;
    } rows[] = {{"entry0", 1, 0}, {"entry14", 15, 2}, {"entry28", 29, 4}, {"entry13", 14, 11}, {"none", 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        (void)object->getProperty(row.name);
        EXPECT_EQ(engine().lastFoundPosition, row.position);
        EXPECT_EQ(object->countEarlierSameValue(), row.earlier);
    }
}

TEST_F(PropertyIndexTest, IndexThatCannotBeMadeLeavesSearchesWalking)
{
    ProbeArray* array = newProbe();
    std::vector<std::string> names = {"absent", ""};
    for (int index = 0; index < 24; ++index) {
        names.push_back("k" + std::to_string(index % 20)); // four names twice
        ASSERT_NE(array->defineProperty(names.back().c_str(), number(index)), nullptr);
    }

    // defineProperty never searches, so no index exists yet; every attempt to
    // make one fails, and the searches still answer.
    util::setAllocationFailure(1, true);
    expectSearchesMatchWalk(array, names);
    util::setAllocationFailure(0, false);

    // Once it can be made, the first long search makes it and later ones use it.
    (void)array->findOwnPropertyQuietly("absent");
    util::resetAllocationCount();
    expectSearchesMatchWalk(array, names);
    EXPECT_EQ(util::allocationStats().allocations, 0u);
}

TEST_F(PropertyIndexTest, FailedGrowthDropsTheIndexAndSearchesStayExact)
{
    // Each failure point in turn hits one allocation while records are added
    // to an indexed list: a record that could not be made is simply absent,
    // and an index that could not grow must not answer for the records it missed.
    for (uint64_t failAt = 1; failAt <= 40; ++failAt) {
        SCOPED_TRACE(failAt);
        ProbeArray* array = newProbe();
        std::vector<std::string> names = {"absent"};
        for (int index = 0; index < 12; ++index) {
            names.push_back("a" + std::to_string(index));
            ASSERT_NE(array->putProperty(names.back().c_str(), number(index), frontend::Assign, 1), nullptr);
        }
        ASSERT_EQ(array->findOwnPropertyQuietly("a11"), array->lastProperty());
        values::NumberValue* value = number(-1);

        util::resetAllocationCount();
        util::setAllocationFailure(failAt, false);
        for (int index = 0; index < 12; ++index) {
            names.push_back("b" + std::to_string(index));
            (void)array->putProperty(names.back().c_str(), value, frontend::Assign, 1);
            (void)array->defineProperty("a3", value);
        }
        util::setAllocationFailure(0, false);
        expectSearchesMatchWalk(array, names);
    }
}

} // namespace zeljs::objects::testing

// Arrays: the Array constructor's rule, positional reads, the element count, and join, reverse and sort.
#include "objects/ArrayObject.h"

#include "api/Engine.h"
#include "objects/ExchangeSort.h"
#include "objects/FunctionObject.h"
#include "objects/LocationObject.h"
#include "objects/NativeFunctions.h"
#include "util/Memory.h"
#include "values/NameIds.h"
#include "values/NativeIds.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/PropertyRecord.h"
#include "values/StringValue.h"
#include "values/UndefinedValue.h"
#include "values/WorkCharge.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zeljs::objects {

using values::PropertyRecord;
using values::ScriptValue;

namespace {

constexpr int32_t kLargestCount = INT32_MAX;

// Texts of the element a sort compares against the others are copied here when
// they are short, and to the heap otherwise.
constexpr std::size_t kSortTextSize = 128;

// The value of an all-digit name as the 32-bit runtime's atoi and atol read it,
// saturated at the largest 32-bit integer instead of overflowing. The empty name is 0.
int32_t digitNameValue(const char* name)
{
    int64_t value = 0;
    for (const char* digit = name; *digit; ++digit) {
        value = value * 10 + (*digit - '0');
        if (value >= kLargestCount)
            return kLargestCount;
    }
    return static_cast<int32_t>(value);
}

// The Array constructor reads a single argument's integer part through its low
// 16 bits as a signed number: 65539 makes 3 elements, 32768 and -1 none.
int32_t signed16Count(ScriptValue* argument)
{
    const uint64_t integer = static_cast<uint64_t>(values::truncateToInt64(argument->toNumber()));
    const int32_t low = static_cast<int32_t>(integer & 0xFFFFu);
    return low >= 0x8000 ? low - 0x10000 : low;
}

int32_t argumentCount(const ObjectValue* arguments)
{
    int32_t count = 0;
    if (arguments) {
        for (PropertyRecord* record = arguments->firstProperty(); record; record = ObjectValue::nextProperty(record))
            ++count;
    }
    return count;
}

// A text grown by doubling, so that joining n elements copies each byte a
// bounded number of times. Stops at the longest text a string chunk may hold.
class TextBuilder {
public:
    TextBuilder() = default;
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;
    ~TextBuilder() { util::freeBytes(m_bytes); }

    [[nodiscard]] bool append(const char* text) { return appendBytes(text, std::strlen(text)); }

    // Appends text with its terminating zero; at is where it starts.
    [[nodiscard]] bool appendTerminated(const char* text, std::size_t& at)
    {
        at = m_length;
        return appendBytes(text, std::strlen(text) + 1);
    }

    std::size_t length() const { return m_length; }
    const char* bytes() const { return m_bytes; }

    [[nodiscard]] values::StringValue* makeString() const
    {
        return values::StringValue::create(m_bytes ? m_bytes : "", m_length);
    }

private:
    [[nodiscard]] bool appendBytes(const char* text, std::size_t length)
    {
        if (length == 0)
            return true;
        if (length >= values::StringValue::kChunkLimit - m_length)
            return false;
        if (m_length + length > m_capacity) {
            const std::size_t needed = m_length + length;
            std::size_t capacity = m_capacity ? m_capacity : 64;
            while (capacity < needed)
                capacity = capacity <= SIZE_MAX / 2 ? capacity * 2 : needed;
            void* grown = util::reallocateBytes(m_bytes, capacity);
            if (!grown)
                return false;
            m_bytes = static_cast<char*>(grown);
            m_capacity = capacity;
        }
        std::memcpy(m_bytes + m_length, text, length);
        m_length += length;
        return true;
    }

    char* m_bytes = nullptr;
    std::size_t m_length = 0;
    std::size_t m_capacity = 0;
};

// Whether the text of before sorts after the text of after. Number texts share
// one buffer, so the first text is copied before the second is made. A value
// without a text, or a copy that cannot be made, never exchanges.
bool sortsAfter(ScriptValue* before, ScriptValue* after)
{
    if (!before || !after)
        return false;
    const char* beforeText = before->toText();
    if (!beforeText)
        return false;
    const std::size_t length = std::strlen(beforeText);
    char shortCopy[kSortTextSize];
    char* longCopy = nullptr;
    const char* kept = shortCopy;
    if (length < sizeof shortCopy) {
        std::memcpy(shortCopy, beforeText, length + 1);
    } else {
        longCopy = util::copyText(beforeText, length);
        if (!longCopy)
            return false;
        kept = longCopy;
    }
    const char* afterText = after->toText();
    const bool exchange = afterText && std::strcmp(kept, afterText) > 0;
    util::freeBytes(longCopy);
    return exchange;
}

// Exchanges the places of first and second in their list; first comes before
// second, and they may be neighbours.
void exchangeRecords(PropertyRecord* first, PropertyRecord* second)
{
    util::ListLink* afterFirst = first->nextElement();
    second->unlink();
    second->insertBefore(first);
    if (afterFirst != second) {
        first->unlink();
        first->insertBefore(afterFirst);
    }
}

} // namespace

namespace {

// An argument list reads digit names by position (surplus arguments share the empty name).
constexpr uint32_t kArgumentList = 1;

} // namespace

ArrayObject* ArrayObject::newArgumentList() { return new (std::nothrow) ArrayObject(kArgumentList); }

ScriptValue* ArrayObject::appendArgument(const char* name, ScriptValue* value)
{
    if (!name)
        name = "";
    for (PropertyRecord* record = firstProperty(); record; record = nextProperty(record)) {
        if (record->value())
            continue;
        // The first waiting record serves when it has the name; otherwise
        // it and those after it go.
        if (sameName(record->name(), name)) {
            record->setValue(value);
            return value;
        }
        dropWaitingRecords(record);
        break;
    }
    return defineSharedProperty(name, value);
}

void ArrayObject::dropWaitingArguments()
{
    PropertyRecord* record = firstProperty();
    while (record->value())
        record = nextProperty(record);
    dropWaitingRecords(record);
}

void ArrayObject::dropWaitingRecords(PropertyRecord* record)
{
    dropPropertyIndex();
    while (record) {
        PropertyRecord* next = nextProperty(record);
        record->unlink();
        delete record;
        record = next;
    }
}

void ArrayObject::dropLongArgumentList(ObjectValue* object)
{
    if (!object)
        return;
    auto* list = static_cast<ArrayObject*>(object);
    if (!list->takeBackAsSpare()) {
        values::dropRef(object);
        return;
    }
    // The values go front to back, as the list's destruction gives them back,
    // and those whose last count went are destroyed in the same order. The
    // records stay in the list, holding nothing, up to the number kept. Two
    // records whose first holds a number or nothing need no queue for that:
    // a number's release touches no other value.
    PropertyRecord* record = list->firstProperty();
    PropertyRecord* second = record ? nextProperty(record) : nullptr;
    const ScriptValue* first = record ? record->value() : nullptr;
    if (second && !nextProperty(second) && (!first || first->isNumberValue())) {
        record->setValue(nullptr);
        second->setValue(nullptr);
        list->keepAsSpare();
        return;
    }
    values::DeferredReleases deferred;
    int32_t kept = 0;
    while (record) {
        PropertyRecord* next = nextProperty(record);
        if (kept < kSpareArgumentRecords) {
            record->setValue(nullptr);
            ++kept;
        } else {
            // The name index, if a long list has one, would still know the record.
            list->dropPropertyIndex();
            record->unlink();
            delete record;
        }
        record = next;
    }
    list->keepAsSpare();
}

bool ArrayObject::releaseSpareArguments()
{
    Engine& state = engine();
    const bool kept = state.spareArgumentListCount > 0;
    while (state.spareArgumentListCount > 0) {
        ArrayObject* list = state.spareArgumentLists[--state.spareArgumentListCount];
        state.spareArgumentLists[state.spareArgumentListCount] = nullptr;
        values::discardIfUnowned(list);
    }
    return kept;
}

ArrayObject* ArrayObject::createFromArguments(ObjectValue* arguments)
{
    auto* array = new (std::nothrow) ArrayObject;
    if (!array)
        return nullptr;
    const int32_t count = argumentCount(arguments);
    if (count == 1) {
        // A single argument is a length, never an element.
        ScriptValue* length = arguments->propertyValueAt(1);
        const int32_t elements = length ? signed16Count(length) : 0;
        for (int32_t index = 0; index < elements; ++index)
            (void)array->appendElement(engine().theUndefined);
    } else if (count > 1) {
        for (PropertyRecord* record = arguments->firstProperty(); record; record = nextProperty(record))
            (void)array->appendElement(record->value());
    }
    values::chargeWork(0, 0, static_cast<uint64_t>(array->elementCount()));
    return array;
}

int ArrayObject::classCode() { return classcode::Array; }

ScriptValue* ArrayObject::getBuiltinProperty(int nameId)
{
    switch (static_cast<values::NameId>(nameId)) {
    case values::NameId::Join:
        return nativeFunction(values::nativeIdValue(values::NativeId::Join));
    case values::NameId::Reverse:
        return nativeFunction(values::nativeIdValue(values::NativeId::Reverse));
    case values::NameId::Sort:
        return nativeFunction(values::nativeIdValue(values::NativeId::Sort));
    case values::NameId::Length:
        return values::NumberValue::create(m_elementCount);
    default:
        return nullptr;
    }
}

ScriptValue* ArrayObject::getNamedProperty(const char* name, int nameId)
{
    if (m_positional && name && values::isDigitString(name)) {
        PropertyRecord* record = propertyAt(digitNameValue(name));
        return record ? record->value() : nullptr;
    }
    return ClassObject::getNamedProperty(name, nameId);
}

ScriptValue* ArrayObject::putNamedProperty(const char* name, int nameId, ScriptValue* value, int operatorCode,
                                           int create)
{
    ScriptValue* result = ClassObject::putNamedProperty(name, nameId, value, operatorCode, create);
    if (result && create && values::isDigitString(name)) {
        // An index at the largest 32-bit integer would count one past what the
        // count can hold; the count stops there instead of turning negative.
        const int32_t index = digitNameValue(name);
        if (m_elementCount <= index)
            m_elementCount = index < kLargestCount ? index + 1 : kLargestCount;
    }
    return result;
}

ScriptValue* ArrayObject::putBuiltinProperty(int, ScriptValue*, int) { return nullptr; }

bool ArrayObject::removeElement(int32_t index)
{
    if (index < 0 || index >= m_elementCount)
        return false;
    // Values move by name, so an order that sort or reverse made stays.
    char name[values::kDecimalTextSize];
    char nextName[values::kDecimalTextSize];
    for (int32_t at = index; at + 1 < m_elementCount; ++at) {
        values::writeDecimal(at, name);
        values::writeDecimal(at + 1, nextName);
        PropertyRecord* record = findOwnProperty(name);
        PropertyRecord* next = findOwnProperty(nextName);
        if (record)
            record->setValue(next ? next->value() : nullptr);
    }
    values::writeDecimal(m_elementCount - 1, name);
    if (PropertyRecord* last = findOwnProperty(name)) {
        dropPropertyIndex();
        last->unlink();
        delete last;
    }
    --m_elementCount;
    return true;
}

ScriptValue* ArrayObject::appendElement(ScriptValue* value)
{
    if (m_elementCount == kLargestCount)
        return nullptr;
    char name[values::kDecimalTextSize];
    values::writeDecimal(m_elementCount, name);
    ++m_elementCount;
    return defineProperty(name, value);
}

values::StringValue* ArrayObject::join(const char* separator)
{
    char* separatorCopy = nullptr;
    if (separator) {
        separatorCopy = util::copyText(separator, std::strlen(separator));
        if (!separatorCopy)
            return nullptr;
    }
    TextBuilder text;
    bool built = true;
    uint64_t records = 0;
    for (PropertyRecord* record = firstProperty(); built && record; record = nextProperty(record)) {
        ++records;
        ScriptValue* value = record->value();
        if (!value)
            continue;
        if (const char* elementText = value->toText())
            built = text.append(elementText);
        if (built && separatorCopy)
            built = text.append(separatorCopy);
    }
    util::freeBytes(separatorCopy);
    values::chargeWork(text.length(), records);
    return built ? text.makeString() : nullptr;
}

// The last record is moved to the end, then each record before it in turn, so
// the list comes out reversed without recursion and without renaming anything.
void ArrayObject::reverse()
{
    util::ListHead& list = properties();
    util::ListLink* record = list.last();
    uint64_t moved = 0;
    while (record) {
        util::ListLink* previous = record->previousElement();
        record->unlink();
        list.append(record);
        record = previous;
        ++moved;
    }
    values::chargeWork(0, moved);
}

namespace {

// Up to this many values, an array holding a location sorts by the plain
// walk, asking the host for each text as often as ever; a larger one takes
// each text once, since the walk's n * n / 2 questions would hold the host for
// hours.
constexpr uint32_t kHostTextWalkLimit = 2048;

// Whether a value's text is taken as it stands: a string's own text lasts as
// long as the string, while other texts may share a conversion buffer.
bool textIsKept(ScriptValue* value) { return value->isString() != 0; }

} // namespace

// Fast path: the records' texts are taken once, the order the exchange sort
// below would leave is computed by exchangeSortOrder without making its
// n * n / 2 comparisons, and the records are relinked in that order. Records
// without a value keep their places, as the walk passes over them. Texts
// other than strings' are copied into one block. When texts come from the
// host, the values are counted while it is asked, and the sort is given up
// if the array changed meanwhile. False, with nothing changed, when memory
// runs short or the array changed: the plain walk runs instead.
bool ArrayObject::sortByOrder(bool textsAskHost)
{
    uint32_t recordCount = 0;
    uint32_t valued = 0;
    for (PropertyRecord* record = firstProperty(); record; record = nextProperty(record)) {
        if (recordCount == UINT32_MAX)
            return false;
        ++recordCount;
        if (record->value())
            ++valued;
    }
    if (valued < 2)
        return true;

    // The records in list order; the valued ones' values, texts, where their
    // copies start, and their new order.
    const std::size_t perValued = sizeof(ScriptValue*) + sizeof(const char*) + sizeof(std::size_t) + sizeof(uint32_t);
    const uint64_t bytes = uint64_t{recordCount} * sizeof(PropertyRecord*) + uint64_t{valued} * perValued;
    if (bytes != static_cast<std::size_t>(bytes))
        return false;
    auto* block = static_cast<char*>(util::allocateBytes(static_cast<std::size_t>(bytes)));
    if (!block)
        return false;
    auto** records = static_cast<PropertyRecord**>(static_cast<void*>(block));
    auto** valueList = static_cast<ScriptValue**>(static_cast<void*>(records + recordCount));
    auto** texts = static_cast<const char**>(static_cast<void*>(valueList + valued));
    auto* copyStarts = static_cast<std::size_t*>(static_cast<void*>(texts + valued));
    auto* order = static_cast<uint32_t*>(static_cast<void*>(copyStarts + valued));

    uint32_t at = 0;
    uint32_t entry = 0;
    for (PropertyRecord* record = firstProperty(); record; record = nextProperty(record)) {
        records[at++] = record;
        if (ScriptValue* value = record->value()) {
            if (textsAskHost)
                values::retainValue(value);
            valueList[entry] = value;
            order[entry] = entry;
            ++entry;
        }
    }
    TextBuilder copies;
    bool usable = true;
    for (entry = 0; usable && entry < valued; ++entry) {
        ScriptValue* value = valueList[entry];
        const char* text = value->toText();
        texts[entry] = text;
        copyStarts[entry] = SIZE_MAX;
        if (text && !textIsKept(value))
            usable = copies.appendTerminated(text, copyStarts[entry]);
    }
    if (usable && textsAskHost) {
        // The host may have run a script on this array while it answered.
        entry = 0;
        at = 0;
        for (PropertyRecord* record = firstProperty(); usable && record; record = nextProperty(record)) {
            usable = at < recordCount && records[at++] == record &&
                     (!record->value() || (entry < valued && valueList[entry++] == record->value()));
        }
        usable = usable && at == recordCount && entry == valued;
    }
    if (textsAskHost) {
        for (entry = 0; entry < valued; ++entry)
            values::dropRef(valueList[entry]);
    }
    if (usable) {
        for (entry = 0; entry < valued; ++entry) {
            if (copyStarts[entry] != SIZE_MAX)
                texts[entry] = copies.bytes() + copyStarts[entry];
        }
        usable = exchangeSortOrder(texts, order, valued);
    }
    if (usable) {
        // The ranking compares each text about log2(valued) times.
        uint64_t comparisons = valued;
        for (uint32_t rest = valued; rest > 1; rest /= 2)
            comparisons += valued;
        values::chargeWork(copies.length(), comparisons + recordCount);

        util::ListHead& list = properties();
        for (at = 0; at < recordCount; ++at)
            records[at]->unlink();
        // The valued records' places are taken in turn by the valued records
        // in their new order; valueList, read by entry number, finds them.
        auto** valuedRecords = static_cast<PropertyRecord**>(static_cast<void*>(valueList));
        entry = 0;
        for (at = 0; at < recordCount; ++at) {
            if (records[at]->value())
                valuedRecords[entry++] = records[at];
        }
        entry = 0;
        for (at = 0; at < recordCount; ++at)
            list.append(records[at]->value() ? valuedRecords[order[entry++]] : records[at]);
    }
    util::freeBytes(block);
    return usable;
}

// Each position in turn receives the smallest text of the records from there
// on: the record at the position is exchanged with every later one whose text
// sorts before it, and the walk goes on from the exchanged record's new place.
// The walk runs only for arrays holding a location of at most
// kHostTextWalkLimit values; sortByOrder gives the same order otherwise.
void ArrayObject::sort()
{
    uint32_t valued = 0;
    bool textsAskHost = false;
    for (PropertyRecord* record = firstProperty(); record; record = nextProperty(record)) {
        if (ScriptValue* value = record->value()) {
            ++valued;
            textsAskHost = textsAskHost || objects::textAsksHost(value);
        }
    }
    if ((!textsAskHost || valued > kHostTextWalkLimit) && sortByOrder(textsAskHost))
        return;
    uint64_t comparisons = 0;
    for (PropertyRecord* outer = firstProperty(); outer; outer = nextProperty(outer)) {
        if (!outer->value())
            continue;
        for (PropertyRecord* inner = nextProperty(outer); inner; inner = nextProperty(inner)) {
            ++comparisons;
            if (!inner->value() || !sortsAfter(outer->value(), inner->value()))
                continue;
            exchangeRecords(outer, inner);
            PropertyRecord* movedForward = inner;
            inner = outer;
            outer = movedForward;
        }
    }
    values::chargeWork(0, comparisons);
    // A text taken from the host may have let a script search this array
    // meanwhile, indexing the order of that moment; the index goes again.
    (void)properties();
}

} // namespace zeljs::objects

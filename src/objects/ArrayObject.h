// Arrays: class objects whose elements are records named "0", "1", ..., with a running element count.
#pragma once

#include "objects/ClassObject.h"
#include "util/Memory.h"
#include "values/PropertyRecord.h"

#include <cstdint>

namespace zeljs::objects {

// An array. Its elements are ordinary property records, named by their index
// when they are appended or assigned; join, reverse and sort work on the order
// of the record list, not on the names, and never rename a record. elementCount
// is one more than the highest index ever assigned or appended and is what
// "length" reports; it never shrinks.
//
// A positional array (the argument list of a call) reads an all-digit name as
// a position in the record list, whatever the records are called: surplus
// arguments all share the empty name and are reached this way.
//
// Host collections derive from this class.
class ArrayObject : public ClassObject {
public:
    // An empty array. Arrays clear ownRecordsFirst: an argument list reads
    // digit names by position, and collections find named items first.
    ArrayObject() { clearOwnRecordsFirst(); }
    // An empty array that reads digit names by position when positional is
    // non-zero. Its records are added with defineProperty, which leaves
    // elementCount alone.
    explicit ArrayObject(uint32_t positional) : m_positional(positional) { clearOwnRecordsFirst(); }

    // The array the Array constructor builds from its argument list (may be
    // null): no argument, an empty array; one argument n, n undefined elements
    // when n, read as a signed 16-bit number, is 1 or more, and an empty array
    // otherwise; two or more, the arguments as elements. Null when memory runs
    // out for the array itself.
    [[nodiscard]] static ArrayObject* createFromArguments(ObjectValue* arguments);

    int classCode() override;
    // join, reverse and sort are the shared native functions; length is a new
    // number holding elementCount.
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    // Digit names by position on a positional array; everything else as on any
    // class object.
    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;
    // A created digit-named element raises elementCount past its index.
    values::ScriptValue* putNamedProperty(const char* name, int nameId, values::ScriptValue* value, int operatorCode,
                                          int create) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;

    int32_t elementCount() const { return m_elementCount; }
    uint32_t positional() const { return m_positional; }

    // A call's argument list: a positional array with count 0 and no
    // arguments; the last spare list kept when there is one. Its records
    // then wait, holding nothing, for the arguments to come. Null when memory
    // runs out.
    [[nodiscard]] static ArrayObject* takeArgumentList()
    {
        Engine& state = engine();
        if (state.spareArgumentListCount == 0)
            return newArgumentList();
        ArrayObject* list = state.spareArgumentLists[--state.spareArgumentListCount];
        state.spareArgumentLists[state.spareArgumentListCount] = nullptr;
        return list;
    }
    // Appends value as the argument of that name (null reads as the empty
    // name) as defineSharedProperty does: into the first waiting record when
    // it has that name, else into a new one, the waiting ones dropped. Null
    // when memory runs out.
    values::ScriptValue* appendArgument(const char* name, values::ScriptValue* value);
    // appendArgument for a loop that appends one call's arguments in turn:
    // waiting is the list's first waiting record as the loop last left it
    // (the first record of a list the loop took, then what this leaves), or
    // null when the loop does not know it, so that an argument whose record
    // is waiting with its name is stored without a walk from the first record.
    values::ScriptValue* appendNextArgument(values::PropertyRecord*& waiting, const char* name,
                                            values::ScriptValue* value)
    {
        values::PropertyRecord* record = waiting;
        if (record && sameName(record->name(), name ? name : "")) {
            record->setValue(value);
            waiting = nextProperty(record);
            return value;
        }
        waiting = nullptr;
        return appendArgument(name, value);
    }
    // Drops the records still waiting, so that the list holds exactly the
    // arguments appended: before anything but appendArgument reads it.
    void completeArgumentList()
    {
        const values::PropertyRecord* last = lastProperty();
        if (last && !last->value())
            dropWaitingArguments();
    }
    // Gives back a frame's count of an argument list (a list takeArgumentList
    // made, or null). A list no one else holds is emptied as its destruction
    // would empty it (its values given back in the same order) and kept as a
    // spare, with some of its records, while there is room and the heap is
    // below half its bound; otherwise the count goes as dropRef gives it back.
    // Inline for a list of one record (a call of one argument), which needs
    // no walk and no release queue.
    static void dropArgumentList(ObjectValue* list)
    {
        auto* array = static_cast<ArrayObject*>(list);
        values::PropertyRecord* record = array ? array->firstProperty() : nullptr;
        if (record && !nextProperty(record) && array->takeBackAsSpare()) {
            record->setValue(nullptr);
            array->keepAsSpare();
            return;
        }
        dropLongArgumentList(list);
    }
    // Frees the spare lists (at the end of each outermost run, before an
    // allocation would be refused, and at JS_Destroy, before the objects go);
    // false when there were none.
    static bool releaseSpareArguments();

    // Appends value under the decimal name of elementCount, which grows by one,
    // without looking for a record of that name. Answers the stored value, or
    // null when it was not stored (memory ran out, the value was refused, or
    // elementCount is already the largest 32-bit count).
    values::ScriptValue* appendElement(values::ScriptValue* value);

    // A new string of every element's text in list order, each followed by the
    // separator when there is one (the last element too). The separator is
    // copied first, so it may point into a buffer that the elements' texts
    // overwrite. Null when memory runs out.
    [[nodiscard]] values::StringValue* join(const char* separator);
    // Reverses the order of the records.
    void reverse();
    // Orders the records by the byte order of their values' texts, with an
    // exchange sort (ExchangeSort.h): numbers compare as text, and equal texts
    // end in the order that sort gives them, which is not always their first.
    void sort();

protected:
    // Takes out the element at index: each later element's value moves to the
    // name one lower and the last name goes, so elementCount shrinks by one.
    // False (nothing changed) when index is not below elementCount.
    bool removeElement(int32_t index);

private:
    // Whether dropArgumentList keeps the list as a spare; true having taken
    // back the list's count (its last), false with nothing changed.
    [[nodiscard]] bool takeBackAsSpare()
    {
        // Spares are kept only while the engine is up, as spare frames are.
        const Engine& state = engine();
        return state.framePoolOpen && state.spareArgumentListCount < kSpareArgumentLists && !internalValue() &&
               !constructorFunction() && util::heapBelowHalfLimit() && values::takeBackSoleCount(this);
    }
    // Keeps the list, emptied, as a spare.
    void keepAsSpare()
    {
        Engine& state = engine();
        m_elementCount = 0;
        state.spareArgumentLists[state.spareArgumentListCount++] = this;
    }
    // dropArgumentList past its fast path.
    static void dropLongArgumentList(ObjectValue* list);
    // Deletes record, a waiting one, and every record after it.
    void dropWaitingRecords(values::PropertyRecord* record);
    // takeArgumentList when no spare list is kept.
    [[nodiscard]] static ArrayObject* newArgumentList();
    // completeArgumentList when the last record is waiting.
    void dropWaitingArguments();
    // The sort through exchangeSortOrder, each value's text taken once;
    // textsAskHost when some are asked of the host. False when it cannot be
    // used (memory short, or the host changed the array) and nothing was changed.
    [[nodiscard]] bool sortByOrder(bool textsAskHost);

    int32_t m_elementCount = 0;
    uint32_t m_positional = 0;
};

} // namespace zeljs::objects

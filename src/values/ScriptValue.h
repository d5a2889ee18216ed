// The base of every script value, and the reference-counting protocol all holders use.
#pragma once

#include "util/Memory.h"

#include <cstdint>

namespace zeljs::objects {
class FunctionObject;
}

namespace zeljs::values {

class ScriptValue;
class StringValue;
class ReferenceHolder;

// Where a value stands with the cycle collector. Only objects and functions
// (reference holders) take part; every other value stays Untracked.
enum class CycleColor : uint8_t {
    Untracked, // not a reference holder
    Clear,     // a holder the collector has no business with at the moment
    Candidate, // its count was lowered without reaching zero since the last collection
    Gray,      // collecting: reachable from a candidate, not yet known to be live
    Black,     // collecting: known to be reachable from outside the candidates' subgraph
    Garbage,   // collecting: kept alive only by other garbage; being destroyed
};

// What toNumber answers for a value that has no numeric meaning.
constexpr double noNumberSentinel = -2147483648.0;

// The reference protocol. These functions are the only code that changes a
// value's count. A value starts at 0; each holder adds one; when the last holder
// lets go the value is released (numbers to the number cache, everything else
// destroyed). All of them accept null.
inline void retainValue(ScriptValue* value) noexcept;
inline void dropRef(ScriptValue* value) noexcept;
void releaseValue(ScriptValue* value) noexcept;
inline void discardIfUnowned(ScriptValue* value) noexcept;
inline bool takeBackSoleCount(ScriptValue* value) noexcept;
// Remembers a holder whose count was just lowered without reaching zero: it may
// now be kept alive only by a cycle. Called by dropRef for Clear holders.
void noteCycleCandidate(ScriptValue* value) noexcept;

// A script value: reached only through its virtual operations, whose order and
// base answers every value class shares. Numbers, strings, booleans, null and
// undefined derive from it, and so do objects and functions, which add their own
// operations after these.
class ScriptValue : public util::Allocated {
public:
    ScriptValue() = default;
    ScriptValue(const ScriptValue&) = delete;
    ScriptValue& operator=(const ScriptValue&) = delete;

    virtual ~ScriptValue() = default;
    virtual int holdsNaN() { return 0; }
    virtual int toBoolean() { return 1; }
    virtual double toNumber() { return noNumberSentinel; }
    virtual int64_t toInteger() { return 0; }
    // May point into a buffer shared by all values of a class (numbers, dates,
    // functions): a caller that needs two texts at once copies the first.
    virtual const char* toText() = 0;
    virtual int isString() { return 0; }
    virtual int isNumber() { return 0; }
    virtual int isBoolean() { return 0; }
    virtual int isObject() { return 0; }
    virtual int isClassObject() { return 0; }
    virtual int isHostObject() { return 0; }
    virtual int isFunction() { return 0; }
    virtual int isNull() { return 0; }
    virtual int isUndefined() { return 0; }
    virtual uint32_t reservedWord() { return m_reservedWord; }
    virtual int isNumeric() { return 0; }
    // One of the engine's shared type-name strings; never a new value.
    virtual StringValue* typeName() = 0;
    // The function a call on this value runs, or null.
    virtual objects::FunctionObject* asFunction() { return nullptr; }
    // 0 when equal. The base answers by identity; other may be null (no value).
    virtual int compare(ScriptValue* other) { return other == this ? 0 : 1; }

    // 1 for an object built by the String constructor. The "+=" rule for objects
    // concatenates onto such an object's text; the object classes override this
    // (every other value answers 0).
    virtual int isStringObject() { return 0; }

    int32_t refCount() const { return m_refCount; }
    CycleColor cycleColor() const { return m_cycleColor; }
    // isNumber without a virtual call.
    bool isNumberValue() const { return m_isNumberValue; }

protected:
    // For numbers: a release tells them apart without a virtual call.
    struct NumberKind {};
    explicit ScriptValue(NumberKind) : m_isNumberValue(true) {}
    // For a released number taken back from the number cache: it starts again
    // at count 0, as a new value does (a release may leave it at or below 0).
    void restartCount() { m_refCount = 0; }

private:
    int32_t m_refCount = 0;
    uint32_t m_reservedWord = 0;
    ScriptValue* m_nextPending = nullptr; // link in the engine's queue of values awaiting destruction
    CycleColor m_cycleColor = CycleColor::Untracked; // set by ReferenceHolder and the cycle collector
    bool m_isNumberValue = false;

    friend class ReferenceHolder;
    friend class DeferredReleases;

    friend void retainValue(ScriptValue* value) noexcept;
    friend void dropRef(ScriptValue* value) noexcept;
    friend void releaseValue(ScriptValue* value) noexcept;
    friend void discardIfUnowned(ScriptValue* value) noexcept;
    friend bool takeBackSoleCount(ScriptValue* value) noexcept;
};

inline void retainValue(ScriptValue* value) noexcept
{
    if (value)
        ++value->m_refCount;
}

// Gives back one count; the holder that brings it to zero (or below, for a value
// nobody had counted) releases the value. An object or function that keeps a
// count becomes a candidate of the cycle collector.
inline void dropRef(ScriptValue* value) noexcept
{
    if (!value)
        return;
    if (--value->m_refCount <= 0)
        releaseValue(value);
    else if (value->m_cycleColor == CycleColor::Clear)
        noteCycleCandidate(value);
}

// Releases a fresh value that no holder took (count still 0); counted values are left alone.
inline void discardIfUnowned(ScriptValue* value) noexcept
{
    if (value && value->m_refCount == 0)
        releaseValue(value);
}

// For a holder that keeps an emptied value for reuse instead of releasing it:
// takes back the holder's count when it is the value's only one and the cycle
// collector has no note of the value, leaving the count at 0 and the value
// alive. False, with nothing changed, otherwise (the holder then drops its
// count as usual).
inline bool takeBackSoleCount(ScriptValue* value) noexcept
{
    if (value->m_refCount != 1 || value->m_cycleColor != CycleColor::Clear)
        return false;
    value->m_refCount = 0;
    return true;
}

// While one is alive, values whose last count goes wait in the release queue,
// as they do while a holder is being destroyed; the outermost one destroys
// them when it ends, in the order the holder's destruction would have. A
// holder emptied for reuse gives back its references inside one.
class DeferredReleases {
public:
    DeferredReleases() noexcept;
    ~DeferredReleases();
    DeferredReleases(const DeferredReleases&) = delete;
    DeferredReleases& operator=(const DeferredReleases&) = delete;

private:
    // Destroys the queued values, and those their destruction queues, last queued first.
    static void drainQueue() noexcept;

    bool m_outermost;

    friend void releaseValue(ScriptValue* value) noexcept;
};

// Stores value into a holder's slot. The new value is counted before the old one
// is given back: the old value may be the last owner of the new one (an object
// replaced by one of its own properties), and dropping it first would free the
// value being stored.
template <typename T, typename U>
inline void assignRef(T*& slot, U* value) noexcept
{
    if (slot == value)
        return;
    retainValue(value);
    T* old = slot;
    slot = value;
    dropRef(old);
}

} // namespace zeljs::values

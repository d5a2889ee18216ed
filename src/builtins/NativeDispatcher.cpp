// The native dispatcher: each id's library, the host's methods, the array functions and the navigator's constant answers.
#include "values/NativeDispatcher.h"

#include "api/Engine.h"
#include "builtins/NativeLibrary.h"
#include "objects/ArrayObject.h"
#include "objects/ClassObject.h"
#include "objects/FunctionObject.h"
#include "objects/HostFunctions.h"
#include "objects/ObjectValue.h"
#include "values/BooleanValue.h"
#include "values/ScriptValue.h"
#include "values/StringValue.h"

#include <cstddef>
#include <cstdint>

namespace zeljs::values {

namespace {

using builtins::kDateLibrary;
using builtins::kGlobalLibrary;
using builtins::kMathLibrary;
using builtins::kStringLibrary;
using builtins::NativeLibrary;

// The groups of native functions the engine carries out itself, without a
// library of its own: the browser methods go to the host, the array functions
// and the navigator's constant answers are here.
enum class NativeGroup {
    HostFunctions,      // windows, documents, forms, elements, location and history: callbacks 3 and 4
    ArrayFunctions,     // join, reverse, sort
    NavigatorFunctions, // javaEnabled, taintEnabled
};

struct GroupRange {
    NativeId first;
    NativeId last;
    NativeGroup group;
};

constexpr GroupRange kGroups[] = {
    {NativeId::Alert, NativeId::SetTimeout, NativeGroup::HostFunctions},
    {NativeId::DocumentClear, NativeId::Assign, NativeGroup::HostFunctions},
    {NativeId::FormReset, NativeId::FormSubmit, NativeGroup::HostFunctions},
    {NativeId::ElementBlur, NativeId::ElementSelect, NativeGroup::HostFunctions},
    {NativeId::Join, NativeId::Sort, NativeGroup::ArrayFunctions},
    {NativeId::Reload, NativeId::Replace, NativeGroup::HostFunctions},
    {NativeId::Back, NativeId::Go, NativeGroup::HostFunctions},
    {NativeId::JavaEnabled, NativeId::TaintEnabled, NativeGroup::NavigatorFunctions},
};

// The libraries, each with the ids of its registration table.
const NativeLibrary* const kLibraries[] = {&kStringLibrary, &kMathLibrary, &kDateLibrary, &kGlobalLibrary};

// For each method id (kFirstMethodId on), the library whose table holds it
// and its row there, or library -1: found once from the tables, so that a call
// finds its row with one index instead of a search of every library.
struct MethodRows {
    int16_t library[kMethodCount];
    int16_t row[kMethodCount];
};

MethodRows findMethodRows()
{
    MethodRows rows{};
    for (int32_t index = 0; index < kMethodCount; ++index) {
        rows.library[index] = -1;
        rows.row[index] = 0;
        for (std::size_t library = 0; library < sizeof kLibraries / sizeof kLibraries[0]; ++library) {
            const int32_t row = builtins::rowOf(*kLibraries[library], kFirstMethodId + index);
            if (row >= 0) {
                rows.library[index] = static_cast<int16_t>(library);
                rows.row[index] = static_cast<int16_t>(row);
                break;
            }
        }
    }
    return rows;
}

// Made once when the library is loaded, from tables that are constants.
const MethodRows kMethodRows = findMethodRows();

const GroupRange* groupOf(int32_t id)
{
    for (const GroupRange& range : kGroups) {
        if (id >= nativeIdValue(range.first) && id <= nativeIdValue(range.last))
            return &range;
    }
    return nullptr;
}

// join, reverse and sort work on the receiver's record order; anything that is
// not an array or a collection is left alone.
ScriptValue* callArrayFunction(NativeCall& call, int32_t id)
{
    ScriptValue* receiver = call.thisObject;
    if (!receiver || !receiver->isClassObject())
        return nullptr;
    auto* object = static_cast<objects::ClassObject*>(receiver);
    // Arrays and host collections share this class code, and both are ArrayObjects.
    if (object->classCode() != objects::classcode::Array)
        return nullptr;
    auto* array = static_cast<objects::ArrayObject*>(object);
    switch (static_cast<NativeId>(id)) {
    case NativeId::Join: {
        // No argument: no separator. A null argument is the separator "null".
        ScriptValue* separator = call.argument(1);
        return array->join(separator ? separator->toText() : nullptr);
    }
    case NativeId::Reverse:
        array->reverse();
        return nullptr;
    case NativeId::Sort:
        // A comparison function, when one is given, is not used.
        array->sort();
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

ScriptValue* NativeCall::argument(int32_t position) const
{
    if (argumentValues)
        return position >= 1 && position <= argumentValueCount ? argumentValues[position - 1] : nullptr;
    return arguments && position >= 1 ? arguments->propertyValueAt(position) : nullptr;
}

bool NativeDispatcher::readsArgumentsByPosition(int32_t id)
{
    return id >= kFirstMethodId && id < kFirstMethodId + kMethodCount && id != nativeIdValue(NativeId::Eval) &&
           kMethodRows.library[id - kFirstMethodId] >= 0;
}

ScriptValue* NativeDispatcher::dispatch(NativeCall& call)
{
    call.script = nullptr;
    if (!call.callee)
        return nullptr;
    const int32_t id = call.callee->nativeId();
    if (id >= kFirstMethodId && id < kFirstMethodId + kMethodCount) {
        const MethodRows& rows = kMethodRows;
        const int32_t library = rows.library[id - kFirstMethodId];
        if (library >= 0)
            return kLibraries[library]->callRow(static_cast<std::size_t>(rows.row[id - kFirstMethodId]), call);
    } else {
        for (const NativeLibrary* library : kLibraries) {
            const int32_t row = builtins::rowOf(*library, id);
            if (row >= 0)
                return library->callRow(static_cast<std::size_t>(row), call);
        }
    }
    // Ids in no table and no group (the unbound ones and the constructors,
    // which the evaluator carries out) have no value.
    const GroupRange* range = groupOf(id);
    if (!range)
        return nullptr;
    switch (range->group) {
    case NativeGroup::HostFunctions:
        return objects::callHostFunction(id, call);
    case NativeGroup::ArrayFunctions:
        return callArrayFunction(call, id);
    case NativeGroup::NavigatorFunctions:
        // javaEnabled and taintEnabled: there is no Java and no tainting.
        return engine().theFalse;
    }
    return nullptr;
}

} // namespace zeljs::values

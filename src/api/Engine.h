// The engine's process-wide state, built by JS_Init and torn down by JS_Destroy.
#pragma once

#include "values/NativeIds.h"
#include "zeljs32.h"

#include <cstdint>

namespace zeljs {

namespace frontend {
class SyntaxNode;
}
namespace values {
class ScriptValue;
class NumberValue;
class StringValue;
class BooleanValue;
class NullValue;
class UndefinedValue;
class ReferenceHolder;
} // namespace values
namespace objects {
class ArrayObject;
class ClassObject;
class FunctionObject;
} // namespace objects
namespace interp {
class EvalFrame;
class ExecutionContext;
} // namespace interp

// The six host callbacks, in the order JS_Init receives them.
struct HostCallbacks {
    JS_GetPropertyCallback getProperty = nullptr;             // callback 1
    JS_GetObjectPropertyCallback getObjectProperty = nullptr; // callback 2
    JS_PutPropertyCallback putProperty = nullptr;             // callback 3
    JS_CallHostCallback callHost = nullptr;                   // callback 4
    JS_AllocNodeCallback allocNode = nullptr;                 // callback 5
    JS_ReportErrorCallback reportError = nullptr;             // callback 6
};

constexpr int kNumberCacheCapacity = 256;
// Argument lists of finished calls kept for the next calls, and the records
// each may keep (objects/ArrayObject.h).
constexpr int32_t kSpareArgumentLists = 8;
constexpr int32_t kSpareArgumentRecords = 8;
constexpr int32_t kFramePoolLimit = 16384; // spare frames kept for reuse
// Spare frames kept however full the heap is; beyond them, only while the heap
// is below half its bound, so that the frames of a recursion that met the bound
// are given back to it.
constexpr int32_t kFramePoolAlwaysKept = 1024;
// The tables of shared native function objects cover the native id ranges.
constexpr int kFirstMethodId = values::nativeIdValue(values::NativeId::FirstMethod);
constexpr int kMethodCount = values::nativeIdValue(values::NativeId::LastMethod) - kFirstMethodId + 1;
constexpr int kFirstConstructorId = values::nativeIdValue(values::NativeId::FirstConstructor);
constexpr int kConstructorCount = values::nativeIdValue(values::NativeId::LastConstructor) - kFirstConstructorId + 1;
constexpr int kTypeNameCount = 7;
// Number literals of the integers 0 to kSharedLiteralNumbers - 1 evaluate to
// shared values, made at their first use.
constexpr int kSharedLiteralNumbers = 1024;

// Indexes into Engine::typeNameStrings, in the order JS_Init creates them.
enum class TypeName { String, Boolean, Number, Null, Undefined, Object, Function };

// Sizes of the process-wide text buffers that conversions write into.
constexpr int kNumberTextSize = 64;
constexpr int kDateTextSize = 64;
constexpr int kFunctionTextSize = 1024;

// Everything the engine keeps between JS_Init and JS_Destroy. It holds pointers
// and counts only; the classes it points to live in their own layers.
struct Engine {
    bool ready = false;
    // What the engine calls: the host's callbacks wrapped by guardedCallbacks
    // (src/api/CallbackGuard.h), which count the calls under way; the host's
    // own are kept in hostCallbacks.
    HostCallbacks callbacks;
    HostCallbacks hostCallbacks;

    // The spare frames, the one returned last first, each leading to the next
    // (interp/EvalFrame.h); the pool is open between JS_Init and JS_Destroy.
    interp::EvalFrame* framePool = nullptr;
    int32_t framePoolCount = 0;
    bool framePoolOpen = false;

    values::NumberValue** numberCache = nullptr;
    int32_t numberCacheCount = 0;

    // Argument lists of finished calls, emptied but for records that hold
    // nothing, the last one kept on top (objects/ArrayObject.h); the next
    // calls' lists and arguments reuse them.
    objects::ArrayObject* spareArgumentLists[kSpareArgumentLists] = {};
    int32_t spareArgumentListCount = 0;

    objects::FunctionObject* methodFunctions[kMethodCount] = {};           // ids 1000 to 1116
    objects::FunctionObject* constructorFunctions[kConstructorCount] = {}; // ids 2000 to 2033
    objects::ClassObject* classObjects[kConstructorCount] = {};            // index = id - 2000

    values::BooleanValue* theTrue = nullptr;
    values::BooleanValue* theFalse = nullptr;
    values::UndefinedValue* theUndefined = nullptr;
    values::NullValue* theNull = nullptr;
    values::NumberValue* theMinusOne = nullptr;
    values::NumberValue* theOne = nullptr;
    values::NumberValue* theZero = nullptr;
    values::StringValue* typeNameStrings[kTypeNameCount] = {};
    values::NumberValue* literalNumbers[kSharedLiteralNumbers] = {}; // each counted once for the engine

    frontend::SyntaxNode* nativeBody = nullptr; // the shared body of every native method

    bool randomSeeded = false;
    interp::ExecutionContext* runningContext = nullptr;
    // Pushes the running context owes for the work of built-ins
    // (values/WorkCharge.h); its budget counts as spent once its remaining
    // pushes are no more than this. Each JS_Evaluate starts at 0 and puts back
    // the charge of the run it interrupted.
    int32_t workCharge = 0;
    int32_t modalCallActive = 0;
    int32_t lastFoundPosition = 0;

    // Values whose last reference went, waiting to be destroyed. Releases that
    // cascade are queued here and drained by one loop instead of recursing.
    values::ScriptValue* pendingRelease = nullptr;
    bool drainingReleases = false;

    // The latest value made fresh by one of the host's reads, kept until its next one.
    values::ScriptValue* valueReadByHost = nullptr;

    // Every live object and function, so that tear-down frees them all.
    values::ReferenceHolder* referenceHolders = nullptr;
    int32_t liveReferenceHolders = 0; // how many there are: tests read it to find leaks

    // The cycle collector's candidates: objects and functions whose count was
    // lowered without reaching zero since the last collection, linked through
    // their own fields. cycleCollectorEnabled is an internal switch for
    // benchmarks and tests; hostCallDepth counts host callbacks under way,
    // during which no collection runs.
    values::ReferenceHolder* cycleCandidates = nullptr;
    int32_t cycleCandidateCount = 0;
    bool cycleCollectorEnabled = true;
    bool collectingCycles = false;
    int32_t hostCallDepth = 0;

    // Internal switches for the differential test of the evaluator: with
    // fastPathsEnabled false every node is evaluated on a frame of its own, as
    // the plain frame machine does (a build with ZELJS_PLAIN_EVALUATOR has no
    // fast paths at all); stepBudgetOverride, when positive, replaces the
    // 8000 pushes one JS_Evaluate call may make.
    bool fastPathsEnabled = true;
    int32_t stepBudgetOverride = 0;

    char numberText[kNumberTextSize] = {};
    char dateText[kDateTextSize] = {};
    char functionText[kFunctionTextSize] = {};
};

// The one engine of this process. Reached on every step of a run, so the
// accessor is inline; the object itself is defined in Engine.cpp.
extern Engine g_engine;
inline Engine& engine() { return g_engine; }

} // namespace zeljs

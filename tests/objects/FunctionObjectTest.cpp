// Function objects: bodies, parameters, prototypes, the printed form, copies and what they hold.
#include "objects/FunctionObject.h"

#include "ObjectTestSupport.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"
#include "util/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zeljs::objects::testing {

using frontend::SyntaxNode;

using FunctionObjectTest = ObjectsTest;

// These tests build function objects over native ids, hand-made syntax trees, source text and
// handler scripts, then check what each one answers for its body, parameters, prototype and
// printed form. Script functions read these answers from their declaration tree on each call, so
// changing the tree or marking it released changes the answer at once. Factories return objects
// without a count: hold() adds one for the test, while tests of destruction pair retainValue with
// dropRef themselves. The later tests follow reference counts and live allocations to show that
// functions keep their script, home object and prototype exactly as long as they exist.
TEST_F(FunctionObjectTest, FunctionAnswersTheValueOperations)
{
    // The function and method(1024) below stand for the same native id, yet they compare as 1
    // while the function compares with itself as 0, so equality goes by object and not by id.
    FunctionObject* function = hold(FunctionObject::createNativeFunction(1024, nullptr));
    EXPECT_EQ(function->isFunction(), 1);
    EXPECT_EQ(function->isObject(), 0);
    EXPECT_EQ(function->toBoolean(), 1);
    EXPECT_EQ(function->toNumber(), -2147483648.0);
    EXPECT_EQ(function->typeName(), values::sharedTypeName(TypeName::Function));
    EXPECT_EQ(function->asFunction(), function);
    EXPECT_EQ(function->compare(function), 0);
    EXPECT_EQ(function->compare(method(1024)), 1);
    EXPECT_STREQ(function->toText(), "function");
}

TEST_F(FunctionObjectTest, NativeFunctionsRunTheNativeBodyBelowTheConstructorIds)
{
    // Rows sit on both sides of 2000: ids 1000 and 1116 answer a body, while 2000, 2006 and 2033
    // answer null.
    const struct {
        int nativeId;
        bool hasBody;
    } rows[] = {{1000, true}, {1116, true}, {2000, false}, {2006, false}, {2033, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nativeId);
        FunctionObject* function = hold(FunctionObject::createNativeFunction(row.nativeId, nullptr));
        // Native functions have no tree of their own; those with a body share the one node kept by
        // the engine, so this compares node addresses.
        EXPECT_EQ(function->body(), row.hasBody ? engine().nativeBody : nullptr);
        EXPECT_EQ(function->parameterName(1), nullptr);
        EXPECT_EQ(function->prototypeObject(), nullptr);
        EXPECT_EQ(function->ownProperties(), nullptr);
        EXPECT_EQ(function->declaration(), nullptr);
    }
}

// A script function takes its body from the last child of the declaration and its parameter names
// from the child between name and body, which is Empty, an Identifier or a List depending on the
// count.
TEST_F(FunctionObjectTest, ScriptFunctionRunsItsBlockAndNamesItsParameters)
{
    const struct {
        const char* name;
        std::vector<const char*> parameters;
    } rows[] = {
        {"none", {}},
        {"one", {"a"}},
        {"three", {"a", "b", "c"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SyntaxNode* declared = declaration("f", row.parameters);
        FunctionObject* function = hold(FunctionObject::createScriptFunction(declared, nullptr, nullptr));
        EXPECT_EQ(function->nativeId(), 0);
        EXPECT_EQ(function->declaration(), declared);
        EXPECT_EQ(function->body(), declared->lastChildNode());
        EXPECT_EQ(function->body()->kind(), frontend::Block);
        // Parameter numbers start at 1. For "three", 1 to 3 answer a, b and c, while 0 and 4 lie
        // outside the list and answer null instead of a neighbouring node's text.
        for (size_t index = 0; index < row.parameters.size(); ++index)
            EXPECT_STREQ(function->parameterName(static_cast<int32_t>(index + 1)), row.parameters[index]);
        EXPECT_EQ(function->parameterName(static_cast<int32_t>(row.parameters.size() + 1)), nullptr);
        EXPECT_EQ(function->parameterName(0), nullptr);
    }
    // A null declaration is allowed: the function exists, but has no body or parameters and prints
    // like a native one.
    FunctionObject* undeclared = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    EXPECT_EQ(undeclared->body(), nullptr);
    EXPECT_EQ(undeclared->parameterName(1), nullptr);
    EXPECT_STREQ(undeclared->toText(), "function");
}

TEST_F(FunctionObjectTest, ScriptFunctionPrintsItsNameWithoutParameters)
{
    FunctionObject* named = hold(FunctionObject::createScriptFunction(declaration("f", {"a", "b"}), nullptr, nullptr));
    EXPECT_STREQ(named->toText(), "function f() {...}");
    // The returned pointer is the engine's functionText itself, so the caller does not own it and
    // should copy the text if it has to outlast later prints.
    EXPECT_EQ(named->toText(), engine().functionText);

    FunctionObject* unnamed = hold(FunctionObject::createScriptFunction(declaration("", {}), nullptr, nullptr));
    EXPECT_STREQ(unnamed->toText(), "function () {...}");

    // The printed form is limited to 1023 characters, and the name gives way rather than the
    // ending: 9 for "function " plus 1006 of the 2000 name characters plus 8 for "() {...}" makes
    // 1023.
    const std::string longName(2000, 'n');
    FunctionObject* longNamed =
        hold(FunctionObject::createScriptFunction(declaration(longName.c_str(), {}), nullptr, nullptr));
    // Copied into a std::string at once, because toText answers engine-owned storage.
    const std::string printed = longNamed->toText();
    EXPECT_EQ(printed, "function " + longName.substr(0, 1006) + "() {...}");
    EXPECT_EQ(printed.size(), 1023u);

    // A declaration whose first child is not a named Identifier prints as a native does.
    SyntaxNode* odd = keepTree(node(frontend::Function));
    node(frontend::Empty)->appendTo(odd);
    FunctionObject* nameless = hold(FunctionObject::createScriptFunction(odd, nullptr, nullptr));
    EXPECT_STREQ(nameless->toText(), "function");
}

// functionPrototype looks for the function's own prototype object first and, for a constructor id
// without one, falls back to the class object registered with the engine.
TEST_F(FunctionObjectTest, FunctionPrototypeIsTheOwnPrototypeOrTheRegisteredClassObject)
{
    FunctionObject* script = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    ASSERT_NE(script->prototypeObject(), nullptr);
    ASSERT_NE(script->ownProperties(), nullptr);
    // A script function is given two separate objects at creation, one as prototype and one for
    // its own properties; sharing one would make properties set on the function show up on its
    // instances.
    EXPECT_NE(script->prototypeObject(), script->ownProperties());
    EXPECT_EQ(script->functionPrototype(), script->prototypeObject());

    TestClass* classObject = hold(new (std::nothrow) TestClass);
    // The slot index is the constructor id less 2000, so id 2010 reads slot 10. It is taken by
    // reference so that the test can fill it and clear it again.
    ClassObject*& slot = engine().classObjects[10];
    // The slot has to start empty, because the test ends by setting it to null and would otherwise
    // wipe out a registered class.
    ASSERT_EQ(slot, nullptr);
    slot = classObject;
    EXPECT_EQ(constructorFunction(2010)->functionPrototype(), classObject);
    // Id 2011 looks in its own slot, which is empty, and 1024 is no constructor id, so neither
    // picks up the class object placed for 2010.
    EXPECT_EQ(constructorFunction(2011)->functionPrototype(), nullptr);
    EXPECT_EQ(method(1024)->functionPrototype(), nullptr);
    EXPECT_EQ(hold(FunctionObject::createNativeFunction(2034, nullptr))->functionPrototype(), nullptr);
    // An own prototype wins over the class object.
    FunctionObject* native = hold(FunctionObject::createNativeFunction(2010, nullptr));
    ObjectValue* own = newObject();
    native->setPrototypeObject(own);
    EXPECT_EQ(native->functionPrototype(), own);
    // Puts the engine back as it was found, so that the slot does not go on pointing at the test's
    // object.
    slot = nullptr;
}

// addParameter has to turn each of the three parameter shapes into a List: Empty becomes a List of
// one, a lone Identifier is wrapped together with the new name, and an existing List grows by one.
TEST_F(FunctionObjectTest, AddParameterKeepsTheParameterListShape)
{
    const struct {
        const char* name;
        std::vector<const char*> parameters;
    } rows[] = {
        {"no parameters (Empty)", {}},
        {"one parameter (Identifier)", {"a"}},
        {"a parameter List", {"a", "b"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SyntaxNode* declared = declaration("f", row.parameters);
        FunctionObject* function = hold(FunctionObject::createScriptFunction(declared, nullptr, nullptr));
        ASSERT_TRUE(function->addParameter("x"));
        // Still three children, name, List and body: the List takes the place of the old parameter
        // node. A node left over or added after the body would break body(), which reads the last
        // child.
        ASSERT_EQ(declared->childCount(), 3u);
        SyntaxNode* list = declared->firstChildNode()->nextSiblingNode();
        EXPECT_EQ(list->kind(), frontend::List);
        EXPECT_EQ(list->childCount(), row.parameters.size() + 1);
        for (size_t index = 0; index < row.parameters.size(); ++index)
            EXPECT_STREQ(function->parameterName(static_cast<int32_t>(index + 1)), row.parameters[index]);
        // The new name always takes the next number: with a and b already there, x answers to 3,
        // and the earlier names keep their positions.
        EXPECT_STREQ(function->parameterName(static_cast<int32_t>(row.parameters.size() + 1)), "x");
        EXPECT_EQ(function->body(), declared->lastChildNode());
        EXPECT_EQ(function->body()->kind(), frontend::Block);
    }

    // The shape of a function compiled from text: a name and the body only.
    SyntaxNode* compiled = keepTree(node(frontend::Function));
    node(frontend::Identifier, "")->appendTo(compiled);
    // With no parameter node at all, the first addParameter has to insert a List between name and
    // body, raising the child count from 2 to 3; the second finds that List and extends it.
    node(frontend::Block)->appendTo(compiled);
    FunctionObject* function = hold(FunctionObject::createScriptFunction(compiled, nullptr, nullptr));
    ASSERT_TRUE(function->addParameter("a"));
    ASSERT_TRUE(function->addParameter("b"));
    EXPECT_EQ(compiled->childCount(), 3u);
    EXPECT_STREQ(function->parameterName(1), "a");
    EXPECT_STREQ(function->parameterName(2), "b");
    EXPECT_EQ(function->body()->kind(), frontend::Block);

    // A native function has no declaration to extend, so the call reports false.
    EXPECT_FALSE(hold(FunctionObject::createNativeFunction(1024, nullptr))->addParameter("a"));
}

// copyFunction makes a HandlerFunction that shares the source's declaration, home object,
// prototype and own properties instead of duplicating them. A change made through one of these is
// therefore seen by both functions.
TEST_F(FunctionObjectTest, CopyRunsWhatTheSourceRunsAsAHandler)
{
    ObjectValue* home = newObject();
    SyntaxNode* declared = declaration("f", {"a"});
    FunctionObject* source = hold(FunctionObject::createScriptFunction(declared, nullptr, home));
    HandlerFunction* copy = hold(copyFunction(source));
    EXPECT_EQ(copy->nativeId(), 0);
    EXPECT_EQ(copy->declaration(), declared);
    EXPECT_EQ(copy->homeObject(), home);
    EXPECT_EQ(copy->prototypeObject(), source->prototypeObject());
    EXPECT_EQ(copy->ownProperties(), source->ownProperties());
    EXPECT_EQ(copy->body(), declared->lastChildNode());
    // Handlers answer no parameter names, even when the declaration they share has one, as "a"
    // here.
    EXPECT_EQ(copy->parameterName(1), nullptr);
    // Three counts: the test's own, the source's and the copy's.
    EXPECT_EQ(home->refCount(), 3);

    // A copy of a native constructor takes the class object as its prototype.
    TestClass* classObject = hold(new (std::nothrow) TestClass);
    ClassObject*& slot = engine().classObjects[10];
    ASSERT_EQ(slot, nullptr);
    slot = classObject;
    // The source has no prototype object of its own, so the copy stores what the fallback by class
    // slot finds at the moment of copying.
    HandlerFunction* nativeCopy = hold(copyFunction(constructorFunction(2010)));
    EXPECT_EQ(nativeCopy->nativeId(), 2010);
    EXPECT_EQ(nativeCopy->prototypeObject(), classObject);
    EXPECT_EQ(nativeCopy->body(), nullptr);
    // The copy keeps its own pointer to the class object, so clearing the slot affects later
    // lookups but not the prototype already stored.
    slot = nullptr;
    EXPECT_EQ(copyFunction(nullptr), nullptr);
}

TEST_F(FunctionObjectTest, DestroyingAFunctionGivesBackWhatItHolds)
{
    ObjectValue* home = newObject();
    ObjectValue* prototype = newObject();
    // Deliberately not passed to hold(), since a further count would keep the function alive past
    // the dropRef below.
    FunctionObject* function = FunctionObject::createScriptFunction(nullptr, nullptr, home);
    ASSERT_NE(function, nullptr);
    // Replaces the prototype made by the factory, so that the test can watch the count of an
    // object it holds itself.
    function->setPrototypeObject(prototype);
    // The test takes a count on this object too; without it the object would go together with the
    // function and its count could not be read afterwards.
    ObjectValue* ownProperties = hold(function->ownProperties());
    EXPECT_EQ(home->refCount(), 2);
    EXPECT_EQ(prototype->refCount(), 2);
    EXPECT_EQ(ownProperties->refCount(), 2);
    // A new function starts with no count, so one retain followed by one drop takes it to zero and
    // destroys it. Each object it held then falls from 2 to the test's single count.
    values::retainValue(function);
    values::dropRef(function);
    EXPECT_EQ(home->refCount(), 1);
    EXPECT_EQ(prototype->refCount(), 1);
    EXPECT_EQ(ownProperties->refCount(), 1);
}

} // namespace zeljs::objects::testing

namespace zeljs::objects::testing {

namespace {

// A heap script of handler text, loaded completely; the test holds one count.
class ScriptHolder {
public:
    // With isFunctionBody set, the text is loaded as the inside of a function; passing false loads
    // it as a whole script, whose root can contain function declarations.
    explicit ScriptHolder(const char* text, bool isFunctionBody = true)
        : script(frontend::CompiledScript::create(0, isFunctionBody))
    {
        EXPECT_NE(script, nullptr);
        script->retain();
        const char* cursor = text;
        // loadSource advances the cursor it is given, so it gets a local copy of the pointer.
        // Complete is required because the tests read the finished tree.
        EXPECT_EQ(frontend::loadSource(script, &cursor, text + std::strlen(text), false), frontend::Complete);
    }
    // Gives back the holder's count only; a function or handler made over the script keeps it
    // alive through its own.
    ~ScriptHolder() { script->release(); }
    // Copying is ruled out because two holders would each release the single count taken in the
    // constructor.
    ScriptHolder(const ScriptHolder&) = delete;
    ScriptHolder& operator=(const ScriptHolder&) = delete;

    frontend::CompiledScript* script;
};

} // namespace

// compileSourceFunction loads the text into a script of its own, whose root is a Function node,
// and uses that root as the declaration. Printing, body lookup and addParameter then work as for a
// function declared in a script.
TEST_F(FunctionObjectTest, FunctionCompiledFromTextHasTheShapeOfADeclaration)
{
    ObjectValue* home = newObject();
    SourceFunction* function = hold(compileSourceFunction("return a + b;", home));
    ASSERT_NE(function->script(), nullptr);
    // The one count belongs to the function, so the script and its tree go when the function does.
    EXPECT_EQ(function->script()->refCount(), 1);
    EXPECT_TRUE(function->script()->isFunctionBody);
    SyntaxNode* declared = function->declaration();
    ASSERT_EQ(declared, function->script()->root);
    EXPECT_EQ(declared->kind(), frontend::Function);
    // Just an Identifier and the Block: no parameter node exists until addParameter inserts one.
    // The hand-built tree in the test of addParameter has the same shape.
    ASSERT_EQ(declared->childCount(), 2u);
    EXPECT_EQ(declared->firstChildNode()->kind(), frontend::Identifier);
    EXPECT_STREQ(declared->firstChildNode()->text(), "");
    SyntaxNode* body = function->body();
    ASSERT_EQ(body, declared->lastChildNode());
    EXPECT_EQ(body->kind(), frontend::Block);
    ASSERT_EQ(body->childCount(), 1u);
    EXPECT_EQ(body->firstChildNode()->kind(), frontend::Return);

    EXPECT_EQ(function->nativeId(), 0);
    EXPECT_EQ(function->homeObject(), home);
    EXPECT_NE(function->prototypeObject(), nullptr);
    EXPECT_NE(function->ownProperties(), nullptr);
    // The a and b used in the text are plain names at this point; they become parameters only
    // through the addParameter calls below.
    EXPECT_EQ(function->parameterName(1), nullptr);
    EXPECT_STREQ(function->toText(), "function () {...}");

    ASSERT_TRUE(function->addParameter("a"));
    ASSERT_TRUE(function->addParameter("b"));
    ASSERT_EQ(declared->childCount(), 3u);
    EXPECT_EQ(declared->firstChildNode()->nextSiblingNode()->kind(), frontend::List);
    EXPECT_STREQ(function->parameterName(1), "a");
    EXPECT_STREQ(function->parameterName(2), "b");
    EXPECT_EQ(function->parameterName(3), nullptr);
    // Inserting the List leaves the body node itself in place, so pointers to it taken earlier
    // stay valid.
    EXPECT_EQ(function->body(), body);
}

TEST_F(FunctionObjectTest, TextThatDoesNotCompileGivesAFunctionWithoutBody)
{
    // The third text closes the body with its own brace and goes on with another function; it is
    // refused as a whole instead of keeping the part before the brace.
    for (const char* text : {")", "var 1;", "return 1; } function g() {}"}) {
        SCOPED_TRACE(text);
        SourceFunction* function = hold(compileSourceFunction(text, nullptr));
        // Failure to compile shows as a null declaration on a function that does exist, so callers
        // have to check the body and not just the returned pointer.
        EXPECT_EQ(function->declaration(), nullptr);
        EXPECT_EQ(function->body(), nullptr);
        EXPECT_FALSE(function->addParameter("a"));
        EXPECT_STREQ(function->toText(), "function");
    }
    // Null text counts as an empty body, which is a Block without children and not the missing
    // body of a failed compile. The cast is needed because the braced list must deduce a single
    // element type, and a bare nullptr has another.
    for (const char* text : {"", static_cast<const char*>(nullptr)}) {
        SourceFunction* empty = hold(compileSourceFunction(text, nullptr));
        ASSERT_NE(empty->body(), nullptr);
        EXPECT_EQ(empty->body()->kind(), frontend::Block);
        EXPECT_EQ(empty->body()->childCount(), 0u);
    }
}

TEST_F(FunctionObjectTest, HandlerRunsItsScriptsRootAndHasNoParameters)
{
    ScriptHolder handlerText("x = 1; y = 2;");
    ObjectValue* owner = newObject();
    // A handler keeps its native id alongside a script; the id does not decide what runs, since
    // body() below answers the script's root.
    HandlerFunction* handler = hold(new (std::nothrow) HandlerFunction(1234, handlerText.script, owner));
    EXPECT_EQ(handler->nativeId(), 1234);
    EXPECT_EQ(handler->script(), handlerText.script);
    // One count from the holder and one from the handler.
    EXPECT_EQ(handlerText.script->refCount(), 2);
    EXPECT_EQ(handler->homeObject(), owner);
    EXPECT_EQ(handler->body(), handlerText.script->root);
    EXPECT_EQ(handler->parameterName(1), nullptr);
    EXPECT_EQ(handler->prototypeObject(), nullptr);
    EXPECT_EQ(handler->ownProperties(), nullptr);
    EXPECT_EQ(handler->declaration(), nullptr);

    // Over a script whose root is a Function node, the handler runs the root's body.
    SourceFunction* compiled = hold(compileSourceFunction("return 1;", nullptr));
    // The handler shares the script owned by the compiled function. Running the root here would
    // mean running a Function node, so body() goes one step further, to its Block.
    HandlerFunction* overCompiled = hold(new (std::nothrow) HandlerFunction(7, compiled->script(), nullptr));
    EXPECT_EQ(overCompiled->body(), compiled->body());
    // Without a script there is nothing to run.
    EXPECT_EQ(hold(new (std::nothrow) HandlerFunction(7, nullptr, nullptr))->body(), nullptr);
}

TEST_F(FunctionObjectTest, ReleasedTreeIsNeverTouchedAgain)
{
    // Loaded as a whole script, not as a function body, so that f is a declaration directly below
    // the root.
    ScriptHolder source("function f(a) { return a; }", false);
    SyntaxNode* declared = source.script->root->firstChildNode();
    ASSERT_EQ(declared->kind(), frontend::Function);
    FunctionObject* function = hold(FunctionObject::createScriptFunction(declared, source.script, nullptr));
    HandlerFunction* copy = hold(copyFunction(function));
    HandlerFunction* handler = hold(new (std::nothrow) HandlerFunction(1, source.script, nullptr));
    EXPECT_STREQ(function->toText(), "function f() {...}");
    EXPECT_STREQ(function->parameterName(1), "a");
    EXPECT_NE(copy->body(), nullptr);
    // The holder, the function, its copy and the handler each have a count on the script. This
    // keeps the script object, and with it the treeReleased flag, readable even when the nodes are
    // gone.
    EXPECT_EQ(source.script->refCount(), 4);

    // As when the host deleted an arena script whose nodes are gone.
    source.script->treeReleased = true;
    // From here each answer must come from checking the flag before following a node pointer. The
    // nodes still exist in this test, so a missing check shows up as a non-null answer and not as
    // a crash.
    EXPECT_EQ(function->body(), nullptr);
    EXPECT_EQ(function->parameterName(1), nullptr);
    EXPECT_STREQ(function->toText(), "function");
    EXPECT_FALSE(function->addParameter("b"));
    EXPECT_EQ(copy->body(), nullptr);
    EXPECT_EQ(handler->body(), nullptr);
    // The tree was never really released, so the flag is put back before the script is let go.
    source.script->treeReleased = false;
}

TEST_F(FunctionObjectTest, FunctionHoldsItsScriptUntilItGoes)
{
    // Taken before anything is compiled, so that the comparison at the end covers the function,
    // its script, the tree and the objects made along with them.
    const uint64_t liveBefore = util::allocationStats().live;
    SourceFunction* function = compileSourceFunction("return 1;", nullptr);
    ASSERT_NE(function, nullptr);
    frontend::CompiledScript* script = function->script();
    // An extra count lets the test look at the script after the function has been destroyed; the 1
    // checked below is this count.
    script->retain();
    values::retainValue(function);
    values::dropRef(function);
    EXPECT_EQ(script->refCount(), 1);
    script->release();
    EXPECT_EQ(util::allocationStats().live, liveBefore);
}

// Every allocation a factory makes is made to fail in turn: the factory then
// answers null, keeps nothing and leaves the caller's home object as it was.
TEST_F(FunctionObjectTest, FactoriesFailWholeWhenMemoryRunsOut)
{
    ObjectValue* home = newObject();
    ScriptHolder source("function f(a) { return a; }", false);
    SyntaxNode* declared = source.script->root->firstChildNode();
    // Made over the same home and script as the rows use, so that a copy which fails halfway and
    // keeps a count on either is noticed.
    FunctionObject* original = hold(FunctionObject::createScriptFunction(declared, source.script, home));
    const struct {
        const char* name;
        // Plain function pointers, so that a row can be recognised by comparing them further down.
        // Lambdas returning a derived type spell out FunctionObject* because conversion to this
        // pointer type needs the exact return type.
        FunctionObject* (*make)(ObjectValue* home, frontend::CompiledScript* script, SyntaxNode* declared,
                                FunctionObject* original);
    } rows[] = {
        {"script function",
         [](ObjectValue* h, frontend::CompiledScript* s, SyntaxNode* d, FunctionObject*) {
             return FunctionObject::createScriptFunction(d, s, h);
         }},
        {"native function",
         [](ObjectValue* h, frontend::CompiledScript*, SyntaxNode*, FunctionObject*) {
             return FunctionObject::createNativeFunction(1024, h);
         }},
        {"compiled from text",
         [](ObjectValue* h, frontend::CompiledScript*, SyntaxNode*, FunctionObject*) -> FunctionObject* {
             return compileSourceFunction("var x = 1; return x + 1;", h);
         }},
        {"handler",
         [](ObjectValue* h, frontend::CompiledScript* s, SyntaxNode*, FunctionObject*) -> FunctionObject* {
             return new (std::nothrow) HandlerFunction(3, s, h);
         }},
        {"copy",
         [](ObjectValue*, frontend::CompiledScript*, SyntaxNode*, FunctionObject* o) -> FunctionObject* {
             return copyFunction(o);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool everyAllocationFailedOnce = false;
        // Fails allocation 1, then 2, and so on until a run finishes before reaching the chosen
        // one. A factory making three allocations fails at 1, 2 and 3 and succeeds at 4. The limit
        // of 100 keeps a runaway factory from looping forever.
        for (uint64_t failAt = 1; !everyAllocationFailedOnce && failAt < 100; ++failAt) {
            SCOPED_TRACE(failAt);
            const uint64_t liveBefore = util::allocationStats().live;
            const int32_t homeCount = home->refCount();
            const int32_t scriptCount = source.script->refCount();
            // Counting restarts for each attempt, so failAt numbers the allocations of this one
            // call.
            util::resetAllocationCount();
            util::setAllocationFailure(failAt, false);
            FunctionObject* made = row.make(home, source.script, declared, original);
            // Switched off straight after the call, so that the checks and the clean-up below do
            // not run into the failure.
            util::setAllocationFailure(0, false);
            // If fewer than failAt allocations were made, the failure never struck: the run was a
            // normal one and must have produced an object.
            const bool failureInjected = util::allocationStats().allocations >= failAt;
            everyAllocationFailedOnce = !failureInjected;
            if (!failureInjected) {
                EXPECT_NE(made, nullptr);
            } else if (made) {
                // Text that could not be loaded for want of memory gives a
                // function without a body, as text with a syntax error does.
                EXPECT_EQ(row.make, rows[2].make);
                EXPECT_EQ(made->body(), nullptr);
            }
            // The object is destroyed here instead of being held, since the live count has to
            // match within the same round.
            if (made) {
                values::retainValue(made);
                values::dropRef(made);
            }
            EXPECT_EQ(util::allocationStats().live, liveBefore);
            EXPECT_EQ(home->refCount(), homeCount);
            EXPECT_EQ(source.script->refCount(), scriptCount);
        }
        // Shows that the loop ended with an undisturbed run and not by reaching its limit.
        EXPECT_TRUE(everyAllocationFailedOnce);
    }
}

} // namespace zeljs::objects::testing

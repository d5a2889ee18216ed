// Function objects: bodies, parameters, prototypes, the printed form, copies and what they hold.
#include "objects/FunctionObject.h"

#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zeljs::objects::testing {

using frontend::SyntaxNode;

using FunctionObjectTest = ObjectsTest;

TEST_F(FunctionObjectTest, FunctionAnswersTheValueOperations)
{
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
    const struct {
        int nativeId;
        bool hasBody;
    } rows[] = {{1000, true}, {1116, true}, {2000, false}, {2006, false}, {2033, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nativeId);
        FunctionObject* function = hold(FunctionObject::createNativeFunction(row.nativeId, nullptr));
        EXPECT_EQ(function->body(), row.hasBody ? engine().nativeBody : nullptr);
        EXPECT_EQ(function->parameterName(1), nullptr);
        EXPECT_EQ(function->prototypeObject(), nullptr);
        EXPECT_EQ(function->ownProperties(), nullptr);
        EXPECT_EQ(function->declaration(), nullptr);
    }
}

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
        for (size_t index = 0; index < row.parameters.size(); ++index)
            EXPECT_STREQ(function->parameterName(static_cast<int32_t>(index + 1)), row.parameters[index]);
        EXPECT_EQ(function->parameterName(static_cast<int32_t>(row.parameters.size() + 1)), nullptr);
        EXPECT_EQ(function->parameterName(0), nullptr);
    }
    FunctionObject* undeclared = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    EXPECT_EQ(undeclared->body(), nullptr);
    EXPECT_EQ(undeclared->parameterName(1), nullptr);
    EXPECT_STREQ(undeclared->toText(), "function");
}

TEST_F(FunctionObjectTest, ScriptFunctionPrintsItsNameWithoutParameters)
{
    FunctionObject* named = hold(FunctionObject::createScriptFunction(declaration("f", {"a", "b"}), nullptr, nullptr));
    EXPECT_STREQ(named->toText(), "function f() {...}");
    EXPECT_EQ(named->toText(), engine().functionText);

    FunctionObject* unnamed = hold(FunctionObject::createScriptFunction(declaration("", {}), nullptr, nullptr));
    EXPECT_STREQ(unnamed->toText(), "function () {...}");

    const std::string longName(2000, 'n');
    FunctionObject* longNamed =
        hold(FunctionObject::createScriptFunction(declaration(longName.c_str(), {}), nullptr, nullptr));
    const std::string printed = longNamed->toText();
    EXPECT_EQ(printed, "function " + longName.substr(0, 1006) + "() {...}");
    EXPECT_EQ(printed.size(), 1023u);

    // A declaration whose first child is not a named Identifier prints as a native does.
    SyntaxNode* odd = keepTree(node(frontend::Function));
    node(frontend::Empty)->appendTo(odd);
    FunctionObject* nameless = hold(FunctionObject::createScriptFunction(odd, nullptr, nullptr));
    EXPECT_STREQ(nameless->toText(), "function");
}

TEST_F(FunctionObjectTest, FunctionPrototypeIsTheOwnPrototypeOrTheRegisteredClassObject)
{
    FunctionObject* script = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    ASSERT_NE(script->prototypeObject(), nullptr);
    ASSERT_NE(script->ownProperties(), nullptr);
    EXPECT_NE(script->prototypeObject(), script->ownProperties());
    EXPECT_EQ(script->functionPrototype(), script->prototypeObject());

    TestClass* classObject = hold(new (std::nothrow) TestClass);
    ClassObject*& slot = engine().classObjects[10];
    ASSERT_EQ(slot, nullptr);
    slot = classObject;
    EXPECT_EQ(constructorFunction(2010)->functionPrototype(), classObject);
    EXPECT_EQ(constructorFunction(2011)->functionPrototype(), nullptr);
    EXPECT_EQ(method(1024)->functionPrototype(), nullptr);
    EXPECT_EQ(hold(FunctionObject::createNativeFunction(2034, nullptr))->functionPrototype(), nullptr);
    // An own prototype wins over the class object.
    FunctionObject* native = hold(FunctionObject::createNativeFunction(2010, nullptr));
    ObjectValue* own = newObject();
    native->setPrototypeObject(own);
    EXPECT_EQ(native->functionPrototype(), own);
    slot = nullptr;
}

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
        ASSERT_EQ(declared->childCount(), 3u);
        SyntaxNode* list = declared->firstChildNode()->nextSiblingNode();
        EXPECT_EQ(list->kind(), frontend::List);
        EXPECT_EQ(list->childCount(), row.parameters.size() + 1);
        for (size_t index = 0; index < row.parameters.size(); ++index)
            EXPECT_STREQ(function->parameterName(static_cast<int32_t>(index + 1)), row.parameters[index]);
        EXPECT_STREQ(function->parameterName(static_cast<int32_t>(row.parameters.size() + 1)), "x");
        EXPECT_EQ(function->body(), declared->lastChildNode());
        EXPECT_EQ(function->body()->kind(), frontend::Block);
    }

    // The shape of a function compiled from text: a name and the body only.
    SyntaxNode* compiled = keepTree(node(frontend::Function));
    node(frontend::Identifier, "")->appendTo(compiled);
    node(frontend::Block)->appendTo(compiled);
    FunctionObject* function = hold(FunctionObject::createScriptFunction(compiled, nullptr, nullptr));
    ASSERT_TRUE(function->addParameter("a"));
    ASSERT_TRUE(function->addParameter("b"));
    EXPECT_EQ(compiled->childCount(), 3u);
    EXPECT_STREQ(function->parameterName(1), "a");
    EXPECT_STREQ(function->parameterName(2), "b");
    EXPECT_EQ(function->body()->kind(), frontend::Block);

    EXPECT_FALSE(hold(FunctionObject::createNativeFunction(1024, nullptr))->addParameter("a"));
}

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
    EXPECT_EQ(copy->parameterName(1), nullptr);
    EXPECT_EQ(home->refCount(), 3);

    // A copy of a native constructor takes the class object as its prototype.
    TestClass* classObject = hold(new (std::nothrow) TestClass);
    ClassObject*& slot = engine().classObjects[10];
    ASSERT_EQ(slot, nullptr);
    slot = classObject;
    HandlerFunction* nativeCopy = hold(copyFunction(constructorFunction(2010)));
    EXPECT_EQ(nativeCopy->nativeId(), 2010);
    EXPECT_EQ(nativeCopy->prototypeObject(), classObject);
    EXPECT_EQ(nativeCopy->body(), nullptr);
    slot = nullptr;
    EXPECT_EQ(copyFunction(nullptr), nullptr);
}

TEST_F(FunctionObjectTest, DestroyingAFunctionGivesBackWhatItHolds)
{
    ObjectValue* home = newObject();
    ObjectValue* prototype = newObject();
    FunctionObject* function = FunctionObject::createScriptFunction(nullptr, nullptr, home);
    ASSERT_NE(function, nullptr);
    function->setPrototypeObject(prototype);
    ObjectValue* ownProperties = hold(function->ownProperties());
    EXPECT_EQ(home->refCount(), 2);
    EXPECT_EQ(prototype->refCount(), 2);
    EXPECT_EQ(ownProperties->refCount(), 2);
    values::retainValue(function);
    values::dropRef(function);
    EXPECT_EQ(home->refCount(), 1);
    EXPECT_EQ(prototype->refCount(), 1);
    EXPECT_EQ(ownProperties->refCount(), 1);
}

} // namespace zeljs::objects::testing

// Function values: script and native functions, functions compiled from text, and event handlers.
#pragma once

#include "frontend/CompiledScript.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "objects/ClassObject.h"
#include "values/ReferenceHolder.h"

#include <cstdint>

namespace zeljs::objects {

class ObjectValue;
class SourceFunction;
class HandlerFunction;
class FunctionObject;

// Compiles bodyText (null reads as empty) as a function body into a script of
// its own and makes the function that runs it against homeObject. Text with a
// syntax error (reported to the host as any other) gives a function without a
// body. Null when memory runs out.
[[nodiscard]] SourceFunction* compileSourceFunction(const char* bodyText, ObjectValue* homeObject);

// A handler that runs what source runs: its nativeId, home object, declaration,
// script and own properties, with source's functionPrototype as its prototype.
// Null when memory runs out or without a source.
[[nodiscard]] HandlerFunction* copyFunction(FunctionObject* source);

// A function. A script function runs the body of its declaration (a Function
// node of its script's tree); a native function (nativeId from 1000) runs the
// shared NativeBody marker, or nothing for the constructor ids from 2000 on.
// A function is not an object to the value operations (isObject 0): the
// evaluator gives it members through its prototype and own-property objects.
//
// The function counts its prototype object, its own-property object and its
// home object (the global object it runs against), and holds one count of its
// script; all four are given back when it is destroyed.
class FunctionObject : public values::ReferenceHolder {
public:
    // A script function for declaration in script, running against homeObject
    // (each may be null), with a new empty prototype object and own-property
    // object. Null when memory runs out.
    [[nodiscard]] static FunctionObject* createScriptFunction(frontend::SyntaxNode* declaration,
                                                              frontend::CompiledScript* script,
                                                              ObjectValue* homeObject);
    // The native function of nativeId; nothing but the home object (may be null) is set.
    [[nodiscard]] static FunctionObject* createNativeFunction(int32_t nativeId, ObjectValue* homeObject);

    ~FunctionObject() override;

    // Gives back the prototype, the own properties, the home object and the script.
    void releaseReferences() override;
    // The prototype, the own properties and the home object (a script holds no values).
    void forEachCountedReference(values::ReferenceVisitor& visitor) override;

    // A script function with a name prints as "function f() {...}" (without its
    // parameters), in the engine's one function-text buffer until the next
    // function is printed; every other function prints as "function".
    const char* toText() override;
    int isFunction() override { return 1; }
    values::StringValue* typeName() override;
    FunctionObject* asFunction() override { return this; }

    // Function operations, after the value operations.

    // The node a call runs, or null when there is none. Inline for a script
    // function, whose every call asks.
    frontend::SyntaxNode* body()
    {
        if (m_nativeId != 0 || m_handler)
            return nativeOrHandlerBody();
        return m_declaration && treeAvailable() ? m_declaration->lastChildNode() : nullptr;
    }
    // The text of the position-th formal parameter (1-based), or null.
    const char* parameterName(int32_t position);
    // The node of the first formal parameter (its text is the parameter's
    // name, as parameterName(1) answers it), or null when parameterName(1)
    // would have none to read. A loop that binds arguments in order walks on
    // with nextParameter instead of asking parameterName for each position.
    // A lone parameter (or the Empty slot, or the body of a function compiled
    // from text without parameters) stands in the declaration itself in place
    // of a List, and nothing follows it as a parameter.
    const frontend::SyntaxNode* firstParameter() const
    {
        if (m_nativeId != 0 || m_handler || !m_declaration || !treeAvailable())
            return nullptr;
        const frontend::SyntaxNode* name = m_declaration->firstChildNode();
        const frontend::SyntaxNode* parameters = name ? name->nextSiblingNode() : nullptr;
        if (!parameters || parameters->kind() != frontend::List)
            return parameters;
        return parameters->firstChildNode();
    }
    // The parameter after parameter (an answer of firstParameter or of this),
    // or null past the last. The caller checks treeAvailable before reading
    // a node again after anything that may have run the host.
    const frontend::SyntaxNode* nextParameter(const frontend::SyntaxNode* parameter) const;
    // False once the host has released the tree of an arena script: the
    // declaration's nodes must not be touched from then on.
    bool treeAvailable() const { return !m_script || !m_script->treeReleased; }

    int32_t nativeId() const { return m_nativeId; }
    ObjectValue* prototypeObject() const { return m_prototypeObject; }
    ObjectValue* ownProperties() const { return m_ownProperties; }
    frontend::SyntaxNode* declaration() const { return m_declaration; }
    frontend::CompiledScript* script() const { return m_script; }
    ObjectValue* homeObject() const { return m_homeObject; }
    // What the evaluator's compact runner decided about the body
    // (interp/CompactCalls.h): 0 until its first call.
    static constexpr uint8_t kCompactRunYes = 1;
    static constexpr uint8_t kCompactRunNo = 2;
    uint8_t compactRunHint() const { return m_compactRunHint; }
    void setCompactRunHint(uint8_t hint) { m_compactRunHint = hint; }

    // The prototype of the objects this function constructs: its own prototype
    // object, else for the constructor ids 2000 to 2033 the built-in class
    // object registered for the id (may be null), else null. Inline: every
    // call of a constructor's member (Math.floor) asks for it.
    ObjectValue* functionPrototype() const
    {
        if (m_prototypeObject)
            return m_prototypeObject;
        if (m_nativeId >= kFirstConstructorId && m_nativeId < kFirstConstructorId + kConstructorCount)
            return engine().classObjects[m_nativeId - kFirstConstructorId];
        return nullptr;
    }
    // Replaces the prototype object (counted; null allowed). Scripts cannot
    // assign a function's prototype; the engine's own code may, to build
    // inheritance chains.
    void setPrototypeObject(ObjectValue* prototype);

    // Appends a formal parameter named by a copy of name to the declaration's
    // parameter list, making the list when the declaration has none. False, and
    // the declaration unchanged, without a declaration, when the script's tree
    // was released, or when memory runs out.
    [[nodiscard]] bool addParameter(const char* name);

protected:
    FunctionObject(int32_t nativeId, frontend::CompiledScript* script, ObjectValue* homeObject);

    void setDeclaration(frontend::SyntaxNode* declaration) { m_declaration = declaration; }
    // Holds one count of script (null allowed), giving back the previous one's.
    void setScript(frontend::CompiledScript* script);
    void setOwnProperties(ObjectValue* ownProperties);
    void setHomeObject(ObjectValue* homeObject);
    // Gives the function a new empty prototype object and own-property object;
    // false when memory runs out.
    [[nodiscard]] bool makeScriptObjects();
    // For an event handler: it takes no parameters, and what it runs is found
    // its own way (see HandlerFunction).
    void markAsHandler() { m_handler = true; }

private:
    // body for a native function or an event handler.
    frontend::SyntaxNode* nativeOrHandlerBody();

    int32_t m_nativeId;
    bool m_handler = false;
    ObjectValue* m_prototypeObject = nullptr;
    ObjectValue* m_ownProperties = nullptr;
    frontend::SyntaxNode* m_declaration = nullptr;
    frontend::CompiledScript* m_script = nullptr;
    ObjectValue* m_homeObject = nullptr;
    uint8_t m_compactRunHint = 0;
};

// A function made by the Function constructor from a body text. Its script's
// root, relabelled Function, is its declaration: an Identifier with the empty
// name, the parameter List once addParameter made one, and the body Block.
class SourceFunction final : public FunctionObject {
private:
    // Made only by compileSourceFunction.
    SourceFunction() : FunctionObject(0, nullptr, nullptr) {}

    friend SourceFunction* compileSourceFunction(const char* bodyText, ObjectValue* homeObject);
};

// An event handler: the compiled text of a handler attribute, run against its
// owner. Its nativeId is the handler's function id; it has no parameters.
class HandlerFunction final : public FunctionObject {
public:
    // The handler compiled into script (whose count it raises), owned by homeObject.
    // Its body is its declaration's body when it has one; otherwise the
    // script's root, or the root's last child when the root is a Function
    // node. Null without a script and once the tree was released.
    HandlerFunction(int32_t functionId, frontend::CompiledScript* script, ObjectValue* homeObject)
        : FunctionObject(functionId, script, homeObject)
    {
        markAsHandler();
    }

    friend HandlerFunction* copyFunction(FunctionObject* source);
};

} // namespace zeljs::objects

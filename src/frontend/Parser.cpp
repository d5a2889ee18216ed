// The parser: token actions, placement rules and operator climbing over an insertion point.
#include "frontend/Parser.h"

#include "api/Engine.h"
#include "frontend/Diagnostics.h"
#include "frontend/Lexer.h"
#include "frontend/OperatorLevel.h"

#include <cstdint>
#include <cstring>

namespace zeljs::frontend {

namespace {

// The answers of placementRule. They reuse the codes of false, true and the
// syntax error, as the parser's statuses share the token code space.
enum class Placement : int16_t {
    Climb = False,  // the node is finished: try its parent
    Stay = True,    // the next token goes under this node
    Reject = BadCharacter,
};

// Whether the token about to be placed starts an operand (a name, a literal, a
// prefix operator, a paren) rather than a statement or a separator.
enum class Operand { Expected, NotExpected };

constexpr int kNoToken = 0;

// Placement and completeness only ever compare child counts with small
// numbers, so counting stops early: a Root with a million statements costs the
// same as an empty one.
constexpr std::size_t kCountLimit = 5;

std::size_t childCount(const SyntaxNode* node) { return node->childCountUpTo(kCountLimit); }

bool isKind(const SyntaxNode* node, int kind) { return node && node->kind() == kind; }

// The tokens whose text goes into their node.
bool carriesText(int token) { return token == Identifier || isNumberKind(token) || token == String || token == EscapedString; }

// A node that can be the left operand of an operator arriving now. Void and New
// count once they have their operand, so (void 0) + 1 and (new Date()) - start
// are expressions like (typeof x) + "".
bool isCompleteOperand(const SyntaxNode* node)
{
    const int kind = node->kind();
    if (isLeaf(kind))
        return true;
    const int operands = operandCount(kind);
    return operands > 0 && childCount(node) == static_cast<std::size_t>(operands);
}

// Whether node may hold an operand of op below it: it binds more loosely, or
// as loosely and op is an assignment (assignments group to the right, every
// other operator, the conditional included, to the left).
bool takesOperandBelow(const SyntaxNode* node, int op)
{
    const int nodeLevel = operatorLevel(node->kind());
    const int opLevel = operatorLevel(op);
    return nodeLevel > opLevel || (nodeLevel == opLevel && isAssignmentOperator(op));
}

// Whether the next token goes under node (Stay), node is finished (Climb), or
// the token cannot follow here at all (Reject).
Placement placementRule(const SyntaxNode* node, Operand operand, int next)
{
    const bool operandExpected = operand == Operand::Expected;
    const int kind = node->kind();
    if (isBinaryOperator(kind) || isAssignmentOperator(kind)) {
        if (childCount(node) != 1)
            return Placement::Climb;
        return operandExpected ? Placement::Stay : Placement::Reject;
    }
    switch (kind) {
    case Root:
    case Block:
        return Placement::Stay;
    case Member:
        if (childCount(node) == 2)
            return Placement::Climb;
        return next == Identifier || next == DecimalNumber ? Placement::Stay : Placement::Reject;
    case List:
        if (next == Semicolon)
            return Placement::Climb;
        if (operandExpected || next == Comma)
            return Placement::Stay;
        if (!node->hasChildren() || isKind(node->parentNode(), Call))
            return Placement::Reject;
        return Placement::Climb;
    case LeftParen:
        if (next != Semicolon)
            return Placement::Stay;
        if (!isKind(node->parentNode(), For))
            return Placement::Climb;
        return childCount(node) == 3 ? Placement::Reject : Placement::Stay;
    case Negate:
    case Not:
    case BitNot:
    case Typeof:
    case Void:
    case PreIncrement:
    case PreDecrement:
        if (node->hasChildren())
            return Placement::Climb;
        return operandExpected ? Placement::Stay : Placement::Reject;
    case LeftBracket:
        return operandExpected ? Placement::Stay : Placement::Reject;
    case Conditional:
    case Function:
        return childCount(node) < 3 ? Placement::Stay : Placement::Climb;
    case Else:
        return node->hasChildren() ? Placement::Climb : Placement::Stay;
    case New:
        if (node->hasChildren())
            return Placement::Climb;
        return operandExpected && next == Identifier ? Placement::Stay : Placement::Reject;
    case For: {
        const std::size_t n = childCount(node);
        if (next != Semicolon)
            return n < 4 ? Placement::Stay : Placement::Climb;
        return n < 3 ? Placement::Reject : Placement::Climb;
    }
    case If:
    case While: {
        const std::size_t n = childCount(node);
        if (n == 0)
            return operandExpected ? Placement::Stay : Placement::Reject;
        if (n == 1)
            return next == Semicolon ? Placement::Reject : Placement::Stay;
        if (n == 2)
            return next == Semicolon || next == Else ? Placement::Stay : Placement::Climb;
        return Placement::Climb;
    }
    case With:
    case ForIn: {
        const std::size_t limit = kind == With ? 2 : 3;
        const std::size_t n = childCount(node);
        if (next != Semicolon)
            return n < limit ? Placement::Stay : Placement::Climb;
        return n == 0 || n == limit - 1 ? Placement::Reject : Placement::Climb;
    }
    case Return:
        if (!operandExpected || node->hasChildren() || next == Semicolon)
            return Placement::Climb;
        return Placement::Stay;
    case Var:
        if (node->hasChildren())
            return Placement::Climb;
        return operandExpected ? Placement::Stay : Placement::Reject;
    default:
        return Placement::Climb;
    }
}

// A break or continue needs a loop somewhere around it. A function declared in
// a loop may break: at run time the break acts on the loop around the call.
bool isInsideLoop(const SyntaxNode* node)
{
    for (; node; node = node->parentNode()) {
        const int kind = node->kind();
        if (kind == While || kind == For || kind == ForIn)
            return true;
    }
    return false;
}

bool isInsideFunction(const SyntaxNode* node)
{
    for (; node; node = node->parentNode()) {
        if (node->kind() == Function)
            return true;
    }
    return false;
}

bool isUpdateCandidate(int kind)
{
    return kind == Member || kind == Index || kind == PreIncrement || kind == PreDecrement || kind == Var;
}

// Storage for the empty text of an arena node: an empty text takes no room in
// the host's block. Nothing writes to it (an empty text has nothing to unescape).
char g_emptyText[1] = {'\0'};

// One call of loadSource: the script's parse state plus what lives only for the
// call (the expected token) and for one token (the detached node).
class Parser {
public:
    Parser(CompiledScript* script, const char** cursor, const char* end, bool moreInput)
        : m_script(script)
        , m_start(*cursor)
        , m_cursor(cursor)
        , m_end(end)
        , m_moreInput(moreInput)
    {
    }

    int run();

private:
    enum class Action { Append, Next, Error };

    SyntaxNode*& current() { return m_script->current; }

    Action act(TokenCode token);
    // The parse rules: the values of the parse column of TokenCodeList.h.
    Action rejectToken(TokenCode token);
    Action leftBrace(TokenCode token);
    Action operandToken(TokenCode token);
    Action prefixOperator(TokenCode token);
    Action infixOperator(TokenCode token);
    Action increment(TokenCode token);
    Action leftParen(TokenCode token);
    Action rightParen(TokenCode token);
    Action comma(TokenCode token);
    Action memberAccess(TokenCode token);
    Action rightBracket(TokenCode token);
    Action question(TokenCode token);
    Action colon(TokenCode token);
    Action semicolon(TokenCode token);
    Action rightBrace(TokenCode token);
    Action statementKeyword(TokenCode token);
    Action inKeyword(TokenCode token);

    bool climbToPlace(Operand operand, int next);
    bool findUpdateTarget();
    bool climbAsOperator();
    void detach(SyntaxNode* node);
    [[nodiscard]] bool appendEmptyTo(SyntaxNode* parent);
    [[nodiscard]] bool append(TokenCode token);
    int syntaxError();
    int failQuietly();
    void restoreDetached();

    CompiledScript* m_script;
    const char* m_start;
    const char** m_cursor;
    const char* m_end;
    bool m_moreInput;

    int m_expected = kNoToken;
    int m_kind = kNoToken;          // the kind of the node the token will make
    TokenText m_text;
    SyntaxNode* m_detached = nullptr; // to become the first child of that node
    bool m_failed = false;            // an allocation failed during the action
};

int Parser::run()
{
    // A script whose load failed keeps a tree in an unknown state.
    if (!current())
        return kSyntaxErrorCode;
    m_expected = m_script->expectedToken;
    m_script->expectedToken = kNoToken;

    while (true) {
        m_detached = nullptr;
        const TokenCode token = scanToken(m_cursor, m_end, m_moreInput, &m_text);

        // Before the end-of-input test: the text ending (or a comment) right
        // after var, function, new or a function's name is an error. A piece
        // ending there is not: the next piece must then start with the token.
        if (m_expected != kNoToken) {
            if (token == NeedMoreInput && m_moreInput) {
                m_script->expectedToken = static_cast<int16_t>(m_expected);
                return NeedMoreInput;
            }
            if (token != m_expected)
                return syntaxError();
            m_expected = kNoToken;
        }
        if (token == NeedMoreInput)
            return m_moreInput ? NeedMoreInput : Complete;
        // A comment is transparent: it leaves lastToken alone, so that
        // for (i = 0; i < n; /* none */) still supplies its missing update.
        if (token == Skipped)
            continue;

        m_kind = token;
        const Action action = act(token);
        if (m_failed)
            return failQuietly();
        if (action == Action::Error)
            return syntaxError();
        if (action == Action::Append && !append(token))
            return failQuietly();
        m_script->lastToken = static_cast<TokenCode>(m_kind);
    }
}

// The parse column of TokenCodeList.h: each code's action when it arrives as a token.
Parser::Action Parser::act(TokenCode token)
{
    switch (token) {
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) \
    case enumerator:                                                                     \
        return parse(token);
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    }
    return Action::Error;
}

// The codes the lexer never produces and the tokens that start nothing
// (BadCharacter, a stray quote at the end of the text).
Parser::Action Parser::rejectToken(TokenCode) { return Action::Error; }

// block -> "{" statements "}"
Parser::Action Parser::leftBrace(TokenCode)
{
    m_kind = Block;
    return climbToPlace(Operand::NotExpected, Block) ? Action::Append : Action::Error;
}

// operand -> name | literal | this | null | true | false
// A name directly under a function is its name: the parameter list must follow.
Parser::Action Parser::operandToken(TokenCode token)
{
    if (!climbToPlace(Operand::Expected, token))
        return Action::Error;
    if (token == Identifier && current()->kind() == Function)
        m_expected = LeftParen;
    return Action::Append;
}

// prefix -> ("!" | "~" | typeof | void) operand | new name
// The prefix first finds its place like an operand, so that it starts a new
// statement after a finished one (a = b, then !c on the next line) instead of
// being buried under the finished expression's last leaf.
Parser::Action Parser::prefixOperator(TokenCode token)
{
    if (!climbToPlace(Operand::Expected, token))
        return Action::Error;
    if (token == New)
        m_expected = Identifier;
    return Action::Append;
}

// Climbs from current, at least one step, to the node that takes the operator
// about to be made (m_kind) as a child: it stops at a Call, at a Conditional
// (binary operators only), or where takesOperandBelow holds. Then the last child
// of that node is taken out to become the operator's left operand.
bool Parser::climbAsOperator()
{
    const bool stopAtConditional = m_kind != PostIncrement && m_kind != PostDecrement;
    SyntaxNode* node = current();
    do {
        node = node->parentNode();
    } while (node && !(node->kind() == Call || (stopAtConditional && node->kind() == Conditional) ||
                       takesOperandBelow(node, m_kind)));
    if (!node)
        return false;
    current() = node;
    detach(node->lastChildNode());
    return true;
}

// binary -> operand op operand;  negation -> "-" operand
// A complete operand before the operator becomes its left child; otherwise only
// "-" is possible, as unary minus.
Parser::Action Parser::infixOperator(TokenCode token)
{
    if (token == Negate)
        m_kind = Subtract;
    if (isCompleteOperand(current()))
        return climbAsOperator() ? Action::Append : Action::Error;
    if (token != Negate)
        return Action::Error;
    m_kind = Negate;
    return climbToPlace(Operand::Expected, Negate) ? Action::Append : Action::Error;
}

// Walks up from current through an unbroken run of possible update targets
// (Member, Index, PreIncrement, PreDecrement, Var) and makes the topmost of the
// run current. The run must start at current: a target further up, such as the
// Var of var x = a[i], is separated from current by other nodes and is not the
// operand that "++" follows.
bool Parser::findUpdateTarget()
{
    SyntaxNode* target = nullptr;
    for (SyntaxNode* node = current(); node && isUpdateCandidate(node->kind()); node = node->parentNode())
        target = node;
    if (!target)
        return false;
    current() = target;
    return true;
}

// postfix -> target "++" | target "--";  prefix -> ("++" | "--") target
// After a name or a member expression the operator is postfix, even across a
// line end: a = b, then ++c on the next line, reads as a = b++ followed by c.
Parser::Action Parser::increment(TokenCode token)
{
    if (current()->kind() == Identifier || findUpdateTarget()) {
        m_kind = token == PreIncrement ? PostIncrement : PostDecrement;
        return climbAsOperator() ? Action::Append : Action::Error;
    }
    return climbToPlace(Operand::Expected, token) ? Action::Append : Action::Error;
}

// call -> callee "(" arguments ")";  params -> function name "(" names ")";
// group -> "(" expression ")"
Parser::Action Parser::leftParen(TokenCode)
{
    SyntaxNode* node = current();
    const int kind = node->kind();
    if (kind == Identifier || kind == Member || kind == Index) {
        SyntaxNode* parent = node->parentNode();
        if (!parent)
            return Action::Error;
        if (parent->kind() == Function) {
            // The paren holds the name and the parameters until ")" moves them
            // into the function.
            current() = parent;
            detach(node);
            return Action::Append;
        }
        // The callee is the whole member chain ending here.
        while (isKind(node->parentNode(), Member) || isKind(node->parentNode(), Index))
            node = node->parentNode();
        current() = node->parentNode();
        detach(node);
        m_kind = Call;
        return Action::Append;
    }
    return climbToPlace(Operand::Expected, LeftParen) ? Action::Append : Action::Error;
}

// call -> callee "(" arguments ")";  group -> "(" expression ")"
// Closes a call (the call stays current, so that .member or another operator
// can follow), or dissolves a paren: its children move, in order, into its parent.
Parser::Action Parser::rightParen(TokenCode)
{
    SyntaxNode* node = current();
    if (node->kind() == Call)
        node = node->parentNode();
    while (node && node->kind() != LeftParen && node->kind() != Call && node->kind() != Function)
        node = node->parentNode();
    if (!node)
        return Action::Error;
    current() = node;
    if (node->kind() == Call)
        return Action::Next;
    // A function reached first means the paren was opened outside its body.
    if (node->kind() == Function || !node->hasChildren())
        return Action::Error;

    SyntaxNode* paren = node;
    SyntaxNode* parent = paren->parentNode();
    std::size_t n = childCount(paren);
    switch (parent->kind()) {
    case For:
        // for (init; test;) : the omitted update.
        if (n == 2 && (m_script->lastToken == Semicolon || m_script->lastToken == Empty)) {
            if (!appendEmptyTo(paren))
                return Action::Error;
            n = 3;
        }
        if (n != 3)
            return Action::Error;
        break;
    case Function:
        if (m_script->lastToken == Comma)
            return Action::Error;
        break;
    case ForIn:
        if (n != 2)
            return Action::Error;
        break;
    default:
        if (n != 1)
            return Action::Error;
        break;
    }

    paren->detach();
    while (SyntaxNode* child = paren->firstChildNode()) {
        child->detach();
        child->appendTo(parent);
    }
    discardNode(m_script, paren);
    current() = parent;

    const int parentKind = parent->kind();
    if (parentKind == Function && childCount(parent) == 1) {
        if (!appendEmptyTo(parent)) // no parameters
            return Action::Error;
    }
    if (parentKind != For && parentKind != If && parentKind != With && parentKind != ForIn && parentKind != Function)
        current() = parent->lastChildNode();
    return Action::Next;
}

// list -> item "," item ...  A List node holds the items after the first comma;
// in a var statement, a call's arguments or a for or function header the first
// item moves into the List too.
Parser::Action Parser::comma(TokenCode)
{
    if (m_script->lastToken == Comma)
        return Action::Error;
    SyntaxNode* node = current();
    Placement answer = Placement::Stay;
    while (node) {
        answer = placementRule(node, Operand::NotExpected, Comma);
        if (answer != Placement::Climb)
            break;
        node = node->parentNode();
        if (isKind(node, Var)) {
            detach(node->lastChildNode());
            break;
        }
    }
    current() = node;
    if (answer == Placement::Reject || !node)
        return Action::Error;

    m_kind = List;
    const int kind = node->kind();
    if (kind == Var) {
        m_expected = Identifier;
        return Action::Append;
    }
    if (kind == List)
        return Action::Next;
    if (kind == Call || (kind == LeftParen && (isKind(node->parentNode(), For) || isKind(node->parentNode(), Function)))) {
        if (!node->hasChildren())
            return Action::Error;
        // A function header's paren holds the name first: a comma right after
        // it has no parameter before it.
        if (kind == LeftParen && isKind(node->parentNode(), Function) && childCount(node) == 1)
            return Action::Error;
        detach(node->lastChildNode());
    }
    return Action::Append;
}

// member -> object "." name;  index -> object "[" expression "]"
// The object is the whole member chain that ends at current.
Parser::Action Parser::memberAccess(TokenCode)
{
    SyntaxNode* node = current();
    const int kind = node->kind();
    const int level = operatorLevel(kind);
    const bool canBeObject = kind == Identifier || kind == Index || kind == Member || kind == This ||
                             kind == String || kind == Call || kind == New || (level >= 2 && level <= 12);
    if (!canBeObject)
        return Action::Error;
    // new takes its constructor and the first argument list only: after
    // new X(args) the member applies to the new object, so new Date(0).getTime()
    // is (new Date(0)).getTime(), not new (Date(0).getTime)().
    if (kind == Call && isKind(node->parentNode(), New))
        node = node->parentNode();
    while (isKind(node->parentNode(), Member) || isKind(node->parentNode(), Index))
        node = node->parentNode();
    if (!node->parentNode())
        return Action::Error;
    current() = node->parentNode();
    detach(node);
    return Action::Append;
}

// index -> object "[" expression "]": the bracket becomes the Index.
Parser::Action Parser::rightBracket(TokenCode)
{
    SyntaxNode* node = current();
    while (node && node->kind() != LeftBracket)
        node = node->parentNode();
    if (!node || childCount(node) != 2)
        return Action::Error;
    node->setKind(Index);
    current() = node;
    return Action::Next;
}

// conditional -> test "?" expression ":" expression
// The test is everything below the nearest node that takes a conditional, so
// a ? b : c ? d : e groups as (a ? b : c) ? d : e.
Parser::Action Parser::question(TokenCode)
{
    m_kind = Conditional;
    SyntaxNode* node = current();
    SyntaxNode* passed = nullptr;
    while (node && !takesOperandBelow(node, Conditional)) {
        passed = node;
        node = node->parentNode();
    }
    if (!passed || !node)
        return Action::Error;
    current() = node;
    detach(passed);
    return Action::Append;
}

// conditional -> test "?" expression ":" expression
Parser::Action Parser::colon(TokenCode)
{
    if (!climbToPlace(Operand::Expected, Colon) || current()->kind() != Conditional)
        return Action::Error;
    return Action::Next;
}

// A semicolon ends the statement, or stands for an omitted part of a for
// header, or for the empty body of an if or while.
Parser::Action Parser::semicolon(TokenCode)
{
    SyntaxNode* node = current();
    if (node->kind() == LeftParen && isKind(node->parentNode(), For)) {
        if (childCount(node) == 3)
            return Action::Error;
        m_kind = Empty;
        return Action::Append;
    }
    Placement answer = Placement::Stay;
    while (node) {
        answer = placementRule(node, Operand::Expected, Semicolon);
        if (answer != Placement::Climb)
            break;
        node = node->parentNode();
    }
    current() = node;
    if (answer == Placement::Reject && node && (node->kind() == If || node->kind() == While) &&
        childCount(node) == 1) {
        m_kind = Empty;
        return Action::Append;
    }
    if (answer == Placement::Reject || !node)
        return Action::Error;
    // else ; is an empty else-part: the if is finished, and the statement that
    // follows must not become the else-part.
    if (node->kind() == Else && !node->hasChildren())
        current() = node->parentNode();
    return Action::Next;
}

// block -> "{" statements "}": the statement owning the block may go on (else).
Parser::Action Parser::rightBrace(TokenCode)
{
    SyntaxNode* node = current();
    while (node && node->kind() != Block)
        node = node->parentNode();
    if (!node || !node->parentNode())
        return Action::Error;
    current() = node->parentNode();
    return Action::Next;
}

// statement -> break | continue | for ... | if ... | while ... | with ...
//            | function name (params) block | else statement | return [expr] | var names
Parser::Action Parser::statementKeyword(TokenCode token)
{
    if (!climbToPlace(Operand::NotExpected, token))
        return Action::Error;
    switch (token) {
    case Break:
    case Continue:
        return isInsideLoop(current()) ? Action::Append : Action::Error;
    case Function:
    case Var:
        m_expected = Identifier;
        return Action::Append;
    case Else:
        return current()->kind() == If ? Action::Append : Action::Error;
    case Return:
        return m_script->isFunctionBody || isInsideFunction(current()) ? Action::Append : Action::Error;
    default:
        return Action::Append;
    }
}

// forin -> for "(" (name | var name | member) in expression ")" statement
Parser::Action Parser::inKeyword(TokenCode)
{
    SyntaxNode* node = current();
    while (node && (node->kind() == Identifier || node->kind() == Index || node->kind() == Member || node->kind() == Var))
        node = node->parentNode();
    if (!isKind(node, LeftParen) || !isKind(node->parentNode(), For))
        return Action::Error;
    node->parentNode()->setKind(ForIn);
    current() = node;
    return Action::Next;
}

bool Parser::climbToPlace(Operand operand, int next)
{
    Placement answer = Placement::Stay;
    SyntaxNode*& node = current();
    while (node) {
        answer = placementRule(node, operand, next);
        if (answer != Placement::Climb)
            break;
        node = node->parentNode();
    }
    if (answer == Placement::Reject)
        node = nullptr;
    return node != nullptr;
}

void Parser::detach(SyntaxNode* node)
{
    m_detached = node;
    if (node)
        node->detach();
}

bool Parser::appendEmptyTo(SyntaxNode* parent)
{
    SyntaxNode* empty = makeNode(m_script, Empty, nullptr, 0);
    if (!empty) {
        m_failed = true;
        return false;
    }
    empty->appendTo(parent);
    return true;
}

bool Parser::append(TokenCode token)
{
    const char* text = nullptr;
    std::size_t length = 0;
    if (carriesText(token)) {
        text = m_text.start ? m_text.start : "";
        length = m_text.start ? m_text.length : 0;
    }
    SyntaxNode* node = makeNode(m_script, m_kind, text, length);
    if (!node)
        return false;
    node->appendTo(current());
    if (m_detached) {
        m_detached->appendTo(node);
        m_detached = nullptr;
    }
    if (m_kind == Call) {
        // The argument list exists even when empty, and takes the arguments.
        SyntaxNode* arguments = makeNode(m_script, List, nullptr, 0);
        if (!arguments)
            return false;
        arguments->appendTo(node);
        node = arguments;
    }
    if (m_kind != Empty)
        current() = node;
    return true;
}

// A node taken out for the node that could not be made goes back into the
// tree, which owns it and frees it with the script.
void Parser::restoreDetached()
{
    if (m_detached && !m_detached->parent()) {
        SyntaxNode* home = current() ? current() : m_script->root;
        m_detached->appendTo(home);
    }
    m_detached = nullptr;
}

int Parser::syntaxError()
{
    restoreDetached();
    current() = nullptr;
    return reportSyntaxError(m_start, *m_cursor, m_end);
}

int Parser::failQuietly()
{
    restoreDetached();
    current() = nullptr;
    return kSyntaxErrorCode;
}

// A whole text up to this size is scanned once ahead to size its script's
// first chunk of nodes; the many event handlers and short scripts of a page
// then take about the memory their nodes need.
constexpr std::size_t kCountedTextLimit = 16 * 1024;

// About the node bytes a whole text makes, counted token by token: a record
// for each token that makes a node, with its text behind it. A paren right
// after a name or a closing bracket opens a call (two nodes: the call and its
// argument list); any other paren groups, and its record is used again once
// it closes.
std::size_t countNodeBytes(const char* cursor, const char* end)
{
    std::size_t bytes = 0;
    TokenCode previous = Complete;
    while (true) {
        TokenText text;
        const TokenCode token = scanToken(&cursor, end, false, &text);
        if (token == NeedMoreInput || token == BadCharacter)
            return bytes;
        switch (token) {
        case Skipped:
            continue;
        case LeftParen:
            if (previous == Identifier || previous == RightParen || previous == RightBracket)
                bytes += 2 * sizeof(SyntaxNode);
            break;
        case RightParen:
        case RightBracket:
        case RightBrace:
        case Semicolon:
        case Colon:
        case Comma:
            break;
        default:
            bytes += sizeof(SyntaxNode) + (text.start ? SyntaxNode::numberRoom(token) + text.length + alignof(SyntaxNode) : 0);
            break;
        }
        previous = token;
    }
}

// Tells the script's node storage how much the text ahead will take.
void expectText(CompiledScript* script, const char* cursor, const char* end, bool moreInput)
{
    if (script->arena != 0 || cursor >= end)
        return;
    const std::size_t length = static_cast<std::size_t>(end - cursor);
    if (!moreInput && length <= kCountedTextLimit && !script->nodes.hasChunks())
        script->nodes.expectNodeBytes(countNodeBytes(cursor, end));
    else
        script->nodes.expectSource(length);
}

} // namespace

int loadSource(CompiledScript* script, const char** cursor, const char* end, bool moreInput)
{
    expectText(script, *cursor, end, moreInput);
    Parser parser(script, cursor, end, moreInput);
    return parser.run();
}

SyntaxNode* makeArenaNode(CompiledScript* script, int kind, const char* text, std::size_t length)
{
    JS_AllocNodeCallback allocate = engine().callbacks.allocNode;
    if (!allocate)
        return nullptr;
    constexpr std::size_t nodeSize = sizeof(SyntaxNode);
    const bool storesText = text && length > 0;
    if (storesText && length > UINT32_MAX - nodeSize - 1)
        return nullptr;
    const std::size_t size = nodeSize + (storesText ? length + 1 : 0);
    void* block = allocate(script->arena, static_cast<uint32_t>(size));
    if (!block)
        return nullptr;
    char* storedText = nullptr;
    if (storesText) {
        storedText = static_cast<char*>(block) + nodeSize;
        std::memcpy(storedText, text, length);
        storedText[length] = '\0';
    } else if (text) {
        storedText = g_emptyText;
        if (kind == EscapedString)
            kind = String;
    }
    return SyntaxNode::createInPlace(block, kind, storedText);
}

void discardNode(CompiledScript* script, SyntaxNode* node)
{
    // An arena node stays in the host's memory, unreferenced, until the host
    // discards its arena.
    if (script->arena == 0)
        script->nodes.giveBack(node);
}

SyntaxNode* appendStatementNode(CompiledScript* script, int kind)
{
    if (!script->root)
        return nullptr;
    SyntaxNode* node = makeNode(script, kind, nullptr, 0);
    if (!node)
        return nullptr;
    node->appendTo(script->current ? script->current : script->root);
    script->current = node;
    return node;
}

} // namespace zeljs::frontend

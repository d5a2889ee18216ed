// The code table: one row per token code, parser status and syntax-node kind,
// ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text),
// or ZELJS_LITERAL with the same columns for a literal whose value is the
// literal alone (null, false, true, a number, a string; not `this`, whose value
// is the receiver). ZELJS_LITERAL is ZELJS_CODE unless the includer defines
// it, so that LiteralCases.h can list the literals alone.
// Included with ZELJS_CODE defined by TokenCode.h (the TokenCode enum),
// OperatorLevel.h (levels, operand counts and operator results), Parser.cpp
// (the token actions), Evaluator.cpp (the dispatch), Diagnostics.cpp (the
// printed forms) and LiteralCases.h, so that each of those decisions comes
// from these rows alone; no include guard, on purpose.
//
//   code      the number, part of the interface with the host (the operator
//             codes reach property writes, 700, 1000 and 1111 are load
//             results); rows run by ascending code and no code is 510.
//   level     how tightly the kind binds its operands (OperatorLevel.h): a
//             leaf, 0 to 12, the assignments' level, or no operator level.
//   operands  the children a node of the kind has once it is a complete
//             operand (0 for leaves and for kinds that are no operand).
//   handler   the evaluator's handler, evaluate<handler> (Handlers.h), or
//             Unhandled: a run-time error on the node.
//   result    the shared function that computes an operator's value from its
//             operands (Arithmetic, Bitwise, Comparison, Unary), Logical for
//             && and ||, or None; the one-step operator path takes only the
//             kinds that have one.
//   parse     the parser's action when the code arrives as a token; rejectToken
//             for codes the lexer never produces and tokens that start nothing.
//   print     how the expression printer writes the node: Text (its text),
//             Quoted (its text in quotes), Infix (text between the operands),
//             Prefix (text, then the operand), Keyword (text before an operand,
//             when there is one), Postfix (the operand, then text), Word (text
//             alone: a literal without text, or a statement whose parts are not
//             printed, named so that no report is empty), Own (its own
//             template in Diagnostics.cpp) or Silent (nothing).
//
// ORDER CODES: a row's code is its number everywhere; TokenCode.h checks the
// order, and src/api/PublicNumbers.cpp the public operator and result codes.

#ifndef ZELJS_LITERAL
#define ZELJS_LITERAL ZELJS_CODE
#define ZELJS_LITERAL_IS_CODE
#endif

// Tokens only: quotes that end the input, punctuation.
ZELJS_CODE(DoubleQuote,              34,   kNoOperatorLevel, 0, Unhandled,        None,       rejectToken,      Silent,  "")
ZELJS_CODE(SingleQuote,              39,   kNoOperatorLevel, 0, Unhandled,        None,       rejectToken,      Silent,  "")
ZELJS_CODE(LeftParen,                40,   kNoOperatorLevel, 0, Unhandled,        None,       leftParen,        Own,     "")
ZELJS_CODE(RightParen,               41,   kNoOperatorLevel, 0, Unhandled,        None,       rightParen,       Silent,  "")
// The token "," (Comma in TokenCode.h) makes the List node.
ZELJS_CODE(List,                     44,   kNoOperatorLevel, 0, List,             None,       comma,            Own,     "")
ZELJS_CODE(Member,                   46,   0,                2, MemberAccess,     None,       memberAccess,     Infix,   ".")
ZELJS_CODE(Colon,                    58,   kNoOperatorLevel, 0, Unhandled,        None,       colon,            Silent,  "")
ZELJS_CODE(Semicolon,                59,   kNoOperatorLevel, 0, Unhandled,        None,       semicolon,        Silent,  "")
ZELJS_CODE(Question,                 63,   kNoOperatorLevel, 0, Unhandled,        None,       question,         Silent,  "")
ZELJS_CODE(LeftBracket,              91,   kNoOperatorLevel, 0, Unhandled,        None,       memberAccess,     Silent,  "")
ZELJS_CODE(RightBracket,             93,   kNoOperatorLevel, 0, Unhandled,        None,       rightBracket,     Silent,  "")
ZELJS_CODE(LeftBrace,                123,  kNoOperatorLevel, 0, Unhandled,        None,       leftBrace,        Silent,  "")
ZELJS_CODE(RightBrace,               125,  kNoOperatorLevel, 0, Unhandled,        None,       rightBrace,       Silent,  "")
// No operator climbs past ~, so ~a + b complements a + b.
ZELJS_CODE(BitNot,                   126,  kNoOperatorLevel, 1, Unary,            Unary,      prefixOperator,   Prefix,  "~")
// Operators. The lexer reads "-" as Negate; the parser makes it Subtract after
// an operand, and "++" and "--" after a name or member the postfix kinds.
ZELJS_CODE(PostIncrement,            291,  1,                1, Assignment,       None,       rejectToken,      Postfix, "++")
ZELJS_CODE(Subtract,                 293,  3,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   "-")
ZELJS_CODE(PostDecrement,            294,  1,                1, Assignment,       None,       rejectToken,      Postfix, "--")
ZELJS_CODE(Index,                    299,  0,                2, MemberAccess,     None,       rejectToken,      Infix,   "[")
ZELJS_CODE(Plus,                     300,  3,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   "+")
ZELJS_CODE(PreIncrement,             301,  1,                1, Assignment,       None,       increment,        Prefix,  "++")
ZELJS_CODE(PlusAssign,               302,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "+=")
// Unary minus is 0 - operand under the arithmetic rules.
ZELJS_CODE(Negate,                   303,  1,                1, Unary,            Arithmetic, infixOperator,    Prefix,  "-")
ZELJS_CODE(PreDecrement,             304,  1,                1, Assignment,       None,       increment,        Prefix,  "--")
ZELJS_CODE(MinusAssign,              305,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "-=")
ZELJS_CODE(Divide,                   306,  2,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   "/")
ZELJS_CODE(DivideAssign,             307,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "/=")
ZELJS_CODE(Multiply,                 308,  2,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   "*")
ZELJS_CODE(MultiplyAssign,           309,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "*=")
ZELJS_CODE(Modulo,                   310,  2,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   "%")
ZELJS_CODE(ModuloAssign,             311,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "%=")
ZELJS_CODE(BitAnd,                   312,  7,                2, BitwiseOrLogical, Bitwise,    infixOperator,    Infix,   "&")
ZELJS_CODE(LogicalAnd,               313,  10,               2, BitwiseOrLogical, Logical,    infixOperator,    Infix,   "&&")
ZELJS_CODE(BitAndAssign,             314,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "&=")
ZELJS_CODE(BitOr,                    315,  9,                2, BitwiseOrLogical, Bitwise,    infixOperator,    Infix,   "|")
ZELJS_CODE(LogicalOr,                316,  11,               2, BitwiseOrLogical, Logical,    infixOperator,    Infix,   "||")
ZELJS_CODE(BitOrAssign,              317,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "|=")
ZELJS_CODE(BitXor,                   318,  8,                2, BitwiseOrLogical, Bitwise,    infixOperator,    Infix,   "^")
ZELJS_CODE(BitXorAssign,             319,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "^=")
ZELJS_CODE(Not,                      320,  1,                1, Unary,            Unary,      prefixOperator,   Prefix,  "!")
ZELJS_CODE(NotEqual,                 321,  6,                2, Comparison,       Comparison, infixOperator,    Infix,   "!=")
ZELJS_CODE(Assign,                   322,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "=")
ZELJS_CODE(Equal,                    323,  6,                2, Comparison,       Comparison, infixOperator,    Infix,   "==")
ZELJS_CODE(Less,                     324,  5,                2, Comparison,       Comparison, infixOperator,    Infix,   "<")
ZELJS_CODE(LessEqual,                325,  5,                2, Comparison,       Comparison, infixOperator,    Infix,   "<=")
ZELJS_CODE(ShiftLeft,                326,  4,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   "<<")
ZELJS_CODE(ShiftLeftAssign,          327,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   "<<=")
ZELJS_CODE(Greater,                  328,  5,                2, Comparison,       Comparison, infixOperator,    Infix,   ">")
ZELJS_CODE(GreaterEqual,             329,  5,                2, Comparison,       Comparison, infixOperator,    Infix,   ">=")
ZELJS_CODE(ShiftRight,               330,  4,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   ">>")
ZELJS_CODE(ShiftRightAssign,         331,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   ">>=")
ZELJS_CODE(UnsignedShiftRight,       332,  4,                2, Arithmetic,       Arithmetic, infixOperator,    Infix,   ">>>")
ZELJS_CODE(UnsignedShiftRightAssign, 333,  kAssignmentLevel, 2, Assignment,       None,       infixOperator,    Infix,   ">>>=")
ZELJS_CODE(Conditional,              340,  12,               3, Choice,           None,       rejectToken,      Own,     "")
// typeof prints its operand in parentheses; void alone prints as "void".
ZELJS_CODE(Typeof,                   400,  1,                1, Unary,            Unary,      prefixOperator,   Keyword, "typeof(")
ZELJS_CODE(New,                      401,  1,                1, New,              None,       prefixOperator,   Keyword, "new ")
ZELJS_CODE(Void,                     402,  1,                1, Unary,            None,       prefixOperator,   Keyword, "void ")
// Statements.
ZELJS_CODE(Break,                    500,  kNoOperatorLevel, 0, BreakOrContinue,  None,       statementKeyword, Word,    "break")
ZELJS_CODE(Continue,                 501,  kNoOperatorLevel, 0, BreakOrContinue,  None,       statementKeyword, Word,    "continue")
ZELJS_CODE(For,                      502,  kNoOperatorLevel, 0, For,              None,       statementKeyword, Word,    "for")
ZELJS_CODE(In,                       503,  kNoOperatorLevel, 0, Unhandled,        None,       inKeyword,        Silent,  "")
ZELJS_CODE(Function,                 504,  kNoOperatorLevel, 0, Nothing,          None,       statementKeyword, Own,     "")
ZELJS_CODE(If,                       505,  kNoOperatorLevel, 0, Choice,           None,       statementKeyword, Own,     "")
ZELJS_CODE(Else,                     506,  kNoOperatorLevel, 0, Unhandled,        None,       statementKeyword, Silent,  "")
ZELJS_CODE(Return,                   507,  kNoOperatorLevel, 0, Return,           None,       statementKeyword, Keyword, "return ")
ZELJS_CODE(Var,                      508,  kNoOperatorLevel, 0, Var,              None,       statementKeyword, Keyword, "var ")
ZELJS_CODE(While,                    509,  kNoOperatorLevel, 0, While,            None,       statementKeyword, Own,     "")
ZELJS_CODE(With,                     511,  kNoOperatorLevel, 0, With,             None,       statementKeyword, Word,    "with")
ZELJS_CODE(ForIn,                    512,  kNoOperatorLevel, 0, ForIn,            None,       rejectToken,      Word,    "for")
// A comment or white space that the parser passes over.
ZELJS_CODE(Skipped,                  600,  kNoOperatorLevel, 0, Unhandled,        None,       rejectToken,      Silent,  "")
ZELJS_CODE(Call,                     650,  0,                2, Call,             None,       rejectToken,      Own,     "")
ZELJS_CODE(Block,                    651,  kNoOperatorLevel, 0, Sequence,         None,       rejectToken,      Own,     "")
ZELJS_CODE(Empty,                    652,  kNoOperatorLevel, 0, Nothing,          None,       rejectToken,      Silent,  "")
// The body of a native function.
ZELJS_CODE(NativeBody,               666,  kNoOperatorLevel, 0, NativeBody,       None,       rejectToken,      Silent,  "")
ZELJS_CODE(NeedMoreInput,            700,  kNoOperatorLevel, 0, Unhandled,        None,       rejectToken,      Silent,  "")
// Operands: the leaves of every expression.
ZELJS_CODE(Identifier,               800,  kLeafLevel,       0, Identifier,       None,       operandToken,     Text,    "")
ZELJS_CODE(Root,                     888,  kNoOperatorLevel, 0, Sequence,         None,       rejectToken,      Silent,  "")
ZELJS_LITERAL(Null,                  900,  kLeafLevel,       0, Literal,          None,       operandToken,     Word,    "null")
ZELJS_LITERAL(False,                 901,  kLeafLevel,       0, Literal,          None,       operandToken,     Word,    "false")
ZELJS_LITERAL(True,                  902,  kLeafLevel,       0, Literal,          None,       operandToken,     Word,    "true")
ZELJS_CODE(This,                     903,  kLeafLevel,       0, Literal,          None,       operandToken,     Word,    "this")
// The four number kinds are contiguous (isNumberKind).
ZELJS_LITERAL(DecimalNumber,         950,  kLeafLevel,       0, Literal,          None,       operandToken,     Text,    "")
ZELJS_LITERAL(OctalNumber,           951,  kLeafLevel,       0, Literal,          None,       operandToken,     Text,    "")
ZELJS_LITERAL(HexNumber,             952,  kLeafLevel,       0, Literal,          None,       operandToken,     Text,    "")
ZELJS_LITERAL(FloatNumber,           953,  kLeafLevel,       0, Literal,          None,       operandToken,     Text,    "")
ZELJS_LITERAL(String,                960,  kLeafLevel,       0, Literal,          None,       operandToken,     Quoted,  "")
// A string token with a backslash: its node is a String holding the unescaped text.
ZELJS_CODE(EscapedString,            961,  kNoOperatorLevel, 0, Unhandled,        None,       operandToken,     Silent,  "")
// Parser statuses besides NeedMoreInput.
ZELJS_CODE(BadCharacter,             1000, kNoOperatorLevel, 0, Unhandled,        None,       rejectToken,      Silent,  "")
ZELJS_CODE(Complete,                 1111, kNoOperatorLevel, 0, Unhandled,        None,       rejectToken,      Silent,  "")

#ifdef ZELJS_LITERAL_IS_CODE
#undef ZELJS_LITERAL
#undef ZELJS_LITERAL_IS_CODE
#endif

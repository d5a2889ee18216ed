// The names and literals the operator fast paths take as operands, and the operators over two of them.
#pragma once

#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"

#include <cstdint>

namespace zeljs::interp {

// A leaf whose value needs nothing but a lookup or a literal: a name, or a
// constant other than `this` (which has no value without a receiver or
// global). The operands the operator fast paths take.
[[nodiscard]] inline bool isValueLeaf(const frontend::SyntaxNode* node)
{
    switch (node->kind()) {
    case frontend::Identifier:
        return node->text() != nullptr;
#include "frontend/LiteralCases.h"
        return true;
    default:
        return false;
    }
}

// An operator node's evaluation hint: whether its operands are two names or
// literals, learned at its first evaluation (0 until then). The tree of a
// loaded script never changes, so neither does the answer.
constexpr uint16_t kLeafOperandsHint = 1;
constexpr uint16_t kOtherOperandsHint = 2;

// Whether node is an operator Evaluator::evaluateLeafOperandsInPlace takes: a
// comparison, arithmetic or bitwise operator over two names or literals.
// Inline, and learned once per node: the operator fast paths ask it first.
[[nodiscard]] inline bool isLeafOperandsOperator(const frontend::SyntaxNode* node)
{
    const frontend::OperatorResult result = frontend::operatorResult(node->kind());
    if (result != frontend::OperatorResult::Comparison && result != frontend::OperatorResult::Arithmetic &&
        result != frontend::OperatorResult::Bitwise)
        return false;
    if (const uint16_t hint = node->evaluationHint())
        return hint == kLeafOperandsHint;
    const frontend::SyntaxNode* left = node->firstChildNode();
    const frontend::SyntaxNode* right = left ? left->nextSiblingNode() : nullptr;
    const bool leafOperands = right && isValueLeaf(left) && isValueLeaf(right);
    node->setEvaluationHint(leafOperands ? kLeafOperandsHint : kOtherOperandsHint);
    return leafOperands;
}

} // namespace zeljs::interp

// The expression half of the parser: operator levels, postfix chains, primaries.
#include "platform/script/Parser.h"

#include "platform/script/ScriptText.h"

namespace plat::script {

ExpressionList Parser::parseParenArguments()
{
    expect(TokenKind::LeftParen, ExpectedOpenParen);
    ExpressionList arguments;
    if (accept(TokenKind::RightParen))
        return arguments;
    while (true) {
        if (at(TokenKind::Comma) || at(TokenKind::RightParen))
            arguments.push_back(std::make_unique<MissingExpression>());
        else
            arguments.push_back(parseExpression());
        if (accept(TokenKind::Comma))
            continue;
        break;
    }
    expect(TokenKind::RightParen, ExpectedCloseParen);
    return arguments;
}

ExpressionList Parser::parseArgumentList()
{
    ExpressionList arguments;
    while (true) {
        if (at(TokenKind::Comma))
            arguments.push_back(std::make_unique<MissingExpression>());
        else
            arguments.push_back(parseExpression());
        if (!accept(TokenKind::Comma))
            break;
        if (atEndOfStatement())
            arguments.push_back(std::make_unique<MissingExpression>());
    }
    return arguments;
}

ExpressionPointer Parser::parseExpression()
{
    return nested(Nesting::Expression, [&] { return parseBinaryLevel(0); });
}

namespace {

// Binary operator levels from the loosest; level 5 is Not (unary), handled apart.
bool operatorAtLevel(int level, TokenKind kind, BinaryOperator& operation)
{
    switch (level) {
    case 0:
        operation = BinaryOperator::Imp;
        return kind == TokenKind::Imp;
    case 1:
        operation = BinaryOperator::Eqv;
        return kind == TokenKind::Eqv;
    case 2:
        operation = BinaryOperator::Xor;
        return kind == TokenKind::Xor;
    case 3:
        operation = BinaryOperator::Or;
        return kind == TokenKind::Or;
    case 4:
        operation = BinaryOperator::And;
        return kind == TokenKind::And;
    case 6:
        switch (kind) {
        case TokenKind::Equal:
            operation = BinaryOperator::Equal;
            return true;
        case TokenKind::NotEqual:
            operation = BinaryOperator::NotEqual;
            return true;
        case TokenKind::Less:
            operation = BinaryOperator::Less;
            return true;
        case TokenKind::Greater:
            operation = BinaryOperator::Greater;
            return true;
        case TokenKind::LessEqual:
            operation = BinaryOperator::LessEqual;
            return true;
        case TokenKind::GreaterEqual:
            operation = BinaryOperator::GreaterEqual;
            return true;
        case TokenKind::Is:
            operation = BinaryOperator::Is;
            return true;
        default:
            return false;
        }
    case 7:
        operation = BinaryOperator::Concatenate;
        return kind == TokenKind::Ampersand;
    case 8:
        operation = kind == TokenKind::Plus ? BinaryOperator::Add : BinaryOperator::Subtract;
        return kind == TokenKind::Plus || kind == TokenKind::Minus;
    case 9:
        operation = BinaryOperator::Modulo;
        return kind == TokenKind::Mod;
    case 10:
        operation = BinaryOperator::IntegerDivide;
        return kind == TokenKind::Backslash;
    case 11:
        operation = kind == TokenKind::Star ? BinaryOperator::Multiply : BinaryOperator::Divide;
        return kind == TokenKind::Star || kind == TokenKind::Slash;
    default:
        return false;
    }
}

} // namespace

ExpressionPointer Parser::parseBinaryLevel(int level)
{
    if (level == 5)
        return parseNot();
    if (level == 12)
        return parsePower();
    ExpressionPointer left = parseBinaryLevel(level + 1);
    BinaryOperator operation;
    ChainGuard chain(*this);
    while (operatorAtLevel(level, kind(), operation)) {
        ErrorPosition position = here();
        ++m_index;
        chain.link();
        ExpressionPointer right = parseBinaryLevel(level + 1);
        left = std::make_unique<BinaryExpression>(operation, std::move(left), std::move(right));
        left->position = position;
    }
    return left;
}

ExpressionPointer Parser::parseNot()
{
    if (at(TokenKind::Not)) {
        ErrorPosition position = here();
        ++m_index;
        return nested(Nesting::Expression, [&]() -> ExpressionPointer {
            auto node = std::make_unique<UnaryExpression>(UnaryOperator::Not, parseNot());
            node->position = position;
            return node;
        });
    }
    return parseBinaryLevel(6);
}

ExpressionPointer Parser::parsePower()
{
    // A sign binds tighter than ^: -3 ^ 2 is 9, 2 ^ -1 is 0.5.
    ExpressionPointer left = parsePowerOperand();
    ChainGuard chain(*this);
    while (at(TokenKind::Caret)) {
        ErrorPosition position = here();
        ++m_index;
        chain.link();
        ExpressionPointer right = parsePowerOperand();
        left = std::make_unique<BinaryExpression>(BinaryOperator::Power, std::move(left), std::move(right));
        left->position = position;
    }
    return left;
}

ExpressionPointer Parser::parsePowerOperand()
{
    if (at(TokenKind::Minus) || at(TokenKind::Plus)) {
        ErrorPosition position = here();
        UnaryOperator operation = at(TokenKind::Minus) ? UnaryOperator::Negate : UnaryOperator::Plus;
        ++m_index;
        return nested(Nesting::Expression, [&]() -> ExpressionPointer {
            auto node = std::make_unique<UnaryExpression>(operation, parsePowerOperand());
            node->position = position;
            return node;
        });
    }
    return parsePostfix(parsePrimary());
}

ExpressionPointer Parser::calledName(ExpressionPointer target)
{
    // (f)(x) and (((f))) (x) call f with x: the parentheses around a name are dropped.
    auto* paren = dynamic_cast<ParenExpression*>(target.get());
    if (!paren)
        return target;
    Expression* inner = paren->inner();
    while (auto* nested = dynamic_cast<ParenExpression*>(inner))
        inner = nested->inner();
    if (!dynamic_cast<NameExpression*>(inner))
        return target;
    ExpressionPointer unwrapped = std::move(target);
    while (auto* nested = dynamic_cast<ParenExpression*>(unwrapped.get()))
        unwrapped = nested->releaseInner();
    return unwrapped;
}

ExpressionPointer Parser::parsePostfix(ExpressionPointer expression)
{
    // Each member and argument list is a link of the chain; the operand itself is none.
    ChainGuard chain(*this);
    while (true) {
        ErrorPosition position = here();
        if (at(TokenKind::Dot) && !current().spaceBefore) {
            chain.link();
            ++m_index;
            expression = std::make_unique<MemberExpression>(std::move(expression), expectMemberName());
            expression->position = position;
        } else if (at(TokenKind::LeftParen)) {
            chain.link();
            ExpressionList arguments = parseParenArguments();
            expression = std::make_unique<CallExpression>(calledName(std::move(expression)), std::move(arguments));
            expression->position = position;
        } else {
            return expression;
        }
    }
}

ExpressionPointer Parser::parsePrimary()
{
    ErrorPosition position = here();
    const Token& token = current();
    ExpressionPointer node;
    switch (token.kind) {
    case TokenKind::IntegerLiteral: {
        Value value;
        if (token.text == u"%")
            value = Value::integer(static_cast<int16_t>(token.number));
        else if (token.text == u"&")
            value = Value::longInteger(static_cast<int32_t>(token.number));
        else
            value = Value::fromInteger(static_cast<int64_t>(token.number));
        node = std::make_unique<LiteralExpression>(value, true);
        ++m_index;
        break;
    }
    case TokenKind::RealLiteral:
        node = std::make_unique<LiteralExpression>(Value::real(token.number), true);
        ++m_index;
        break;
    case TokenKind::StringLiteral:
        node = std::make_unique<LiteralExpression>(Value::string(token.text), false);
        ++m_index;
        break;
    case TokenKind::DateLiteral:
        node = std::make_unique<LiteralExpression>(Value::date(token.number), false);
        ++m_index;
        break;
    case TokenKind::True:
    case TokenKind::False:
        node = std::make_unique<LiteralExpression>(Value::boolean(token.kind == TokenKind::True), false);
        ++m_index;
        break;
    case TokenKind::Empty:
        node = std::make_unique<LiteralExpression>(Value(), false);
        ++m_index;
        break;
    case TokenKind::Null:
        node = std::make_unique<LiteralExpression>(Value::null(), false);
        ++m_index;
        break;
    case TokenKind::Nothing:
        node = std::make_unique<LiteralExpression>(Value::nothing(), false);
        ++m_index;
        break;
    case TokenKind::Identifier:
        ++m_index;
        return makeName(token.text, position);
    case TokenKind::Dot: {
        ++m_index;
        node = std::make_unique<MemberExpression>(nullptr, expectMemberName());
        break;
    }
    case TokenKind::LeftParen: {
        ++m_index;
        ExpressionPointer inner = parseExpression();
        expect(TokenKind::RightParen, ExpectedCloseParen);
        node = std::make_unique<ParenExpression>(std::move(inner));
        break;
    }
    case TokenKind::New: {
        ++m_index;
        std::u16string name = expectName();
        node = std::make_unique<NewExpression>(name, foldCase(name));
        break;
    }
    case TokenKind::Me:
        ++m_index;
        node = std::make_unique<MeExpression>();
        break;
    default:
        fail(ExpectedExpression);
    }
    node->position = position;
    return node;
}

} // namespace plat::script

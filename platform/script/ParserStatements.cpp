// The statement half of the parser: declarations, assignments, calls and the blocks that hold statements.
#include "platform/script/Parser.h"

#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <algorithm>

namespace plat::script {

StatementPointer Parser::parseStatementHere()
{
    ErrorPosition position = here();
    StatementPointer statement;
    switch (kind()) {
    case TokenKind::Public:
    case TokenKind::Private:
        ++m_index;
        if (at(TokenKind::Sub) || at(TokenKind::Function) || atPropertyDefinition()) {
            parseTopLevelProcedure();
            return nullptr;
        }
        if (at(TokenKind::Const)) {
            ++m_index;
            statement = parseConst();
            break;
        }
        statement = parseDeclarations(DeclarationKind::Dim);
        break;
    case TokenKind::Sub:
    case TokenKind::Function:
        parseTopLevelProcedure();
        return nullptr;
    case TokenKind::Class:
        parseClass();
        return nullptr;
    case TokenKind::Dim:
        ++m_index;
        statement = parseDeclarations(DeclarationKind::Dim);
        break;
    case TokenKind::ReDim:
        ++m_index;
        statement = parseDeclarations(accept(TokenKind::Preserve) ? DeclarationKind::ReDimPreserve : DeclarationKind::ReDim);
        break;
    case TokenKind::Erase:
        ++m_index;
        statement = parseDeclarations(DeclarationKind::Erase);
        break;
    case TokenKind::Const:
        ++m_index;
        statement = parseConst();
        break;
    case TokenKind::Set:
        ++m_index;
        statement = parseAssignment(true);
        break;
    case TokenKind::Let:
        ++m_index;
        statement = parseAssignment(false);
        break;
    case TokenKind::Call:
        ++m_index;
        statement = parseCallStatement(true);
        break;
    case TokenKind::If:
        statement = parseIf();
        break;
    case TokenKind::Select:
        statement = parseSelect();
        break;
    case TokenKind::For:
        statement = parseFor();
        break;
    case TokenKind::Do:
        statement = parseDo();
        break;
    case TokenKind::While:
        statement = parseWhile();
        break;
    case TokenKind::Exit:
        statement = parseExit();
        break;
    case TokenKind::With:
        statement = parseWith();
        break;
    case TokenKind::On:
        statement = parseOnError();
        break;
    case TokenKind::Identifier:
        if (atPropertyDefinition())
            fail(MustBeInsideClass);
        if (atWord(u"stop")) {
            const Token& next = peekToken();
            if (next.kind == TokenKind::NewLine || next.kind == TokenKind::Colon || next.kind == TokenKind::End
                || (next.kind == TokenKind::Else && m_singleLineIf > 0)) {
                statement = std::make_unique<StopStatement>(makeName(current().text, position));
                ++m_index;
                break;
            }
        }
        statement = parseCallStatement(false);
        break;
    case TokenKind::Dot:
    case TokenKind::Me:
        statement = parseCallStatement(false);
        break;
    case TokenKind::Loop:
        fail(LoopWithoutDo);
    case TokenKind::Option:
        fail(SyntaxError);
    default:
        fail(ExpectedStatement);
    }
    if (statement)
        statement->position = position;
    return statement;
}

StatementPointer Parser::parseDeclarations(DeclarationKind declarationKind)
{
    std::vector<Declaration> declarations;
    do {
        Declaration declaration;
        ErrorPosition position = here();
        std::u16string name = expectName();
        declaration.name = makeName(name, position);
        if (accept(TokenKind::LeftParen)) {
            declaration.isArray = true;
            if (!at(TokenKind::RightParen)) {
                do {
                    int32_t bound = 0;
                    // Dim's bounds are fixed as the text is read; ReDim computes them.
                    declaration.bounds.push_back(
                        declarationKind == DeclarationKind::Dim ? parseIntegerConstant(bound) : parseExpression());
                } while (accept(TokenKind::Comma));
            }
            expect(TokenKind::RightParen, ExpectedCloseParen);
            if ((declarationKind == DeclarationKind::ReDim || declarationKind == DeclarationKind::ReDimPreserve)
                && declaration.bounds.empty())
                fail(ExpectedExpression);
        } else if (declarationKind == DeclarationKind::ReDim || declarationKind == DeclarationKind::ReDimPreserve) {
            fail(ExpectedOpenParen);
        }
        if (declarationKind == DeclarationKind::Dim)
            declare(name, false, position);
        declarations.push_back(std::move(declaration));
    } while (accept(TokenKind::Comma));
    return std::make_unique<DeclarationStatement>(declarationKind, std::move(declarations));
}

ExpressionPointer Parser::parseIntegerConstant(int32_t& value)
{
    const Token first = current();
    ExpressionPointer bound = parseExpression();
    const std::optional<Value> constant = bound->constantValue();
    if (!constant || !constant->isNumber())
        failAt(ExpectedIntegerConstant, first);
    try {
        value = toLong(*constant);
    } catch (const ScriptError&) {
        failAt(ExpectedIntegerConstant, first);
    }
    return bound;
}

ExpressionPointer Parser::parseLiteralConstant()
{
    const size_t start = m_index;
    const bool sign = at(TokenKind::Plus) || at(TokenKind::Minus);
    const size_t literal = std::min(start + (sign ? 1 : 0), m_tokens.size() - 1);
    const TokenKind kind = m_tokens[literal].kind;
    bool taken = kind == TokenKind::IntegerLiteral || kind == TokenKind::RealLiteral;
    if (!sign) {
        switch (kind) {
        case TokenKind::StringLiteral:
        case TokenKind::DateLiteral:
        case TokenKind::True:
        case TokenKind::False:
        case TokenKind::Null:
        case TokenKind::Empty:
        case TokenKind::Nothing:
            taken = true;
            break;
        default:
            break;
        }
    }
    // The literal alone: the next constant or the statement's end follows it.
    if (taken && literal + 1 < m_tokens.size()) {
        m_index = literal + 1;
        taken = at(TokenKind::Comma) || atEndOfStatement();
        m_index = start;
    }
    if (!taken)
        failAt(ExpectedLiteralConstant, m_tokens[start]);
    return parseExpression();
}

StatementPointer Parser::parseConst()
{
    std::vector<Declaration> declarations;
    do {
        Declaration declaration;
        ErrorPosition position = here();
        std::u16string name = expectName();
        declaration.name = makeName(name, position);
        expect(TokenKind::Equal, ExpectedEquals);
        declaration.value = parseLiteralConstant();
        declare(name, true, position);
        if (auto value = declaration.value->constantValue(); value && (!value->isObject() || value->isNothing())) {
            if (m_scope)
                m_scope->constants.emplace_back(foldCase(name), std::move(*value));
            else
                m_module->constants.emplace_back(foldCase(name), std::move(*value));
        }
        declarations.push_back(std::move(declaration));
    } while (accept(TokenKind::Comma));
    return std::make_unique<DeclarationStatement>(DeclarationKind::Const, std::move(declarations));
}

StatementPointer Parser::parseIf()
{
    const ErrorPosition position = here();
    ++m_index; // If
    std::vector<ConditionalBlock> branches;
    ConditionalBlock first;
    first.condition = parseExpression();
    expect(TokenKind::Then, ExpectedThen);
    StatementList elseBody;
    if (!at(TokenKind::NewLine) && !at(TokenKind::End)) {
        // One line: If c Then a : b Else c : d
        first.body = parseSingleLineStatements(true);
        branches.push_back(std::move(first));
        if (accept(TokenKind::Else))
            elseBody = parseSingleLineStatements(false);
        if (atEnd(TokenKind::If)) // a stray "End If" after a one-line If is tolerated
            m_index += 2;
        return std::make_unique<IfStatement>(std::move(branches), std::move(elseBody));
    }
    BlockGuard block(*this, { u"If", u"End If", ExpectedEnd, position });
    first.body = parseBlock(&Parser::endsIfBlock);
    branches.push_back(std::move(first));
    while (at(TokenKind::ElseIf)) {
        ++m_index;
        ConditionalBlock branch;
        branch.condition = parseExpression();
        expect(TokenKind::Then, ExpectedThen);
        if (!at(TokenKind::NewLine) && !at(TokenKind::Colon))
            branch.body = parseSingleLineStatements(false);
        StatementList rest = parseBlock(&Parser::endsIfBlock);
        for (auto& statement : rest)
            branch.body.push_back(std::move(statement));
        branches.push_back(std::move(branch));
    }
    if (accept(TokenKind::Else))
        elseBody = parseBlock(&Parser::endsIfBlock);
    if (!atEnd(TokenKind::If)) {
        if (!at(TokenKind::End) && !endsEnclosingProcedure())
            fail(ExpectedEnd);
        reportUnclosedBlock();
        return nullptr;
    }
    m_index += 2;
    return std::make_unique<IfStatement>(std::move(branches), std::move(elseBody));
}

StatementList Parser::parseSingleLineStatements(bool stopAtElse)
{
    StatementList statements;
    if (stopAtElse)
        ++m_singleLineIf;
    struct Restore {
        int& counter;
        bool active;
        ~Restore()
        {
            if (active)
                --counter;
        }
    } restore { m_singleLineIf, stopAtElse };
    while (true) {
        while (accept(TokenKind::Colon)) { }
        if (at(TokenKind::NewLine) || at(TokenKind::End) || (stopAtElse && at(TokenKind::Else)))
            break;
        if (atBlockEnd())
            break;
        auto statement = parseStatement();
        if (statement)
            statements.push_back(std::move(statement));
        if (!atEndOfStatement())
            fail(ExpectedEndOfStatement);
    }
    return statements;
}

StatementPointer Parser::parseSelect()
{
    const ErrorPosition position = here();
    ++m_index; // Select
    expect(TokenKind::Case, ExpectedCase);
    ExpressionPointer subject = parseExpression();
    if (!atEndOfStatement())
        fail(ExpectedEndOfStatement);
    std::vector<CaseClause> clauses;
    StatementList elseBody;
    bool hasElse = false;
    BlockGuard block(*this, { u"Select Case", u"End Select", ExpectedEnd, position });
    skipSeparators();
    while (at(TokenKind::Case)) {
        ++m_index;
        if (accept(TokenKind::Else)) {
            if (hasElse) // a second Case Else (its block would replace the first one's nodes)
                fail(SyntaxError);
            hasElse = true;
            elseBody = parseBlock(&Parser::endsSelectCase);
            skipSeparators();
            continue;
        }
        CaseClause clause;
        do {
            clause.tests.push_back(parseExpression());
        } while (accept(TokenKind::Comma));
        // A statement may follow the list on its line ("Case 1  x = 200" is "Case 1 : x = 200");
        // what is no statement there ("Case 2 To 5") is an error.
        if (!atEndOfStatement() && !startsStatement())
            fail(ExpectedEndOfStatement);
        clause.body = parseBlock(&Parser::endsSelectCase);
        clauses.push_back(std::move(clause));
        skipSeparators();
    }
    if (!atEnd(TokenKind::Select)) {
        if (!at(TokenKind::End) && !endsEnclosingProcedure())
            fail(ExpectedCase);
        reportUnclosedBlock();
        return nullptr;
    }
    m_index += 2;
    return std::make_unique<SelectStatement>(std::move(subject), std::move(clauses), std::move(elseBody), hasElse);
}

StatementPointer Parser::parseFor()
{
    const ErrorPosition start = here();
    ++m_index; // For
    if (accept(TokenKind::Each)) {
        ErrorPosition position = here();
        auto element = makeName(expectName(), position);
        expect(TokenKind::In, ExpectedIn);
        ExpressionPointer collection = parseExpression();
        BlockGuard block(*this, { u"For Each", u"Next", ExpectedNext, start });
        ++m_loopForDepth;
        StatementList body = parseBlock(&Parser::endsFor);
        --m_loopForDepth;
        if (!at(TokenKind::Next) && (at(TokenKind::End) || endsEnclosingProcedure())) {
            reportUnclosedBlock();
            return nullptr;
        }
        expect(TokenKind::Next, ExpectedNext);
        if (at(TokenKind::Identifier))
            ++m_index;
        return std::make_unique<ForEachStatement>(std::move(element), std::move(collection), std::move(body));
    }
    ErrorPosition position = here();
    if (!at(TokenKind::Identifier))
        fail(InvalidForVariable);
    auto counter = makeName(expectName(), position);
    expect(TokenKind::Equal, ExpectedEquals);
    ExpressionPointer from = parseExpression();
    expect(TokenKind::To, ExpectedTo);
    ExpressionPointer to = parseExpression();
    ExpressionPointer step;
    if (atWord(u"step")) {
        ++m_index;
        step = parseExpression();
    }
    if (!atEndOfStatement())
        fail(ExpectedEndOfStatement);
    BlockGuard block(*this, { u"For", u"Next", ExpectedNext, start });
    ++m_loopForDepth;
    StatementList body = parseBlock(&Parser::endsFor);
    --m_loopForDepth;
    if (!at(TokenKind::Next) && (at(TokenKind::End) || endsEnclosingProcedure())) {
        reportUnclosedBlock();
        return nullptr;
    }
    expect(TokenKind::Next, ExpectedNext);
    if (at(TokenKind::Identifier)) {
        ++m_index;
        // "Next i, j" closes two loops in the language; here only one loop per Next.
    }
    return std::make_unique<ForStatement>(std::move(counter), std::move(from), std::move(to), std::move(step), std::move(body));
}

StatementPointer Parser::parseDo()
{
    const ErrorPosition position = here();
    ++m_index; // Do
    LoopStatement::Test test = LoopStatement::Test::None;
    bool until = false;
    ExpressionPointer condition;
    if (at(TokenKind::While) || at(TokenKind::Until)) {
        until = at(TokenKind::Until);
        ++m_index;
        test = LoopStatement::Test::Before;
        condition = parseExpression();
    }
    if (!atEndOfStatement())
        fail(ExpectedWhileUntilOrEnd);
    BlockGuard block(*this, { u"Do", u"Loop", ExpectedLoop, position });
    ++m_loopDoDepth;
    StatementList body = parseBlock(&Parser::endsLoop);
    --m_loopDoDepth;
    if (!at(TokenKind::Loop) && (at(TokenKind::End) || endsEnclosingProcedure())) {
        reportUnclosedBlock();
        return nullptr;
    }
    expect(TokenKind::Loop, ExpectedLoop);
    if (at(TokenKind::While) || at(TokenKind::Until)) {
        if (test != LoopStatement::Test::None)
            fail(ExpectedEndOfStatement);
        until = at(TokenKind::Until);
        ++m_index;
        test = LoopStatement::Test::After;
        condition = parseExpression();
    }
    return std::make_unique<LoopStatement>(test, until, std::move(condition), std::move(body));
}

StatementPointer Parser::parseWhile()
{
    const ErrorPosition position = here();
    ++m_index; // While
    ExpressionPointer condition = parseExpression();
    if (!atEndOfStatement())
        fail(ExpectedEndOfStatement);
    BlockGuard block(*this, { u"While", u"Wend", ExpectedWend, position });
    StatementList body = parseBlock(&Parser::endsWend);
    if (!at(TokenKind::Wend) && (at(TokenKind::End) || endsEnclosingProcedure())) {
        reportUnclosedBlock();
        return nullptr;
    }
    expect(TokenKind::Wend, ExpectedWend);
    return std::make_unique<LoopStatement>(LoopStatement::Test::Before, false, std::move(condition), std::move(body));
}

StatementPointer Parser::parseExit()
{
    ++m_index; // Exit
    Flow flow;
    switch (kind()) {
    case TokenKind::Do:
        if (m_loopDoDepth == 0)
            fail(InvalidExit);
        flow = Flow::ExitDo;
        break;
    case TokenKind::For:
        if (m_loopForDepth == 0)
            fail(InvalidExit);
        flow = Flow::ExitFor;
        break;
    case TokenKind::Sub:
        if (!m_scope || m_scope->procedure->kind != ProcedureKind::Sub)
            fail(InvalidExit);
        flow = Flow::ExitProcedure;
        break;
    case TokenKind::Function:
        if (!m_scope || m_scope->procedure->kind != ProcedureKind::Function)
            fail(InvalidExit);
        flow = Flow::ExitProcedure;
        break;
    case TokenKind::Identifier:
        if (!atWord(u"property") || !m_scope || m_scope->procedure->kind < ProcedureKind::PropertyGet)
            fail(InvalidExit);
        flow = Flow::ExitProcedure;
        break;
    default:
        fail(InvalidExit);
    }
    ++m_index;
    return std::make_unique<ExitStatement>(flow);
}

StatementPointer Parser::parseWith()
{
    const ErrorPosition position = here();
    ++m_index; // With
    ExpressionPointer object = parseExpression();
    if (!atEndOfStatement())
        fail(ExpectedEndOfStatement);
    BlockGuard block(*this, { u"With", u"End With", ExpectedEnd, position });
    StatementList body = parseBlock(&Parser::endsWith);
    if (!atEnd(TokenKind::With)) {
        if (!at(TokenKind::End) && !endsEnclosingProcedure())
            fail(ExpectedEnd);
        reportUnclosedBlock();
        return nullptr;
    }
    m_index += 2;
    return std::make_unique<WithStatement>(std::move(object), std::move(body));
}

StatementPointer Parser::parseOnError()
{
    ++m_index; // On
    if (!at(TokenKind::Identifier) || !equalsFolded(current().text, u"error"))
        fail(SyntaxError);
    ++m_index;
    if (at(TokenKind::Identifier) && equalsFolded(current().text, u"resume")) {
        ++m_index;
        expect(TokenKind::Next, ExpectedNext);
        return std::make_unique<OnErrorStatement>(true);
    }
    if (at(TokenKind::Identifier) && equalsFolded(current().text, u"goto")) {
        ++m_index;
        if (at(TokenKind::IntegerLiteral) && current().number == 0) {
            ++m_index;
            return std::make_unique<OnErrorStatement>(false);
        }
    }
    fail(SyntaxError);
}

size_t Parser::matchingParen(size_t open) const
{
    int depth = 0;
    for (size_t index = open; index < m_tokens.size(); ++index) {
        TokenKind k = m_tokens[index].kind;
        if (k == TokenKind::LeftParen)
            ++depth;
        else if (k == TokenKind::RightParen && --depth == 0)
            return index;
        else if (k == TokenKind::NewLine || k == TokenKind::End)
            return index;
    }
    return m_tokens.size() - 1;
}

StatementPointer Parser::parseAssignment(bool isSet)
{
    ExpressionPointer target;
    ErrorPosition position = here();
    if (at(TokenKind::Dot)) {
        ++m_index;
        target = std::make_unique<MemberExpression>(nullptr, expectMemberName());
        target->position = position;
    } else if (accept(TokenKind::Me)) {
        target = std::make_unique<MeExpression>();
        target->position = position;
    } else {
        target = makeName(expectName(), position);
    }
    target = parsePostfix(std::move(target));
    expect(TokenKind::Equal, ExpectedEquals);
    ExpressionPointer value = parseExpression();
    return std::make_unique<AssignStatement>(std::move(target), std::move(value), isSet);
}

StatementPointer Parser::parseCallStatement(bool explicitCall)
{
    ErrorPosition position = here();
    ExpressionPointer target;
    if (at(TokenKind::Dot)) {
        ++m_index;
        target = std::make_unique<MemberExpression>(nullptr, expectMemberName());
    } else if (accept(TokenKind::Me)) {
        target = std::make_unique<MeExpression>();
    } else if (explicitCall && at(TokenKind::LeftParen)) {
        // Call (New C).Method, Call (f) (x): an expression in parentheses starts the chain.
        target = parsePrimary();
    } else {
        target = makeName(expectName(), position);
    }
    target->position = position;
    // The chain: members and argument lists, stopping at a '(' that opens the first argument
    // of a call without parentheses ("Foo (a) + 1, b").
    ChainGuard chain(*this);
    while (true) {
        ErrorPosition partPosition = here();
        if (at(TokenKind::Dot) && !current().spaceBefore) {
            chain.link();
            ++m_index;
            target = std::make_unique<MemberExpression>(std::move(target), expectMemberName());
            target->position = partPosition;
            continue;
        }
        if (at(TokenKind::LeftParen)) {
            size_t close = matchingParen(m_index);
            TokenKind after = close + 1 < m_tokens.size() ? m_tokens[close + 1].kind : TokenKind::End;
            bool partOfChain = after == TokenKind::Dot || after == TokenKind::LeftParen || after == TokenKind::Equal
                || after == TokenKind::NewLine || after == TokenKind::Colon || after == TokenKind::End
                || (after == TokenKind::Else && m_singleLineIf > 0) || m_tokens[close].kind != TokenKind::RightParen;
            if (explicitCall || partOfChain) {
                chain.link();
                ExpressionList arguments = parseParenArguments();
                target = std::make_unique<CallExpression>(calledName(std::move(target)), std::move(arguments));
                target->position = partPosition;
                continue;
            }
        }
        break;
    }
    if (!explicitCall && accept(TokenKind::Equal)) {
        ExpressionPointer value = parseExpression();
        auto statement = std::make_unique<AssignStatement>(std::move(target), std::move(value), false);
        return statement;
    }
    if (atEndOfStatement()) {
        // "Foo(x)" calls Foo with (x) passed by value; "Call Foo(x, y)" passes x and y.
        if (auto* call = dynamic_cast<CallExpression*>(target.get())) {
            ExpressionList arguments = std::move(call->arguments());
            ExpressionPointer callee = call->releaseTarget();
            if (!explicitCall) {
                if (arguments.size() > 1)
                    failAt(CannotUseParentheses, m_tokens[m_index]);
                if (arguments.size() == 1 && !dynamic_cast<MissingExpression*>(arguments[0].get())) {
                    ErrorPosition argumentPosition = arguments[0]->position;
                    arguments[0] = std::make_unique<ParenExpression>(std::move(arguments[0]));
                    arguments[0]->position = argumentPosition;
                }
            }
            return std::make_unique<CallStatement>(std::move(callee), std::move(arguments));
        }
        return std::make_unique<CallStatement>(std::move(target), ExpressionList {});
    }
    if (explicitCall)
        fail(ExpectedEndOfStatement);
    ExpressionList arguments = parseArgumentList();
    return std::make_unique<CallStatement>(std::move(target), std::move(arguments));
}

} // namespace plat::script

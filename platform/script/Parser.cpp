// The parser's core: tokens, names, declarations, the module and the blocks statements stand in.
#include "platform/script/Parser.h"

#include "platform/script/ScriptText.h"

#include <algorithm>
#include <utility>

namespace plat::script {

namespace {

std::u16string limitText(int limit) { return toUtf16(std::to_string(limit)); }

} // namespace

void Parser::failNesting(Nesting nesting)
{
    std::u16string_view what = nesting == Nesting::Blocks ? u"blocks" : u"expressions";
    const int limit = nesting == Nesting::Blocks ? maximumBlockDepth : maximumExpressionDepth;
    m_errors.push_back({ OutOfStackSpace, here(),
        std::u16string(errorDescription(OutOfStackSpace)) + u": " + std::u16string(what) + u" nested more than " + limitText(limit)
            + u" deep" });
    throw Fatal {};
}

void Parser::ChainGuard::link()
{
    ++m_links;
    if (++m_parser.m_chainDepth > maximumChainDepth) {
        m_parser.m_errors.push_back({ OutOfStackSpace, m_parser.here(),
            std::u16string(errorDescription(OutOfStackSpace)) + u": more than " + limitText(maximumChainDepth)
                + u" operators and members in one expression" });
        throw Fatal {};
    }
}

Parser::ChainGuard::~ChainGuard() { m_parser.m_chainDepth -= m_links; }

Parser::Parser(std::u16string_view text, int32_t startLine, uint64_t context)
    : m_module(std::make_unique<Module>())
{
    auto source = std::make_shared<SourceText>();
    source->text = std::u16string(text);
    source->startLine = startLine;
    source->context = context;
    m_module->source = source;
    Lexer lexer(source->text);
    m_tokens = lexer.tokenize();
    m_errors = lexer.errors();
}

const Token& Parser::peekToken(size_t ahead) const
{
    size_t index = std::min(m_index + ahead, m_tokens.size() - 1);
    return m_tokens[index];
}

bool Parser::accept(TokenKind wanted)
{
    if (kind() != wanted)
        return false;
    if (m_index + 1 < m_tokens.size())
        ++m_index;
    return true;
}

void Parser::expect(TokenKind wanted, int32_t errorNumber)
{
    if (!accept(wanted))
        fail(errorNumber);
}

void Parser::fail(int32_t errorNumber) { failAt(errorNumber, current()); }

void Parser::failAt(int32_t errorNumber, const Token& token)
{
    m_errors.push_back({ errorNumber, { token.line, token.column } });
    throw Abort {};
}

bool Parser::atEndOfStatement() const
{
    TokenKind k = kind();
    return k == TokenKind::NewLine || k == TokenKind::Colon || k == TokenKind::End
        || (k == TokenKind::Else && m_singleLineIf > 0) || atBlockEnd();
}

bool Parser::atBlockEnd() const
{
    if (!at(TokenKind::End_))
        return false;
    const Token& next = peekToken();
    switch (next.kind) {
    case TokenKind::Sub:
    case TokenKind::Function:
    case TokenKind::Class:
    case TokenKind::If:
    case TokenKind::With:
    case TokenKind::Select:
        return true;
    case TokenKind::Identifier:
        return equalsFolded(next.text, u"property");
    default:
        return false;
    }
}

bool Parser::startsStatement() const
{
    switch (kind()) {
    case TokenKind::Identifier:
    case TokenKind::Dot:
    case TokenKind::Me:
    case TokenKind::Public:
    case TokenKind::Private:
    case TokenKind::Sub:
    case TokenKind::Function:
    case TokenKind::Class:
    case TokenKind::Dim:
    case TokenKind::ReDim:
    case TokenKind::Erase:
    case TokenKind::Const:
    case TokenKind::Set:
    case TokenKind::Let:
    case TokenKind::Call:
    case TokenKind::If:
    case TokenKind::Select:
    case TokenKind::For:
    case TokenKind::Do:
    case TokenKind::While:
    case TokenKind::Exit:
    case TokenKind::With:
    case TokenKind::On:
        return true;
    default:
        return false;
    }
}

void Parser::skipToLineEnd()
{
    while (!at(TokenKind::NewLine) && !at(TokenKind::End))
        ++m_index;
}

void Parser::skipSeparators()
{
    while (at(TokenKind::NewLine) || at(TokenKind::Colon))
        ++m_index;
}

std::u16string Parser::expectName()
{
    if (!at(TokenKind::Identifier))
        fail(ExpectedIdentifier);
    std::u16string name = current().text;
    ++m_index;
    return name;
}

std::u16string Parser::expectMemberName()
{
    // After a '.', keywords name members too (obj.Next, Err.Raise, x.Select).
    if (!at(TokenKind::Identifier) && !isKeyword(kind()))
        fail(ExpectedIdentifier);
    std::u16string name = current().text;
    ++m_index;
    return name;
}

bool Parser::atWord(std::u16string_view word) const
{
    return at(TokenKind::Identifier) && equalsFolded(current().text, word);
}

bool Parser::atPropertyDefinition() const
{
    TokenKind next = peekToken().kind;
    return atWord(u"property") && (next == TokenKind::Get || next == TokenKind::Let || next == TokenKind::Set);
}

bool Parser::atEndWord(std::u16string_view word) const
{
    const Token& next = peekToken();
    return at(TokenKind::End_) && next.kind == TokenKind::Identifier && equalsFolded(next.text, word);
}

std::unique_ptr<NameExpression> Parser::makeName(const std::u16string& name, ErrorPosition position)
{
    auto node = std::make_unique<NameExpression>(name, foldCase(name));
    node->position = position;
    if (m_scope)
        m_scope->names.push_back(node.get());
    return node;
}

void Parser::declare(const std::u16string& name, bool constant, ErrorPosition position)
{
    std::u16string key = foldCase(name);
    bool redefined;
    if (m_scope) {
        const auto& parameters = m_scope->procedure->parameters;
        redefined = std::any_of(m_scope->declared.begin(), m_scope->declared.end(), [&](const auto& each) { return each.first == key; })
            || std::any_of(parameters.begin(), parameters.end(), [&](const Parameter& each) { return each.key == key; });
    } else {
        redefined = definedAtTopLevel(key);
    }
    if (redefined) {
        m_errors.push_back({ NameRedefined, position });
        throw Abort {};
    }
    if (m_scope)
        m_scope->declared.emplace_back(key, constant);
    else
        m_module->globals.push_back({ key, name, constant });
}

bool Parser::definedAtTopLevel(const std::u16string& key, Definitions which) const
{
    auto named = [&](const auto& each) { return each.key == key; };
    auto keyed = [&](const auto& each) { return each->key == key; };
    return std::any_of(m_module->globals.begin(), m_module->globals.end(), named)
        || (which == Definitions::All && std::any_of(m_module->procedures.begin(), m_module->procedures.end(), keyed))
        || std::any_of(m_module->classes.begin(), m_module->classes.end(), keyed);
}

std::unique_ptr<Module> Parser::parse()
{
    m_stackRegion = &currentStackRegion();
    try {
        skipSeparators();
        if (at(TokenKind::Option)) {
            ++m_index;
            if (at(TokenKind::Identifier) && equalsFolded(current().text, u"explicit")) {
                ++m_index;
                m_module->optionExplicit = true;
            } else {
                m_errors.push_back({ ExpectedIdentifier, here() });
                skipToLineEnd();
            }
        }
        m_module->statements = parseBlock(&Parser::endsNothing);
    } catch (const Fatal&) {
    }
    std::stable_sort(m_errors.begin(), m_errors.end(), [](const CompileError& a, const CompileError& b) {
        return a.position.line != b.position.line ? a.position.line < b.position.line : a.position.column < b.position.column;
    });
    m_module->errors = std::move(m_errors);
    for (auto& procedure : m_module->procedures)
        procedure->optionExplicit = m_module->optionExplicit;
    return std::move(m_module);
}

// ---- Blocks ----

bool Parser::atEnd(TokenKind what) const { return at(TokenKind::End_) && peekToken().kind == what; }
bool Parser::endsIfBlock() const { return at(TokenKind::ElseIf) || at(TokenKind::Else) || atEnd(TokenKind::If); }
bool Parser::endsSelectCase() const { return at(TokenKind::Case) || atEnd(TokenKind::Select); }
bool Parser::endsFor() const { return at(TokenKind::Next); }
bool Parser::endsLoop() const { return at(TokenKind::Loop); }
bool Parser::endsWend() const { return at(TokenKind::Wend); }
bool Parser::endsWith() const { return atEnd(TokenKind::With); }
bool Parser::endsProcedure() const
{
    return atEnd(TokenKind::Sub) || atEnd(TokenKind::Function) || atEndWord(u"property");
}

Parser::BlockGuard::BlockGuard(Parser& parser, OpenBlock block)
    : m_parser(parser)
{
    m_parser.m_openBlocks.push_back(block);
}

Parser::BlockGuard::~BlockGuard() { m_parser.m_openBlocks.pop_back(); }

bool Parser::endsEnclosingProcedure() const { return m_scope && !m_openBlocks.empty() && endsProcedure(); }

void Parser::reportUnclosedBlock()
{
    const OpenBlock& block = m_openBlocks.back();
    std::u16string_view end = u"the text";
    if (!at(TokenKind::End) && m_scope) {
        const ProcedureKind kind = m_scope->procedure->kind;
        end = kind == ProcedureKind::Sub          ? u"its Sub"
            : kind == ProcedureKind::Function ? u"its Function"
                                              : u"its Property";
    }
    m_errors.push_back({ block.errorNumber, block.position,
        u"Expected '" + std::u16string(block.closing) + u"': the " + std::u16string(block.opening)
            + u" on this line is not closed before the end of " + std::u16string(end) });
}

StatementList Parser::parseBlock(Terminator terminator)
{
    StatementList statements;
    while (true) {
        skipSeparators();
        if (at(TokenKind::End) || (this->*terminator)() || endsEnclosingProcedure())
            return statements;
        size_t start = m_index;
        // Names registered by a statement that fails die with it: forget them. A block that is
        // not closed fails without an abort: it is told, and its statement yields nothing.
        size_t namesMark = m_scope ? m_scope->names.size() : 0;
        const size_t errorsBefore = m_errors.size();
        try {
            auto statement = parseStatement();
            if (!atEndOfStatement())
                fail(ExpectedEndOfStatement);
            if (statement)
                statements.push_back(std::move(statement));
            else if (m_scope && m_errors.size() > errorsBefore)
                m_scope->names.resize(namesMark);
        } catch (const Abort&) {
            if (m_scope)
                m_scope->names.resize(namesMark);
            skipToLineEnd();
        }
        if (m_index == start && !at(TokenKind::End))
            ++m_index; // never stall on a token no rule takes
    }
}

StatementPointer Parser::parseStatement()
{
    return nested(Nesting::Blocks, [&] { return parseStatementHere(); });
}

} // namespace plat::script

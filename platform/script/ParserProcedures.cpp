// The procedure half of the parser: Sub, Function and Property headers, bodies and their local slots.
#include "platform/script/Parser.h"

#include "platform/script/ScriptText.h"

#include <algorithm>
#include <utility>

namespace plat::script {

Parser::ProcedureHeader Parser::parseProcedureKind(ProcedureHeader header)
{
    if (at(TokenKind::Sub) || at(TokenKind::Function)) {
        header.kind = at(TokenKind::Sub) ? ProcedureKind::Sub : ProcedureKind::Function;
        ++m_index;
        return header;
    }
    ++m_index; // Property
    switch (kind()) {
    case TokenKind::Get:
        header.kind = ProcedureKind::PropertyGet;
        break;
    case TokenKind::Let:
        header.kind = ProcedureKind::PropertyLet;
        break;
    case TokenKind::Set:
        header.kind = ProcedureKind::PropertySet;
        break;
    default:
        fail(ExpectedPropertyKind);
    }
    ++m_index;
    return header;
}

void Parser::parseTopLevelProcedure()
{
    // A procedure inside a block (If, a loop ...) is defined with the text, wherever it stands.
    if (m_scope || m_class)
        fail(SyntaxError);
    const Token start = current();
    ProcedureHeader header = parseProcedureKind({});
    if (header.kind >= ProcedureKind::PropertyGet)
        failAt(MustBeInsideClass, start);
    auto procedure = parseProcedure(header);
    if (!procedure)
        return;
    // A procedure defined again replaces the earlier one, in one text as in a later one: every
    // call, also one that comes before both, runs the last. A variable, constant or class of the
    // name is "Name redefined".
    if (definedAtTopLevel(procedure->key, Definitions::AllButProcedures)) {
        m_errors.push_back({ NameRedefined, procedure->position });
        return;
    }
    std::erase_if(m_module->procedures, [&](const auto& earlier) { return earlier->key == procedure->key; });
    m_module->procedures.push_back(std::move(procedure));
}

std::shared_ptr<Procedure> Parser::parseProcedure(ProcedureHeader header, std::vector<NameExpression*>* unresolved)
{
    auto procedure = std::make_shared<Procedure>();
    procedure->position = here();
    procedure->kind = header.kind;
    procedure->isFunction = header.kind == ProcedureKind::Function || header.kind == ProcedureKind::PropertyGet;
    procedure->isPublic = header.isPublic;
    procedure->name = expectName();
    procedure->key = foldCase(procedure->name);
    procedure->source = m_module->source;
    if (accept(TokenKind::LeftParen)) {
        if (!at(TokenKind::RightParen)) {
            do {
                Parameter parameter;
                if (accept(TokenKind::ByVal))
                    parameter.byReference = false;
                else
                    accept(TokenKind::ByRef);
                parameter.name = expectName();
                parameter.key = foldCase(parameter.name);
                if (accept(TokenKind::LeftParen))
                    expect(TokenKind::RightParen, ExpectedCloseParen);
                for (const auto& other : procedure->parameters) {
                    if (other.key == parameter.key)
                        fail(NameRedefined);
                }
                procedure->parameters.push_back(std::move(parameter));
            } while (accept(TokenKind::Comma));
        }
        expect(TokenKind::RightParen, ExpectedCloseParen);
    }
    // The body may start on the header's line ("Sub S() x = 1 End Sub"); a type there is no
    // statement but a slip of another language ("Function F() As Double"), refused at As.
    if (atWord(u"as"))
        fail(ExpectedEndOfStatement);

    ProcedureScope scope;
    scope.procedure = procedure.get();
    m_scope = &scope;
    int savedFor = std::exchange(m_loopForDepth, 0);
    int savedDo = std::exchange(m_loopDoDepth, 0);
    // The blocks around a procedure (it may stand in an If) are not its own.
    struct KeepBlocks {
        std::vector<OpenBlock>& blocks;
        std::vector<OpenBlock> outer;
        ~KeepBlocks() { blocks = std::move(outer); }
    } keepBlocks { m_openBlocks, std::exchange(m_openBlocks, {}) };
    try {
        procedure->body = parseBlock(&Parser::endsProcedure);
    } catch (...) {
        m_scope = nullptr;
        throw;
    }
    m_loopForDepth = savedFor;
    m_loopDoDepth = savedDo;
    bool closed = false;
    if (at(TokenKind::End_)) {
        const Token& closer = peekToken();
        bool matches = false;
        int32_t expected = ExpectedSub;
        switch (header.kind) {
        case ProcedureKind::Sub:
            matches = closer.kind == TokenKind::Sub;
            break;
        case ProcedureKind::Function:
            matches = closer.kind == TokenKind::Function;
            expected = ExpectedFunction;
            break;
        default:
            matches = closer.kind == TokenKind::Identifier && equalsFolded(closer.text, u"property");
            expected = ExpectedProperty;
            break;
        }
        if (!matches)
            m_errors.push_back({ expected, { closer.line, closer.column } });
        m_index += 2;
        closed = true;
    }
    finishProcedureScope();
    m_scope = nullptr;
    if (!closed) {
        m_errors.push_back({ ExpectedEnd, here() });
        return nullptr;
    }
    if (unresolved)
        *unresolved = std::move(scope.unresolved);
    return procedure;
}

void Parser::finishProcedureScope()
{
    Procedure& procedure = *m_scope->procedure;
    auto addSlot = [&](const std::u16string& key, bool constant) {
        auto [it, inserted] = procedure.locals.emplace(key, procedure.slotCount);
        if (inserted) {
            ++procedure.slotCount;
            procedure.constantSlots.push_back(constant ? 1 : 0);
        }
        return it->second;
    };
    for (const auto& parameter : procedure.parameters)
        addSlot(parameter.key, false);
    if (procedure.isFunction)
        procedure.resultSlot = addSlot(procedure.key, false);
    for (const auto& [key, constant] : m_scope->declared)
        addSlot(key, constant);
    size_t declaredCount = size_t(procedure.slotCount);
    std::unordered_map<std::u16string, int32_t> implicitSlots;
    for (NameExpression* name : m_scope->names) {
        auto found = procedure.locals.find(name->key());
        if (found != procedure.locals.end() && size_t(found->second) < declaredCount) {
            name->localSlot = found->second;
            name->constantLocal = procedure.constantSlots[size_t(found->second)] != 0;
            continue;
        }
        auto [it, inserted] = implicitSlots.emplace(name->key(), procedure.slotCount);
        if (inserted) {
            ++procedure.slotCount;
            procedure.constantSlots.push_back(0);
        }
        name->implicitSlot = it->second;
        m_scope->unresolved.push_back(name);
    }
    for (auto& [key, value] : m_scope->constants)
        procedure.constants.emplace_back(procedure.locals.at(key), std::move(value));
}

} // namespace plat::script

// The class half of the parser: Class ... End Class with its fields, methods and properties.
#include "platform/script/Parser.h"

#include "platform/script/ScriptText.h"

#include <algorithm>

namespace plat::script {

void Parser::parseClass()
{
    // A class inside a block (If, a loop ...) is defined with the text, as procedures are.
    if (m_scope || m_class)
        fail(SyntaxError);
    ++m_index; // Class
    auto definition = std::make_shared<ClassDefinition>();
    const ErrorPosition namePosition = here();
    definition->name = expectName();
    definition->key = foldCase(definition->name);
    m_class = definition.get();
    m_classNames.clear();
    struct Restore {
        Parser& parser;
        ~Restore()
        {
            parser.m_class = nullptr;
            parser.m_classNames.clear();
        }
    } restore { *this };
    while (true) {
        skipSeparators();
        if (atEnd(TokenKind::Class)) {
            m_index += 2;
            break;
        }
        if (at(TokenKind::End)) {
            m_errors.push_back({ ExpectedEnd, here() });
            return;
        }
        size_t start = m_index;
        try {
            parseClassMember(*definition);
            if (!atEndOfStatement())
                fail(ExpectedEndOfStatement);
        } catch (const Abort&) {
            skipToLineEnd();
        }
        if (m_index == start && !at(TokenKind::End))
            ++m_index;
    }
    // Names in the methods that are no locals: members of the class come before globals.
    for (NameExpression* name : m_classNames) {
        if (auto id = definition->findMember(name->key()))
            name->classMember = *id;
    }
    if (definedAtTopLevel(definition->key)) {
        m_errors.push_back({ NameRedefined, namePosition });
        return;
    }
    m_module->classes.push_back(std::move(definition));
}

void Parser::parseClassMember(ClassDefinition& definition)
{
    ProcedureHeader header;
    bool visibility = false;
    if (accept(TokenKind::Public)) {
        visibility = true;
        if (atWord(u"default")) {
            ++m_index;
            header.isDefault = true;
        }
    } else if (accept(TokenKind::Private)) {
        visibility = true;
        header.isPublic = false;
        if (atWord(u"default"))
            fail(DefaultNeedsPublic);
    }
    if (at(TokenKind::Sub) || at(TokenKind::Function) || atPropertyDefinition()) {
        header = parseProcedureKind(header);
        if (header.isDefault && (header.kind == ProcedureKind::PropertyLet || header.kind == ProcedureKind::PropertySet))
            fail(DefaultOnlyOnPropertyGet);
        Token nameToken = current();
        // A method refused here dies with its names: only an accepted one's are bound later.
        std::vector<NameExpression*> unresolved;
        auto procedure = parseProcedure(header, &unresolved);
        if (procedure && addClassMethod(definition, header, std::move(procedure), nameToken))
            m_classNames.insert(m_classNames.end(), unresolved.begin(), unresolved.end());
        return;
    }
    if (header.isDefault)
        fail(SyntaxError);
    if (!accept(TokenKind::Dim) && !visibility)
        fail(ExpectedStatement);
    addClassField(definition, header.isPublic);
}

void Parser::addClassField(ClassDefinition& definition, bool isPublic)
{
    do {
        Token nameToken = current();
        std::u16string name = expectName();
        ClassField field;
        if (accept(TokenKind::LeftParen)) {
            field.isArray = true;
            if (!at(TokenKind::RightParen)) {
                do {
                    // A field's bounds are fixed when the class is written.
                    int32_t bound = 0;
                    parseIntegerConstant(bound);
                    field.bounds.push_back(bound);
                } while (accept(TokenKind::Comma));
            }
            expect(TokenKind::RightParen, ExpectedCloseParen);
        }
        std::u16string key = foldCase(name);
        if (definition.findMember(key))
            failAt(NameRedefined, nameToken);
        definition.fields.push_back(std::move(field));
        ClassMember member;
        member.name = std::move(name);
        member.isPublic = isPublic;
        member.field = int32_t(definition.fields.size() - 1);
        definition.members.push_back(std::move(member));
        definition.memberIds.emplace(std::move(key), int32_t(definition.members.size()));
    } while (accept(TokenKind::Comma));
}

bool Parser::addClassMethod(ClassDefinition& definition, const ProcedureHeader& header, std::shared_ptr<Procedure> procedure,
    const Token& nameToken)
{
    ErrorPosition position { nameToken.line, nameToken.column };
    procedure->owner = &definition;
    bool isProperty = header.kind >= ProcedureKind::PropertyGet;
    bool initialize = procedure->key == u"class_initialize";
    bool terminate = procedure->key == u"class_terminate";
    if ((initialize || terminate) && !procedure->parameters.empty()) {
        m_errors.push_back({ InitializeOrTerminateArguments, position });
        return false;
    }
    if ((header.kind == ProcedureKind::PropertyLet || header.kind == ProcedureKind::PropertySet) && procedure->parameters.empty()) {
        m_errors.push_back({ PropertyLetNeedsArgument, position });
        return false;
    }
    int32_t id;
    if (auto existing = definition.findMember(procedure->key)) {
        id = *existing;
        ClassMember& member = definition.members[size_t(id - 1)];
        std::shared_ptr<Procedure>* slot = header.kind == ProcedureKind::PropertyGet ? &member.getter
            : header.kind == ProcedureKind::PropertyLet                              ? &member.letter
                                                                                     : &member.setter;
        if (!isProperty || member.field >= 0 || member.method || *slot) {
            m_errors.push_back({ NameRedefined, position });
            return false;
        }
        // Get takes one argument fewer than Let and Set, which are also given the value.
        auto argumentsOfGet = [](const Procedure& property) {
            size_t count = property.parameters.size();
            return property.kind == ProcedureKind::PropertyGet ? count : count - 1;
        };
        for (const auto* other : { &member.getter, &member.letter, &member.setter }) {
            if (*other && argumentsOfGet(**other) != argumentsOfGet(*procedure)) {
                m_errors.push_back({ InconsistentPropertyArguments, position });
                return false;
            }
        }
        *slot = std::move(procedure);
    } else {
        ClassMember member;
        member.name = procedure->name;
        member.isPublic = header.isPublic;
        switch (header.kind) {
        case ProcedureKind::PropertyGet:
            member.getter = procedure;
            break;
        case ProcedureKind::PropertyLet:
            member.letter = procedure;
            break;
        case ProcedureKind::PropertySet:
            member.setter = procedure;
            break;
        default:
            member.method = procedure;
            break;
        }
        definition.members.push_back(std::move(member));
        id = int32_t(definition.members.size());
        definition.memberIds.emplace(procedure->key, id);
    }
    if (header.isDefault) {
        if (definition.defaultMember >= 0 && definition.defaultMember != id)
            m_errors.push_back({ MultipleDefaults, position });
        else
            definition.defaultMember = id;
    }
    if (header.kind == ProcedureKind::Sub && (initialize || terminate))
        (initialize ? definition.initialize : definition.terminate) = definition.members[size_t(id - 1)].method;
    return true;
}

} // namespace plat::script

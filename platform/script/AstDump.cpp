// Dumps of the syntax tree as S-expressions: (assign x (+ 1 2)).
#include "platform/script/AstStatements.h"
#include "platform/script/Program.h"
#include "platform/script/ScriptText.h"

namespace plat::script {

namespace {

void dumpList(const ExpressionList& list, std::u16string& out)
{
    for (const auto& item : list) {
        out += u' ';
        item->dump(out);
    }
}

} // namespace

void dumpBlock(const StatementList& statements, std::u16string& out)
{
    out += u"(block";
    for (const auto& statement : statements) {
        out += u' ';
        statement->dump(out);
    }
    out += u')';
}

std::u16string_view operatorName(BinaryOperator operation)
{
    switch (operation) {
    case BinaryOperator::Add:
        return u"+";
    case BinaryOperator::Subtract:
        return u"-";
    case BinaryOperator::Multiply:
        return u"*";
    case BinaryOperator::Divide:
        return u"/";
    case BinaryOperator::IntegerDivide:
        return u"\\";
    case BinaryOperator::Modulo:
        return u"mod";
    case BinaryOperator::Power:
        return u"^";
    case BinaryOperator::Concatenate:
        return u"&";
    case BinaryOperator::Equal:
        return u"=";
    case BinaryOperator::NotEqual:
        return u"<>";
    case BinaryOperator::Less:
        return u"<";
    case BinaryOperator::Greater:
        return u">";
    case BinaryOperator::LessEqual:
        return u"<=";
    case BinaryOperator::GreaterEqual:
        return u">=";
    case BinaryOperator::And:
        return u"and";
    case BinaryOperator::Or:
        return u"or";
    case BinaryOperator::Xor:
        return u"xor";
    case BinaryOperator::Eqv:
        return u"eqv";
    case BinaryOperator::Imp:
        return u"imp";
    case BinaryOperator::Is:
        return u"is";
    }
    return u"?";
}

void LiteralExpression::dump(std::u16string& out) const
{
    switch (m_value.type()) {
    case VarType::String:
        out += u'"';
        out += m_value.text();
        out += u'"';
        return;
    case VarType::Empty:
        out += u"Empty";
        return;
    case VarType::Null:
        out += u"Null";
        return;
    case VarType::Object:
        out += u"Nothing";
        return;
    case VarType::Integer:
        out += u"%";
        break;
    case VarType::Long:
        out += u"&";
        break;
    case VarType::Date:
        out += u"#";
        break;
    default:
        break;
    }
    out += toText(m_value);
}

void NameExpression::dump(std::u16string& out) const { out += m_name; }

void MemberExpression::dump(std::u16string& out) const
{
    out += u"(. ";
    if (m_object)
        m_object->dump(out);
    else
        out += u"with";
    out += u' ';
    out += m_member;
    out += u')';
}

void CallExpression::dump(std::u16string& out) const
{
    out += u"(call ";
    m_target->dump(out);
    dumpList(m_arguments, out);
    out += u')';
}

void ParenExpression::dump(std::u16string& out) const
{
    out += u"(paren ";
    m_inner->dump(out);
    out += u')';
}

void UnaryExpression::dump(std::u16string& out) const
{
    out += m_operation == UnaryOperator::Not ? u"(not " : (m_operation == UnaryOperator::Negate ? u"(neg " : u"(pos ");
    m_operand->dump(out);
    out += u')';
}

void NewExpression::dump(std::u16string& out) const
{
    out += u"(new ";
    out += m_name;
    out += u')';
}

void BinaryExpression::dump(std::u16string& out) const
{
    out += u'(';
    out += operatorName(m_operation);
    out += u' ';
    m_left->dump(out);
    out += u' ';
    m_right->dump(out);
    out += u')';
}

void CallStatement::dump(std::u16string& out) const
{
    out += u"(callsub ";
    m_target->dump(out);
    dumpList(m_arguments, out);
    out += u')';
}

void AssignStatement::dump(std::u16string& out) const
{
    out += m_isSet ? u"(set " : u"(assign ";
    m_target->dump(out);
    out += u' ';
    m_value->dump(out);
    out += u')';
}

void DeclarationStatement::dump(std::u16string& out) const
{
    switch (m_kind) {
    case DeclarationKind::Dim:
        out += u"(dim";
        break;
    case DeclarationKind::ReDim:
        out += u"(redim";
        break;
    case DeclarationKind::ReDimPreserve:
        out += u"(redim-preserve";
        break;
    case DeclarationKind::Const:
        out += u"(const";
        break;
    case DeclarationKind::Erase:
        out += u"(erase";
        break;
    }
    for (const auto& declaration : m_declarations) {
        out += u' ';
        if (declaration.isArray || declaration.value) {
            out += u'(';
            declaration.name->dump(out);
            dumpList(declaration.bounds, out);
            if (declaration.value) {
                out += u' ';
                declaration.value->dump(out);
            }
            out += u')';
        } else {
            declaration.name->dump(out);
        }
    }
    out += u')';
}

void IfStatement::dump(std::u16string& out) const
{
    out += u"(if";
    for (const auto& branch : m_branches) {
        out += u' ';
        branch.condition->dump(out);
        out += u' ';
        dumpBlock(branch.body, out);
    }
    if (!m_else.empty()) {
        out += u" else ";
        dumpBlock(m_else, out);
    }
    out += u')';
}

void SelectStatement::dump(std::u16string& out) const
{
    out += u"(select ";
    m_subject->dump(out);
    for (const auto& clause : m_clauses) {
        out += u" (case";
        for (const auto& test : clause.tests) {
            out += u' ';
            test->dump(out);
        }
        out += u' ';
        dumpBlock(clause.body, out);
        out += u')';
    }
    if (m_hasElse) {
        out += u" (else ";
        dumpBlock(m_else, out);
        out += u')';
    }
    out += u')';
}

void ForStatement::dump(std::u16string& out) const
{
    out += u"(for ";
    m_counter->dump(out);
    out += u' ';
    m_from->dump(out);
    out += u' ';
    m_to->dump(out);
    if (m_step) {
        out += u" step ";
        m_step->dump(out);
    }
    out += u' ';
    dumpBlock(m_body, out);
    out += u')';
}

void ForEachStatement::dump(std::u16string& out) const
{
    out += u"(foreach ";
    m_element->dump(out);
    out += u' ';
    m_collection->dump(out);
    out += u' ';
    dumpBlock(m_body, out);
    out += u')';
}

void LoopStatement::dump(std::u16string& out) const
{
    out += u"(do";
    if (m_test != Test::None) {
        out += m_test == Test::Before ? u" before " : u" after ";
        out += m_until ? u"until " : u"while ";
        m_condition->dump(out);
    }
    out += u' ';
    dumpBlock(m_body, out);
    out += u')';
}

void ExitStatement::dump(std::u16string& out) const
{
    switch (m_flow) {
    case Flow::ExitDo:
        out += u"(exit do)";
        break;
    case Flow::ExitFor:
        out += u"(exit for)";
        break;
    default:
        out += u"(exit procedure)";
        break;
    }
}

void WithStatement::dump(std::u16string& out) const
{
    out += u"(with ";
    m_object->dump(out);
    out += u' ';
    dumpBlock(m_body, out);
    out += u')';
}

void OnErrorStatement::dump(std::u16string& out) const
{
    out += m_resumeNext ? u"(on-error resume-next)" : u"(on-error goto-0)";
}

void Procedure::dump(std::u16string& out) const
{
    static constexpr std::u16string_view kinds[] = { u"(sub ", u"(function ", u"(property-get ", u"(property-let ",
        u"(property-set " };
    out += kinds[size_t(kind)];
    out += name;
    out += u" (";
    for (size_t index = 0; index < parameters.size(); ++index) {
        if (index)
            out += u' ';
        if (!parameters[index].byReference)
            out += u"byval ";
        out += parameters[index].name;
    }
    out += u") ";
    dumpBlock(body, out);
    out += u')';
}

void ClassDefinition::dump(std::u16string& out) const
{
    out += u"(class ";
    out += name;
    for (size_t index = 0; index < members.size(); ++index) {
        const ClassMember& member = members[index];
        out += u"\n  ";
        if (!member.isPublic)
            out += u"private ";
        if (defaultMember == int32_t(index + 1))
            out += u"default ";
        if (member.field >= 0) {
            out += u"(field ";
            out += member.name;
            if (fields[size_t(member.field)].isArray) {
                out += u" (";
                for (size_t bound = 0; bound < fields[size_t(member.field)].bounds.size(); ++bound) {
                    if (bound)
                        out += u' ';
                    out += toUtf16(std::to_string(fields[size_t(member.field)].bounds[bound]));
                }
                out += u')';
            }
            out += u')';
            continue;
        }
        for (const auto* procedure : { &member.method, &member.getter, &member.letter, &member.setter }) {
            if (*procedure)
                (*procedure)->dump(out);
        }
    }
    out += u')';
}

std::u16string Module::dump() const
{
    std::u16string out;
    for (const auto& definition : classes) {
        definition->dump(out);
        out += u'\n';
    }
    for (const auto& procedure : procedures) {
        procedure->dump(out);
        out += u'\n';
    }
    dumpBlock(statements, out);
    return out;
}

std::u16string SourceText::lineText(int32_t line) const
{
    int32_t current = 1;
    size_t start = 0;
    while (current < line && start < text.size()) {
        size_t next = text.find_first_of(u"\r\n", start);
        if (next == std::u16string::npos)
            return {};
        start = next + ((text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n') ? 2 : 1);
        ++current;
    }
    if (current != line)
        return {};
    size_t end = text.find_first_of(u"\r\n", start);
    return text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

} // namespace plat::script

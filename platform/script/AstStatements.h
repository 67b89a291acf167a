// Statement nodes of the syntax tree (see Ast.h for the design).
#pragma once

#include "platform/script/Ast.h"

namespace plat::script {

// A call written as a statement: `Foo a, b`, `Call Foo(a, b)`, `obj.Method x`.
class CallStatement : public Statement {
public:
    CallStatement(ExpressionPointer target, ExpressionList arguments)
        : m_target(std::move(target))
        , m_arguments(std::move(arguments))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    ExpressionPointer m_target;
    ExpressionList m_arguments;
};

class AssignStatement : public Statement {
public:
    AssignStatement(ExpressionPointer target, ExpressionPointer value, bool isSet);
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    // name = name & a & b ...: appends to the variable's text in place when nothing else holds
    // that text, so that a loop building a text takes time in proportion to its length. False
    // when the variable holds no text yet (the assignment then runs as any other).
    bool appendToText(Frame& frame);

    ExpressionPointer m_target;
    ExpressionPointer m_value;
    bool m_isSet;
    // The target's kind, found once.
    NameExpression* m_name = nullptr;
    CallExpression* m_call = nullptr;
    MemberExpression* m_member = nullptr;
    std::vector<Expression*> m_appended; // a, b ... of name = name & a & b, in order
};

struct Declaration {
    std::unique_ptr<NameExpression> name;
    ExpressionList bounds; // upper bounds of an array; empty for a scalar
    bool isArray = false; // written with parentheses (`Dim a()` is a dynamic array)
    ExpressionPointer value; // Const only
};

enum class DeclarationKind : uint8_t { Dim, ReDim, ReDimPreserve, Const, Erase };

class DeclarationStatement : public Statement {
public:
    DeclarationStatement(DeclarationKind kind, std::vector<Declaration> declarations)
        : m_kind(kind)
        , m_declarations(std::move(declarations))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;
    DeclarationKind kind() const { return m_kind; }
    const std::vector<Declaration>& declarations() const { return m_declarations; }

private:
    DeclarationKind m_kind;
    std::vector<Declaration> m_declarations;
};

struct ConditionalBlock {
    ExpressionPointer condition;
    StatementList body;
};

class IfStatement : public Statement {
public:
    IfStatement(std::vector<ConditionalBlock> branches, StatementList elseBody)
        : m_branches(std::move(branches))
        , m_else(std::move(elseBody))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    std::vector<ConditionalBlock> m_branches;
    StatementList m_else;
};

// `Case a, b, c`: the language's Case takes a list of expressions (no ranges, no Is).
struct CaseClause {
    ExpressionList tests;
    StatementList body;
};

class SelectStatement : public Statement {
public:
    SelectStatement(ExpressionPointer subject, std::vector<CaseClause> clauses, StatementList elseBody, bool hasElse)
        : m_subject(std::move(subject))
        , m_clauses(std::move(clauses))
        , m_else(std::move(elseBody))
        , m_hasElse(hasElse)
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:

    ExpressionPointer m_subject;
    std::vector<CaseClause> m_clauses;
    StatementList m_else;
    bool m_hasElse;
};

class ForStatement : public Statement {
public:
    ForStatement(std::unique_ptr<NameExpression> counter, ExpressionPointer from, ExpressionPointer to,
        ExpressionPointer step, StatementList body)
        : m_counter(std::move(counter))
        , m_from(std::move(from))
        , m_to(std::move(to))
        , m_step(std::move(step))
        , m_body(std::move(body))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    std::unique_ptr<NameExpression> m_counter;
    ExpressionPointer m_from;
    ExpressionPointer m_to;
    ExpressionPointer m_step;
    StatementList m_body;
};

class ForEachStatement : public Statement {
public:
    ForEachStatement(std::unique_ptr<NameExpression> element, ExpressionPointer collection, StatementList body)
        : m_element(std::move(element))
        , m_collection(std::move(collection))
        , m_body(std::move(body))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    std::unique_ptr<NameExpression> m_element;
    ExpressionPointer m_collection;
    StatementList m_body;
};

// Do/Loop in all its forms and While/Wend.
class LoopStatement : public Statement {
public:
    enum class Test : uint8_t { None, Before, After };
    LoopStatement(Test test, bool until, ExpressionPointer condition, StatementList body)
        : m_test(test)
        , m_until(until)
        , m_condition(std::move(condition))
        , m_body(std::move(body))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    bool shouldContinue(Frame& frame);
    Test m_test;
    bool m_until;
    ExpressionPointer m_condition;
    StatementList m_body;
};

class ExitStatement : public Statement {
public:
    explicit ExitStatement(Flow flow)
        : m_flow(flow)
    {
    }
    Flow execute(Frame&) override { return m_flow; }
    void dump(std::u16string& out) const override;

private:
    Flow m_flow;
};

class WithStatement : public Statement {
public:
    WithStatement(ExpressionPointer object, StatementList body)
        : m_object(std::move(object))
        , m_body(std::move(body))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    ExpressionPointer m_object;
    StatementList m_body;
};

// Stop: a breakpoint for a debugger; with none attached it does nothing. A Sub or host member
// named Stop is called instead, as scripts written for such hosts expect.
class StopStatement : public Statement {
public:
    explicit StopStatement(std::unique_ptr<NameExpression> name)
        : m_name(std::move(name))
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override { out += u"(stop)"; }

private:
    std::unique_ptr<NameExpression> m_name;
};

class OnErrorStatement : public Statement {
public:
    explicit OnErrorStatement(bool resumeNext)
        : m_resumeNext(resumeNext)
    {
    }
    Flow execute(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    bool m_resumeNext;
};

} // namespace plat::script

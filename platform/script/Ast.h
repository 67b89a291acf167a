// The syntax tree. Expressions `evaluate` to a Value, statements `execute` and tell their block
// how control leaves them (Flow); every node can `dump` itself as one S-expression, which the
// parser tests compare. Names are resolved on first use and cached: a procedure's own variables
// by slot number, the script's globals by pointer (valid while the interpreter's name
// generation is unchanged), everything else (host items) again on every access.
#pragma once

#include "platform/script/ScriptError.h"
#include "platform/script/Value.h"
#include "platform/script/ValueOps.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace plat::script {

class Frame;
class Interpreter;
struct Procedure;
class Expression;
class Statement;

class Node {
public:
    virtual ~Node() = default;
    virtual void dump(std::u16string& out) const = 0;
    ErrorPosition position;
};

// Frees a node. A tree is freed node by node, recursively, as deep as it nests: near the end of
// the stack the rest is freed on a new stack segment (ScriptStack.h), as it is parsed and run.
void deleteNode(Node* node);

// The deleter of the pointers that own nodes (ExpressionPointer, StatementPointer).
template <class Base>
struct NodeDeleter {
    constexpr NodeDeleter() noexcept = default;
    template <class Derived>
        requires std::is_convertible_v<Derived*, Base*>
    NodeDeleter(const std::default_delete<Derived>&) noexcept
    {
    }
    void operator()(Base* node) const { deleteNode(node); }
};

} // namespace plat::script

// Every owner of an expression or a statement frees it through deleteNode, also one made by
// std::make_unique.
template <>
struct std::default_delete<plat::script::Expression> : plat::script::NodeDeleter<plat::script::Expression> {
    using NodeDeleter::NodeDeleter;
};
template <>
struct std::default_delete<plat::script::Statement> : plat::script::NodeDeleter<plat::script::Statement> {
    using NodeDeleter::NodeDeleter;
};

namespace plat::script {

class Expression : public Node {
public:
    virtual Value evaluate(Frame& frame) = 0;
    // The variable the expression names, for by-reference passing; null when it names none.
    virtual Value* storage(Frame& frame) { return nullptr; }
    // A literal (number, text, Boolean or date, signed or in parentheses): it keeps its type when
    // compared, the other side is converted to it.
    virtual bool isLiteral() const { return false; }
    // The value of a literal, signed or in parentheses, known without running anything.
    virtual std::optional<Value> constantValue() const { return std::nullopt; }
};
using ExpressionPointer = std::unique_ptr<Expression>;
using ExpressionList = std::vector<ExpressionPointer>;

enum class Flow : uint8_t { Normal, ExitDo, ExitFor, ExitProcedure };

class Statement : public Node {
public:
    virtual Flow execute(Frame& frame) = 0;
};
using StatementPointer = std::unique_ptr<Statement>;
using StatementList = std::vector<StatementPointer>;

// Runs statements in order with the loop guard, On Error Resume Next and error positions.
Flow executeBlock(const StatementList& statements, Frame& frame);
void dumpBlock(const StatementList& statements, std::u16string& out);

// ---- Expressions ----

class LiteralExpression : public Expression {
public:
    LiteralExpression(Value value, bool numericLiteral)
        : m_value(std::move(value))
        , m_numeric(numericLiteral)
        , m_typed(m_value.isNumber() || m_value.isString() || m_value.type() == VarType::Boolean)
    {
    }
    Value evaluate(Frame&) override { return m_value; }
    bool isLiteral() const override { return m_typed; }
    bool isNumericLiteral() const { return m_numeric; }
    std::optional<Value> constantValue() const override { return m_value; }
    void dump(std::u16string& out) const override;
    const Value& value() const { return m_value; }

private:
    Value m_value;
    bool m_numeric;
    bool m_typed;
};

// Where a name was found, cached in the node between runs.
enum class NameKind : uint8_t { Unresolved, Local, Global, Dynamic };

class NameExpression : public Expression {
public:
    NameExpression(std::u16string name, std::u16string key)
        : m_name(std::move(name))
        , m_key(std::move(key))
    {
    }
    Value evaluate(Frame& frame) override;
    Value* storage(Frame& frame) override;
    void dump(std::u16string& out) const override;
    // Stores a value into the variable the name stands for (creating it where allowed).
    void assign(Frame& frame, Value value, bool isSet);
    // The variable's storage, created when the name is undefined and not under Option Explicit.
    Value* variable(Frame& frame, bool create);

    const std::u16string& name() const { return m_name; }
    const std::u16string& key() const { return m_key; }

    // Filled when the enclosing procedure is complete.
    int32_t localSlot = -1; // a declared local or parameter
    int32_t implicitSlot = -1; // where an undeclared name lives as an implicit local
    int32_t classMember = -1; // in a class's method: the member of `Me` the name stands for
    bool constantLocal = false;
    // Global cache.
    uint64_t generation = ~uint64_t(0);
    Value* global = nullptr;
    bool globalConstant = false;

private:
    std::u16string m_name;
    std::u16string m_key;
};

// `object.member`, or `.member` inside With when `object` is null.
class MemberExpression : public Expression {
public:
    MemberExpression(ExpressionPointer object, std::u16string member)
        : m_object(std::move(object))
        , m_member(std::move(member))
    {
    }
    Value evaluate(Frame& frame) override;
    void dump(std::u16string& out) const override;
    // The object the member belongs to.
    Value target(Frame& frame);
    const std::u16string& member() const { return m_member; }
    // How the script names that object ("Zer", "a.b", "Me"); empty when it names none (inside
    // With, or an expression that is no name).
    std::u16string objectName() const;

private:
    ExpressionPointer m_object;
    std::u16string m_member;
};

// `target(arguments)`: a call, an array element or an object's default member.
class CallExpression : public Expression {
public:
    CallExpression(ExpressionPointer target, ExpressionList arguments)
        : m_target(std::move(target))
        , m_arguments(std::move(arguments))
    {
    }
    Value evaluate(Frame& frame) override;
    Value* storage(Frame& frame) override;
    void dump(std::u16string& out) const override;
    void assign(Frame& frame, Value value, bool isSet);
    Expression* target() const { return m_target.get(); }
    ExpressionList& arguments() { return m_arguments; }
    const ExpressionList& arguments() const { return m_arguments; }
    ExpressionPointer releaseTarget() { return std::move(m_target); }
    // Array element storage when the target is an array variable; null otherwise.
    Value* elementStorage(Frame& frame);

private:
    ExpressionPointer m_target;
    ExpressionList m_arguments;
};

// A parenthesised expression: an argument written as (x) is passed by value.
class ParenExpression : public Expression {
public:
    explicit ParenExpression(ExpressionPointer inner)
        : m_inner(std::move(inner))
    {
    }
    Value evaluate(Frame& frame) override { return m_inner->evaluate(frame); }
    bool isLiteral() const override { return m_inner->isLiteral(); }
    std::optional<Value> constantValue() const override { return m_inner->constantValue(); }
    void dump(std::u16string& out) const override;
    Expression* inner() const { return m_inner.get(); }
    ExpressionPointer releaseInner() { return std::move(m_inner); }

private:
    ExpressionPointer m_inner;
};

// An argument left out: `Call f(1, , 3)`.
class MissingExpression : public Expression {
public:
    Value evaluate(Frame&) override { return Value::missing(); }
    void dump(std::u16string& out) const override { out += u"missing"; }
};

enum class UnaryOperator : uint8_t { Negate, Plus, Not };

class UnaryExpression : public Expression {
public:
    UnaryExpression(UnaryOperator operation, ExpressionPointer operand)
        : m_operation(operation)
        , m_operand(std::move(operand))
    {
    }
    Value evaluate(Frame& frame) override;
    bool isLiteral() const override
    {
        return m_operation != UnaryOperator::Not && m_operand->isLiteral() && m_operand->constantValue()
            && m_operand->constantValue()->isNumber();
    }
    std::optional<Value> constantValue() const override;
    void dump(std::u16string& out) const override;

private:
    UnaryOperator m_operation;
    ExpressionPointer m_operand;
};

class BinaryExpression : public Expression {
public:
    BinaryExpression(BinaryOperator operation, ExpressionPointer left, ExpressionPointer right)
        : m_operation(operation)
        , m_left(std::move(left))
        , m_right(std::move(right))
        , m_leftLiteral(m_left->isLiteral())
        , m_rightLiteral(m_right->isLiteral())
    {
    }
    Value evaluate(Frame& frame) override;
    void dump(std::u16string& out) const override;
    BinaryOperator operation() const { return m_operation; }
    Expression* left() const { return m_left.get(); }
    Expression* right() const { return m_right.get(); }

private:
    BinaryOperator m_operation;
    ExpressionPointer m_left;
    ExpressionPointer m_right;
    bool m_leftLiteral;
    bool m_rightLiteral;
};

// `Me`: the instance a class's method runs for.
class MeExpression : public Expression {
public:
    Value evaluate(Frame& frame) override;
    void dump(std::u16string& out) const override { out += u"Me"; }
};

// `New Name`: a new instance of one of the script's classes.
class NewExpression : public Expression {
public:
    NewExpression(std::u16string name, std::u16string key)
        : m_name(std::move(name))
        , m_key(std::move(key))
    {
    }
    Value evaluate(Frame& frame) override;
    void dump(std::u16string& out) const override;

private:
    std::u16string m_name;
    std::u16string m_key;
};

std::u16string_view operatorName(BinaryOperator operation);

} // namespace plat::script

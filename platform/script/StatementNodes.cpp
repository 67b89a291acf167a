// Execution of statements.
#include "platform/script/AstStatements.h"
#include "platform/script/ErrObject.h"
#include "platform/script/Interpreter.h"

#include <new>

namespace plat::script {

namespace {

void setErrorPosition(ScriptError& error, ErrorPosition position, const Frame& frame)
{
    if (frame.source)
        error.setPosition(position, frame.source->startLine, frame.source->lineText(position.line), frame.source->context);
    else
        error.setPosition(position, 0, {});
}

// Under On Error Resume Next an error in a statement's header (a loop's condition or bounds, a
// Case expression, the object of With) is recorded and the statement goes on into its body, as
// the next statement after the failing one is the body's first. True when it was resumed.
bool resumeIntoStatement(ScriptError& error, Frame& frame)
{
    if (error.isStop() || !frame.resumeNext)
        return false;
    frame.interpreter.recordError(error);
    return true;
}

// A loop whose header failed runs its body once, then leaves with `number` (unless the body
// itself leaves the loop).
Flow runOnceThenFail(const StatementList& body, Frame& frame, int32_t number)
{
    Flow flow = executeBlock(body, frame);
    if (flow == Flow::ExitFor)
        return Flow::Normal;
    if (flow != Flow::Normal)
        return flow;
    throw ScriptError(number);
}

} // namespace

Flow executeBlock(const StatementList& statements, Frame& frame)
{
    // Blocks nest in the statements that hold them; those look for room on the stack as they
    // start (needsNewStackSegment), not each pass of a loop.
    Interpreter& interpreter = frame.interpreter;
    for (const auto& statement : statements) {
        try {
            interpreter.tick();
            Flow flow = statement->execute(frame);
            if (flow != Flow::Normal)
                return flow;
        } catch (ScriptError& error) {
            if (!error.hasPosition())
                setErrorPosition(error, statement->position, frame);
            else if (frame.source)
                error.passStatement({ statement->position, frame.source->startLine, frame.source->context });
            if (error.isStop() || !frame.resumeNext)
                throw;
            interpreter.recordError(error);
        } catch (const std::bad_alloc&) {
            ScriptError error(OutOfMemory);
            setErrorPosition(error, statement->position, frame);
            if (!frame.resumeNext)
                throw error;
            interpreter.recordError(error);
        }
    }
    return Flow::Normal;
}

Flow CallStatement::execute(Frame& frame)
{
    invokeTarget(frame, m_target.get(), m_arguments, InvokeMethod, true);
    return Flow::Normal;
}

AssignStatement::AssignStatement(ExpressionPointer target, ExpressionPointer value, bool isSet)
    : m_target(std::move(target))
    , m_value(std::move(value))
    , m_isSet(isSet)
    , m_name(dynamic_cast<NameExpression*>(m_target.get()))
    , m_call(dynamic_cast<CallExpression*>(m_target.get()))
    , m_member(dynamic_cast<MemberExpression*>(m_target.get()))
{
    if (!m_name || m_isSet)
        return;
    std::vector<Expression*> parts;
    Expression* node = m_value.get();
    while (auto* binary = dynamic_cast<BinaryExpression*>(node)) {
        if (binary->operation() != BinaryOperator::Concatenate)
            break;
        parts.push_back(binary->right());
        node = binary->left();
    }
    auto* first = dynamic_cast<NameExpression*>(node);
    if (!parts.empty() && first && first->key() == m_name->key())
        m_appended.assign(parts.rbegin(), parts.rend());
}

bool AssignStatement::appendToText(Frame& frame)
{
    Value* variable = m_name->storage(frame);
    if (!variable || !variable->deref().isString() || variable->deref().hasOddByte())
        return false;
    // The variable is read before the parts, as the expression reads it.
    Value original = variable->deref();
    std::vector<Value> parts;
    parts.reserve(m_appended.size());
    std::u16string tail;
    bool plain = true;
    for (Expression* part : m_appended) {
        parts.push_back(primitive(part->evaluate(frame)));
        const Value& value = parts.back();
        if (value.hasOddByte())
            plain = false;
        else if (value.isString())
            tail += value.text();
        else if (!value.isNull())
            tail += toText(value);
    }
    Interpreter& interpreter = frame.interpreter;
    // A part may have run code that changed the variable: only the text it held is appended to.
    Value* target = m_name->storage(frame);
    if (plain && target && target->deref().sharesHeap(original)) {
        original = Value();
        Value& text = target->deref();
        interpreter.checkTextLength(text.text().size() + tail.size());
        if (text.appendText(tail))
            return true;
        original = text;
    }
    Value result = std::move(original);
    for (const Value& part : parts) {
        result = binaryOperation(BinaryOperator::Concatenate, result, part);
        interpreter.checkTextLength(result.text().size());
    }
    m_name->assign(frame, std::move(result), false);
    return true;
}

Flow AssignStatement::execute(Frame& frame)
{
    if (!m_appended.empty() && appendToText(frame))
        return Flow::Normal;
    Value value = m_value->evaluate(frame);
    if (m_isSet) {
        if (!value.deref().isObject())
            throw ScriptError(ObjectRequired);
        if (value.isReference())
            value = value.deref();
    } else if (value.isReference() || value.isObject() || value.isArray()) {
        // Let: an object gives its default value, an array is copied.
        value = primitive(value).copyForAssignment();
    }
    if (m_name) {
        m_name->assign(frame, std::move(value), m_isSet);
    } else if (m_call) {
        m_call->assign(frame, std::move(value), m_isSet);
    } else if (auto* member = m_member) {
        Value target = member->target(frame);
        if (!target.deref().isObject())
            throw ScriptError(ObjectRequired, member->objectName());
        auto object = target.deref().sharedObject();
        if (!object)
            throw ScriptError(ObjectVariableNotSet, member->objectName());
        auto id = object->memberId(member->member());
        if (!id)
            throw ScriptError(ObjectDoesNotSupportMember, member->member());
        object->invoke(*id, m_isSet ? InvokePutReference : InvokePut, std::span<Value>(&value, 1));
    } else {
        throw ScriptError(IllegalAssignment);
    }
    return Flow::Normal;
}

namespace {

// The shape of an array with these upper bounds (lower bounds 0), checked against the limits;
// its elements not yet made.
ArrayData arrayShape(Interpreter& interpreter, std::span<const int32_t> upperBounds, size_t& total)
{
    ArrayData shape;
    // Dim a(): a dynamic array not yet sized holds no element.
    uint64_t elements = upperBounds.empty() ? 0 : 1;
    for (int32_t upper : upperBounds) {
        if (upper < -1)
            throw ScriptError(SubscriptOutOfRange);
        uint64_t count = uint64_t(int64_t(upper) + 1);
        interpreter.checkArrayElements(count);
        elements *= count;
        interpreter.checkArrayElements(elements);
        shape.lowerBounds.push_back(0);
        shape.counts.push_back(int32_t(count));
    }
    total = size_t(elements);
    return shape;
}

} // namespace

std::shared_ptr<ArrayData> newArray(Interpreter& interpreter, std::span<const int32_t> upperBounds)
{
    size_t total = 0;
    auto array = std::make_shared<ArrayData>(arrayShape(interpreter, upperBounds, total));
    array->elements.resize(total);
    return array;
}

namespace {

std::vector<int32_t> evaluateBounds(Frame& frame, const ExpressionList& bounds)
{
    std::vector<int32_t> result;
    for (const auto& bound : bounds)
        result.push_back(toLong(bound->evaluate(frame)));
    return result;
}

// ReDim Preserve: only the last dimension may change, so the elements kept stay where they are
// (the first index varies fastest) and the array grows or shrinks at its end. An array held by
// its variable alone is resized in place, its elements moved, in amortised constant time an
// appended element. Otherwise (a host object holds it too, or the bounds' expressions gave the
// variable another value) the variable gets a new array with copies of the elements that fit.
void resizePreserving(Value& variable, const std::shared_ptr<ArrayData>& old, ArrayData shape, size_t total)
{
    if (old->counts.size() != shape.counts.size())
        throw ScriptError(SubscriptOutOfRange);
    for (size_t dimension = 0; dimension + 1 < shape.counts.size(); ++dimension) {
        if (old->counts[dimension] != shape.counts[dimension])
            throw ScriptError(SubscriptOutOfRange);
    }
    if (variable.arrayPointer() == old.get() && old.use_count() == 2) { // the variable and `old`
        old->lowerBounds = std::move(shape.lowerBounds);
        old->counts = std::move(shape.counts);
        old->elements.resize(total);
        return;
    }
    auto array = std::make_shared<ArrayData>(std::move(shape));
    array->elements.resize(total);
    std::copy_n(old->elements.begin(), std::min(old->elements.size(), total), array->elements.begin());
    variable = Value::array(std::move(array));
}

} // namespace

Flow DeclarationStatement::execute(Frame& frame)
{
    Interpreter& interpreter = frame.interpreter;
    for (const auto& declaration : m_declarations) {
        NameExpression& name = *declaration.name;
        switch (m_kind) {
        case DeclarationKind::Dim: {
            Value* variable = name.variable(frame, true);
            if (!variable)
                throw ScriptError(NameRedefined, name.name());
            if (!declaration.isArray)
                break;
            auto array = newArray(interpreter, evaluateBounds(frame, declaration.bounds));
            array->fixed = !declaration.bounds.empty();
            variable->deref() = Value::array(std::move(array));
            break;
        }
        case DeclarationKind::ReDim:
        case DeclarationKind::ReDimPreserve: {
            Value* variable = name.variable(frame, true);
            if (!variable)
                throw ScriptError(IllegalAssignment, name.name());
            Value& target = variable->deref();
            std::shared_ptr<ArrayData> old = target.sharedArray();
            if (old && (old->fixed || old->locks > 0))
                throw ScriptError(ArrayFixedOrLocked, name.name());
            if (m_kind == DeclarationKind::ReDimPreserve && old && !old->counts.empty()) {
                size_t total = 0;
                ArrayData shape = arrayShape(interpreter, evaluateBounds(frame, declaration.bounds), total);
                resizePreserving(target, old, std::move(shape), total);
                break;
            }
            target = Value::array(newArray(interpreter, evaluateBounds(frame, declaration.bounds)));
            break;
        }
        case DeclarationKind::Erase: {
            Value* variable = name.variable(frame, false);
            if (!variable || !variable->deref().isArray())
                throw ScriptError(TypeMismatch, name.name());
            ArrayData* array = variable->deref().arrayPointer();
            if (array->locks > 0)
                throw ScriptError(ArrayFixedOrLocked, name.name());
            if (array->fixed) {
                for (auto& element : array->elements)
                    element = Value();
            } else {
                variable->deref() = Value::array(std::make_shared<ArrayData>());
            }
            break;
        }
        case DeclarationKind::Const: {
            // Nothing is a constant's value too (TypeName answers "Nothing"); it has no default value.
            Value value = declaration.value->evaluate(frame);
            value = value.deref().isNothing() ? Value::nothing() : primitive(value);
            if (name.localSlot >= 0)
                frame.slots[size_t(name.localSlot)] = std::move(value);
            else
                *interpreter.defineGlobal(name.key(), true) = std::move(value);
            break;
        }
        }
    }
    return Flow::Normal;
}

Flow IfStatement::execute(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return execute(frame); });
    for (const auto& branch : m_branches) {
        bool taken;
        try {
            taken = isTrue(branch.condition->evaluate(frame));
        } catch (ScriptError& error) {
            // Under On Error Resume Next a failing condition goes on with the next statement,
            // which is the first one of its branch.
            if (!resumeIntoStatement(error, frame))
                throw;
            taken = true;
        }
        if (taken)
            return executeBlock(branch.body, frame);
    }
    return executeBlock(m_else, frame);
}

Flow SelectStatement::execute(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return execute(frame); });
    Value subject = primitive(m_subject->evaluate(frame));
    bool subjectLiteral = m_subject->isLiteral();
    for (const auto& clause : m_clauses) {
        for (const auto& test : clause.tests) {
            bool matched = false;
            try {
                matched = compareValues(subject, test->evaluate(frame), false, subjectLiteral, test->isLiteral()) == 0;
            } catch (ScriptError& error) {
                // A failing Case expression takes its branch under On Error Resume Next.
                if (!resumeIntoStatement(error, frame))
                    throw;
                matched = true;
            }
            if (matched)
                return executeBlock(clause.body, frame);
        }
    }
    if (m_hasElse)
        return executeBlock(m_else, frame);
    return Flow::Normal;
}

Flow ForStatement::execute(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return execute(frame); });
    Value start;
    Value end;
    Value step;
    try {
        start = primitive(m_from->evaluate(frame));
        end = primitive(m_to->evaluate(frame));
        step = m_step ? primitive(m_step->evaluate(frame)) : Value::integer(1);
        if (start.isString())
            start = Value::real(toDouble(start));
        if (end.isString() || end.isEmpty())
            end = Value::real(toDouble(end));
        if (step.isString())
            step = Value::real(toDouble(step));
        if (start.isNull() || end.isNull() || step.isNull())
            throw ScriptError(InvalidUseOfNull);
    } catch (ScriptError& error) {
        // Under On Error Resume Next: the body once, the counter unchanged, then error 92.
        if (!resumeIntoStatement(error, frame))
            throw;
        return runOnceThenFail(m_body, frame, ForLoopNotInitialized);
    }
    bool descending = toDouble(step) < 0;
    Value* counter = m_counter->variable(frame, true);
    if (!counter)
        throw ScriptError(InvalidForVariable, m_counter->name());
    counter->deref() = start;
    while (true) {
        int order = compareValues(counter->deref(), end);
        if (order == 2 || (descending ? order < 0 : order > 0))
            break;
        Flow flow = executeBlock(m_body, frame);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        counter = m_counter->variable(frame, true);
        counter->deref() = binaryOperation(BinaryOperator::Add, counter->deref(), step);
        frame.interpreter.tick(); // an empty body still counts against the loop guard
    }
    return Flow::Normal;
}

Flow ForEachStatement::execute(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return execute(frame); });
    std::vector<Value> elements;
    try {
        Value collection = m_collection->evaluate(frame).deref();
        if (collection.isArray()) {
            elements = collection.arrayPointer()->elements;
        } else if (collection.isObject()) {
            if (!collection.objectPointer())
                throw ScriptError(ObjectVariableNotSet);
            auto found = collection.objectPointer()->elements();
            if (!found)
                throw ScriptError(ObjectNotACollection);
            elements = std::move(*found);
        } else {
            throw ScriptError(ObjectNotACollection);
        }
    } catch (ScriptError& error) {
        // Under On Error Resume Next: the body once, the element unchanged, then error 451.
        if (!resumeIntoStatement(error, frame))
            throw;
        return runOnceThenFail(m_body, frame, ObjectNotACollection);
    }
    for (auto& element : elements) {
        Value* variable = m_element->variable(frame, true);
        if (!variable)
            throw ScriptError(InvalidForVariable, m_element->name());
        // An element that is an array is the loop variable's own copy, not the one in the collection.
        variable->deref() = element.isArray() ? element.copyForAssignment() : std::move(element);
        Flow flow = executeBlock(m_body, frame);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        frame.interpreter.tick();
    }
    return Flow::Normal;
}

bool LoopStatement::shouldContinue(Frame& frame)
{
    bool value;
    try {
        value = isTrue(m_condition->evaluate(frame));
    } catch (ScriptError& error) {
        // A failing Do While, Do Until or While condition runs the body under On Error Resume
        // Next; a failing Loop While or Loop Until goes on after the loop, its next statement.
        if (m_test != Test::Before || !resumeIntoStatement(error, frame))
            throw;
        return true;
    }
    return m_until ? !value : value;
}

Flow LoopStatement::execute(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return execute(frame); });
    Interpreter& interpreter = frame.interpreter;
    while (true) {
        if (m_test == Test::Before && !shouldContinue(frame))
            break;
        Flow flow = executeBlock(m_body, frame);
        if (flow == Flow::ExitDo)
            break;
        if (flow != Flow::Normal)
            return flow;
        if (m_test == Test::After && !shouldContinue(frame))
            break;
        interpreter.tick(); // an empty body still counts against the loop guard
    }
    return Flow::Normal;
}

Flow WithStatement::execute(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return execute(frame); });
    Value object;
    try {
        object = m_object->evaluate(frame).deref();
    } catch (ScriptError& error) {
        // Under On Error Resume Next the body runs, with no object to refer to.
        if (!resumeIntoStatement(error, frame))
            throw;
    }
    frame.withObjects.push_back(std::move(object));
    struct Pop {
        Frame& frame;
        ~Pop() { frame.withObjects.pop_back(); }
    } pop { frame };
    return executeBlock(m_body, frame);
}

Flow StopStatement::execute(Frame& frame)
{
    Resolution resolution = frame.interpreter.resolve(frame, *m_name);
    if (resolution.kind == Resolution::Kind::Procedure || resolution.kind == Resolution::Kind::External) {
        ExpressionList none;
        invokeTarget(frame, m_name.get(), none, InvokeMethod, true);
    }
    return Flow::Normal;
}

Flow OnErrorStatement::execute(Frame& frame)
{
    frame.resumeNext = m_resumeNext;
    frame.interpreter.err().clear();
    return Flow::Normal;
}

} // namespace plat::script

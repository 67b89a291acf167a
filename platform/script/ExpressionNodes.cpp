// Evaluation of expressions: names, members, calls and element access, operators.
#include "platform/script/Ast.h"
#include "platform/script/Builtins.h"
#include "platform/script/ClassInstance.h"
#include "platform/script/Interpreter.h"
#include "platform/script/RegExpObjects.h"
#include "platform/script/ScriptText.h"

namespace plat::script {

void deleteNode(Node* node)
{
    withStackRoom(currentStackRegion(), [&] { delete node; });
}

namespace {

// Arguments of a call with the bookkeeping for array elements passed by reference: the
// element is copied to a temporary and written back after the call.
struct ArgumentPack {
    std::vector<Value> values;
    std::vector<Value> temporaries;
    struct WriteBack {
        std::shared_ptr<ArrayData> array;
        std::vector<int32_t> indices;
        size_t temporary;
    };
    std::vector<WriteBack> writeBacks;

    void finish()
    {
        for (auto& back : writeBacks) {
            if (Value* element = back.array->element(back.indices))
                *element = temporaries[back.temporary];
            --back.array->locks;
        }
        writeBacks.clear();
    }
    ~ArgumentPack()
    {
        for (auto& back : writeBacks)
            --back.array->locks;
    }
};

std::vector<int32_t> evaluateIndices(Frame& frame, ExpressionList& arguments)
{
    std::vector<int32_t> indices;
    indices.reserve(arguments.size());
    for (auto& argument : arguments)
        indices.push_back(toLong(argument->evaluate(frame)));
    return indices;
}

void buildArguments(Frame& frame, ExpressionList& expressions, ArgumentPack& pack, bool byReference)
{
    pack.values.reserve(expressions.size());
    pack.temporaries.reserve(expressions.size());
    for (auto& expression : expressions) {
        if (byReference) {
            if (Value* storage = expression->storage(frame)) {
                pack.values.push_back(Value::reference(&storage->deref()));
                continue;
            }
            if (auto* call = dynamic_cast<CallExpression*>(expression.get())) {
                if (auto* name = dynamic_cast<NameExpression*>(call->target())) {
                    Value* variable = name->storage(frame);
                    if (variable && variable->deref().isArray()) {
                        auto array = variable->deref().sharedArray();
                        auto indices = evaluateIndices(frame, call->arguments());
                        Value* element = array->element(indices);
                        if (!element)
                            throw ScriptError(SubscriptOutOfRange);
                        // The callee changes its own copy of an array element, written back after.
                        pack.temporaries.push_back(element->copyForAssignment());
                        ++array->locks;
                        pack.writeBacks.push_back({ array, std::move(indices), pack.temporaries.size() - 1 });
                        pack.values.push_back(Value::reference(&pack.temporaries.back()));
                        continue;
                    }
                }
            }
        }
        Value value = expression->evaluate(frame);
        pack.values.push_back(value.isReference() ? value.deref() : std::move(value));
    }
}

Value callBuiltin(Frame& frame, const Builtin& builtin, ExpressionList& expressions, const std::u16string& name)
{
    if (expressions.size() < size_t(builtin.minimumArguments) || expressions.size() > size_t(builtin.maximumArguments))
        throw ScriptError(WrongNumberOfArguments, name);
    std::vector<Value> values;
    values.reserve(expressions.size());
    for (auto& expression : expressions)
        values.push_back(expression->evaluate(frame).deref());
    return builtin.function(frame.interpreter, values);
}

Value indexValue(Frame& frame, const Value& input, ExpressionList& arguments, uint16_t flags, bool statement)
{
    const Value& value = input.deref();
    if (value.isArray()) {
        if (arguments.empty())
            return statement ? Value() : value;
        auto indices = evaluateIndices(frame, arguments);
        Value* element = value.arrayPointer()->element(indices);
        if (!element)
            throw ScriptError(SubscriptOutOfRange);
        return *element;
    }
    if (value.isObject()) {
        ScriptObject* object = value.objectPointer();
        if (!object)
            throw ScriptError(ObjectVariableNotSet);
        auto keep = value.sharedObject();
        ArgumentPack pack;
        buildArguments(frame, arguments, pack, true);
        Value result = object->invoke(defaultMemberId, flags, pack.values);
        pack.finish();
        return result;
    }
    if (arguments.empty())
        return value;
    throw ScriptError(TypeMismatch);
}

Value invokeMember(Frame& frame, const std::shared_ptr<ScriptObject>& object, int32_t member, ExpressionList& arguments, uint16_t flags)
{
    ArgumentPack pack;
    buildArguments(frame, arguments, pack, true);
    Value result = object->invoke(member, flags, pack.values);
    pack.finish();
    return result;
}

// The object a value holds; `nameOf` gives how the script names it, for the error when it holds none.
template <typename NameOf>
std::shared_ptr<ScriptObject> requireObject(const Value& input, const NameOf& nameOf)
{
    const Value& value = input.deref();
    if (!value.isObject())
        throw ScriptError(ObjectRequired, nameOf());
    if (value.isNothing())
        throw ScriptError(ObjectVariableNotSet, nameOf());
    return value.sharedObject();
}

int32_t requireMember(ScriptObject& object, const std::u16string& member)
{
    auto id = object.memberId(member);
    if (!id)
        throw ScriptError(ObjectDoesNotSupportMember, member);
    return *id;
}

} // namespace

Value callProcedureWithArguments(Frame& frame, const std::shared_ptr<Procedure>& procedure, ExpressionList& expressions)
{
    if (expressions.size() != procedure->parameters.size())
        throw ScriptError(WrongNumberOfArguments, procedure->name);
    ArgumentPack pack;
    buildArguments(frame, expressions, pack, true);
    Value result = frame.interpreter.callProcedure(procedure, pack.values);
    pack.finish();
    return result;
}

Value invokeTarget(Frame& frame, Expression* target, ExpressionList& arguments, uint16_t flags, bool statement)
{
    Interpreter& interpreter = frame.interpreter;
    if (auto* name = dynamic_cast<NameExpression*>(target)) {
        // Inside Function F, F(...) calls F again; F alone is its result variable.
        if (frame.procedure && name->localSlot >= 0 && name->localSlot == frame.procedure->resultSlot
            && (!arguments.empty() || statement)) {
            if (frame.self) {
                if (auto id = frame.self->definition().findMember(name->key()))
                    return invokeMember(frame, frame.self->shared_from_this(), *id | privateAccess, arguments, flags);
            } else if (auto procedure = interpreter.findProcedure(name->key())) {
                return callProcedureWithArguments(frame, procedure, arguments);
            }
        }
        Resolution resolution = interpreter.resolve(frame, *name);
        switch (resolution.kind) {
        case Resolution::Kind::Variable:
            if (statement && arguments.empty() && !resolution.variable->deref().isObject())
                throw ScriptError(TypeMismatch, name->name());
            return indexValue(frame, *resolution.variable, arguments, flags, statement);
        case Resolution::Kind::Procedure:
            return callProcedureWithArguments(frame, resolution.procedure, arguments);
        case Resolution::Kind::Builtin:
            return callBuiltin(frame, *resolution.builtin, arguments, name->name());
        case Resolution::Kind::External: {
            auto& external = resolution.external;
            if (!external.object)
                throw ScriptError(ObjectVariableNotSet, name->name());
            if (external.member)
                return invokeMember(frame, external.object, *external.member, arguments, flags);
            if (arguments.empty() && !statement)
                return Value::object(external.object);
            return invokeMember(frame, external.object, defaultMemberId, arguments, flags);
        }
        case Resolution::Kind::Undefined:
            if (frame.optionExplicit && !statement && arguments.empty())
                throw ScriptError(VariableIsUndefined, name->name());
            throw ScriptError(TypeMismatch, name->name());
        }
    }
    if (auto* member = dynamic_cast<MemberExpression*>(target)) {
        auto object = requireObject(member->target(frame), [&] { return member->objectName(); });
        int32_t id = requireMember(*object, member->member());
        return invokeMember(frame, object, id, arguments, flags);
    }
    Value value = target->evaluate(frame);
    return indexValue(frame, value, arguments, flags, statement);
}

// ---- Names ----

Value NameExpression::evaluate(Frame& frame)
{
    if (localSlot >= 0)
        return frame.slots[size_t(localSlot)].deref();
    if (generation == frame.interpreter.generation() && global)
        return *global;
    Resolution resolution = frame.interpreter.resolve(frame, *this);
    switch (resolution.kind) {
    case Resolution::Kind::Variable:
        return resolution.variable->deref();
    case Resolution::Kind::Procedure: {
        ExpressionList none;
        return callProcedureWithArguments(frame, resolution.procedure, none);
    }
    case Resolution::Kind::Builtin: {
        ExpressionList none;
        return callBuiltin(frame, *resolution.builtin, none, m_name);
    }
    case Resolution::Kind::External:
        if (!resolution.external.member)
            return Value::object(resolution.external.object);
        return resolution.external.object->invoke(*resolution.external.member, InvokeGet | InvokeMethod, {});
    case Resolution::Kind::Undefined:
        return variable(frame, true)->deref();
    }
    return {};
}

Value* NameExpression::variable(Frame& frame, bool create)
{
    // What an earlier resolution found still holds (loop counters come here every iteration).
    if (localSlot >= 0)
        return &frame.slots[size_t(localSlot)];
    if (generation == frame.interpreter.generation() && global)
        return global;
    Resolution resolution = frame.interpreter.resolve(frame, *this);
    if (resolution.kind == Resolution::Kind::Variable)
        return resolution.variable;
    if (resolution.kind != Resolution::Kind::Undefined || !create)
        return nullptr;
    if (frame.optionExplicit)
        throw ScriptError(VariableIsUndefined, m_name);
    if (frame.procedure && implicitSlot >= 0 && size_t(implicitSlot) < frame.slots.size()) {
        frame.implicitCreated[size_t(implicitSlot)] = 1;
        return &frame.slots[size_t(implicitSlot)];
    }
    return frame.interpreter.defineGlobal(m_key, false);
}

Value* NameExpression::storage(Frame& frame)
{
    if (localSlot >= 0)
        return constantLocal ? nullptr : &frame.slots[size_t(localSlot)];
    Resolution resolution = frame.interpreter.resolve(frame, *this);
    if (resolution.kind == Resolution::Kind::Variable)
        return resolution.constant ? nullptr : resolution.variable;
    if (resolution.kind == Resolution::Kind::Undefined)
        return variable(frame, true);
    return nullptr;
}

void NameExpression::assign(Frame& frame, Value value, bool isSet)
{
    if (localSlot >= 0 && !constantLocal) {
        frame.slots[size_t(localSlot)].deref() = std::move(value);
        return;
    }
    if (generation == frame.interpreter.generation() && global && !globalConstant) {
        *global = std::move(value);
        return;
    }
    Resolution resolution = frame.interpreter.resolve(frame, *this);
    switch (resolution.kind) {
    case Resolution::Kind::Variable:
        if (resolution.constant)
            throw ScriptError(IllegalAssignment, m_name);
        resolution.variable->deref() = std::move(value);
        return;
    case Resolution::Kind::External:
        if (!resolution.external.member)
            throw ScriptError(IllegalAssignment, m_name);
        {
            Value argument = std::move(value);
            resolution.external.object->invoke(*resolution.external.member, isSet ? InvokePutReference : InvokePut,
                std::span<Value>(&argument, 1));
        }
        return;
    case Resolution::Kind::Undefined:
        variable(frame, true)->deref() = std::move(value);
        return;
    default:
        throw ScriptError(IllegalAssignment, m_name);
    }
}

// ---- Members and calls ----

Value MemberExpression::target(Frame& frame)
{
    if (!m_object) {
        if (frame.withObjects.empty())
            throw ScriptError(ObjectRequired, m_member);
        return frame.withObjects.back();
    }
    return m_object->evaluate(frame);
}

std::u16string MemberExpression::objectName() const
{
    // A call or an element names its object by what it is called on: f(1).x -> "f".
    const Expression* object = m_object.get();
    while (auto* call = dynamic_cast<const CallExpression*>(object))
        object = call->target();
    if (auto* name = dynamic_cast<const NameExpression*>(object))
        return name->name();
    if (auto* member = dynamic_cast<const MemberExpression*>(object)) {
        std::u16string outer = member->objectName();
        return outer.empty() ? member->member() : outer + u"." + member->member();
    }
    if (dynamic_cast<const MeExpression*>(object))
        return u"Me";
    return {};
}

Value MemberExpression::evaluate(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return evaluate(frame); });
    auto object = requireObject(target(frame), [&] { return objectName(); });
    int32_t id = requireMember(*object, m_member);
    return object->invoke(id, InvokeGet | InvokeMethod, {});
}

Value CallExpression::evaluate(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return evaluate(frame); });
    return invokeTarget(frame, m_target.get(), m_arguments, InvokeGet | InvokeMethod, false);
}

Value* CallExpression::elementStorage(Frame& frame)
{
    auto* name = dynamic_cast<NameExpression*>(m_target.get());
    if (!name)
        return nullptr;
    Value* variable = name->storage(frame);
    if (!variable || !variable->deref().isArray())
        return nullptr;
    auto indices = evaluateIndices(frame, m_arguments);
    Value* element = variable->deref().arrayPointer()->element(indices);
    if (!element)
        throw ScriptError(SubscriptOutOfRange);
    return element;
}

Value* CallExpression::storage(Frame& frame) { return nullptr; }

void CallExpression::assign(Frame& frame, Value value, bool isSet)
{
    if (auto* name = dynamic_cast<NameExpression*>(m_target.get())) {
        Resolution resolution = frame.interpreter.resolve(frame, *name);
        if (resolution.kind == Resolution::Kind::Variable) {
            Value& variable = resolution.variable->deref();
            if (variable.isArray()) {
                auto indices = evaluateIndices(frame, m_arguments);
                Value* element = variable.arrayPointer()->element(indices);
                if (!element)
                    throw ScriptError(SubscriptOutOfRange);
                *element = std::move(value);
                return;
            }
            if (variable.isObject()) {
                auto object = requireObject(variable, [&] { return name->name(); });
                ArgumentPack pack;
                buildArguments(frame, m_arguments, pack, true);
                pack.values.push_back(std::move(value));
                object->invoke(defaultMemberId, isSet ? InvokePutReference : InvokePut, pack.values);
                pack.finish();
                return;
            }
            throw ScriptError(TypeMismatch, name->name());
        }
        if (resolution.kind == Resolution::Kind::External) {
            ArgumentPack pack;
            buildArguments(frame, m_arguments, pack, true);
            pack.values.push_back(std::move(value));
            int32_t member = resolution.external.member.value_or(defaultMemberId);
            resolution.external.object->invoke(member, isSet ? InvokePutReference : InvokePut, pack.values);
            pack.finish();
            return;
        }
        if (resolution.kind == Resolution::Kind::Undefined && frame.optionExplicit)
            throw ScriptError(VariableIsUndefined, name->name());
        throw ScriptError(resolution.kind == Resolution::Kind::Undefined ? TypeMismatch : IllegalAssignment, name->name());
    }
    std::shared_ptr<ScriptObject> object;
    int32_t member = defaultMemberId;
    if (auto* access = dynamic_cast<MemberExpression*>(m_target.get())) {
        object = requireObject(access->target(frame), [&] { return access->objectName(); });
        member = requireMember(*object, access->member());
    } else {
        object = requireObject(m_target->evaluate(frame), [] { return std::u16string(); });
    }
    ArgumentPack pack;
    buildArguments(frame, m_arguments, pack, true);
    pack.values.push_back(std::move(value));
    object->invoke(member, isSet ? InvokePutReference : InvokePut, pack.values);
    pack.finish();
}

// ---- Classes ----

Value MeExpression::evaluate(Frame& frame)
{
    if (!frame.self)
        throw ScriptError(ObjectRequired, u"Me");
    return Value::object(frame.self->shared_from_this());
}

Value NewExpression::evaluate(Frame& frame)
{
    // The built-in object comes first, also when the script defines a class of that name.
    if (m_key == u"regexp")
        return Value::object(std::make_shared<RegExpObject>(frame.interpreter.limits()));
    auto definition = frame.interpreter.findClass(m_key);
    if (!definition)
        throw ScriptError(ClassNotDefined, m_name);
    return ClassInstance::create(frame.interpreter, std::move(definition));
}

// ---- Operators ----

std::optional<Value> UnaryExpression::constantValue() const
{
    auto value = m_operand->constantValue();
    if (m_operation == UnaryOperator::Not || !value || !value->isNumber())
        return std::nullopt;
    return m_operation == UnaryOperator::Negate ? negate(*value) : *value;
}

Value UnaryExpression::evaluate(Frame& frame)
{
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return evaluate(frame); });
    Value operand = m_operand->evaluate(frame);
    switch (m_operation) {
    case UnaryOperator::Negate:
        return negate(operand);
    case UnaryOperator::Not:
        return logicalNot(operand);
    default:
        return primitive(operand);
    }
}

Value BinaryExpression::evaluate(Frame& frame)
{
    // Operator chains nest as deep as they are long (the parser limits them).
    if (frame.interpreter.needsNewStackSegment()) [[unlikely]]
        return onNewStackSegment([&] { return evaluate(frame); });
    Value left = m_left->evaluate(frame);
    Value right = m_right->evaluate(frame);
    Value result = binaryOperation(m_operation, left, right, m_leftLiteral, m_rightLiteral);
    if (result.isString())
        frame.interpreter.checkTextLength(result.text().size());
    return result;
}

} // namespace plat::script

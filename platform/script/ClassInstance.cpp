#include "platform/script/ClassInstance.h"

#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <deque>
#include <new>

namespace plat::script {

namespace {

// Instances let go while another one's fields are being released wait here (see the header).
thread_local std::deque<std::shared_ptr<InstanceData>> t_pending;
thread_local bool t_releasing = false;

void runTerminate(const std::shared_ptr<InstanceData>& data)
{
    if (data->terminated)
        return;
    data->terminated = true;
    Interpreter* interpreter = data->interpreter;
    const auto& terminate = data->definition->terminate;
    if (!interpreter || !terminate)
        return;
    // No caller waits for this run: its errors go to the host, and so does its interruption (the
    // program's end, or the host's interrupt, stopped it) as a handler's would.
    try {
        auto me = std::make_shared<ClassInstance>(data);
        interpreter->callProcedure(terminate, {}, me.get());
    } catch (const ScriptError& error) {
        if (error.isInterruption())
            interpreter->reportUncaughtInterruption(error);
        else if (!error.isStop())
            interpreter->reportUncaughtError(error);
    } catch (const std::bad_alloc&) {
        interpreter->reportUncaughtError(ScriptError(OutOfMemory));
    } catch (...) {
        // This runs inside a destructor: nothing may leave it.
        interpreter->reportUncaughtError(ScriptError(InternalError));
    }
}

void release(std::shared_ptr<InstanceData> data)
{
    t_pending.push_back(std::move(data));
    if (t_releasing)
        return;
    t_releasing = true;
    while (!t_pending.empty()) {
        std::shared_ptr<InstanceData> next = std::move(t_pending.front());
        t_pending.pop_front();
        // Class_Terminate is script like any other: what it lets go is released at once.
        t_releasing = false;
        runTerminate(next);
        t_releasing = true;
        // Unless Class_Terminate kept a reference to Me, the fields go now; instances among
        // them join the queue.
        if (next.use_count() == 1) {
            std::vector<Value> fields = std::move(next->fields);
            fields.clear();
        }
    }
    t_releasing = false;
}

} // namespace

ClassInstance::ClassInstance(std::shared_ptr<InstanceData> data)
    : m_data(std::move(data))
{
}

ClassInstance::~ClassInstance() { release(std::move(m_data)); }

Value ClassInstance::create(Interpreter& interpreter, std::shared_ptr<const ClassDefinition> definition)
{
    auto data = std::make_shared<InstanceData>();
    data->definition = std::move(definition);
    data->interpreter = &interpreter;
    data->terminated = !data->definition->terminate;
    data->fields.reserve(data->definition->fields.size());
    for (const ClassField& field : data->definition->fields) {
        if (!field.isArray) {
            data->fields.emplace_back();
            continue;
        }
        auto array = newArray(interpreter, field.bounds);
        array->fixed = !field.bounds.empty();
        data->fields.push_back(Value::array(std::move(array)));
    }
    interpreter.addInstance(data);
    auto instance = std::make_shared<ClassInstance>(data);
    if (const auto& initialize = data->definition->initialize) {
        try {
            instance->callProcedure(initialize, {});
        } catch (...) {
            data->terminated = true; // an instance that never came to be is not terminated
            throw;
        }
    }
    return Value::object(std::move(instance));
}

std::optional<int32_t> ClassInstance::memberId(std::u16string_view name)
{
    const ClassDefinition& definition = *m_data->definition;
    auto id = definition.findMember(foldCase(name));
    if (!id)
        return std::nullopt;
    const ClassMember& member = *definition.member(*id);
    bool visible = member.field >= 0 ? member.isPublic : false;
    for (const auto* procedure : { &member.method, &member.getter, &member.letter, &member.setter })
        visible = visible || (*procedure && (*procedure)->isPublic);
    return visible ? id : std::nullopt;
}

Value ClassInstance::callProcedure(const std::shared_ptr<Procedure>& procedure, std::span<Value> arguments)
{
    return m_data->interpreter->callProcedure(procedure, arguments, this);
}

Value ClassInstance::invoke(int32_t memberId, uint16_t flags, std::span<Value> arguments)
{
    // Once the interpreter has closed, an instance the host still holds has no fields and
    // nothing to run its methods.
    if (!m_data->interpreter)
        throw ScriptError(ObjectVariableNotSet, m_data->definition->name);
    bool inside = (memberId & privateAccess) != 0;
    const ClassMember* member = m_data->definition->member(memberId & ~privateAccess);
    if (!member)
        throw ScriptError(ObjectDoesNotSupportMember);
    if (member->field >= 0) {
        if (!inside && !member->isPublic)
            throw ScriptError(ObjectDoesNotSupportMember, member->name);
        return invokeField(member->field, flags, arguments);
    }
    const std::shared_ptr<Procedure>* procedure = &member->method;
    if (flags & InvokePutReference)
        procedure = member->method ? nullptr : &member->setter;
    else if (flags & InvokePut)
        procedure = member->method ? nullptr : &member->letter;
    else if (!member->method)
        procedure = &member->getter;
    if (!procedure || !*procedure || (!inside && !(*procedure)->isPublic))
        throw ScriptError(ObjectDoesNotSupportMember, member->name);
    return callProcedure(*procedure, arguments);
}

Value ClassInstance::invokeField(int32_t index, uint16_t flags, std::span<Value> arguments)
{
    Value& value = field(index);
    bool put = (flags & (InvokePut | InvokePutReference)) != 0;
    size_t indexCount = put ? arguments.size() - 1 : arguments.size();
    if (put && arguments.size() == 1) {
        Value assigned = arguments.back().deref();
        if (flags & InvokePutReference) {
            if (!assigned.isObject())
                throw ScriptError(ObjectRequired);
            value = std::move(assigned);
        } else {
            value = primitive(assigned).copyForAssignment();
        }
        return {};
    }
    if (indexCount == 0)
        return value;
    if (value.isArray()) {
        std::vector<int32_t> indices;
        for (size_t position = 0; position < indexCount; ++position)
            indices.push_back(toLong(arguments[position]));
        Value* element = value.arrayPointer()->element(indices);
        if (!element)
            throw ScriptError(SubscriptOutOfRange);
        if (!put)
            return *element;
        *element = primitive(arguments.back()).copyForAssignment();
        return {};
    }
    if (value.isObject()) {
        auto object = value.sharedObject();
        if (!object)
            throw ScriptError(ObjectVariableNotSet);
        return object->invoke(defaultMemberId, flags, arguments);
    }
    throw ScriptError(TypeMismatch);
}

} // namespace plat::script

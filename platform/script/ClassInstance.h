// Instances of the script's own classes. An instance is a ScriptObject whose members are the
// class's table (ClassDefinition): fields are read and written in place, methods and property
// procedures run as procedures with the instance as `Me`. The fields live in InstanceData,
// which the instance shares, so that Class_Terminate can run on a fresh `Me` once the last
// reference has gone: the dying object's own shared pointer is spent by then.
//
// Lifetime follows the references, as the language does: Class_Initialize runs when New makes
// the instance, Class_Terminate when the last reference goes (Set x = Nothing, a local going
// out of scope, a temporary). Releasing an instance releases its fields, which may be further
// instances: those wait in a queue rather than being released inside the first one, so a long
// chain of objects never deepens the stack. The interpreter keeps a list of its live instances:
// when it closes, it lets the globals go (running their Class_Terminate) and then empties what
// is left, such as objects that refer to each other, without running more script.
#pragma once

#include "platform/script/Program.h"
#include "platform/script/ScriptObject.h"

#include <memory>
#include <vector>

namespace plat::script {

class Interpreter;

struct InstanceData {
    std::shared_ptr<const ClassDefinition> definition;
    std::vector<Value> fields;
    Interpreter* interpreter = nullptr; // null once the interpreter has closed
    bool terminated = false; // Class_Terminate has run (or there is none to run)
};

// Member ids with this bit set come from the class's own methods, which may use its private
// members; ids handed out by memberId never carry it.
inline constexpr int32_t privateAccess = 0x40000000;

class ClassInstance final : public ScriptObject, public std::enable_shared_from_this<ClassInstance> {
public:
    explicit ClassInstance(std::shared_ptr<InstanceData> data);
    ~ClassInstance() override;
    ClassInstance(const ClassInstance&) = delete;
    ClassInstance& operator=(const ClassInstance&) = delete;

    // A new instance of the class with its fields laid out; Class_Initialize runs here.
    static Value create(Interpreter& interpreter, std::shared_ptr<const ClassDefinition> definition);

    std::optional<int32_t> memberId(std::u16string_view name) override;
    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override;
    std::u16string typeName() const override { return m_data->definition->name; }
    const void* identity() const override { return m_data.get(); }

    const ClassDefinition& definition() const { return *m_data->definition; }
    Value& field(int32_t index) { return m_data->fields[size_t(index)]; }

private:
    Value callProcedure(const std::shared_ptr<Procedure>& procedure, std::span<Value> arguments);
    Value invokeField(int32_t index, uint16_t flags, std::span<Value> arguments);

    std::shared_ptr<InstanceData> m_data;
};

} // namespace plat::script

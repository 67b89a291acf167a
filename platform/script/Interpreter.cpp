#include "platform/script/Interpreter.h"

#include "platform/script/Builtins.h"
#include "platform/script/ClassInstance.h"
#include "platform/script/ErrObject.h"
#include "platform/script/Parser.h"
#include "platform/script/DateTime.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"
#include "platform/gui/QuitRequest.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace plat::script {

Frame::Frame(Interpreter& owner, const Procedure* procedureDefinition, const SourceText* sourceText, bool explicitNames)
    : interpreter(owner)
    , procedure(procedureDefinition)
    , source(sourceText)
    , optionExplicit(explicitNames)
{
    if (procedure) {
        slots.resize(size_t(procedure->slotCount));
        implicitCreated.resize(size_t(procedure->slotCount));
    }
}

namespace {

// Name generations are unique in the process, so a syntax tree run by two interpreters in turn
// never takes the other one's cached variable for its own.
std::atomic<uint64_t> s_generations { 1 };

} // namespace

void Interpreter::newGeneration() { m_generation = s_generations.fetch_add(1, std::memory_order_relaxed) + 1; }

Interpreter::Interpreter(InterpreterHost* host)
    : m_host(host)
    , m_err(std::make_shared<ErrObject>())
{
    newGeneration();
    defineBuiltinConstants(*this);
    *defineGlobal(u"err", true) = Value::object(m_err);
}

Interpreter::~Interpreter()
{
    releaseInstances();
    m_lifetime.reset();
}

void Interpreter::releaseInstances()
{
    // The script's variables go first, while everything here still works: the instances they
    // held run Class_Terminate, all within one run's limits. A Class_Terminate may store new
    // objects: a few passes.
    RunScope scope(*this);
    for (int pass = 0; pass < 4; ++pass) {
        bool released = false;
        for (size_t index = 0; index < m_globals.size(); ++index) {
            Global& global = m_globals[index];
            if (global.constant || (!global.value.isObject() && !global.value.isArray()))
                continue;
            Value old = std::move(global.value);
            global.value = Value();
            released = true;
        }
        if (!released)
            break;
    }
    // What is left (instances that refer to each other, or that the host still holds) loses its
    // fields without running more script.
    std::vector<std::shared_ptr<InstanceData>> left;
    for (const auto& weak : m_instances) {
        if (auto data = weak.lock()) {
            data->interpreter = nullptr;
            data->terminated = true;
            left.push_back(std::move(data));
        }
    }
    for (const auto& data : left) {
        std::vector<Value> fields = std::move(data->fields);
        fields.clear();
    }
}

void Interpreter::addInstance(const std::shared_ptr<InstanceData>& instance)
{
    if (m_instances.size() >= m_instancesCompacted) {
        std::erase_if(m_instances, [](const auto& weak) { return weak.expired(); });
        m_instancesCompacted = std::max<size_t>(64, m_instances.size() * 2);
    }
    m_instances.push_back(instance);
}

void Interpreter::reportUncaughtError(const ScriptError& error)
{
    if (m_host)
        m_host->reportError(error);
}

void Interpreter::reportUncaughtInterruption(const ScriptError& error)
{
    if (m_host)
        m_host->reportInterruption(error);
}

std::shared_ptr<const ClassDefinition> Interpreter::findClass(const std::u16string& key) const
{
    auto found = m_classes.find(key);
    return found == m_classes.end() ? nullptr : found->second;
}

std::unique_ptr<Module> Interpreter::compile(std::u16string_view text, int32_t startLine, uint64_t context)
{
    Parser parser(text, startLine, context);
    return parser.parse();
}

Value* Interpreter::findGlobal(std::u16string_view key, bool* constant)
{
    auto found = m_globalIndex.find(std::u16string(key));
    if (found == m_globalIndex.end())
        return nullptr;
    Global& global = m_globals[found->second];
    if (constant)
        *constant = global.constant;
    return &global.value;
}

Value* Interpreter::defineGlobal(const std::u16string& key, bool constant)
{
    auto found = m_globalIndex.find(key);
    if (found != m_globalIndex.end()) {
        m_globals[found->second].constant = constant;
        return &m_globals[found->second].value;
    }
    m_globalIndex.emplace(key, m_globals.size());
    m_globals.push_back({ Value(), constant });
    newGeneration();
    return &m_globals.back().value;
}

std::shared_ptr<Procedure> Interpreter::findProcedure(std::u16string_view key) const
{
    auto found = m_procedures.find(std::u16string(key));
    return found == m_procedures.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Procedure>> Interpreter::procedures() const
{
    std::vector<std::shared_ptr<Procedure>> result;
    for (const auto& [key, procedure] : m_procedures)
        result.push_back(procedure);
    return result;
}

void Interpreter::recordError(const ScriptError& error) { m_err->set(error); }

Interpreter::RunScope::RunScope(Interpreter& interpreter)
    : m_interpreter(interpreter)
{
    if (m_interpreter.m_activeRuns++ == 0) {
        m_interpreter.m_stackRegion = &currentStackRegion();
        m_interpreter.m_stackDepthAtEntry = stackDepth(*m_interpreter.m_stackRegion, VN_SCRIPT_STACK_POSITION());
        m_interpreter.m_statementCount = 0;
        m_interpreter.m_runStart = std::chrono::steady_clock::now();
        m_interpreter.m_lastWindowCheck = m_interpreter.m_runStart;
        if (m_interpreter.m_interruptFlag)
            m_interpreter.m_interruptFlag->store(false, std::memory_order_relaxed);
        m_interpreter.m_interruptsAtEntry = scriptInterrupts();
        m_interpreter.scheduleCheck();
        enterScriptRun();
    }
}

Interpreter::RunScope::~RunScope()
{
    if (--m_interpreter.m_activeRuns == 0)
        leaveScriptRun();
}

namespace {

// Statements between two looks at the interrupt and the clock: a microsecond of work or so,
// and still soon enough when each statement calls a slow host object.
constexpr uint64_t checkInterval = 256;
// How often a long run lets the window system's close requests in.
constexpr auto windowCheckInterval = std::chrono::milliseconds(100);

} // namespace

void Interpreter::scheduleCheck()
{
    m_nextCheck = m_statementCount + checkInterval;
    if (m_limits.maximumStatements && m_nextCheck > m_limits.maximumStatements + 1)
        m_nextCheck = m_limits.maximumStatements + 1;
}

bool Interpreter::endingInterrupted() const { return scriptInterrupts() != m_interruptsAtEntry; }

void Interpreter::checkLimits()
{
    if ((m_interruptFlag && m_interruptFlag->load(std::memory_order_relaxed)) || endingInterrupted())
        throw ScriptError::interrupted();
    if (m_limits.maximumStatements && m_statementCount > m_limits.maximumStatements)
        throw ScriptError::stop();
    const auto now = std::chrono::steady_clock::now();
    if (m_limits.maximumMilliseconds && now - m_runStart >= std::chrono::milliseconds(m_limits.maximumMilliseconds))
        throw ScriptError::stop();
    if (now - m_lastWindowCheck >= windowCheckInterval) {
        m_lastWindowCheck = now;
        takeCloseWhileBusy();
        if (endingInterrupted())
            throw ScriptError::interrupted();
    }
    scheduleCheck();
}

void Interpreter::checkTextLength(size_t length) const
{
    if (length > m_limits.maximumTextLength)
        throw ScriptError(OutOfStringSpace);
}

void Interpreter::checkArrayElements(uint64_t count) const
{
    if (count > m_limits.maximumArrayElements)
        throw ScriptError(OutOfMemory);
}

void Interpreter::run(const Module& module)
{
    RunScope scope(*this);
    for (const auto& declaration : module.globals) {
        if (!findGlobal(declaration.key))
            defineGlobal(declaration.key, false);
    }
    for (const auto& [key, value] : module.constants)
        *defineGlobal(key, true) = value;
    for (const auto& procedure : module.procedures) {
        m_procedures[procedure->key] = procedure;
        newGeneration();
    }
    for (const auto& definition : module.classes)
        m_classes[definition->key] = definition;
    Frame frame(*this, nullptr, module.source.get(), module.optionExplicit);
    executeBlock(module.statements, frame);
}

Value Interpreter::callProcedure(const std::shared_ptr<Procedure>& procedure, std::span<Value> arguments, ClassInstance* self)
{
    RunScope scope(*this);
    checkStack();
    if (arguments.size() != procedure->parameters.size())
        throw ScriptError(WrongNumberOfArguments, procedure->name);
    // Near the end of the stack it runs on, the call goes on on a new segment.
    return withStackRoom(*m_stackRegion, [&] { return callProcedureHere(procedure, arguments, self); });
}

Value Interpreter::callProcedureHere(const std::shared_ptr<Procedure>& procedure, std::span<Value> arguments, ClassInstance* self)
{
    std::shared_ptr<Procedure> keepAlive = procedure; // a redefinition while it runs must not free it
    Frame frame(*this, procedure.get(), procedure->source.get(), procedure->optionExplicit);
    frame.self = self;
    for (const auto& [slot, value] : procedure->constants)
        frame.slots[size_t(slot)] = value;
    for (size_t index = 0; index < arguments.size(); ++index) {
        Value& argument = arguments[index];
        if (procedure->parameters[index].byReference && argument.isReference())
            frame.slots[index] = argument;
        else if (argument.deref().isMissing())
            frame.slots[index] = Value();
        else
            frame.slots[index] = argument.deref().copyForAssignment();
    }
    try {
        executeBlock(procedure->body, frame);
    } catch (ScriptError& error) {
        error.leaveProcedure();
        throw;
    }
    if (procedure->resultSlot < 0)
        return {};
    return frame.slots[size_t(procedure->resultSlot)].deref();
}

Resolution Interpreter::resolve(Frame& frame, NameExpression& name)
{
    Resolution result;
    if (name.localSlot >= 0) {
        result.kind = Resolution::Kind::Variable;
        result.variable = &frame.slots[size_t(name.localSlot)];
        result.constant = name.constantLocal;
        return result;
    }
    if (name.classMember >= 0 && frame.self) {
        // A member of the instance the method runs for: a field in place, else a call on Me.
        const ClassMember* member = frame.self->definition().member(name.classMember);
        if (member && member->field >= 0) {
            result.kind = Resolution::Kind::Variable;
            result.variable = &frame.self->field(member->field);
            return result;
        }
        result.kind = Resolution::Kind::External;
        result.external = { frame.self->shared_from_this(), name.classMember | privateAccess };
        return result;
    }
    if (name.generation == m_generation && name.global) {
        result.kind = Resolution::Kind::Variable;
        result.variable = name.global;
        result.constant = name.globalConstant;
        return result;
    }
    bool constant = false;
    if (Value* global = findGlobal(name.key(), &constant)) {
        name.generation = m_generation;
        name.global = global;
        name.globalConstant = constant;
        result.kind = Resolution::Kind::Variable;
        result.variable = global;
        result.constant = constant;
        return result;
    }
    bool inProcedure = frame.procedure && name.implicitSlot >= 0 && size_t(name.implicitSlot) < frame.slots.size();
    if (inProcedure && frame.implicitCreated[size_t(name.implicitSlot)]) {
        result.kind = Resolution::Kind::Variable;
        result.variable = &frame.slots[size_t(name.implicitSlot)];
        return result;
    }
    if (auto procedure = findProcedure(name.key())) {
        result.kind = Resolution::Kind::Procedure;
        result.procedure = std::move(procedure);
        return result;
    }
    if (const Builtin* builtin = findBuiltin(name.key())) {
        result.kind = Resolution::Kind::Builtin;
        result.builtin = builtin;
        return result;
    }
    if (m_host) {
        if (auto external = m_host->findName(name.name())) {
            result.kind = Resolution::Kind::External;
            result.external = std::move(*external);
            return result;
        }
    }
    return result;
}

float Interpreter::nextRandom(std::optional<double> argument)
{
    // The language's generator: a 24-bit linear congruence. Rnd(0) answers the number the
    // seed stands for now: the last one drawn, or the first seed's before any draw.
    if (argument && *argument == 0)
        return static_cast<float>(m_randomSeed) / 16777216.0f;
    if (argument && *argument < 0) {
        float single = static_cast<float>(*argument);
        uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        m_randomSeed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    m_randomSeed = (m_randomSeed * 1140671485u + 12820163u) & 0xFFFFFF;
    return static_cast<float>(m_randomSeed) / 16777216.0f;
}

void Interpreter::randomize(std::optional<double> seed)
{
    double value = seed ? *seed : secondsSinceMidnight();
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint32_t high = uint32_t(bits >> 32);
    high = ((high & 0xFFFF) ^ (high >> 16)) << 8;
    m_randomSeed = (m_randomSeed & 0xFF) | (high & 0xFFFF00);
}

} // namespace plat::script

// The run-time state of one script engine: its global variables and constants, its procedures
// and classes (one defined again replaces the old one; a call in progress keeps the old version
// alive through its shared pointer), the Err object, the random generator and the loop guard.
// Statements run on a Frame: the procedure's slots, its On Error mode, With objects and, in a
// class's method, the instance it runs for. Host calls may enter while a script runs
// (re-entrancy): every entry gets its own Frame.
#pragma once

#include "platform/script/Program.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/ScriptStack.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::script {

class ClassInstance;
class ErrObject;
struct Builtin;
struct InstanceData;

// A name the script does not define itself, found through the host: an object, or one of its
// members when `member` is set.
struct ExternalName {
    std::shared_ptr<ScriptObject> object;
    std::optional<int32_t> member;
};

// What the interpreter asks of its host.
class InterpreterHost {
public:
    virtual ~InterpreterHost() = default;
    // Host items and their members; asked on every use, as the items' contents change.
    virtual std::optional<ExternalName> findName(std::u16string_view name) { return std::nullopt; }
    // MsgBox: answers the button pressed (vbOK = 1 ...).
    virtual int32_t showMessage(std::u16string_view text, int32_t buttons, std::u16string_view title) { return 1; }
    // InputBox: the text entered, nothing when cancelled.
    virtual std::optional<std::u16string> askInput(std::u16string_view prompt, std::u16string_view title,
        std::u16string_view defaultText)
    {
        return std::nullopt;
    }
    // An error no caller receives: one raised in Class_Terminate, which runs as the last
    // reference to an instance goes.
    virtual void reportError(const ScriptError& error) { }
    // An interruption no caller receives: a Class_Terminate stopped from outside.
    virtual void reportInterruption(const ScriptError& error) { }
    // Runs a call that a host object makes into the script while no script runs (a GetRef
    // function it took as a handler). Errors go on to the caller.
    virtual void enterFromHost(const std::function<void()>& call) { call(); }
};

// Limits of one outermost run (a host call into the script and everything inside it).
struct ScriptLimits {
    uint64_t maximumStatements = 0; // 0: no statement budget
    uint32_t maximumMilliseconds = 0; // 0: no time limit
    // Stack depth of one run, over the thread's stack and the interpreter's own segments
    // (ScriptStack.h); recursion beyond it is "Out of stack space".
    size_t maximumStackBytes = defaultScriptStackBytes();
    size_t maximumTextLength = size_t(1) << 26;
    size_t maximumArrayElements = size_t(1) << 24;
};

class Interpreter;

class Frame {
public:
    Frame(Interpreter& interpreter, const Procedure* procedure, const SourceText* source, bool optionExplicit);

    Interpreter& interpreter;
    const Procedure* procedure; // null for top-level code
    std::vector<Value> slots;
    std::vector<uint8_t> implicitCreated;
    std::vector<Value> withObjects;
    const SourceText* source;
    ClassInstance* self = nullptr; // `Me` in a class's method
    bool optionExplicit;
    bool resumeNext = false;
};

// How a name resolved at one moment.
struct Resolution {
    enum class Kind : uint8_t { Variable, Procedure, Builtin, External, Undefined } kind = Kind::Undefined;
    Value* variable = nullptr; // may hold a Reference; use deref()
    bool constant = false;
    std::shared_ptr<Procedure> procedure;
    const Builtin* builtin = nullptr;
    ExternalName external;
};

class Interpreter {
public:
    explicit Interpreter(InterpreterHost* host = nullptr);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // `startLine` and `context` are the host's number of the text's first line and its mark of
    // the text, which errors report (ScriptError::position, sourceContext).
    static std::unique_ptr<Module> compile(std::u16string_view text, int32_t startLine = 0, uint64_t context = 0);
    // Defines the module's procedures and globals, then runs its top-level statements.
    // Throws ScriptError with the position where it happened.
    void run(const Module& module);
    std::shared_ptr<Procedure> findProcedure(std::u16string_view key) const;
    // Calls a procedure with arguments (References are passed by reference), a class's method
    // with the instance it runs for. Throws ScriptError.
    Value callProcedure(const std::shared_ptr<Procedure>& procedure, std::span<Value> arguments, ClassInstance* self = nullptr);
    std::shared_ptr<const ClassDefinition> findClass(const std::u16string& key) const;
    // Instances of the script's classes, emptied when the interpreter closes (see ClassInstance.h).
    void addInstance(const std::shared_ptr<InstanceData>& instance);
    void reportUncaughtError(const ScriptError& error);
    void reportUncaughtInterruption(const ScriptError& error);
    // The names of all procedures, for the script dispatch.
    std::vector<std::shared_ptr<Procedure>> procedures() const;

    // The flag through which the host interrupts the run in progress from any thread (the
    // outermost entry clears it: a request made while nothing runs is dropped). A run also
    // stops when the program is asked to end while it runs (interruptScripts in QuitRequest.h).
    void setInterruptFlag(std::shared_ptr<std::atomic<bool>> flag) { m_interruptFlag = std::move(flag); }
    void setLimits(const ScriptLimits& limits) { m_limits = limits; }
    const ScriptLimits& limits() const { return m_limits; }
    InterpreterHost* host() const { return m_host; }
    // Expires when the interpreter goes, for objects a host may hold longer.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }
    // A script runs now (an entry from the host has not returned).
    bool isRunning() const { return m_activeRuns > 0; }
    ErrObject& err() { return *m_err; }
    // Sets Err from an error caught by On Error Resume Next.
    void recordError(const ScriptError& error);

    // Globals: stable storage, found by folded name.
    Value* findGlobal(std::u16string_view key, bool* constant = nullptr);
    Value* defineGlobal(const std::u16string& key, bool constant);
    uint64_t generation() const { return m_generation; }

    Resolution resolve(Frame& frame, class NameExpression& name);

    // The loop guard and the interrupt: called before every statement and every pass of a loop.
    void tick()
    {
        if (++m_statementCount >= m_nextCheck)
            checkLimits();
    }
    // "Out of stack space" past the limit.
    void checkStack() const
    {
        if (!m_stackRegion)
            return;
        // The entry's own frame may lie below the caller's that checks: no depth then.
        size_t depth = stackDepth(*m_stackRegion, VN_SCRIPT_STACK_POSITION());
        if (depth > m_stackDepthAtEntry && depth - m_stackDepthAtEntry > m_limits.maximumStackBytes)
            throw ScriptError(OutOfStackSpace);
    }
    // Whether the caller is near the end of the stack segment the run is on: nested blocks and
    // expressions, which recurse as deep as the parser lets them, then go on on a new one
    // (onNewStackSegment, ScriptStack.h).
    bool needsNewStackSegment() const { return m_stackRegion && needsNewSegment(*m_stackRegion, VN_SCRIPT_STACK_POSITION()); }
    void checkTextLength(size_t length) const;
    void checkArrayElements(uint64_t count) const;

    // Rnd's generator.
    float nextRandom(std::optional<double> argument);
    void randomize(std::optional<double> seed);

    // Counts nested entries; the outermost resets the loop guard.
    class RunScope {
    public:
        explicit RunScope(Interpreter& interpreter);
        ~RunScope();

    private:
        Interpreter& m_interpreter;
    };

private:
    Value callProcedureHere(const std::shared_ptr<Procedure>& procedure, std::span<Value> arguments, ClassInstance* self);
    void checkLimits();
    // Whether the program was asked to end (a quit request, the exit timer) since the run began.
    bool endingInterrupted() const;
    void scheduleCheck();
    void newGeneration();
    void releaseInstances();

    struct Global {
        Value value;
        bool constant = false;
    };

    InterpreterHost* m_host;
    std::shared_ptr<void> m_lifetime = std::make_shared<char>(0);
    std::deque<Global> m_globals;
    std::unordered_map<std::u16string, size_t> m_globalIndex;
    std::unordered_map<std::u16string, std::shared_ptr<Procedure>> m_procedures;
    std::unordered_map<std::u16string, std::shared_ptr<const ClassDefinition>> m_classes;
    std::vector<std::weak_ptr<InstanceData>> m_instances;
    size_t m_instancesCompacted = 64; // the list's size after which expired entries are dropped
    uint64_t m_generation = 0;
    std::shared_ptr<ErrObject> m_err;
    ScriptLimits m_limits;
    int32_t m_activeRuns = 0;
    uint64_t m_statementCount = 0;
    uint64_t m_nextCheck = ~uint64_t(0);
    std::chrono::steady_clock::time_point m_runStart;
    std::chrono::steady_clock::time_point m_lastWindowCheck;
    std::shared_ptr<std::atomic<bool>> m_interruptFlag;
    uint64_t m_interruptsAtEntry = 0; // scriptInterrupts() when the outermost run began
    StackRegion* m_stackRegion = nullptr; // the running thread's (set by the outermost entry)
    size_t m_stackDepthAtEntry = 0;
    uint32_t m_randomSeed = 0x50000;
};

// A new array with these upper bounds (none: a dynamic array not yet sized).
std::shared_ptr<ArrayData> newArray(Interpreter& interpreter, std::span<const int32_t> upperBounds);

// Calls shared by call statements and call expressions: `target(arguments)` with the given
// invoke flags, arguments passed by reference where the language says so.
Value invokeTarget(Frame& frame, Expression* target, ExpressionList& arguments, uint16_t flags, bool statement);

} // namespace plat::script

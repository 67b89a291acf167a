// The engine object behind the script-engine interfaces: an Interpreter, the host's site and
// named items, code parsed before the engine was started, and the loop guard's settings.
// Names the script does not define are looked up through the items on every use: first the
// members of the items code was parsed for (and of items with global members), then the
// visible items' own names. Every entry from the host (a parse, a call through the script
// dispatch) tells the site OnEnterScript/OnLeaveScript at the outermost level and reports its
// errors to OnScriptError.
#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptEngineInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::script {

class ScriptEngine : public ComObject<IActiveScript, IActiveScriptParse, IScriptRunLimits>, private InterpreterHost {
public:
    ScriptEngine();
    ~ScriptEngine() override;

    // IActiveScript
    HRESULT SetScriptSite(IActiveScriptSite* site) override;
    HRESULT GetScriptSite(const Guid& iid, void** site) override;
    HRESULT SetScriptState(ScriptState state) override;
    HRESULT GetScriptState(ScriptState* state) override;
    HRESULT Close() override;
    HRESULT AddNamedItem(const char16_t* name, uint32_t flags) override;
    HRESULT GetScriptDispatch(const char16_t* itemName, IDispatch** dispatch) override;
    // IActiveScriptParse
    HRESULT InitNew() override;
    HRESULT ParseScriptText(const char16_t* code, const char16_t* itemName, IUnknown* context, const char16_t* delimiter,
        uint64_t sourceContext, uint32_t startLine, uint32_t flags, Variant* result, ExcepInfo* exception) override;
    // IScriptRunLimits
    HRESULT SetRunLimits(uint64_t maximumStatements, uint32_t maximumMilliseconds) override;
    HRESULT InterruptScript() override;

    // For the script dispatch: the stable id of a procedure or global name, and back.
    std::optional<DispId> idOfName(std::u16string_view name);
    const std::u16string* nameOfId(DispId id) const;
    std::shared_ptr<Interpreter> interpreter() const { return m_interpreter; }
    // Runs `work` as an entry from the host: enter/leave notifications, errors reported to the
    // site and answered DISP_E_EXCEPTION.
    HRESULT runEntry(const std::function<void(Interpreter&)>& work, ExcepInfo* exception);

private:
    struct NamedItem {
        std::u16string name;
        uint32_t flags = 0;
        bool context = false; // code was parsed for it: its members are names in scripts
        std::shared_ptr<ScriptObject> object; // fetched from the site on first use
    };

    std::optional<ExternalName> findName(std::u16string_view name) override;
    int32_t showMessage(std::u16string_view text, int32_t buttons, std::u16string_view title) override;
    std::optional<std::u16string> askInput(std::u16string_view prompt, std::u16string_view title,
        std::u16string_view defaultText) override;
    // The site's window for the engine's boxes, with modeless windows disabled meanwhile.
    template <typename Show>
    auto withOwnerWindow(Show show);
    std::shared_ptr<ScriptObject> itemObject(size_t index);
    // Tells the site of an error (also one raised in a Class_Terminate that no caller receives).
    void reportError(const ScriptError& error) override;
    // An interrupted run (also a Class_Terminate's): told once for the outermost entry, and once
    // for what the engine's close runs; the site's words, else one line on standard error.
    void reportInterruption(const ScriptError& error) override;
    // An entry from the host: enter/leave notifications, errors reported to the site and
    // thrown on to the caller.
    void enterFromHost(const std::function<void()>& call) override;
    void changeState(ScriptState state);
    bool isRunning() const { return m_state == ScriptState::Started || m_state == ScriptState::Connected; }

    ServerObjectCount m_serverCount;
    InterfacePtr<IActiveScriptSite> m_site;
    std::shared_ptr<Interpreter> m_interpreter;
    std::vector<NamedItem> m_items;
    std::vector<std::shared_ptr<Module>> m_pending;
    ScriptState m_state = ScriptState::Uninitialized;
    ScriptLimits m_limits;
    int32_t m_entryDepth = 0;
    bool m_interruptionTold = false; // in the present outermost entry
    const std::shared_ptr<std::atomic<bool>> m_interruptFlag = std::make_shared<std::atomic<bool>>(false);
    std::unordered_map<std::u16string, DispId> m_nameIds;
    std::vector<std::u16string> m_idNames;
};

// The server bookkeeping of this library (objects alive, locks).
ServerModule& scriptServerModule();

} // namespace plat::script

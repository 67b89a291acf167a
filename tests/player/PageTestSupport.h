// What the page tests share: the test controls' server registered into a registry of the
// test's own, a player stand-in with a real window and a real script host, and the records
// the pages are built from.
#pragma once

#include "testcontrol/PageTestControlIds.h"

#include "platform/com/DispatchTable.h"
#include "player/PageManager.h"
#include "player/ScriptHost.h"
#include "player/ScriptItems.h"
#include "player/TeskDocument.h"

#include <functional>
#include <string>
#include <vector>

namespace vn::test {

// The library of the test controls, registered once per program into a registry of the
// program's own (registry writes are slow), which each test selects again; the journal is
// emptied and the activation answers S_OK.
class PageTestControls {
public:
    PageTestControls();

    std::vector<std::string>& journal() const { return *m_journal(); }
    // The journal lines of one child id (without the id), or every line not of a control.
    std::vector<std::string> linesOf(int32_t childId) const;
    int liveControls() const { return m_liveCount(); }
    bool fireBare(int32_t childId, plat::DispId eventId) const { return m_fireBare(childId, eventId); }
    void setActivationResult(plat::HRESULT status) const { m_activationResult(status); }

    // Class strings: the event control's class id in upper case (type information found), in
    // lower case and by ProgID (no type information for the player), the storage control and
    // the refused control.
    static std::string eventClass();
    static std::string eventClassLowerCase();
    static std::string storageClass();
    static std::string refusedClass();

private:
    pagetest::JournalEntry m_journal = nullptr;
    pagetest::LiveCountEntry m_liveCount = nullptr;
    pagetest::FireBareEntry m_fireBare = nullptr;
    pagetest::ActivationResultEntry m_activationResult = nullptr;
};

// The script object "Recorder": Note(text) appends "note TEXT" to a journal and then runs the
// test's hook with the text.
class Recorder : public plat::DispatchObject<> {
public:
    explicit Recorder(std::vector<std::string>* journal);
    std::function<void(const std::string&)> onNote;

private:
    std::vector<std::string>* m_journal;
};

// The player stand-in: a top-level window at (50, 40) with a border, a script host with the
// items and the object "Recorder", the current and the main page set by the test. Every text
// added through addScriptText goes to the journal as "script TEXT" (line ends shown as "|").
class FakePageManager : public PageManager {
public:
    explicit FakePageManager(std::vector<std::string>* journal);
    ~FakePageManager() override;

    plat::WindowHandle window() override { return m_window; }
    plat::IDispatch* mainItem() override { return m_mainItem.get(); }
    plat::IDispatch* documentItem() override { return m_documentItem.get(); }
    plat::IDispatch* currentPageItem() override;
    std::optional<plat::DispId> findObject(std::u16string_view name) override;
    plat::IDispatch* objectDispatch(plat::DispId id) override;
    std::u16string documentName() override { return u"Pages"; }
    plat::IDispatch* getScriptDispatch() override { return m_script.scriptDispatch(); }
    void runPendingMoveMessage() override { ++pendingMoveMessages; }
    bool nextPage() override { return false; }
    bool prevPage() override { return false; }
    bool firstPage() override { return false; }
    bool lastPage() override { return false; }
    bool gotoPage(std::u16string_view) override { return false; }
    bool setControlPosition(std::u16string_view, int32_t, int32_t) override { return false; }
    bool setControlSize(std::u16string_view, int32_t, int32_t) override { return false; }

    TeskPage* currentPage() override { return current; }
    TeskPage* mainPage() override { return main; }
    CScript& script() override { return m_script; }
    bool addScriptText(std::u16string_view text) override;
    void setModified() override { ++modifiedMarks; }
    void updateWindow() override;
    void runPendingMove() override { }

    Recorder& recorder() { return *m_recorder; }

    TeskPage* current = nullptr;
    TeskPage* main = nullptr;
    int modifiedMarks = 0;
    int windowUpdates = 0;
    int pendingMoveMessages = 0;

    static constexpr plat::DispId recorderId = 555;

private:
    std::vector<std::string>* m_journal;
    plat::WindowHandle m_window;
    CScript m_script;
    plat::InterfacePtr<TeskNullMainDispatchSink> m_mainItem;
    plat::InterfacePtr<TeskDocumentDispatchSink> m_documentItem;
    plat::InterfacePtr<Recorder> m_recorder;
};

TeskHandler handler(std::string eventName, std::string body, std::string parameters = {});
TeskObjectRecord objectRecord(std::string classString, std::string name, plat::Rect rect,
    std::vector<TeskHandler> handlers = {}, std::vector<uint8_t> state = {});

// The state an event control saves with that Value and Text.
std::vector<uint8_t> eventControlState(int32_t value, const std::string& text);

} // namespace vn::test

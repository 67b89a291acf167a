// One ActiveX control on a page of a project: its class string, name, rectangle, handlers and
// saved state, and, while its page is entered, the hosted control with its event sink.
#pragma once

#include "platform/com/Advise.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"
#include "platform/sys/MemoryBlock.h"
#include "player/ScriptItems.h"
#include "player/TeskDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

namespace vn {

class PageManager;
class TeskPage;

// The object is its own advise sink for the control's data and view changes (accepted, no
// effect); the page owns it, so its reference count never deletes it.
class TeskObject final : public plat::IAdviseSink {
public:
    // Takes the next dispatch id of the process; no handlers, no saved state, no control.
    TeskObject(std::string classString, TeskPage* page, const plat::Rect& rectangle, std::u16string name);
    // An object of a document record: its handlers and its saved state (none when empty).
    static std::unique_ptr<TeskObject> fromRecord(const TeskObjectRecord& record, TeskPage* page);
    ~TeskObject() override;
    TeskObject(const TeskObject&) = delete;
    TeskObject& operator=(const TeskObject&) = delete;

    const std::string& classString() const { return m_classString; }
    const std::u16string& name() const { return m_name; }
    const plat::Rect& rect() const { return m_rect; }
    int32_t dispatchId() const { return m_dispatchId; }
    TeskPage* page() const { return m_page; }
    PageManager* player() const { return m_player; }
    const std::vector<ScriptHandler>& handlers() const { return m_handlers; }
    void addHandler(ScriptHandler handler) { m_handlers.push_back(std::move(handler)); }

    // The saved state block; null when the object has none.
    plat::MemoryHandle savedState() const { return m_savedState; }
    // Replaces the saved state with a copy of the bytes (none when empty).
    void setSavedState(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> savedStateBytes() const;

    // Test creation of the control under `parent`, destroyed at once.
    bool canCreateControl(plat::WindowHandle parent) const;
    // Creates the control in the player's window, advises the event sink, loads the saved
    // state, places and notifies it. False (after a message box) when it cannot be created;
    // throws PageActivationError when the control's activation method fails.
    bool createControl(PageManager* player);
    void saveControlState();
    void loadControlState(plat::MemoryHandle block);
    // Repaints the player's window at once (what the controls destroyed before uncovered),
    // then unadvises, releases and destroys the control; the saved state stays. A page that
    // destroys all its controls repaints once, after the last (Repaint::no for each).
    enum class Repaint { first, no };
    void destroyControl(Repaint repaint = Repaint::first);
    // Answers the previous rectangle.
    plat::Rect setRect(const plat::Rect& rectangle);

    bool addHandlersToScript();
    bool removeHandlersFromScript();

    // Read from a loading archive: the handler list, then the state size and bytes (no state
    // when the size is 0). Throw TeskDocumentError or what the archive throws on bad data.
    void serializeHandlers(plat::Archive& archive);
    void serializeState(plat::Archive& archive);

    bool hasControl() const { return m_site.get() != nullptr; }
    bool hasEventSink() const { return m_eventSink.get() != nullptr; }
    plat::WindowHandle controlWindow() const;
    // The control's IDispatch, AddRef'ed for the caller; null without control.
    plat::IDispatch* controlDispatch() const;

    // IUnknown, IAdviseSink
    plat::HRESULT QueryInterface(const plat::Guid& iid, void** object) override;
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    void OnDataChange(const plat::FormatEtc*, const plat::StorageMedium*) override { }
    void OnViewChange(uint32_t, int32_t) override { }
    void OnRename() override { }
    void OnSave() override { }
    void OnClose() override { }

private:
    plat::ControlSite::Placement placement(plat::WindowHandle parent) const;
    void connectEvents();
    void adviseChanges();
    void notifyCreated();
    void writeState(plat::MemoryHandle block);
    bool addTexts(bool withBody);

    std::string m_classString;
    std::u16string m_name;
    plat::Rect m_rect;
    int32_t m_dispatchId;
    std::vector<ScriptHandler> m_handlers;
    plat::MemoryHandle m_savedState;
    TeskPage* m_page;
    PageManager* m_player = nullptr;

    plat::InterfacePtr<plat::ControlSite> m_site;
    plat::InterfacePtr<plat::IOleControl> m_oleControl;
    plat::InterfacePtr<plat::IDispatch> m_dispatch;
    plat::InterfacePtr<plat::IConnectionPointContainer> m_pointContainer;
    plat::InterfacePtr<plat::IConnectionPoint> m_point;
    plat::InterfacePtr<CDispatchSink> m_eventSink;
    uint32_t m_eventCookie = 0;
    uint32_t m_dataConnection = 0;
    bool m_viewAdvised = false;
};

} // namespace vn

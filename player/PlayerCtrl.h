// CPlayerCtrl: the player control. It opens a Tesk project document, keeps the main page's
// controls alive for the whole document, shows one page at a time, runs the document's
// VBScript handlers and tells its container about page changes through _DPlayerEvents.
// Pages, objects, script items and the navigator reach it as their PageManager.
#pragma once

#include "player/PageManager.h"
#include "player/ScriptHost.h"
#include "player/ScriptItems.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ControlBase.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vn {

struct IVandroEngine;
struct TeskDocument;
class TeskObject;

class CPlayerCtrl : public plat::ControlBase, public PageManager {
public:
    static constexpr int32_t defaultWidth = 640;
    static constexpr int32_t defaultHeight = 480;

    CPlayerCtrl();
    ~CPlayerCtrl() override;

    // The bookkeeping of the library's objects, for the class objects.
    static plat::ServerModule& serverModule();

    // _DPlayer
    std::u16string getDocumentURL() const;
    void setDocumentURL(std::u16string_view value);
    std::u16string getCurrentPage() const;
    plat::IDispatch* mainEventHandler() const { return m_mainEventHandler.get(); }
    // Null selects the default main item. The control holds a reference while it is set.
    void setMainEventHandler(plat::IDispatch* handler);
    int32_t projectWindowWidth() const { return m_projectWidth; }
    int32_t projectWindowHeight() const { return m_projectHeight; }
    void ReloadDocument();
    void ResetDocument();
    void AboutBox();

    bool isWindowReady() const { return m_windowReady; }
    IVandroEngine* engine() const { return m_engine.get(); }
    const std::vector<std::unique_ptr<TeskPage>>& pages() const { return m_pages; }
    PlayerPageNavigator& navigator() { return m_navigator; }
    int32_t headerValue() const { return m_headerValue; }

    // PageManager
    TeskPage* currentPage() override { return m_currentPage; }
    TeskPage* mainPage() override { return m_mainPage.get(); }
    CScript& script() override { return m_script; }
    bool addScriptText(std::u16string_view text) override;
    using ControlBase::setModified;
    void setModified() override { ControlBase::setModified(true); }
    void updateWindow() override;
    void runPendingMove() override { m_navigator.runPending(); }

    // ScriptHostContext
    plat::WindowHandle window() override { return ControlBase::window(); }
    plat::IDispatch* mainItem() override { return m_mainEventHandler.get(); }
    plat::IDispatch* documentItem() override { return m_documentItem.get(); }
    plat::IDispatch* currentPageItem() override;
    std::optional<plat::DispId> findObject(std::u16string_view name) override;
    plat::IDispatch* objectDispatch(plat::DispId id) override;
    std::u16string documentName() override { return m_documentName; }
    std::u16string documentFolder() override { return m_documentFolder; }
    plat::IDispatch* getScriptDispatch() override { return m_script.scriptDispatch(); }
    // Once the program is ending (a quit request) the controls' events run no handler.
    bool ignoresEvents() override;
    void runPendingMoveMessage() override;
    bool nextPage() override;
    bool prevPage() override;
    bool firstPage() override;
    bool lastPage() override;
    bool gotoPage(std::u16string_view name) override;
    bool setControlPosition(std::u16string_view name, int32_t left, int32_t top) override;
    bool setControlSize(std::u16string_view name, int32_t width, int32_t height) override;

    // IOleObject: the properties verb shows the control's property page.
    plat::HRESULT DoVerb(int32_t verb) override;

protected:
    void doPropertyExchange(plat::PropertyExchange& exchange) override;
    int32_t onCreate() override;
    void onDestroy() override;
    void onSize(int32_t width, int32_t height) override;
    void onDraw(plat::DeviceContext& dc, const plat::Rect& bounds) override;
    plat::LResult onMessage(plat::MessageId message, plat::WParam wParam, plat::LParam lParam) override;

private:
    void declareMembers();
    void linkEngine();
    void unlinkEngine();
    void removeBorder();

    // Document life cycle; the errors of reading and entering leave as exceptions.
    bool openDocument(const std::string& path);
    // `opening`: when the document's opening began.
    void loadProject(TeskDocument& document, std::chrono::steady_clock::time_point opening);
    bool canCreateControl(const std::string& classString);
    void clearDocument(bool evenWithoutDocument = false);
    void deletePages();

    // Page moves. A move the host asks while a control event runs or while a switch runs
    // waits in the navigator until that has ended.
    bool switchToPage(TeskPage* page);
    // While a switch or a control event runs: records the move with `request` for later, true.
    bool deferWhileBusy(const std::function<void()>& request);
    // Posts the move the host asked during a switch once no switch and no event runs.
    void postDeferredMove();
    void fireEnteringPage();
    void fireExitingPage();
    TeskObject* currentObjectNamed(std::u16string_view name);

    plat::ServerObjectCount m_count;
    std::string m_documentUrl; // platform text
    int32_t m_headerValue;
    std::array<uint8_t, 16> m_headerRecord {};
    std::u16string m_documentName;
    std::u16string m_documentFolder; // of the document being opened or open; see documentFolder
    std::vector<std::unique_ptr<TeskPage>> m_pages;
    std::unique_ptr<TeskPage> m_mainPage;
    TeskPage* m_currentPage = nullptr;
    bool m_windowReady = false;
    int32_t m_projectWidth = defaultWidth;
    int32_t m_projectHeight = defaultHeight;
    int32_t m_switching = 0;          // page switches running (nested through events)
    bool m_hostMoveDeferred = false;  // the navigator holds a move the host asked
    uint64_t m_generation = 0;        // counts cleared documents

    CScript m_script;
    PlayerPageNavigator m_navigator;
    plat::InterfacePtr<TeskDocumentDispatchSink> m_documentItem;
    plat::InterfacePtr<TeskNullMainDispatchSink> m_defaultMainItem;
    plat::InterfacePtr<plat::IDispatch> m_mainEventHandler;
    plat::InterfacePtr<IVandroEngine> m_engine;
    plat::WindowHandle m_probeParent;
};

} // namespace vn

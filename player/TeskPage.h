// A page of a project: its objects in document order and its script item. Entering a page
// creates its controls and defines its handlers; leaving it saves the controls' states,
// destroys them and empties the handlers.
#pragma once

#include "player/ScriptItems.h"
#include "player/TeskDocument.h"
#include "player/TeskObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

class OpeningSlices;
class PageManager;

class TeskPage {
public:
    // Makes the page item with the player's script host.
    TeskPage(std::u16string name, PageManager* pageManager);
    // A page of a document record: its objects in record order, its handlers on the page item.
    static std::unique_ptr<TeskPage> fromRecord(const TeskPageRecord& record, PageManager* pageManager);
    // Deletes the objects (their controls destroyed without saving) and releases the page item.
    ~TeskPage();
    TeskPage(const TeskPage&) = delete;
    TeskPage& operator=(const TeskPage&) = delete;

    const std::u16string& name() const { return m_name; }
    PageManager* pageManager() const { return m_pageManager; }
    TeskPageDispatchSink* pageItem() const { return m_pageItem.get(); }
    const std::vector<std::unique_ptr<TeskObject>>& objects() const { return m_objects; }

    // Reads the page body from a loading archive: each object is test-created under the
    // player's window and added, or put at the head of `missing` when its control cannot be
    // created; its handlers and state are read in both cases; then the page's handlers.
    // Throws what the reading throws (TeskDocumentError, plat::ArchiveException).
    void serialize(plat::Archive& archive, std::vector<std::unique_ptr<TeskObject>>& missing);

    // Appends the object and marks the player modified.
    TeskObject* addObject(std::unique_ptr<TeskObject> object);

    // createControls, then the page handler "OnEnteringPage" unless the program's end stopped
    // the making.
    bool enter(PageManager* player);
    // The page handler "OnExitingPage", then saveAndDestroyControls.
    bool leave();
    // Every object's control in list order (failures reported by the object), then the handlers,
    // in slices (OpeningSlices.h). False when a handler could not be added or the program's end
    // stopped the making (madeWhole() tells).
    bool createControls(PageManager* player);
    // Whether the last createControls made every control and added every handler.
    bool madeWhole() const { return m_madeWhole; }
    bool addHandlersToScript();
    bool removeHandlersFromScript();
    bool saveAndDestroyControls();
    // The first object in list order whose name equals `name` exactly; null when none.
    TeskObject* findObject(std::u16string_view name) const;
    // destroyControls at the program's end: once the end's teardown is overdue (ProgramEnd.h) it
    // stops, false, the controls from there on left as they are for the process to end with them.
    bool destroyControlsAtProgramEnd() { return destroyControls(true); }

private:
    // The objects' handlers, then the page's; with slices, stopped where they stop.
    bool addHandlers(OpeningSlices* slices);
    // Every object's control, the saved states kept; the player's window repainted once. With
    // `mayStop`, stops once the program's end is overdue: false.
    bool destroyControls(bool mayStop = false);

    std::u16string m_name;
    PageManager* m_pageManager;
    plat::InterfacePtr<TeskPageDispatchSink> m_pageItem;
    std::vector<std::unique_ptr<TeskObject>> m_objects;
    bool m_madeWhole = false;
};

} // namespace vn

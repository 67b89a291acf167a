// StrConstant: the one-line text constant base (see StrDisplay.h for the family): an editable
// text with a plain window border over the whole control, no look, style or hint; shown in
// edit mode only (it is no widget). Every change is emitted at once by the subclass's
// emitText and marks the control modified; the text is kept as project data (one TextElt).
#pragma once

#include "core/Processor.h"
#include "ui/PendingShows.h"
#include "ui/RichTextEditor.h"

#include <memory>

namespace vn {

class StrConstant : public Processor, public IRefreshable, public IMultiLineEditEventHandler {
    VN_ABSTRACT_OBJ(StrConstant)
public:
    ~StrConstant() override;

    bool hasOwnSize() override { return true; }
    bool isEditableInDesign() override { return true; }
    void createWindow(plat::WindowHandle host, IScriptSinks* sinks) override;
    // The editor over the host's whole client area.
    void onResize() override;
    Ref<Obj> getProjectData() override;
    void setProjectData(const Ref<Obj>& data) override;
    void refresh() override;
    // Its editor marks its window when it has something to draw.
    bool marksWhenStale() override { return true; }
    void textEdited() override;

    virtual void emitText(const Str& text) {}

    RichTextEditor* getEditor() const { return editor.get(); }
    plat::WindowHandle getHostWindow() const { return hostWindow; }

protected:
    StrConstant() = default;

    plat::WindowHandle hostWindow;
    std::unique_ptr<RichTextEditor> editor;
    PendingShows pending;   // restored text that came before the window
};

} // namespace vn

// The multi-line text widget bases; each owns a multi-line RichTextEditor whose lines the
// subclasses write with setLines and read back with RichTextEditor::windowTextToSequence.
//   MultiLineEditPro   read-only or editable (constructor flag), inside the frame style's
//                      border, with auto-connecting look and style inputs; the subclass
//                      handles textEdited.
//   MultiLineConstPro  editable, a plain window border over the whole control, shown in edit
//                      mode only; keeps its whole text as project data (one TextElt) and emits
//                      through the subclass's emitLines after each change.
#pragma once

#include "core/Processor.h"
#include "tokens/OptionTokens.h"
#include "ui/RichTextEditor.h"
#include "ui/UIProcessor.h"

#include <functional>
#include <memory>

namespace vn {

class MultiLineEditPro : public UIProcessor, public IMultiLineEditEventHandler {
    VN_ABSTRACT_OBJ(MultiLineEditPro)
public:
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);

    ~MultiLineEditPro() override;
    // Both false when read-only or before the window exists.
    bool canTakeFocus() override { return editor && !readOnly; }
    bool setFocus() override;
    void refresh() override;

    RichTextEditor* getEditor() const { return editor.get(); }
    bool isReadOnly() const { return readOnly; }

protected:
    explicit MultiLineEditPro(bool isReadOnly);
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;
    void onLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<EditStyleToken> token);
    // Shows the lines, then runs `then` (once the window exists, when they come before).
    void showLines(const Ref<TextSequence>& lines, std::function<void()> then = {});

    bool readOnly;
    std::unique_ptr<RichTextEditor> editor;
};

class MultiLineConstPro : public Processor, public IRefreshable, public IMultiLineEditEventHandler {
    VN_ABSTRACT_OBJ(MultiLineConstPro)
public:
    ~MultiLineConstPro() override;

    bool hasOwnSize() override { return true; }
    bool isEditableInDesign() override { return true; }
    void createWindow(plat::WindowHandle host, IScriptSinks* sinks) override;
    void onResize() override;
    // A new TextElt holding the whole window text, every line.
    Ref<Obj> getProjectData() override;
    // A TextElt: shows its text, then emitLines (once the window exists, when it comes before);
    // anything else is ignored.
    void setProjectData(const Ref<Obj>& data) override;
    void refresh() override;
    // Its editor marks its window when it has something to draw.
    bool marksWhenStale() override { return true; }
    // Marks the control modified, then emitLines.
    void textEdited() override;

    virtual void emitLines() = 0;

    RichTextEditor* getEditor() const { return editor.get(); }

protected:
    MultiLineConstPro() = default;

    plat::WindowHandle hostWindow;
    std::unique_ptr<RichTextEditor> editor;
    PendingShows pending;   // restored text that came before the window
};

} // namespace vn

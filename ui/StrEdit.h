// StrEdit: the one-line editable text widget base (see StrDisplay.h for the family). The
// subclass declares its `val` output, turns tokens into text (tokenToText) and the edited text
// into tokens (emitText).
#pragma once

#include "ui/StrDisplay.h"

namespace vn {

class StrEdit : public UIProcessor, public IMultiLineEditEventHandler {
    VN_ABSTRACT_OBJ(StrEdit)
public:
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);
    VN_EV_INPUT(setVal);

    ~StrEdit() override;
    bool canTakeFocus() override { return editor != nullptr; }
    // Focus to the editor with its whole text selected.
    bool setFocus() override;
    // A new TextElt holding the whole window text.
    Ref<Obj> getProjectData() override;
    // A TextElt: shows its text and emits it; anything else is ignored.
    void setProjectData(const Ref<Obj>& data) override;
    void refresh() override;
    // Emits the window text, then marks the control modified.
    void textEdited() override;

    virtual Str tokenToText(const Ref<Token>& token) = 0;
    virtual void emitText(const Str& text) {}

    RichTextEditor* getEditor() const { return editor.get(); }

protected:
    // The token type name of setVal; null builds no setVal input.
    explicit StrEdit(const char* setValType);
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;
    void onLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<EditStyleToken> token);
    void onSetVal(Ref<Token> token);

    std::unique_ptr<RichTextEditor> editor;
};

// Shows a text on the editor only when it differs from the one shown (caret and selection
// stay otherwise); answers whether it changed.
bool showTextIfChanged(RichTextEditor& editor, const Str& text);
// The view of the processor marks its control modified; nothing without a view.
void markViewModified(IProcessor& processor);

} // namespace vn

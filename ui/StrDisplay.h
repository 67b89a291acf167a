// The one-line text widget bases. Each owns a RichTextEditor:
//   StrDisplay   read-only, inside the frame style's border; the subclass declares its `val`
//                input and writes the value's text into the editor.
//   StrEdit      editable, inside the border; every change of the text is emitted at once by
//                the subclass's emitText, marks the control modified and is kept as project
//                data (one TextElt). An optional event input setVal shows a new value.
//   StrConstant  editable, a plain window border over the whole control, shown in edit mode only.
// The three UIProcessor bases take the page's look and edit style through auto-connecting
// inputs.
#pragma once

#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/RichTextEditor.h"
#include "ui/UIProcessor.h"

#include <memory>

namespace vn {

class StrDisplay : public UIProcessor, public IMultiLineEditEventHandler {
    VN_ABSTRACT_OBJ(StrDisplay)
public:
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);

    ~StrDisplay() override;
    void refresh() override;
    void textEdited() override {}
    RichTextEditor* getEditor() const { return editor.get(); }

protected:
    StrDisplay();
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;
    void onLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<EditStyleToken> token);
    // Replaces the whole text shown (once the window exists, when it comes before).
    void showText(const Str& text);

    std::unique_ptr<RichTextEditor> editor;
};

} // namespace vn

#include "ui/StrDisplay.h"

namespace vn {

StrDisplay::StrDisplay() : UIProcessor(true)
{
    declareInput<&StrDisplay::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&StrDisplay::onStyle>(style, "EditStyleToken");
    style->setAutoConnecting(true);
}

StrDisplay::~StrDisplay() = default;

void StrDisplay::createWidget(plat::WindowHandle host, const plat::Rect&)
{
    editor = std::make_unique<RichTextEditor>(host, Ref<IMultiLineEditEventHandler>(this), true, true, false, false);
}

void StrDisplay::placeWidget(const plat::Rect& inner)
{
    if (editor)
        editor->moveTo(inner);
}

void StrDisplay::refresh()
{
    UIProcessor::refresh();
    if (editor)
        editor->redraw();
}

void StrDisplay::showText(const Str& text)
{
    showOnWidget(&editor, [this, text] { editor->setText(text); });
}

void StrDisplay::onLook(Ref<WidgetLookToken> token) { setLook(token->getLook()); }

void StrDisplay::onStyle(Ref<EditStyleToken> token) { showEditStyle(token, editor); }

} // namespace vn

#include "ui/StrConstant.h"

#include "tokens/Sequences.h"
#include "ui/StrEdit.h"

namespace vn {

StrConstant::~StrConstant() = default;

void StrConstant::createWindow(plat::WindowHandle host, IScriptSinks*)
{
    hostWindow = host;
    editor = std::make_unique<RichTextEditor>(host, Ref<IMultiLineEditEventHandler>(this), true, false, true, false);
    pending.windowMade();
}

void StrConstant::onResize()
{
    if (!editor)
        return;
    plat::Rect client;
    plat::clientRect(hostWindow, client);
    editor->moveTo(client);
}

Ref<Obj> StrConstant::getProjectData()
{
    return Ref<Obj>(makeObj<TextElt>(editor ? editor->getText() : Str()).get());
}

void StrConstant::setProjectData(const Ref<Obj>& data)
{
    auto* element = dynamic_cast<TextElt*>(data.get());
    if (!element)
        return;
    const Str text = element->str.get();
    pending.show(editor != nullptr, &editor, [this, text] { editor->restoreText(text); });
    emitText(text);
}

void StrConstant::refresh()
{
    if (editor)
        editor->redraw();
}

void StrConstant::textEdited()
{
    emitText(editor ? editor->getText() : Str());
    markViewModified(*this);
}

} // namespace vn

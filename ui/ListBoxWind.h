// ListBoxWind: a plain frame window holding one list box (ListBox, id 1) over its whole client
// area, for the text-sequence selectors. Selection changes by the user or by selectText go to
// the handler's selectionChanged, double clicks to doubleClicked; refilling keeps the selected
// text selected without telling anyone.
#pragma once

#include "core/Str.h"
#include "platform/draw/Font.h"
#include "platform/gui/WindowObject.h"
#include "tokens/Sequences.h"
#include "tokens/StyleTokens.h"
#include "ui/WidgetControllers.h"

#include <memory>

namespace vn {

class ListBox : public plat::WindowObject {
public:
    ListBox(plat::WindowHandle parent, const plat::Rect& rect, int32_t id, bool border, bool sorted,
            const Ref<IListBoxEventHandler>& handler);
    ~ListBox() override;

    // The selected item's text; false when none is selected.
    bool selectedText(Str& text) const;

protected:
    void onLeftButtonDoubleClick(uint32_t flags, plat::Point point) override;

private:
    WeakRef<IListBoxEventHandler> m_handler;
};

class ListBoxWind : public plat::WindowObject {
public:
    ListBoxWind(plat::WindowHandle parent, const plat::Rect& rect, const Ref<IListBoxEventHandler>& handler,
                bool visible, bool border, bool sorted);
    ~ListBoxWind() override;

    // Refills the list (redraw off meanwhile), keeping the selected text selected. An empty
    // reference raises ConcreteUndefinedExcep.
    void setItems(const Ref<TextSequence>& items);
    // Moves the frame, then fits the list to its client area.
    void moveToRect(const plat::Rect& rect);
    void setStyle(const Ref<IListBoxStyle>& style);
    // Selects the item with exactly that text and reports it, unless it is already selected.
    void selectText(const Str& text);

    ListBox& list() { return *m_list; }
    const plat::Font& font() const { return m_font; }

protected:
    bool onCommand(plat::WParam wParam, plat::LParam lParam) override;

private:
    void applyStyle();
    void reportSelection();

    std::unique_ptr<ListBox> m_list;
    plat::Font m_font;
    Ref<IListBoxStyle> m_style;
    WeakRef<IListBoxEventHandler> m_handler;
};

} // namespace vn

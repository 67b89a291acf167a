// The list box control ("LISTBOX"): items of text and data, sorted (case ignored) with
// lbs::sort, one selected item (or several with lbs::multipleSelection), scrolled through the
// vertical bar of its frame. With lbs::notify it tells its parent of selection changes made by
// the mouse or the keys (lbn::selectionChange) and of double clicks (lbn::doubleClick);
// selections made by messages are not reported.
//
// Searches: lb::findString and lb::selectString match items that begin with the text,
// lb::findStringExact items equal to it; both ignore case, start after the given index and
// wrap around.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/draw/Font.h"

#include <string>
#include <vector>

namespace plat {

class ListBox {
public:
    explicit ListBox(WindowHandle window);
    LResult handle(MessageId message, WParam wParam, LParam lParam);

    static LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

private:
    struct Item {
        std::string text;
        uintptr_t data = 0;
        bool selected = false;
    };

    bool multiple() const;
    bool notifies() const;
    int32_t count() const { return int32_t(m_items.size()); }
    int32_t itemHeight() const;
    int32_t visibleRows() const;
    int32_t insert(int32_t index, std::string_view text);
    int32_t find(int32_t start, std::string_view text, bool exact) const;
    void setCurrent(int32_t index, bool byUser);
    void setTop(int32_t top);
    void ensureVisible(int32_t index);
    void updateScrollBar();
    void invalidate();
    void paint();
    void keyDown(uint8_t key);

    WindowHandle m_window;
    std::vector<Item> m_items;
    int32_t m_current = -1; // the selected item (the caret item of a multiple selection)
    int32_t m_top = 0;
    int32_t m_itemHeight = 0; // 0: the font's height
    Font m_font;
    FrameScrollBars m_bars;
    bool m_focused = false;
    bool m_dropList = false; // the list of a combo box
};

} // namespace plat

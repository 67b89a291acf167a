// The list box control ("LISTBOX"): items of text and data, sorted alphabetically with
// lbs::sort (compareAlphabetically: base letters first, then accents, then case), one
// selected item (or several with lbs::multipleSelection), scrolled through the vertical bar
// of its frame, which shows only while some items are out of view. With lbs::notify it tells its parent of selection changes made by
// the mouse or the keys (lbn::selectionChange) and of double clicks (lbn::doubleClick);
// selections made by messages are not reported.
//
// Searches: lb::findString and lb::selectString match items that begin with the text,
// lb::findStringExact items equal to it; both ignore case (of accented letters too, as
// equalIgnoringCase does), start after the given index and wrap around. A typed character
// selects the next item that begins with its letter, accents ignored too (beginsAlphabeticallyWith);
// characters typed within a second of each other make a prefix ("or" finds "orange").
// A press on an item and a drag select the item under the pointer, scrolling while the pointer
// is held beyond an edge.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/NativeControl.h"

#include <string>
#include <vector>

namespace plat {

class ListBox final : public NativeControl {
public:
    explicit ListBox(WindowHandle window);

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
    // Prefix and Exact ignore case; Typed (a typed letter) ignores accents too.
    enum class Match { Prefix, Exact, Typed };
    int32_t find(int32_t start, std::string_view text, Match match) const;
    enum class Change { ByUser, ByProgram }; // only the user's changes are told to the parent
    void setCurrent(int32_t index, Change change);
    void setTop(int32_t top);
    void ensureVisible(int32_t index);
    // A list made with a vertical bar shows it only while some items are out of view.
    void fitScrollBar();
    void updateScrollBar();
    void keyDown(uint8_t key);
    // A typed character: the next item that begins with the characters typed quickly before it
    // and it; the same letter again goes on to the next item with that letter.
    void typed(char c);
    void press(MessageId message, Point point);
    // While the button pressed on an item is held: the item under the pointer is selected,
    // and beyond an edge the list scrolls at every tick of a timer, selecting the edge's item.
    void dragTo(Point point);
    void dragTick();
    void endDrag();


    // Message families, in the order handleMessage offers a message to them.
    std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) override;
    std::optional<LResult> windowMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> inputMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> itemMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> selectionMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> viewMessage(MessageId message, WParam wParam, LParam lParam);
    void paint(DeviceContext& dc, const Rect& client) override;
    void fontChanged() override { updateScrollBar(); }

    std::vector<Item> m_items;
    int32_t m_current = -1; // the selected item (the caret item of a multiple selection)
    int32_t m_top = 0;
    int32_t m_itemHeight = 0; // 0: the font's height
    FrameScrollBars m_bars;
    bool m_barMadeWith = false;    // the list was made with a vertical bar
    bool m_fittingBar = false;
    bool m_focused = false;
    bool m_dropList = false; // the list of a combo box
    bool m_dragging = false;       // the left button pressed on the list is held
    std::string m_typed;           // the characters typed quickly one after the other
    uint32_t m_typedAt = 0;        // when the last of them came
};

} // namespace plat

// The drop-down list combo box ("COMBOBOX", cbs::dropDownList): a box showing the selected
// item and a button that drops a list (a popup list box owned by the combo box) below it. The
// items live in that list; cb:: messages act on it as the lb:: ones do (cb::selectString
// selects the first item that begins with the text, case ignored). The keyboard focus stays
// with the combo box while the list is down, and so does the mouse (captured): a press on an
// item chooses it, a press anywhere else closes the list. Up and Down move the selection,
// Return accepts, Escape restores the selection the list was dropped with, F4 and Alt+Down drop
// and close it.
// The parent hears cbn::dropDown, cbn::selectionChange (selections by the user only),
// cbn::selectionEndOk and cbn::closeUp, and the focus changes.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/NativeControl.h"

#include <string>

namespace plat {

class ComboBox final : public NativeControl {
public:
    explicit ComboBox(WindowHandle window) : NativeControl(window, ControlFont::Text) {}

    // The popup list of a combo box (tests and the owner's drawing).
    static WindowHandle listOf(WindowHandle comboBox);

private:
    int32_t current() const;
    std::string itemText(int32_t index) const;
    void choose(int32_t index);
    void dropDown(bool show);
    void keyDown(uint8_t key);
    void press(Point point);
    // The user chose the selected item of the dropped list: the parent hears it, the list closes.
    void accept();

    // Message families, in the order handleMessage offers a message to them.
    std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) override;
    std::optional<LResult> windowMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> inputMessage(MessageId message, WParam wParam, LParam lParam);
    // The cb:: messages, most of them handed on to the list as their lb:: twins.
    std::optional<LResult> listMessage(MessageId message, WParam wParam, LParam lParam);
    void paint(DeviceContext& dc, const Rect& client) override;
    void fontChanged() override;

    WindowHandle m_list;
    bool m_dropped = false;
    bool m_focused = false;
    int32_t m_selectionWhenDropped = -1;
};

} // namespace plat

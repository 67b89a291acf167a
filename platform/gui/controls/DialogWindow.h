// A simple modal dialog window: a captioned popup with texts drawn on its face and child
// buttons, edit fields and check boxes. run() shows it centred over its owner (or the screen),
// disables the owner, and handles messages until a button is pressed: Enter presses the
// focused or else the default button, Escape and closing the window the cancel one, Tab and
// Shift+Tab move the focus between the controls, the arrows between the buttons, and a
// button's marked letter ("&Yes": Y, alone or with Alt) presses it. The message boxes, the file
// and font dialogs, the About box and the property page are built on it.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class DialogWindow {
public:
    DialogWindow(std::string title, Size clientSize, WindowHandle owner);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Layout in client coordinates, before run().
    void addText(const Rect& rect, std::string text);
    // A sign drawn on the face: a letter (such as "?" or "!") in white on a square of `color`.
    void addSign(const Rect& rect, std::string letter, uint32_t color);
    void addButton(const Rect& rect, std::string text, int32_t id, bool isDefault = false);
    void addEdit(const Rect& rect, std::string text, int32_t id);
    void addCheckBox(const Rect& rect, std::string text, int32_t id, bool checked);
    // Escape and closing answer this id; 0: they do nothing (the dialog needs a button).
    void setCancelId(int32_t id) { m_cancelId = id; }

    // Runs the dialog; answers the id of the button that closed it. Answers the cancel id at
    // once when the window cannot be made or a quit was requested (QuitRequest.h), and when a
    // quit message arrives (which is posted again for the loops around).
    int32_t run();
    // Whether the last run() showed the window: false when it answered at once (the window
    // could not be made, or the program is quitting).
    bool wasShown() const { return m_shown; }
    // The dialog's window while run() is active (for tests and callers that drive it).
    WindowHandle window() const { return m_window; }
    // Field values as they were when the dialog closed.
    std::string fieldText(int32_t id) const;
    bool isChecked(int32_t id) const;

    // The dialog running on this thread, innermost first; null when none.
    static DialogWindow* active();

private:
    struct Item {
        enum class Type { Text, Sign, Button, Edit, CheckBox } type;
        Rect rect;
        std::string text;
        int32_t id = 0;
        bool isDefault = false;
        bool checked = false;
        WindowHandle window;
        uint32_t color = 0;
    };

    LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
    void paint();
    void createChildren();
    void end(int32_t id);
    // Tab and Shift+Tab: the next or previous control, in the order they were added.
    void moveFocus(int32_t step);
    // The arrows between the push buttons, and a button's marked letter ("&Yes": Y, with Alt or
    // alone); answers whether the key was taken.
    bool takeButtonKey(uint8_t key, bool alt);

    std::string m_title;
    Size m_clientSize;
    WindowHandle m_owner;
    WindowHandle m_window;
    std::vector<Item> m_items;
    std::map<int32_t, std::string> m_fields;
    std::map<int32_t, bool> m_checks;
    int32_t m_cancelId = 2;
    int32_t m_result = 0;
    bool m_ended = false;
    bool m_shown = false;
    DialogWindow* m_outer = nullptr;
};

} // namespace plat

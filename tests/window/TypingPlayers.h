// Typing into the programs from the window tests: kestrun and vnnet each playing one text
// editor, and where what is typed into it shows; and another program's window, which can take
// the keyboard as a window manager gives it, Alt+Tab included.
#pragma once

#include "WindowTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace window_test {

// A program playing one text editor.
struct Player {
    const char* name;
    std::string windowName;
    // Starts the program with its editor; `value` reads the editor's value as it shows now.
    std::function<std::unique_ptr<WindowedProgram>(const XServer&, const ProgramSetting&)> start;
    std::function<std::string(const XServer&, const ProgramSetting&, unsigned long window)> value;
    plat::Rect editor; // in the window's client area
};

// vnnet with a TextEdit whose value it prints, and kestrun with the project "editor", whose
// window's title is the editor's value.
std::vector<Player> typingPlayers();

// A player's program started on the server, its window shown with the keyboard, and its editor
// clicked: ready for keys.
class TypingSession {
public:
    TypingSession(const XServer& server, const Player& player);
    TypingSession(const TypingSession&) = delete;
    TypingSession& operator=(const TypingSession&) = delete;

    // What went wrong while starting; empty when the editor is ready.
    const std::string& failure() const { return m_failure; }
    const ShownWindow& page() const { return m_page; }
    // The middle of the editor on the screen, or a point that far right of it.
    plat::Point inEditor(int32_t right = 0) const;
    // Waits until the editor's value is that.
    bool shows(const std::string& value) const;
    // The editor's value as it shows now.
    std::string value() const;
    // Closes the window; whether the program then ended.
    bool close();

private:
    const XServer& m_server;
    const Player& m_player;
    ProgramSetting m_setting;
    std::unique_ptr<WindowedProgram> m_program;
    ShownWindow m_page;
    std::string m_failure;
};

// The whole content of a file ("" when it cannot be read).
std::string fileText(const std::string& path);

// A window of another program: a client connection of the test's own with one window on it,
// near the screen's lower right corner. A window manager places it by its own rules, or, when it
// `keepsItsPlace`, where it asks (the window then says the place is the user's own).
class OtherProgram {
public:
    explicit OtherProgram(const XServer& server, bool keepsItsPlace = false);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    unsigned long window() const { return m_window; }

    // Raises a window and gives it the keyboard, as a window manager activates it.
    void activate(unsigned long window) const;
    // Alt+Tab to a window as a window manager takes it: Alt and Tab pressed through the server
    // (Alt reaches the window that has the keyboard), Tab with Alt held is the manager's (it
    // holds the keyboard from then on, so both releases are its own), then the window is
    // activated and the keyboard let go.
    void altTab(const XServer& server, unsigned long to) const;
    // Whether a key press reached this program's window since the last look.
    bool tookAKey() const;
    // How many key presses reached it since the last look.
    int keysTaken() const;

private:
    void* m_display = nullptr; // Display*
    unsigned long m_window = 0;
};

} // namespace window_test

// The responder: who answers modal menus, message boxes and dialogs. A test installs one (a
// ResponderScope) to see each request and give the answer; with none, or when it declines, the
// mode decides: with the headless display a message box writes one line to standard error and
// answers its default button, an input box writes one and answers its default text, menus and
// the other dialogs answer cancel; with a real display
// (or when forced, for tests of the windows themselves) they are real modal windows.
#pragma once

#include "platform/draw/Color.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The buttons that close a message box or dialog, as its result.
namespace dialogId {
constexpr int32_t ok = 1;
constexpr int32_t cancel = 2;
constexpr int32_t abort = 3;
constexpr int32_t retry = 4;
constexpr int32_t ignore = 5;
constexpr int32_t yes = 6;
constexpr int32_t no = 7;
} // namespace dialogId

enum class DialogKind { PopupMenu, MessageBox, FileOpen, FileSave, FontChoice, About, PropertyPage, InputBox };

// One item of a popup menu as a request shows it; sub-menu items follow their parent with
// level one higher.
struct MenuItemView {
    int32_t id = 0;
    std::string text; // with its '&' mnemonic marks
    bool separator = false;
    bool greyed = false;
    bool checked = false;
    bool subMenu = false;
    int32_t level = 0;
};

// The font a font dialog starts with or answers, as the platform's font record has it.
struct FontChoice {
    std::string faceName;
    int32_t height = 0;  // negative: character height in pixels
    int32_t weight = 400; // 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ColorRef color = 0;
    int32_t pointSize = 0; // tenths of a point
};

struct DialogRequest {
    DialogKind kind = DialogKind::MessageBox;
    WindowHandle owner;
    std::string caption; // message box caption, dialog title
    std::string text;    // message box text, About text, property page label
    uint32_t flags = 0;  // message box type, menu track flags, dialog flags
    std::vector<MenuItemView> items;                              // menus
    std::vector<std::pair<std::string, std::string>> filters;     // file dialogs: name, pattern
    std::string defaultExtension;                                 // file dialogs
    std::string initialDirectory;                                 // file dialogs
    std::string value;                                            // file name, property page value, input box default
    std::optional<FontChoice> font;                               // font dialog's initial font
};

struct DialogAnswer {
    // Message boxes and dialogs: the button (idOk, idCancel, idYes ...); menus: the command id
    // chosen (0 for none) unless choiceText is set.
    int32_t result = 0;
    std::optional<std::string> choiceText; // menus: the item whose text (without '&') matches
    std::string value;                     // file dialogs: the path; property page, input box: the field
    FontChoice font;                       // font dialog

    static DialogAnswer button(int32_t id) { return {id, std::nullopt, {}, {}}; }
    static DialogAnswer chooseId(int32_t id) { return {id, std::nullopt, {}, {}}; }
    static DialogAnswer chooseText(std::string text) { return {0, std::move(text), {}, {}}; }
    static DialogAnswer cancel() { return {}; }
};

// Answers a request, or declines (nullopt) and leaves it to the mode.
using Responder = std::function<std::optional<DialogAnswer>(const DialogRequest&)>;

// Installs a responder for its life (process-wide; nesting restores the previous one).
class ResponderScope {
public:
    explicit ResponderScope(Responder responder);
    ~ResponderScope();
    ResponderScope(const ResponderScope&) = delete;
    ResponderScope& operator=(const ResponderScope&) = delete;

private:
    Responder m_previous;
};

// Asks the installed responder; nullopt when there is none or it declines.
std::optional<DialogAnswer> askResponder(const DialogRequest& request);

// Whether modal requests nobody answered become real windows: by default when the display is
// not the headless one. Tests of the windows force it on.
bool useDialogWindows();
void forceDialogWindows(std::optional<bool> force);

} // namespace plat

// Opening a project document as the player does before it creates any control: reading it,
// the message for a side-file path without extension, and dropping the objects whose control
// cannot be created with one message for them all (and a fatal-log line naming each).
#pragma once

#include "player/TeskDocument.h"

#include <functional>
#include <string>
#include <string_view>

namespace vn {

namespace playerText {
constexpr const char* applicationName = "Player"; // caption of the application's message boxes
constexpr const char* wrongFileName = "Unable to load file: wrong file name";
constexpr const char* missingControlsCaption = "Tesk Player Error";
constexpr const char* missingControls = "Error loading the project: missing controls";
constexpr const char* projectLoading = "Error in project loading";
constexpr const char* projectReset = "Error in project reset";
constexpr const char* playerReset = "Error during player reset";
constexpr const char* reloadFailed = "Errore durante il reload";
constexpr const char* resetFailed = "Errore durante il reset";
} // namespace playerText

// An application message box of the player: its name as caption, an OK button.
void showPlayerMessage(std::string_view text);

class TeskDocumentLoader {
public:
    // Whether the control of a class string can be created.
    using ControlProbe = std::function<bool(const std::string& classString)>;

    // Reads the document and drops its missing objects. False when the compound file or its
    // "Contents" cannot be opened (no message) or when side files are named by a path without
    // extension (message shown). An empty "Contents" opens with no content. Other read errors
    // (a short read, a missing side file) leave as TeskDocumentError.
    static bool open(const std::string& path, TeskDocument& document, const ControlProbe& canCreate);

    // Removes the objects whose control cannot be created (probed once a class string) from
    // every page; shows one message
    // box (no owner, "Tesk Player Error") when there was any. Answers how many were removed.
    static size_t dropMissingObjects(TeskDocument& document, const ControlProbe& canCreate);
};

} // namespace vn

// The file open and save dialogs. The answer is a full path in the platform's form
// ("C:\dir\name.ext"): a relative name is taken from the initial directory (else the current
// one), a host path ("/home/...") is converted, and a name without an extension gets the
// default one. Under a responder the test answers (result and the name typed); headless
// without an answer the dialog cancels; with a display it is a modal window with the name
// field, and saving over an existing file asks first when the flags say so.
#pragma once

#include "platform/gui/controls/Responder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

namespace ofn {
constexpr uint32_t readOnly = 0x0001;
constexpr uint32_t overwritePrompt = 0x0002;
constexpr uint32_t hideReadOnly = 0x0004;
constexpr uint32_t noChangeDirectory = 0x0008;
constexpr uint32_t pathMustExist = 0x0800;
constexpr uint32_t fileMustExist = 0x1000;
} // namespace ofn

// The longest path a dialog answers, its terminating zero included.
constexpr size_t maxDialogPath = 260;

struct FileDialogOptions {
    bool open = true; // else save
    std::string title; // empty: "Open" or "Save As"
    std::string initialDirectory;
    std::string defaultExtension; // without the dot
    // Pairs of texts (name, pattern), each ended by a zero, the list by one more zero.
    std::string filter;
    uint32_t flags = 0;
    std::string fileName; // the name the field starts with
    WindowHandle owner;
};

// A filter list from the "name|pattern|...||" form: every '|' becomes a zero.
std::string filterFromBars(std::string_view text);
// The (name, pattern) pairs of a zero-separated filter list; a name without pattern is dropped.
std::vector<std::pair<std::string, std::string>> parseFilter(std::string_view filter);
// The full path a name typed in the dialog stands for (see above).
std::string completeDialogPath(std::string_view typed, const FileDialogOptions& options);

// Answers dialogId::ok with the path, or dialogId::cancel (also when the path is longer than
// maxDialogPath - 1 characters, as the platform's buffer is).
int32_t runFileDialog(const FileDialogOptions& options, std::string& path);

} // namespace plat

#include "platform/gui/controls/DialogFile.h"

#include "platform/gui/controls/DialogWindow.h"
#include "platform/gui/controls/MessageBox.h"
#include "platform/sys/File.h"
#include "platform/sys/PathMapping.h"

namespace plat {

std::string filterFromBars(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '|')
            c = '\0';
    return out;
}

std::vector<std::pair<std::string, std::string>> parseFilter(std::string_view filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        size_t end = filter.find('\0', start);
        if (end == std::string_view::npos)
            end = filter.size();
        if (end == start)
            break; // the empty text that ends the list
        parts.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

std::string completeDialogPath(std::string_view typed, const FileDialogOptions& options)
{
    std::string path;
    if (!typed.empty() && typed.front() == '/') {
        path = platformPathFromHost(typed);
    } else {
        path = typed;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        bool absolute = (path.size() >= 2 && path[1] == ':') || (!path.empty() && path.front() == '\\');
        if (!absolute && !path.empty()) {
            const std::string& initial = options.initialDirectory;
            std::string base;
            if (initial.empty() || initial.front() == '/') {
                base = platformPathFromHost(initial.empty() ? currentDirectory() : initial);
            } else {
                base = initial;
                for (char& c : base)
                    if (c == '/')
                        c = '\\';
            }
            if (!base.empty() && base.back() != '\\' && base.back() != '/')
                base += '\\';
            path = base + path;
        }
    }
    size_t name = path.find_last_of('\\');
    name = name == std::string::npos ? 0 : name + 1;
    if (!options.defaultExtension.empty() && name < path.size() && path.find('.', name) == std::string::npos)
        path += "." + options.defaultExtension;
    return path;
}

namespace {

constexpr int32_t nameField = 100;

// Asks for the name in a window; answers the typed text, or nothing when cancelled.
bool askInWindow(const FileDialogOptions& options, const std::string& title, std::string& typed)
{
    std::string types;
    for (const auto& [name, pattern] : parseFilter(options.filter))
        types += (types.empty() ? "" : "\n") + name;
    constexpr int32_t width = 360;
    int32_t typesHeight = types.empty() ? 0 : 16 * int32_t(parseFilter(options.filter).size()) + 20;
    int32_t height = 96 + typesHeight;
    DialogWindow dialog(title, {width, height}, options.owner);
    dialog.addText({10, 12, 80, 30}, "File name:");
    dialog.addEdit({84, 10, width - 10, 32}, typed, nameField);
    if (!types.empty())
        dialog.addText({10, 42, width - 10, 42 + typesHeight}, "Files of type:\n" + types);
    int32_t y = height - 33;
    dialog.addButton({width - 170, y, width - 95, y + 23}, options.open ? "&Open" : "&Save", dialogId::ok, true);
    dialog.addButton({width - 85, y, width - 10, y + 23}, "Cancel", dialogId::cancel);
    dialog.setCancelId(dialogId::cancel);
    if (dialog.run() != dialogId::ok)
        return false;
    typed = dialog.fieldText(nameField);
    return true;
}

} // namespace

int32_t runFileDialog(const FileDialogOptions& options, std::string& path)
{
    std::string title = options.title.empty() ? (options.open ? "Open" : "Save As") : options.title;
    DialogRequest request;
    request.kind = options.open ? DialogKind::FileOpen : DialogKind::FileSave;
    request.owner = options.owner;
    request.caption = title;
    request.flags = options.flags;
    request.filters = parseFilter(options.filter);
    request.defaultExtension = options.defaultExtension;
    request.initialDirectory = options.initialDirectory;
    request.value = options.fileName;

    std::string chosen;
    if (auto answer = askResponder(request)) {
        if (answer->result != dialogId::ok || answer->value.empty())
            return dialogId::cancel;
        chosen = completeDialogPath(answer->value, options);
    } else if (useDialogWindows()) {
        std::string typed = options.fileName;
        for (;;) {
            if (!askInWindow(options, title, typed))
                return dialogId::cancel;
            if (typed.empty())
                continue;
            chosen = completeDialogPath(typed, options);
            if (options.open || !(options.flags & ofn::overwritePrompt) || !fileExists(chosen))
                break;
            std::string question = chosen + " already exists.\nDo you want to replace it?";
            if (messageBox(options.owner, question, title, mb::yesNo | mb::iconExclamation) == dialogId::yes)
                break;
        }
    } else {
        return dialogId::cancel;
    }
    if (chosen.size() >= maxDialogPath)
        return dialogId::cancel;
    path = chosen;
    return dialogId::ok;
}

} // namespace plat

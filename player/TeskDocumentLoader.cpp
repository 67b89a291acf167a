#include "player/TeskDocumentLoader.h"

#include "player/TeskDocumentReader.h"

#include "platform/gui/controls/MessageBox.h"
#include "platform/sys/FatalLog.h"

#include <algorithm>
#include <unordered_map>

namespace vn {

void showPlayerMessage(std::string_view text)
{
    plat::messageBox(plat::WindowHandle(), text, playerText::applicationName, plat::mb::ok);
}

bool TeskDocumentLoader::open(const std::string& path, TeskDocument& document, const ControlProbe& canCreate)
{
    document = TeskDocument();
    try {
        TeskDocumentReader::OpenResult result = TeskDocumentReader::readFile(path, document);
        if (result == TeskDocumentReader::OpenResult::cannotOpen)
            return false;
        if (result == TeskDocumentReader::OpenResult::empty)
            return true;
    } catch (const TeskDocumentError& error) {
        if (error.kind() != TeskDocumentError::Kind::wrongFileName)
            throw;
        showPlayerMessage(playerText::wrongFileName);
        return false;
    }
    dropMissingObjects(document, canCreate);
    return true;
}

size_t TeskDocumentLoader::dropMissingObjects(TeskDocument& document, const ControlProbe& canCreate)
{
    size_t removed = 0;
    // One probe a class string: a page holds thousands of controls of a few classes.
    std::unordered_map<std::string, bool> creatable;
    auto canCreateClass = [&](const std::string& classString) {
        auto found = creatable.find(classString);
        if (found == creatable.end())
            found = creatable.emplace(classString, canCreate(classString)).first;
        return found->second;
    };
    auto dropFrom = [&](TeskPageRecord& page, const char* kind) {
        auto missing = std::stable_partition(page.objects.begin(), page.objects.end(),
            [&](const TeskObjectRecord& object) { return canCreateClass(object.classString); });
        // The one box names none of them: the log names each, with its class and page.
        for (auto object = missing; object != page.objects.end(); ++object)
            plat::fatalLog(("Error loading the project: the control " + object->name + " of the class "
                            + object->classString + " (" + kind + " \"" + page.name
                            + "\") cannot be made (no registered server creates it), and is left out")
                               .c_str());
        removed += size_t(page.objects.end() - missing);
        page.objects.erase(missing, page.objects.end());
    };
    if (document.mainPage)
        dropFrom(*document.mainPage, "main page");
    for (TeskPageRecord& page : document.pages)
        dropFrom(page, "page");
    if (removed > 0)
        plat::messageBox(plat::WindowHandle(), playerText::missingControls, playerText::missingControlsCaption, plat::mb::ok);
    return removed;
}

} // namespace vn

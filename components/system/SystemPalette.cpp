// The palette entries of the system and project processors, one row per class in palette
// order; the family's place among the others is PaletteFamily::System. The project components
// carry limits on their number: one main window and one project configuration in the whole
// engine, one container per work screen.
#include "components/system/Dialogs.h"
#include "components/system/DirList.h"
#include "components/system/EventObjects.h"
#include "components/system/MessageBoxes.h"
#include "components/system/ProjectComponents.h"
#include "components/system/RegistryValues.h"
#include "components/system/SoundPlayer.h"
#include "components/system/SystemAccess.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct SystemPaletteRegistration {
    SystemPaletteRegistration()
    {
        const char* const boxes = "Message Boxes";
        const char* const dialogs = "Dialogs";
        const char* const project = "Project";
        const char* const registry = "Registry";
        const PaletteRow rows[] = {
            paletteRow<DisplayMessage>(boxes, "Message Box"),
            paletteRow<DisplayInfo>(boxes, "Message Box (information)"),
            paletteRow<DisplayWarning>(boxes, "Message Box (warning)"),
            paletteRow<DisplayError>(boxes, "Message Box (error)"),
            paletteRow<DisplayQuestion>(boxes, "Message Box (question)"),
            paletteRow<OpenDialog>(dialogs, "Open File Dialog"),
            paletteRow<SaveDialog>(dialogs, "Save File Dialog"),
            paletteRow<FontDialog>(dialogs, "Font Selection Dialog"),
            paletteRow<Session>(project, "Session"),
            paletteRow<MainWindow>(project, "Project Main Frame Window", 1, 1),
            paletteRow<ProjectConfig>(project, "Project Configuration", 1, 1),
            paletteRow<Container>(project, "Project Container", -1, 1),
            paletteRow<SoundPlayer>("Sounds", "Sound Files Player (.wav)"),
            paletteRow<QueryRegIntVal>(registry,
                                       "Retrieves an Integer Value from the System Registry (default root = HKEY_LOCAL_MACHINE)"),
            paletteRow<SetRegIntVal>(registry, "Set an Integer Value in the System Registry (default root = HKEY_LOCAL_MACHINE)"),
            paletteRow<QueryRegTextVal>(registry,
                                        "Retrieves a Text Value from the System Registry (default root = HKEY_LOCAL_MACHINE)"),
            paletteRow<SetRegTextVal>(registry, "Set a Text Value in the System Registry (default root = HKEY_LOCAL_MACHINE)"),
            paletteRow<DirList>("Files", "Directory Listing"),
            paletteRow<EventSigSource>("IPC", "Event Object Signal Source"),
            paletteRow<EventPulser>("IPC", "Event Object Pulser"),
            paletteRow<ThreadId>("System", "Thread Id"),
            paletteRow<ShellExec>("System", "ShellExecute"),
            paletteRow<SystemColors>("System Info", "System Colors"),
        };
        registerPaletteRows(PaletteFamily::System, rows);
    }
};

const SystemPaletteRegistration s_systemPaletteRegistration;

} // namespace

} // namespace vn

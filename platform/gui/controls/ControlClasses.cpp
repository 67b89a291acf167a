// Registration of the native control classes.
#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/controls/EditControl.h"
#include "platform/gui/controls/ListBox.h"
#include "platform/gui/controls/ScrollBar.h"
#include "platform/gui/controls/Static.h"
#include "platform/gui/Input.h"

#include <mutex>

namespace plat {

void registerControlClasses()
{
    static std::mutex s_mutex;
    std::lock_guard lock(s_mutex);
    const Cursor* arrow = standardCursor(CursorShape::Arrow);
    const Cursor* beam = standardCursor(CursorShape::IBeam);
    struct Entry {
        const char* name;
        uint32_t style;
        WindowProcedure procedure;
        const Cursor* cursor;
    };
    const Entry entries[] = {
        {"EDIT", cs::doubleClicks, &NativeControl::procedure<EditControl, EditKind::Plain>, beam},
        {"RICHEDIT", cs::doubleClicks, &NativeControl::procedure<EditControl, EditKind::Rich>, beam},
        {"LISTBOX", cs::doubleClicks, &NativeControl::procedure<ListBox>, arrow},
        {"COMBOBOX", cs::doubleClicks, &NativeControl::procedure<ComboBox>, arrow},
        {"BUTTON", cs::doubleClicks, &NativeControl::procedure<Button>, arrow},
        {"SCROLLBAR", cs::doubleClicks, &NativeControl::procedure<ScrollBar>, arrow},
        {"STATIC", 0, &NativeControl::procedure<Static>, arrow},
    };
    for (const Entry& entry : entries)
        if (!isWindowClassRegistered(entry.name))
            registerWindowClass({entry.name, entry.style, entry.procedure, entry.cursor, std::nullopt});
}

namespace {
// The control classes exist from the start, as the system's own classes do.
const bool s_registered = (registerControlClasses(), true);
} // namespace

} // namespace plat

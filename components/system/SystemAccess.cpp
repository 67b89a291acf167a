#include "components/system/SystemAccess.h"

#include "core/ColorTables.h"
#include "core/FatalLog.h"
#include "platform/gui/SystemColors.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Thread.h"
#include "tokens/ColorTokens.h"
#include "ui/GdiHelpers.h"

#include <iterator>
#include <string>

namespace vn {

// ---- ThreadId ---------------------------------------------------------------------------------

ThreadId::ThreadId()
{
    declareInput<&ThreadId::onSig>(sig, "StatelessToken");
    declareOutput(id, "IntegerToken");
}

void ThreadId::onSig() { id->emit(makeObj<IntTk>(static_cast<int32_t>(plat::currentThreadId()))); }

// ---- ShellExec --------------------------------------------------------------------------------

ShellExec::ShellExec()
{
    declareInput<&ShellExec::onFileName>(fileName, "TextToken");
    declareInput<&ShellExec::onOpen>(open, "StatelessToken");
}

void ShellExec::onOpen()
{
    const int32_t showNormal = 1;
    const plat::ShellResult result = plat::shellExecute("open", m_curFileName.c_str(), {}, {}, showNormal);
    if (plat::succeeded(result) || m_curFileName.isEmpty())
        return;
    const std::string line = std::string("ShellExec : cannot open ") + m_curFileName.c_str() + " (error " +
                             std::to_string(static_cast<int32_t>(result)) + ")";
    fatalLog(line.c_str());
}

// ---- SystemColors -----------------------------------------------------------------------------

SystemColors::SystemColors()
{
    Link<DataOutputPort>* const colorOutputs[] = {
        &scrollBar,     &background,     &activeCap,    &inactiveCap,  &menu,
        &window,        &windowFrame,    &menuText,     &windowText,   &capText,
        &activeBorder,  &inactiveBorder, &appWorkspace, &highlight,    &highlightText,
        &buttonFace,    &buttonShadow,   &grayText,     &buttonText,   &inactiveCapText,
        &buttonHighlight, &darkShadow3D, &light3D,      &infoText,     &infoBackground,
    };
    static_assert(std::size(colorOutputs) == plat::systemColorCount, "one output per system colour");
    for (Link<DataOutputPort>* output : colorOutputs)
        declareOutput(*output, "ColorToken");
    // Nothing is connected yet: each output only keeps its colour for the connections to come.
    for (int32_t index = 0; index < plat::systemColorCount; ++index) {
        Col24 color;
        fromColorRef(plat::systemColor(index), color);
        (*colorOutputs[index])->emit(makeObj<ColorTk>(byteToUnit[color.red], byteToUnit[color.green], byteToUnit[color.blue]));
    }
}

} // namespace vn

// The palette entries of the script bridges, the ActiveX control maker and display and the
// control-insertion processor, one row per class in palette order, registered as
// PaletteFamily::ScriptBridges.
#include "control/ActiveXDisplay.h"
#include "control/ActiveXMaker.h"
#include "control/ScriptSinks.h"
#include "control/ScriptSources.h"
#include "control/TeskMan.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct BridgePaletteRegistration {
    BridgePaletteRegistration()
    {
        const char* const bridges = "Active X Bridges";
        const PaletteRow rows[] = {
            paletteRow<SignalScriptSrc>(bridges, "Code => Signal (method \"InjectSignal\")"),
            paletteRow<BooleanScriptSrc>(bridges, "Code => Boolean (method \"InjectBoolean\")"),
            paletteRow<IntegerScriptSrc>(bridges, "Code => Integer (method \"InjectInteger\")"),
            paletteRow<RealScriptSrc>(bridges, "Code => Real (method \"InjectReal\")"),
            paletteRow<TextScriptSrc>(bridges, "Code => Text (method \"InjectText\")"),
            paletteRow<SignalScriptSink>(bridges, "Signal => Code (event \"SendSignal\")"),
            paletteRow<BooleanScriptSink>(bridges, "Boolean => Code (event \"SendBoolean\")"),
            paletteRow<IntegerScriptSink>(bridges, "Integer => Code (event \"SendInteger\")"),
            paletteRow<RealScriptSink>(bridges, "Real => Code (event \"SendReal\")"),
            paletteRow<TextScriptSink>(bridges, "Text => Code (event \"SendText\")"),
            paletteRow<ActiveXMaker>("Active X Controls", "Active X Control Maker"),
            paletteRow<ActiveXDisplay>("Active X Controls", "Size Display"),
            paletteRow<TeskMan>("Tesk", "Tesk Engine (needs an \"InsertControl\" handler)", 1, 1),
        };
        registerPaletteRows(PaletteFamily::ScriptBridges, rows);
    }
};

const BridgePaletteRegistration s_bridgePaletteRegistration;

} // namespace

} // namespace vn

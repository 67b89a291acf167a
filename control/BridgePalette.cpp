// The palette entries of the script bridges, the ActiveX control maker and display and the
// control-insertion processor, in palette order (one file, so the order does not depend on the
// order files are initialised).
#include "control/ActiveXDisplay.h"
#include "control/ActiveXMaker.h"
#include "control/ScriptSinks.h"
#include "control/ScriptSources.h"
#include "control/TeskMan.h"
#include "core/Vandrel.h"

namespace vn {

namespace {

struct PaletteRow {
    Type* type;
    const char* category;
    const char* description;
    int maxInstances;
    int maxInstancesPerScreen;
};

template <class X>
PaletteRow row(const char* category, const char* description, int maxInstances = -1, int maxPerScreen = -1)
{
    return PaletteRow{X::LocalType::instance(), category, description, maxInstances, maxPerScreen};
}

struct BridgePaletteRegistration {
    BridgePaletteRegistration()
    {
        const char* const bridges = "Active X Bridges";
        const PaletteRow rows[] = {
            row<SignalScriptSrc>(bridges, "Code => Signal (method \"InjectSignal\")"),
            row<BooleanScriptSrc>(bridges, "Code => Boolean (method \"InjectBoolean\")"),
            row<IntegerScriptSrc>(bridges, "Code => Integer (method \"InjectInteger\")"),
            row<RealScriptSrc>(bridges, "Code => Real (method \"InjectReal\")"),
            row<TextScriptSrc>(bridges, "Code => Text (method \"InjectText\")"),
            row<SignalScriptSink>(bridges, "Signal => Code (event \"SendSignal\")"),
            row<BooleanScriptSink>(bridges, "Boolean => Code (event \"SendBoolean\")"),
            row<IntegerScriptSink>(bridges, "Integer => Code (event \"SendInteger\")"),
            row<RealScriptSink>(bridges, "Real => Code (event \"SendReal\")"),
            row<TextScriptSink>(bridges, "Text => Code (event \"SendText\")"),
            row<ActiveXMaker>("Active X Controls", "Active X Control Maker"),
            row<ActiveXDisplay>("Active X Controls", "Size Display"),
            row<TeskMan>("Tesk", "Tesk Engine (needs an \"InsertControl\" handler)", 1, 1),
        };
        Vandrel* manager = getVandrel();
        for (const PaletteRow& each : rows)
            TypeRegistrar(&manager->catalogue(), manager->plugObjTypes(), each.type, Str(each.category),
                          Str(each.description), nullptr, each.maxInstances, each.maxInstancesPerScreen);
    }
};

const BridgePaletteRegistration s_bridgePaletteRegistration;

} // namespace

} // namespace vn

// Fuzz target of a control's two stored texts. The input is the presentation text, a line
// "----8<----", then the stored-data text (without that line both texts are the whole input).
// A view is loaded from them next to a fixed peer view (id 00000000-0000-0000-0000-000000000001,
// an FzSource with output res and an FzSink with input a), the page is linked in one idle pass,
// both records are written again and the views are closed.
#include "core/Exceptions.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "ide/ProcessorView.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "tokens/BasicTokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vn;

class FzSource : public StdProcessor {
    VN_OBJ(FzSource)
    VN_DATA_OUTPUT(res);
    FzSource() { declareOutput(res, "IntegerToken"); }
};

class FzSink : public StdProcessor {
    VN_OBJ(FzSink)
    VN_DATA_INPUT(a);
    VN_EV_INPUT(e);
    FzSink()
    {
        declareInput<&FzSink::onValue>(a, "IntegerToken");
        declareInput<&FzSink::onValue>(e, "IntegerToken");
    }
    void onValue(Ref<IntegerToken>) {}
};

VN_REGISTER_PROCESSOR(FzSource, "Fuzz", "source");
VN_REGISTER_PROCESSOR(FzSink, "Fuzz", "sink");

const char* const kPeerPresentation = "PlugObjPD#1 *\r\n{\r\n  id<00000000-0000-0000-0000-000000000001>\r\n}\r\n\r\n";
const char* const kPeerStored =
    "ConDef#1\r\n{\r\n  viewId<00000000-0000-0000-0000-000000000002>\r\n  from<res>\r\n  to<a>\r\n}\r\n\r\n"
    "NetList#1\r\n{\r\n  conDefs\r\n  (\r\n    ConDef#1\r\n  )\r\n}\r\n\r\n"
    "PlugObjSD#1 *\r\n{\r\n  typeName<FzSource>\r\n  outNL(NetList#1)\r\n}\r\n\r\n";

class Quiet : public IStateMan {
public:
    void startTracking() override {}
    void setModified() override {}
};

plat::WindowHandle page()
{
    static plat::WindowHandle s_page = [] {
        setenv("VN_DISPLAY", "headless", 0);
        installWorkScreens();
        plat::CreateParams params;
        params.style = plat::ws::visible | plat::ws::popup | plat::ws::thickFrame;
        params.rect = {0, 0, 400, 300};
        return plat::createWindow(params);
    }();
    return s_page;
}

plat::WindowHandle control(plat::WindowHandle parent)
{
    plat::CreateParams params;
    params.style = plat::ws::visible | plat::ws::child;
    params.rect = {10, 10, 90, 50};
    params.parent = parent;
    return plat::createWindow(params);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string separator = "----8<----\n";
    const size_t cut = input.find(separator);
    const std::string presentation = cut == std::string::npos ? input : input.substr(0, cut);
    const std::string stored = cut == std::string::npos ? input : input.substr(cut + separator.size());
    static Quiet s_quiet;
    plat::WindowHandle parent = page();
    plat::WindowHandle peerWindow = control(parent);
    plat::WindowHandle fuzzedWindow = control(parent);
    try {
        Ref<ProcessorView> peer = makeObj<ProcessorView>(peerWindow, &s_quiet, nullptr, Str(kPeerPresentation), Str(kPeerStored));
        Ref<ProcessorView> fuzzed =
            makeObj<ProcessorView>(fuzzedWindow, &s_quiet, nullptr, Str(presentation.c_str()), Str(stored.c_str()));
        getVandrel()->onIdle();
        fuzzed->buildPresentationData();
        fuzzed->buildStoredData();
        peer->buildStoredData();
        fuzzed->close();
        peer->close();
    } catch (const Exception&) {
        std::abort();   // loading never lets an engine error escape to the control
    }
    plat::destroyWindow(peerWindow);
    plat::destroyWindow(fuzzedWindow);
    return 0;
}

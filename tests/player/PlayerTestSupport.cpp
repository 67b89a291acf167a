#include "PlayerTestSupport.h"

namespace vn::test {

TeskDocument sampleDocument(double version, int32_t storageMode)
{
    TeskDocument document;
    document.version = version;
    document.storageMode = storageMode;
    document.headerValue = 0x00020003;
    for (size_t i = 0; i < document.headerRecord.size(); ++i)
        document.headerRecord[i] = uint8_t(0xA0 + i);
    document.name = "Quiz project";
    document.windowWidth = 800;
    document.windowHeight = 600;

    TeskPageRecord main;
    main.name = "Main";
    TeskObjectRecord banner;
    banner.classString = "{0A1B2C3D-0000-1111-2222-333344445555}";
    banner.name = "Banner";
    banner.rectangle = { 0, 0, 800, 40 };
    banner.handlers = { { "Click", "", "TeskDocument.NextPage" } };
    banner.state = { 1, 2, 3 };
    main.objects.push_back(banner);
    main.handlers = { { "OnEnteringPage", "", "x = 1" } };
    document.mainPage = main;

    for (int i = 0; i < 3; ++i) {
        TeskPageRecord page;
        page.name = "Page " + std::to_string(i + 1);
        page.startFlag = i == 1 ? 1 : 0;
        for (int k = 0; k <= i; ++k) {
            TeskObjectRecord object;
            object.classString = k % 2 ? "PlugCompo.Control.1" : "{6B1E7F00-1234-4321-ABCD-00AA00BB00CC}";
            object.name = "Object" + std::to_string(i) + "_" + std::to_string(k);
            object.rectangle = { 10 * k, 20 * i, 10 * k + 100, 20 * i + 50 };
            if (k == 0)
                object.handlers = { { "Change", "ByVal value", "MsgBox value" }, { "Send", "text", "" } };
            object.state.assign(size_t(37 * (i + 1) + k), uint8_t(i * 16 + k));
            page.objects.push_back(object);
        }
        page.handlers = { { "OnExitingPage", "", "y = " + std::to_string(i) } };
        document.pages.push_back(page);
    }
    document.handlers = { { "OnLoadDocument", "", "TeskForm.Caption = \"Hello\"" } };
    return document;
}

} // namespace vn::test

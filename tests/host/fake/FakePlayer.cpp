// A stand-in for the player control, registered under the player's class id and ProgID, for
// the host's tests. Its DocumentURL names a small text file: "WIDTH HEIGHT" sets the project
// window size the control reports, "no-size" makes the two size properties fail, and anything
// else leaves 640 x 480. A file that cannot be read is refused as the player refuses a document
// it cannot open: DocumentURL reads back empty. Each DocumentURL it receives is appended as a
// line "DocumentURL TEXT" (UTF-8) to the file FAKE_PLAYER_LOG names, if any.
#include "host/PlayerControlIds.h"

#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ControlBase.h"
#include "platform/com/Registration.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/PathMapping.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace plat;

namespace {

ServerModule s_module;

constexpr Guid fakeEventsId = makeGuid(0x6D2E8B41, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);

void note(const std::string& line)
{
    if (const char* path = std::getenv("FAKE_PLAYER_LOG")) {
        std::ofstream log(path, std::ios::app);
        log << line << '\n';
    }
}

class FakePlayer : public ControlBase {
public:
    FakePlayer()
        : ControlBase(vn::playerControlClassId, fakeEventsId, 0x20191)
        , m_count(s_module)
    {
        m_dispatchTable.property(
            u"DocumentURL", vn::playerDispatch::documentUrl,
            [this](DispatchCall& call) {
                call.setResult(Variant(std::u16string_view(m_url)));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_BSTR, value);
                if (succeeded(status))
                    open(std::u16string(value.text()));
                return status;
            });
        m_dispatchTable.property(u"ProjectWindowWidth", vn::playerDispatch::projectWindowWidth,
            [this](DispatchCall& call) { return answerSize(call, m_width); });
        m_dispatchTable.property(u"ProjectWindowHeight", vn::playerDispatch::projectWindowHeight,
            [this](DispatchCall& call) { return answerSize(call, m_height); });
    }

protected:
    bool preCreateWindow(CreateParams& params) override
    {
        params.style = ws::child | ws::clipSiblings;
        return true;
    }
    void onDraw(DeviceContext& dc, const Rect& bounds) override { dc.fillRect(bounds, Brush::solid(rgb(20, 90, 160))); }

private:
    void open(std::u16string url)
    {
        note("DocumentURL " + utf16ToUtf8(url));
        std::ifstream file(mapPath(ansiFromUtf16(url)));
        m_url = file ? std::move(url) : std::u16string();
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_sizeAnswered = content.rfind("no-size", 0) != 0;
        std::istringstream numbers(content);
        int32_t width = 0, height = 0;
        if (numbers >> width >> height) {
            m_width = width;
            m_height = height;
        }
    }
    HRESULT answerSize(DispatchCall& call, int32_t value)
    {
        if (!m_sizeAnswered)
            return DISP_E_MEMBERNOTFOUND;
        call.setResult(Variant(value));
        return S_OK;
    }

    ServerObjectCount m_count;
    std::u16string m_url;
    int32_t m_width = 640;
    int32_t m_height = 480;
    bool m_sizeAnswered = true;
};

} // namespace

extern "C" HRESULT DllGetClassObject(const Guid& classId, const Guid& iid, void** object)
{
    return serveClassObject(classId, vn::playerControlClassId, s_module, creatorOf<FakePlayer>(), iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return s_module.canUnloadNow(); }

extern "C" HRESULT DllRegisterServer()
{
    ClassRegistration registration;
    registration.classId = vn::playerControlClassId;
    registration.userTypeName = "Player Control";
    registration.serverPath = modulePathOf(reinterpret_cast<const void*>(&s_module));
    registration.threadingModel = "Apartment";
    registration.progId = vn::playerControlProgId;
    registration.control = true;
    registration.miscStatus = 0x20191;
    return failed(registerClass(registration)) ? SELFREG_E_CLASS : S_OK;
}

extern "C" HRESULT DllUnregisterServer()
{
    return failed(unregisterClass(vn::playerControlClassId, vn::playerControlProgId)) ? SELFREG_E_CLASS : S_OK;
}

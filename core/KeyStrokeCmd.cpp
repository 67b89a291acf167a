#include "core/KeyStrokeCmd.h"

#include "core/Vandrel.h"
#include "platform/gui/MessageQueue.h"

namespace vn {

void KeyStrokeCmd::execute()
{
    if (Vandrel* manager = Vandrel::existing())
        manager->broadcastKey(virtualKey.get(), scan.get(), extended.get(), up.get());
}

namespace {

// The two hooks of the thread that loads the engine, installed by this static object; they
// stay until the thread's queue goes away with the process. The keyboard hook never swallows a message.
struct EngineHooks {
    EngineHooks()
    {
        m_keyboard = plat::setThreadHook(plat::HookKind::Keyboard,
                                         [](int32_t code, plat::WParam wParam, plat::LParam lParam) -> plat::LResult {
                                             Vandrel* manager = Vandrel::existing();
                                             if (manager && code >= 0) {
                                                 uint32_t data = uint32_t(lParam);
                                                 manager->keyStroke(int(wParam), int((data >> 16) & 0xFF),
                                                                    (data & (1u << 24)) != 0, (data & (1u << 31)) != 0);
                                             }
                                             return 0;
                                         });
        m_idle = plat::setThreadHook(plat::HookKind::ForegroundIdle, [](int32_t, plat::WParam, plat::LParam) {
            if (Vandrel* manager = Vandrel::existing())
                manager->onIdle(Vandrel::LinkRun::inSlices);
            return plat::LResult(0);
        });
    }
    plat::HookHandle m_keyboard = 0;
    plat::HookHandle m_idle = 0;
};

const EngineHooks s_engineHooks;

} // namespace

} // namespace vn

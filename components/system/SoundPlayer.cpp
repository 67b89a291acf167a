#include "components/system/SoundPlayer.h"

#include "core/FatalLog.h"
#include "platform/sys/Sound.h"

#include <string>

namespace vn {

SoundPlayer::SoundPlayer()
{
    declareInput<&SoundPlayer::onFileName>(fileName, "TextToken");
    declareInput<&SoundPlayer::onLoop>(loop, "BooleanToken");
}

void SoundPlayer::onFileName(Ref<TextToken> token)
{
    uint32_t flags = plat::soundFlags::async | plat::soundFlags::noDefault;
    if (m_looping)
        flags |= plat::soundFlags::loop;
    const Str& name = token->value();
    if (!plat::playSound(name.c_str(), flags) && !name.isEmpty())
        fatalLog(("SoundPlayer : cannot play " + std::string(name.c_str()) + ": " + plat::soundFailure()).c_str());
}

void SoundPlayer::onLoop(Ref<BooleanToken> token)
{
    m_looping = token->value();
    if (!m_looping)
        plat::playSound(nullptr, plat::soundFlags::sync);
}

} // namespace vn

#include "components/system/SoundPlayer.h"

#include "platform/sys/Sound.h"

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
    plat::playSound(token->value().c_str(), flags);
}

void SoundPlayer::onLoop(Ref<BooleanToken> token)
{
    m_looping = token->value();
    if (!m_looping)
        plat::playSound(nullptr, plat::soundFlags::sync);
}

} // namespace vn

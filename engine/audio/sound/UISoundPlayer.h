#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/IUISoundPlayer.h"

namespace Vantle
{

class SoundManager;
class VantleSound;

/// The UI's way to the sound manager: the voices the UI manager plays its UI sounds on, and the
/// music.
class UISoundPlayer : public QuoinUI::IUISoundPlayer
{
public:
    /// The sound manager is not owned and must outlive the player.
    explicit UISoundPlayer(SoundManager* soundManager);
    ~UISoundPlayer() override;

    UISoundPlayer(UISoundPlayer const&) = delete;
    UISoundPlayer& operator=(UISoundPlayer const&) = delete;

    VantleSound* CreateNewSound() override;
    VantleSound* SFXPlay(AsciiString const& name, u32 unused, VantleSound* sound, u8 unusedByte, float pitchOctaves) override;
    bool IsPlaying(VantleSound* sound) override;
    void Stop(VantleSound* sound, float fadeSeconds) override;
    void Release(VantleSound*& sound) override;
    void SongPlay(AsciiString const& name) override;
    void SongSwitchCrossFade(AsciiString const& name, float fadeSeconds) override;
    void SetMusicVolume(float volume) override;

private:
    SoundManager* m_soundManager;
};

} // namespace Vantle

#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

class VantleSound;

namespace QuoinUI
{

/// What the UI asks of the sound manager, which sits above it: sound voices for the UI manager's
/// UI sounds, and the music. The audio layer installs its player with `SetUISoundPlayer`.
class IUISoundPlayer
{
public:
    virtual ~IUISoundPlayer() {}

    /// A new voice, owned by the caller and given back with `Release`.
    virtual VantleSound* CreateNewSound() = 0;
    /// Plays the named effect in the voice (the sound manager's `SFXPlay`); the voice, or null.
    virtual VantleSound* SFXPlay(AsciiString const& name, u32 unused, VantleSound* sound, u8 unusedByte, float pitchOctaves) = 0;
    virtual bool IsPlaying(VantleSound* sound) = 0;
    /// fadeSeconds 0 stops at once.
    virtual void Stop(VantleSound* sound, float fadeSeconds) = 0;
    /// Destroys the voice and clears the reference.
    virtual void Release(VantleSound*& sound) = 0;
    /// Starts the song from its beginning without a cross-fade.
    virtual void SongPlay(AsciiString const& name) = 0;
    /// Cross-fades from the current song to this one over the given seconds.
    virtual void SongSwitchCrossFade(AsciiString const& name, float fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

/// Installs (or, with null, removes) the player; not owned.
void SetUISoundPlayer(IUISoundPlayer* player);
/// The installed player, or null: UI sounds and music then do not play.
IUISoundPlayer* GetUISoundPlayer();

} // namespace QuoinUI
} // namespace Vantle

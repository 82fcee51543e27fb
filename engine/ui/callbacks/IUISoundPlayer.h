#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace QuoinUI
{

/// What the UI's sound callbacks ask of the audio layer above them: UI sound effects on sound
/// slots, and the music. The audio layer installs its player with `SetUISoundPlayer`.
class IUISoundPlayer
{
public:
    virtual ~IUISoundPlayer() {}

    /// Plays the effect on the first idle UI sound slot, or on a new one.
    virtual void PlaySound(AsciiString const& name) = 0;
    /// Stops the first playing UI sound of that name, or every one with killAll.
    virtual void StopSound(AsciiString const& name, bool killAll) = 0;
    /// Starts the song from its beginning without a cross-fade.
    virtual void SongPlay(AsciiString const& name) = 0;
    /// Cross-fades from the current song to this one over the given seconds.
    virtual void SongSwitchCrossFade(AsciiString const& name, float fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

/// Installs (or, with null, removes) the player; not owned.
void SetUISoundPlayer(IUISoundPlayer* player);
/// The installed player, or null: the sound callbacks then only report that nothing plays.
IUISoundPlayer* GetUISoundPlayer();

} // namespace QuoinUI
} // namespace Vantle

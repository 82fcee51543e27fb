#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/IUISoundPlayer.h"

#include <vector>

namespace Vantle
{

class SoundManager;
class VantleSound;

/// The UI's sound effects and music over the sound manager: each effect plays on a sound slot,
/// the first idle one or a new one, which remembers the effect's name so that it can be stopped.
class UISoundSlots : public QuoinUI::IUISoundPlayer
{
public:
    /// The sound manager is not owned and must outlive the slots.
    explicit UISoundSlots(SoundManager* soundManager);
    ~UISoundSlots() override;

    UISoundSlots(UISoundSlots const&) = delete;
    UISoundSlots& operator=(UISoundSlots const&) = delete;

    void PlaySound(AsciiString const& name) override;
    void StopSound(AsciiString const& name, bool killAll) override;
    void SongPlay(AsciiString const& name) override;
    void SongSwitchCrossFade(AsciiString const& name, float fadeSeconds) override;
    void SetMusicVolume(float volume) override;

    u32 GetSlotCount() const { return static_cast<u32>(m_slots.size()); }

private:
    struct Slot
    {
        /// Owned through the sound manager: released in the destructor.
        VantleSound* m_sound;
        AsciiString m_name;
    };

    SoundManager* m_soundManager;
    std::vector<Slot> m_slots;
};

} // namespace Vantle

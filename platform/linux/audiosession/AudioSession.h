#pragma once

#include "audio/output/IAudioSession.h"
#include "core/base/CriticalSection.h"

namespace Vantle
{

/// The audio session on Linux, where no other application interrupts the game or asks it to
/// duck: the category call is accepted and recorded, and interruptions and "other audio playing"
/// come from the test-control calls below. Installed as the engine's session at start-up.
class AudioSession : public Audio::IAudioSession
{
public:
    static AudioSession& GetInstance();

    bool AudioSessionInitialize(InterruptionListener listener, void* userData) override;
    bool AudioSessionSetProperty(u32 property, u32 size, void const* data) override;
    bool AudioSessionGetProperty(u32 property, u32& size, void* data) override;
    bool AudioSessionSetActive(bool active) override;

    // Test control.
    /// Tells the listener an interruption begins; returns when the listener does.
    void BeginInterruption();
    void EndInterruption();
    void SetOtherAudioPlaying(bool playing);
    /// Forgets the listener, the category and the activation.
    void Reset();

    bool IsInitialised() const;
    bool IsActive() const;
    /// The category last set, 0 before any.
    u32 GetCategory() const;
    /// Category calls made since the last Reset.
    u32 GetCategoryCallCount() const;

private:
    AudioSession();

    void Notify(u32 state);

    /// Guards every field: the audio thread asks for other audio while tests change it.
    mutable CriticalSection m_lock;
    InterruptionListener m_listener;
    void* m_userData;
    bool m_initialised;
    bool m_active;
    bool m_otherAudioPlaying;
    u32 m_category;
    u32 m_categoryCalls;
};

} // namespace Vantle

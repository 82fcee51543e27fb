#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace Audio
{

/// The platform's audio session: the category the application plays in, its activation, the
/// interruptions (calls, alarms) and whether another application plays audio. The platform
/// installs its session at start-up; without one the output plays as if nothing else used audio.
class IAudioSession
{
public:
    /// Called with kInterruptionBegins or kInterruptionEnds, possibly on another thread.
    typedef void (*InterruptionListener)(void* userData, u32 state);

    static constexpr u32 kInterruptionEnds = 0;
    static constexpr u32 kInterruptionBegins = 1;

    /// Property ids and values, four-character codes.
    static constexpr u32 kAudioSessionProperty_AudioCategory = 0x61636174;       // 'acat'
    static constexpr u32 kAudioSessionCategory_AmbientSound = 0x616D6269;        // 'ambi'
    static constexpr u32 kAudioSessionProperty_OtherAudioIsPlaying = 0x6F746872; // 'othr'

    virtual ~IAudioSession() {}

    virtual bool AudioSessionInitialize(InterruptionListener listener, void* userData) = 0;
    virtual bool AudioSessionSetProperty(u32 property, u32 size, void const* data) = 0;
    /// size holds the room at data on entry and the bytes written on return.
    virtual bool AudioSessionGetProperty(u32 property, u32& size, void* data) = 0;
    virtual bool AudioSessionSetActive(bool active) = 0;

    /// The installed session, or null. Not owned.
    static IAudioSession* GetInstance();
    /// Installs the platform's session (null removes it); it must outlive every output mixer.
    static void SetInstance(IAudioSession* session);
};

} // namespace Audio
} // namespace Vantle

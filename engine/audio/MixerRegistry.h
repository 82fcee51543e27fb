#pragma once

#include "core/base/CriticalSection.h"
#include "core/runtime/Reporter.h"
#include "core/text/AsciiString.h"

#include <map>

namespace Vantle
{
namespace Audio
{

class AudioMixerBase;

namespace Tracking
{

/// A linear ramp as a voice reports it; rate is per second, 0 when the value holds.
struct RampInfo
{
    u32 m_startFrame = 0;
    float m_startValue = 0.0f;
    float m_targetValue = 0.0f;
    float m_rate = 0.0f;
};

/// What a voice reports once, when it is attached.
struct VoiceStaticInfo
{
    AsciiString m_name;
    /// The mixer's running frame counter when the voice was attached.
    u32 m_startFrame = 0;
    /// All bits set when the sound does not loop.
    u32 m_loopPoint = 0xFFFFFFFFu;
    bool m_streamed = false;
};

/// The same for a voice that plays a sub-mixer, with the mixer it plays.
struct MixerStaticInfo : VoiceStaticInfo
{
    AudioMixerBase* m_mixer = nullptr;
};

/// What changes while a voice plays.
struct VoiceVolatileInfo
{
    AudioMixerBase* m_parent = nullptr;
    RampInfo m_volume;
    RampInfo m_pitch;
    bool m_playing = false;
};

typedef VoiceVolatileInfo MixerVolatileInfo;

/// Mirrors the live mixer tree to a profiling viewer as JSON records under "VantleAudioMixer".
/// Has no effect on playback. Reports come from the audio and the game thread.
class MixerRegistry : public Profiling::Reporter
{
public:
    static MixerRegistry* GetInstance();

    void ReportNewVoice(void const* voice, VoiceStaticInfo const& info, VoiceVolatileInfo const& state);
    /// A voice that plays a sub-mixer; the output mixer reports itself with a null voice.
    void ReportNewMixerVoice(void const* voice, MixerStaticInfo const& info, MixerVolatileInfo const& state);
    void ReportState(void const* voice, VoiceVolatileInfo const& state);
    void ReportRemoveVoice(void const* voice);

    /// Sends every known voice again, in pointer order.
    void OnNewViewerConnected() override;

    using Reporter::SubmitData;
    /// Sends { pointer text of the voice: value } under the message name.
    void SubmitData(char const* message, void const* voice, Json::Value const& value);

    /// "0x" and 16 upper-case hexadecimal digits.
    static AsciiString PointerText(void const* pointer);

private:
    struct VoiceRecord
    {
        MixerStaticInfo m_static;
        VoiceVolatileInfo m_state;
        bool m_isMixer = false;
    };

    MixerRegistry();

    void SendRecord(void const* voice, VoiceRecord const& record);

    CriticalSection m_lock;
    std::map<void const*, VoiceRecord> m_records;
};

} // namespace Tracking
} // namespace Audio
} // namespace Vantle

/*
 * Turns voice reports into JSON messages and keeps the latest record of each voice in m_records,
 * keyed by the voice pointer. The report methods update that map under m_lock and send once the
 * lock is released. When a viewer connects, the map is copied and replayed as newVoice and
 * newMixer messages that already carry the current state, so earlier stateChange messages need no
 * replay.
 */
#include "audio/MixerRegistry.h"

#include <json/value.h>

#include <cinttypes>
#include <cstdio>

namespace Vantle
{
namespace Audio
{
namespace Tracking
{

static const char kReporterName[] = "VantleAudioMixer";
static const u32 kNoLoopPoint = 0xFFFFFFFFu;

namespace
{

// Text keeps all 64 bits of the address, which a JSON number read as a double would lose above
// 2^53.
Json::Value PointerValue(void const* pointer)
{
    if (pointer == nullptr)
        return Json::Value(Json::nullValue);
    // The temporary string lives until the end of this statement, and Json::Value copies its
    // characters.
    return Json::Value(MixerRegistry::PointerText(pointer)._GetPtr());
}

Json::Value RampValue(RampInfo const& ramp)
{
    Json::Value value(Json::objectValue);
    value["startFrame"] = Json::Value(static_cast<Json::Int64>(ramp.m_startFrame));
    value["startValue"] = Json::Value(static_cast<double>(ramp.m_startValue));
    value["targetValue"] = Json::Value(static_cast<double>(ramp.m_targetValue));
    value["rate"] = Json::Value(static_cast<double>(ramp.m_rate));
    return value;
}

// Shared by the new-voice messages and stateChange, so a viewer finds the same field names in
// both.
void FillState(Json::Value& value, VoiceVolatileInfo const& state)
{
    value["parent"] = PointerValue(state.m_parent);
    value["volume"] = RampValue(state.m_volume);
    value["pitchShift"] = RampValue(state.m_pitch);
    value["isPlaying"] = Json::Value(state.m_playing);
}

} // namespace

MixerRegistry* MixerRegistry::GetInstance()
{
    static MixerRegistry s_instance;
    return &s_instance;
}

MixerRegistry::MixerRegistry() : Reporter(kReporterName) {}

AsciiString MixerRegistry::PointerText(void const* pointer)
{
    // "0x", 16 digits and the terminator take 19 bytes. 0x1A2B becomes 0x0000000000001A2B.
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016" PRIX64, static_cast<u64>(reinterpret_cast<uintptr_t>(pointer)));
    return AsciiString(text);
}

void MixerRegistry::SubmitData(char const* message, void const* voice, Json::Value const& value)
{
    Json::Value wrapped(Json::objectValue);
    // The key comes from PointerText, so the null voice of the output mixer is sent as sixteen
    // zeros, not as JSON null.
    wrapped[PointerText(voice)._GetPtr()] = value;
    Reporter::SubmitData(AsciiString(message), wrapped);
}

void MixerRegistry::SendRecord(void const* voice, VoiceRecord const& record)
{
    Json::Value value(Json::objectValue);
    value["name"] = Json::Value(record.m_static.m_name._GetPtr());
    value["startTime"] = Json::Value(static_cast<Json::UInt>(record.m_static.m_startFrame));
    // Sent as null, since 4294967295 would otherwise read as a real frame number.
    value["loopPoint"] = record.m_static.m_loopPoint == kNoLoopPoint
                             ? Json::Value(Json::nullValue)
                             : Json::Value(static_cast<Json::UInt>(record.m_static.m_loopPoint));
    value["streamed"] = Json::Value(record.m_static.m_streamed);
    FillState(value, record.m_state);
    if (record.m_isMixer)
    {
        value["mixerPtr"] = PointerValue(record.m_static.m_mixer);
        SubmitData("newMixer", voice, value);
        return;
    }
    SubmitData("newVoice", voice, value);
}

// Records change under the registry's lock, and are sent after it is released: the reporting
// manager holds its own lock while it asks this registry to send everything again, so sending
// under ours would take the two locks in both orders.

void MixerRegistry::ReportNewVoice(void const* voice, VoiceStaticInfo const& info, VoiceVolatileInfo const& state)
{
    VoiceRecord copy;
    {
        ScopedCriticalSection guard(m_lock);
        // Creates the entry or reuses the one at this address, so every field has to be written:
        // the address may have belonged to another voice before.
        VoiceRecord& record = m_records[voice];
        record.m_isMixer = false;
        // Assigns only the base part of the record. The mixer pointer is outside it and is cleared
        // separately, in case the entry described a mixer.
        static_cast<VoiceStaticInfo&>(record.m_static) = info;
        record.m_static.m_mixer = nullptr;
        record.m_state = state;
        copy = record;
    }
    SendRecord(voice, copy);
}

void MixerRegistry::ReportNewMixerVoice(void const* voice, MixerStaticInfo const& info, MixerVolatileInfo const& state)
{
    VoiceRecord copy;
    {
        ScopedCriticalSection guard(m_lock);
        VoiceRecord& record = m_records[voice];
        record.m_isMixer = true;
        record.m_static = info;
        record.m_state = state;
        copy = record;
    }
    SendRecord(voice, copy);
}

void MixerRegistry::ReportState(void const* voice, VoiceVolatileInfo const& state)
{
    {
        ScopedCriticalSection guard(m_lock);
        // Report a voice as new before its state: an unknown pointer gets a default record here,
        // with an empty name.
        m_records[voice].m_state = state;
    }
    Json::Value value(Json::objectValue);
    FillState(value, state);
    SubmitData("stateChange", voice, value);
}

void MixerRegistry::ReportRemoveVoice(void const* voice)
{
    {
        ScopedCriticalSection guard(m_lock);
        m_records.erase(voice);
    }
    // Sends the bare pointer value, not an object keyed by it, because no data is left to attach.
    Reporter::SubmitData(AsciiString("removed"), PointerValue(voice));
}

void MixerRegistry::OnNewViewerConnected()
{
    std::map<void const*, VoiceRecord> records;
    {
        ScopedCriticalSection guard(m_lock);
        records = m_records;
    }
    for (auto const& entry : records)
        SendRecord(entry.first, entry.second);
}

} // namespace Tracking
} // namespace Audio
} // namespace Vantle

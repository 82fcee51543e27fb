/*
 * Drives one effect voice through the shared SFX mixer. Loading fetches the sound data, wraps it
 * in a static source and builds a voice on it; playing rewinds that voice and adds it to the
 * mixer, and stopping takes it out. Setting or clearing a listener can swap the voice for one of
 * the other kind over the same source. Without both source and voice, the play, pause, stop, pitch
 * and volume calls do nothing.
 */
#include "audio/sound/VantleSoundVAM.h"

#include "audio/sound/SoundManagerVAM.h"

namespace Vantle
{

namespace
{
// After the manager's end a handle's voice has no mixer to leave or join.
Audio::AudioMixer* SFXMixer()
{
    SoundManagerVAM* manager = SoundManagerVAM::GetInstanceVAM();
    return manager != nullptr ? manager->GetSFXMixer().Get() : nullptr;
}
} // namespace

VantleSoundVAM::VantleSoundVAM() : m_voice(), m_source(), m_directionalVoice(nullptr), m_listener(), m_position() {}

VantleSoundVAM::~VantleSoundVAM()
{
    // The listener's event holds a delegate to this object, so it must be removed before the
    // object goes. The mixer is not touched here.
    UnsetPositionalAudio();
}

void VantleSoundVAM::LoadVAM(char const* name)
{
    if (m_voice)
    {
        // The old voice leaves the mixer first, or it would play on after the handle had let go of
        // it.
        if (Audio::AudioMixer* mixer = SFXMixer())
            mixer->RemoveVoice(m_voice.Get());
        m_voice.Reset();
        m_directionalVoice = nullptr;
    }
    m_source.Reset();
    SoundManagerVAM* manager = SoundManagerVAM::GetInstanceVAM();
    SmartPtr<ISoundDataSourceCache> data = manager != nullptr ? manager->GetSound(name, false) : SmartPtr<ISoundDataSourceCache>();
    if (!data)
        return;
    m_source = new Audio::StaticSoundSource(data, name);
    // A listener set before the load still counts: it decides which kind of voice is made.
    RecreateVoice();
}

void VantleSoundVAM::DestroyVAM()
{
    // This may replace a directional voice with a plain one; whichever is left is removed and
    // dropped below.
    ClearPositionalAudio();
    if (m_voice)
    {
        if (Audio::AudioMixer* mixer = SFXMixer())
            mixer->RemoveVoice(m_voice.Get());
    }
    m_voice.Reset();
    m_directionalVoice = nullptr;
    m_source.Reset();
}

bool VantleSoundVAM::HasLiveMixer() const
{
    return m_voice && m_voice->GetMixer() != nullptr;
}

void VantleSoundVAM::PlayVAM()
{
    if (!m_source || !m_voice)
        return;
    // Rewinds a voice that is already in the mixer too, so a second Play starts it over instead of
    // adding it twice.
    m_voice->Restart();
    Audio::AudioMixer* mixer = SFXMixer();
    // Before Initialise there is no SFX mixer to play in.
    if (mixer == nullptr || HasLiveMixer())
        return;
    // Voices still waiting to be added count as well: with 30 active and 2 pending the sum is 32,
    // and this play is dropped.
    if (mixer->GetPendingAdditionCount() + mixer->GetActiveCount() < SoundManagerVAM::kMaxEffectVoices)
        mixer->AddVoice(m_voice);
}

void VantleSoundVAM::PauseVAM(bool paused)
{
    if (m_source && m_voice)
        m_voice->SetPaused(paused);
}

void VantleSoundVAM::StopVAM(float fadeSeconds)
{
    if (!m_source || !m_voice)
        return;
    if (fadeSeconds > 0.0f)
    {
        m_voice->SetEndWhenSilent(true);
        m_voice->FadeVolume(0.0f, fadeSeconds);
        return;
    }
    if (Audio::AudioMixer* mixer = SFXMixer())
        mixer->RemoveVoice(m_voice.Get());
    m_voice->Restart();
}

void VantleSoundVAM::SetPitchVAM(float octaves)
{
    if (m_source && m_voice)
        m_voice->SetPitch(octaves);
}

void VantleSoundVAM::SetVolumeVAM(float volume)
{
    if (m_source && m_voice)
        m_voice->SetVolume(volume);
}

bool VantleSoundVAM::IsPlayingVAM() const
{
    // A paused voice can still sit in the mixer, so being there is not enough.
    return m_source && m_voice && m_voice->IsInMixer() && !m_voice->IsPauseRequested();
}

bool VantleSoundVAM::IsPausedVAM() const
{
    return m_source && m_voice && m_voice->IsPauseRequested() && HasLiveMixer();
}

void VantleSoundVAM::AbandonHandles()
{
    m_source.Reset();
    m_voice.Reset();
    m_directionalVoice = nullptr;
}

void VantleSoundVAM::SetPositionalAudio(SmartPtr<IVantleSoundListener> const& listener,
                                        _Vector3<float> const& position)
{
    if (listener.Get() != m_listener.Get())
    {
        UnsetPositionalAudio();
        if (listener)
        {
            m_listener = listener;
            m_listener->GetChangeEvent().Add(MakeDelegate(this, &VantleSoundVAM::ListenerModified));
        }
        RecreateVoice();
    }
    m_position = position;
    // The position belongs to the handle, not the listener, so a move under the same listener has
    // to re-aim the voice here.
    if (m_listener)
        ListenerModified(m_listener.Get());
}

void VantleSoundVAM::ClearPositionalAudio()
{
    UnsetPositionalAudio();
    RecreateVoice();
}

void VantleSoundVAM::UnsetPositionalAudio()
{
    if (!m_listener)
        return;
    m_listener->GetChangeEvent().Remove(MakeDelegate(this, &VantleSoundVAM::ListenerModified));
    m_listener.Reset();
}

// Makes the kind of voice match whether a listener is set, and keeps a voice that already fits. On
// a change the old voice is stopped and the new one is not added to the mixer, so it is heard only
// after the next Play.
void VantleSoundVAM::RecreateVoice()
{
    if (!m_source)
        return;
    SmartPtr<Audio::SoundSource> source(m_source.Get());
    if (m_listener)
    {
        if (!m_voice || m_directionalVoice == nullptr)
        {
            if (m_voice)
                StopVAM(0.0f);
            m_directionalVoice = new Audio::VoiceDirectional(source);
            m_voice = m_directionalVoice;
        }
        ListenerModified(m_listener.Get());
        return;
    }
    if (!m_voice || m_directionalVoice != nullptr)
    {
        if (m_voice)
            StopVAM(0.0f);
        m_directionalVoice = nullptr;
        m_voice = new Audio::Voice(source);
    }
}

void VantleSoundVAM::ListenerModified(IVantleSoundListener* listener)
{
    if (listener == nullptr || listener != m_listener.Get() || m_directionalVoice == nullptr)
        return;
    float direction = 0.0f;
    float gain = 1.0f;
    listener->GetDirectionAndGain(m_position, direction, gain);
    m_directionalVoice->SetDirection(direction, gain);
}

} // namespace Vantle

#include "audio/cues/SoundCueInstance.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundProperties.h"
#include "audio/cues/SoundVariation.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/VantleSound.h"

// The sound manager's play takes a channel byte it does not use.
static const u8 kUnusedChannel = 64;
// Sent as the applied volume so that the next update always sends the volume.
static const float kVolumeNeverSent = -1.0f;

namespace
{
// A handle of the sound manager, or none while there is no manager: the first play makes it then.
Vantle::VantleSound* CreateHandle()
{
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    return sound != nullptr ? sound->CreateNewSound() : nullptr;
}
} // namespace

SoundCueInstance::SoundCueInstance()
    : m_sound(CreateHandle()), m_appliedVolume(1.0f), m_variation(nullptr),
      m_audioType(AUDIO_TYPE_EFFECT), m_randomVolume(1.0f), m_randomPitch(0.0f), m_codeVolume(1.0f),
      m_pitchOffset(0.0f)
{
}

SoundCueInstance::~SoundCueInstance()
{
    if (m_sound != nullptr)
    {
        m_sound->Stop(0.0f);
        if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
        {
            sound->Release(m_sound);
            return;
        }
        // Outliving the manager (at shutdown), the handle has no list left to leave.
        m_sound->Destroy();
        delete m_sound;
        m_sound = nullptr;
    }
}

void SoundCueInstance::PlaySound(SoundCue* cue, int variation)
{
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    if (sound == nullptr)
    {
        return;
    }
    if (m_sound == nullptr)
    {
        m_sound = sound->CreateNewSound();
    }
    m_variation = static_cast<SoundVariation*>(cue->m_variations->GetChild(variation).Get());
    float const r1 = sound->GetRandom().Get().NextUnit();
    float const r2 = sound->GetRandom().Get().NextUnit();
    m_randomVolume = cue->m_volume + cue->m_volumeVariation * (r1 - 0.5f);
    m_randomPitch = cue->m_pitch + cue->m_pitchVariation * (r2 - 0.5f);
    m_audioType = cue->m_audioType;
    if (m_variation != nullptr)
    {
        sound->SFXPlay(m_variation->GetID()._GetPtr(), 0, m_sound, kUnusedChannel, 0.0f);
    }
    // Loading gives the handle a fresh voice at volume 1.0, so a computed 1.0 need not be sent.
    m_appliedVolume = 1.0f;
    m_codeVolume = 1.0f;
    UpdateVolume();
    SetPitch(0.0f);
}

float SoundCueInstance::ComputeVolume() const
{
    float shared = 1.0f;
    SoundCue* cue = m_variation != nullptr ? m_variation->GetParentCue() : nullptr;
    SoundProperties* properties = cue != nullptr ? cue->GetSoundProperties() : nullptr;
    if (properties != nullptr)
    {
        shared = properties->m_globalVolume;
        SoundCategory* category = cue->GetCategory();
        if (category != nullptr)
        {
            shared *= category->GetCurrentVolume();
        }
    }
    return shared * (m_codeVolume * m_randomVolume);
}

void SoundCueInstance::UpdateVolume()
{
    float const volume = ComputeVolume();
    if (volume != m_appliedVolume)
    {
        m_sound->SetVolume(volume);
        m_appliedVolume = volume;
    }
}

void SoundCueInstance::SetPitch(float octaves)
{
    if (!IsPlaying())
    {
        return;
    }
    m_pitchOffset = octaves;
    m_sound->SetPitch(m_randomPitch + octaves);
}

void SoundCueInstance::SetVolume(float volume)
{
    if (!IsPlaying())
    {
        return;
    }
    if (volume >= 0.0f)
    {
        m_codeVolume = volume;
    }
    UpdateVolume();
}

bool SoundCueInstance::IsPlaying() const
{
    return m_sound != nullptr && m_sound->IsPlaying();
}

bool SoundCueInstance::IsCompleted() const
{
    return m_sound == nullptr || (!m_sound->IsPlaying() && !m_sound->IsPaused());
}

void SoundCueInstance::Stop(float fadeSeconds)
{
    if (IsPlaying())
    {
        m_sound->Stop(fadeSeconds);
    }
}

void SoundCueInstance::Pause()
{
    if (IsPlaying())
    {
        m_sound->Pause();
    }
}

void SoundCueInstance::UnPause()
{
    if (m_sound == nullptr || !m_sound->IsPaused())
    {
        return;
    }
    m_sound->Resume();
    m_appliedVolume = kVolumeNeverSent;
    UpdateVolume();
}

/*
 * Computes the volume factor of a running duck from the time that has passed, as a fade down, a
 * hold and a fade up. The base class does the envelope arithmetic and asks its subclass whether
 * the source still sounds. The two subclasses differ only in that source, a category with active
 * cues or a single cue instance.
 */
#include "audio/cues/DuckingEffector.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCueInstance.h"

DuckingEffectorBase::DuckingEffectorBase(CategoryDuckingDefinition* definition)
    : m_factor(1.0f), m_time(0.0f), m_definition(definition)
{
}

DuckingEffectorBase::~DuckingEffectorBase() = default;

bool DuckingEffectorBase::IsFinished() const
{
    CategoryDuckingDefinition const* d = m_definition.Get();
    return m_time > d->m_timeIn + d->m_timeSustain + d->m_timeOut;
}

void DuckingEffectorBase::Update(float seconds)
{
    CategoryDuckingDefinition const* d = m_definition.Get();
    m_time += seconds;
    float fade = 0.0f;
    if (m_time < d->m_timeIn)
    {
        // An m_timeIn of 0 never gets here, so this cannot divide by zero.
        fade = m_time / d->m_timeIn;
    }
    else
    {
        // A zero sustain holds for as long as the source sounds, tested once the fade down is over.
        if (d->m_timeSustain == 0.0f && !IsEffectorReleased())
        {
            if (IsEffectorPlaying())
            {
                // Pinning the time makes the hold below 0 seconds long, which gives a full fade.
                // After the release the time runs on from here into the fade up.
                m_time = d->m_timeIn;
            }
            else
            {
                ReleaseEffector();
            }
        }
        float const held = m_time - d->m_timeIn;
        fade = held <= d->m_timeSustain ? 1.0f : 1.0f - (held - d->m_timeSustain) / d->m_timeOut;
    }
    // With m_duckVolume 0.2, a fade of 0.5 gives 0.2 + 0.5 * 0.8 = 0.6.
    m_factor = d->m_duckVolume + (1.0f - fade) * (1.0f - d->m_duckVolume);
}

DuckingEffectorCategory::DuckingEffectorCategory(CategoryDuckingDefinition* definition, SoundCategory* sourceCategory)
    : DuckingEffectorBase(definition), m_sourceCategory(sourceCategory)
{
}

bool DuckingEffectorCategory::IsEffectorPlaying()
{
    return m_sourceCategory && !m_sourceCategory->GetActiveCues().empty();
}

void DuckingEffectorCategory::ReleaseEffector()
{
    m_sourceCategory = nullptr;
}

bool DuckingEffectorCategory::IsEffectorReleased()
{
    return !m_sourceCategory;
}

DuckingEffectorCue::DuckingEffectorCue(CategoryDuckingDefinition* definition, SoundCueInstance* instance)
    : DuckingEffectorBase(definition), m_instance(instance)
{
}

bool DuckingEffectorCue::IsEffectorPlaying()
{
    return m_instance != nullptr && m_instance->IsPlaying();
}

void DuckingEffectorCue::ReleaseEffector()
{
    m_instance = nullptr;
}

bool DuckingEffectorCue::IsEffectorReleased()
{
    return m_instance == nullptr;
}

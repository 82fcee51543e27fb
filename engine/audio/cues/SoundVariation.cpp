/*
 * Ties one variation to the cue above it in the property tree: playing it plays that cue with this
 * variation's index, and editing its weights makes the cue reset its selector.
 */
#include "audio/cues/SoundVariation.h"

#include "audio/cues/SoundCue.h"

VANTLE_PROPERTY_CLASS_REGISTER(SoundVariation, GamePropertyTemplate)

SoundVariation::SoundVariation() : m_chance(1.0f), m_regrowth(1.0f), m_missingReported(false)
{
}

void SoundVariation::SetupProperty()
{
    GameProperty* chance = MakeProperty(m_chance, "chance", 1.0f);
    GameProperty* regrowth = MakeProperty(m_regrowth, "regrowth", 1.0f);
    for (GameProperty* property : {chance, regrowth})
    {
        if (property != nullptr)
        {
            property->GetOnValueChangedEvent().Add(
                GameProperty::ValueChangedEvent::DelegateType(this, &SoundVariation::VariationChanged));
        }
    }
    AddEditorFunction("Play", Vantle::Delegate0<void>([this]() { Play(); }));
}

void SoundVariation::VariationChanged(GameProperty*)
{
    SoundCue* cue = GetParentCue();
    if (cue != nullptr)
    {
        cue->ResetVariationSelector();
    }
}

// Climbs two levels, from the variation to its container and on to the cue. A variation outside
// such a tree gives null, and VariationChanged and Play then do nothing.
SoundCue* SoundVariation::GetParentCue() const
{
    GamePropertyContainer* variations = GetParent();
    if (variations == nullptr)
    {
        return nullptr;
    }
    return dynamic_cast<SoundCue*>(variations->GetParent());
}

SoundCueInstance* SoundVariation::Play()
{
    SoundCue* cue = GetParentCue();
    if (cue == nullptr)
    {
        return nullptr;
    }
    GamePropertyContainer* variations = cue->m_variations.Get();
    int const index = variations != nullptr ? variations->FindChildIterator(GetID()) : 0;
    return cue->Play(index);
}

// Reads and sets the flag in one call, so the caller need not mark the report as made.
bool SoundVariation::TakeMissingReport()
{
    bool const first = !m_missingReported;
    m_missingReported = true;
    return first;
}

#pragma once

#include "properties/GamePropertyTemplate.h"

class SoundCue;
class SoundCueInstance;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SoundVariation, GamePropertyTemplate)
/// One interchangeable sound of a cue; its id is the name of the sound it plays.
class SoundVariation : public SoundVariationIntermediate
{
public:
    SoundVariation();

    void SetupProperty() override;
    /// Rebuilds the parent cue's selector after "chance" or "regrowth" changed.
    void VariationChanged(GameProperty* property);
    /// The cue that owns the "Variations" container holding this one, or null.
    SoundCue* GetParentCue() const;
    /// Plays the parent cue with this variation; null without a parent cue.
    SoundCueInstance* Play();
    /// True the first time only: a missing sound is reported once, not at every play.
    bool TakeMissingReport();

    /// Maximum weight in the random choice.
    float m_chance;
    /// Fraction of the chance regained per play after being chosen.
    float m_regrowth;

private:
    bool m_missingReported;
};

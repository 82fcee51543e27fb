#pragma once

#include "audio/cues/CategoryDuckingDefinition.h"

class SoundCategory;
class SoundCueInstance;

/// A running duck of one category, owned by the category it ducks. Its definition's times and
/// volume are read afresh at every update, so edits apply at once.
class DuckingEffectorBase
{
public:
    explicit DuckingEffectorBase(CategoryDuckingDefinition* definition);
    virtual ~DuckingEffectorBase();

    DuckingEffectorBase(DuckingEffectorBase const&) = delete;
    DuckingEffectorBase& operator=(DuckingEffectorBase const&) = delete;

    /// Whether the duck's source still sounds.
    virtual bool IsEffectorPlaying() = 0;
    /// Forgets the source; the duck then fades up.
    virtual void ReleaseEffector() = 0;
    virtual bool IsEffectorReleased() = 0;

    /// Advances the envelope and recomputes the factor.
    void Update(float seconds);
    /// True once the duck has passed its fade up.
    bool IsFinished() const;

    float GetFactor() const { return m_factor; }
    float GetTime() const { return m_time; }

protected:
    /// The volume factor the duck applies now.
    float m_factor;
    /// Seconds since the duck began.
    float m_time;
    _GamePropertyPtr<CategoryDuckingDefinition> m_definition;
};

/// Ducks while its source category has any active cue.
class DuckingEffectorCategory : public DuckingEffectorBase
{
public:
    DuckingEffectorCategory(CategoryDuckingDefinition* definition, SoundCategory* sourceCategory);

    bool IsEffectorPlaying() override;
    void ReleaseEffector() override;
    bool IsEffectorReleased() override;

private:
    _GamePropertyPtr<SoundCategory> m_sourceCategory;
};

/// Ducks while the instance whose start made it plays.
class DuckingEffectorCue : public DuckingEffectorBase
{
public:
    DuckingEffectorCue(CategoryDuckingDefinition* definition, SoundCueInstance* instance);

    bool IsEffectorPlaying() override;
    void ReleaseEffector() override;
    bool IsEffectorReleased() override;

private:
    /// Not owned: the record lives as long as its cue, which outlives the categories' updates.
    SoundCueInstance* m_instance;
};

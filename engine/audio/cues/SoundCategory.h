#pragma once

#include "audio/cues/SoundCueEnums.h"
#include "properties/GamePropertyTemplate.h"

#include <memory>
#include <vector>

class DuckingEffectorBase;
class SoundCueInstance;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SoundCategory, GamePropertyTemplate)
/// A group of cues with a priority, a designed volume, a volume set by code and the categories
/// it ducks while any of its cues is active. Its id is its name.
class SoundCategory : public SoundCategoryIntermediate
{
public:
    SoundCategory();
    ~SoundCategory() override;

    void SetupProperty() override;
    /// Drops completed instances, then recomputes and passes on the volume.
    void UpdateCategory(float seconds);
    void UpdateVolumes(float seconds);
    /// Lists a started instance and starts this category's own ducks.
    void AddActiveCue(SoundCueInstance* instance);
    /// Takes effect at the next update; clamped to 0..1.
    void SetCodeVolume(float volume);
    void Stop();
    void Pause();
    void UnPause();
    /// Takes ownership.
    void AddEffector(DuckingEffectorBase* effector);

    /// Higher numbers win when a play must displace a sound.
    int m_priority;
    /// The designed volume.
    float m_volume;
    AudioType m_audioType;
    _GamePropertyPtr<GamePropertyContainer> m_duckCategories;

    float GetCodeVolume() const { return m_codeVolume; }
    float GetCurrentVolume() const { return m_currentVolume; }
    std::vector<SoundCueInstance*> const& GetActiveCues() const { return m_activeCues; }
    size_t GetEffectorCount() const { return m_effectors.size(); }

private:
    float m_codeVolume;
    float m_currentVolume;
    /// Not owned; oldest first. An instance restarted before an update is listed twice.
    std::vector<SoundCueInstance*> m_activeCues;
    std::vector<std::unique_ptr<DuckingEffectorBase>> m_effectors;
};

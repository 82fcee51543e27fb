#pragma once

#include "audio/cues/SoundCueEnums.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "properties/GamePropertyTemplate.h"
#include "properties/editor/AliasPickerProp.h"

#include <memory>
#include <vector>

class SoundCategory;
class SoundCueInstance;
class SoundProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SoundCue, GamePropertyTemplate)
/// A named cue: interchangeable sounds with a volume and pitch and their spreads, a rule for when
/// every instance is busy, a minimum replay interval, a category and the categories it ducks.
class SoundCue : public SoundCueIntermediate
{
public:
    SoundCue();
    ~SoundCue() override;

    void SetupProperty() override;
    /// Rebuilds the variation selector from the variations' weights; the last play time goes to 0.
    virtual void ResetVariationSelector();

    /// A negative variation picks one at random. Null when refused by the replay interval or the
    /// throttle; an instance that did not start when refused later.
    SoundCueInstance* Play(int variation);
    /// Plays a random variation.
    void PlayCue();
    /// Chooses the instance for a play by the throttle type.
    bool FindFreeCue(SoundCueInstance*& instance);
    bool IsPlaying() const;
    /// The first playing instance, or null.
    SoundCueInstance* GetPlayingInstance() const;
    void SetVolume(float volume);
    void StopEx(float fadeSeconds);
    /// Stops every instance at once.
    void Stop();
    /// The category named by "category", resolved on first use and kept; null when none.
    SoundCategory* GetCategory();
    /// The sound properties whose "Cues" hold this cue, or null.
    SoundProperties* GetSoundProperties() const;
    int GetVariationCount() const;

    int m_deadTicks;
    ThrottleType m_throttleType;
    AudioType m_audioType;
    /// Mean volume of a play.
    float m_volume;
    /// Full width of the uniform spread around the volume.
    float m_volumeVariation;
    /// Mean pitch in octaves.
    float m_pitch;
    float m_pitchVariation;
    /// Seconds of running time that must pass after a start before the next start.
    float m_minReplayInterval;
    AliasPickerProp m_category;
    _GamePropertyPtr<GamePropertyContainer> m_variations;
    _GamePropertyPtr<GamePropertyContainer> m_duckCategories;
    /// Instances made at set-up; 0 (or less) counts as 1.
    int m_throttleInstances;
    /// Preload as streamed sounds on the calling thread.
    bool m_streaming;

    std::vector<std::unique_ptr<SoundCueInstance>> const& GetInstances() const { return m_instances; }
    u32 GetLastInstanceIndex() const { return m_lastInstanceIndex; }
    float GetLastPlayTime() const { return m_lastPlayTime; }

private:
    void DestroyInstances();
    void MakeInstances();
    SoundCueInstance* MakeInstance();
    /// Ducks the cue's targets for as long as the instance plays.
    void StartDucks(SoundCueInstance* instance);

    RandomSelectorRegrowth m_variationSelector;
    std::vector<std::unique_ptr<SoundCueInstance>> m_instances;
    u32 m_lastInstanceIndex;
    float m_lastPlayTime;
    /// Not owning: the category lives in the same tree as the cue.
    SoundCategory* m_resolvedCategory;
};

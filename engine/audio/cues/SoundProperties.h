#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

#include <initializer_list>
#include <map>
#include "core/base/SourceLocation.h"
#include <vector>

class SoundCategory;
class SoundCue;
class SoundCueInstance;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SoundProperties, GamePropertyTemplate)
/// The game's sound cues and their categories, read from "properties/SoundProperties.xml", with
/// the global volume and the limit on instances sounding at once.
class SoundProperties : public SoundPropertiesIntermediate
{
public:
    /// Seconds of game running time: the clock of the minimum replay interval.
    typedef Vantle::Delegate0<float> Clock;

    static char const* const kFileName;

    SoundProperties();
    ~SoundProperties() override;

    void SetupProperty() override;
    /// Plays the named cue with a random variation; null when there is no such cue (reported as a
    /// missing name asked at the caller's line) or it refused.
    virtual SoundCueInstance* PlayCue(Vantle::AsciiString const& name,
                                      Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    /// Stops every instance of the named cue with the fade; an unknown cue is reported as missing.
    virtual void StopCue(Vantle::AsciiString const& name, float fadeSeconds,
                         Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());

    /// Orders the categories by priority and builds the name lookup.
    void Init();
    void SetUpPriorities();
    void CreateLookupMap();
    /// The cue of exactly that name, or null.
    SoundCue* GetCue(Vantle::AsciiString const& name) const;
    /// Preloads every variation's sound: streamed cues at once, the rest by one worker job.
    void LoadSounds();
    /// Stops the oldest sound of the lowest-priority category below `priority` that has one.
    bool KillLowerPrioritySound(int priority);
    /// Re-applies every instance's volume.
    void GlobalVolumeChanged(GameProperty* property);
    /// The property's own update stays callable beside the per-frame one.
    using SoundPropertiesIntermediate::Update;
    /// Once per frame: the sound manager, then every category.
    void Update(float seconds);
    /// A category child of "Categories" by exact name, or null.
    SoundCategory* GetCategory(Vantle::AsciiString const& name) const;

    /// The sound properties the game plays from: the source of the category pickers.
    static SoundProperties* GetGameSoundProperties() { return s_gameSoundProperties; }
    /// Not owning; the game keeps the object alive while it is set.
    static void SetGameSoundProperties(SoundProperties* properties) { s_gameSoundProperties = properties; }
    /// The running-time source; without one, the sum of the seconds given to Update.
    static void SetClock(Clock const& clock) { s_clock = clock; }
    static float GetRunningTime();

    bool m_debugLogNumInstances;
    bool m_debugPriorityCulling;
    /// Instances that may sound at once before a new play must displace one.
    int m_instanceLimit;
    /// Factor on every instance's volume.
    float m_globalVolume;
    _GamePropertyPtr<GamePropertyContainer> m_categories;
    _GamePropertyPtr<GamePropertyContainer> m_cues;

    std::vector<SoundCategory*> const& GetCategoriesByPriority() const { return m_categoriesByPriority; }
    typedef Vantle::Delegate<void(SoundCategory&)> CategoryAction;
    /// Runs `action` on every category, in priority order, but those whose id is in `skipped`.
    void ForEachCategoryExcept(std::initializer_list<char const*> skipped, CategoryAction const& action) const;
    /// Active instances counted at the last update plus the plays by name since.
    i32 GetActiveCount() const { return m_activeCount; }

private:
    /// Reports a cue name the properties do not define.
    static void ReportMissingCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where);
    /// Exact, case-sensitive order of names.
    struct NameLess
    {
        bool operator()(Vantle::AsciiString const& a, Vantle::AsciiString const& b) const { return a.Compare(b) < 0; }
    };

    std::map<Vantle::AsciiString, SoundCue*, NameLess> m_cueLookup;
    /// Not owning: children of "Categories".
    std::vector<SoundCategory*> m_categoriesByPriority;
    i32 m_activeCount;

    static SoundProperties* s_gameSoundProperties;
    static Clock s_clock;
    static float s_updatedTime;
};

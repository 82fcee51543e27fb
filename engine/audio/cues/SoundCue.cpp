/*
 * Plays a named cue by choosing an instance and a variation, then starting the sound and the ducks
 * that go with it. SetupProperty reads the data, fills the variation selector and makes the pool
 * of instances, so it has to run before Play. Play passes a series of tests, from the replay
 * interval and the throttle to the category, the instance limit and the sound itself, and only a
 * play that passes them reaches the instance. The started instance is then listed in its category,
 * whose updates drive its volume from there on.
 */
#include "audio/cues/SoundCue.h"

#include "audio/cues/DuckingEffector.h"
#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "audio/cues/SoundVariation.h"
#include "audio/sound/SoundManager.h"
#include "core/base/ConsoleLog.h"


VANTLE_PROPERTY_CLASS_REGISTER(SoundCue, GamePropertyTemplate)

SoundCue::SoundCue()
    : m_deadTicks(1), m_throttleType(THROTTLE_NONE), m_audioType(AUDIO_TYPE_EFFECT), m_volume(1.0f),
      m_volumeVariation(0.0f), m_pitch(0.0f), m_pitchVariation(0.0f), m_minReplayInterval(0.1f),
      m_throttleInstances(1), m_streaming(false), m_lastInstanceIndex(0), m_lastPlayTime(0.0f),
      m_resolvedCategory(nullptr)
{
}

SoundCue::~SoundCue()
{
    DestroyInstances();
}

void SoundCue::SetupProperty()
{
    MakeProperty(m_deadTicks, "deadTicks", 1);
    GamePropertyBaseType<ThrottleType>* throttle = nullptr;
    MakeOrUpdateProperty<ThrottleType>(this, throttle, "throttleType", THROTTLE_NONE);
    if (throttle != nullptr)
    {
        m_throttleType = throttle->m_value;
        throttle->AddLink(&m_throttleType);
    }
    GamePropertyBaseType<AudioType>* audioType = nullptr;
    MakeOrUpdateProperty<AudioType>(this, audioType, "audioType", AUDIO_TYPE_EFFECT);
    if (audioType != nullptr)
    {
        m_audioType = audioType->m_value;
        audioType->AddLink(&m_audioType);
    }
    MakeProperty(m_volume, "volume", 1.0f);
    MakeProperty(m_volumeVariation, "volumeVariation", 0.0f);
    MakeProperty(m_pitch, "pitch", 0.0f);
    MakeProperty(m_pitchVariation, "pitchVariation", 0.0f);
    MakeProperty(m_minReplayInterval, "minReplayInterval", 0.1f);

    SoundProperties* game = SoundProperties::GetGameSoundProperties();
    GamePropertyContainer* source = game != nullptr ? game->m_categories.Get() : nullptr;
    m_category.SetupDefaults(this, "category", "Default", source, false, &SoundCategory::TypeInfo);

    m_variations = AddContainer("Variations");
    if (m_variations)
    {
        m_variations->SetCreateChildrenOfType("SoundVariation");
    }
    m_duckCategories = AddContainer("DuckCategories");
    if (m_duckCategories)
    {
        m_duckCategories->SetCreateChildrenOfType("CategoryDuckingDefinition");
    }
    MakeProperty(m_throttleInstances, "throttleInstances", 1);
    MakeProperty(m_streaming, "streaming", false);

    AddEditorFunction("PlayCue", Vantle::Delegate0<void>(this, &SoundCue::PlayCue));
    AddEditorFunction("Stop", Vantle::Delegate0<void>(this, &SoundCue::Stop));

    // These calls come last because they need the variations container and the instance count read
    // above. Clearing the old instances first keeps a repeated set-up from adding to the pool.
    ResetVariationSelector();
    DestroyInstances();
    MakeInstances();
}

void SoundCue::ResetVariationSelector()
{
    m_variationSelector.Init();
    for (int index = 0; index < GetVariationCount(); ++index)
    {
        // A child that is not a variation still gets an item, with chance 0, so that each item's
        // number stays equal to its child index. Play uses the selected number directly as that
        // index.
        auto* variation = dynamic_cast<SoundVariation*>(m_variations->GetChild(index).Get());
        float const chance = variation != nullptr ? variation->m_chance : 0.0f;
        float const regrowth = variation != nullptr ? variation->m_regrowth : 0.0f;
        m_variationSelector.AddItem(
            RandomSelectorRegrowth::ChanceItem{chance, chance, regrowth, static_cast<u32>(index), 0, false});
    }
    // The replay interval is then measured from running time 0. With an interval of 0.1, a play at
    // 0.05 is refused.
    m_lastPlayTime = 0.0f;
}

int SoundCue::GetVariationCount() const
{
    return m_variations ? m_variations->GetSize() : 0;
}

void SoundCue::DestroyInstances()
{
    // Each record stops its handle at once and gives it back.
    m_instances.clear();
}

void SoundCue::MakeInstances()
{
    // A negative count from data counts as none, which makes one instance like 0 does.
    int const count = m_throttleInstances > 0 ? m_throttleInstances : 1;
    for (int index = 0; index < count; ++index)
    {
        MakeInstance();
    }
    m_lastInstanceIndex = 0;
}

SoundCueInstance* SoundCue::MakeInstance()
{
    // The vector holds pointers, so it can grow during play without moving the records that
    // categories and ducks point at.
    m_instances.emplace_back(new SoundCueInstance());
    return m_instances.back().get();
}

SoundProperties* SoundCue::GetSoundProperties() const
{
    // The cue sits two levels below the sound properties, with a container between them.
    GamePropertyContainer* cues = GetParent();
    return cues != nullptr ? dynamic_cast<SoundProperties*>(cues->GetParent()) : nullptr;
}

SoundCategory* SoundCue::GetCategory()
{
    // Once found, the category is not looked up again, so a later change of the name has no effect
    // here. A failed lookup is not remembered and is tried again on the next call.
    if (m_resolvedCategory != nullptr)
    {
        return m_resolvedCategory;
    }
    // The picker's source may not exist yet when the file sets the cue up before the root has
    // made its "Categories", so the name is looked up here, on first use.
    SoundProperties* properties = SoundProperties::GetGameSoundProperties();
    // Without game-wide sound properties, the tree that holds this cue is searched instead.
    if (properties == nullptr)
    {
        properties = GetSoundProperties();
    }
    GamePropertyBaseType<Vantle::AsciiString>* name = m_category.GetStringProperty();
    if (properties != nullptr && name != nullptr)
    {
        m_resolvedCategory = properties->GetCategory(name->m_value);
    }
    return m_resolvedCategory;
}

bool SoundCue::FindFreeCue(SoundCueInstance*& instance)
{
    instance = nullptr;
    // A throttle type the cue does not know never plays, not even on an idle instance.
    if (m_throttleType != THROTTLE_NONE && m_throttleType != THROTTLE_DONT_PLAY && m_throttleType != THROTTLE_REPLACE)
    {
        return false;
    }
    // An idle instance is preferred whatever the throttle type. The type only matters once every
    // instance is playing.
    for (size_t index = 0; index < m_instances.size(); ++index)
    {
        // A paused instance counts as idle.
        if (!m_instances[index]->IsPlaying())
        {
            instance = m_instances[index].get();
            m_lastInstanceIndex = static_cast<u32>(index);
            return true;
        }
    }
    switch (m_throttleType)
    {
    case THROTTLE_NONE:
        // The pool grows by one here, and the new instance stays in it for later plays.
        instance = MakeInstance();
        return true;
    case THROTTLE_DONT_PLAY:
        return false;
    case THROTTLE_REPLACE:
        // This also keeps the modulo below from dividing by zero.
        if (m_instances.empty())
        {
            instance = MakeInstance();
            m_lastInstanceIndex = 0;
            return true;
        }
        // Replacement goes round the pool from the last instance chosen. With three instances and
        // a last index of 2, the next is (2 + 1) % 3 = 0.
        m_lastInstanceIndex = (m_lastInstanceIndex + 1) % static_cast<u32>(m_instances.size());
        instance = m_instances[m_lastInstanceIndex].get();
        instance->Stop(0.0f);
        return true;
    default:
        return false;
    }
}

SoundCueInstance* SoundCue::Play(int variation)
{
    // With a last start at 2.0 and an interval of 0.1, a play at 2.05 is refused and one at 2.2
    // goes on.
    float const now = SoundProperties::GetRunningTime();
    // A difference exactly equal to the interval is refused too.
    if (now - m_lastPlayTime <= m_minReplayInterval)
    {
        return nullptr;
    }
    SoundCueInstance* instance = nullptr;
    if (!FindFreeCue(instance))
    {
        return nullptr;
    }
    if (m_variationSelector.GetNumItems() == 0)
    {
        return instance;
    }
    // A caller that names a variation skips the selector, so its regrowth does not advance for
    // that play.
    if (variation < 0)
    {
        m_variationSelector.UpdateRegrowth();
        variation = static_cast<int>(m_variationSelector.SelectItem());
    }
    // This catches an index from the caller that is past the last variation.
    if (variation >= GetVariationCount())
    {
        return instance;
    }
    SoundProperties* properties = GetSoundProperties();
    SoundCategory* category = GetCategory();
    if (category == nullptr || properties == nullptr)
    {
        return instance;
    }
    // The kill is tried only when the limit is reached, because the first test short-circuits. If
    // it makes no room, this play gives way.
    if (properties->GetActiveCount() >= properties->m_instanceLimit &&
        !properties->KillLowerPrioritySound(category->m_priority))
    {
        return instance;
    }
    auto* chosen = static_cast<SoundVariation*>(m_variations->GetChild(variation).Get());
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    if (sound == nullptr)
    {
        // The sound manager has ended (the game is shutting down): nothing sounds any more.
        return instance;
    }
    if (sound->GetSoundTrackInfo(chosen->GetID()._GetPtr()).m_sampleRate == Vantle::SoundManager::kNotFound)
    {
        // Nothing would sound, so nothing is listed, ducked or timed; said once per variation.
        if (chosen->TakeMissingReport())
        {
            Vantle::ConsoleLog::WriteLine(std::string("Sound cue ") + GetID()._GetPtr() + ": the sound " +
                                  chosen->GetID()._GetPtr() + " cannot be played");
        }
        return instance;
    }
    instance->PlaySound(this, variation);
    // Only a real start moves the time, so a refused play does not delay the next one.
    m_lastPlayTime = now;
    // A cue in a silent category cannot be heard, so it does not turn others down.
    if (category->GetCurrentVolume() > 0.0f)
    {
        StartDucks(instance);
    }
    // The instance is listed after it has started, since UpdateCategory removes any instance that
    // is neither playing nor paused.
    category->AddActiveCue(instance);
    return instance;
}

void SoundCue::StartDucks(SoundCueInstance* instance)
{
    SoundProperties* game = SoundProperties::GetGameSoundProperties();
    if (!m_duckCategories || game == nullptr)
    {
        return;
    }
    for (int index = 0; index < m_duckCategories->GetSize(); ++index)
    {
        auto* definition = dynamic_cast<CategoryDuckingDefinition*>(m_duckCategories->GetChild(index).Get());
        SoundCategory* target = definition != nullptr ? game->GetCategory(definition->GetCategoryToDuckName()) : nullptr;
        if (target != nullptr)
        {
            // The ducked category owns the new duck, which keeps asking this instance whether it
            // still plays when its sustain is 0.
            target->AddEffector(new DuckingEffectorCue(definition, instance));
        }
    }
}

void SoundCue::PlayCue()
{
    Play(-1);
}

bool SoundCue::IsPlaying() const
{
    // A cue whose instances are all paused or idle counts as not playing.
    return GetPlayingInstance() != nullptr;
}

SoundCueInstance* SoundCue::GetPlayingInstance() const
{
    for (auto const& instance : m_instances)
    {
        if (instance->IsPlaying())
        {
            return instance.get();
        }
    }
    return nullptr;
}

// Idle and paused instances ignore the value. It lasts only for the current sound, because
// PlaySound sets the code volume back to 1.
void SoundCue::SetVolume(float volume)
{
    for (auto const& instance : m_instances)
    {
        instance->SetVolume(volume);
    }
}

// Paused instances are left paused, because an instance passes a stop on only while it plays.
void SoundCue::StopEx(float fadeSeconds)
{
    for (auto const& instance : m_instances)
    {
        instance->Stop(fadeSeconds);
    }
}

void SoundCue::Stop()
{
    StopEx(0.0f);
}

/*
 * Keeps the current volume of a category and passes it to the sounds that depend on it. A started
 * cue arrives through AddActiveCue, which also puts a duck on each sibling category named in the
 * duck list. From then on UpdateCategory drops completed instances, advances the ducks placed on
 * this category and combines the deepest one with the designed and code volumes. Ducks therefore
 * act on the category that holds them, while their source is another object that they query at
 * each update.
 */
#include "audio/cues/SoundCategory.h"

#include "audio/cues/CategoryDuckingDefinition.h"
#include "audio/cues/DuckingEffector.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/sound/SoundManager.h"

#include <algorithm>

VANTLE_PROPERTY_CLASS_REGISTER(SoundCategory, GamePropertyTemplate)

namespace
{
float ClampUnit(float value)
{
    // Written so that a NaN from data also ends up silent rather than passing through.
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}
} // namespace

SoundCategory::SoundCategory()
    : m_priority(1), m_volume(1.0f), m_audioType(AUDIO_TYPE_EFFECT), m_codeVolume(1.0f), m_currentVolume(1.0f)
{
}

SoundCategory::~SoundCategory() = default;

void SoundCategory::SetupProperty()
{
    MakeProperty(m_priority, "priority", 1);
    MakeProperty(m_volume, "volume", 1.0f);
    GamePropertyBaseType<AudioType>* audioType = nullptr;
    MakeOrUpdateProperty<AudioType>(this, audioType, "audioType", AUDIO_TYPE_EFFECT);
    if (audioType != nullptr)
    {
        m_audioType = audioType->m_value;
        audioType->AddLink(&m_audioType);
    }
    m_duckCategories = AddContainer("DuckCategories");
    if (m_duckCategories)
    {
        m_duckCategories->SetCreateChildrenOfType("CategoryDuckingDefinition");
    }
    // Cues read the current volume as they start, so it must be valid before the first update.
    m_currentVolume = ClampUnit(m_volume);
    m_codeVolume = 1.0f;
}

void SoundCategory::UpdateCategory(float seconds)
{
    // Completed instances go first, because an empty list is what tells this category's own ducks
    // that their source has gone quiet. A paused instance is not completed, so it stays listed and
    // keeps those ducks held.
    m_activeCues.erase(std::remove_if(m_activeCues.begin(), m_activeCues.end(),
                                      [](SoundCueInstance* instance) { return instance->IsCompleted(); }),
                       m_activeCues.end());
    UpdateVolumes(seconds);
}

void SoundCategory::UpdateVolumes(float seconds)
{
    // Starting at 1 means that a duck can only lower the volume. Factors 0.5 and 0.3 with a
    // designed volume of 0.8 and a code volume of 1 give 0.3 * 0.8 = 0.24.
    float deepest = 1.0f;
    for (size_t index = 0; index < m_effectors.size();)
    {
        DuckingEffectorBase* effector = m_effectors[index].get();
        if (effector->IsFinished())
        {
            // Erasing moves the next duck into this index, so the index must not advance.
            m_effectors.erase(m_effectors.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        effector->Update(seconds);
        deepest = std::min(deepest, effector->GetFactor());
        ++index;
    }
    // Several ducks do not multiply: the deepest one wins. The result stays a gain in 0..1
    // whatever the data says.
    m_currentVolume = ClampUnit(deepest * (m_volume * m_codeVolume));
    if (m_audioType == AUDIO_TYPE_MUSIC)
    {
        if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
        {
            // Music is set through the manager's single music volume, so the listed instances are
            // not updated one by one.
            sound->SetMusicVolume(m_currentVolume);
        }
        return;
    }
    for (SoundCueInstance* instance : m_activeCues)
    {
        instance->UpdateVolume();
    }
}

void SoundCategory::AddActiveCue(SoundCueInstance* instance)
{
    m_activeCues.push_back(instance);
    GamePropertyContainer* siblings = GetParent();
    if (!m_duckCategories || siblings == nullptr)
    {
        return;
    }
    for (int index = 0; index < m_duckCategories->GetSize(); ++index)
    {
        auto* definition = dynamic_cast<CategoryDuckingDefinition*>(m_duckCategories->GetChild(index).Get());
        if (definition == nullptr)
        {
            continue;
        }
        // An index that is not below the size means that no sibling has that name.
        int const found = siblings->FindChildIterator(definition->GetCategoryToDuckName());
        auto* target = found < siblings->GetSize() ? dynamic_cast<SoundCategory*>(siblings->GetChild(found).Get())
                                                   : nullptr;
        if (target != nullptr)
        {
            // Every start adds another duck, even while an earlier one still runs. They do not add
            // up, since only the deepest counts.
            target->AddEffector(new DuckingEffectorCategory(definition, this));
        }
    }
}

void SoundCategory::AddEffector(DuckingEffectorBase* effector)
{
    m_effectors.emplace_back(effector);
}

void SoundCategory::SetCodeVolume(float volume)
{
    m_codeVolume = ClampUnit(volume);
}

void SoundCategory::Stop()
{
    // Stopped instances stay listed until the next UpdateCategory drops them, so the list does not
    // change during this loop.
    for (SoundCueInstance* instance : m_activeCues)
    {
        instance->Stop(0.0f);
    }
}

void SoundCategory::Pause()
{
    for (SoundCueInstance* instance : m_activeCues)
    {
        instance->Pause();
    }
}

void SoundCategory::UnPause()
{
    for (SoundCueInstance* instance : m_activeCues)
    {
        instance->UnPause();
    }
}

/*
 * Looks up cues by name, plays and stops them, and keeps the sound categories in priority order so
 * that a new sound can displace a less important one. The cues and categories are children of two
 * property containers; Init derives from them a name map and a priority list, on which GetCue,
 * KillLowerPrioritySound and ForEachCategoryExcept work, so it has to run after the children are
 * loaded. Update then drives the sound manager and the categories and recounts the active
 * instances. The installed instance, the clock and the summed time are static.
 */
#include "audio/cues/SoundProperties.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundLoadJob.h"
#include "audio/cues/SoundVariation.h"
#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "core/threads/WorkGroup.h"

VANTLE_PROPERTY_CLASS_REGISTER(SoundProperties, GamePropertyTemplate)

char const* const SoundProperties::kFileName = "properties/SoundProperties.xml";
SoundProperties* SoundProperties::s_gameSoundProperties = nullptr;
SoundProperties::Clock SoundProperties::s_clock;
float SoundProperties::s_updatedTime = 0.0f;

SoundProperties::SoundProperties()
    : m_debugLogNumInstances(false), m_debugPriorityCulling(false), m_instanceLimit(20), m_globalVolume(1.0f),
      m_activeCount(0)
{
}

// The static pointer is cleared only if it names this object, so destroying a second one leaves
// the game's properties installed.
SoundProperties::~SoundProperties()
{
    m_categoriesByPriority.clear();
    m_cueLookup.clear();
    if (s_gameSoundProperties == this)
    {
        s_gameSoundProperties = nullptr;
    }
}

void SoundProperties::SetupProperty()
{
    SetSaveXmlPath(kFileName);
    MakeProperty(m_debugLogNumInstances, "debugLogNumInstances", false);
    MakeProperty(m_debugPriorityCulling, "debugPriorityCulling", false);
    MakeProperty(m_instanceLimit, "InstanceLimit", 20);
    GameProperty* globalVolume = MakeProperty(m_globalVolume, "GlobalVolume", 1.0f);
    m_categories = AddContainer("Categories");
    m_cues = AddContainer("Cues");
    if (globalVolume != nullptr)
    {
        globalVolume->GetOnValueChangedEvent().Add(
            GameProperty::ValueChangedEvent::DelegateType(this, &SoundProperties::GlobalVolumeChanged));
    }
    if (m_categories)
    {
        m_categories->SetCreateChildrenOfType("SoundCategory");
    }
    if (m_cues)
    {
        m_cues->SetCreateChildrenOfType("SoundCue");
    }
    SetID("SoundProperties");
}

// Both steps take a snapshot of the containers. Call it again after a child is added or removed,
// or the list and the map keep pointers to what was there before.
void SoundProperties::Init()
{
    SetUpPriorities();
    CreateLookupMap();
}

// Collects the categories first, so that the size of that list tells when the scan has placed them
// all. With priorities 2, 0, -1, 0 in file order the result is -1, 0, 0, 2: the negative one goes
// in front, and passes 0, 1 and 2 add the rest. The number of passes grows with the highest
// priority, not with the number of categories.
void SoundProperties::SetUpPriorities()
{
    m_categoriesByPriority.clear();
    if (!m_categories)
    {
        return;
    }
    std::vector<SoundCategory*> categories;
    for (int index = 0; index < m_categories->GetSize(); ++index)
    {
        auto* category = dynamic_cast<SoundCategory*>(m_categories->GetChild(index).Get());
        if (category != nullptr)
        {
            categories.push_back(category);
        }
    }
    // Ascending priority, ties in file order. A negative priority is placed first: it is below
    // every valid one, and the scan from 0 would otherwise never stop.
    for (SoundCategory* category : categories)
    {
        if (category->m_priority < 0)
        {
            m_categoriesByPriority.push_back(category);
        }
    }
    for (int priority = 0; m_categoriesByPriority.size() < categories.size(); ++priority)
    {
        for (SoundCategory* category : categories)
        {
            if (category->m_priority == priority)
            {
                m_categoriesByPriority.push_back(category);
            }
        }
    }
}

void SoundProperties::CreateLookupMap()
{
    m_cueLookup.clear();
    if (!m_cues)
    {
        return;
    }
    for (int index = 0; index < m_cues->GetSize(); ++index)
    {
        auto* cue = dynamic_cast<SoundCue*>(m_cues->GetChild(index).Get());
        if (cue != nullptr)
        {
            // Two cues with the same id leave one entry, and the later child wins; LoadSounds
            // walks the container and still handles both.
            m_cueLookup[cue->GetID()] = cue;
        }
    }
}

SoundCue* SoundProperties::GetCue(Vantle::AsciiString const& name) const
{
    auto const found = m_cueLookup.find(name);
    return found != m_cueLookup.end() ? found->second : nullptr;
}

SoundCategory* SoundProperties::GetCategory(Vantle::AsciiString const& name) const
{
    if (!m_categories)
    {
        return nullptr;
    }
    int const index = m_categories->FindChildIterator(name);
    if (index >= m_categories->GetSize())
    {
        return nullptr;
    }
    return dynamic_cast<SoundCategory*>(m_categories->GetChild(index).Get());
}

// Does not depend on Init, as it walks the container instead of the name map. Streamed sounds are
// preloaded on the calling thread and skipped when there is no sound manager; the job is queued
// even if it is empty.
void SoundProperties::LoadSounds()
{
    Vantle::SmartPtr<SoundLoadJob> job(new SoundLoadJob());
    for (int index = 0; m_cues && index < m_cues->GetSize(); ++index)
    {
        auto* cue = dynamic_cast<SoundCue*>(m_cues->GetChild(index).Get());
        if (cue == nullptr || !cue->m_variations)
        {
            continue;
        }
        for (int variation = 0; variation < cue->m_variations->GetSize(); ++variation)
        {
            Vantle::AsciiString const& name = cue->m_variations->GetChild(variation)->GetID();
            if (cue->m_streaming)
            {
                if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
                {
                    sound->PreLoadSound(name._GetPtr(), true);
                }
            }
            else
            {
                job->AddSound(name, false);
            }
        }
    }
    Vantle::WorkGroup::GetInstance()->QueueJob(Vantle::SmartPtr<Vantle::Job>(job.Get()), false);
}

SoundCueInstance* SoundProperties::PlayCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where)
{
    SoundCue* cue = GetCue(name);
    if (cue == nullptr)
    {
        ReportMissingCue(name, where);
        return nullptr;
    }
    SoundCueInstance* instance = cue->Play(-1);
    if (instance != nullptr)
    {
        // Update replaces this running count with a fresh one: with 5 active at the last update
        // and one play since, GetActiveCount gives 6.
        ++m_activeCount;
    }
    return instance;
}

void SoundProperties::StopCue(Vantle::AsciiString const& name, float fadeSeconds, Vantle::SourceLocation const& where)
{
    SoundCue* cue = GetCue(name);
    if (cue == nullptr)
    {
        ReportMissingCue(name, where);
        return;
    }
    cue->StopEx(fadeSeconds);
}

void SoundProperties::ReportMissingCue(Vantle::AsciiString const& name, Vantle::SourceLocation const& where)
{
    Vantle::MissingNames::Report(Vantle::MissingNames::kSoundCue, name._GetPtr() != nullptr ? name._GetPtr() : "",
                                 Vantle::MissingNames::Where(where));
}

// Relies on the ascending order from SetUpPriorities: the first category at or above the given
// priority ends the search, so a sound never displaces one of equal priority. With categories 0
// (silent), 1 (playing) and 3, a call with 3 skips 0 and stops a sound of 1, while a call with 1
// returns false.
bool SoundProperties::KillLowerPrioritySound(int priority)
{
    for (SoundCategory* category : m_categoriesByPriority)
    {
        if (category->m_priority >= priority)
        {
            return false;
        }
        if (!category->GetActiveCues().empty())
        {
            // A stopped instance stays listed until the next update, so later plays in the same
            // frame may stop it again without silencing another sound.
            category->GetActiveCues().front()->Stop(0.0f);
            return true;
        }
    }
    return false;
}

void SoundProperties::GlobalVolumeChanged(GameProperty*)
{
    for (int index = 0; m_cues && index < m_cues->GetSize(); ++index)
    {
        auto* cue = dynamic_cast<SoundCue*>(m_cues->GetChild(index).Get());
        if (cue != nullptr)
        {
            cue->SetVolume(-1.0f);
        }
    }
}

void SoundProperties::Update(float seconds)
{
    s_updatedTime += seconds;
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->Update(seconds);
    }
    m_activeCount = 0;
    for (int index = 0; m_categories && index < m_categories->GetSize(); ++index)
    {
        auto* category = dynamic_cast<SoundCategory*>(m_categories->GetChild(index).Get());
        if (category != nullptr)
        {
            category->UpdateCategory(seconds);
            // Read after UpdateCategory, so instances that the update has just taken off the list
            // are not counted.
            m_activeCount += static_cast<i32>(category->GetActiveCues().size());
        }
    }
}

float SoundProperties::GetRunningTime()
{
    return s_clock ? s_clock() : s_updatedTime;
}

// Visits only what SetUpPriorities has listed. The action must not rebuild that list, because the
// loop is still iterating over it.
void SoundProperties::ForEachCategoryExcept(std::initializer_list<char const*> skipped, CategoryAction const& action) const
{
    for (SoundCategory* category : m_categoriesByPriority)
    {
        bool kept = true;
        for (char const* id : skipped)
        {
            kept = kept && !category->GetID().Equals(Vantle::AsciiString(id));
        }
        if (kept)
        {
            action(*category);
        }
    }
}

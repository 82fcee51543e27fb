/*
 * Holds the settings for ducking one sound category: which category, three times and a volume,
 * each registered as a named property with a default.
 */
#include "audio/cues/CategoryDuckingDefinition.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"

VANTLE_PROPERTY_CLASS_REGISTER(CategoryDuckingDefinition, GamePropertyTemplate)

CategoryDuckingDefinition::CategoryDuckingDefinition()
    : m_timeIn(0.0f), m_timeSustain(0.0f), m_timeOut(1.0f), m_duckVolume(0.5f)
{
}

void CategoryDuckingDefinition::SetupProperty()
{
    SoundProperties* game = SoundProperties::GetGameSoundProperties();
    GamePropertyContainer* source = game != nullptr ? game->m_categories.Get() : nullptr;
    m_categoryToDuck.SetupDefaults(this, "categoryToDuck", "Default", source, false, &SoundCategory::TypeInfo);
    // These defaults repeat the constructor's values, so a change to one has to be made in both
    // places.
    MakeProperty(m_timeIn, "timeIn", 0.0f);
    MakeProperty(m_timeSustain, "timeSustain", 0.0f);
    MakeProperty(m_timeOut, "timeOut", 1.0f);
    MakeProperty(m_duckVolume, "duckVolume", 0.5f);
}

Vantle::AsciiString CategoryDuckingDefinition::GetCategoryToDuckName() const
{
    // Without a string property the result is an empty name, so callers need no null check.
    GamePropertyBaseType<Vantle::AsciiString>* name = m_categoryToDuck.GetStringProperty();
    return name != nullptr ? name->m_value : Vantle::AsciiString();
}

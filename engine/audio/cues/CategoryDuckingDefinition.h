#pragma once

#include "properties/GamePropertyTemplate.h"
#include "properties/editor/AliasPickerProp.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(CategoryDuckingDefinition, GamePropertyTemplate)
/// The envelope by which a cue or a category ducks another category: fade down, hold, fade up.
class CategoryDuckingDefinition : public CategoryDuckingDefinitionIntermediate
{
public:
    CategoryDuckingDefinition();

    void SetupProperty() override;
    /// The name of the category to duck.
    Vantle::AsciiString GetCategoryToDuckName() const;

    AliasPickerProp m_categoryToDuck;
    /// Seconds to fade the ducked category down.
    float m_timeIn;
    /// Seconds to hold; 0 holds while the source sounds.
    float m_timeSustain;
    /// Seconds to fade back up.
    float m_timeOut;
    /// Volume factor at the bottom of the duck.
    float m_duckVolume;
};

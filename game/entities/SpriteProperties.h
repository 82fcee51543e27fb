#pragma once

#include "properties/GamePropertyTemplate.h"

class SpriteAnimationProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SpriteProperties, GamePropertyTemplate)
/// A sprite template: a container whose children are its animations, each named by its id.
class SpriteProperties : public SpritePropertiesIntermediate
{
public:
    static const char* const kTypeName;

    SpriteProperties();
    ~SpriteProperties() override;

    /// The children it creates are animations.
    void SetupProperty() override;
    /// The child of that name as an animation, or null.
    SpriteAnimationProperties* FindAnimation(Vantle::AsciiString const& name);
};

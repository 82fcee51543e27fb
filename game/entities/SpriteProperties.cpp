/*
 * Makes a sprite template a container that creates animations as its children, and finds one of
 * them by name.
 */
#include "SpriteProperties.h"

#include "SpriteAnimationProperties.h"

VANTLE_PROPERTY_CLASS_REGISTER(SpriteProperties, GamePropertyTemplate)

const char* const SpriteProperties::kTypeName = "SpriteProperties";

SpriteProperties::SpriteProperties() = default;

SpriteProperties::~SpriteProperties() = default;

void SpriteProperties::SetupProperty()
{
    SetCreateChildrenOfType(Vantle::AsciiString(SpriteAnimationProperties::kTypeName));
}

SpriteAnimationProperties* SpriteProperties::FindAnimation(Vantle::AsciiString const& name)
{
    const int index = FindChildIterator(name);
    // An index at or past the size means no child has that name.
    if (index >= GetSize())
    {
        return nullptr;
    }
    // The checked cast comes first, so a child of another type is not passed off as an animation.
    return static_cast<SpriteAnimationProperties*>(
        GameProperty::TryCastTo(GetChild(index).Get(), &SpriteAnimationProperties::TypeInfo));
}

#pragma once

// A screen with a flash quad that knows chosen flashes, for tests of what a flash shows.

#include "core/text/AsciiString.h"
#include "game/base/ScreenFlashType.h"
#include "gamecore/EntityRegistry.h"
#include "ui/animation/UIAnimation.h"
#include "ui/components/Component.h"
#include "ui/widgets/quad/ComponentQuad.h"

#include <initializer_list>

namespace FlashTestSupport
{

/// Gives the component a half-second fade-in animation of that name.
inline void AddAnimation(Vantle::Component* component, char const* name)
{
    using namespace Vantle;
    UIPropertyMapEntry<float>* alpha = nullptr;
    component->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("alpha"), 0.0f, alpha);
    UIAnimation* animation = component->AddAnimation(UIAnimation::Name(name), 0, AsciiString());
    UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(AsciiString("alpha"));
    track->GetData()->AddKeyframe(UIValueKeyFrame<float>(0, 0.0f));
    track->GetData()->AddKeyframe(UIValueKeyFrame<float>(500, 1.0f));
    animation->GetData()->KeyframeAdded(500);
}

/// A "screenFlash" quad under `screen` whose animations are the named flashes.
inline Vantle::ComponentQuad* AddFlashQuad(Vantle::Component* screen, std::initializer_list<ScreenFlashType> flashes)
{
    using namespace Vantle;
    ComponentQuad* quad = GameCore::Internal::CreateEntity<ComponentQuad>(ComponentQuad::GetTypeInfoStatic());
    quad->SetId(AsciiString("screenFlash"));
    screen->AddChild(quad, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    for (ScreenFlashType flash : flashes)
    {
        AddAnimation(quad, SCREEN_FLASH_NAMES[flash]);
    }
    return quad;
}

/// Whether the quad shows the flash now: enabled and playing its animation.
inline bool Shows(Vantle::ComponentQuad const* quad, ScreenFlashType flash)
{
    return quad->IsEnabled() &&
           const_cast<Vantle::ComponentQuad*>(quad)->IsAnimationPlaying(Vantle::AsciiString(SCREEN_FLASH_NAMES[flash]), true);
}

} // namespace FlashTestSupport

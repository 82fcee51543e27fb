/*
 * Plays named flash animations on one quad, which Init looks up in a screen and Play then uses
 * until the next Init. Play does nothing while no quad is held.
 */
#include "ScreenFlash.h"

#include "core/base/MissingNames.h"
#include "core/text/AsciiString.h"
#include "ui/components/Component.h"

namespace
{
namespace ScreenFlashLocal
{
const char* const kFlashQuad = "@screenFlash";
} // namespace ScreenFlashLocal
} // namespace

void ScreenFlash::Init(Vantle::Component* screen)
{
    Vantle::Component* found =
        screen != nullptr ? screen->GetComponent(Vantle::AsciiString(ScreenFlashLocal::kFlashQuad)) : nullptr;
    // The type is checked because the cast below is not: a component of another kind under this
    // name counts as missing.
    if (found != nullptr && found->IsInstanceOf(Vantle::ComponentQuad::GetTypeInfoStatic()))
    {
        m_quad = static_cast<Vantle::ComponentQuad*>(found);
        m_quad->SetIsEnabled(false);
        return;
    }
    // A play screen without its flash quad would show none of the fight's flashes.
    if (screen != nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, ScreenFlashLocal::kFlashQuad, Vantle::MissingNames::Where());
    }
    // Drops the quad of the screen before, so flashes do not go on playing there.
    m_quad = nullptr;
}

void ScreenFlash::Play(ScreenFlashType type)
{
    Vantle::ComponentQuad* quad = m_quad.Get();
    // The range check also guards the name table, which is indexed by the type.
    if (quad == nullptr || type < 0 || type >= SCREENFLASH_COUNT)
    {
        return;
    }
    // This turns away a second death flash as well.
    if (quad->IsAnimationPlaying(Vantle::AsciiString(SCREEN_FLASH_NAMES[SCREENFLASH_DEATH_EXPLOSION]), true))
    {
        return;
    }
    quad->SetIsEnabled(true);
    quad->StopAllAnimations(true);
    quad->PlayAnimation(Vantle::AsciiString(SCREEN_FLASH_NAMES[type]), true);
}

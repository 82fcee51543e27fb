#pragma once

#include "game/base/ScreenFlashType.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/widgets/quad/ComponentQuad.h"

namespace Vantle
{
class Component;
} // namespace Vantle

/// The full-screen flashes, played as animations of the "@screenFlash" quad of the screen in
/// front. The game owns one and hands it to the states that show a flash quad; each points it at
/// its own screen while it is in front.
class ScreenFlash
{
public:
    /// The flashes play on this screen's flash quad from now on, hidden until the first; a
    /// screen without one, or null, stops them.
    void Init(Vantle::Component* screen);
    /// Plays the flash from its start; the death flash is never cut short. Nothing without a quad.
    void Play(ScreenFlashType type);
    /// The quad the flashes play on; null when there is none or its screen is gone.
    Vantle::ComponentQuad* GetQuad() const { return m_quad.Get(); }

private:
    /// Weak: the quad goes with its screen, and a flash must never reach a screen that is gone.
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::ComponentQuad> m_quad;
};

#pragma once

#include "ui/UIUpdateMask.h"

namespace Vantle
{

/// The UI manager: screens, draw layers and their update.
class UserInterfaceManager
{
public:
    UserInterfaceManager();

    /// The one instance, made on first use.
    static UserInterfaceManager* GetInstance();

    /// Which layers update and draw: 1 while the game runs, 2 in the overlay mode.
    void SetApplicationUpdateMask(UIUpdateMask::Type mask) { m_applicationUpdateMask = mask; }
    UIUpdateMask::Type GetApplicationUpdateMask() const { return m_applicationUpdateMask; }

    /// Updates the UI for the frame.
    void Update(float frameTime);
    /// Draws the overlay's social layer.
    void DrawSocialOverlay();
    /// Draws the bounds of the UI components.
    void DrawComponentBounds();

private:
    UIUpdateMask::Type m_applicationUpdateMask;
};

} // namespace Vantle

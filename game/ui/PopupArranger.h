#pragma once

#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/components/Component.h"

#include <vector>

/// Keeps the in-play score popups readable: every frame each shown popup is nudged back inside
/// the window and away from the popups it overlaps, so a burst of kills fans its scores out. The
/// HUD fills it with its popups and empties it whenever it binds or lets go of its screen.
class PopupArranger
{
public:
    /// The window size the pushes keep the popups inside, in the popups' units.
    struct WindowSize
    {
        int m_width;
        int m_height;
    };

    /// Adds a popup at the end of the list; the arranger neither owns it nor keeps it alive: a
    /// popup whose component is gone is passed over.
    void AddToList(Vantle::Component* popup);
    void Clear() { m_popups.clear(); }
    size_t GetCount() const { return m_popups.size(); }

    /// One arranging pass in the display's window, measured in the units of the popups' screen
    /// (in pixels when no popup lies on a screen).
    void Update(float dt);
    /// One arranging pass in a window of the given size.
    void Update(float dt, WindowSize const& window);

private:
    std::vector<Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component>> m_popups;
};

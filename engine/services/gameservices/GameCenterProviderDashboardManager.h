#pragma once

#include "core/base/Types.h"
#include "core/device/Orientation.h"

#include <memory>

namespace Vantle
{

class GameCenterView;

/// Interface orientations as the platform's views number them, and the mask bit of each
/// (1 shifted by the value).
enum GameCenterInterfaceOrientation : i32
{
    GAMECENTERINTERFACEORIENTATION_PORTRAIT = 1,
    GAMECENTERINTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT = 3,
    GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT = 4,
};

/// Puts the one current platform screen of the dashboard on screen and takes it off, and answers
/// the screen's orientation questions from the engine's orientation listeners. Main thread only.
class GameCenterProviderDashboardManager
{
public:
    static GameCenterProviderDashboardManager& SharedInstance();

    /// The screen on screen, or null.
    GameCenterView* GetCurrentViewController() const { return m_current.get(); }
    /// Shows the screen, animated.
    void AttachViewController(std::unique_ptr<GameCenterView> view);
    /// Takes the current screen off first (without animation); a null screen only does that.
    void AttachViewController(std::unique_ptr<GameCenterView> view, bool animated);
    /// Takes the screen off when it is the current one.
    void RemoveViewController(GameCenterView* view);
    void RemoveViewController(GameCenterView* view, bool animated);

    /// Whether a screen may turn to the interface orientation: every orientation listener of the
    /// engine may refuse it.
    bool ShouldAutorotateToInterfaceOrientation(i32 interfaceOrientation) const;
    /// The mask of allowed orientations; when the listeners refuse all, the two landscapes.
    u32 SupportedInterfaceOrientations() const;
    void WillRotateToInterfaceOrientation(i32 interfaceOrientation, i32 currentOrientation, float duration) const;
    void DidRotateFromInterfaceOrientation(i32 currentOrientation, i32 previousOrientation) const;

    /// The engine orientation of an interface orientation (portrait for anything unknown).
    static Orientation EngineOrientationOf(i32 interfaceOrientation);
    /// The mask bit of an interface orientation.
    static u32 MaskOf(i32 interfaceOrientation);

private:
    GameCenterProviderDashboardManager() = default;

    std::unique_ptr<GameCenterView> m_current;
};

} // namespace Vantle

/*
 * Owns the single dashboard screen and links it to the platform and to the engine's orientation
 * events. Attaching a screen removes the current one, presents the new one and stores the handle
 * the platform returns; that handle later identifies the screen when it is dismissed or reported
 * finished. The orientation methods translate the platform's numbers into engine orientations and
 * pass them to the listeners of AppEvents.
 */
#include "services/gameservices/GameCenterProviderDashboardManager.h"

#include "core/runtime/AppEvents.h"
#include "services/gameservices/GameCenterProviderViewController.h"
#include "services/gameservices/IGameCenterPlatform.h"

namespace Vantle
{

GameCenterProviderDashboardManager& GameCenterProviderDashboardManager::SharedInstance()
{
    static GameCenterProviderDashboardManager s_instance;
    return s_instance;
}

void GameCenterProviderDashboardManager::AttachViewController(std::unique_ptr<GameCenterView> view)
{
    AttachViewController(std::move(view), true);
}

void GameCenterProviderDashboardManager::AttachViewController(std::unique_ptr<GameCenterView> view, bool)
{
    // The old screen is dismissed while its handle is still at hand, before the new one takes its
    // place.
    if (m_current != nullptr)
    {
        RemoveViewController(m_current.get(), false);
    }
    m_current = std::move(view);
    if (m_current == nullptr)
    {
        return;
    }
    // An empty id becomes null, which stands for no particular leaderboard.
    const char* leaderboard = m_current->GetLeaderboardId().empty() ? nullptr : m_current->GetLeaderboardId().c_str();
    // The handle is not known before the platform answers, so the finished delegate is bound to
    // a slot that the handle fills in.
    std::shared_ptr<u32> handle = std::make_shared<u32>(0);
    *handle = IGameCenterPlatform::GetInstance().PresentView(
        m_current->GetViewState(), leaderboard,
        IGameCenterPlatform::Completion(
            [handle](i32) { GameCenterProviderViewController::GameCenterViewControllerDidFinish(*handle); }));
    // From here on a finish report can be matched to this screen by its handle.
    m_current->SetHandle(*handle);
}

void GameCenterProviderDashboardManager::RemoveViewController(GameCenterView* view)
{
    RemoveViewController(view, true);
}

void GameCenterProviderDashboardManager::RemoveViewController(GameCenterView* view, bool)
{
    // A screen that was already replaced or removed is ignored, so a late request cannot dismiss
    // its successor.
    if (view == nullptr || view != m_current.get())
    {
        return;
    }
    // The screen leaves the slot before the platform is told, so a finish report raised during the
    // dismissal finds no current screen and does not dismiss twice. The local owner keeps it alive
    // until its handle has been read.
    std::unique_ptr<GameCenterView> leaving = std::move(m_current);
    IGameCenterPlatform::GetInstance().DismissView(leaving->GetHandle());
}

Orientation GameCenterProviderDashboardManager::EngineOrientationOf(i32 interfaceOrientation)
{
    switch (interfaceOrientation)
    {
    case GAMECENTERINTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN:
        return ORIENTATION_PORTRAIT_UPSIDE_DOWN;
    case GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT:
        return ORIENTATION_LANDSCAPE_RIGHT;
    case GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT:
        return ORIENTATION_LANDSCAPE_LEFT;
    default:
        return ORIENTATION_PORTRAIT;
    }
}

u32 GameCenterProviderDashboardManager::MaskOf(i32 interfaceOrientation)
{
    // The value is used as a shift count, so it must lie between 0 and 31; portrait (1) gives 2
    // and landscape left (4) gives 16.
    return 1u << static_cast<u32>(interfaceOrientation);
}

bool GameCenterProviderDashboardManager::ShouldAutorotateToInterfaceOrientation(i32 interfaceOrientation) const
{
    // Starts as allowed, so without any listener every orientation is accepted.
    bool allowed = true;
    AppEvents::GetInstance()->GetOrientationSupportedList().Dispatch(EngineOrientationOf(interfaceOrientation),
                                                                     allowed);
    return allowed;
}

u32 GameCenterProviderDashboardManager::SupportedInterfaceOrientations() const
{
    // Each orientation is put to the listeners separately; if they accept only the two portraits,
    // the mask is 2 | 4 = 6.
    static const i32 kAsked[] = {GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT,
                                 GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT,
                                 GAMECENTERINTERFACEORIENTATION_PORTRAIT,
                                 GAMECENTERINTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN};
    u32 mask = 0;
    for (i32 orientation : kAsked)
    {
        if (ShouldAutorotateToInterfaceOrientation(orientation))
        {
            mask |= MaskOf(orientation);
        }
    }
    // An empty mask would leave the screen no orientation at all, so the landscapes stand in: 16 |
    // 8 = 24.
    if (mask == 0)
    {
        mask = MaskOf(GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT) |
               MaskOf(GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT);
    }
    return mask;
}

void GameCenterProviderDashboardManager::WillRotateToInterfaceOrientation(i32 interfaceOrientation,
                                                                          i32 currentOrientation,
                                                                          float duration) const
{
    AppEvents::GetInstance()->GetOrientationWillChangeList().Dispatch(
        EngineOrientationOf(interfaceOrientation), EngineOrientationOf(currentOrientation), duration);
}

void GameCenterProviderDashboardManager::DidRotateFromInterfaceOrientation(i32 currentOrientation,
                                                                           i32 previousOrientation) const
{
    AppEvents::GetInstance()->GetOrientationDidChangeList().Dispatch(EngineOrientationOf(currentOrientation),
                                                                     EngineOrientationOf(previousOrientation));
}

} // namespace Vantle

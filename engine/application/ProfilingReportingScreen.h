#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/UIScreen.h"

#include <memory>
#include <utility>
#include <vector>

namespace Vantle
{

class Component;
class ComponentSwipie;
class ComponentSwipiePage;
class ComponentVisual;
class ComponentWindow;
class Texture2D;

namespace Profiling
{
namespace Internal
{

class ReportTarget;
class ReportTextTarget;

/// The in-game screen that shows the displays of the report targets: one page per target in a
/// vertically swiping view inside a framed window, each titled with its reporter's name, with a
/// close button. It is built in code whenever the UI binds a screen of its internal name and
/// torn down when that screen goes; the reporting manager keeps one for as long as it lives.
class ProfilingReportingScreen : public QuoinUI::UIScreen
{
public:
    static AsciiString const InternalScreenName;

    ProfilingReportingScreen();
    ~ProfilingReportingScreen() override;

    /// Keeps the screen above everything else drawn.
    void Update(float seconds) override;
    void OnScreenPtrBound() override;
    void OnScreenPtrUnbound() override;

    /// Hands every display back to its target.
    void ClearDisplays();
    /// Registers a text viewer for every reporter the running game has (the frame's drawing,
    /// the bundles, the entities, the mixer) that no other viewer watches, so the screen shows
    /// their reports.
    void WatchReporters();
    /// Unregisters and deletes those viewers.
    void StopWatchingReporters();
    /// One page per target that offers a display.
    void CreateDisplayAreas();
    void FillPage(ComponentSwipiePage* page, AsciiString const& reporterName, Component* display, float width);

    /// Makes the reporting manager's screen listen for its UI screen, which it cannot do when it
    /// was made before the UI; call before the UI shows that screen.
    static void ListenForItsScreen();

    /// The shared textures, made again from their built-in pictures once nobody holds them.
    static SmartPtr<Texture2D> GetBackingTexture();
    static SmartPtr<Texture2D> GetCloseButtonTexture();

    ComponentVisual* GetRoot() const { return m_root; }
    ComponentSwipie* GetSwipeView() const { return m_swipeView; }
    std::vector<std::pair<ReportTarget*, Component*>> const& GetDisplays() const { return m_displays; }

private:
    void OnRootTouchDown(Component* sender, _Vector2<float> const& point, bool& handled);
    void OnClosePressed(Component* sender, bool& handled);

    /// Not owned: the components belong to the bound screen's tree.
    ComponentVisual* m_root;
    ComponentWindow* m_window;
    ComponentSwipie* m_swipeView;
    /// The targets are not owned; the components are theirs, lent while shown.
    std::vector<std::pair<ReportTarget*, Component*>> m_displays;
    /// The same components, weakly: a screen torn down with the UI destroys its tree, the
    /// displays too, before it is unbound.
    std::vector<GameCore::GameCoreEntityWeakPtr<Component>> m_displayRefs;
    /// The screen's own viewers, one per reporter, registered while it is bound.
    std::vector<std::unique_ptr<ReportTextTarget>> m_textTargets;
};

} // namespace Internal
} // namespace Profiling
} // namespace Vantle

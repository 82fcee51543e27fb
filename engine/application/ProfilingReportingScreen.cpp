/*
 * Builds, in code, a UI screen that shows the reporters' output over the running game, one page
 * for each display a report target offers. Binding builds the frame, swipe view and close button,
 * then registers text viewers for unwatched reporters, then fills the pages, since the new viewers
 * need pages too. Unbinding hands the displays back, removes the viewers and deletes the
 * components. A non-null m_root means the screen is built, and both paths test it. The reporting
 * manager's lifetime hooks make and end the single instance.
 */
#include "application/ProfilingReportingScreen.h"

#include "application/ReportTextTarget.h"

#include "core/base/WeakPtr.h"
#include "core/runtime/ReportTarget.h"
#include "core/runtime/ReportingManager.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/TextureLoader.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/NamedProperty.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/visual/UIDock.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"
#include "ui/widgets/window/ComponentWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Vantle
{
namespace Profiling
{
namespace Internal
{

namespace
{
namespace ProfilingReportingScreenLocal
{
char const* const kRootId = "profilingScreen_root";
char const* const kWindowId = "swipieWindow";
char const* const kSwipeId = "displaysSwipie";
char const* const kCloseId = "closeBtn";
char const* const kBackingId = "pageBacking";
char const* const kTitleId = "title";
char const* const kDisplayAreaId = "displayArea";
char const* const kVertical = "vertical";
const float kRootMargin = 20.0f;
const float kWindowMargin = 10.0f;
const float kCloseSize = 32.0f;
const float kPageMarginSide = 20.0f;
const float kPageMarginTop = 10.0f;
const float kPageMarginBottom = 20.0f;
const float kTitleFontSize = 12.0f;
const float kTitleHeight = 30.0f;

/// A dark, see-through frame: the reports lie over the running game, which stays in view.
char const* const kBackingSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
    "<rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"12\" ry=\"12\" fill=\"#06101C\" fill-opacity=\"0.35\""
    " stroke=\"#8CA0B8\" stroke-opacity=\"0.6\" stroke-width=\"2\"/></svg>";
// Each diagonal is stroked twice, black at width 8 and then white at width 6, which leaves a black
// edge 1 wide on both sides of the white cross.
char const* const kCloseSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
    "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"#ED1C24\" stroke=\"#000000\" stroke-width=\"3\"/>"
    "<path d=\"M10,10 L54,54 M10,54 L54,10\" stroke=\"#000000\" stroke-width=\"8\"/>"
    "<path d=\"M10,10 L54,54 M10,54 L54,10\" stroke=\"#FFFFFF\" stroke-width=\"6\"/></svg>";

/// The manager's one screen, made and ended with the manager.
std::unique_ptr<ProfilingReportingScreen>& Instance()
{
    // A function-local static is constructed on first use, so the holder is there whenever a hook
    // or ListenForItsScreen first asks for it. It stays empty until MakeInstance runs.
    static std::unique_ptr<ProfilingReportingScreen> s_instance;
    return s_instance;
}

void MakeInstance()
{
    Instance().reset(new ProfilingReportingScreen());
}

void EndInstance()
{
    Instance().reset();
}

// Hands the hooks over while the program's static objects are being constructed, so a manager
// started after that brings its screen with it.
struct LifetimeRegistration
{
    LifetimeRegistration()
    {
        ReportingManager::SetLifetimeHooks(ReportingManager::LifetimeHook(&MakeInstance),
                                           ReportingManager::LifetimeHook(&EndInstance));
    }
};
LifetimeRegistration s_lifetimeRegistration;

// Returns the texture that shared still refers to, or loads the SVG text again when its last
// holder has let go. The caller must keep the returned pointer, because the cache does not keep
// the texture alive.
SmartPtr<Texture2D> Rasterise(WeakPtr<Texture2D>& shared, char const* svg)
{
    SmartPtr<Texture2D> texture(shared.Get());
    if (texture)
        return texture;
    // The length leaves out the terminating zero, so the loader sees only the SVG text.
    u32 const size = static_cast<u32>(std::strlen(svg));
    u8* bytes = new u8[size];
    std::memcpy(bytes, svg, size);
    SmartPtr<TextureSource> source(TextureLoader::CreateLoaderAutoDelete(bytes, size).Get());
    texture = Texture2D::Load(source, 1, Texture::POW2_PAD, false);
    // Only a weak reference is stored: later calls share this texture for as long as some
    // component or caller holds it.
    shared = texture.Get();
    return texture;
}

// Finds the child by its id, or makes one of type T. The cast is unchecked, so under one parent an
// id must always stand for the same component type.
template <typename T>
T* GetOrCreate(Component* parent, char const* id)
{
    return static_cast<T*>(parent->GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(id)), T::GetTypeInfoStatic()));
}

void DockFill(Component* component)
{
    SetNamedProperty(component, "dock", AsciiString(QuoinUI::UIDock::ToString(QuoinUI::UIDock::Fill)));
}

void SetMargins(Component* component, float left, float top, float right, float bottom)
{
    SetNamedProperty(component, "layoutMarginsLeft", left);
    SetNamedProperty(component, "layoutMarginsTop", top);
    SetNamedProperty(component, "layoutMarginsRight", right);
    SetNamedProperty(component, "layoutMarginsBottom", bottom);
}
} // namespace ProfilingReportingScreenLocal
} // namespace

AsciiString const ProfilingReportingScreen::InternalScreenName(UserInterfaceManager::kProfilingReportsScreenName);

ProfilingReportingScreen::ProfilingReportingScreen()
    : UIScreen(AsciiString(UserInterfaceManager::kProfilingReportsScreenName), nullptr), m_root(nullptr), m_window(nullptr),
      m_swipeView(nullptr), m_displays()
{
}

ProfilingReportingScreen::~ProfilingReportingScreen()
{
    // Virtual calls in a destructor go to this class's own version, so this tears down what is
    // still built. After an earlier unbind m_root is null and the call does nothing.
    OnScreenPtrUnbound();
}

void ProfilingReportingScreen::ListenForItsScreen()
{
    ProfilingReportingScreen* screen = ProfilingReportingScreenLocal::Instance().get();
    // There is no screen to start without a reporting manager, and one that is already bound has
    // found its UI screen and must not be restarted.
    if (screen == nullptr || screen->GetScreenPtr() != nullptr)
        return;
    // Made with the reporting manager, which a reporter may start before the UI is there: the
    // screen then listens for nothing, so it starts listening now.
    screen->DeInitScreenPtr();
    screen->InitScreenPtr();
}

SmartPtr<Texture2D> ProfilingReportingScreen::GetBackingTexture()
{
    static WeakPtr<Texture2D> s_backing;
    return ProfilingReportingScreenLocal::Rasterise(s_backing, ProfilingReportingScreenLocal::kBackingSvg);
}

SmartPtr<Texture2D> ProfilingReportingScreen::GetCloseButtonTexture()
{
    static WeakPtr<Texture2D> s_close;
    return ProfilingReportingScreenLocal::Rasterise(s_close, ProfilingReportingScreenLocal::kCloseSvg);
}

void ProfilingReportingScreen::OnScreenPtrBound()
{
    using namespace ProfilingReportingScreenLocal;
    ComponentScreen* screen = GetScreenPtr();
    // A second bind without an unbind between them would add the listeners and pages again, so a
    // built screen is left alone.
    if (screen == nullptr || m_root != nullptr)
        return;
    screen->RequestBringToFront();
    // Built in code, the screen and its parts take no touches unless told: the close button
    // must hear its tap and the pages their drags.
    screen->SetIsInputEnabled(true);

    m_root = GetOrCreate<ComponentVisual>(screen, kRootId);
    // With m_root still null, unbinding has nothing to undo and a later bind can try again.
    if (m_root == nullptr)
        return;
    m_root->SetIsInputEnabled(true);
    DockFill(m_root);
    SetMargins(m_root, kRootMargin, kRootMargin, kRootMargin, kRootMargin);
    SetNamedProperty(m_root, "blocksinputfromgame", true);
    SetNamedProperty(m_root, "holdsInput", true);
    // Together with the two input properties above, this keeps touches on the report screen: the
    // listener marks each touch that reaches the root as handled.
    AddEventListener<_Vector2<float> const&, bool&>(m_root, "OnTouchDownEvent",
                                                    {this, &ProfilingReportingScreen::OnRootTouchDown});

    m_window = GetOrCreate<ComponentWindow>(m_root, kWindowId);
    DockFill(m_window);
    m_window->SetTexturePtr(GetBackingTexture());
    // The frame's see-through middle is blended like its border, not drawn as opaque.
    SetNamedProperty(m_window, "opaquemidsection", false);
    SetMargins(m_window, kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);

    m_window->SetIsInputEnabled(true);

    m_swipeView = GetOrCreate<ComponentSwipie>(m_window, kSwipeId);
    DockFill(m_swipeView);
    m_swipeView->SetIsInputEnabled(true);
    SetNamedProperty(m_swipeView, "clipsChildren", true);
    SetNamedProperty(m_swipeView, "orientation", AsciiString(kVertical));
    SetNamedProperty(m_swipeView, "pagesFillLaterally", true);
    SetNamedProperty(m_swipeView, "snapToPages", false);
    SetNamedProperty(m_swipeView, "detentNotchParent", 0.0f);
    SetNamedProperty(m_swipeView, "detentNotchContent", 0.0f);

    ComponentButton* close = GetOrCreate<ComponentButton>(m_root, kCloseId);
    close->SetTexturePtr(GetCloseButtonTexture());
    close->SetIsInputEnabled(true);
    SetNamedProperty(close, "drawninepatch", false);
    SetNamedProperty(close, "width", kCloseSize);
    SetNamedProperty(close, "height", kCloseSize);
    // The root takes its docked size first, so that the button lands at its top right.
    screen->PerformLayout();
    float const rootWidth = GetNamedProperty<float>(m_root, "width");
    // Worked in the root's own space: a root 1000 wide gives x = 1000 - 32 - 20 = 948.
    SetNamedProperty(close, "position", _Vector3<float>(rootWidth - kCloseSize - kRootMargin, 0.0f, 0.0f));
    AddEventListener<bool&>(close, "OnButtonPressed", {this, &ProfilingReportingScreen::OnClosePressed});

    // Laid out from the outside in, because each part fills its parent. CreateDisplayAreas reads
    // the swipe view's width, so this has to come before it.
    m_root->UpdateLayout();
    m_window->UpdateLayout();
    m_swipeView->UpdateLayout();
    // Has to run before the pages are made: CreateDisplayAreas asks the manager for its targets,
    // and the text viewers are among them only once registered.
    WatchReporters();
    CreateDisplayAreas();
}

void ProfilingReportingScreen::OnRootTouchDown(Component*, _Vector2<float> const&, bool& handled)
{
    handled = true;
}

void ProfilingReportingScreen::OnClosePressed(Component*, bool& handled)
{
    // Only asks the UI manager to remove the screen. The teardown itself belongs to
    // OnScreenPtrUnbound, so closing by button and closing by other means share one path.
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->RemoveProfilingReportsScreen();
    handled = true;
}

void ProfilingReportingScreen::WatchReporters()
{
    // Viewers already in the list are registered with the manager, so a second call adds nothing
    // until StopWatchingReporters has emptied it.
    if (!ReportingManager::InstanceCreated() || !m_textTargets.empty())
        return;
    ReportingManager* manager = ReportingManager::GetInstance();
    std::vector<ReportingManager::ViewedTargets> viewed;
    // Taken before the loop adds its own viewers, so the test below sees only those that were
    // there beforehand.
    manager->GetViewedTargets(viewed);
    std::vector<AsciiString> names;
    manager->GetReporterNames(names);
    for (AsciiString const& name : names)
    {
        // A reporter that has a viewer of its own shows through it.
        bool const watched = std::any_of(viewed.begin(), viewed.end(), [&name](ReportingManager::ViewedTargets const& entry) {
            // An entry with no targets does not count as watched, so its reporter still gets a
            // text viewer.
            return entry.m_name == name && !entry.m_targets.empty();
        });
        if (watched)
            continue;
        m_textTargets.push_back(std::make_unique<ReportTextTarget>(name));
        // The manager is given a raw pointer. It stays valid as the vector grows, because only the
        // unique_ptr moves and not the target, but it must be unregistered before the target is
        // deleted.
        manager->AddReportTarget(name, m_textTargets.back().get());
    }
}

void ProfilingReportingScreen::StopWatchingReporters()
{
    if (ReportingManager::InstanceCreated())
    {
        // Every viewer is unregistered before clear() deletes it, so the manager is not left with
        // pointers to deleted targets. If the manager has gone, there is nothing to unregister
        // from.
        for (std::unique_ptr<ReportTextTarget> const& target : m_textTargets)
            ReportingManager::GetInstance()->RemoveReportTarget(target->GetReporterName(), target.get());
    }
    m_textTargets.clear();
}

void ProfilingReportingScreen::CreateDisplayAreas()
{
    if (!ReportingManager::InstanceCreated() || m_swipeView == nullptr)
        return;
    std::vector<ReportingManager::ViewedTargets> viewed;
    size_t const entries = ReportingManager::GetInstance()->GetViewedTargets(viewed);
    // A first guess of one page per entry. An entry can have several targets, and a target may
    // offer no display, so the loop grows the array when needed and the end of the method trims
    // it.
    size_t pageCount = entries;
    m_swipeView->ResizePageArray(pageCount);
    float const width = GetNamedProperty<float>(m_swipeView, "width");
    size_t page = 0;
    for (ReportingManager::ViewedTargets const& entry : viewed)
    {
        for (ReportTarget* target : entry.m_targets)
        {
            // A target without a display takes no page: the page index moves on only after a page
            // is filled, so no gaps arise.
            Component* display = target->GetDisplayComponent();
            if (display == nullptr)
                continue;
            if (page >= pageCount)
            {
                // Adds a page for each entry from this one on. With 3 entries, say the first fills
                // pages 0 and 1 and the second, with m_entryIndex 1, fills page 2 and has another
                // display: the count grows by 3 - 1 to 5, and page 3 is there for it.
                pageCount += entries - entry.m_entryIndex;
                m_swipeView->ResizePageArray(pageCount);
            }
            FillPage(m_swipeView->GetPage(static_cast<int>(page)), entry.m_name, display, width);
            // The two lists are filled together, so one index finds a display in both;
            // ClearDisplays relies on that.
            m_displays.emplace_back(target, display);
            m_displayRefs.emplace_back(display);
            ++page;
        }
    }
    // Cuts the array to the pages really filled, which may be none.
    m_swipeView->ResizePageArray(page);
    m_swipeView->InvalidateLayout();
}

void ProfilingReportingScreen::FillPage(ComponentSwipiePage* page, AsciiString const& reporterName, Component* display,
                                        float width)
{
    using namespace ProfilingReportingScreenLocal;
    if (page == nullptr || display == nullptr)
        return;
    ComponentWindow* backing = GetOrCreate<ComponentWindow>(page, kBackingId);
    DockFill(backing);
    backing->SetTexturePtr(GetBackingTexture());
    SetNamedProperty(backing, "opaquemidsection", false);
    SetMargins(backing, kPageMarginSide, kPageMarginTop, kPageMarginSide, kPageMarginBottom);

    ComponentText* title = GetOrCreate<ComponentText>(backing, kTitleId);
    // The title is a reporter's name, not a text key, so it is shown as it stands.
    SetNamedProperty(title, "localiseText", false);
    if (UserInterfaceManager::IsInstanceValid())
        SetNamedProperty(title, "fontName", UserInterfaceManager::GetInstance()->GetDefaultFontName());
    SetNamedProperty(title, "fontSize", kTitleFontSize);
    SetNamedProperty(title, "text", reporterName);
    SetNamedProperty(title, "dock", AsciiString(QuoinUI::UIDock::ToString(QuoinUI::UIDock::Top)));
    SetNamedProperty(title, "height", kTitleHeight);

    ComponentVisual* area = GetOrCreate<ComponentVisual>(backing, kDisplayAreaId);
    DockFill(area);
    // The display is only lent to this tree. ClearDisplays takes it out again before its target
    // gets it back.
    area->InsertChildAt(display, 0, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);

    // Width and height are read only from a ComponentVisual. For another kind of component the
    // page gets the view's width and its height is left as it was.
    if (!display->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
    {
        SetNamedProperty(page, "width", width);
        return;
    }
    float displayWidth = GetNamedProperty<float>(display, "width");
    // A narrow display is widened to the view, while a wider one makes its page wider. In a view
    // 800 wide, a ReportTextTarget display of 600 by 85 becomes 800 wide, and its page is 800 by
    // 85 + 30 + 10 + 20 = 145.
    if (displayWidth < width)
    {
        displayWidth = width;
        SetNamedProperty(display, "width", displayWidth);
    }
    SetNamedProperty(page, "width", displayWidth);
    SetNamedProperty(page, "height", GetNamedProperty<float>(display, "height") + kTitleHeight + kPageMarginTop +
                                         kPageMarginBottom);
}

void ProfilingReportingScreen::ClearDisplays()
{
    for (size_t index = 0; index < m_displays.size(); ++index)
    {
        // The weak reference tells whether the component still exists; if it went with the UI's
        // tree, there is nothing to detach.
        if (Component* display = m_displayRefs[index].Get())
            display->DetachFromParent();
        // Called even when the component is gone, so that the target can drop its own reference.
        // The pointer handed over may then be stale, so a target must not use it unchecked;
        // ReportTextTarget ignores it and asks its own weak pointer.
        m_displays[index].first->ReleaseDisplayComponent(m_displays[index].second);
    }
    m_displays.clear();
    m_displayRefs.clear();
}

void ProfilingReportingScreen::OnScreenPtrUnbound()
{
    if (m_root == nullptr)
        return;
    // Must come before StopWatchingReporters, which deletes the text viewers: ClearDisplays still
    // calls each target to give its display back.
    ClearDisplays();
    StopWatchingReporters();
    if (UserInterfaceManager::IsInstanceValid())
    {
        UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
        // Innermost first, so that deleting a parent cannot take along a component that is still
        // to be deleted here.
        ui->DeleteComponent(m_swipeView);
        ui->DeleteComponent(m_window);
        ui->DeleteComponent(m_root);
    }
    m_swipeView = nullptr;
    m_window = nullptr;
    // Marks the screen as not built, which lets the next bind build it afresh.
    m_root = nullptr;
}

void ProfilingReportingScreen::Update(float)
{
    ComponentScreen* screen = GetScreenPtr();
    if (screen == nullptr || !UserInterfaceManager::IsInstanceValid())
        return;
    // Read again on each update, because the highest layer in use can change while the reports are
    // open.
    screen->SetDrawLayer(UserInterfaceManager::GetInstance()->GetStatistics().GetHighestDrawLayer());
    screen->RequestBringToFront();
}

} // namespace Internal
} // namespace Profiling
} // namespace Vantle

// The profiling report screen: one page per report target that offers a display, titled with its
// reporter's name, inside a framed swipe view with a close button.
#include "ui/UITestSupport.h"

#include "application/ProfilingReportingScreen.h"
#include "core/runtime/ReportTarget.h"
#include "core/runtime/Reporter.h"
#include "core/runtime/ReportingManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ProfilingReportingScreenTestLocal
{
using namespace Vantle;
using namespace Vantle::Profiling;
using namespace Vantle::Profiling::Internal;

/// A viewer that lends one display (or none) and records what it gets back.
class FakeTarget : public ReportTarget
{
public:
    // The display is only lent: the target never destroys it.
    explicit FakeTarget(Component* display) : m_display(display) {}
    Component* GetDisplayComponent() override { return m_display; }
    // Keeps every hand-back in order, so a display released twice would show up as a second entry.
    void ReleaseDisplayComponent(Component* component) override { m_released.push_back(component); }
    void ReceiveRecord(unsigned int, AsciiString const&, Json::Value const&) override {}

    Component* m_display;
    std::vector<Component*> m_released;
};

// Two reporters and four targets cover the cases: "audio" has one target with a display and one
// without, "frame" has one with a display, and "lost" has a target but no reporter. Only two of
// the four targets should therefore get a page.
class ProfilingReportingScreenTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        // The reporters are not handed to the manager anywhere in this fixture; creating them
        // under their names is enough for the pages to find them.
        m_audio.reset(new Reporter(AsciiString("audio")));
        m_frame.reset(new Reporter(AsciiString("frame")));
        // One narrow and one wide display, so that both ways of choosing a page's width are
        // exercised.
        m_audioDisplay = MakeDisplay("audioTimings", 120.0f, 80.0f);
        m_frameDisplay = MakeDisplay("frameTimings", 900.0f, 40.0f);
        m_audioTarget.reset(new FakeTarget(m_audioDisplay));
        m_emptyTarget.reset(new FakeTarget(nullptr));
        m_frameTarget.reset(new FakeTarget(m_frameDisplay));
        // This display needs no member of its own, since MakeOfType has already tracked it for
        // destruction.
        m_orphanTarget.reset(new FakeTarget(MakeDisplay("orphan", 10.0f, 10.0f)));
        ReportingManager* reporting = ReportingManager::GetInstance();
        // The manager receives raw pointers, so the targets must outlive it. They are members, and
        // TearDown destroys the manager before the members go.
        reporting->AddReportTarget(AsciiString("audio"), m_audioTarget.get());
        reporting->AddReportTarget(AsciiString("audio"), m_emptyTarget.get());
        reporting->AddReportTarget(AsciiString("frame"), m_frameTarget.get());
        // No reporter has this name: its target gets no page.
        reporting->AddReportTarget(AsciiString("lost"), m_orphanTarget.get());
    }

    void TearDown() override
    {
        m_audio.reset();
        m_frame.reset();
        ReportingManager::Destroy();
        // Runs last because it destroys the tracked displays, which the manager's screen may still
        // hold until the manager is gone.
        UIFixture::TearDown();
    }

    ComponentVisual* MakeDisplay(char const* id, float width, float height)
    {
        // The cast holds because MakeOfType creates exactly the type it is given.
        ComponentVisual* display = static_cast<ComponentVisual*>(MakeOfType(id, ComponentVisual::GetTypeInfoStatic()));
        SetNamedProperty(display, "width", width);
        SetNamedProperty(display, "height", height);
        return display;
    }

    // Creates a component from its type record. The cast is unchecked, so the type must be one
    // derived from Component.
    Component* MakeOfType(char const* id, UIComponentTypeInfo& type)
    {
        Component* component = static_cast<Component*>(type.CreateNew());
        component->SetId(AsciiString(id));
        // The displays belong to the test: destroyed at tear-down, after the viewers gave them back.
        Track(component);
        return component;
    }

    /// The page's part below its backing.
    static Component* Part(ComponentSwipiePage* page, char const* id)
    {
        // A null page or a missing backing gives null, so a broken layout shows up as a failed
        // check and not as a crash.
        Component* backing = page != nullptr ? page->FindChildComponent(AsciiString("pageBacking")) : nullptr;
        return backing != nullptr ? backing->FindChildComponent(AsciiString(id)) : nullptr;
    }

    static std::string Title(ComponentSwipiePage* page)
    {
        Component* title = Part(page, "title");
        // A page without a title reads as an empty string, which matches neither reporter's name.
        // Returning std::string copies the text, so the result does not depend on the component.
        return title != nullptr ? GetNamedProperty<AsciiString>(title, "text")._GetPtr() : "";
    }

    std::unique_ptr<Reporter> m_audio;
    std::unique_ptr<Reporter> m_frame;
    ComponentVisual* m_audioDisplay = nullptr;
    ComponentVisual* m_frameDisplay = nullptr;
    std::unique_ptr<FakeTarget> m_audioTarget;
    std::unique_ptr<FakeTarget> m_emptyTarget;
    std::unique_ptr<FakeTarget> m_frameTarget;
    std::unique_ptr<FakeTarget> m_orphanTarget;
};

TEST_F(ProfilingReportingScreenTest, OnePageTitledWithItsReporterPerTargetThatOffersADisplay)
{
    ProfilingReportingScreen handle;
    // Setting the pointer builds the components at once; no frame has to run before the swipe view
    // can be read.
    handle.SetScreenPtr(static_cast<ComponentScreen*>(MakeScreen("reports")));
    ComponentSwipie* swipe = handle.GetSwipeView();
    ASSERT_NE(nullptr, swipe);
    ASSERT_EQ(2, swipe->GetNumPages());
    // Pages follow the manager's order of names; each page holds its own target's display.
    int const audio = Title(swipe->GetPage(0)) == "audio" ? 0 : 1;
    // Works because exactly two pages were asserted above. If page 0 is not "audio", the index of
    // "audio" becomes 1, and the title checks below catch a wrong guess.
    int const frame = 1 - audio;
    EXPECT_EQ("audio", Title(swipe->GetPage(audio)));
    EXPECT_EQ("frame", Title(swipe->GetPage(frame)));
    // The page holds the very component the target lent, not a copy.
    EXPECT_EQ(Part(swipe->GetPage(audio), "displayArea"), m_audioDisplay->GetParent());
    EXPECT_EQ(Part(swipe->GetPage(frame), "displayArea"), m_frameDisplay->GetParent());
    ASSERT_EQ(2u, handle.GetDisplays().size());
    // The list of displays runs in page order, so the page index also finds the entry: the target
    // first, its component second.
    EXPECT_EQ(m_audioTarget.get(), handle.GetDisplays()[static_cast<size_t>(audio)].first);
    EXPECT_EQ(m_frameDisplay, handle.GetDisplays()[static_cast<size_t>(frame)].second);
    // A narrow display is widened to the view; the page is as tall as the display, the title
    // and the backing's margins.
    float const width = GetNamedProperty<float>(swipe, "width");
    EXPECT_FLOAT_EQ(std::max(width, 120.0f), GetNamedProperty<float>(m_audioDisplay, "width"));
    // The sum is 140: the display's own 80 and 60 for everything around it.
    EXPECT_FLOAT_EQ(80.0f + 30.0f + 10.0f + 20.0f, GetNamedProperty<float>(swipe->GetPage(audio), "height"));
    // This display is wider than the view, so the page takes the display's width.
    EXPECT_FLOAT_EQ(900.0f, GetNamedProperty<float>(swipe->GetPage(frame), "width"));
    EXPECT_EQ(AsciiString("vertical"), GetNamedProperty<AsciiString>(swipe, "orientation"));
    EXPECT_NE(nullptr, handle.GetRoot()->FindChildComponent(AsciiString("closeBtn")));

    // Unbinding is what returns the displays.
    handle.SetScreenPtr(nullptr);
    EXPECT_EQ(nullptr, handle.GetRoot());
    // Comparing with a list of one entry also checks that the display came back once only.
    EXPECT_EQ((std::vector<Component*>{m_audioDisplay}), m_audioTarget->m_released);
    EXPECT_EQ((std::vector<Component*>{m_frameDisplay}), m_frameTarget->m_released);
    // A target that lent nothing gets no call, not even one with null.
    EXPECT_TRUE(m_emptyTarget->m_released.empty());
    // Detached from its page, the display can be destroyed by the fixture on its own.
    EXPECT_EQ(nullptr, m_audioDisplay->GetParent());
}

TEST_F(ProfilingReportingScreenTest, BindingTwiceBuildsTheComponentsOnce)
{
    ProfilingReportingScreen handle;
    ComponentScreen* screen = static_cast<ComponentScreen*>(MakeScreen("reports"));
    handle.SetScreenPtr(screen);
    ComponentVisual* root = handle.GetRoot();
    // SetScreenPtr has already done the binding, so this second call must leave the root, the
    // pages and the displays as they are.
    handle.OnScreenPtrBound();
    EXPECT_EQ(root, handle.GetRoot());
    EXPECT_EQ(2, handle.GetSwipeView()->GetNumPages());
    EXPECT_EQ(2u, handle.GetDisplays().size());
    // The root is the screen's only direct child; building twice would leave two.
    int children = 0;
    for (Component* child = screen->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ++children;
    EXPECT_EQ(1, children);
    // Returns the displays while the targets and the fixture's components are still alive.
    handle.SetScreenPtr(nullptr);
}

TEST_F(ProfilingReportingScreenTest, TheCloseButtonRemovesTheScreenAndTheDisplaysGoBack)
{
    // The reporting manager's own screen binds when the UI shows the screen of its name.
    ComponentScreen* screen = Manager().DisplayInternalScreen(ProfilingReportingScreen::InternalScreenName);
    ASSERT_NE(nullptr, screen);
    // This screen belongs to the manager, so the test has no handle and looks the parts up by id.
    Component* root = screen->FindChildComponent(AsciiString("profilingScreen_root"));
    ASSERT_NE(nullptr, root);
    Component* close = root->FindChildComponent(AsciiString("closeBtn"));
    ASSERT_NE(nullptr, close);
    // FindChildComponent returns a plain Component, so the type is checked before the cast below.
    ASSERT_TRUE(close->IsInstanceOf(ComponentButton::GetTypeInfoStatic()));
    // Raises the click event directly, with no pointer input or hit test involved.
    static_cast<ComponentButton*>(close)->FireButtonClickedEvent();
    NextFrame();
    Manager().Update(1.0f / 60.0f);
    // Checked only after a frame and a manager update have run since the click.
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(ProfilingReportingScreen::InternalScreenName));
    // Closing by the button hands each display back once, just as unbinding the screen does.
    EXPECT_EQ((std::vector<Component*>{m_audioDisplay}), m_audioTarget->m_released);
    EXPECT_EQ((std::vector<Component*>{m_frameDisplay}), m_frameTarget->m_released);
}

} // namespace ProfilingReportingScreenTestLocal

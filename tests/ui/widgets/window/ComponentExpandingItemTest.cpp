// The expanding item: taps that toggle it, eased motions and their timing, reversals, the state
// table of asked-for states, writes from outside and the header and content children.
#include "ui/UITestSupport.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/widgets/window/ComponentExpandingItem.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

typedef ComponentExpandingItemState::Type State;
using ComponentExpandingItemState::Contracted;
using ComponentExpandingItemState::Contracting;
using ComponentExpandingItemState::Expanded;
using ComponentExpandingItemState::Expanding;

// Load looks up each of these names with FindEvent and uses the result unchecked, so a name the
// item does not have would break every test that calls Load.
char const* const kEvents[] = {"OnExpanded",  "OnContracted",    "OnExpandingStarted", "OnContractingStarted",
                               "OnClicked",   "OnClickedExpand", "OnClickedContract"};

// Keeps one item on its own screen together with a log of the events it fires. A test sets the
// properties it needs, calls Load, then drives the item by taps, asked-for states or property
// writes. Motions advance by the seconds passed to Update.
class ComponentExpandingItemTest : public UIFixture
{
protected:
    // Leaves the item unloaded, so a test can still write properties that have to be in place when
    // FinishLoading runs.
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        m_screen = MakeScreen("items");
        m_item = MakeUnder<ComponentExpandingItem>(m_screen, "item");
        Set<bool>("inputEnabled", true);
    }

    // The cast is unchecked, so T has to be the exact type the property was declared with and the
    // name has to exist. Writing through the property entry is what an outside writer does, which
    // the tests of isExpanded and canExpand depend on.
    template <typename T>
    void Set(char const* name, T const& value)
    {
        static_cast<UIPropertyMapEntry<T>*>(m_item->GetPropertyPtr(AsciiString(name)))->SetValue(value);
    }
    // Reads the cached value, not the one GetValue would give. T must match the property's type
    // just as in Set.
    template <typename T>
    T Get(char const* name) const
    {
        return static_cast<UIPropertyMapEntry<T>*>(m_item->GetPropertyPtr(AsciiString(name)))->GetCachedValue();
    }

    // Listeners are added after FinishLoading, so events fired by loading itself do not reach the
    // log.
    void Load()
    {
        m_screen->FinishLoading(true);
        for (char const* name : kEvents)
        {
            std::string const event = name;
            // An event whose sender is not the item is logged with a trailing "?", which makes the
            // comparisons with the plain names fail.
            static_cast<UIEvent<>*>(m_item->FindEvent(AsciiString(name)))->AddListener([this, event](Component* sender) {
                m_events.push_back(sender == m_item ? event : event + "?");
            });
        }
    }

    // The flag starts as false, so a true result means the handler itself claimed the touch.
    bool Touch(void (Component::*handler)(_Vector2<float> const&, bool&))
    {
        bool handled = false;
        (m_item->*handler)(_Vector2<float>(1.0f, 1.0f), handled);
        return handled;
    }
    // Presses and releases with no Update between them and drops both handled flags. Tests that
    // care about those call Touch directly.
    void Tap()
    {
        Touch(&Component::OnTouchDown);
        Touch(&Component::OnTouchUp);
    }
    /// Brings a loaded item into the state by the ways a user has.
    void Enter(State state)
    {
        // Contracting goes through Expanded first, because a closed item asked to close stays
        // closed. Contracted and Expanding have no such preparation, so the item must already be
        // closed when they are requested.
        if (state == Expanded || state == Contracting)
            Set<bool>(IsExpanded_Property, true);
        if (state == Contracting)
            m_item->SetDesiredState(Contracted);
        if (state == Expanding)
            m_item->SetDesiredState(Expanded);
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on with
        // the wrong state and an uncleared log.
        ASSERT_EQ(state, m_item->GetCurrentState());
        m_events.clear();
    }

    Component* m_screen = nullptr;
    ComponentExpandingItem* m_item = nullptr;
    // Event names in the order they fired. Enter empties it, so what a test reads afterwards comes
    // from its own actions.
    std::vector<std::string> m_events;
};

TEST_F(ComponentExpandingItemTest, ATapOpensAClosedItemWhichIsOpenAfterItsTimeWithTheEventsInOrder)
{
    Load();
    EXPECT_EQ(100.0f, Get<float>("height"));
    Tap();
    EXPECT_EQ((std::vector<std::string>{"OnClicked", "OnClickedExpand", "OnExpandingStarted"}), m_events);
    EXPECT_EQ(Expanding, m_item->GetCurrentState());
    EXPECT_FALSE(m_item->HasFocus());
    // Progress at half time is 1 - (1 - 0.5)^5 = 31/32, so the height is 100 + 96.875 = 196.875.
    m_item->Update(0.15f);
    // Half the time in, the quintic ease-out has covered 31/32 of the way.
    EXPECT_FLOAT_EQ(100.0f + 100.0f * 31.0f / 32.0f, Get<float>("height"));
    // The property turns true when the motion ends, not when it starts.
    EXPECT_FALSE(Get<bool>(IsExpanded_Property));
    // The total is now 0.31 s, just past the 0.3 s motion. The end must land on exactly 200, which
    // is why the height below is compared without tolerance.
    m_item->Update(0.16f);
    EXPECT_EQ((std::vector<std::string>{"OnClicked", "OnClickedExpand", "OnExpandingStarted", "OnExpanded"}), m_events);
    EXPECT_TRUE(Get<bool>(IsExpanded_Property));
    EXPECT_TRUE(Get<bool>(IsExpandedDesired_Property));
    EXPECT_EQ(200.0f, Get<float>("height"));
    m_events.clear();
    Tap();
    EXPECT_EQ((std::vector<std::string>{"OnClicked", "OnClickedContract", "OnContractingStarted"}), m_events);
}

// Delay and times are in milliseconds while Update takes seconds. A contractTime of -1 means that
// closing uses expandTime.
struct MotionCase
{
    char const* what;
    float delay;
    float expandTime;
    float contractTime;
    bool opening;
    /// Frames of 0.12 s after which the item still moves; the next one ends the motion.
    int movingFrames;
};

TEST_F(ComponentExpandingItemTest, AMotionLastsItsDelayAndItsTime)
{
    // With frames of 0.12 s, a 300 ms opening still moves at 0.12 and 0.24 and has ended at 0.36,
    // giving 2. A 100 ms delay stretches it to 400 ms, so 0.36 still moves and 0.48 ends it,
    // giving 3. A closing of 200 ms moves at 0.12 and is over at 0.24, giving 1.
    MotionCase const cases[] = {
        {"default opening", 0.0f, 300.0f, -1.0f, true, 2},
        {"closing takes the opening time", 0.0f, 500.0f, -1.0f, false, 4},
        {"closing takes its own time", 0.0f, 500.0f, 200.0f, false, 1},
        {"the delay comes first", 100.0f, 300.0f, -1.0f, true, 3},
        {"the delay does not apply to closing", 100.0f, 300.0f, -1.0f, false, 2},
        {"an instant opening", 0.0f, 0.0f, -1.0f, true, 0},
        {"an instant closing", 0.0f, 300.0f, 0.0f, false, 0},
    };
    Load();
    // The rows share one item, so their order matters: Enter(Contracted) does nothing to close it,
    // and each opening row therefore comes first or follows a closing one. Closing rows can stand
    // anywhere, since Enter jumps to Expanded.
    for (MotionCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Set<float>(ExpandTime_Property, c.expandTime);
        Set<float>("contractTime", c.contractTime);
        Set<float>("expandDelay", c.delay);
        Enter(c.opening ? Contracted : Expanded);
        Tap();
        State const moving = c.opening ? Expanding : Contracting;
        for (int frame = 0; frame < c.movingFrames; ++frame)
        {
            m_item->Update(0.12f);
            EXPECT_EQ(moving, m_item->GetCurrentState()) << "frame " << frame;
        }
        m_item->Update(0.12f);
        EXPECT_EQ(c.opening ? Expanded : Contracted, m_item->GetCurrentState());
        EXPECT_EQ(c.opening ? 200.0f : 100.0f, Get<float>("height"));
    }
}

TEST_F(ComponentExpandingItemTest, DuringTheDelayTheHeightStaysClosed)
{
    Set<float>("expandDelay", 100.0f);
    Load();
    Tap();
    // 50 ms lies inside the 100 ms delay, so the height must be exactly the closed one. The next
    // step brings the total to 250 ms, which is 150 ms into the motion itself.
    m_item->Update(0.05f);
    EXPECT_EQ(100.0f, Get<float>("height"));
    m_item->Update(0.2f);
    EXPECT_GT(Get<float>("height"), 100.0f);
}

TEST_F(ComponentExpandingItemTest, TapsWhileMovingAreConsumedButChangeNothingAndTouchDownsAreNotTaken)
{
    Load();
    Tap();
    m_item->Update(0.1f);
    m_events.clear();
    // The press is refused and takes no focus, yet the release below is still reported as handled.
    // Not even OnClicked may fire for it.
    EXPECT_FALSE(Touch(&Component::OnTouchDown));
    EXPECT_FALSE(m_item->HasFocus());
    EXPECT_TRUE(Touch(&Component::OnTouchUp));
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(Expanding, m_item->GetCurrentState());
}

TEST_F(ComponentExpandingItemTest, WithoutCanExpandTouchDownsAreLeftAloneAndWithoutToggleATapOnlyClicks)
{
    Load();
    Set<bool>("canExpand", false);
    EXPECT_FALSE(Touch(&Component::OnTouchDown));
    Set<bool>("canExpand", true);
    Set<bool>("touchTogglesExpand", false);
    // Drops whatever the property writes above may have fired, so the log holds the tap's events
    // alone.
    m_events.clear();
    EXPECT_TRUE(Touch(&Component::OnTouchDown));
    // Focus is held between press and release. The first tap test checks that it is gone once the
    // tap is over.
    EXPECT_TRUE(m_item->HasFocus());
    EXPECT_TRUE(Touch(&Component::OnTouchUp));
    EXPECT_EQ((std::vector<std::string>{"OnClicked"}), m_events);
    EXPECT_EQ(Contracted, m_item->GetCurrentState());
}

TEST_F(ComponentExpandingItemTest, AskedStatesMapByTheCurrentState)
{
    // The sixteen rows are all pairs of the four states. Asking for a moving state counts as
    // asking for its goal: Contracting acts as Contracted, Expanding as Expanded. An item already
    // at or heading for the goal keeps its state, and otherwise the motion towards it starts.
    struct Case
    {
        State current;
        State asked;
        State result;
    } const cases[] = {
        {Contracted, Contracted, Contracted},   {Contracted, Expanded, Expanding},
        {Contracted, Contracting, Contracted},  {Contracted, Expanding, Expanding},
        {Expanded, Contracted, Contracting},    {Expanded, Expanded, Expanded},
        {Expanded, Contracting, Contracting},   {Expanded, Expanding, Expanded},
        {Contracting, Contracted, Contracting}, {Contracting, Expanded, Expanding},
        {Contracting, Contracting, Contracting}, {Contracting, Expanding, Expanding},
        {Expanding, Contracted, Contracting},   {Expanding, Expanded, Expanding},
        {Expanding, Contracting, Contracting},  {Expanding, Expanding, Expanding},
    };
    Load();
    for (Case const& c : cases)
    {
        // Closes the item left over from the previous row, since Enter can reach its state only
        // from a closed item.
        m_item->SetCurrentState(Contracted);
        Enter(c.current);
        m_item->SetDesiredState(c.asked);
        EXPECT_EQ(c.result, m_item->GetCurrentState()) << c.current << " asked " << c.asked;
    }
    // A state beyond the last is ignored.
    m_item->SetDesiredState(static_cast<State>(4));
    // The four states have the values 0 to 3. The last row left the item Expanding, and that is
    // what must survive both calls.
    m_item->SetCurrentState(static_cast<State>(4));
    EXPECT_EQ(Expanding, m_item->GetCurrentState());
}

TEST_F(ComponentExpandingItemTest, AReversedMotionRestartsFromItsStartHeight)
{
    Load();
    Enter(Expanded);
    // No Update runs between the two requests, so the height has not begun to shrink from 200. The
    // 100 read below is therefore a jump made by starting the opening, not a continuation from
    // where the closing was.
    m_item->SetDesiredState(Contracted);
    // Not yet shrunk at all: the opening still starts from the closed height.
    m_item->SetDesiredState(Expanded);
    EXPECT_EQ(Expanding, m_item->GetCurrentState());
    EXPECT_EQ(100.0f, Get<float>("height"));
    EXPECT_EQ((std::vector<std::string>{"OnContractingStarted", "OnExpandingStarted"}), m_events);
}

TEST_F(ComponentExpandingItemTest, WritingIsExpandedJumpsWithoutTheMotionsEvents)
{
    Load();
    // Writing the property moves the state, the height and isExpandedDesired at once, without an
    // Update. Of the motion's events just the closing one of the pair fires, never the "Started"
    // one.
    Set<bool>(IsExpanded_Property, true);
    EXPECT_EQ(Expanded, m_item->GetCurrentState());
    EXPECT_EQ(200.0f, Get<float>("height"));
    EXPECT_TRUE(Get<bool>(IsExpandedDesired_Property));
    EXPECT_EQ((std::vector<std::string>{"OnExpanded"}), m_events);
    m_events.clear();
    Set<bool>(IsExpanded_Property, false);
    EXPECT_EQ(Contracted, m_item->GetCurrentState());
    EXPECT_FALSE(Get<bool>(IsExpandedDesired_Property));
    EXPECT_EQ((std::vector<std::string>{"OnContracted"}), m_events);
}

TEST_F(ComponentExpandingItemTest, WritingIsExpandedDesiredStartsAMotion)
{
    Load();
    Set<bool>(IsExpandedDesired_Property, true);
    EXPECT_EQ(Expanding, m_item->GetCurrentState());
    // The opening has not finished here, so this also shows that a write can turn a running motion
    // round.
    Set<bool>(IsExpandedDesired_Property, false);
    EXPECT_EQ(Contracting, m_item->GetCurrentState());
}

TEST_F(ComponentExpandingItemTest, AnyChangeOfCanExpandClosesAnOpenItem)
{
    Load();
    // False comes first so that both passes are real changes: the item starts able to expand, and
    // the second pass flips back what the first one left. The second Enter also shows that writing
    // isExpanded opens the item while canExpand is false.
    for (bool canExpand : {false, true})
    {
        Enter(Expanded);
        Set<bool>("canExpand", canExpand);
        EXPECT_EQ(Contracting, m_item->GetCurrentState()) << canExpand;
        m_item->SetCurrentState(Contracted);
    }
}

TEST_F(ComponentExpandingItemTest, TheLoadedStateIsEnteredAtFinishLoading)
{
    // Written before Load, so it is FinishLoading that has to bring the state and the height into
    // line with it.
    Set<bool>(IsExpanded_Property, true);
    Load();
    EXPECT_EQ(Expanded, m_item->GetCurrentState());
    EXPECT_EQ(200.0f, Get<float>("height"));
}

TEST_F(ComponentExpandingItemTest, TheContentShowsOnlyWhileNotClosedAndTheHeaderAlways)
{
    int openings = 0;
    m_item->SetOpeningCallback(ComponentExpandingItem::OpeningCallback([&openings](ComponentExpandingItem*) { ++openings; }));
    Load();
    Component* header = m_item->GetHeaderComponent();
    Component* content = m_item->GetContentComponent();
    ASSERT_NE(nullptr, header);
    ASSERT_NE(nullptr, content);
    EXPECT_FALSE(content->GetCanDelete());
    EXPECT_FALSE(header->GetCanRename());
    // Runs one short frame before the children's enabled flags are read for the closed item.
    m_item->Update(0.01f);
    EXPECT_TRUE(header->IsEnabled());
    EXPECT_FALSE(content->IsEnabled());
    EXPECT_TRUE(Get<bool>("clipsChildren"));
    Tap();
    EXPECT_EQ(1, openings);
    EXPECT_TRUE(content->IsEnabled());
    // One second is well past the 0.3 s motion, so this single step completes it. The content must
    // stay enabled in the open state as well as during the motion.
    m_item->Update(1.0f);
    EXPECT_TRUE(content->IsEnabled());
    Tap();
    m_item->Update(1.0f);
    EXPECT_FALSE(content->IsEnabled());
    // Closing does not call the callback, so the count stays at the one opening.
    EXPECT_EQ(1, openings);
}

} // namespace

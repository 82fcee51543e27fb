// Component animations: plays over a subtree, the playing list, one-shot delegates, chaining,
// the deferred finished event, speed scales, copies, and names nothing has.
#include "ui/UITestSupport.h"
#include "ui/callbacks/QueueingHost.h"

#include "ui/animation/UIAnimation.h"
#include "ui/components/QuoinUIUtilAnimations.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::QueueingHost;
using UITestSupport::UIFixture;

namespace
{

// Runs component animations without a real UI loop: AddFade builds a simple animation, Frame
// advances a subtree by a chosen time, and Alpha reads back how far it got. Starting an animation
// puts it on its component's playing list, and a frame that passes its end takes it through the
// finish steps. Delegates run within that frame, while the finished event waits in the host until
// its queues are run. Times are given to AddFade in milliseconds but to Frame in seconds.
class ComponentAnimationTest : public UIFixture
{
protected:
    /// An animation of that length moving the component's float "alpha" from 0 to 1.
    UIAnimation* AddFade(Component* component, char const* name, u32 lengthMillis, i32 loops = 0,
                         char const* next = "")
    {
        // Creates the float before the track that refers to it by name. Several fades on one
        // component share this one property.
        UIPropertyMapEntry<float>* alpha = nullptr;
        component->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("alpha"), 0.0f, alpha);
        UIAnimation* animation = component->AddAnimation(UIAnimation::Name(name), loops, AsciiString(next));
        UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(AsciiString("alpha"));
        track->GetData()->AddKeyframe(UIValueKeyFrame<float>(0, 0.0f));
        track->GetData()->AddKeyframe(UIValueKeyFrame<float>(lengthMillis, 1.0f));
        // The keys went straight into the track's data, so the animation's own data has to be told
        // of the last key time separately.
        animation->GetData()->KeyframeAdded(lengthMillis);
        return animation;
    }

    static float Alpha(Component* component)
    {
        // The cast is unchecked and there is no null test, so AddFade must have been called on
        // this component first.
        return static_cast<UIPropertyMapEntry<float>*>(component->GetPropertyPtr(AsciiString("alpha")))->GetValue();
    }

    /// One frame as the UI manager makes it for the subtree: cached fields, then animations.
    static void Frame(Component* component, float seconds)
    {
        // The component's cached fields are refreshed before its animations use them, and a parent
        // is finished before its children, so what passes down the tree is current when a child
        // updates.
        component->UpdateCachedFields();
        component->UpdateAnimations(seconds);
        for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            Frame(child, seconds);
    }

    // Holds queued work until RunQueues is called, which lets a test look at the state between the
    // update and the event.
    QueueingHost m_host;
    // Shared by the delegate and the event listener, so the order of entries is the order of the
    // calls.
    std::vector<std::string> m_log;
};

TEST_F(ComponentAnimationTest, RecursivePlayReturnsTheLongestTimeIncludingDelays)
{
    Component* parent = Make("parent");
    Component* child = Make("child", parent);
    Component* grandchild = Make("grandchild", child);
    AddFade(parent, "show", 500);
    AddFade(grandchild, "show", 800);
    // The longest is the grandchild: 300 ms delay plus 800 ms gives 1.1 s, against 0.8 s for the
    // parent. The child between them has no such animation, yet the search goes on through it.
    EXPECT_FLOAT_EQ(parent->PlayAnimationDelayed(AsciiString("show"), 300, true), 1.1f);
    EXPECT_TRUE(grandchild->GetAnimation(AsciiString("SHOW"))->IsRunning());
    EXPECT_EQ(child->GetPlayingAnimations().size(), 0u);
    // Without recursion or delay only the parent's own 500 ms counts.
    EXPECT_FLOAT_EQ(parent->PlayAnimation(AsciiString("show"), false), 0.5f);
}

TEST_F(ComponentAnimationTest, ReplayMovesTheAnimationToTheEndWithoutDuplicating)
{
    Component* component = Make("component");
    UIAnimation* first = AddFade(component, "a", 1000);
    UIAnimation* second = AddFade(component, "b", 1000);
    component->PlayAnimation(AsciiString("a"));
    component->PlayAnimation(AsciiString("b"));
    // Playing "a" again moves it behind "b", so the list goes from a, b to b, a and keeps two
    // entries.
    component->PlayAnimation(AsciiString("a"));
    EXPECT_EQ(component->GetPlayingAnimations(), (std::vector<UIAnimation*>{second, first}));
}

TEST_F(ComponentAnimationTest, DelegateGivenTwiceIsCalledOnceThenForgotten)
{
    Component* component = Make("component");
    AddFade(component, "fade", 100);
    int calls = 0;
    Component::AnimationFinishedDelegate const onFinished([&calls](AsciiString const&) { ++calls; });
    component->PlayAnimation(AsciiString("fade"), true, onFinished);
    component->PlayAnimation(AsciiString("fade"), true, onFinished);
    // 0.2 s is past the 100 ms length, so this one frame finishes the animation.
    Frame(component, 0.2f);
    EXPECT_EQ(calls, 1);
    // Played without a delegate, so the count would rise only if the earlier one had been kept.
    component->PlayAnimation(AsciiString("fade"));
    Frame(component, 0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ComponentAnimationTest, FinishCallsCodeThenChainsAndRaisesTheEventAfterTheUpdate)
{
    Component* component = Make("component");
    AddFade(component, "intro", 100, 0, "idle");
    AddFade(component, "idle", 1000);
    component->GetOnAnimationFinishedEvent().AddListener(
        UIEvent<AsciiString const&, bool&>::Listener([this](Component* sender, AsciiString const& name, bool&) {
            // The last part of the entry is the sender's local variables, which hold the
            // animation's name while the event runs.
            m_log.push_back(std::string("event:") + name._GetPtr() + ":" + sender->GetLocalVariables()._GetPtr());
        }));
    component->PlayAnimation(AsciiString("intro"), true, Component::AnimationFinishedDelegate([&](AsciiString const& name) {
                                 // Adds ":idle" if the next animation is already playing. The
                                 // expected "code:intro" has no such ending, so the delegate runs
                                 // before the chain starts.
                                 m_log.push_back(std::string("code:") + name._GetPtr() + (component->IsAnimationPlaying(AsciiString("idle"), false) ? ":idle" : ""));
                             }));
    Frame(component, 0.2f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"code:intro"}));
    EXPECT_TRUE(component->IsAnimationPlaying(AsciiString("idle"), false));
    // The event is raised only here. Afterwards the local variables are empty again, so the name
    // does not outlast the event.
    m_host.RunQueues();
    EXPECT_EQ(m_log, (std::vector<std::string>{"code:intro", "event:intro:intro"}));
    EXPECT_TRUE(component->GetLocalVariables().IsEmpty());
}

TEST_F(ComponentAnimationTest, PlayingTestsNamesAndDescendants)
{
    Component* parent = Make("parent");
    Component* child = Make("child", parent);
    AddFade(parent, "still", 100);
    AddFade(child, "spin", 1000);
    // An empty name asks whether anything is playing. Both components have animations by now, but
    // having one is not enough.
    EXPECT_FALSE(parent->IsAnimationPlaying(AsciiString(), true));
    child->PlayAnimation(AsciiString("spin"));
    EXPECT_FALSE(parent->IsAnimationPlaying(AsciiString(), false));
    EXPECT_TRUE(parent->IsAnimationPlaying(AsciiString(), true));
    EXPECT_TRUE(parent->IsAnimationPlaying(AsciiString("spin"), true));
    EXPECT_FALSE(parent->IsAnimationPlaying(AsciiString("spin"), false));
    // The spin was never stopped, but a disabled child no longer counts in the recursive test.
    child->SetEnabled(false);
    EXPECT_FALSE(parent->IsAnimationPlaying(AsciiString("spin"), true));
}

TEST_F(ComponentAnimationTest, SpeedScalesMultiplyDownTheTree)
{
    Component* parent = Make("parent");
    Component* child = Make("child", parent);
    Component* grandchild = Make("grandchild", child);
    for (Component* component : {parent, child, grandchild})
        AddFade(component, "fade", 1000);
    parent->SetAnimationSpeedScale(2.0f);
    child->SetAnimationSpeedScale(0.5f);
    parent->PlayAnimation(AsciiString("fade"));
    // The scales multiply to 2 for the parent, 2 x 0.5 = 1 for the child, and 1 for the
    // grandchild, which sets none. A quarter second of the 1000 ms fade therefore gives 0.5, 0.25
    // and 0.25.
    Frame(parent, 0.25f);
    EXPECT_FLOAT_EQ(Alpha(parent), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(child), 0.25f);
    EXPECT_FLOAT_EQ(Alpha(grandchild), 0.25f);
}

TEST_F(ComponentAnimationTest, CloneGetsStoppedCopiesOfRunningAnimations)
{
    Component* component = Make("component");
    AddFade(component, "fade", 1000);
    component->PlayAnimation(AsciiString("fade"));
    Component* copy = component->CloneComponent();
    // The clone does not come from Make, so it is handed to the fixture here.
    Track(copy);
    ASSERT_NE(copy->GetAnimation(AsciiString("fade")), nullptr);
    EXPECT_FALSE(copy->GetAnimation(AsciiString("fade"))->IsRunning());
    EXPECT_TRUE(copy->GetPlayingAnimations().empty());
    // The copied animation must belong to the clone, and playing on the source must go on
    // undisturbed.
    EXPECT_EQ(copy->GetAnimation(AsciiString("fade"))->GetParent(), copy);
    EXPECT_TRUE(component->IsAnimationPlaying(AsciiString("fade"), false));
}

TEST_F(ComponentAnimationTest, UnknownNameStillCallsTheDelegateSoWaitingCodeGoesOn)
{
    Component* parent = Make("parent");
    Make("child", parent);
    std::vector<std::string> finished;
    // No frame is run before the checks, so the delegate is called within PlayAnimation itself. It
    // is called once, although neither the parent nor the child has the name.
    float const result = parent->PlayAnimation(AsciiString("missing"), true,
                                               Component::AnimationFinishedDelegate([&](AsciiString const& name) {
                                                   finished.push_back(name._GetPtr());
                                               }));
    EXPECT_FLOAT_EQ(result, 0.0f);
    EXPECT_EQ(finished, (std::vector<std::string>{"missing"}));
    // The delegate is not left waiting: a later animation of that name does not call it again.
    AddFade(parent, "missing", 100);
    parent->PlayAnimation(AsciiString("missing"));
    Frame(parent, 0.2f);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(ComponentAnimationTest, DisabledComponentNeitherStartsNorAdvances)
{
    Component* component = Make("component");
    AddFade(component, "fade", 1000);
    component->SetEnabled(false);
    // A refused start returns a length of zero, the same result as for an unknown name.
    EXPECT_FLOAT_EQ(component->PlayAnimation(AsciiString("fade")), 0.0f);
    EXPECT_FALSE(component->GetAnimation(AsciiString("fade"))->IsRunning());
    EXPECT_FALSE(component->AnimationJumpTo(AsciiString("fade"), 0.5f, false));
}

TEST_F(ComponentAnimationTest, StopAndJumpAndResetLeaveTheListConsistent)
{
    Component* component = Make("component");
    AddFade(component, "fade", 1000);
    // The jump works on an animation that has never been played, and writes the property at once
    // without a frame.
    EXPECT_TRUE(component->AnimationJumpTo(AsciiString("fade"), 0.5f, false));
    EXPECT_FLOAT_EQ(Alpha(component), 0.5f);
    component->PlayAnimation(AsciiString("fade"));
    component->StopAnimation(AsciiString("fade"), true);
    EXPECT_TRUE(component->GetPlayingAnimations().empty());
    component->PlayAnimation(AsciiString("fade"));
    // The animation is playing again at this point, so the reset itself has to end it.
    component->ResetComponent();
    EXPECT_FALSE(component->IsAnimationPlaying(AsciiString(), false));
}

TEST_F(ComponentAnimationTest, AnimationListShowsRunningMarks)
{
    Component* component = Make("component");
    AddFade(component, "a", 100);
    AddFade(component, "b", 100);
    component->PlayAnimation(AsciiString("b"));
    // An empty name lists everything. Names line up because the running mark and the blanks in its
    // place both take 12 characters.
    EXPECT_EQ(std::string(component->GetAnimationDebugStr(AsciiString())._GetPtr()),
              "Animation List\n            a\n  <running> b\n");
    EXPECT_EQ(std::string(component->GetAnimationDebugStr(AsciiString("zz"))._GetPtr()), "Animation \"zz\"\nNot found.");
}

} // namespace

namespace
{

TEST_F(ComponentAnimationTest, GetOrCreateAnimationAddsOnceAndRecordsItInTheDefinition)
{
    Component* component = Make("component");
    UIAnimation* created = QuoinUIUtil::GetOrCreateAnimation(component, AsciiString("pulse"));
    ASSERT_NE(created, nullptr);
    // Names match without regard to letter case, so this call finds the first animation and the
    // component still has just one.
    EXPECT_EQ(QuoinUIUtil::GetOrCreateAnimation(component, AsciiString("PULSE")), created);
    EXPECT_EQ(component->GetAnimations().size(), 1u);
    EXPECT_EQ(created->GetParent(), component);
    // A component may have no loaded definition, in which case there is nothing to record in and
    // this check is passed over.
    if (ComponentInstantiationDefinition* definition = component->GetLoadedData())
    {
        ComponentInstantiationAnimation const* stored = nullptr;
        EXPECT_TRUE(definition->TryGetAnimation(AsciiString("pulse"), stored));
    }
    EXPECT_EQ(QuoinUIUtil::GetOrCreateAnimation(nullptr, AsciiString("pulse")), nullptr);
}

} // namespace

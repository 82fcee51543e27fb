// Animation definitions: the XML animation form, keyframes and tracks, copying, and handing an
// animation to a component.
#include "ui/UITestSupport.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/animation/UIAnimation.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationAnimation.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// The widget type used by the tests below. Its four properties have four different types, so that
// a keyframeValue, which carries just a property name, can yield a float, string, int or vector3
// track. A property named in the tests' XML has to be declared here to get a track: a value for
// the undeclared nonesuch is dropped.
char const kAnimatedDefinition[] = R"(<componentDefinition baseDefinition="Component">
  <propertyDefinition name="alpha" type="float" default="1"/>
  <propertyDefinition name="caption" type="string" default=""/>
  <propertyDefinition name="count" type="int" default="0"/>
  <propertyDefinition name="offset" type="vector3" default="0,0,0"/>
</componentDefinition>)";

typedef ComponentInstantiationAnimation Animation;

class ComponentInstantiationAnimationTest : public UIFixture
{
protected:
    // The definition file has to be written before the type is loaded by name. The file name is
    // lower case while the type is asked for as AnimDefWidget. A fatal assertion in SetUp makes
    // the framework skip the test body, so the tests can use m_definition without checking it.
    void SetUp() override
    {
        UIFixture::SetUp();
        WriteFile("ui/components/animdefwidget.xml", kAnimatedDefinition);
        m_definition = Manager().LoadComponentDefinitionXML(AsciiString("AnimDefWidget"));
        ASSERT_NE(nullptr, m_definition);
    }

    /// An animation of the widget's type loaded from the element, once or more.
    Animation Load(std::string const& xml, int times = 1)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        // A fatal assertion needs a function that returns void, so a missing root element is only
        // recorded here and the loop below tests for null again before it dereferences.
        EXPECT_NE(nullptr, document.FirstChildElement()) << xml;
        Animation animation(m_definition);
        animation.m_name = Animation::Name(AsciiString("show"));
        // Each pass reads the same element into the same object, which shows whether loading adds
        // to the earlier content or replaces it.
        for (int i = 0; i < times && document.FirstChildElement() != nullptr; ++i)
            animation.LoadFromXml(*document.FirstChildElement());
        return animation;
    }

    // Writes each keyframe as time=value and a space, in stored order, so one string comparison
    // checks count, order, times and values. A keyframe of 0.5 at 500 followed by a ghost at 0
    // reads "500=0.5 0=~~GHOST~~ ", trailing space included.
    static std::string Keyframes(Animation::GenericKeyFrameTrack const& track)
    {
        std::string text;
        for (u32 index = 0; index < track.GetNumKeyframes(); ++index)
            text += std::to_string(track.GetKeyframe(index).GetTimeMillis()) + "=" + track.GetKeyframe(index).ToString()._GetPtr() + " ";
        return text;
    }

    // Writes each command as name(parameters) with nothing between commands. A semicolon follows
    // each parameter, so an empty one still shows: the parameters b and empty give "(b;;)".
    static std::string Commands(Animation::KeyframeEvent const& keyframe)
    {
        std::string text;
        for (UIEventCommand const& command : keyframe.GetCommands())
        {
            text += std::string(command.GetName().GetValue()._GetPtr()) + "(";
            for (auto const& parameter : command.GetParameters())
                text += std::string(parameter.GetValue()._GetPtr()) + ";";
            text += ")";
        }
        return text;
    }

    // Set by SetUp and handed to each animation as its type; no test here deletes it.
    ComponentDefinition* m_definition = nullptr;
};

TEST_F(ComponentInstantiationAnimationTest, AnEmptyElementGivesAnEmptyAnimation)
{
    Animation animation = Load("<animation/>");
    EXPECT_EQ(0, animation.m_loopCount);
    EXPECT_TRUE(animation.m_nextAnimationName.IsEmpty());
    EXPECT_EQ(0u, animation.m_ghostFrame);
    EXPECT_TRUE(animation.GetTracks().empty());
    EXPECT_TRUE(animation.GetKeyframeEvents().empty());
}

// The word forever is matched by exact case and gives -1, the same as writing -1. Other text is
// read as a leading integer: " 2" gives 2, "3x" gives 3, and "Forever" has no digits and gives 0.
TEST_F(ComponentInstantiationAnimationTest, LoopAttributeReadsForeverOrAnInteger)
{
    struct Case
    {
        char const* loop;
        i32 expected;
    } const cases[] = {{"forever", -1}, {"Forever", 0}, {"-1", -1}, {"3x", 3}, {" 2", 2}, {"", 0}};
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, Load(std::string("<animation loop=\"") + c.loop + "\"/>").m_loopCount) << c.loop;
}

// A timeMillis with text wins, so 40 beats two seconds, while an empty one falls through to time,
// 2 * 1000 = 2000. Seconds are rounded, not cut off: 0.0015 is 1.5 ms and gives 2. A negative time
// becomes 0. Milliseconds accept hex and surrounding spaces, but trailing letters spoil the whole
// number, so "500ms" gives 0 and not 500.
TEST_F(ComponentInstantiationAnimationTest, KeyframeTimesPreferMillisecondsThenSeconds)
{
    struct Case
    {
        char const* attributes;
        u32 expected;
    } const cases[] = {{R"(timeMillis="40" time="2")", 40},  {R"(timeMillis="" time="2")", 2000},
                       {R"(time="0.0015")", 2},              {R"(time="-1")", 0},
                       {R"(timeMillis="500ms")", 0},         {R"(timeMillis=" 0x20 ")", 32},
                       {"", 0}};
    for (Case const& c : cases)
    {
        // The keyframe needs a value for a known property, because its time can be read back only
        // through the track that the value creates.
        Animation animation = Load(std::string("<animation><keyframe ") + c.attributes +
                                   R"(><keyframeValue property="alpha" value="1"/></keyframe></animation>)");
        ASSERT_EQ(1u, animation.GetTracks().size()) << c.attributes;
        EXPECT_EQ(c.expected, animation.GetTracks()[0].second->GetKeyframe(0).GetTimeMillis()) << c.attributes;
    }
}

// The time 0.5 equals 500 ms, so the second element adds its commands to the first event, and the
// two at 250 join likewise. Five elements become three events, kept in the order in which their
// times first appear (500, 250, 700) and not sorted.
TEST_F(ComponentInstantiationAnimationTest, EventKeyframesOfEqualTimesMergeIntoTheFirst)
{
    Animation animation = Load(R"(<animation>
      <keyframeEvent timeMillis="500" type="sound" param="ding"/>
      <keyframeEvent time="0.5">
        <command name="EnableComponent"><parameter value="a"/></command>
        <command name="SetCurrentState"><parameter value="b"/><parameter/></command>
      </keyframeEvent>
      <keyframeEvent timeMillis="250" type="Sound"/>
      <keyframeEvent timeMillis="700" param="ignored"/>
      <keyframeEvent timeMillis="250"><command><parameter value="x"/></command></keyframeEvent>
    </animation>)");
    std::vector<Animation::KeyframeEvent> const& events = animation.GetKeyframeEvents();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(500u, events[0].GetTimeMillis());
    // The old form with type and param turns into an ordinary command, here PlaySound with one
    // parameter. A parameter element without a value still counts, as empty text, hence "b;;".
    EXPECT_EQ("PlaySound(ding;)EnableComponent(a;)SetCurrentState(b;;)", Commands(events[0]));
    EXPECT_EQ(250u, events[1].GetTimeMillis());
    // Only the exact lower-case old name is translated; a nameless command stays, empty.
    EXPECT_EQ("Sound()(x;)", Commands(events[1]));
    // A param without a type makes no command, but the event itself is kept with its time.
    EXPECT_EQ(700u, events[2].GetTimeMillis());
    EXPECT_EQ("", Commands(events[2]));
}

// Tracks appear in the order their properties are first named. ALPHA joins the alpha track because
// names ignore case, and the first spelling stays. The unknown property, the nameless value, the
// other element and the capitalised Keyframe add nothing, which leaves three tracks.
TEST_F(ComponentInstantiationAnimationTest, KeyframeValuesGoToOneTrackPerPropertyInDocumentOrder)
{
    Animation animation = Load(R"(<animation>
      <keyframe timeMillis="500"><keyframeValue property="alpha" value="0.5" interpolation="Snap"/></keyframe>
      <keyframe timeMillis="0">
        <keyframeValue property="ALPHA" value="~~GHOST~~"/>
        <keyframeValue property="caption" value="~~ghost~~"/>
        <keyframeValue property="count" value="7x" interpolation="NoSuchCurve"/>
        <keyframeValue property="nonesuch" value="1"/>
        <keyframeValue value="1"/>
        <other property="alpha" value="9"/>
      </keyframe>
      <Keyframe timeMillis="9"><keyframeValue property="alpha" value="9"/></Keyframe>
    </animation>)");
    Animation::Tracks const& tracks = animation.GetTracks();
    ASSERT_EQ(3u, tracks.size());
    EXPECT_STREQ("alpha", tracks[0].first.GetValue()._GetPtr());
    // Loading does not sort: the keyframe at 500 stays ahead of the one at 0, as in the XML.
    EXPECT_EQ("500=0.5 0=~~GHOST~~ ", Keyframes(*tracks[0].second));
    // The curve name Snap is stored as 3.
    EXPECT_EQ(3, tracks[0].second->GetKeyframe(0).GetInterpolation());
    EXPECT_TRUE(tracks[0].second->GetKeyframe(1).IsGhost());
    EXPECT_EQ("0=~~ghost~~ ", Keyframes(*tracks[1].second));
    // The ghost marker is matched by exact case, so the lower-case form is an ordinary string
    // value for caption.
    EXPECT_FALSE(tracks[1].second->GetKeyframe(0).IsGhost());
    // Unlike the loop attribute, an int keyframe value with trailing letters is not read up to the
    // letters: "7x" gives 0.
    EXPECT_EQ("0=0 ", Keyframes(*tracks[2].second));
    // An unknown curve name does not drop the keyframe; its interpolation is -1.
    EXPECT_EQ(-1, tracks[2].second->GetKeyframe(0).GetInterpolation());
}

// Loading adds to what is there. Keyframes without a time sit at 0, and a track keeps both
// although their times are equal. Events of equal time merge instead, so one event ends up with
// the command twice.
TEST_F(ComponentInstantiationAnimationTest, LoadingTwiceDoublesKeyframesAndCommands)
{
    Animation animation = Load(R"(<animation nextAnimation="loop">
      <keyframe><keyframeValue property="count" value="1"/></keyframe>
      <keyframeEvent type="EnableComponent"/>
    </animation>)", 2);
    ASSERT_EQ(1u, animation.GetTracks().size());
    EXPECT_EQ("0=1 0=1 ", Keyframes(*animation.GetTracks()[0].second));
    ASSERT_EQ(1u, animation.GetKeyframeEvents().size());
    EXPECT_EQ("EnableComponent()EnableComponent()", Commands(animation.GetKeyframeEvents()[0]));
    EXPECT_STREQ("loop", animation.m_nextAnimationName.GetValue()._GetPtr());
}

// A bool is written as True or False but is also read from "true" and "0". The ghost text sets a
// flag beside the value, and the next ordinary text clears it.
TEST_F(ComponentInstantiationAnimationTest, KeyframeValueTextRoundTripsWithTheGhostValue)
{
    Animation::KeyFrameType<bool> flag;
    flag.FromString(AsciiString("true"));
    EXPECT_STREQ("True", flag.ToString()._GetPtr());
    flag.FromString(QuoinUI::UIValueKeyFrameUtil::GhostValueStr());
    EXPECT_TRUE(flag.IsGhost());
    // The value read before the ghost text is still there; only the written form changes.
    EXPECT_TRUE(flag.GetValue());
    EXPECT_STREQ("~~GHOST~~", flag.ToString()._GetPtr());
    flag.FromString(AsciiString("0"));
    EXPECT_FALSE(flag.IsGhost());
    EXPECT_STREQ("False", flag.ToString()._GetPtr());
}

// A keyframe's value has to be initialised by its constructor for each type; left uninitialised,
// these checks would pass or fail by chance. For Colour, zero means ARGB 0, so alpha is zero as
// well.
TEST_F(ComponentInstantiationAnimationTest, NewKeyframesHoldTheZeroValueOfTheirType)
{
    EXPECT_EQ(0u, Animation::KeyFrameType<Colour>().GetValue().GetARGB());
    EXPECT_FALSE(Animation::KeyFrameType<bool>().GetValue());
    EXPECT_EQ(0, Animation::KeyFrameType<int>().GetValue());
    EXPECT_EQ(0.0f, Animation::KeyFrameType<float>().GetValue());
    EXPECT_TRUE(Animation::KeyFrameType<AsciiString>().GetValue().IsEmpty());
    _Vector4<float> const quad = Animation::KeyFrameType<_Vector4<float>>().GetValue();
    EXPECT_TRUE(quad.x == 0.0f && quad.y == 0.0f && quad.z == 0.0f && quad.w == 0.0f);
    EXPECT_FALSE(Animation::KeyFrameType<Colour>().IsGhost());
}

// SetKeyframeValue inserts by time, so adding 1000, 0 and 500 gives 0, 500, 1000. AddKeyframe just
// appends, which allows duplicates and breaks the order.
TEST_F(ComponentInstantiationAnimationTest, SetKeyframeValueKeepsTracksSortedAndFindsTheFirstMatch)
{
    Animation animation(m_definition);
    Animation::KeyFrameTrack<int>& track = animation.GetOrCreateTrack<int>(AsciiString("count"));
    track.SetKeyframeValue(UIAnimationTime::FromMillis(1000), AsciiString("10"));
    track.SetKeyframeValue(UIAnimationTime::FromMillis(0), AsciiString("0"));
    Animation::GenericKeyFrameType* middle = track.SetKeyframeValue(UIAnimationTime::FromMillis(500), AsciiString("5"));
    ASSERT_NE(nullptr, middle);
    EXPECT_EQ(500u, middle->GetTimeMillis());
    EXPECT_EQ("0=0 500=5 1000=10 ", Keyframes(track));

    middle->SetInterpolation(7);
    // A keyframe already exists at 500, so its value changes in place and the interpolation of 7
    // set through the returned pointer survives.
    track.SetKeyframeValue(UIAnimationTime::FromMillis(500), AsciiString("6"));
    EXPECT_EQ("0=0 500=6 1000=10 ", Keyframes(track));
    EXPECT_EQ(7, track.GetKeyframe(1).GetInterpolation());

    Animation::KeyFrameType<int> duplicate;
    duplicate.SetTimeMillis(500);
    duplicate.SetValue(99);
    track.AddKeyframe(duplicate);
    // Both 6 and 99 now sit at 500, and the search returns the first in stored order. The cast is
    // valid because the track was created for int.
    EXPECT_EQ(6, static_cast<Animation::KeyFrameType<int>*>(track.FindKeyframe(UIAnimationTime::FromMillis(500)))->GetValue());
    EXPECT_FALSE(track.HasKeyframe(UIAnimationTime::FromMillis(499)));
    // Removal goes by index, not by time. What remains shows the appended duplicate still at the
    // end, behind 1000.
    track.RemoveKeyframe(0);
    EXPECT_EQ("500=6 1000=10 500=99 ", Keyframes(track));
}

TEST_F(ComponentInstantiationAnimationTest, TracksChangeTypeAndCopiesAreDeep)
{
    Animation animation(m_definition);
    animation.GetOrCreateTrack<int>(AsciiString("count")).SetKeyframeValue(UIAnimationTime::FromMillis(0), AsciiString("3"));
    animation.GetOrCreateTrack<float>(AsciiString("alpha")).SetGhostInterpolation(5);
    // Another type under the same name replaces the track, keeping its place.
    animation.GetOrCreateTrack<float>(AsciiString("COUNT"));
    // The int track gave way to an empty float track in slot 0. The name keeps its first spelling,
    // count, and the old keyframe of 3 is gone.
    ASSERT_EQ(2u, animation.GetTracks().size());
    EXPECT_EQ(UIPropertyType::UIPT_float, animation.GetTracks()[0].second->GetPropertyType());
    EXPECT_STREQ("count", animation.GetTracks()[0].first.GetValue()._GetPtr());
    EXPECT_EQ(0u, animation.GetTracks()[0].second->GetNumKeyframes());

    animation.GetOrCreateTrack<float>(AsciiString("count")).SetKeyframeValue(UIAnimationTime::FromMillis(10), AsciiString("1"));
    Animation copy(animation);
    // Changes the original after the copy was made. If the two shared their tracks, the copy would
    // show 2 here as well.
    animation.GetOrCreateTrack<float>(AsciiString("count")).SetKeyframeValue(UIAnimationTime::FromMillis(10), AsciiString("2"));
    EXPECT_EQ("10=1 ", Keyframes(*copy.GetTracks()[0].second));
    // The ghost interpolation belongs to the track, so it is copied even though this track has no
    // keyframes.
    EXPECT_EQ(5, copy.GetTracks()[1].second->GetGhostInterpolation());
    EXPECT_EQ(0u, copy.GetTracks()[1].second->GetNumKeyframes());
}

TEST_F(ComponentInstantiationAnimationTest, GiveToComponentReplacesTheRuntimeAnimation)
{
    Animation animation = Load(R"(<animation loop="2" nextAnimation="idle" hasGhostFrame="true">
      <keyframe timeMillis="500"><keyframeValue property="alpha" value="0.5"/></keyframe>
      <keyframe timeMillis="0"><keyframeValue property="alpha" value="~~GHOST~~" interpolation="Sin"/>
        <ghostKeyframe property="offset" interpolation="Snap"/></keyframe>
      <keyframeEvent timeMillis="750" type="EnableComponent"/>
    </animation>)");
    Component* component = Make("target");
    // A runtime animation of the same name in other case, with a different loop count and a count
    // track that the definition lacks, so that leftovers would show.
    UIAnimation* stale = component->AddAnimation(UIAnimationData::Name(AsciiString("SHOW")), 0, AsciiString());
    stale->GetOrCreateTrack<int>(AsciiString("count"));

    animation.GiveToComponent(component);
    UIAnimation* runtime = component->GetAnimation(AsciiString("show"));
    // The existing object is refilled, not exchanged, so a pointer taken earlier still refers to
    // the component's animation.
    ASSERT_EQ(stale, runtime);
    EXPECT_EQ(2, runtime->GetData()->GetLoop());
    EXPECT_STREQ("idle", runtime->GetData()->GetNextAnimation().GetValue()._GetPtr());
    EXPECT_TRUE(runtime->GetData()->GetGhostFrame());
    // The length is the latest time of keyframes and events together: the last keyframe is at 500,
    // the event at 750.
    EXPECT_EQ(750u, runtime->GetData()->GetLength());
    ASSERT_EQ(2u, runtime->GetTracks().size());
    EXPECT_EQ(nullptr, runtime->FindTrack<int>(AsciiString("count")));
    UIAnimationTrack<float>* alpha = runtime->FindTrack<float>(AsciiString("alpha"));
    ASSERT_NE(nullptr, alpha);
    ASSERT_EQ(2u, alpha->GetKeyframeCount());
    // The definition lists 500 before 0, yet the ghost at 0 comes first here, so the keyframes are
    // put in time order on the way to the component.
    EXPECT_EQ(1u, alpha->GetData()->GetKeyframes()[0].m_ghost);
    EXPECT_EQ(1, alpha->GetData()->GetKeyframes()[0].m_curve);
    UIAnimationTrack<_Vector3<float>>* offset = runtime->FindTrack<_Vector3<float>>(AsciiString("offset"));
    ASSERT_NE(nullptr, offset);
    // A ghostKeyframe element creates a track without keyframes; its curve, Snap, arrives as the
    // lead-in curve 3.
    EXPECT_EQ(0u, offset->GetKeyframeCount());
    EXPECT_EQ(3, offset->GetData()->m_leadInCurve);
    ASSERT_EQ(1u, runtime->GetData()->GetEvents().size());
    EXPECT_EQ(750u, runtime->GetData()->GetEvents()[0].GetTimeMillis());
    // The definition is not changed by giving it away.
    EXPECT_EQ(2u, animation.GetTracks()[0].second->GetNumKeyframes());
}

// Covers the whole path: XML to definition tree, tree to component, then playback that writes the
// property.
TEST_F(ComponentInstantiationAnimationTest, ComponentsMadeFromADefinitionPlayItsAnimations)
{
    TiXmlDocument document;
    document.Parse(R"(<component type="AnimDefWidget" Id="w">
      <animation name="fade"><keyframe timeMillis="0"><keyframeValue property="alpha" value="0"/></keyframe>
        <keyframe timeMillis="1000"><keyframeValue property="alpha" value="1"/></keyframe></animation>
    </component>)");
    std::unique_ptr<ComponentInstantiationDefinition> node(ComponentInstantiationDefinition::New());
    ASSERT_TRUE(node->LoadFromXml(document.FirstChildElement(), false));
    // The call gets a raw pointer; the tree stays owned by node.
    Component* component = Manager().CreateComponent_Internal(nullptr, node.get());
    ASSERT_NE(nullptr, component);
    Track(component);
    UIAnimation* fade = component->GetAnimation(AsciiString("fade"));
    ASSERT_NE(nullptr, fade);
    EXPECT_EQ(1000u, fade->GetData()->GetLength());
    component->PlayAnimation(AsciiString("fade"), false);
    // The step is in seconds, so 0.5 is halfway through the 1000 ms between the values 0 and 1.
    // The property's default is 1, so an animation that never wrote to it would fail the check
    // below.
    component->UpdateAnimations(0.5f);
    UIPropertyMapEntry<float>* alpha = static_cast<UIPropertyMapEntry<float>*>(component->GetPropertyPtr(AsciiString("alpha")));
    ASSERT_NE(nullptr, alpha);
    EXPECT_NEAR(0.5f, alpha->GetValue(), 0.01f);
}

} // namespace

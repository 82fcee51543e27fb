/*
 * Compiles screens from XML to their binary form, loads both forms and compares the resulting
 * definitions, so the compiled file cannot drift from what the XML reader gives. The comparison
 * walks the two trees side by side, and animations are also turned into text to compare their
 * keyframes. One test pins the written bytes themselves, and others cover the dump, bad XML and
 * the command line. The fixture sets up the component definitions and the SKUs once per process,
 * before the first test, and the loading and SKU lookups build on that.
 */
#include "core/streams/DataStreamWriter.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuDefinition.h"
#include "tools/screentool/ScreenFileWriter.h"
#include "tools/screentool/ScreenTool.h"
#include "ui/UserInterfaceManager.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Vantle;
using namespace Vantle::QuoinUI::Serialization;

namespace
{

// Holds values of many types, values per SKU, a state, an event, an animation, a binding, and both
// nested and sibling components. The SKU "nonesuch" is not among the configured ones, and
// "unknownProperty" does not end up among the panel's loaded properties.
char const* const kScreen = R"(<screen Id="main" version="2.5" style="plain">
  <workspace><width>1280</width><height>720</height></workspace>
  <property name="layer" value="3"><skuval sku="tablet" value="4"/><skuval sku="nonesuch" value="9"/></property>
  <event name="onShow"><command name="PlaySound"><parameter value="ding"/><parameter value="2"/></command></event>
  <component type="ScreenToolWidget" Id="panel">
    <property name="alpha" value="0.5"/>
    <property name="offset" value="1.5,-2"/>
    <property name="position" value="1,2,3"/>
    <property name="spin" value="0,0,45"/>
    <property name="tint" value="255,128,0,200"><skuval sku="tablet" value="Red"/></property>
    <property name="margins" value="1,2,3,4"/>
    <property name="flags" value="0x10"/>
    <property name="layerName" value="a longer layer name"/>
    <property name="enabled" value="false"/>
    <property name="unknownProperty" value="7"/>
    <states><state name="pressed" location="3,4"><property name="alpha" value="0.25"/></state></states>
    <animation name="pulse"/>
    <DataSourceBindings><Property name="layerName" path="@(player).name"/></DataSourceBindings>
    <component type="Component" Id="inner"/>
  </component>
  <component type="Component" Id="second"/>
</screen>)";

class ScreenToolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The built-in definitions of the bundle and the test's own widget, in one UI folder.
        std::filesystem::path const ui = UIFolder();
        // copy_file fails when its target exists, so anything left by an earlier process with the
        // same number has to go first.
        std::filesystem::remove_all(ui);
        std::filesystem::create_directories(ui / "components");
        for (char const* source : {VANTLE_UI_DATA_DIR "/components/component.xml", VANTLE_UI_DATA_DIR "/components/componentscreen.xml",
                                   VANTLE_SCREENTOOL_FIXTURE_DIR "/ui/components/screentoolwidget.xml"})
            std::filesystem::copy_file(source, ui / "components" / std::filesystem::path(source).filename());
        std::string error;
        // Later tests depend on these names: ValuesOf looks up phone and tablet, and the animation
        // test finds its animation under phone, the primary SKU.
        ASSERT_TRUE(ScreenTool::ConfigureUI(ui.string(), {"phone", "tablet:phone"}, "phone", error)) << error;
    }

    static void TearDownTestSuite()
    {
        // The overload that takes an error code reports failure through it instead of throwing, so
        // a folder that cannot be removed does not fail the suite.
        std::error_code ignored;
        std::filesystem::remove_all(UIFolder(), ignored);
    }

    // ctest runs each test in a process of its own, side by side: each needs its own folder, or
    // one process empties it while another reads it.
    static std::filesystem::path UIFolder()
    {
        return std::filesystem::path(::testing::TempDir()) / ("screentool_test_ui_" + std::to_string(::getpid()));
    }
};

// Gives the values as text of the form "sku=value;" in a fixed SKU order. A SKU for which the
// property has no value is left out, so a value present on one side only makes the two texts
// differ.
std::string ValuesOf(QuoinUI::LoadedPropertyGeneric const& property)
{
    std::string text;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    for (char const* sku : {"~default", "phone", "tablet"})
    {
        SkuDefinition* definition = manager->GetSkuDefinition(AsciiString(sku));
        if (property.HasSkuValue(definition))
            text += std::string(sku) + "=" + property.GetSkuValueAsString(definition)._GetPtr() + ";";
    }
    return text;
}

// Equal counts together with each expected key being found in actual mean that the keys are the
// same; neither check is enough alone. A failed ASSERT leaves only this function, so the caller
// goes on to compare the rest.
void ExpectSameMaps(QuoinUI::LoadedPropertyMap const& expected, QuoinUI::LoadedPropertyMap const& actual, std::string const& where)
{
    EXPECT_EQ(expected.GetCount(), actual.GetCount()) << where;
    for (auto it = expected.Begin(); it != expected.End(); ++it)
    {
        QuoinUI::LoadedPropertyGeneric const* other = actual.GetProperty(it->first.GetValue());
        ASSERT_NE(nullptr, other) << where << " " << it->first.GetValue()._GetPtr();
        EXPECT_EQ(it->second->GetType(), other->GetType()) << where;
        EXPECT_EQ(ValuesOf(*it->second), ValuesOf(*other)) << where << " " << it->first.GetValue()._GetPtr();
    }
}

/// A screen loaded from its XML, and the same screen compiled and loaded back from the bytes.
struct LoadedBothWays
{
    std::vector<unsigned char> bytes;
    std::unique_ptr<ComponentInstantiationDefinition> fromXml;
    std::unique_ptr<ComponentInstantiationDefinition> fromBinary;
};

// Fills an out parameter because the ASSERT macros need a function that returns void. After a
// failure the pointers in it may still be null, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void LoadBothWays(char const* screen, LoadedBothWays& out)
{
    std::string error;
    ASSERT_TRUE(ScreenTool::Compile(screen, out.bytes, error)) << error;
    // The XML is parsed a second time here, so this tree is loaded from the source text and not
    // from anything Compile returned.
    TiXmlDocument document;
    document.Parse(screen);
    out.fromXml.reset(ComponentInstantiationDefinition::NewScreen());
    ASSERT_TRUE(out.fromXml->LoadFromXml(document.FirstChildElement(), false));
    out.fromBinary.reset(ComponentInstantiationDefinition::NewScreen());
    // The reader gets a pointer into out.bytes, so the vector must not be resized or freed while
    // the screen is being loaded.
    SerializedScreenFileReader reader(out.bytes.data(), static_cast<u32>(out.bytes.size()),
                                      SerializedScreenFileReader::kScreenFileEndianness);
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK,
              SerializedScreenFileLoader::LoadFromSerializedData(*out.fromBinary, reader));
}

/// Every field a definition node carries, and its children, in order.
void ExpectSameTrees(ComponentInstantiationDefinition const& expected, ComponentInstantiationDefinition const& actual)
{
    std::string where = expected.GetId().GetValue()._GetPtr();
    EXPECT_STREQ(expected.GetTypeName().GetValue()._GetPtr(), actual.GetTypeName().GetValue()._GetPtr()) << where;
    EXPECT_STREQ(expected.GetId().GetValue()._GetPtr(), actual.GetId().GetValue()._GetPtr());
    EXPECT_STREQ(expected.GetStyleId().GetValue()._GetPtr(), actual.GetStyleId().GetValue()._GetPtr()) << where;
    EXPECT_STREQ(expected.GetVersion().GetValue()._GetPtr(), actual.GetVersion().GetValue()._GetPtr()) << where;
    EXPECT_EQ(expected.GetTypeTemplate(), actual.GetTypeTemplate()) << where;
    EXPECT_EQ(expected.IsScreenRoot(), actual.IsScreenRoot()) << where;
    EXPECT_EQ(expected.IsTemplateChild(), actual.IsTemplateChild()) << where;
    EXPECT_EQ(expected.GetWorkspaceSize().x, actual.GetWorkspaceSize().x) << where;
    EXPECT_EQ(expected.GetWorkspaceSize().y, actual.GetWorkspaceSize().y) << where;
    ExpectSameMaps(expected.GetLoadedProperties(), actual.GetLoadedProperties(), where);
    ASSERT_EQ(expected.GetStates().GetCount(), actual.GetStates().GetCount()) << where;
    for (auto const& state : expected.GetStates())
    {
        // States are matched by name, so their order in the two maps does not count.
        QuoinUI::ComponentStateLoadedData const* other = actual.GetState(state.first.GetValue());
        ASSERT_NE(nullptr, other) << where;
        EXPECT_EQ(state.second.m_location.x, other->m_location.x);
        EXPECT_EQ(state.second.m_location.y, other->m_location.y);
        ExpectSameMaps(state.second.m_properties, other->m_properties, where + " state");
    }
    ASSERT_EQ(expected.GetEvents().GetCount(), actual.GetEvents().GetCount()) << where;
    for (auto const& event : expected.GetEvents())
    {
        // Events are matched by key too, but their commands and parameters by index, since there
        // the order must survive. The sizes are asserted equal before each loop so that indexing
        // the other side stays in range.
        auto other = actual.GetEvents().Find(event.first);
        ASSERT_NE(actual.GetEvents().End(), other) << where;
        ASSERT_EQ(event.second.size(), other->second.size());
        for (std::size_t index = 0; index < event.second.size(); ++index)
        {
            EXPECT_STREQ(event.second[index].GetName().GetValue()._GetPtr(), other->second[index].GetName().GetValue()._GetPtr());
            ASSERT_EQ(event.second[index].GetParameters().size(), other->second[index].GetParameters().size());
            for (std::size_t parameter = 0; parameter < event.second[index].GetParameters().size(); ++parameter)
                EXPECT_STREQ(event.second[index].GetParameters()[parameter].GetValue()._GetPtr(),
                             other->second[index].GetParameters()[parameter].GetValue()._GetPtr());
        }
    }
    ASSERT_EQ(expected.GetAnimations().GetCount(), actual.GetAnimations().GetCount()) << where;
    // The outer key is the animation's name and the inner one the SKU, hence the two loops. Both
    // levels are looked up through the functions of actual.
    for (auto const& animations : expected.GetAnimations())
    {
        ComponentInstantiationDefinition::SkuAnimationMap const* other = nullptr;
        ASSERT_TRUE(actual.FindSkuAnimationMap(animations.first.GetValue(), other)) << where;
        ASSERT_EQ(animations.second.GetCount(), other->GetCount());
        for (auto const& animation : animations.second)
        {
            ComponentInstantiationAnimation const* found = nullptr;
            ASSERT_TRUE(actual.FindAnimation(animations.first.GetValue(), animation.first.GetValue(), found));
            EXPECT_EQ(animation.second.m_loopCount, found->m_loopCount);
            EXPECT_EQ(animation.second.m_ghostFrame, found->m_ghostFrame);
            // Only the numbers of tracks and event keyframes are compared here; DescribeAnimation
            // covers what they hold.
            EXPECT_EQ(animation.second.GetTracks().size(), found->GetTracks().size());
            EXPECT_EQ(animation.second.GetKeyframeEvents().size(), found->GetKeyframeEvents().size());
        }
    }
    // Either both sides have bindings or neither has, and the assert keeps a null from being used
    // just below.
    ASSERT_EQ(expected.GetDataBindings().Get() == nullptr, actual.GetDataBindings().Get() == nullptr) << where;
    if (expected.GetDataBindings().Get() != nullptr)
    {
        EXPECT_TRUE(expected.GetDataBindings()->GetBindings() == actual.GetDataBindings()->GetBindings()) << where;
    }
    ComponentInstantiationDefinition const* child = expected.GetFirstChild();
    ComponentInstantiationDefinition const* otherChild = actual.GetFirstChild();
    // Walks both lists of children in step and recurses into each pair. The loop ends with the
    // shorter list, and the check after it finds the difference: with two children against one,
    // child is still set while otherChild is null.
    for (; child != nullptr && otherChild != nullptr; child = child->GetNextSibling(), otherChild = otherChild->GetNextSibling())
        ExpectSameTrees(*child, *otherChild);
    EXPECT_EQ(child == nullptr, otherChild == nullptr) << where;
}

TEST_F(ScreenToolTest, CompiledScreenLoadsAsTheSameDefinitionsAsItsXml)
{
    LoadedBothWays loaded;
    // A failed ASSERT inside the helper returns only from the helper. Without this wrapper the
    // test would go on and use null pointers.
    ASSERT_NO_FATAL_FAILURE(LoadBothWays(kScreen, loaded));
    ComponentInstantiationDefinition const* fromXml = loaded.fromXml.get();
    ComponentInstantiationDefinition const* fromBinary = loaded.fromBinary.get();
    ExpectSameTrees(*fromXml, *fromBinary);
    // The fixture exercises what it claims to: nine typed values and a colour per SKU.
    ComponentInstantiationDefinition const* panel = fromBinary->GetFirstChild();
    ASSERT_NE(nullptr, panel);
    // The panel has ten property elements, and unknownProperty is not loaded, which leaves nine.
    // The "alpha" inside the pressed state belongs to that state's own map and is not counted
    // here.
    EXPECT_EQ(9u, panel->GetLoadedProperties().GetCount());
    EXPECT_EQ(1280, fromBinary->GetWorkspaceSize().x);
}

TEST_F(ScreenToolTest, WritesTheFormatsExampleAnimationMapByteForByte)
{
    // The node is built by calls instead of from XML, so the bytes do not depend on the XML
    // reader: one animation with one bool track and one keyframe.
    ComponentInstantiationDefinition node;
    ComponentInstantiationAnimation* fade = node.AddAnimation(AsciiString("fade"), AsciiString("phone"));
    ComponentInstantiationAnimation::KeyFrameType<bool> keyframe;
    keyframe.SetTimeMillis(500);
    keyframe.SetValue(true);
    fade->GetOrCreateTrack<bool>(AsciiString("enabled")).AddKeyframe(keyframe);
    ScreenFileWriter writer(node);
    DataStreamWriter stream(256, Endian::ENDIANNESS_BIG);
    writer.WriteAnimationMap(stream, node);

    // Numbers are written high byte first, so the keyframe's 500 milliseconds appear as 0, 0,
    // 0x01, 0xF4. A name is preceded by a length that includes its zero bytes: both "fade", with
    // four letters and four zeros, and "enabled", with seven letters and one zero, have length 8.
    std::vector<u8> expected = {0x55, 0x49, 0x41, 0x4D, 0x55, 0x49, 0x41, 0x42, 0, 0, 0, 1, 0x55, 0x53, 0x41, 0x4D,
                                0, 0, 0, 8, 'f', 'a', 'd', 'e', 0, 0, 0, 0, 0, 0, 0, 1,
                                0x55, 0x49, 0x53, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 1, 0x55, 0x49, 0x41, 0x54, 0, 0, 0, 8, 'e', 'n', 'a', 'b', 'l', 'e', 'd', 0,
                                0, 0, 0, 1, 0x55, 0x49, 0x4B, 0x47, 0, 0, 0x01, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                0, 0, 0, 0};
    for (int list = 0; list < 9; ++list)
        expected.insert(expected.end(), {0, 0, 0, 0});
    expected.insert(expected.end(), {0x55, 0x49, 0x41, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0x49, 0x4D, 0x45});
    // Checks the table itself before it is used, so a slip in it is not taken for a fault of the
    // writer: 104 bytes in the first list, 36 from the nine rounds of the loop and 20 at the end
    // make 160.
    ASSERT_EQ(160u, expected.size());
    EXPECT_EQ(expected, std::vector<u8>(stream.GetData(), stream.GetData() + stream.GetSize()));
}

TEST_F(ScreenToolTest, DumpListsTheComponentsOfACompiledScreen)
{
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(ScreenTool::Compile(kScreen, bytes, error)) << error;
    std::ostringstream out;
    ASSERT_TRUE(ScreenTool::Dump(bytes, out, error)) << error;
    std::string text = out.str();
    // The screen itself is counted first, so the panel is component 1 and its parent is 0.
    EXPECT_NE(std::string::npos, text.find("component 1 id \"panel\" type ScreenToolWidget parent 0")) << text;
    EXPECT_NE(std::string::npos, text.find("binding layerName = @(player).name")) << text;
    // Half a file still starts like a proper one, so the refusal has to come from noticing that
    // the data ends too early.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(ScreenTool::Dump(bytes, out, error));
}

TEST_F(ScreenToolTest, RefusesAnXmlFileThatIsNotAScreen)
{
    std::vector<unsigned char> bytes;
    std::string error;
    // This is well-formed XML whose component has no type, while the second input below is not XML
    // at all.
    EXPECT_FALSE(ScreenTool::Compile("<screen><component Id=\"untyped\"/></screen>", bytes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ScreenTool::Compile("not xml", bytes, error));
}

TEST_F(ScreenToolTest, CommandLineAnswersHelpAndRefusesIncompleteCommandsAndUnknownSkus)
{
    // No a.uiscreen is made, so the dump rows show that arguments are checked before the file is
    // opened, which would otherwise end with 1. The last three rows hold rules for SKUs: the
    // primary must be one of those given, the name after a colon must be known, and PHONE repeats
    // phone because case does not count.
    struct Case
    {
        std::vector<char const*> arguments;
        int exitCode;
    } const cases[] = {{{"screentool", "--help"}, 0},
                       {{"screentool"}, 2},
                       {{"screentool", "compile", "a.xml"}, 2},
                       {{"screentool", "compile", "a.xml", "b.uiscreen"}, 2},
                       {{"screentool", "dump", "a.uiscreen", "--sku"}, 2},
                       {{"screentool", "dump", "a.uiscreen", "--bogus"}, 2},
                       {{"screentool", "dump", "a.uiscreen", "--sku", "phone", "--primary", "tablet"}, 2},
                       {{"screentool", "dump", "a.uiscreen", "--sku", "tablet:fone"}, 2},
                       {{"screentool", "dump", "a.uiscreen", "--sku", "phone", "--sku", "PHONE"}, 2}};
    for (Case const& c : cases)
    {
        std::ostringstream out;
        std::ostringstream err;
        std::vector<char*> argv;
        for (char const* argument : c.arguments)
            argv.push_back(const_cast<char*>(argument));
        EXPECT_EQ(c.exitCode, ScreenTool::Run(static_cast<int>(argv.size()), argv.data(), out, err)) << c.arguments.back();
        // Covers both directions at once: success writes nothing to the error stream, and failure
        // has to write something.
        EXPECT_EQ(c.exitCode == 0, err.str().empty()) << c.arguments.back();
    }
}

// The keyframes stand out of time order, times are given both in milliseconds and in seconds, one
// property is written in capitals, and two events share one moment. The text expected in the test
// below has to follow any change made here.
char const* const kAnimatedScreen = R"(<screen Id="animated">
  <component type="ScreenToolWidget" Id="panel">
    <animation name="show" loop="forever" nextAnimation="idle" hasGhostFrame="true">
      <keyframe timeMillis="500">
        <keyframeValue property="alpha" value="0.25" interpolation="EaseInQuad"/>
        <keyframeValue property="tint" value="~~GHOST~~"/>
        <keyframeValue property="layerName" value="~~ghost~~"/>
        <ghostKeyframe property="alpha" interpolation="Snap"/>
      </keyframe>
      <keyframe time="0"><keyframeValue property="ALPHA" value="1"/><keyframeValue property="flags" value="0x10"/></keyframe>
      <keyframe time="1.5"><keyframeValue property="enabled" value="false"/><keyframeValue property="spin" value="0,0,90"/></keyframe>
      <keyframeEvent timeMillis="250" type="sound" param="ding"/>
      <keyframeEvent timeMillis="250"><command name="EnableComponent"><parameter value="this"/></command></keyframeEvent>
    </animation>
  </component>
</screen>)";

/// Each track as "name:type:ghost-curve[time/curve/value ...]", ordered by name since the binary
/// form groups tracks by value type, and each event keyframe as "time:command(parameters)...", in
/// stored order.
std::string DescribeAnimation(ComponentInstantiationAnimation const& animation)
{
    std::string text = "loop " + std::to_string(animation.m_loopCount) + " next " +
                       animation.m_nextAnimationName.GetValue()._GetPtr() + " ghost " +
                       std::to_string(animation.m_ghostFrame) + "\n";
    std::vector<std::string> tracks;
    for (auto const& entry : animation.GetTracks())
    {
        ComponentInstantiationAnimation::GenericKeyFrameTrack const& track = *entry.second;
        // The type and the curves are shown as numbers, so renumbering either enum changes the
        // text the test expects.
        std::string line = std::string(entry.first.GetValue()._GetPtr()) + ":" + std::to_string(track.GetPropertyType()) +
                           ":" + std::to_string(track.GetGhostInterpolation()) + "[";
        for (u32 index = 0; index < track.GetNumKeyframes(); ++index)
        {
            ComponentInstantiationAnimation::GenericKeyFrameType const& keyframe = track.GetKeyframe(index);
            line += std::to_string(keyframe.GetTimeMillis()) + "/" + std::to_string(keyframe.GetInterpolation()) + "/" +
                    keyframe.ToString()._GetPtr() + " ";
        }
        tracks.push_back(line + "]\n");
    }
    // Sorting whole lines takes the map's order out of the comparison. The keyframes within a line
    // keep their stored order, so a writer that reorders them is caught.
    std::sort(tracks.begin(), tracks.end());
    for (std::string const& line : tracks)
        text += line;
    for (ComponentInstantiationAnimation::KeyframeEvent const& keyframe : animation.GetKeyframeEvents())
    {
        text += std::to_string(keyframe.GetTimeMillis()) + ":";
        for (UIEventCommand const& command : keyframe.GetCommands())
        {
            text += std::string(command.GetName().GetValue()._GetPtr()) + "(";
            for (auto const& parameter : command.GetParameters())
                text += std::string(parameter.GetValue()._GetPtr()) + ",";
            text += ")";
        }
        text += "\n";
    }
    return text;
}

TEST_F(ScreenToolTest, CompiledAnimationsCarryTheirKeyframesAndEvents)
{
    LoadedBothWays loaded;
    ASSERT_NO_FATAL_FAILURE(LoadBothWays(kAnimatedScreen, loaded));
    ComponentInstantiationDefinition const* fromXml = loaded.fromXml.get();
    ComponentInstantiationDefinition const* fromBinary = loaded.fromBinary.get();

    ComponentInstantiationAnimation const* xmlAnimation = nullptr;
    ComponentInstantiationAnimation const* binaryAnimation = nullptr;
    // The animation element names no SKU, yet the animation is found under phone, the primary one.
    ASSERT_TRUE(fromXml->GetFirstChild()->FindAnimation(AsciiString("show"), AsciiString("phone"), xmlAnimation));
    ASSERT_TRUE(fromBinary->GetFirstChild()->FindAnimation(AsciiString("show"), AsciiString("phone"), binaryAnimation));
    // Some values change form on the way: loop "forever" becomes -1, time "1.5" becomes 1500 and
    // 0x10 becomes 16. "ALPHA" joins the track of "alpha", whose keyframes stay in source order,
    // 500 before 0. The sound event turns into a PlaySound command with "ding" as its parameter
    // and shares one line with EnableComponent, since both are at 250.
    std::string const expected = DescribeAnimation(*xmlAnimation);
    // The XML reader's own result, so that the comparison below compares something.
    EXPECT_EQ("loop -1 next idle ghost 1\n"
              "alpha:5:3[500/14/0.25 0/0/1 ]\n"
              "enabled:1:0[1500/0/False ]\n"
              "flags:10:0[0/0/16 ]\n"
              "layerName:2:0[500/0/~~ghost~~ ]\n"
              "spin:6:0[1500/0/0,0,90 ]\n"
              "tint:8:0[500/0/~~GHOST~~ ]\n"
              "250:PlaySound(ding,)EnableComponent(this,)\n",
              expected);
    EXPECT_EQ(expected, DescribeAnimation(*binaryAnimation));
}

} // namespace

/*
 * Builds small screen files in memory, loads them and checks the component node that results: its
 * animations, events, states, bindings and properties. Load writes the framing around one
 * component, and each test's callback writes the words in between. Those words are read strictly
 * in order, so one missing or extra word shifts everything after it. SKUs appear in the file as
 * indexes into the header's list, here 0 for phone and 1 for tablet.
 */
#include "definitions/properties/LoadedProperty.h"
#include "ui/UITestSupport.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/screenfiles/ScreenFileBuilder.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Vantle;
using namespace Vantle::QuoinUI;
using namespace Vantle::QuoinUI::Serialization;
using ScreenFileTestSupport::ScreenFileBuilder;

namespace
{

const u32 kParserTestVersion = 0x01011101u;
typedef ComponentInstantiationAnimation Animation;

/// A screen whose one component has no properties; `body` writes its animation map and lists.
class SerializedComponentLoadedDataParserTest : public UITestSupport::UIFixture
{
protected:
    // The SKUs are registered before any load, under the same names that Load writes into the
    // header.
    void SetUp() override
    {
        UIFixture::SetUp();
        UsePhoneAndTabletSkus("phone");
    }

    // The callback must write everything after the map tag: the rest of the property map if the
    // tag calls for one, the animation map, then events, states and bindings. The node is returned
    // even when loading fails, so callers check m_result first. The reference is valid until the
    // next Load replaces the root.
    ComponentInstantiationDefinition& Load(std::function<void(ScreenFileBuilder&)> const& body,
                                           u32 mapTag = 0x53504D45u)
    {
        ScreenFileBuilder file;
        file.Header(kParserTestVersion, {"phone", "tablet"}, {"Component"}).U(0x434F4D50u).U(1);
        // Parent -1 makes this component the root, and type 0 picks the only type name in the
        // header.
        file.ComponentStart("only", -1, 0).U(mapTag);
        body(file);
        file.U(0xCF980001u).U(0x55495345u);
        // The reader is given a pointer into this buffer, so the buffer has to live until loading
        // is done.
        std::vector<u8> bytes = file.Bytes();
        m_root.reset(new ComponentInstantiationDefinition());
        SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
        m_result = SerializedScreenFileLoader::LoadFromSerializedData(*m_root, reader);
        return *m_root;
    }

    std::unique_ptr<ComponentInstantiationDefinition> m_root;
    SerializedScreenFileLoader::Result m_result = SerializedScreenFileLoader::SCREENFILERESULT_OK;
};

/// The format's example: animation fade for SKU 0 setting the bool enabled true at 500 ms.
void FadeAnimationMap(ScreenFileBuilder& file)
{
    file.U(0x5549414Du).U(0x55494142u).U(1).U(0x5553414Du).S("fade").U(1);
    file.U(0x55495342u).U(0).U(0).U(0).S("").U(0).U(1).U(0x55494154u).S("enabled").U(1);
    file.U(0x55494B47u).U(500).U(0).U(0).U(1).U(0);
    // The bool list with its one track comes first in the record; these are the other nine track
    // lists, all empty.
    for (int list = 0; list < 9; ++list)
        file.U(0);
    // The event track follows the lists and has no keyframes, so the animation ends up with no
    // keyframe events.
    file.U(0x55494154u).U(0).U(0).U(0).U(0x55494D45u);
}

TEST_F(SerializedComponentLoadedDataParserTest, TheExampleAnimationMapBecomesOneBoolTrack)
{
    ComponentInstantiationDefinition& node = Load([](ScreenFileBuilder& file) {
        FadeAnimationMap(file);
        // No events, no states and no bindings.
        file.U(0).U(0).U(0);
    });
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, m_result);
    Animation const* fade = nullptr;
    // The lookup ignores case, while the stored name keeps the file's spelling, as the next check
    // shows.
    ASSERT_TRUE(node.FindAnimation(AsciiString("FADE"), AsciiString("phone"), fade));
    EXPECT_STREQ("fade", fade->m_name.GetValue()._GetPtr());
    EXPECT_EQ(0, fade->m_loopCount);
    ASSERT_EQ(1u, fade->GetTracks().size());
    Animation::GenericKeyFrameTrack const& track = *fade->GetTracks()[0].second;
    EXPECT_STREQ("enabled", track.GetPropertyName().GetValue()._GetPtr());
    ASSERT_EQ(1u, track.GetNumKeyframes());
    auto const& keyframe = static_cast<Animation::KeyFrameType<bool> const&>(track.GetKeyframe(0));
    EXPECT_EQ(500u, keyframe.GetTimeMillis());
    EXPECT_TRUE(keyframe.GetValue());
    EXPECT_FALSE(keyframe.IsGhost());
    EXPECT_TRUE(fade->GetKeyframeEvents().empty());
}

TEST_F(SerializedComponentLoadedDataParserTest, OlderRecordsKeyframesAndOddValuesReadAsTheFormatSays)
{
    ComponentInstantiationDefinition& node = Load([](ScreenFileBuilder& file) {
        file.U(0x5549414Du).U(0x55494142u).U(2);
        // An entry whose only record names an unknown SKU: the name stays, with no animations.
        file.U(0x5553414Du).S("gone").U(1).U(0x55495342u).U(5).U(0).U(0).S("").U(0);
        // This record has ten lists, one more than the older one below. It must be complete
        // although its SKU index 5 is beyond the two in the header, because the reader has to pass
        // over it to reach the next entry.
        for (int list = 0; list < 10; ++list)
            file.U(0);
        file.U(0x55494154u).U(0).U(0).U(0);
        // A "UISA" record (no unsigned int list) for tablet with an int track of two "UIKF"
        // keyframes, one with curve 39, then a colour track and two event keyframes at 500 ms.
        file.U(0x5553414Du).S("spin").U(1).U(0x55495341u).U(1).U(0).I(-1).S("next").U(1);
        // Six empty lists, then the int list, the colour list and one empty list make the nine of
        // this older record.
        for (int list = 0; list < 6; ++list)
            file.U(0);
        file.U(1).U(0x55494154u).S("layer").U(2);
        // These older keyframes hold time, curve and value, with no ghost word between. The 5
        // after the last keyframe belongs to the track and is read back as its ghost
        // interpolation.
        file.U(0x55494B46u).U(0).U(38).I(3).U(0x55494B46u).U(250).U(39).I(-4).U(5);
        // Channels are floats in the order red, green, blue, alpha. The fraction is cut off, so
        // 255.9 becomes 0xFF and the colour is 0xFFFF0080.
        file.U(1).U(0x55494154u).S("tint").U(1).U(0x55494B47u).U(0).U(0).U(1).F(255.9f).F(0.0f).F(128.0f).F(255.0f).U(0);
        file.U(0);
        file.U(0x55494154u).U(0).U(2);
        // Both keyframes have the same time and must both be kept, in file order, so index 1 below
        // is the one with Hide.
        for (int keyframe = 0; keyframe < 2; ++keyframe)
        {
            file.U(0x55494B47u).U(500).U(0).U(0).U(0x45565448u).S("").U(1);
            file.U(0x55494543u).S(keyframe == 0 ? "PlaySound" : "Hide").Strings({"a", "b"}).U(0).U(0x55494546u);
            file.U(0x45565446u);
        }
        file.U(0).U(0x55494D45u);
        file.U(0).U(0).U(0);
    });
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, m_result);
    ComponentInstantiationDefinition::SkuAnimationMap const* gone = nullptr;
    ASSERT_TRUE(node.FindSkuAnimationMap(AsciiString("gone"), gone));
    EXPECT_EQ(0u, gone->GetCount());

    Animation const* spin = nullptr;
    ASSERT_TRUE(node.FindAnimation(AsciiString("spin"), AsciiString("tablet"), spin));
    EXPECT_EQ(-1, spin->m_loopCount);
    EXPECT_STREQ("next", spin->m_nextAnimationName.GetValue()._GetPtr());
    EXPECT_EQ(1u, spin->m_ghostFrame);
    ASSERT_EQ(2u, spin->GetTracks().size());
    // The cast is unchecked and relies on the order of the tracks, which follows the order of the
    // lists: int before colour.
    auto const& layer = static_cast<Animation::KeyFrameTrack<int> const&>(*spin->GetTracks()[0].second);
    ASSERT_EQ(2u, layer.GetNumKeyframes());
    EXPECT_EQ(38, layer.GetKeyframes()[0].GetInterpolation());
    // Curve 38 is kept as it is, but 39 comes back as -1.
    EXPECT_EQ(-1, layer.GetKeyframes()[1].GetInterpolation());
    EXPECT_EQ(-4, layer.GetKeyframes()[1].GetValue());
    EXPECT_EQ(5, layer.GetGhostInterpolation());
    auto const& tint = static_cast<Animation::KeyFrameTrack<Colour> const&>(*spin->GetTracks()[1].second);
    ASSERT_EQ(1u, tint.GetNumKeyframes());
    EXPECT_EQ(Colour(0xFFFF0080u), tint.GetKeyframes()[0].GetValue());
    EXPECT_TRUE(tint.GetKeyframes()[0].IsGhost());
    ASSERT_EQ(2u, spin->GetKeyframeEvents().size());
    EXPECT_EQ(500u, spin->GetKeyframeEvents()[1].GetTimeMillis());
    ASSERT_EQ(1u, spin->GetKeyframeEvents()[1].GetCommands().size());
    UIEventCommand const& hide = spin->GetKeyframeEvents()[1].GetCommands()[0];
    EXPECT_STREQ("Hide", hide.GetName().GetValue()._GetPtr());
    ASSERT_EQ(2u, hide.GetParameters().size());
    EXPECT_STREQ("b", hide.GetParameters()[1].GetValue()._GetPtr());
}

TEST_F(SerializedComponentLoadedDataParserTest, EventsStatesAndBindingsFillTheNode)
{
    ComponentInstantiationDefinition& node = Load([](ScreenFileBuilder& file) {
        file.U(0x5549414Du).U(0x55494142u).U(0).U(0x55494D45u);
        file.U(3);
        // An event without a name is read to its end and then left out, so its command appears
        // nowhere.
        file.U(0x45565448u).S("").U(1).U(0x55494543u).S("Ignored").U(0).U(0).U(0x55494546u).U(0x45565446u);
        file.U(0x45565448u).S("onTap").U(1).U(0x55494543u).S("First").U(0).U(0).U(0x55494546u).U(0x45565446u);
        // ONTAP is the same event as onTap, and the later one replaces it with an empty command
        // list instead of adding to it.
        file.U(0x45565448u).S("ONTAP").U(0).U(0x45565446u);
        file.U(2);
        file.U(0x53504353u).S("pressed").I(1).I(2).U(0x53504D45u);
        // States also match in any case and the last one wins, so the location is 3, 4 and not 1,
        // 2.
        file.U(0x53504353u).S("Pressed").I(3).I(4).U(0x53504D45u);
        file.U(1).U(0x44534248u).S("layerName").S("@(player).name").U(0);
    });
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, m_result);
    ASSERT_EQ(1u, node.GetEvents().GetCount());
    EXPECT_TRUE(node.GetEvents().Begin()->second.empty());
    ASSERT_EQ(1u, node.GetStates().GetCount());
    EXPECT_EQ(3, node.GetStates().Begin()->second.m_location.x);
    EXPECT_EQ(4, node.GetStates().Begin()->second.m_location.y);
    ASSERT_NE(nullptr, node.GetDataBindings().Get());
    ASSERT_EQ(1u, node.GetDataBindings()->GetBindings().size());
    // The source name is the part between the brackets of "@(player).name".
    EXPECT_STREQ("player", node.GetDataBindings()->GetBindings().begin()->second.GetSourceName()._GetPtr());
}

TEST_F(SerializedComponentLoadedDataParserTest, PropertyEntriesKeepTheLastValuePerSkuAndNeedOne)
{
    ComponentInstantiationDefinition& node = Load(
        [](ScreenFileBuilder& file) {
            // "SPMC": nine sections, the int section followed directly by the colour section.
            file.Section(3);
            // After the default value 0 come two SKU values, both for index 1: first true, then
            // false. The later one wins, so tablet ends up false with a single entry.
            file.S("enabled").U(0x0007DEE1u).U(0xFFFFFFFFu).U(0).U(2).U(1).U(1).U(1).U(0).U(0);
            // SKU index 9 does not exist, so its value is dropped, yet the property itself is
            // still created.
            file.S("visible").U(0x0007DEE1u).U(0xFFFFFFFFu).U(1).U(1).U(9).U(1).U(0);
            // With a default but no SKU values at all, no property is created.
            file.S("updating").U(0x0007DEE1u).U(0xFFFFFFFFu).U(1).U(0).U(0);
            file.U(0x0007FFF1u);
            // One bool section, these six, the colour section and a last empty one make nine.
            for (int section = 0; section < 6; ++section)
                file.EmptySection();
            file.Section(1).S("tint").U(0x0007DEE1u).U(0xFFFFFFFFu).F(0).F(0).F(0).F(0).U(1).U(0);
            // The channels 255, 128, 0 and 255 give the colour 0xFFFF8000.
            file.F(255.0f).F(128.0f).F(0.0f).F(255.0f).U(0).U(0x0007FFF1u);
            file.EmptySection();
            FadeAnimationMap(file);
            file.U(0).U(0).U(0);
        },
        0x53504D43u);
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, m_result);
    // SKU values are keyed by the manager's definition object, so the key has to be fetched from
    // there and not built from the name.
    SkuDefinition* tablet = Manager().GetSkuDefinition(AsciiString("tablet"));
    auto const* enabled = static_cast<LoadedProperty<bool> const*>(node.TryGetProperty(AsciiString("enabled")));
    ASSERT_NE(nullptr, enabled);
    EXPECT_EQ(1u, enabled->GetSkuValues().GetCount());
    EXPECT_FALSE(*enabled->GetSkuValues().Find(tablet));
    auto const* visible = static_cast<LoadedProperty<bool> const*>(node.TryGetProperty(AsciiString("visible")));
    ASSERT_NE(nullptr, visible);
    EXPECT_TRUE(visible->GetSkuValues().IsEmpty());
    EXPECT_EQ(nullptr, node.TryGetProperty(AsciiString("updating")));
    auto const* tint = static_cast<LoadedProperty<Colour> const*>(node.TryGetProperty(AsciiString("tint")));
    ASSERT_NE(nullptr, tint);
    EXPECT_EQ(Colour(0xFFFF8000u), *tint->GetSkuValues().Find(Manager().GetSkuDefinition(AsciiString("phone"))));
    Animation const* fade = nullptr;
    // Finding the animation shows that the property sections were read to their exact end, since
    // the animation map starts right after them.
    EXPECT_TRUE(node.FindAnimation(AsciiString("fade"), AsciiString("phone"), fade));
}

} // namespace

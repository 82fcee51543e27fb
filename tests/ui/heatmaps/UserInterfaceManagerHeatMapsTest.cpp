// The UI manager's heat maps: the declared maps, switching the recording map, recording held
// touches, and saving and loading the maps through the heat-map file.
#include "ui/UITestSupport.h"

#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "ui/components/UITouchInfo.h"
#include "ui/heatmaps/HeatMapTextureContainer.h"
#include "ui/heatmaps/TouchHeatMap.h"
#include "ui/heatmaps/TouchHeatMapContainer.h"
#include "ui/project/QuoinUIProjectConfiguration.h"

#include <tinyxml.h>

#include <vector>

namespace
{

using namespace Vantle;
using QuoinUI::Analytics::TouchHeatMap;
using UITestSupport::UIFixture;

char const kHeatMapProject[] = R"(<project>
  <projectinfo><name>Test</name><rootPath>ui</rootPath></projectinfo>
  <layers><layer><name>Screens</name><number>9</number><default/></layer></layers>
  <heatmaps>
    <saveFilePath>heat/maps.heat</saveFilePath>
    <heatMap name="menu" width="100" height="300" isDefault="true"/>
    <heatMap name="game" width="0" height="0"/>
    <heatMap name="wide" width="1000" height="64"/>
    <heatMap name="  " width="8" height="8"/>
  </heatmaps>
</project>)";

class UserInterfaceManagerHeatMapsTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        TiXmlDocument document;
        document.Parse(kHeatMapProject);
        QuoinUIProjectConfiguration configuration;
        ASSERT_EQ(0, QuoinUIProjectConfiguration::LoadFromXml(document.FirstChildElement(), configuration));
        Manager().Init(configuration, AsciiString("phone"));
        // Screen pixel p lies on cell p of a 128 x 256 map.
        Manager().SetScreenSize(127.0f, 255.0f);
        ASSERT_TRUE(Manager().SetCurrentHeatMap(AsciiString("menu")));
    }

    static std::vector<u8> Save()
    {
        DataStreamWriter writer(4096, Endian::ENDIANNESS_BIG);
        EXPECT_TRUE(Manager().SaveAllHeatMaps(writer));
        return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
    }

    static bool Load(std::vector<u8> const& bytes)
    {
        DataStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
        return Manager().LoadHeatMaps(reader);
    }

    static UITouchInfo Touch(float fromX, float fromY, float toX, float toY)
    {
        UITouchInfo touch;
        touch.m_touchId = 1;
        touch.m_pressed = 1;
        touch.m_previousPosition = _Vector2<float>(fromX, fromY);
        touch.m_position = _Vector2<float>(toX, toY);
        return touch;
    }
};

TEST_F(UserInterfaceManagerHeatMapsTest, DeclaredMapsAreMadeAtPowerOfTwoSizes)
{
    struct SizeCase
    {
        char const* m_name;
        u32 m_width;
        u32 m_height;
    } const cases[] = {{"menu", 128, 256}, {"game", 128, 128}, {"WIDE", 256, 64}};
    for (SizeCase const& size : cases)
    {
        TouchHeatMap* map = Manager().FindHeatMap(AsciiString(size.m_name));
        ASSERT_NE(nullptr, map) << size.m_name;
        EXPECT_EQ(size.m_width, map->GetBufferWidth()) << size.m_name;
        EXPECT_EQ(size.m_height, map->GetBufferHeight()) << size.m_name;
    }
    EXPECT_EQ(3u, Manager().GetHeatMapContainer()->GetHeatMaps().size()) << "a blank name makes no map";
    EXPECT_EQ(nullptr, Manager().FindHeatMap(AsciiString(" ")));
}

TEST_F(UserInterfaceManagerHeatMapsTest, SwitchingTheCurrentMapStopsOrMovesRecording)
{
    EXPECT_TRUE(Manager().SetCurrentHeatMap(AsciiString("Game")));
    ASSERT_NE(nullptr, Manager().GetCurrentHeatMap());
    EXPECT_STREQ("game", Manager().GetCurrentHeatMap()->GetName()._GetPtr());
    EXPECT_EQ(Manager().GetCurrentHeatMap(), Manager().GetHeatMapTextureContainer().GetHeatMap());
    EXPECT_FALSE(Manager().SetCurrentHeatMap(AsciiString("nowhere")));
    EXPECT_EQ(nullptr, Manager().GetCurrentHeatMap());
    EXPECT_TRUE(Manager().SetCurrentHeatMap(AsciiString("menu")));
    EXPECT_TRUE(Manager().SetCurrentHeatMap(AsciiString("")));
    EXPECT_EQ(nullptr, Manager().GetCurrentHeatMap());
    UITouchInfo const touch = Touch(2.5f, 10.5f, 5.5f, 10.5f);
    Manager().UpdateAnalytics(0.5f, &touch, 1);
    EXPECT_EQ(0.0f, Manager().FindHeatMap(AsciiString("menu"))->GetBufferValue(4, 10)) << "nothing records";
}

TEST_F(UserInterfaceManagerHeatMapsTest, HeldTouchesAddTheFrameTimeAlongTheirPath)
{
    UITouchInfo touches[2] = {Touch(2.5f, 10.5f, 5.5f, 10.5f), Touch(50.5f, 50.5f, 60.5f, 50.5f)};
    touches[1].m_pressed = 0;
    Manager().GetHeatMapTextureContainer().SetHeatMap(Manager().GetCurrentHeatMap());
    Manager().UpdateAnalytics(0.25f, touches, 2);
    TouchHeatMap const* map = Manager().GetCurrentHeatMap();
    EXPECT_EQ(0.0f, map->GetBufferValue(2, 10));
    for (u32 column = 3; column <= 5; ++column)
        EXPECT_EQ(0.25f, map->GetBufferValue(column, 10)) << column;
    EXPECT_EQ(0.0f, map->GetBufferValue(55, 50)) << "a released touch records nothing";
    EXPECT_TRUE(Manager().GetHeatMapTextureContainer().IsDirty());
}

TEST_F(UserInterfaceManagerHeatMapsTest, LoadingReplacesTheCurrentMapByTheLoadedOne)
{
    UITouchInfo const touch = Touch(7.5f, 7.5f, 7.5f, 7.5f);
    Manager().UpdateAnalytics(1.0f, &touch, 1);
    Manager().GetHeatMapContainer()->GetMetadata()["build"] = "nightly";
    std::vector<u8> const saved = Save();
    TouchHeatMap* before = Manager().GetCurrentHeatMap();
    Manager().UpdateAnalytics(1.0f, &touch, 1);
    EXPECT_EQ(2.0f, before->GetBufferValue(7, 7));

    ASSERT_TRUE(Load(saved));
    TouchHeatMap* after = Manager().GetCurrentHeatMap();
    ASSERT_NE(nullptr, after);
    EXPECT_STREQ("menu", after->GetName()._GetPtr());
    EXPECT_EQ(1.0f, after->GetBufferValue(7, 7));
    EXPECT_EQ(after, Manager().FindHeatMap(AsciiString("menu")));
    EXPECT_EQ(after, Manager().GetHeatMapTextureContainer().GetHeatMap());
    EXPECT_EQ("nightly", Manager().GetHeatMapContainer()->GetMetadata()["build"].asString());
    EXPECT_EQ(3u, Manager().GetHeatMapContainer()->GetHeatMaps().size());
}

TEST_F(UserInterfaceManagerHeatMapsTest, ADamagedFileChangesNothing)
{
    std::vector<u8> saved = Save();
    TouchHeatMap* current = Manager().GetCurrentHeatMap();
    TouchHeatMap* game = Manager().FindHeatMap(AsciiString("game"));
    for (size_t length : {size_t(0), size_t(19), saved.size() / 2, saved.size() - 1})
    {
        std::vector<u8> const cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(Load(cut)) << length;
    }
    EXPECT_EQ(current, Manager().GetCurrentHeatMap());
    EXPECT_EQ(game, Manager().FindHeatMap(AsciiString("game")));
}

TEST_F(UserInterfaceManagerHeatMapsTest, SavesNeedAPath)
{
    EXPECT_FALSE(Manager().SaveAllHeatMaps(AsciiString("")));
    EXPECT_FALSE(Manager().LoadHeatMaps(AsciiString(" \t\r\n")));
    EXPECT_EQ(-1, Manager().RequestFromComms(AsciiString("p"), AsciiString("q"), Delegate<void(int, char const*)>()));
}

} // namespace

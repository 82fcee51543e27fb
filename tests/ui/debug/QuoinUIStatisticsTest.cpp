// The UI statistics: the layer maxima kept without an editor, and the performance report's
// fields, its counting, its sending and its rebuilding when an editor connects.
#include "ui/UITestSupport.h"
#include "ui/debug/IQuoinUIStatisticsHost.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/heatmaps/TouchHeatMap.h"
#include "ui/heatmaps/TouchHeatMapContainer.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

/// An editor connection that keeps what it is sent; components whose id starts with "tex" show
/// the texture named by the rest of the id, 2048 bytes each.
class RecordingStatisticsHost : public IQuoinUIStatisticsHost
{
public:
    bool IsEditorConnected() override { return m_connected; }
    Component* GetRootComponent() override { return m_root; }
    u32 GetLoadedScreenCount() override { return 3; }
    void SendEditorMessage(std::string const& message) override { m_sent.push_back(message); }
    bool GetShownTexture(Component* component, void const*& identity, u32& byteSize) override
    {
        // The letter after the prefix picks the texture: "texA1" and "texA2" both give the address
        // of m_textureA, while "texB" gives m_textureB. Sharing an address is what makes two
        // components show the same texture.
        AsciiString const& id = component->GetId();
        if (!id.BeginsWith("tex", 3))
            return false;
        m_textureNames.push_back(id.Substring(3, id.GetLength()));
        identity = m_textureNames.back()._GetPtr()[0] == 'A' ? &m_textureA : &m_textureB;
        // 2048 bytes is 2 KB, so the expected textureKB is twice the number of distinct textures.
        byteSize = 2048;
        return true;
    }

    bool m_connected = false;
    Component* m_root = nullptr;
    std::vector<std::string> m_sent;
    std::vector<AsciiString> m_textureNames;
    int m_textureA = 0;
    int m_textureB = 0;
};

// The host is a fixture member and each test makes its own QuoinUIStatistics on it, so the host
// outlives the statistics object that holds its pointer. Tests switch the editor on and off
// through m_connected, which takes effect at the next OnUpdate.
class QuoinUIStatisticsTest : public UIFixture
{
protected:
    RecordingStatisticsHost m_host;
};

TEST_F(QuoinUIStatisticsTest, WithoutAnEditorOnlyTheLayerMaximaAreKept)
{
    QuoinUIStatistics statistics(&m_host);
    // -1 stands for a frame in which no layer was drawn; 0 would be a real layer.
    EXPECT_EQ(-1, statistics.GetHighestDrawLayer());
    // OnDraw feeds the requested maximum and OnDrawLayer the drawn one. They are kept apart: 12
    // was requested here, yet the highest drawn layer is 9, the larger of 4 and 9.
    statistics.OnDraw(12);
    statistics.OnDrawLayer(4);
    statistics.OnDrawLayer(9);
    // A null component has to be accepted, both here without an editor and in the counting test
    // with one.
    statistics.OnComponentDraw(nullptr);
    statistics.OnUpdate();
    // The maxima can still be read after the OnUpdate that ends their frame. The next OnUpdate,
    // with nothing drawn in between, brings the drawn layer back to -1.
    EXPECT_EQ(9, statistics.GetHighestDrawLayer());
    EXPECT_EQ(12, statistics.GetHighestRequestedLayer());
    // Without an editor no report is built at all, so the value is JSON null and not an object
    // full of zeros.
    EXPECT_TRUE(statistics.GetReport().isNull());
    statistics.OnUpdate();
    EXPECT_EQ(-1, statistics.GetHighestDrawLayer());
    EXPECT_TRUE(m_host.m_sent.empty());
}

TEST_F(QuoinUIStatisticsTest, TheReportHasEveryField)
{
    m_host.m_connected = true;
    QuoinUIStatistics statistics(&m_host);
    // This update notices the connection and builds the report, so it must come before the fields
    // are looked up.
    statistics.OnUpdate();
    Json::Value const& report = statistics.GetReport();
    // Each row is a path of two or three member names, and a null third entry ends a path of two.
    // The names are compared exactly, so changing a key in the report means changing it here too.
    char const* const paths[][3] = {
        {"vertBatch", "drawCallCount", nullptr},         {"vertBatch", "shaderSwapCount", nullptr},
        {"quoinUI", "componentCount", nullptr},          {"quoinUI", "componentMemoryFootprint", nullptr},
        {"quoinUI", "texturesLoaded", nullptr},          {"quoinUI", "textureKB", nullptr},
        {"quoinUI", "screenCount", nullptr},             {"quoinUI", "drawLayerCount", nullptr},
        {"quoinUI", "componentDrawCount", nullptr},      {"quoinUI", "componentUpdateCount", nullptr},
        {"quoinUI", "selectedComponentCount", nullptr},  {"selectedEntity", "selectedEntityDebugStr", nullptr},
        {"selectedEntity", "prefabAsset", nullptr},      {"selectedEntity", "prefabReference", "pathTo"},
        {"selectedEntity", "prefabReference", "prefabPtr"}, {"GameCore", "entityFinishLoadingCount", nullptr},
        {"GameCore", "entityDrawCount", nullptr},        {"Scenegraph", "triangleCount", nullptr},
        {"Scenegraph", "opqaueSurfaces", nullptr},       {"Scenegraph", "crowdSurfaces", nullptr},
        {"Scenegraph", "scenegraphCount", nullptr},      {"HeatMap", "Name", nullptr},
        {"HeatMap", "width", nullptr},                   {"HeatMap", "height", nullptr},
        {"HeatMap", "metadata", nullptr},
    };
    for (auto const& path : paths)
    {
        Json::Value const* value = &report;
        for (char const* member : path)
        {
            if (member == nullptr)
                break;
            // Checked before stepping down, because reading a missing member of a const
            // Json::Value gives a null value instead of an error. The assertion thus stops at the
            // first name that is absent.
            ASSERT_TRUE(value->isMember(member)) << path[0] << "/" << path[1];
            value = &(*value)[member];
        }
    }
    // One member is taken off for scenegraphCount, which counts the calls that added figures; the
    // other 15 are the figures themselves.
    EXPECT_EQ(15u, report["Scenegraph"].size() - 1);
    EXPECT_EQ(3u, report["quoinUI"]["screenCount"].asUInt());
}

TEST_F(QuoinUIStatisticsTest, CountersAreSentOnceAndStartAgainEachFrame)
{
    m_host.m_connected = true;
    QuoinUIStatistics statistics(&m_host);
    // Connects the editor. Without this first update the counts below would fall in the time
    // before the report exists. It sends nothing itself, as the single message expected later
    // shows.
    statistics.OnUpdate();
    statistics.OnComponentDraw(nullptr);
    statistics.OnComponentDraw(nullptr);
    statistics.OnUpdateComponent(nullptr);
    QuoinUIStatistics::VertBatchFigures figures;
    figures.m_drawCallCount = 3;
    figures.m_triangleCount = 40;
    statistics.AddVertBatchStatistics(figures);
    // The figures are matched to fields by position, so the distinctive values sit at the ends:
    // the first, 7, must land in triangleCount and the last, 99, in crowdSurfaces.
    u32 const sceneFigures[QuoinUIStatistics::kSceneGraphFigureCount] = {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 99};
    statistics.AddSceneGraphStatistics(sceneFigures);
    Json::Value const& report = statistics.GetReport();
    EXPECT_EQ(2u, report["quoinUI"]["componentDrawCount"].asUInt());
    EXPECT_EQ(1u, report["quoinUI"]["componentUpdateCount"].asUInt());
    // Both sections have a triangleCount of their own: 40 comes from the vertBatch figures and 7
    // from the scene graph, and they are not added together.
    EXPECT_EQ(40u, report["vertBatch"]["triangleCount"].asUInt());
    EXPECT_EQ(7u, report["Scenegraph"]["triangleCount"].asUInt());
    EXPECT_EQ(99u, report["Scenegraph"]["crowdSurfaces"].asUInt());
    EXPECT_EQ(1u, report["Scenegraph"]["scenegraphCount"].asUInt());

    statistics.OnUpdate();
    ASSERT_EQ(1u, m_host.m_sent.size());
    // Position 0 means that the message starts with the prefix; the JSON text follows it.
    EXPECT_EQ(0u, m_host.m_sent[0].find(QuoinUIStatistics::kReportMessagePrefix));
    // The search text includes the JSON writer's spaces around the colon, so a different output
    // style would fail here even with the right count.
    EXPECT_NE(std::string::npos, m_host.m_sent[0].find("\"componentDrawCount\" : 2"));
    // Sending resets the counters, so the next frame starts from 0 and not from 2.
    EXPECT_EQ(0u, statistics.GetReport()["quoinUI"]["componentDrawCount"].asUInt());
    // Two frames with the same figures send one report.
    statistics.OnUpdate();
    // The update before this one sends the zeroed figures, since they differ from the first
    // report. This one has nothing new to send, so the total stays at 2.
    statistics.OnUpdate();
    EXPECT_EQ(2u, m_host.m_sent.size());
    // While suspended, component draws are not counted, although the editor is still connected.
    statistics.SetSuspended(true);
    statistics.OnComponentDraw(nullptr);
    EXPECT_EQ(0u, statistics.GetReport()["quoinUI"]["componentDrawCount"].asUInt());
}

TEST_F(QuoinUIStatisticsTest, ComponentsAndDistinctTexturesAreCountedAfterAReconnect)
{
    Component* root = Make("root");
    Make("texA1", root);
    Make("texA2", root);
    Component* panel = Make("panel", root);
    Make("texB", panel);
    m_host.m_root = root;
    u32 footprint = 0;
    // The walk starts at the root and includes it, so the expected footprint covers all five
    // components: root, texA1, texA2, panel and texB.
    for (Component* component = root; component != nullptr; component = component->GetIterateNext(root))
        footprint += component->GetMemoryFootprint();

    m_host.m_connected = true;
    QuoinUIStatistics statistics(&m_host);
    statistics.OnUpdate();
    Json::Value const& report = statistics.GetReport();
    EXPECT_EQ(5u, report["quoinUI"]["componentCount"].asUInt());
    EXPECT_EQ(footprint, report["quoinUI"]["componentMemoryFootprint"].asUInt());
    // Three components show textures, but texA1 and texA2 share one, which leaves 2 distinct
    // textures and 2 x 2048 bytes = 4 KB.
    EXPECT_EQ(2u, report["quoinUI"]["texturesLoaded"].asUInt());
    EXPECT_EQ(4u, report["quoinUI"]["textureKB"].asUInt());

    Make("texB2", panel);
    // An ordinary update does not walk the tree again, so the new component is missing from the
    // count until the report is rebuilt.
    statistics.OnUpdate();
    EXPECT_EQ(5u, statistics.GetReport()["quoinUI"]["componentCount"].asUInt()) << "no change reported yet";
    m_host.m_connected = false;
    // The disconnected state must be seen by an update of its own. Setting the flag to false and
    // back to true between two updates would go unnoticed, and the count would stay at 5.
    statistics.OnUpdate();
    EXPECT_FALSE(statistics.IsEnabled());
    m_host.m_connected = true;
    // Reconnecting rebuilds the report from the tree, which now holds six components.
    statistics.OnUpdate();
    EXPECT_EQ(6u, statistics.GetReport()["quoinUI"]["componentCount"].asUInt());
}

TEST_F(QuoinUIStatisticsTest, TheHeatMapPartFollowsTheCurrentMap)
{
    QuoinUI::Analytics::TouchHeatMapContainer container;
    container.GetMetadata()["session"] = 7;
    QuoinUI::Analytics::TouchHeatMap map(AsciiString("menu"), 64, 32);
    QuoinUIStatistics statistics(&m_host);
    // Given while the statistics are disabled, so this map does not reach a report. That is why
    // the map is asked for again once the editor is connected.
    statistics.OnTouchHeatMapChanged(&container, &map);
    EXPECT_FALSE(statistics.RequiresCurrentHeatMap()) << "not enabled yet";
    m_host.m_connected = true;
    statistics.OnUpdate();
    EXPECT_TRUE(statistics.RequiresCurrentHeatMap());
    // With no current map the name is empty and the sizes are 0, but the metadata still appears
    // because it belongs to the container and not to the map.
    statistics.OnTouchHeatMapChanged(&container, nullptr);
    Json::Value const& heatMap = statistics.GetReport()["HeatMap"];
    EXPECT_EQ("", heatMap["Name"].asString());
    EXPECT_EQ(0, heatMap["width"].asInt());
    EXPECT_EQ(7, heatMap["metadata"]["session"].asInt());
    statistics.OnTouchHeatMapChanged(&container, &map);
    EXPECT_EQ("menu", statistics.GetReport()["HeatMap"]["Name"].asString());
    EXPECT_EQ(64, statistics.GetReport()["HeatMap"]["width"].asInt());
    EXPECT_EQ(32, statistics.GetReport()["HeatMap"]["height"].asInt());
    // A heat map change received while enabled satisfies the request, so the caller need not
    // supply the map again.
    EXPECT_FALSE(statistics.RequiresCurrentHeatMap());
}

} // namespace

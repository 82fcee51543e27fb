/*
 * Follows render statistics from the drawing code to a viewer. Values added to a
 * RenderingStatisticData gather in named sections, and the end of a frame sends them through the
 * ReportingManager to the targets registered under the same name. The manager is a singleton, so
 * the fixture destroys it before and after each test to keep registrations from leaking across.
 */
#include "renderer/RenderingStatisticData.h"

#include "core/runtime/ReportTarget.h"
#include "core/runtime/ReportingManager.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
typedef Vantle::Profiling::Internal::ReportingManager Manager;
using Vantle::AsciiString;
using Vantle::Renderer::RenderingStatisticData;

/// Keeps every record a viewer of the statistics receives.
class RecordingTarget : public Vantle::Profiling::Internal::ReportTarget
{
public:
    Vantle::Component* GetDisplayComponent() override { return nullptr; }
    void ReleaseDisplayComponent(Vantle::Component*) override {}
    void ReceiveRecord(unsigned int, AsciiString const& key, Json::Value const& record) override
    {
        m_records.emplace_back(key._GetPtr(), record);
    }

    std::vector<std::pair<std::string, Json::Value>> m_records;
};

class RenderingStatisticDataTest : public ::testing::Test
{
protected:
    void SetUp() override { Manager::Destroy(); }
    void TearDown() override { Manager::Destroy(); }
};

TEST_F(RenderingStatisticDataTest, ViewerGetsBuildInfoThenEachSectionOncePerFrame)
{
    RenderingStatisticData stats;
    RecordingTarget target;
    Manager::GetInstance()->AddReportTarget("RenderingStatisticData", &target);
    // The first frame end after registration delivers the build information and turns IsViewed on.
    Manager::PerformEndFrameActions();
    ASSERT_EQ(target.m_records.size(), 1u);
    EXPECT_EQ(target.m_records[0].first, "BuildInfo");
    EXPECT_EQ(target.m_records[0].second["configuration"].asString(), "release");
    EXPECT_EQ(target.m_records[0].second["target"].asString(), "Win32");
    EXPECT_TRUE(stats.IsViewed());
    target.m_records.clear();

    // Two layers of one batch share its section.
    stats.Add(AsciiString("GameBatch"), "Triangles", 2);
    stats.Add(AsciiString("GameBatch"), "DrawCalls", 1);
    stats.Add(AsciiString("GameBatch"), "Triangles", 4);
    stats.Add(AsciiString("GameBatch"), "DrawCalls", 1);
    // Added last but delivered first, so the sections do not arrive in the order they were added.
    stats.Add(AsciiString("Alpha"), "DrawCalls", 3);
    Manager::PerformEndFrameActions();
    ASSERT_EQ(target.m_records.size(), 2u);
    EXPECT_EQ(target.m_records[0].first, "Alpha");
    EXPECT_EQ(target.m_records[1].first, "GameBatch");
    // Values under one key are summed: 2 + 4 triangles and 1 + 1 draw calls.
    EXPECT_EQ(target.m_records[1].second["Triangles"].asInt(), 6);
    EXPECT_EQ(target.m_records[1].second["DrawCalls"].asInt(), 2);
    EXPECT_EQ(stats.GetSection(AsciiString("GameBatch")), nullptr);

    // Sections are gone once sent, so a frame in which nothing was added delivers no records.
    target.m_records.clear();
    Manager::PerformEndFrameActions();
    EXPECT_TRUE(target.m_records.empty());
    // The target is a local that dies before TearDown destroys the manager, so it must be
    // unregistered here.
    Manager::GetInstance()->RemoveReportTarget("RenderingStatisticData", &target);
}

TEST_F(RenderingStatisticDataTest, WithoutAViewerDrawingCodeIsToldNotToCollect)
{
    RenderingStatisticData stats;
    Manager::PerformEndFrameActions();
    EXPECT_FALSE(stats.IsViewed());
}

} // namespace

#pragma once

#include "core/base/Types.h"

#include <json/value.h>

namespace Vantle
{

class Component;
class IQuoinUIStatisticsHost;

namespace QuoinUI
{
namespace Analytics
{
class TouchHeatMap;
class TouchHeatMapContainer;
} // namespace Analytics
} // namespace QuoinUI

/// Per-frame figures of the UI and the renderer, gathered into one JSON performance report that
/// goes to a connected UI editor whenever it changes. Also tracks the highest draw layer of the
/// last frame. Gathering happens only while an editor is connected. Main thread only.
class QuoinUIStatistics
{
public:
    /// The counts a 2D vertex batch reports for one frame.
    struct VertBatchFigures
    {
        u32 m_drawCallCount = 0;
        u32 m_triangleCount = 0;
        u32 m_vertexCount = 0;
        u32 m_shaderSwapCount = 0;
    };
    /// The scene graph's consecutive statistics, in report order.
    static constexpr u32 kSceneGraphFigureCount = 15;
    /// The message that opens a report sent to the editor.
    static char const* const kReportMessagePrefix;

    /// The host is not owned and outlives the statistics.
    explicit QuoinUIStatistics(IQuoinUIStatisticsHost* host);

    i32 GetHighestDrawLayer() const { return m_highestDrawLayer; }
    i32 GetHighestRequestedLayer() const { return m_highestRequestedLayer; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetSuspended(bool suspended) { m_suspended = suspended ? 1 : 0; }
    Json::Value const& GetReport() const { return m_report; }

    /// Once per UI update: the frame's layer maxima become the last frame's, then `Reset`.
    void OnUpdate();
    /// A layer the manager is asked to draw.
    void OnDraw(i32 layerNumber);
    /// A component draw layer actually drawn.
    void OnDrawLayer(i32 layerIndex);
    void OnComponentDraw(Component* component);
    void OnUpdateComponent(Component* component);
    void AddVertBatchStatistics(VertBatchFigures const& figures);
    void AddSceneGraphStatistics(u32 const (&figures)[kSceneGraphFigureCount]);
    /// A component gained or lost a child: the tree is counted again.
    void OnSceneGraphChanged() { m_sceneChanged = 1; }
    void OnTouchHeatMapChanged(QuoinUI::Analytics::TouchHeatMapContainer const* container,
                               QuoinUI::Analytics::TouchHeatMap const* heatMap);
    /// The manager should pass its current heat map after `OnUpdate`.
    bool RequiresCurrentHeatMap() const { return m_enabled != 0 && m_heatMapPending != 0; }

    void CountComponents(Component* root);
    void RebuildJson();
    void SendPerformanceReportMessage();
    void Reset();

private:
    bool IsCounting() const { return m_enabled != 0 && m_suspended == 0; }
    static void Add(Json::Value* counter, u32 amount);
    static void Zero(Json::Value* counter);

    /// Not owned.
    IQuoinUIStatisticsHost* m_host;
    i32 m_highestDrawLayer;
    i32 m_currentHighestDrawLayer;
    i32 m_highestRequestedLayer;
    i32 m_currentHighestRequestedLayer;
    u8 m_enabled;
    u8 m_rebuildPending;
    u8 m_sceneChanged;
    u8 m_heatMapPending;
    u8 m_suspended;
    Json::Value m_report;
    // Pointers into the report, so hooks update values without looking them up; null until the
    // report is built.
    Json::Value* m_vertBatchDrawCallCount;
    Json::Value* m_vertBatchTriangleCount;
    Json::Value* m_vertBatchVertexCount;
    Json::Value* m_vertBatchShaderSwapCount;
    Json::Value* m_componentCount;
    Json::Value* m_componentMemoryFootprint;
    Json::Value* m_texturesLoaded;
    Json::Value* m_textureKB;
    Json::Value* m_screenCount;
    Json::Value* m_componentDrawCount;
    Json::Value* m_componentUpdateCount;
    Json::Value* m_gameCoreCounters[4];
    Json::Value* m_sceneGraphFigures[kSceneGraphFigureCount];
    Json::Value* m_sceneGraphCount;
    Json::Value* m_heatMapName;
    Json::Value* m_heatMapWidth;
    Json::Value* m_heatMapHeight;
    Json::Value* m_heatMapMetadata;
};

} // namespace Vantle

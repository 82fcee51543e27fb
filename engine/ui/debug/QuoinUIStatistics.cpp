/*
 * Gathers UI figures in a JSON tree and sends it as text to a connected editor. The counting
 * methods write through pointers into that tree, so RebuildJson must have run before they have any
 * effect. OnUpdate closes a period: it keeps the highest layers seen, then Reset sends the
 * finished report and clears the per-period counters for the next one. Component, texture and
 * screen totals need a walk over the whole tree, so they are renewed only after a rebuild or a
 * scene change and otherwise keep their last values.
 */
#include "ui/debug/QuoinUIStatistics.h"

#include "ui/components/Component.h"
#include "ui/debug/IQuoinUIStatisticsHost.h"
#include "ui/heatmaps/TouchHeatMap.h"
#include "ui/heatmaps/TouchHeatMapContainer.h"

#include <json/writer.h>

#include <set>
#include <string>

namespace Vantle
{

char const* const QuoinUIStatistics::kReportMessagePrefix = "<performanceReport>";

namespace
{

/// Texture sizes are reported in kilobytes of this many bytes.
const u64 kBytesPerKilobyte = 1024;
/// No layer drawn or requested yet.
const i32 kNoLayer = -1;

// The position is the link: name i labels figures[i] in AddSceneGraphStatistics and
// m_sceneGraphFigures[i], so the order here must match the order in which callers fill their
// array.
char const* const kSceneGraphFigureNames[QuoinUIStatistics::kSceneGraphFigureCount] = {
    "triangleCount",      "vertexCount",         "drawCallCount",       "shaderSwitchCount", "vertexDataInBytes",
    "indexDataInBytes",   "vertexDataUploaded",  "indexDataUploaded",   "vertexDataUploads", "indexDataUploads",
    "transparentSurfaces", "opqaueSurfaces",     "skinModelSurfaces",   "binModelSurfaces",  "crowdSurfaces",
};

// The length 4 is repeated in the loop of RebuildJson and has to change together with it and with
// m_gameCoreCounters.
char const* const kGameCoreCounterNames[4] = {
    "entityFinishLoadingCount",
    "entityFirstUpdateCount",
    "entityUpdateCount",
    "entityDrawCount",
};

/// The last report sent: an unchanged report is not sent again.
std::string& LastSentReport()
{
    // One string for the process, so several statistics objects would compare against the same
    // last text.
    static std::string s_lastSent;
    return s_lastSent;
}

} // namespace

// The counters start null because no tree exists yet. The rebuild mark starts set, so the first
// Reset with an editor connected creates the tree and counts the components.
QuoinUIStatistics::QuoinUIStatistics(IQuoinUIStatisticsHost* host)
    : m_host(host), m_highestDrawLayer(kNoLayer), m_currentHighestDrawLayer(kNoLayer),
      m_highestRequestedLayer(kNoLayer), m_currentHighestRequestedLayer(kNoLayer), m_enabled(0), m_rebuildPending(1),
      m_sceneChanged(1), m_heatMapPending(0), m_suspended(0), m_vertBatchDrawCallCount(nullptr),
      m_vertBatchTriangleCount(nullptr), m_vertBatchVertexCount(nullptr), m_vertBatchShaderSwapCount(nullptr),
      m_componentCount(nullptr), m_componentMemoryFootprint(nullptr), m_texturesLoaded(nullptr), m_textureKB(nullptr),
      m_screenCount(nullptr), m_componentDrawCount(nullptr), m_componentUpdateCount(nullptr), m_gameCoreCounters{},
      m_sceneGraphFigures{}, m_sceneGraphCount(nullptr), m_heatMapName(nullptr), m_heatMapWidth(nullptr),
      m_heatMapHeight(nullptr), m_heatMapMetadata(nullptr)
{
}

// Does nothing for a counter that is not built yet. The new value is assigned into the existing
// node, so the kept pointer stays valid; a counter at 5 given 3 becomes 8.
void QuoinUIStatistics::Add(Json::Value* counter, u32 amount)
{
    if (counter != nullptr)
        *counter = Json::Value(static_cast<Json::UInt64>(counter->asUInt64() + amount));
}

void QuoinUIStatistics::Zero(Json::Value* counter)
{
    if (counter != nullptr)
        *counter = Json::Value(0);
}

void QuoinUIStatistics::OnUpdate()
{
    // The copies must be taken before Reset, which puts the running values back to -1. If layers
    // 2, 5 and 3 were drawn, 5 is kept here until the next update.
    m_highestDrawLayer = m_currentHighestDrawLayer;
    m_highestRequestedLayer = m_currentHighestRequestedLayer;
    Reset();
}

void QuoinUIStatistics::OnDraw(i32 layerNumber)
{
    // Layer tracking does not ask IsCounting, so it works without an editor. Starting from -1,
    // even layer 0 counts as higher.
    if (layerNumber > m_currentHighestRequestedLayer)
        m_currentHighestRequestedLayer = layerNumber;
}

void QuoinUIStatistics::OnDrawLayer(i32 layerIndex)
{
    if (layerIndex > m_currentHighestDrawLayer)
        m_currentHighestDrawLayer = layerIndex;
}

void QuoinUIStatistics::OnComponentDraw(Component*)
{
    if (IsCounting())
        Add(m_componentDrawCount, 1);
}

void QuoinUIStatistics::OnUpdateComponent(Component*)
{
    if (IsCounting())
        Add(m_componentUpdateCount, 1);
}

void QuoinUIStatistics::AddVertBatchStatistics(VertBatchFigures const& figures)
{
    if (!IsCounting())
        return;
    Add(m_vertBatchDrawCallCount, figures.m_drawCallCount);
    Add(m_vertBatchTriangleCount, figures.m_triangleCount);
    Add(m_vertBatchVertexCount, figures.m_vertexCount);
    Add(m_vertBatchShaderSwapCount, figures.m_shaderSwapCount);
}

void QuoinUIStatistics::AddSceneGraphStatistics(u32 const (&figures)[kSceneGraphFigureCount])
{
    if (!IsCounting())
        return;
    // Figures of several scene graphs add up: two calls with 100 and 50 triangles give a
    // triangleCount of 150 and a scenegraphCount of 2.
    for (u32 index = 0; index < kSceneGraphFigureCount; ++index)
        Add(m_sceneGraphFigures[index], figures[index]);
    Add(m_sceneGraphCount, 1);
}

void QuoinUIStatistics::OnTouchHeatMapChanged(QuoinUI::Analytics::TouchHeatMapContainer const* container,
                                              QuoinUI::Analytics::TouchHeatMap const* heatMap)
{
    // The arguments are not stored, only the mark that a change was missed. One pointer is tested
    // for all four heat map fields, since RebuildJson sets them together.
    if (!IsCounting() || m_heatMapName == nullptr)
    {
        m_heatMapPending = 1;
        return;
    }
    *m_heatMapName = Json::Value("");
    *m_heatMapWidth = Json::Value(0);
    *m_heatMapHeight = Json::Value(0);
    *m_heatMapMetadata = Json::Value(Json::nullValue);
    // The fields were blanked first so that nothing of an earlier heat map remains when an
    // argument is null: without a container all four stay blank, and without a heat map only the
    // metadata is filled.
    m_heatMapPending = 0;
    if (container == nullptr)
        return;
    *m_heatMapMetadata = container->GetMetadata();
    if (heatMap == nullptr)
        return;
    *m_heatMapName = Json::Value(heatMap->GetName()._GetPtr());
    *m_heatMapWidth = Json::Value(heatMap->GetBufferWidth());
    *m_heatMapHeight = Json::Value(heatMap->GetBufferHeight());
}

void QuoinUIStatistics::Reset()
{
    m_currentHighestDrawLayer = kNoLayer;
    m_currentHighestRequestedLayer = kNoLayer;
    if (m_host == nullptr || !m_host->IsEditorConnected())
    {
        // Without an editor the tree is left as it is and marked for rebuilding, so the next
        // connected Reset starts from fresh nodes and a full count.
        m_enabled = 0;
        m_rebuildPending = 1;
        return;
    }
    m_enabled = 1;
    // Sending comes before the clearing below, which would wipe the figures just gathered. Totals
    // counted further down therefore travel with the next report.
    SendPerformanceReportMessage();
    // A rebuild sets the totals to 0, so it forces a recount even when the scene is unchanged.
    bool const recount = m_rebuildPending != 0 || m_sceneChanged != 0;
    if (m_rebuildPending != 0)
    {
        RebuildJson();
    }
    else
    {
        // Only per-period counters are cleared. The totals from CountComponents and the heat map
        // fields stay, because they are not gathered anew each time.
        Zero(m_vertBatchDrawCallCount);
        Zero(m_vertBatchTriangleCount);
        Zero(m_vertBatchVertexCount);
        Zero(m_vertBatchShaderSwapCount);
        Zero(m_componentDrawCount);
        Zero(m_componentUpdateCount);
        for (Json::Value* counter : m_gameCoreCounters)
            Zero(counter);
        for (Json::Value* figure : m_sceneGraphFigures)
            Zero(figure);
        Zero(m_sceneGraphCount);
    }
    if (recount)
        CountComponents(m_host->GetRootComponent());
    m_rebuildPending = 0;
    m_sceneChanged = 0;
}

void QuoinUIStatistics::RebuildJson()
{
    // Replacing the tree destroys the nodes that all kept pointers refer to, so each of them has
    // to be set again before this method returns. Adding further keys to an object does not move
    // its existing members, which keeps the addresses taken below valid.
    m_report = Json::Value(Json::objectValue);
    Json::Value& vertBatch = m_report["vertBatch"] = Json::Value(Json::objectValue);
    m_vertBatchDrawCallCount = &(vertBatch["drawCallCount"] = 0);
    m_vertBatchTriangleCount = &(vertBatch["triangleCount"] = 0);
    m_vertBatchVertexCount = &(vertBatch["vertexCount"] = 0);
    m_vertBatchShaderSwapCount = &(vertBatch["shaderSwapCount"] = 0);

    Json::Value& quoinUI = m_report["quoinUI"] = Json::Value(Json::objectValue);
    m_componentCount = &(quoinUI["componentCount"] = 0);
    m_componentMemoryFootprint = &(quoinUI["componentMemoryFootprint"] = 0);
    m_texturesLoaded = &(quoinUI["texturesLoaded"] = 0);
    m_textureKB = &(quoinUI["textureKB"] = 0);
    m_screenCount = &(quoinUI["screenCount"] = 0);
    quoinUI["drawLayerCount"] = 0;
    m_componentDrawCount = &(quoinUI["componentDrawCount"] = 0);
    m_componentUpdateCount = &(quoinUI["componentUpdateCount"] = 0);
    quoinUI["selectedComponentCount"] = 0;

    Json::Value& selected = m_report["selectedEntity"] = Json::Value(Json::objectValue);
    selected["selectedEntityDebugStr"] = "";
    selected["prefabAsset"] = "";
    Json::Value& reference = selected["prefabReference"] = Json::Value(Json::objectValue);
    reference["prefabAsset"] = "";
    reference["pathTo"] = "";
    reference["prefabPtr"] = "";

    Json::Value& gameCore = m_report["GameCore"] = Json::Value(Json::objectValue);
    for (u32 index = 0; index < 4; ++index)
        m_gameCoreCounters[index] = &(gameCore[kGameCoreCounterNames[index]] = 0);

    Json::Value& sceneGraph = m_report["Scenegraph"] = Json::Value(Json::objectValue);
    for (u32 index = 0; index < kSceneGraphFigureCount; ++index)
        m_sceneGraphFigures[index] = &(sceneGraph[kSceneGraphFigureNames[index]] = 0);
    m_sceneGraphCount = &(sceneGraph["scenegraphCount"] = 0);

    Json::Value& heatMap = m_report["HeatMap"] = Json::Value(Json::objectValue);
    m_heatMapName = &(heatMap["Name"] = "");
    m_heatMapWidth = &(heatMap["width"] = 0);
    m_heatMapHeight = &(heatMap["height"] = 0);
    m_heatMapMetadata = &(heatMap["metadata"] = Json::Value(Json::nullValue));
}

void QuoinUIStatistics::CountComponents(Component* root)
{
    // Stands for all five totals written at the end, whose pointers are set together.
    if (m_componentCount == nullptr)
        return;
    u64 count = 0;
    u64 footprint = 0;
    std::set<void const*> textures;
    u64 textureBytes = 0;
    for (Component* component = root; component != nullptr; component = component->GetIterateNext(root))
    {
        ++count;
        footprint += component->GetMemoryFootprint();
        void const* identity = nullptr;
        u32 byteSize = 0;
        // A texture adds its bytes only when its identity is new to the set. Two components
        // showing one texture of 3000 bytes and a third showing one of 1600 give 2 textures and
        // 4600 bytes. The division comes after the sum, giving 4 KB; rounding each texture down
        // first would give 3.
        if (m_host != nullptr && m_host->GetShownTexture(component, identity, byteSize) && identity != nullptr &&
            textures.insert(identity).second)
            textureBytes += byteSize;
    }
    *m_componentCount = Json::Value(static_cast<Json::UInt64>(count));
    *m_componentMemoryFootprint = Json::Value(static_cast<Json::UInt64>(footprint));
    *m_texturesLoaded = Json::Value(static_cast<Json::UInt64>(textures.size()));
    *m_textureKB = Json::Value(static_cast<Json::UInt64>(textureBytes / kBytesPerKilobyte));
    *m_screenCount = Json::Value(m_host != nullptr ? m_host->GetLoadedScreenCount() : 0u);
}

void QuoinUIStatistics::SendPerformanceReportMessage()
{
    std::string& lastSent = LastSentReport();
    if (m_host == nullptr || !m_host->IsEditorConnected())
    {
        lastSent.clear();
        return;
    }
    // The tree is null until the first rebuild, so the first connected Reset sends nothing.
    if (m_report.isNull())
        return;
    Json::StyledWriter writer;
    std::string const text = writer.write(m_report);
    // Object members are written in key order, so equal figures give equal text and the comparison
    // is reliable. The prefix is added only to the message and is not part of the remembered text.
    if (text.empty() || text == lastSent)
        return;
    m_host->SendEditorMessage(std::string(kReportMessagePrefix) + text);
    lastSent = text;
}

} // namespace Vantle

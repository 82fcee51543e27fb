#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiString.h"
#include "scene/DrawList.h"
#include "scene/ISceneResources.h"
#include "scene/OmniLight.h"

#include <vector>

namespace Vantle
{
namespace Renderer
{

/// Collects, each frame, the draw surfaces the 3D models of one world scene hand it, culls them
/// against the view frustum, gives each the omni lights touching it, sorts the transparent ones
/// back to front, picks each one's view octant and drives the render passes through the
/// materials. Keeps the frame's camera data the materials read and the frame's statistics.
class Scenegraph
{
public:
    enum Statistic : u32
    {
        Statistic_Triangles = 0,
        Statistic_VertexCount,
        Statistic_DrawCalls,
        Statistic_Shaders,
        Statistic_TotalVertexData,
        Statistic_TotalIndexData,
        Statistic_VertexDataUploadCount,
        Statistic_IndexDataUploadCount,
        Statistic_VertexDataUploadBytes,
        Statistic_IndexDataUploadBytes,
        Statistic_AlphaSortedSurfaces,
        Statistic_OpaqueSurfaces,
        Statistic_SkinModelSurfs,
        Statistic_BinModelSurfs,
        Statistic_CrowdSurfaces,
        Statistic_Count
    };

    Scenegraph();
    virtual ~Scenegraph();

    /// Unit axis vector of v's largest absolute component, with its sign; ties go to the later
    /// axis.
    static _Vector3<float> PrimaryVector(_Vector3<float> const& v);
    /// Octant 0-7 of v's sign vector; a zero component counts as positive.
    static u32 GetSortAxisForVector(_Vector3<float> const& v);

    /// Zeroes the statistics and takes this frame's camera: eye, view direction and octant,
    /// matrices and the six unit frustum planes.
    void StartNewFrame(_Matrix44<float> const& view, _Matrix44<float> const& projection);
    /// Empties both lists, keeping their storage.
    void ClearSurfaces();
    /// Adds a copy of the surface to the alpha list when it is alpha, else to the solid list.
    void CopyDrawSurfaceToScene(DrawSurface_Ref const& surface);
    /// Culls, lights, sorts and draws this frame's surfaces in the depth-map, forward and
    /// wireframe passes.
    void RenderSurfaces();
    /// Reports the non-zero statistics to the rendering statistics under this scenegraph's name.
    void GatherProfilingData();

    /// The world scene that owns this scenegraph, as its materials see it; not owned, null for none.
    void SetScene(ISceneResources* scene) { m_scene = scene; }
    ISceneResources* GetScene() const { return m_scene; }

    /// The scene's omni lights; not owned, null for none.
    void SetOmniLights(std::vector<SmartPtr<OmniLight>>* lights) { m_omniLights = lights; }

    void AddStatistic(Statistic which, u32 amount) { m_statistics[which] += amount; }
    u32 GetStatistic(Statistic which) const { return m_statistics[which]; }
    static char const* GetStatisticKey(Statistic which);

    DrawList const& GetSolidList() const { return m_solidList; }
    DrawList const& GetAlphaList() const { return m_alphaList; }
    /// This frame's surfaces: solid ones in list order, then alpha ones in sorted order.
    std::vector<DrawSurface_Ref*> const& GetSurfaces() const { return m_surfaces; }
    _Vector3<float> const& GetEyePosition() const { return m_eyePosition; }
    _Vector3<float> const& GetViewDirection() const { return m_viewDirection; }
    _Vector3<float> const& GetPrimaryAxis() const { return m_primaryAxis; }
    _Vector3<float> const& GetViewSigns() const { return m_viewSigns; }
    _Vector3<float> const& GetToonLightDirection() const { return m_toonLightDirection; }
    _Vector3<float> const& GetSpecularDirection() const { return m_specularDirection; }
    u32 GetViewOctant() const { return m_viewOctant; }
    _Matrix44<float> const& GetView() const { return m_view; }
    _Matrix44<float> const& GetProjection() const { return m_projection; }
    _Vector4<float> const* GetFrustumPlanes() const { return m_frustumPlanes; }
    _Vector3<float> const* GetFrustumAbsNormals() const { return m_frustumAbsNormals; }
    bool IsRendering() const { return m_rendering; }
    AsciiString const& GetName() const { return m_name; }
    void SetName(AsciiString const& name) { m_name = name; }

    bool drawWireframeBoxes;
    bool debugAlphaOrder;
    bool drawAlphaSurfaces;
    bool drawSolidSurfaces;
    bool drawSkinModels;
    bool drawStaticModels;

private:
    void AssignLights();
    /// The depth-map pass into the scene's depth-map target, when it has one.
    void RenderDepthMap();
    void RenderWireframeBoxes();
    void ApplyDebugAlphaOrder();
    void RenderSurface(int pass, DrawSurface_Ref* surface);

    u32 m_statistics[Statistic_Count];
    _Vector3<float> m_eyePosition;
    _Vector3<float> m_viewDirection;
    _Vector3<float> m_primaryAxis;
    _Vector3<float> m_viewSigns;
    _Vector3<float> m_toonLightDirection;
    _Vector3<float> m_specularDirection;
    u32 m_viewOctant;
    _Matrix44<float> m_view;
    _Matrix44<float> m_projection;
    DrawList m_solidList;
    DrawList m_alphaList;
    std::vector<DrawSurface_Ref*> m_surfaces;
    bool m_rendering;
    _Vector4<float> m_frustumPlanes[6];
    _Vector3<float> m_frustumAbsNormals[6];
    std::vector<SmartPtr<OmniLight>>* m_omniLights;
    ISceneResources* m_scene;
    AsciiString m_name;
    /// Advances every third debug-order call so one alpha box at a time stands out.
    u32 m_debugHighlight;
    u32 m_debugCalls;
};

} // namespace Renderer
} // namespace Vantle

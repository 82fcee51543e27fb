/*
 * Collects draw surfaces and draws them in passes: depth map, forward-lit solid, forward-lit
 * alpha, wireframe and debug boxes. StartNewFrame derives the eye, view direction and frustum
 * planes that culling, light assignment and sorting read, so it has to run before RenderSurfaces.
 * CopyDrawSurfaceToScene files a surface in the solid or alpha list; RenderSurfaces points
 * m_surfaces at both, transforms and culls the boxes, attaches lights, sorts, and draws through
 * the materials. The counters raised on the way are zeroed by StartNewFrame and passed on by
 * GatherProfilingData.
 */
#include "scene/Scenegraph.h"

#include "core/math/Colour.h"
#include "renderer/GPUDebugging.h"
#include "renderer/RenderingStatisticData.h"
#include "renderer/Texture2DRenderTarget.h"
#include "scene/RendererMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
namespace ScenegraphLocal
{
const u32 kEventColour = 0xFFFFFFFFu;
/// Alpha surfaces fainter than this are not drawn at all.
const float kMinimumVisibleAlpha = 0.01f;

// Indexed by the Statistic enum, so the order here has to follow the enum and there must be one
// key for each value below Statistic_Count.
const char* const kStatisticKeys[] = {"Triangles",
                                      "VertexCount",
                                      "DrawCalls",
                                      "Shaders",
                                      "TotalVertexData",
                                      "TotalIndexData",
                                      "VertexDataUploadCount",
                                      "IndexDataUploadCount",
                                      "VertexDataUploadBytes",
                                      "IndexDataUploadBytes",
                                      "AlphaSortedSurfaces",
                                      "OpaqueSurfaces",
                                      "SkinModelSurfs",
                                      "BinModelSurfs",
                                      "CrowdSurfaces"};

// A zero vector comes back unchanged instead of being divided by its zero length.
_Vector3<float> Normalised(_Vector3<float> v)
{
    float const length = v.Length();
    return length > 0.0f ? v / length : v;
}

// Zero counts as positive, matching the >= tests in GetSortAxisForVector, so the octant taken from
// the signs equals the one the direction itself would give.
float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}
} // namespace ScenegraphLocal
} // namespace

namespace Vantle
{
namespace Renderer
{

// The light list and the scene start out null, and the drawing code tests for that: without a
// scene there is no reflection map or depth map, and without lights none are assigned.
Scenegraph::Scenegraph()
    : drawWireframeBoxes(false), debugAlphaOrder(false), drawAlphaSurfaces(true), drawSolidSurfaces(true),
      drawSkinModels(true), drawStaticModels(true), m_statistics{},
      m_toonLightDirection(ScenegraphLocal::Normalised(_Vector3<float>(1.0f, -1.0f, 0.2f))),
      m_specularDirection(ScenegraphLocal::Normalised(_Vector3<float>(-0.0f, 0.5f, -1.0f))), m_viewOctant(0),
      m_view(_Matrix44<float>::Identity), m_projection(_Matrix44<float>::Identity), m_rendering(false),
      m_omniLights(nullptr), m_scene(nullptr), m_debugHighlight(0), m_debugCalls(0)
{
}

Scenegraph::~Scenegraph() = default;

char const* Scenegraph::GetStatisticKey(Statistic which)
{
    // A value outside the enum yields an empty string instead of reading past the table.
    return which < Statistic_Count ? ScenegraphLocal::kStatisticKeys[which] : "";
}

// Snaps a vector to the signed axis of its largest component: (2, -5, 1) gives (0, -1, 0). The
// comparisons are strict, so a tie for the largest falls through to z.
_Vector3<float> Scenegraph::PrimaryVector(_Vector3<float> const& v)
{
    float const ax = std::fabs(v.x);
    float const ay = std::fabs(v.y);
    float const az = std::fabs(v.z);
    if (ax > ay && ax > az)
    {
        return _Vector3<float>(v.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    }
    if (ay > ax && ay > az)
    {
        return _Vector3<float>(0.0f, v.y > 0.0f ? 1.0f : -1.0f, 0.0f);
    }
    return _Vector3<float>(0.0f, 0.0f, v.z > 0.0f ? 1.0f : -1.0f);
}

u32 Scenegraph::GetSortAxisForVector(_Vector3<float> const& v)
{
    // Octants count x, then y, then z negative as the bits 4, 2 and 1.
    u32 const x = v.x >= 0.0f ? 0u : 4u;
    // For signs (-1, 1, -1) the bits are 4, 0 and 1, which makes octant 5.
    u32 const y = v.y >= 0.0f ? 0u : 2u;
    u32 const z = v.z >= 0.0f ? 0u : 1u;
    return x | y | z;
}

void Scenegraph::StartNewFrame(_Matrix44<float> const& view, _Matrix44<float> const& projection)
{
    std::fill(std::begin(m_statistics), std::end(m_statistics), 0u);
    // The materials bind the reflection map while drawing; its GL copy is made here, before any
    // of them needs it.
    if (m_scene != nullptr && m_scene->GetReflectionMap())
    {
        m_scene->GetReflectionMap()->GetGLTextureName();
    }

    _Matrix44<float> inverse = view;
    // A view matrix that cannot be inverted puts the eye at the origin; the view direction below
    // is read from the view matrix itself and does not depend on the inverse.
    if (!inverse.Invert())
    {
        inverse = _Matrix44<float>::Identity;
    }
    // Points are row vectors, so the translation sits in elements 12 to 14, and in the inverted
    // view that is the camera's position in the world.
    m_eyePosition = _Vector3<float>(inverse[12], inverse[13], inverse[14]);
    // The third column of the view matrix is the world direction of view-space z. The camera looks
    // along negative z, hence the minus signs.
    m_viewDirection = ScenegraphLocal::Normalised(_Vector3<float>(-view[2], -view[6], -view[10]));
    m_viewSigns = _Vector3<float>(ScenegraphLocal::Sign(m_viewDirection.x), ScenegraphLocal::Sign(m_viewDirection.y),
                                  ScenegraphLocal::Sign(m_viewDirection.z));
    m_primaryAxis = PrimaryVector(m_viewDirection);
    m_viewOctant = GetSortAxisForVector(m_viewSigns);

    m_view = view;
    m_projection = projection;
    _Matrix44<float> const clip = view * projection;
    // Each vector is a column of the combined matrix, so its dot product with a world point (x, y,
    // z, 1) gives one clip coordinate.
    _Vector4<float> const c0(clip[0], clip[4], clip[8], clip[12]);
    _Vector4<float> const c1(clip[1], clip[5], clip[9], clip[13]);
    _Vector4<float> const c2(clip[2], clip[6], clip[10], clip[14]);
    _Vector4<float> const c3(clip[3], clip[7], clip[11], clip[15]);
    // A visible point has clip x, y and z between -w and w, so each of these sums and differences
    // is zero or more inside the frustum. For example, c3 - c0 stands for w - x >= 0.
    // IsVisibleToFrustumFast relies on this inward orientation.
    _Vector4<float> const planes[6] = {c3 - c0, c3 + c0, c3 + c1, c3 - c1, c3 - c2, c3 + c2};
    for (int i = 0; i < 6; ++i)
    {
        float length = _Vector3<float>(planes[i].x, planes[i].y, planes[i].z).Length();
        // Planes without a normal are divided by 1, which keeps NaN out of the box tests.
        if (length == 0.0f)
        {
            length = 1.0f;
        }
        m_frustumPlanes[i] = planes[i] / length;
        // Cached once per frame so that the box tests need no absolute values of their own.
        m_frustumAbsNormals[i] = _Vector3<float>(std::fabs(m_frustumPlanes[i].x), std::fabs(m_frustumPlanes[i].y),
                                                 std::fabs(m_frustumPlanes[i].z));
    }
}

// m_surfaces is not touched here; it holds pointers into these two lists and is rebuilt by the
// next RenderSurfaces.
void Scenegraph::ClearSurfaces()
{
    m_solidList.Clear();
    m_alphaList.Clear();
}

void Scenegraph::CopyDrawSurfaceToScene(DrawSurface_Ref const& surface)
{
    if (surface.isAlpha)
    {
        m_alphaList.AddDrawSurfaceByMakingACopy(surface);
    }
    else
    {
        m_solidList.AddDrawSurfaceByMakingACopy(surface);
    }
}

// Gives each visible surface its own sorted copies of the lights that reach it. The caller must
// have checked that m_omniLights is set, and the surfaces' world boxes and culled flags must
// already be current for this frame.
void Scenegraph::AssignLights()
{
    std::vector<SmartPtr<OmniLight>>& lights = *m_omniLights;
    for (SmartPtr<OmniLight> const& light : lights)
    {
        if (!light)
        {
            continue;
        }
        float const r = light->radius;
        light->culled = false;
        // The bounds are the cube around the light's sphere, written straight into the world
        // fields. Centre and size have to be filled in as well, because the frustum test reads
        // those and not the corners.
        light->bounds.m_worldMin = light->position - _Vector3<float>(r, r, r);
        light->bounds.m_worldMax = light->position + _Vector3<float>(r, r, r);
        light->bounds.m_centre = light->position;
        light->bounds.m_size = _Vector3<float>(2.0f * r, 2.0f * r, 2.0f * r);
        light->culled = !light->bounds.IsVisibleToFrustumFast(m_frustumPlanes, m_frustumAbsNormals);
    }
    for (DrawSurface_Ref* surface : m_surfaces)
    {
        // Copies from earlier frames are dropped: only this frame's overlaps count.
        surface->lights.clear();
        int added = 0;
        if (!surface->culled)
        {
            for (SmartPtr<OmniLight> const& light : lights)
            {
                // Testing for overlap first also guarantees that the three lengths multiplied in
                // IntersectVolume are positive.
                if (!light || light->culled || !light->bounds.Intesects(surface->aabb))
                {
                    continue;
                }
                // The priority depends on the surface as well as the light, so a light shared by
                // two surfaces needs a separate copy for each.
                SmartPtr<OmniLight> copy(new OmniLight(*light));
                // A light of radius 1 and intensity 2 wholly inside the surface's box overlaps it
                // by 2 x 2 x 2 = 8 and gets priority 16. Overlaps shorter than 1 on some axis
                // truncate to volume 0, but the light is still added, with priority 0.
                double const priority =
                    static_cast<double>(light->intensity) * surface->aabb.IntersectVolume(light->bounds);
                // Saturate: the product of a large volume and intensity must not overflow.
                copy->priority = priority != priority ? 0
                                                      : static_cast<i32>(std::clamp(std::trunc(priority),
                                                                                    static_cast<double>(INT32_MIN),
                                                                                    static_cast<double>(INT32_MAX)));
                surface->lights.push_back(copy);
                ++added;
            }
            if (added > 0)
            {
                // Strongest light first; the stable sort keeps lights of equal priority in the
                // order of the scene's list, so they do not swap between frames.
                std::stable_sort(surface->lights.begin(), surface->lights.end(),
                                 [](SmartPtr<OmniLight> const& a, SmartPtr<OmniLight> const& b) {
                                     return a->priority > b->priority;
                                 });
            }
        }
        if (surface->material != nullptr)
        {
            // Culled surfaces report zero lights here, as do surfaces that no light reaches.
            surface->material->SetNumOmniLights(added);
        }
    }
}

// Tints the alpha surfaces by draw order, from red for the first to green for the last, after
// turning every material white. The colours are written into the materials themselves. It has to
// run after DepthSort, since it reads the sorted order.
void Scenegraph::ApplyDebugAlphaOrder()
{
    for (DrawSurface_Ref* surface : m_surfaces)
    {
        if (surface->material != nullptr)
        {
            surface->material->SetDiffuseColour(_Vector3<float>(1.0f, 1.0f, 1.0f));
        }
    }
    u32 const n = m_alphaList.GetCount();
    for (u32 j = 0; j < n; ++j)
    {
        DrawSurface_Ref& surface = m_alphaList.GetSurface(m_alphaList.GetOrder(j));
        // With five surfaces, the second has t = 0.25 and becomes (0.75, 0.25, 0). The test for n
        // > 1 avoids dividing by zero, so a lone surface is plain red.
        float const t = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
        if (surface.material != nullptr)
        {
            surface.material->SetDiffuseColour(_Vector3<float>(1.0f - t, t, 0.0f));
        }
    }
    ++m_debugCalls;
    if (m_debugCalls % 3 == 0)
    {
        // Moves on every third call. The extra step in n + 1 is a position where no box is
        // highlighted, and it also keeps the modulus from being zero when there are no alpha
        // surfaces.
        m_debugHighlight = (m_debugHighlight + 1) % (n + 1);
    }
}

// Wraps one material draw in a named GPU debug group. A surface without a material still opens and
// closes its group but draws nothing.
void Scenegraph::RenderSurface(int pass, DrawSurface_Ref* surface)
{
    std::string name = "<NULL Material>";
    if (surface->material != nullptr)
    {
        name = std::string(surface->material->GetName()._GetPtr()) + ": "
               + surface->material->GetDiffuseTextureName()._GetPtr();
    }
    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, name.c_str());
    if (surface->material != nullptr)
    {
        surface->material->Render(static_cast<RendererMaterial::RenderPass>(pass), this, surface);
    }
    GPUDebugging::EndEventGroup();
}

void Scenegraph::RenderDepthMap()
{
    Texture2DRenderTarget* target = m_scene != nullptr ? m_scene->GetDepthMapTarget() : nullptr;
    if (target == nullptr)
    {
        return;
    }
    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "SceneGraph::Render::RenderingDepthMap");
    // Clearing, drawing and EndRender all depend on BeginRender succeeding; the event group is
    // closed either way.
    if (target->BeginRender(_Vector3<float>(1.0f, 1.0f, 1.0f)))
    {
        target->Clear(Colour::White);
        if (drawSolidSurfaces)
        {
            u32 const solidCount = m_solidList.GetCount();
            for (u32 i = 0; i < solidCount; ++i)
            {
                DrawSurface_Ref& surface = m_solidList.GetSurface(m_solidList.GetOrder(i));
                if (!surface.culled)
                {
                    // This counter is raised again in the forward-lit pass, so a solid surface
                    // drawn in both passes counts twice.
                    ++m_statistics[Statistic_OpaqueSurfaces];
                    RenderSurface(RendererMaterial::RenderPass_DepthMap, &surface);
                }
            }
        }
        target->EndRender();
    }
    GPUDebugging::EndEventGroup();
}

// Draws the boxes of the unculled surfaces and of every light, culled or not. It uses the world
// boxes that RenderSurfaces has computed, so it runs only after them.
void Scenegraph::RenderWireframeBoxes()
{
    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "WireframeBoxes");

    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "Opaque AABB");
    u32 const solidCount = m_solidList.GetCount();
    for (u32 i = 0; i < solidCount; ++i)
    {
        DrawSurface_Ref const& surface = m_solidList.GetSurface(m_solidList.GetOrder(i));
        if (!surface.culled)
        {
            surface.aabb.DebugDraw();
        }
    }
    GPUDebugging::EndEventGroup();

    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "Alpha AABB");
    u32 const alphaCount = m_alphaList.GetCount();
    for (u32 j = 0; j < alphaCount; ++j)
    {
        DrawSurface_Ref const& surface = m_alphaList.GetSurface(m_alphaList.GetOrder(j));
        if (surface.culled)
        {
            continue;
        }
        if (debugAlphaOrder && j != m_debugHighlight)
        {
            // Marks every box but the highlighted one, so the one the order points at stands out.
            SceneAABB box = surface.aabb;
            // Replaces only the lowest byte of the colour, on a copy, so the surface's own box
            // keeps its colour: 0xFF000000 becomes 0xFF000001.
            box.m_colour = Colour((box.m_colour.GetARGB() & 0xFFFFFF00u) | 1u);
            box.DebugDraw();
        }
        else
        {
            surface.aabb.DebugDraw();
        }
    }
    GPUDebugging::EndEventGroup();

    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "Lights");
    if (m_omniLights != nullptr)
    {
        for (SmartPtr<OmniLight> const& light : *m_omniLights)
        {
            if (!light)
            {
                continue;
            }
            _Vector3<float> const reach(light->radius, light->radius, light->radius);
            // A local box carries the yellow, leaving the colour in the light's own bounds alone.
            // DebugDraw reads only the world corners and the colour.
            SceneAABB box;
            box.m_worldMin = light->position - reach;
            box.m_worldMax = light->position + reach;
            box.m_centre = light->position;
            box.m_size = reach * 2.0f;
            box.m_colour = Colour::Yellow;
            box.DebugDraw();
        }
    }
    GPUDebugging::EndEventGroup();

    GPUDebugging::EndEventGroup();
}

// Runs the whole frame in a fixed order: gather, transform and cull, assign lights, sort, then
// draw. Each step uses what the earlier ones stored in the surfaces.
void Scenegraph::RenderSurfaces()
{
    u32 const solidCount = m_solidList.GetCount();
    u32 const alphaCount = m_alphaList.GetCount();
    // With nothing to draw, the depth map is not cleared and no debug boxes appear, not even those
    // of the lights.
    if (solidCount == 0 && alphaCount == 0)
    {
        m_surfaces.clear();
        return;
    }
    m_rendering = true;

    // The alpha list is sorted below; its surfaces are read through the order afterwards.
    m_surfaces.clear();
    for (u32 i = 0; i < solidCount; ++i)
    {
        m_surfaces.push_back(&m_solidList.GetSurface(m_solidList.GetOrder(i)));
    }
    for (u32 i = 0; i < alphaCount; ++i)
    {
        m_surfaces.push_back(&m_alphaList.GetSurface(m_alphaList.GetOrder(i)));
    }

    for (auto it = m_surfaces.rbegin(); it != m_surfaces.rend(); ++it)
    {
        DrawSurface_Ref* surface = *it;
        // The transform has to come before the test, which reads the world centre and size it
        // computes.
        surface->aabb.Transform(surface->world);
        surface->culled = !surface->aabb.IsVisibleToFrustumFast(m_frustumPlanes, m_frustumAbsNormals);
    }
    for (u32 i = 0; i < alphaCount; ++i)
    {
        DrawSurface_Ref& surface = m_alphaList.GetSurface(i);
        if (surface.material != nullptr && surface.material->GetAlpha() < ScenegraphLocal::kMinimumVisibleAlpha)
        {
            m_alphaList.Erase(i);
        }
    }

    if (m_omniLights != nullptr && !m_omniLights->empty())
    {
        AssignLights();
    }

    // From here on GetOrder on the alpha list follows depth, which the alpha draw loops and the
    // debug tint depend on.
    m_alphaList.DepthSort(m_eyePosition, m_viewDirection);
    for (DrawSurface_Ref* surface : m_surfaces)
    {
        surface->CalculateSorting(this);
    }
    if (debugAlphaOrder)
    {
        ApplyDebugAlphaOrder();
    }

    // Drawn ahead of the forward-lit pass, so the map already holds this frame's solid surfaces
    // when the materials render.
    RenderDepthMap();

    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "SceneGraph::Render::RenderingForwardLit");
    if (drawSolidSurfaces)
    {
        GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "SolidSurfaces");
        for (u32 i = 0; i < solidCount; ++i)
        {
            DrawSurface_Ref& surface = m_solidList.GetSurface(m_solidList.GetOrder(i));
            if (!surface.culled)
            {
                ++m_statistics[Statistic_OpaqueSurfaces];
                RenderSurface(RendererMaterial::RenderPass_ForwardLit, &surface);
            }
        }
        GPUDebugging::EndEventGroup();
    }
    // Alpha surfaces follow the solid ones so that they blend over a finished opaque image.
    if (drawAlphaSurfaces)
    {
        GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "AlphaSurfaces");
        for (u32 i = 0; i < alphaCount; ++i)
        {
            DrawSurface_Ref& surface = m_alphaList.GetSurface(m_alphaList.GetOrder(i));
            if (!surface.culled)
            {
                ++m_statistics[Statistic_AlphaSortedSurfaces];
                RenderSurface(RendererMaterial::RenderPass_ForwardLit, &surface);
            }
        }
        GPUDebugging::EndEventGroup();
    }
    GPUDebugging::EndEventGroup();

    GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "SceneGraph::Render::RenderingWireframes");
    if (drawSolidSurfaces)
    {
        GPUDebugging::BeginEventGroup(ScenegraphLocal::kEventColour, "WireframeSurfaces");
        for (u32 i = 0; i < solidCount; ++i)
        {
            DrawSurface_Ref& surface = m_solidList.GetSurface(m_solidList.GetOrder(i));
            // Only solid surfaces that ask for it get this extra pass, drawn on top of their
            // forward-lit one; it does not raise the surface counters.
            if (!surface.culled && surface.wireframe)
            {
                RenderSurface(RendererMaterial::RenderPass_Wireframe, &surface);
            }
        }
        GPUDebugging::EndEventGroup();
    }
    GPUDebugging::EndEventGroup();
    if (drawWireframeBoxes)
    {
        RenderWireframeBoxes();
    }

    // The surfaces vector keeps the alpha surfaces in sorted order for the materials and tests.
    m_surfaces.resize(solidCount);
    // The solid pointers fill the first solidCount entries, so the resize dropped just the alpha
    // ones. With 3 solid and 2 alpha surfaces, the vector shrinks from 5 to 3 and grows back to 5.
    for (u32 i = 0; i < alphaCount; ++i)
    {
        m_surfaces.push_back(&m_alphaList.GetSurface(m_alphaList.GetOrder(i)));
    }
    m_rendering = false;
}

// Reports the counts gathered since the last StartNewFrame, so it has to be called before the next
// one zeroes them.
void Scenegraph::GatherProfilingData()
{
    RenderingStatisticData& statistics = RenderingStatisticData::GetInstance();
    if (!statistics.IsViewed())
    {
        return;
    }
    // An unnamed scenegraph is named after its address, which no other live scenegraph shares, and
    // keeps that name afterwards. The longest result is 12 characters plus 16 hex digits and the
    // terminator, 29 in all, so it fits the buffer.
    if (m_name.IsEmpty())
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "scenegraph0x%llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
        m_name = AsciiString(buffer);
    }
    for (u32 i = 0; i < Statistic_Count; ++i)
    {
        if (m_statistics[i] != 0)
        {
            // The counters are unsigned, so larger values are capped to stay positive as an int.
            statistics.Add(m_name, ScenegraphLocal::kStatisticKeys[i],
                           static_cast<int>(std::min<u32>(m_statistics[i], INT32_MAX)));
        }
    }
}

} // namespace Renderer
} // namespace Vantle

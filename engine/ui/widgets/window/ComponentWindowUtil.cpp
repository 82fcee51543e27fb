/*
 * Turns a nine-patch meta file into two sets of integer rectangles, remembers them by file name
 * for the whole process, and builds the clipped triangle fan of a single cell. On a cache miss the
 * XML goes through LoadSegmentation and ParseDocument, and the pair enters the map only when both
 * succeed. GetSegmentation keeps the cache lock while it calls the lookup and the insertion, which
 * take it again, so the lock has to be one that its own thread can re-enter. The geometry
 * functions touch neither the map nor the lock.
 */
#include "ui/widgets/window/ComponentWindowUtil.h"

#include "core/base/CriticalSection.h"
#include "core/streams/XmlDocumentLoader.h"
#include "renderer/2D/VertBatchBuffer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "ui/UserInterfaceManager.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIConvexHull.h"

#include <tinyxml.h>

#include <cstdlib>
#include <map>
#include <strings.h>

namespace Vantle
{

// Also the spare room a clipped cell needs: each straight cut adds at most one corner to a convex
// shape, so a quad clipped by a hull of n sides has at most n + 4 corners.
static const unsigned int kQuadVertices = 4;

// The order must match the Cell enum, because ParseSegmentation uses one index for both the name
// and the rectangle.
char const* const ComponentSegmentation::s_cellNames[SEGMENT_COUNT] = {"w", "tl", "t",  "tr", "l",
                                                                       "m", "r",  "bl", "b",  "br"};

// Columns are 15, 1 and 16 pixels wide and rows are cut alike. Right and bottom are exclusive, so
// neighbours share a boundary value and the nine cells tile the whole without gaps.
ComponentSegmentation::ComponentSegmentation()
{
    m_rects[SEGMENT_WHOLE] = VantleRectangleT<int>(0, 0, 32, 32);
    m_rects[SEGMENT_TOPLEFT] = VantleRectangleT<int>(0, 0, 15, 15);
    m_rects[SEGMENT_TOP] = VantleRectangleT<int>(15, 0, 16, 15);
    m_rects[SEGMENT_TOPRIGHT] = VantleRectangleT<int>(16, 0, 32, 15);
    m_rects[SEGMENT_LEFT] = VantleRectangleT<int>(0, 15, 15, 16);
    m_rects[SEGMENT_MIDDLE] = VantleRectangleT<int>(15, 15, 16, 16);
    m_rects[SEGMENT_RIGHT] = VantleRectangleT<int>(16, 15, 32, 16);
    m_rects[SEGMENT_BOTTOMLEFT] = VantleRectangleT<int>(0, 16, 15, 32);
    m_rects[SEGMENT_BOTTOM] = VantleRectangleT<int>(15, 16, 16, 32);
    m_rects[SEGMENT_BOTTOMRIGHT] = VantleRectangleT<int>(16, 16, 32, 32);
}

// ---------------------------------------------------------------------------------------------
// The meta file.

static int ReadAttribute(TiXmlElement const& element, char const* name)
{
    char const* text = element.Attribute(name);
    // The null test is needed because atoi must not be given a null pointer. Text without leading
    // digits also gives 0, and "12px" gives 12.
    return text == nullptr ? 0 : std::atoi(text);
}

void ComponentWindowUtil::ParseRectangle(TiXmlElement const& element, VantleRectangleT<int>& rect)
{
    // All four sides are overwritten, so an element with only r="8" becomes (0, 0, 8, 0) and keeps
    // nothing of the earlier rectangle.
    rect.left = ReadAttribute(element, "l");
    rect.top = ReadAttribute(element, "t");
    rect.right = ReadAttribute(element, "r");
    rect.bottom = ReadAttribute(element, "b");
}

void ComponentWindowUtil::ParseSegmentation(TiXmlElement const& element, ComponentSegmentation& segmentation)
{
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        for (unsigned int cell = 0; cell < ComponentSegmentation::SEGMENT_COUNT; ++cell)
        {
            // The cell names differ from one another, so at most one matches; a child with an
            // unknown name is skipped.
            if (strcasecmp(child->Value(), ComponentSegmentation::s_cellNames[cell]) == 0)
                ParseRectangle(*child, segmentation.m_rects[cell]);
        }
    }
}

static bool ParseDocument(TiXmlDocument const& document, ComponentSegmentation& position, ComponentSegmentation& uv)
{
    TiXmlElement const* root = document.FirstChildElement("segmentationmeta");
    if (root == nullptr)
        return false;
    TiXmlElement const* positions = root->FirstChildElement("segmentation");
    if (positions == nullptr)
        return false;
    // Starts from the default cut, so a cell the file does not name keeps its default pixels even
    // when "w" gives the image another size.
    ComponentSegmentation read;
    ComponentWindowUtil::ParseSegmentation(*positions, read);
    // Cells the UV part leaves out keep the positions just read.
    ComponentSegmentation readUV = read;
    if (TiXmlElement const* uvs = root->FirstChildElement("segmentationuv"))
        ComponentWindowUtil::ParseSegmentation(*uvs, readUV);
    // The outputs are written only once the required elements were found; on a false return they
    // still hold the defaults set by the caller.
    position = read;
    uv = readUV;
    return true;
}

bool ComponentWindowUtil::LoadSegmentation(AsciiString const& fileName, ComponentSegmentation& position,
                                           ComponentSegmentation& uv)
{
    // Reset before loading, so a file that fails leaves the default cut rather than whatever the
    // caller's rectangles held.
    position = ComponentSegmentation();
    uv = ComponentSegmentation();
    TiXmlDocument document;
    if (!XmlDocumentLoader::LoadFile(document, fileName._GetPtr()))
        return false;
    return ParseDocument(document, position, uv);
}

bool ComponentWindowUtil::ParseSegmentationDocument(char const* text, unsigned long length,
                                                    ComponentSegmentation& position, ComponentSegmentation& uv)
{
    position = ComponentSegmentation();
    uv = ComponentSegmentation();
    TiXmlDocument document;
    if (!XmlDocumentLoader::LoadFromMemory(document, text, length))
        return false;
    return ParseDocument(document, position, uv);
}

// ---------------------------------------------------------------------------------------------
// The cache.

typedef std::map<AsciiString, ComponentWindowUtil::SegmentationPair> SegmentationCache;

// Lives for the whole process; every access holds the UI manager's cached-textures lock.
static SegmentationCache& GetCache()
{
    // Built on the first call, so code running during static initialisation can use it too. Map
    // nodes stay in place when others are inserted, which keeps pointers to a pair usable.
    static SegmentationCache s_cache;
    return s_cache;
}

// Without a UI manager (tools, tests) the cache is guarded by a lock of its own.
static CriticalSection& GetCacheLock()
{
    static CriticalSection s_fallback;
    if (UserInterfaceManager::IsInstanceValid())
        return UserInterfaceManager::GetInstance()->GetCriticalSectionCachedTextures();
    return s_fallback;
}

ComponentWindowUtil::SegmentationPair const* ComponentWindowUtil::GetSegmentationPair(AsciiString const& fileName)
{
    ScopedCriticalSection lock(GetCacheLock());
    SegmentationCache::const_iterator found = GetCache().find(fileName);
    // The lock ends with this return while the pointer still refers into the map. A caller that
    // must exclude changes by other threads holds the lock around both the call and the copy, as
    // GetSegmentation does.
    return found == GetCache().end() ? nullptr : &found->second;
}

void ComponentWindowUtil::SetSegmentationPair(AsciiString const& fileName, SegmentationPair const& pair)
{
    ScopedCriticalSection lock(GetCacheLock());
    // Replaces a pair already stored under the name, where insert would keep the old one.
    GetCache()[fileName] = pair;
}

void ComponentWindowUtil::EraseSegmentationPair(AsciiString const& fileName)
{
    ScopedCriticalSection lock(GetCacheLock());
    GetCache().erase(fileName);
}

void ComponentWindowUtil::GetSegmentation(AsciiString const& fileName, ComponentSegmentation& position,
                                          ComponentSegmentation& uv)
{
    // Held across the read and the insertion, so windows loading together read a name once.
    ScopedCriticalSection lock(GetCacheLock());
    // The copies are made while the outer lock is still held, so the entry cannot be replaced or
    // erased halfway through.
    if (SegmentationPair const* cached = GetSegmentationPair(fileName))
    {
        position = cached->m_position;
        uv = cached->m_uv;
        return;
    }
    SegmentationPair pair;
    // A failed read leaves the pair at its defaults and is not stored: the caller gets the default
    // cut, and the next call tries the file again.
    if (LoadSegmentation(fileName, pair.m_position, pair.m_uv))
        SetSegmentationPair(fileName, pair);
    position = pair.m_position;
    uv = pair.m_uv;
}

// ---------------------------------------------------------------------------------------------
// Geometry.

VantleRectangleT<float> ComponentWindowUtil::GetAdjustedUVRect(VantleRectangleT<int> const& whole,
                                                               VantleRectangleT<int> const& cell,
                                                               _Vector2<float> const& uvOrigin,
                                                               _Vector2<float> const& uvSize)
{
    float const width = static_cast<float>(whole.right - whole.left);
    float const height = static_cast<float>(whole.bottom - whole.top);
    // An empty whole would divide by zero, so the result collapses to the single point uvOrigin.
    if (width == 0.0f || height == 0.0f)
        return VantleRectangleT<float>(uvOrigin.x, uvOrigin.y, uvOrigin.x, uvOrigin.y);
    // Cells are measured from the whole rectangle's corner: a segmentation whose image does not
    // start at pixel 0 would otherwise sample cells shifted by that corner.
    float const left = static_cast<float>(cell.left - whole.left) / width;
    float const top = static_cast<float>(cell.top - whole.top) / height;
    float const right = static_cast<float>(cell.right - whole.left) / width;
    float const bottom = static_cast<float>(cell.bottom - whole.top) / height;
    // With a whole of 0 to 32, a cell from 16 to 32, an origin of 0 and a size of 1, the fractions
    // are 0.5 and 1. An origin of 0.5 and a size of 0.25 map the same cell to 0.625 and 0.75.
    return VantleRectangleT<float>(uvOrigin.x + uvSize.x * left, uvOrigin.y + uvSize.y * top,
                                   uvOrigin.x + uvSize.x * right, uvOrigin.y + uvSize.y * bottom);
}

void ComponentWindowUtil::SetVerticesFromRectangle(VantleRectangleT<float> const& rect,
                                                   VantleRectangleT<float> const& uv, _Vector4<float> const& colour,
                                                   VertBatchVertex* vertices, unsigned int capacity,
                                                   unsigned int& count)
{
    // The comparisons also reject NaN sides. With capacity 6 and count 4 nothing is written, yet
    // count becomes 8, so a caller can tell by comparing it with the capacity.
    if (rect.right - rect.left > 0.0f && rect.bottom - rect.top > 0.0f && count + kQuadVertices <= capacity)
    {
        float const corners[kQuadVertices][4] = {{rect.left, rect.top, uv.left, uv.top},
                                                 {rect.right, rect.top, uv.right, uv.top},
                                                 {rect.right, rect.bottom, uv.right, uv.bottom},
                                                 {rect.left, rect.bottom, uv.left, uv.bottom}};
        for (unsigned int i = 0; i < kQuadVertices; ++i)
        {
            // The default vertex supplies z and the normal, which the lines below do not set.
            VertBatchVertex vertex = QuoinUI::Clipping::UIConvexHull::s_defaultVertex;
            vertex.x = corners[i][0];
            vertex.y = corners[i][1];
            vertex.u = corners[i][2];
            vertex.v = corners[i][3];
            vertex.r = colour.x;
            vertex.g = colour.y;
            vertex.b = colour.z;
            vertex.a = colour.w;
            vertices[count + i] = vertex;
        }
    }
    count += kQuadVertices;
}

void ComponentWindowUtil::CalculateClippedVertexBuffer(VantleRectangleT<float> const& rect,
                                                       VantleRectangleT<float> const& uv,
                                                       UIComponentTransform const& transform,
                                                       QuoinUI::Clipping::UIConvexHull const& clip,
                                                       VertBatchBuffer& buffer, _Vector4<float> const& colour)
{
    unsigned int const capacity = clip.GetVertexCount() + kQuadVertices;
    // Room is made before the storage pointer is taken, and clearing comes before the early
    // returns, so each of them leaves an empty buffer.
    buffer.Reserve(capacity);
    buffer.Clear();
    // Tested here as well because SetVerticesFromRectangle advances count even for a rectangle it
    // does not write; the later steps would then work on four stale vertices.
    if (!(rect.right - rect.left > 0.0f && rect.bottom - rect.top > 0.0f))
        return;
    // The quad is written, transformed and clipped in the buffer's own storage.
    VertBatchVertex* fan = buffer.GetWritableVertices();
    unsigned int count = 0;
    SetVerticesFromRectangle(rect, uv, colour, fan, capacity, count);
    // Transforms in place and before the clip, since the hull is compared with screen positions
    // rather than the cell's own.
    UIComponentTransform::Transform(transform, fan, fan, count);
    // count goes in as 4 and comes back as the size of the clipped fan. Fewer than three vertices
    // make no triangle, and more than the capacity would not fit the storage.
    QuoinUI::Clipping::UIConvexHull::GetIntersectionTriFan(clip, fan, capacity, count);
    if (count < 3 || count > capacity)
        return;
    // Each vertex goes back onto its own slot; pushing records the count.
    for (unsigned int i = 0; i < count; ++i)
        buffer.PushVertex(fan[i]);
}

} // namespace Vantle

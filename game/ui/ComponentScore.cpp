/*
 * Draws a line of text as textured quads cut from a glyph atlas, centred in the component's box.
 * The constructor maps each known character to an atlas cell, and AddTriangles turns the text into
 * two triangles per known character. Layout and colour take separate ways: a change to a layout
 * property marks the triangles dirty, while Update writes the current colour into the finished
 * triangles each time. Animating the colour therefore needs no new layout.
 */
#include "ComponentScore.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"

namespace
{
namespace ComponentScoreLocal
{
const u32 kCategoryBits = 1;
const char* const kDefaultText = "1234567890$";
const int kDefaultAtlasRows = 4;
const int kDefaultAtlasColumns = 3;
const int kDefaultGlyphSpacing = -2;
const int kDefaultGlyphSpacingComma = -15;
const int kDefaultGlyphSize = 10;
/// The glyphs of the atlas, cell by cell from the top left, row by row.
const char kAtlasGlyphs[] = "123456789$0,";
/// Each cell is inset by this share of the texture at the left and right, and at the top and
/// bottom, so that a neighbour's edge never bleeds in, whatever the cell size.
const float kInsetU = 1.0f / 96.0f;
const float kInsetV = 1.0f / 128.0f;
const float kHalf = 0.5f;

/// The properties whose change moves the glyphs; the colour is not among them.
const char* const kLayoutProperties[] = {"text",        "atlasRows",         "atlasColumns", "glyphSpacing",
                                         "glyphSpacingComma", "glyphWidth", "glyphHeight",  "width",
                                         "height",      "origin",            "originFromCenter"};

Vantle::VertBatchVertex Vertex(float x, float y, float u, float v, _Vector4<float> const& colour)
{
    Vantle::VertBatchVertex vertex{};
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0.0f;
    vertex.u = u;
    vertex.v = v;
    vertex.r = colour.x;
    vertex.g = colour.y;
    vertex.b = colour.z;
    vertex.a = colour.w;
    vertex.nx = 0.0f;
    vertex.ny = 0.0f;
    vertex.nz = 1.0f;
    return vertex;
}
} // namespace ComponentScoreLocal
} // namespace

Vantle::UIComponentTypeInfo& ComponentScore::GetTypeInfoStatic()
{
    static Vantle::UIComponentTypeInfo s_typeInfo(
        Vantle::AsciiString("ComponentScore"), Vantle::QuoinUI::GenerateCustomTypeId(), ComponentScoreLocal::kCategoryBits,
        Vantle::UIComponentTypeInfo::TypeCapabilities{Vantle::UIComponentTypeInfo::kCapabilityYes,
                                                      Vantle::UIComponentTypeInfo::kCapabilityYes},
        &Vantle::Component::GetContracts, &Vantle::ComponentTriangleList::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static Vantle::UIComponentTypeInfo& s_scoreTypeRegistration = ComponentScore::GetTypeInfoStatic();

Vantle::GameCore::GameCoreEntity* ComponentScore::Builder::Create()
{
    return Vantle::GameCore::Internal::CreateEntity<ComponentScore>(ComponentScore::GetTypeInfoStatic());
}

ComponentScore::ComponentScore()
{
    using namespace ComponentScoreLocal;
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_text, "text", Vantle::AsciiString(kDefaultText));
    RegisterProperty(m_atlasRows, "atlasRows", kDefaultAtlasRows);
    RegisterProperty(m_atlasColumns, "atlasColumns", kDefaultAtlasColumns);
    RegisterProperty(m_glyphSpacing, "glyphSpacing", kDefaultGlyphSpacing);
    RegisterProperty(m_glyphSpacingComma, "glyphSpacingComma", kDefaultGlyphSpacingComma);
    RegisterProperty(m_glyphWidth, "glyphWidth", kDefaultGlyphSize);
    RegisterProperty(m_glyphHeight, "glyphHeight", kDefaultGlyphSize);
    for (int cell = 0; kAtlasGlyphs[cell] != '\0'; ++cell)
    {
        // Cells count from 0 along the rows, so '1' is cell 0, '$' is 9, '0' is 10 and ',' is 11.
        // These twelve fill the default atlas of 4 rows and 3 columns; an atlas image must keep
        // this order.
        m_glyphMap[kAtlasGlyphs[cell]] = cell;
    }
}

int ComponentScore::GetGlyphCell(char character) const
{
    auto const found = m_glyphMap.find(character);
    // The -1 marks a character without a glyph, which AddTriangles leaves blank.
    return found != m_glyphMap.end() ? found->second : -1;
}

void ComponentScore::SetText(Vantle::AsciiString const& text)
{
    // AddTriangles reads the text from this same property, so there is no second copy to keep in
    // step.
    m_text.first->SetValue(text);
}

void ComponentScore::OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry)
{
    ComponentTriangleList::OnPropertyChanged(entry);
    for (char const* name : ComponentScoreLocal::kLayoutProperties)
    {
        if (IsEntry(entry, name))
        {
            // Only marks the triangles, so several changes in a row do not each lay the text out
            // again. A new layout property must be added to kLayoutProperties, or changing it will
            // leave the old glyphs in place.
            SetTrianglesDirty();
            return;
        }
    }
}

void ComponentScore::AddTriangles(TriangleList& triangles)
{
    using namespace ComponentScoreLocal;
    m_cachedColour = GetAbsoluteColour();
    // Cleared before the early return, so an empty text leaves no cells of the previous one
    // behind. Afterwards it holds one entry per character, -1 included, and shares its index with
    // advances.
    m_glyphIndices.clear();
    Vantle::AsciiString const& text = m_text.first->GetCachedValue();
    int const rows = m_atlasRows.first->GetCachedValue();
    int const columns = m_atlasColumns.first->GetCachedValue();
    size_t const count = text.GetLength();
    // An atlas without rows or columns has no cells to cut: nothing is drawn.
    if (count == 0 || rows <= 0 || columns <= 0)
    {
        return;
    }
    float const glyphWidth = static_cast<float>(m_glyphWidth.first->GetCachedValue());
    float const glyphHeight = static_cast<float>(m_glyphHeight.first->GetCachedValue());
    float const advance = glyphWidth + static_cast<float>(m_glyphSpacing.first->GetCachedValue());
    float const commaAdvance = glyphWidth + static_cast<float>(m_glyphSpacingComma.first->GetCachedValue());
    char const* characters = text._GetPtr();

    std::vector<float> advances(count);
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        m_glyphIndices.push_back(GetGlyphCell(characters[i]));
        // With a glyph width of 40 and the default spacings of -2 and -15, a digit advances by 38
        // and a comma by 25.
        advances[i] = characters[i] == ',' ? commaAdvance : advance;
        total += advances[i];
    }
    _Vector3<float> const origin = GetOriginFromPosition();
    float const width = ReadFloatProperty("width");
    float const height = ReadFloatProperty("height");
    // Centres the glyphs vertically, relative to the component's origin: a height of 40, an origin
    // of 0 and glyphs 10 high give a top of 15 and a bottom of 25.
    float const top = height * kHalf - origin.y - glyphHeight * kHalf;
    float const bottom = top + glyphHeight;
    float const cellU = 1.0f / static_cast<float>(columns);
    float const cellV = 1.0f / static_cast<float>(rows);
    _Vector4<float> const colour = m_cachedColour.AsVector4();

    // Starts half the total advance left of the middle. With the default sizes, "12" advances by 8
    // twice, so in a box 100 wide with origin 0 the first quad starts at 50 - 8 = 42 and the
    // second at 50.
    float left = width * kHalf - origin.x - total * kHalf;
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            // Half of each neighbour's advance goes into the step, so a comma is drawn closer on
            // both sides. With advances of 38 and 25, the step between digit and comma is 19 +
            // 12.5 = 31.5 in either direction.
            left += advances[i - 1] * kHalf + advances[i] * kHalf;
        }
        int const cell = m_glyphIndices[i];
        // The position has already moved on and the advance is part of the total, so an unknown
        // character such as a space leaves a gap.
        if (cell < 0)
        {
            continue;
        }
        // In the default atlas '0' is cell 10, which is column 1 of row 3. Its u runs from 33/96
        // to 63/96 and its v from 97/128 to 127/128, one inset inside the cell on each side.
        float const uLeft = static_cast<float>(cell % columns) * cellU + kInsetU;
        float const vTop = static_cast<float>(cell / columns) * cellV + kInsetV;
        float const uRight = uLeft + cellU - 2.0f * kInsetU;
        float const vBottom = vTop + cellV - 2.0f * kInsetV;
        float const right = left + glyphWidth;
        Vantle::VertBatchVertex const topLeft = Vertex(left, top, uLeft, vTop, colour);
        Vantle::VertBatchVertex const bottomLeft = Vertex(left, bottom, uLeft, vBottom, colour);
        Vantle::VertBatchVertex const topRight = Vertex(right, top, uRight, vTop, colour);
        Vantle::VertBatchVertex const bottomRight = Vertex(right, bottom, uRight, vBottom, colour);
        // The two triangles share the diagonal from bottom left to top right and wind the same
        // way, anticlockwise on screen; keep that order if the corners change.
        triangles.push_back(Triangle{{topLeft, bottomLeft, topRight}});
        triangles.push_back(Triangle{{bottomLeft, bottomRight, topRight}});
    }
}

void ComponentScore::Update(float seconds)
{
    ComponentTriangleList::Update(seconds);
    TriangleList& triangles = GetClippedTriangles();
    if (triangles.empty())
    {
        return;
    }
    m_cachedColour = GetAbsoluteColour();
    _Vector4<float> const colour = m_cachedColour.AsVector4();
    // Each vertex carries its own copy of the colour, so a fade reaches the screen only by
    // rewriting them all. Positions and texture coordinates stay as they were laid out and
    // clipped.
    for (Triangle& triangle : triangles)
    {
        for (Vantle::VertBatchVertex& vertex : triangle.m_vertices)
        {
            vertex.r = colour.x;
            vertex.g = colour.y;
            vertex.b = colour.z;
            vertex.a = colour.w;
        }
    }
    // Comes after the loop, so that the queue is updated from vertices that already have the new
    // colour.
    UpdateDrawQueue();
}

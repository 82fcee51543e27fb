/*
 * Breaks a text into lines that fit a box, builds one drawable string for each line, and places,
 * clips and draws them. Setters such as SetFontSize store a value and mark the meshes or the
 * layout as out of date; the work is done by the next Update, Draw or bounds query that rebuilds.
 * RebuildMeshes chooses the point size and creates the lines, then RebuildClipping places them and
 * applies the stored hulls. It has to run second, because placing reads the bounds of the built
 * lines. Positions have y pointing up with the box's top edge at 0, so lines lie at negative y.
 */
#include "text/layout/BakedStringBox.h"

#include "core/math/Math.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "renderer/mesh/Mesh.h"
#include "renderer/mesh/QUADCUSTOMVERTEX.h"
#include "text/StringTable.h"
#include "text/fonts/FontInterface.h"
#include "text/layout/FancyBakedString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Vantle
{

namespace BakedStringBoxLocal
{
const float kHalf = 0.5f;
const float kDegreesToRadians = 3.14159265f / 180.0f;
// Starting value for the running minimum and maximum of the float bounds; real coordinates must
// stay within this distance of zero.
const float kBoundsStart = 99999.0f;
const int kBitCentreRightWhenWider = FontAlignment::FONTALIGNMENT_CENTRE_RIGHT_WHEN_WIDER;
const int kBitTopBySize = FontAlignment::FONTALIGNMENT_TOP_BY_SIZE;
// Lines are drawn left-aligned with no vertical shift: the box places them itself.
const FontAlignment::Type kLineAlignment =
    FontAlignment::Type(FontAlignment::FONTALIGNMENT_LEFT | FontAlignment::FONTALIGNMENT_BOTTOM);

float GlobalScale()
{
    return FontInterface::GetInstance()->GetDisplayGroup(AsciiString())->GetGlobalScale();
}

const float kOutlineChannel = 255.0f;
const int kOutlineVertexCount = 8;

// The offset goes in row 3, so a product of matrices applies its left factor first. DrawOutline's
// callers rely on that order.
_Matrix44<float> Translation(_Vector3<float> const& t)
{
    _Matrix44<float> m;
    m.At(3, 0) = t.x;
    m.At(3, 1) = t.y;
    m.At(3, 2) = t.z;
    return m;
}

// Multiplies y by the sign, as text drawing does last.
_Matrix44<float> VerticalFlip()
{
    _Matrix44<float> m;
    m.At(1, 1) = FontInterface::GetInstance()->GetVerticalSign();
    return m;
}

QUADCUSTOMVERTEX OutlineVertex(float x, float y)
{
    float const c = kOutlineChannel;
    return QUADCUSTOMVERTEX{x, y, 0.0f, 0.0f, 0.0f, 1.0f, c, c, c, c, 0.0f, 0.0f};
}

// The absolute value makes the height positive whichever of top and bottom is larger.
int LineHeight(FancyBakedString const& line)
{
    VantleRectangleT<int> const& b = line.GetMain()->GetBounds();
    return std::abs(b.top - b.bottom);
}
} // namespace BakedStringBoxLocal

bool BakedStringBox::s_drawAllBoundingBoxes = false;
Delegate0<StringTable const*> BakedStringBox::s_defaultStringTable;

BakedStringBox::BakedStringBox(FontCacheObjectTTF* font, float pointSize, int width, int height,
                               FontAlignment::Type alignment, int maxLines, int verticalSpacing)
{
    Init(font, pointSize, width, height, alignment, maxLines, verticalSpacing);
}

BakedStringBox::BakedStringBox(BakedStringBoxSettings const& settings)
{
    Init(settings.m_font, settings.m_pointSize, settings.m_width, settings.m_height, settings.m_alignment,
         settings.m_maxLines, settings.m_verticalSpacing);
    m_allowedFontSizes = settings.m_allowedFontSizes;
}

BakedStringBox::~BakedStringBox()
{
    Shutdown();
}

// Requested size and size in use start equal. Both flags are set so that the first Update or Draw
// builds and places the lines.
void BakedStringBox::Init(FontCacheObjectTTF* font, float pointSize, int width, int height,
                          FontAlignment::Type alignment, int maxLines, int verticalSpacing)
{
    m_font = font;
    m_pointSize = pointSize;
    m_sizeInUse = pointSize;
    m_width = width;
    m_height = height;
    m_alignment = alignment;
    m_maxLines = maxLines;
    m_verticalSpacing = verticalSpacing;
    m_horizontalSpacing = FontInterface::GetInstance()->GetDisplayGroup(AsciiString())->GetTextBoxDefault();
    m_meshDirty = true;
    m_layoutDirty = true;
}

void BakedStringBox::Shutdown()
{
    // The lines go first, since they were built with a pointer to the styles released below.
    DeleteStrings();
    m_text = AsciiString();
    m_hasText = false;
    m_styles.reset();
    m_transform.Reset();
}

// The three lists share one index, so they are emptied together.
void BakedStringBox::DeleteStrings()
{
    m_lines.clear();
    m_lineTexts.clear();
    m_lineStarts.clear();
}

void BakedStringBox::SetText(char const* text)
{
    // A null text leaves the current one in place. m_hasText lets a first empty text through,
    // which would otherwise equal the initial one and be ignored.
    if (text == nullptr || (m_hasText && std::strcmp(text, m_text._GetPtr()) == 0))
    {
        return;
    }
    m_text = AsciiString(text);
    m_hasText = true;
    m_meshDirty = true;
    if (m_styles)
    {
        // Parsing strips the tags from m_text itself, so the line starts found later count
        // characters of the stripped text, as the recorded styles do.
        m_styles->ParseAndUpdateText(m_text, m_font);
    }
}

// Every mode other than off has the same effect here: a style object is created if there is none.
// Tags are parsed in SetText, so choose the mode before setting the text.
void BakedStringBox::SetColourisationEnabled(BakedStringTTF::TextColourisation::ColourisationMode mode)
{
    if (mode == BakedStringTTF::TextColourisation::COLOURISATIONMODE_OFF)
    {
        m_styles.reset();
    }
    else if (!m_styles)
    {
        m_styles = std::make_unique<BakedStringTTF::TextColourisation>();
    }
    m_meshDirty = true;
}

void BakedStringBox::SetFontSize(float pointSize)
{
    // Compares with the requested size, not the size in use, so asking again for the same size
    // does not undo a shrink or cost a rebuild.
    if (pointSize != m_pointSize)
    {
        m_pointSize = pointSize;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetShadow(float size, Colour const& colour, _Vector3<float> const& offset, int style)
{
    // Comparing first lets callers set the same shadow repeatedly without rebuilding the lines.
    // The glow, bevel and second stroke setters work the same way.
    if (size != m_shadowSize || colour != m_shadowColour || !(offset == m_shadowOffset) || style != m_shadowStyle)
    {
        m_shadowSize = size;
        m_shadowColour = colour;
        m_shadowOffset = offset;
        m_shadowStyle = style;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetInnerGlow(float size, Colour const& colour)
{
    if (size != m_innerGlowSize || colour != m_innerGlowColour)
    {
        m_innerGlowSize = size;
        m_innerGlowColour = colour;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetBevel(float depth, float strength, float direction, float elevation, Colour const& lit,
                              Colour const& opposite)
{
    if (depth != m_bevelDepth || strength != m_bevelStrength || direction != m_bevelDirection ||
        elevation != m_bevelElevation || lit != m_bevelLitColour || opposite != m_bevelOppositeColour)
    {
        m_bevelDepth = depth;
        m_bevelStrength = strength;
        m_bevelDirection = direction;
        m_bevelElevation = elevation;
        m_bevelLitColour = lit;
        m_bevelOppositeColour = opposite;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetSecondStroke(float size, Colour const& colour, _Vector2<float> const& offset)
{
    if (size != m_secondStrokeSize || colour != m_secondStrokeColour || !(offset == m_secondStrokeOffset))
    {
        m_secondStrokeSize = size;
        m_secondStrokeColour = colour;
        m_secondStrokeOffset = offset;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetColour(Colour const& colour, bool)
{
    if (colour != m_fillColours[0])
    {
        m_meshDirty = true;
    }
    m_fillColours[0] = colour;
    m_fillMode = FILLMODE_SOLID;
    m_metallic = false;
}

void BakedStringBox::SetGradient(Colour const& top, Colour const& bottom, bool)
{
    // The mode and the metallic flag are compared too, because another fill may have left the same
    // two colours in these slots.
    if (top != m_fillColours[0] || bottom != m_fillColours[1] || m_fillMode != FILLMODE_GRADIENT2 || m_metallic)
    {
        m_fillColours[0] = top;
        m_fillColours[1] = bottom;
        m_fillMode = FILLMODE_GRADIENT2;
        m_metallic = false;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetMetallicGradient(Colour const& c1, Colour const& c2, Colour const& c3, Colour const& c4, bool)
{
    if (c1 != m_fillColours[0] || c2 != m_fillColours[1] || c3 != m_fillColours[2] || c4 != m_fillColours[3] ||
        m_fillMode != FILLMODE_METALLIC || !m_metallic)
    {
        m_fillColours[0] = c1;
        m_fillColours[1] = c2;
        m_fillColours[2] = c3;
        m_fillColours[3] = c4;
        m_fillMode = FILLMODE_METALLIC;
        // RebuildMeshes chooses the metallic fill by this flag, not by the fill mode, so SetColour
        // and SetGradient must clear it.
        m_metallic = true;
        m_meshDirty = true;
    }
}

void BakedStringBox::SetStroke(float width, Colour const& colour)
{
    if (m_strokeMode != FILLMODE_SOLID || width != m_strokeWidth || colour != m_strokeColours[0])
    {
        m_strokeMode = FILLMODE_SOLID;
        m_strokeWidth = width;
        m_strokeColours[0] = colour;
        m_meshDirty = true;
    }
}

// A value below 1 means no limit, as TooManyLines shows.
void BakedStringBox::SetMaxLines(int maxLines)
{
    m_maxLines = maxLines;
    m_meshDirty = true;
}

void BakedStringBox::SetHorizontalLineSpacing(int spacing)
{
    m_horizontalSpacing = spacing;
    m_meshDirty = true;
}

// Text is then fitted without a width and RebuildMeshes no longer shrinks it. Nothing is marked
// for rebuilding, so call this before the lines are first built.
void BakedStringBox::DisableFitToSize()
{
    m_fitDisabled = true;
}

void BakedStringBox::SetScrollPos(_Vector2<float> const& position)
{
    if (!(position == m_scroll))
    {
        m_scroll = position;
        // Scrolling moves finished lines, so they are placed and clipped again but not rebuilt.
        m_layoutDirty = true;
    }
}

// The translation is read at drawing time, so no flag is set. Centring uses whole halves: a box of
// 101 by 41 moves 50 left and 20 up.
void BakedStringBox::SetTranslation(_Vector3<float> const& translation, bool centre)
{
    _Vector3<float> t = translation;
    if (centre)
    {
        t.x -= float(m_width / 2);
        t.y += float(m_height / 2);
    }
    if (!(t == m_translation))
    {
        m_translation = t;
    }
}

// The hulls are kept by pointer and read at each layout, so they must stay alive while set. The
// layout is marked without comparing, so passing the same hull again after changing it clips anew.
// A null hull turns this clipping off.
void BakedStringBox::SetClippingConvexHull(QuoinUI::Clipping::UIConvexHull const* hull,
                                           QuoinUI::Clipping::UIConvexHull const* shadowHull)
{
    m_hull = hull;
    m_shadowHull = shadowHull;
    m_hullClipping = hull != nullptr;
    m_layoutDirty = true;
}

void BakedStringBox::SetTransformDelegate(BakedStringTTF::GlyphTransformDelegate const& transform)
{
    // Stored for lines built later and also passed to the present ones, which avoids a rebuild.
    m_transform = transform;
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        line->SetTransformDelegate(transform);
    }
}

// The list is kept by pointer and read at each fit, so it must outlive its use here. Call this
// again after changing its contents, as that is what marks the meshes.
void BakedStringBox::SetAllowedFontSizes(std::vector<float> const* sizes)
{
    m_allowedFontSizes = sizes;
    m_meshDirty = true;
}

void BakedStringBox::Update()
{
    RebuildMeshes();
    RebuildAlignments();
}

// Cuts one line after another off the remaining text and returns whether a cut fell inside a word,
// which callers take as a sign that the size is too large. Line starts add up the character
// counts: cuts of 6 and 4 characters give starts 0, 6 and 10. Empty text gives no lines.
bool BakedStringBox::FitStrings(FontCacheObjectTTF* font, float pointSize, AsciiString const& text,
                                int horizontalSpacing, int width, std::vector<AsciiString>& lines,
                                std::vector<int>& lineStarts, BakedStringTTF::TextColourisation const* styles)
{
    lines.clear();
    lineStarts.clear();
    bool cutInsideWord = false;
    int index = 0;
    AsciiString remaining = text;
    while (!remaining.IsEmpty())
    {
        AsciiString line = remaining;
        AsciiString rest;
        bool forced = false;
        int count = 0;
        // The index tells the fitting where this remainder begins in the whole text, so styles are
        // looked up for the right characters.
        BakedStringTTF::FitStringToWidth(font, line, rest, pointSize, horizontalSpacing, width, nullptr, &forced,
                                         &count, styles, index);
        cutInsideWord = cutInsideWord || forced;
        lines.push_back(line);
        lineStarts.push_back(index);
        index += count;
        // Every cut takes at least one character, so the text always shrinks; a rest that did
        // not would mean a fault in the fitting, and must not loop.
        if (rest.GetLength() >= remaining.GetLength())
        {
            break;
        }
        remaining = rest;
    }
    StringTable const* const table = s_defaultStringTable();
    if (lines.size() > 1 && table != nullptr && table->IsRightToLeft())
    {
        // Both lists are reversed together so that each line keeps its own start; the last line of
        // the text then has index 0.
        std::reverse(lines.begin(), lines.end());
        std::reverse(lineStarts.begin(), lineStarts.end());
    }
    return cutInsideWord;
}

bool BakedStringBox::FitAt(float size, std::vector<AsciiString>& lines, std::vector<int>& starts) const
{
    // A width of -1 stands for fitting without a width limit.
    return FitStrings(m_font, size, m_text, m_horizontalSpacing, m_fitDisabled ? -1 : m_width, lines, starts,
                      m_styles.get());
}

bool BakedStringBox::TooManyLines(size_t lineCount) const
{
    // The test for at least 1 keeps a limit of 0 from counting every non-empty text as too long.
    return m_maxLines >= 1 && lineCount > size_t(m_maxLines);
}

// Tries the requested size first, even if it is not in the list, then the smaller allowed sizes
// from large to small. With 20 requested and 12, 24 and 16 allowed, it tries 20, 16 and 12. If
// none fits, the lines of the last attempt stay in use.
float BakedStringBox::CalcFinalPointSizeUsingAllowedList()
{
    std::vector<float> candidates;
    if (m_allowedFontSizes != nullptr)
    {
        for (float size : *m_allowedFontSizes)
        {
            if (size < m_pointSize)
            {
                candidates.push_back(size);
            }
        }
    }
    // Sorting through reverse iterators leaves the sizes in descending order.
    std::sort(candidates.rbegin(), candidates.rend());
    m_sizeInUse = m_pointSize;
    bool cut = FitAt(m_sizeInUse, m_lineTexts, m_lineStarts);
    size_t next = 0;
    while ((TooManyLines(m_lineTexts.size()) || cut) && m_sizeInUse > kMinFitPointSize && !m_fitDisabled &&
           next < candidates.size())
    {
        m_sizeInUse = candidates[next++];
        cut = FitAt(m_sizeInUse, m_lineTexts, m_lineStarts);
    }
    return m_sizeInUse;
}

// Lowers the requested size itself until the lines fit the height, so a later rebuild starts from
// the smaller size. With height 60, spacing 2 and three lines, size 19 needs 57 + 4 = 61 and
// fails, while 18 needs 58 and passes. Returns whether the last fit cut inside a word.
bool BakedStringBox::FitIntoVerticalBounds()
{
    float size = m_pointSize;
    bool cut = false;
    for (;;)
    {
        // The fit goes into local lists, so the lines in use stay untouched until the next
        // rebuild.
        std::vector<AsciiString> lines;
        std::vector<int> starts;
        cut = FitAt(size, lines, starts);
        float const count = float(lines.size());
        if (size * count + (count - 1.0f) * float(m_verticalSpacing) < float(m_height))
        {
            break;
        }
        if (m_allowedFontSizes != nullptr)
        {
            // A negative value means no allowed size is smaller than the current one. The search
            // then ends with the text still too tall.
            float largest = -1.0f;
            for (float allowed : *m_allowedFontSizes)
            {
                if (allowed < size && allowed > largest)
                {
                    largest = allowed;
                }
            }
            if (largest < 0.0f)
            {
                break;
            }
            size = largest;
        }
        else
        {
            // Tested before the step, so a fractional size may end below 6: 6.5 still becomes 5.5.
            if (size <= 6.0f)
            {
                break;
            }
            size -= 1.0f;
        }
    }
    if (size != m_pointSize)
    {
        m_pointSize = size;
        m_meshDirty = true;
    }
    return cut;
}

void BakedStringBox::RebuildMeshes()
{
    using namespace BakedStringBoxLocal;
    float const globalScale = GlobalScale();
    // A font refresh that keeps the scale still releases every line's glyphs. A released line
    // measures as empty until its own next draw, and its clipping is gone, so the lines are
    // built anew before anything is placed by their bounds.
    if (!m_meshDirty && globalScale == m_lastGlobalScale && !LinesReleased())
    {
        return;
    }
    m_lastGlobalScale = globalScale;
    // Cleared before the early return below, so a box without text or font is not processed again
    // at each call.
    m_meshDirty = false;
    DeleteStrings();
    // New lines have neither position nor clipping yet, so RebuildClipping must run even if
    // nothing else changed.
    m_layoutDirty = true;
    if (!m_hasText || m_font == nullptr)
    {
        return;
    }
    // Each rebuild starts from the requested size, so text that had been shrunk can grow back once
    // it is shorter.
    m_sizeInUse = m_pointSize;
    if (m_allowedFontSizes != nullptr)
    {
        CalcFinalPointSizeUsingAllowedList();
    }
    else
    {
        bool cut = FitAt(m_sizeInUse, m_lineTexts, m_lineStarts);
        // Shrinks one point at a time while there are too many lines or a word is cut. At the
        // minimum size it gives up and keeps the last result.
        while ((TooManyLines(m_lineTexts.size()) || cut) && !m_fitDisabled && m_sizeInUse > kMinFitPointSize)
        {
            m_sizeInUse -= 1.0f;
            cut = FitAt(m_sizeInUse, m_lineTexts, m_lineStarts);
        }
    }

    // One definition serves all lines. It carries a single fill and stroke colour; gradients are
    // applied to each line after it is built.
    FancyBakedStringDefinition definition;
    definition.m_pointSize = m_sizeInUse;
    definition.m_colour = m_fillColours[0];
    definition.m_letterSpacing = m_horizontalSpacing;
    definition.m_circleRadius = 0.0f;
    definition.m_strokeWidth = m_strokeWidth;
    definition.m_strokeColour = m_strokeColours[0];
    definition.m_shadowSize = m_shadowSize;
    definition.m_shadowColour = m_shadowColour;
    definition.m_shadowStyle = m_shadowStyle;
    definition.m_innerGlowSize = m_innerGlowSize;
    definition.m_innerGlowColour = m_innerGlowColour;
    definition.m_bevelDepth = m_bevelDepth;
    definition.m_bevelStrength = m_bevelStrength;
    definition.m_bevelDirection = m_bevelDirection;
    definition.m_bevelElevation = m_bevelElevation;
    definition.m_bevelLitColour = m_bevelLitColour;
    definition.m_bevelOppositeColour = m_bevelOppositeColour;
    definition.m_styles = m_styles.get();
    definition.m_secondStrokeSize = m_secondStrokeSize;
    definition.m_secondStrokeColour = m_secondStrokeColour;
    definition.m_secondStrokeOffset = m_secondStrokeOffset;

    for (size_t i = 0; i < m_lineTexts.size(); ++i)
    {
        // The start index ties the line to its place in the whole text, which its per-character
        // styles are recorded by.
        std::unique_ptr<FancyBakedString> line(
            new FancyBakedString(m_font, m_lineTexts[i]._GetPtr(), definition, m_lineStarts[i], m_transform));
        if (m_metallic)
        {
            line->ApplyMetallicGradient(m_fillColours[0], m_fillColours[1], m_fillColours[2], m_fillColours[3]);
        }
        else if (m_fillMode == FILLMODE_GRADIENT2)
        {
            line->ApplyGradient(m_fillColours[0], m_fillColours[1]);
        }
        else if (m_fillMode == FILLMODE_GRADIENT3)
        {
            line->ApplyGradient(m_fillColours[0], m_fillColours[1], m_fillColours[2]);
        }
        if (m_strokeMode == FILLMODE_GRADIENT2)
        {
            line->ApplyStrokeGradient(m_strokeColours[0], m_strokeColours[1]);
        }
        else if (m_strokeMode == FILLMODE_GRADIENT3)
        {
            line->ApplyStrokeGradient(m_strokeColours[0], m_strokeColours[1], m_strokeColours[2]);
        }
        line->m_shadowOffset = m_shadowOffset;
        m_lines.push_back(std::move(line));
    }
}

// Looks at the main layer alone. With no lines the answer is false, so an empty box is not rebuilt
// for this reason.
bool BakedStringBox::LinesReleased() const
{
    for (std::unique_ptr<FancyBakedString> const& line : m_lines)
    {
        BakedStringTTF const* const main = line->GetMain();
        if (main != nullptr && !main->AreSurfacesBuilt())
        {
            return true;
        }
    }
    return false;
}

// The step from one line to the next. When text was shrunk, half the lost size is taken off as
// well: 20 requested, 16 in use and spacing 4 give 16 + 4 - 2 = 18. At full size the step would be
// 24.
int BakedStringBox::GetCurrentVerticalSpacing() const
{
    return int(m_sizeInUse + float(m_verticalSpacing) - (m_pointSize - m_sizeInUse) / 2.0f);
}

// Works out a y for each line by vertical alignment, then an x by horizontal alignment, and adds
// the scroll position. The examples below use glyph bounds with top 14 and bottom -4, so a line
// height of 18, and a step of 24.
void BakedStringBox::PlaceLines()
{
    using namespace BakedStringBoxLocal;
    int const count = int(m_lines.size());
    if (count == 0)
    {
        return;
    }
    int const step = GetCurrentVerticalSpacing();
    int const h = m_height;
    int const w = m_width;
    int const alignment = int(m_alignment);
    bool const vCentre = (alignment & FontAlignment::FONTALIGNMENT_VERTICAL_MASK) == FontAlignment::FONTALIGNMENT_VCENTRE ||
                         (alignment & kBitCentreRightWhenWider) != 0;
    int maxHeight = 0;
    for (std::unique_ptr<FancyBakedString> const& line : m_lines)
    {
        maxHeight = std::max(maxHeight, LineHeight(*line));
    }
    std::vector<float> ys(size_t(count), 0.0f);
    if ((alignment & kBitTopBySize) != 0)
    {
        for (int i = 0; i < count; ++i)
        {
            // Uses the point size rather than the glyph bounds, so the position does not depend on
            // which letters the text holds: at size 20 the lines lie at -20 and -44.
            ys[size_t(i)] = -m_sizeInUse - float(i * step);
        }
    }
    else if (vCentre)
    {
        if (count == 1)
        {
            VantleRectangleT<int> const& b = m_lines[0]->GetMain()->GetBounds();
            int const lineHeight = LineHeight(*m_lines[0]);
            // Centres the glyphs, then shifts them by half of the bottom bound. In a box 40 high
            // this gives -14 - 11 - 2 = -27, so the glyphs reach from -13 to -31.
            ys[0] = float(-b.top - int(float(h - lineHeight) * kHalf) + int(float(b.bottom) * kHalf));
        }
        else
        {
            // Centres the group using the tallest line, so the step stays even. Three lines in a
            // box 100 high start at -9 - 12 - 50 + 36 = -35, followed by -59 and -83.
            int const first = -(maxHeight >> 1) - step / 2 - h / 2 + (count * step) / 2;
            for (int i = 0; i < count; ++i)
            {
                ys[size_t(i)] = float(first - i * step);
            }
        }
    }
    else if ((alignment & FontAlignment::FONTALIGNMENT_BOTTOM) != 0)
    {
        // The lowest line sits on the bottom edge, the others above it in reading order.
        for (int k = 0; k < count; ++k)
        {
            // m_lineOrder says whether the last or the first entry of the list is the lowest line.
            // In a box 100 high the lowest lies at -100 + 4 = -96 and the next one above it at
            // -72.
            int const i = m_lineOrder ? count - 1 - k : k;
            int const lowest = m_lineOrder ? count - 1 : 0;
            int const base = -h - m_lines[size_t(lowest)]->GetMain()->GetBounds().bottom;
            ys[size_t(i)] = float(base + k * step);
        }
    }
    else
    {
        // Each line's glyphs are centred on the middle of its step. The first middle is -12; the
        // glyphs' own middle is -4 + 9 = 5, so y becomes -17.
        int t = -(step / 2);
        for (int i = 0; i < count; ++i)
        {
            VantleRectangleT<int> const& b = m_lines[size_t(i)]->GetMain()->GetBounds();
            ys[size_t(i)] = float(t - (b.bottom + (LineHeight(*m_lines[size_t(i)]) >> 1)));
            t -= step;
        }
        if (m_firstLineTop)
        {
            // Puts the first line's glyphs right against the top edge. The other lines stay where
            // they are, so the first gap may differ from the rest.
            ys[0] = float(-m_lines[0]->GetMain()->GetBounds().top);
        }
    }
    for (int i = 0; i < count; ++i)
    {
        FancyBakedString& line = *m_lines[size_t(i)];
        VantleRectangleT<int> const& b = line.GetMain()->GetBounds();
        int const lineWidth = std::abs(b.right - b.left);
        float x = 0.0f;
        if ((alignment & FontAlignment::FONTALIGNMENT_HORIZONTAL_MASK) == FontAlignment::FONTALIGNMENT_HCENTRE)
        {
            x = float(int(float(w) * kHalf) - int(float(lineWidth) * kHalf));
        }
        if ((alignment & FontAlignment::FONTALIGNMENT_HORIZONTAL_MASK) == FontAlignment::FONTALIGNMENT_RIGHT)
        {
            x = float(w - lineWidth);
        }
        if ((alignment & kBitCentreRightWhenWider) != 0)
        {
            // Comes last because it replaces the x found above. In a box 100 wide, a line of 120
            // gets -20 and runs over on the left, while a line of 80 gets 0.
            x = lineWidth >= w ? float(w - lineWidth) : 0.0f;
        }
        // Cutting off the fraction after scrolling keeps lines at whole units; it rounds towards
        // zero, so -27.5 becomes -27.
        line.m_x = std::trunc(x + m_scroll.x);
        line.m_y = std::trunc(ys[size_t(i)] + m_scroll.y);
    }
}

void BakedStringBox::RebuildAlignments()
{
    RebuildClipping();
}

void BakedStringBox::RebuildClipping()
{
    if (!m_layoutDirty)
    {
        return;
    }
    m_layoutDirty = false;
    PlaceLines();
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        // Done for each line even without a hull, because removing a hull has to take its earlier
        // clipping away too.
        line->ResetClipping();
        if (m_hullClipping && m_hull != nullptr)
        {
            line->ClipAgainstConvexHull(*m_hull);
            // Without a hull of its own the shadow is clipped by the text's hull.
            line->ClipShadowAgainstConvexHull(m_shadowHull != nullptr ? *m_shadowHull : *m_hull);
        }
    }
}

// The union of the line bounds in box space, without the box's translation. An empty box gives a
// default rectangle.
VantleRectangleT<int> BakedStringBox::GetBounds()
{
    Update();
    if (m_lines.empty())
    {
        return VantleRectangleT<int>();
    }
    VantleRectangleT<int> bounds;
    bool first = true;
    for (std::unique_ptr<FancyBakedString> const& line : m_lines)
    {
        VantleRectangleT<int> const& b = line->GetMain()->GetBounds();
        int const dx = int(line->m_x);
        int const dy = int(line->m_y);
        VantleRectangleT<int> const moved(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
        // The first line sets the bounds; starting from a default rectangle could wrongly draw in
        // an area no line covers.
        if (first)
        {
            bounds = moved;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, moved.left);
        bounds.top = std::max(bounds.top, moved.top);
        bounds.right = std::max(bounds.right, moved.right);
        bounds.bottom = std::min(bounds.bottom, moved.bottom);
    }
    return bounds;
}

// Like GetBounds, but in floats and with the vertical sign of text drawing applied: with a
// negative sign, top 10 and bottom -30 become -10 and 30. The translation is not included.
VantleRectangleT<float> BakedStringBox::CalculateLocalBounds()
{
    using namespace BakedStringBoxLocal;
    Update();
    if (m_lines.empty())
    {
        return VantleRectangleT<float>();
    }
    VantleRectangleT<float> bounds(kBoundsStart, -kBoundsStart, -kBoundsStart, kBoundsStart);
    for (std::unique_ptr<FancyBakedString> const& line : m_lines)
    {
        VantleRectangleT<int> const& b = line->GetMain()->GetBounds();
        bounds.left = std::min(bounds.left, float(b.left) + line->m_x);
        bounds.top = std::max(bounds.top, float(b.top) + line->m_y);
        bounds.right = std::max(bounds.right, float(b.right) + line->m_x);
        bounds.bottom = std::min(bounds.bottom, float(b.bottom) + line->m_y);
    }
    float const sign = FontInterface::GetInstance()->GetVerticalSign() < 0.0f ? -1.0f : 1.0f;
    bounds.top *= sign;
    bounds.bottom *= sign;
    return bounds;
}

// Reads the lines as they stand and does not rebuild them, so call Update first if anything
// changed. Lines without a shadow layer are passed over, and if there are none with one, the
// starting values are not returned.
VantleRectangleT<float> BakedStringBox::CalculateShadowLocalBounds()
{
    using namespace BakedStringBoxLocal;
    VantleRectangleT<float> bounds(kBoundsStart, -kBoundsStart, -kBoundsStart, kBoundsStart);
    bool any = false;
    for (std::unique_ptr<FancyBakedString> const& line : m_lines)
    {
        BakedStringTTF const* const shadow = line->GetLayer(FancyBakedString::LAYER_SHADOW);
        if (shadow == nullptr)
        {
            continue;
        }
        any = true;
        VantleRectangleT<int> const& b = shadow->GetBounds();
        bounds.left = std::min(bounds.left, float(b.left) + line->m_x);
        bounds.top = std::max(bounds.top, float(b.top) + line->m_y);
        bounds.right = std::max(bounds.right, float(b.right) + line->m_x);
        bounds.bottom = std::min(bounds.bottom, float(b.bottom) + line->m_y);
    }
    if (!any)
    {
        return VantleRectangleT<float>();
    }
    float const sign = FontInterface::GetInstance()->GetVerticalSign() < 0.0f ? -1.0f : 1.0f;
    bounds.top *= sign;
    bounds.bottom *= sign;
    return bounds;
}

// The y given is the rectangle's top, and its height runs downwards. This acts on the lines now
// present and is not remembered, so call it after Update; a later layout resets the clipping.
void BakedStringBox::ClipToRectangle(float x, float y, float width, float height)
{
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        float const lx = line->m_x;
        float const ly = line->m_y;
        // Box-space planes moved into the line's own space by its position.
        _Vector4<float> const planes[4] = {
            _Vector4<float>(1.0f, 0.0f, 0.0f, -x + lx),
            _Vector4<float>(-1.0f, 0.0f, 0.0f, x + width - lx),
            _Vector4<float>(0.0f, -1.0f, 0.0f, y - ly),
            _Vector4<float>(0.0f, 1.0f, 0.0f, -(y - height) + ly),
        };
        line->ClipAgainstPlanes(planes, 4);
    }
}

// Clips the present lines once, whereas a hull given to SetClippingConvexHull is applied again at
// each layout.
void BakedStringBox::ClipToConvexHull(QuoinUI::Clipping::UIConvexHull const& hull)
{
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        line->ClipAgainstConvexHull(hull);
    }
}

void BakedStringBox::ClipShadowToConvexHull(QuoinUI::Clipping::UIConvexHull const& hull)
{
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        line->ClipShadowAgainstConvexHull(hull);
    }
}

// Scales each line's position, turns it about the box origin and adds the translation. The line
// gets the same scale and rotation, so its glyphs turn along with its position.
void BakedStringBox::Draw(_Vector2<float> const& scale, float rotation, bool centre)
{
    using namespace BakedStringBoxLocal;
    RebuildMeshes();
    RebuildClipping();
    _Vector3<float> origin = m_translation;
    if (centre)
    {
        // Scaling then happens about the box's centre.
        origin.x += float(m_width) * kHalf * (1.0f - scale.x);
        origin.y -= float(m_height) * kHalf * (1.0f - scale.y);
    }
    float const radians = rotation * kDegreesToRadians;
    float const sine = std::sin(radians);
    float const cosine = std::cos(radians);
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        float const x = line->m_x * scale.x;
        float const y = line->m_y * scale.y;
        _Vector3<float> const position(origin.x + x * cosine - y * sine, origin.y + x * sine + y * cosine,
                                       m_translation.z + line->m_z * scale.x);
        line->Draw(position, scale, rotation, kLineAlignment, nullptr);
    }
    if (s_drawAllBoundingBoxes)
    {
        DrawBounds();
    }
}

// Draws through a full matrix, optionally into a batch layer. The line's offset is turned and
// scaled by the matrix, but the box's translation is added as it is: with x scale 2, translation
// 10 and a line at 5, the line moves by 10 + 10 = 20.
void BakedStringBox::Draw(_Matrix44<float> const& matrix, VertBatchLayer* layer, int drawLayerIndex,
                          Colour const& colour, DrawEffectContainer* effect, bool pixelRounding)
{
    using namespace BakedStringBoxLocal;
    RebuildMeshes();
    RebuildClipping();
    for (std::unique_ptr<FancyBakedString>& line : m_lines)
    {
        _Matrix44<float> m = matrix;
        for (int c = 0; c < 3; ++c)
        {
            // Indexing from x reads y and z as the next two floats, so the vector must keep its
            // three members adjacent and in this order.
            m.At(3, c) += (&m_translation.x)[c] + line->m_x * matrix.At(0, c) + line->m_y * matrix.At(1, c) +
                          line->m_z * matrix.At(2, c);
        }
        line->Draw(m, kLineAlignment, layer, drawLayerIndex, colour, effect, pixelRounding);
    }
    if (s_drawAllBoundingBoxes)
    {
        // Outlined where the batch will show the text: the box translation added to the
        // matrix's, then the current world matrix the batch draws through.
        _Matrix44<float> placed = matrix;
        for (int c = 0; c < 3; ++c)
        {
            placed.At(3, c) += (&m_translation.x)[c];
        }
        // The factors apply from left to right: box placement, then the vertical flip, then the
        // world matrix.
        DrawOutline(placed * VerticalFlip() * MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD));
    }
}

// Shows the box at its translation alone, without the scale or rotation passed to Draw.
void BakedStringBox::DrawBounds()
{
    using namespace BakedStringBoxLocal;
    DrawOutline(Translation(m_translation) * VerticalFlip());
}

// Draws the outline through a temporary world matrix.
void BakedStringBox::DrawOutline(_Matrix44<float> const& world)
{
    using namespace BakedStringBoxLocal;
    // The box runs from its top edge at 0 down to -height, one unit wider than its width so the
    // right edge lies outside the last column of text.
    float const right = float(m_width) + 1.0f;
    float const bottom = -float(m_height);
    // Four separate lines: top, right, bottom, left.
    QUADCUSTOMVERTEX const edges[kOutlineVertexCount] = {
        OutlineVertex(0.0f, 0.0f),    OutlineVertex(right, 0.0f),   OutlineVertex(right, 0.0f),
        OutlineVertex(right, bottom), OutlineVertex(right, bottom), OutlineVertex(0.0f, bottom),
        OutlineVertex(0.0f, bottom),  OutlineVertex(0.0f, 0.0f),
    };
    // Saved because the world matrix is shared state; it is put back and uploaded after the lines
    // are drawn, so later drawing is not displaced.
    _Matrix44<float> const previous = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, world);
    MatrixManager::_UploadCurrentMatrices(false);
    Mesh::DrawTris(edges, kOutlineVertexCount, IIndexBufferDefinition::PRIMTYPE_LINES, false, nullptr,
                   SmartPtr<Texture>());
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, previous);
    MatrixManager::_UploadCurrentMatrices(true);
}

} // namespace Vantle

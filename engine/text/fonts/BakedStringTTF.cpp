/*
 * Turns a string into positioned glyphs, groups them into one surface per atlas page, and draws
 * those into a batch layer or directly through the world matrix. A rebuild has a fixed order:
 * fetch glyphs, lay them on a straight line, build surfaces and bounds, bend the line onto a
 * circle if a radius is set, then replay the stored colour stops and alpha. Drawing rebuilds on
 * demand when the surfaces have been dropped. The line-fitting code adds up glyph advances from
 * metrics alone, so text can be cut before it is laid out.
 */
#include "text/fonts/BakedStringTTF.h"

#include "core/math/Math.h"
#include "core/text/Utf8.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/MatrixManager.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "renderer/mesh/Mesh.h"
#include "renderer/mesh/QUADCUSTOMVERTEX.h"
#include "text/fonts/BakedStringTTF_Surface.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/GlyphQuad.h"
#include "text/fonts/GlyphTTF.h"
#include "text/fonts/TextColourisation.h"
#include "text/fonts/WordWrap.h"

#include <cmath>
#include <limits>

namespace Vantle
{

namespace BakedStringTTFLocal
{
const float kCircleTwoPi = 6.2831855f;
const float kDegreesPerTurn = 360.0f;
const float kCircleHalfPi = 1.5707964f;
const float kRadiansPerDegree = 0.017453292f;
// Binary angle units (65536 a turn) per degree, as draw rotations count them.
const float kBinaryAnglePerDegree = 182.0f;
const float kBinaryAngleTurn = 65536.0f;
const unsigned int kBinaryAngleMask = 0xFFFF;
// Glyph images are translucent at their edges whatever the page format.
const bool kForceAlphaBlend = true;
// Floor for sizes that a style changes by a percentage. An absolute style size without a
// percentage change is not held to it.
const int kMinStyledPointSize = 6;
const float kPercent = 100.0f;
const u32 kFitLineFeed = 10;
const u32 kZeroWidthSpace = 0x200B;

// The offset sits in row 3, as row vectors need. Only these cells are written, so the
// default-constructed matrix has to be the identity.
_Matrix44<float> Translation(_Vector3<float> const& t)
{
    _Matrix44<float> m;
    m.At(3, 0) = t.x;
    m.At(3, 1) = t.y;
    m.At(3, 2) = t.z;
    return m;
}

_Matrix44<float> Scaling(float x, float y)
{
    _Matrix44<float> m;
    m.At(0, 0) = x;
    m.At(1, 1) = y;
    return m;
}

// The sine table's angle of a rotation in degrees. Whole turns are taken off before the integer
// conversion, so no rotation overflows it; not-a-number is no rotation.
unsigned short BinaryAngle(float degrees)
{
    float const product = std::fmod(degrees * kBinaryAnglePerDegree, kBinaryAngleTurn);
    if (!std::isfinite(product))
    {
        return 0;
    }
    // Negative angles wrap through the unsigned conversion and the mask: -90 degrees gives -16380,
    // which becomes 49156.
    return static_cast<unsigned short>(static_cast<unsigned int>(static_cast<int>(product)) & kBinaryAngleMask);
}

// Row vectors: shift by the alignment, scale, rotate, move, then flip y by the sign.
_Matrix44<float> PlacementMatrix(_Vector3<float> const& translation, _Vector3<float> const& position,
                                 _Vector2<float> const& scale, float rotation, float verticalSign)
{
    unsigned short const angle = BinaryAngle(rotation);
    _Matrix44<float> matrix = Translation(translation) * Scaling(scale.x, scale.y);
    matrix.RotateZ(Math::SinIdx(angle), Math::CosIdx(angle));
    return matrix * Translation(position) * Scaling(1.0f, verticalSign);
}

// One decoded character and its byte range in the text, end exclusive. Layout and styles count
// characters while cutting the text needs bytes, and this ties the two together: in "aé" the
// second character has index 1 and bytes 1 to 3.
struct DecodedChar
{
    u32 code;
    u32 begin;
    u32 end;
};

std::vector<DecodedChar> Decode(AsciiString const& text)
{
    std::vector<DecodedChar> chars;
    char const* const start = text._GetPtr();
    char const* const finish = start + text.GetLength();
    char const* cursor = start;
    while (cursor < finish)
    {
        char const* const at = cursor;
        u32 const code = utf8::decode_next_unicode_character(&cursor);
        // A zero code or a cursor that did not advance ends the decoding. The characters found so
        // far are kept, and the loop cannot spin on one spot.
        if (code == 0 || cursor <= at)
        {
            break;
        }
        chars.push_back(DecodedChar{code, u32(at - start), u32(cursor - start)});
    }
    return chars;
}

// Applies the character's inline style to the font and size.
void ApplyStyle(BakedStringTTF::TextColourisation const* styles, int charIndex, FontCacheObjectTTF*& font, int& size)
{
    if (styles == nullptr)
    {
        return;
    }
    BakedStringTTF::TextColourisation::FontStyle const* const style = styles->GetStyleForCharacter(charIndex);
    if (style == nullptr)
    {
        return;
    }
    if (style->m_font != nullptr)
    {
        font = style->m_font;
    }
    // The absolute size comes first because the percentage below works on its result.
    if (style->m_pointSizeSet)
    {
        size = style->m_pointSize;
    }
    if (style->m_sizeChange != 0)
    {
        // The change is a percentage relative to the current size: 50 turns size 20 into 30, and
        // -90 gives 2, which the floor raises to 6.
        double const scaled = (double(style->m_sizeChange) + kPercent) / kPercent * double(size);
        // Saturates: a huge size change must not overflow the size.
        size = int(std::min<double>(scaled, double(std::numeric_limits<int>::max())));
        size = std::max(size, kMinStyledPointSize);
    }
}
} // namespace BakedStringTTFLocal
using namespace BakedStringTTFLocal;

// White is only a starting colour: BakedStringEffect has no default constructor, and Init replaces
// the effect.
BakedStringTTF::BakedStringTTF() : m_effect(Colour::White)
{
}

BakedStringTTF::BakedStringTTF(FontCacheObjectTTF* font, char const* text, BakedStringTTFDefinition const& definition,
                               int firstCharIndex, GlyphTransformDelegate const& transform)
    : m_effect(definition.m_colour)
{
    Init(font, text, definition, firstCharIndex, transform);
}

BakedStringTTF::~BakedStringTTF()
{
    Shutdown();
    // Strings made empty by tests register themselves; removing an absent one does nothing.
    FontInterface::GetInstance()->RemoveStringRef(this);
}

// Can be called again on the same object. The effect is replaced, so gradients and alpha applied
// earlier are gone, while a circle radius set earlier survives and bends the new text too. Without
// a font nothing is built or registered.
void BakedStringTTF::Init(FontCacheObjectTTF* font, char const* text, BakedStringTTFDefinition const& definition,
                          int firstCharIndex, GlyphTransformDelegate const& transform)
{
    m_effect = BakedStringEffect(definition.m_colour);
    m_font = font;
    m_text = AsciiString(text != nullptr ? text : "");
    // Position of this string's first character in the longer text that the styles index, so that
    // a wrapped line still finds its own styles.
    m_firstCharIndex = firstCharIndex;
    m_transform = transform;
    // Later rebuilds consult the styles again, so what this points to has to stay valid as long as
    // the string can be rebuilt.
    m_styles = definition.m_styles;
    m_glyphEffect = definition.m_effect;
    if (font == nullptr)
    {
        m_pointSize = kDefaultPointSize;
        return;
    }
    FontDisplayGroup const* const group = font->GetDisplayGroup();
    m_pointSize = definition.m_pointSize * (group != nullptr ? group->GetSizeScale() : 1.0f);
    m_letterSpacing = LetterSpacingFor(font, definition.m_letterSpacing);
    FontCacheObjectTTF::EffectSettings::Kind const kind = m_glyphEffect.m_kind;
    if (kind == FontCacheObjectTTF::EffectSettings::EFFECT_STROKE ||
        kind == FontCacheObjectTTF::EffectSettings::EFFECT_BLUR ||
        kind == FontCacheObjectTTF::EffectSettings::EFFECT_INNERGLOW)
    {
        // These effect values are sizes that follow the font's scale. Rounding up keeps a small
        // positive value from shrinking to nothing: 1 at scale 0.4 stays 1.
        m_glyphEffect.m_value = std::ceil(m_glyphEffect.m_value * font->GetFontScale());
    }
    FullInternalRebuild();
    // The flag keeps a repeated Init from registering the string twice.
    if (!m_registered)
    {
        FontInterface::GetInstance()->AddStringRef(this);
        m_registered = true;
    }
}

// Shared by layout and line fitting, so both use the same spacing. With spacing 2, a group
// adjustment of 1 and an inverse scale of 0.5 the result is 1.5. Without a font the spacing is
// returned unscaled.
float BakedStringTTF::LetterSpacingFor(FontCacheObjectTTF const* font, int letterSpacing)
{
    if (font == nullptr)
    {
        return float(letterSpacing);
    }
    FontDisplayGroup const* const group = font->GetDisplayGroup();
    // The group's extra spacing is the adjustment every laid-out string adds to its own.
    int const adjustment = group != nullptr ? group->GetExtraLineSpacing() : 0;
    return font->GetInverseScale() * float(letterSpacing + adjustment);
}

// The font pointer stays, but with the text emptied a later draw rebuilds to no glyphs and draws
// nothing.
void BakedStringTTF::Shutdown()
{
    DeleteGlyphsAndSurfaces();
    m_text = AsciiString();
}

void BakedStringTTF::DeleteGlyphsAndSurfaces()
{
    // Surfaces were handed raw pointers to the glyphs, so they go before the glyphs that m_glyphs
    // owns.
    m_surfaces.clear();
    m_glyphs.clear();
    m_glyphsBuilt = false;
    m_surfacesBuilt = false;
    m_bounds = VantleRectangleT<int>();
}

// The order matters: surfaces are built from the glyph positions set by the layout, and the colour
// effects need the bounds that BuildSurfaces computes. With a circle radius set, ApplyEffects
// bends the line and builds the surfaces a second time.
void BakedStringTTF::FullInternalRebuild()
{
    BuildGlyphs();
    ApplyFormatting_LeftJustify();
    BuildSurfaces();
    ApplyEffects();
}

// Drops what can be recreated and keeps the text, font, styles and effect. Clearing
// m_surfacesBuilt makes the next draw rebuild the string from them.
void BakedStringTTF::Release()
{
    DeleteGlyphsAndSurfaces();
    if (m_font != nullptr)
    {
        m_font->ResetCachedValues();
    }
}

// Fetches one glyph per decoded character with its inline style applied. The interface lock is
// held for the whole run, and the fetches stay between the atlas's begin and end calls.
void BakedStringTTF::BuildGlyphs()
{
    m_glyphs.clear();
    m_glyphsBuilt = false;
    if (m_font == nullptr)
    {
        return;
    }
    FontInterface* const fonts = FontInterface::GetInstance();
    ScopedCriticalSection lock(fonts->GetInterfaceLock());
    TextureAtlas* const atlas = fonts->GetAtlas();
    if (atlas != nullptr)
    {
        atlas->BeginTextureChanges();
    }
    // The fraction is cut off, so a scaled size of 12.8 fetches glyphs at 12.
    int const size = int(m_pointSize);
    int index = 0;
    for (DecodedChar const& c : Decode(m_text))
    {
        // The index advances even when a character yields no glyph; otherwise the styles of later
        // characters would shift.
        int const charIndex = m_firstCharIndex + index++;
        std::unique_ptr<GlyphTTF> glyph = FetchFinalGlyph(m_font, c.code, size, charIndex, m_glyphEffect, m_styles);
        if (glyph)
        {
            glyph->m_charIndex = charIndex;
            m_glyphs.push_back(std::move(glyph));
        }
    }
    if (atlas != nullptr)
    {
        atlas->EndTextureChanges();
    }
    m_glyphsBuilt = true;
}

// Walks a pen along the line from 0. With left bearing 1, width 8, right bearing 1, spacing 2 and
// kerning -1 to the next glyph, the first glyph sits at x 1 and the pen moves to 11. The old
// surfaces are dropped because their meshes no longer match the new positions.
void BakedStringTTF::ApplyFormatting_LeftJustify()
{
    if (!m_glyphsBuilt)
    {
        return;
    }
    m_surfaces.clear();
    m_surfacesBuilt = false;
    m_circleFormatted = false;
    float pen = 0.0f;
    for (size_t i = 0; i < m_glyphs.size(); ++i)
    {
        GlyphTTF& glyph = *m_glyphs[i];
        float const x = pen + glyph.GetLeftBearing();
        glyph.m_x = x;
        glyph.m_y = glyph.GetBottom();
        glyph.m_rotation = 0.0f;
        // The last glyph has no successor to kern against. Letter spacing is still added after it
        // and so counts in m_totalWidth.
        pen = i + 1 < m_glyphs.size() ? x + glyph.GetKerning(m_glyphs[i + 1].get()) : x;
        pen += glyph.GetWidth() + glyph.GetRightBearing() + m_letterSpacing;
    }
    m_totalWidth = pen;
}

// Bends the straight line around the origin with the string's middle at the top. For radius 100
// and width 314.16, a is about 0.573 degrees per unit and b about 90, so on the baseline x 0 lands
// near (-100, 0) and the far end near (100, 0).
void BakedStringTTF::LayoutCircle()
{
    // Starts from straight positions again, because bending overwrites them and a second pass
    // would bend the bent ones. The call also clears m_circleFormatted, so the flag is set after
    // it.
    ApplyFormatting_LeftJustify();
    m_circleFormatted = true;
    float const radius = m_circleRadius;
    float const a = kDegreesPerTurn / (radius * kCircleTwoPi);
    float const b = a * m_totalWidth * 0.5f;
    for (std::unique_ptr<GlyphTTF>& glyph : m_glyphs)
    {
        // Both straight coordinates are saved first: the new x and y each need the old y, and the
        // rotation needs the old x.
        float const x = glyph->m_x;
        float const y = glyph->m_y;
        float const t = kCircleHalfPi - (a * x - b) * kRadiansPerDegree;
        glyph->m_x = (y + radius) * std::cos(t);
        glyph->m_y = (y + radius) * std::sin(t);
        // The tilt is taken at the middle of the glyph's quad and not at its left edge, in
        // radians, and is zero at the middle of the string.
        float const middle = x + glyph->GetQuadWidth() / 2.0f - glyph->GetMargin().x;
        glyph->m_rotation = -((a * middle - b) * kRadiansPerDegree);
    }
}

void BakedStringTTF::ApplyFormatting_Circle(float radius)
{
    // Stored before the early return, so that a string whose glyphs are not built yet is bent by
    // its next rebuild. A radius of 0 is only recorded; the present layout stays until then.
    m_circleRadius = radius;
    if (radius == 0.0f || !m_glyphsBuilt)
    {
        return;
    }
    LayoutCircle();
    BuildSurfaces();
    ApplyColourEffects();
}

// Keeps one surface per page, because a surface is drawn with a single page's texture. The
// returned pointer survives growth of m_surfaces, which holds pointers and not the surfaces
// themselves.
BakedStringTTF_Surface* BakedStringTTF::FindOrCreateSurface(TextureAtlasPage* page)
{
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        if (surface->GetPage() == page)
        {
            return surface.get();
        }
    }
    m_surfaces.emplace_back(new BakedStringTTF_Surface(page, m_styles));
    return m_surfaces.back().get();
}

void BakedStringTTF::BuildSurfaces()
{
    if (!m_glyphsBuilt)
    {
        BuildGlyphs();
    }
    m_surfaces.clear();
    for (std::unique_ptr<GlyphTTF>& glyph : m_glyphs)
    {
        // A glyph without a page goes on no surface, but its advance has already been counted in
        // m_totalWidth.
        if (glyph->GetPage() != nullptr)
        {
            FindOrCreateSurface(glyph->GetPage())->AddGlyph(glyph.get());
        }
    }
    // Needs at least one colour stop. The effect's constructor supplies one, and
    // ApplyGradient_TopBottom refills the list after clearing it.
    BakedStringEffect::ColourStop const& first = m_effect.m_colourStops.front();
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        surface->m_colour = first.first;
        surface->m_inlineAlpha = first.first.GetAlpha();
        // Runs once all glyphs have been handed out, since a surface may collect glyphs from
        // anywhere in the string. The surface bounds follow, and the string's bounds are merged
        // from those last.
        surface->FinishMesh(&m_effect, m_transform);
        surface->UpdateBounds();
    }
    m_surfacesBuilt = true;
    UpdateBounds();
}

void BakedStringTTF::ApplyEffects()
{
    if (m_circleRadius != 0.0f)
    {
        LayoutCircle();
        BuildSurfaces();
    }
    ApplyColourEffects();
}

// Replays the stored effect on fresh surfaces. It uses ApplyTopBottom and ApplySplit, which leave
// the stop list alone; the public counterparts would change the list while it is being walked. A
// single stop needs no work because BuildSurfaces has already set that colour.
void BakedStringTTF::ApplyColourEffects()
{
    std::vector<BakedStringEffect::ColourStop> const& stops = m_effect.m_colourStops;
    if (stops.size() >= 2)
    {
        ApplyTopBottom(stops[0].first, stops[1].first);
        for (size_t i = 2; i < stops.size(); ++i)
        {
            ApplySplit(stops[i].first, stops[i].second);
        }
    }
    if (m_effect.m_alphaSet)
    {
        for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
        {
            surface->Transform_SetAlpha(m_effect.m_alpha);
        }
    }
}

void BakedStringTTF::ApplyGradient_TopBottom(Colour const& top, Colour const& bottom)
{
    // Replaces all earlier stops, splits included, so that a rebuild replays just this gradient.
    m_effect.m_colourStops.clear();
    m_effect.m_colourStops.push_back(BakedStringEffect::ColourStop(top, 0.0f));
    m_effect.m_colourStops.push_back(BakedStringEffect::ColourStop(bottom, 1.0f));
    ApplyTopBottom(top, bottom);
}

void BakedStringTTF::ApplyTopBottom(Colour const& top, Colour const& bottom)
{
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        // The bounds of the whole string are passed, not those of the surface, so the gradient
        // runs on evenly across glyphs from different pages.
        surface->Transform_LinearGradient_TopBottom(top, bottom, float(m_bounds.top), float(m_bounds.bottom));
    }
}

void BakedStringTTF::ApplyGradientSplit(Colour const& colour, float position)
{
    m_effect.m_colourStops.push_back(BakedStringEffect::ColourStop(colour, position));
    ApplySplit(colour, position);
}

void BakedStringTTF::ApplySplit(Colour const& colour, float position)
{
    float const y = position * float(m_bounds.top + m_bounds.bottom);
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        surface->Transform_GradientSplit(colour, y);
    }
}

void BakedStringTTF::ApplyAlpha(u8 alpha)
{
    // Recorded as well as applied, because a rebuild makes new surfaces and has to set the alpha
    // again.
    m_effect.m_alpha = alpha;
    m_effect.m_alphaSet = true;
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        surface->Transform_SetAlpha(alpha);
    }
}

// The clip is not recorded in this class. BuildSurfaces creates new surfaces, so clipping has to
// be applied again after a rebuild; the same goes for the convex hull variant.
void BakedStringTTF::ClipAgainstPlanes(_Vector4<float> const* planes, int count)
{
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        surface->ClipAgainstPlanes(planes, count);
    }
}

void BakedStringTTF::ClipAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull, _Vector2<float> const& offset)
{
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        surface->ClipAgainstConvexHull(hull, offset);
    }
}

void BakedStringTTF::ResetClipping()
{
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        surface->ResetClipping();
    }
}

void BakedStringTTF::UpdateBounds()
{
    if (m_surfaces.empty())
    {
        m_bounds = VantleRectangleT<int>();
        return;
    }
    // Starts from a real surface and not from an empty rectangle, which would pull the point (0,
    // 0) into the result. Y points up here, so top takes the maximum and bottom the minimum.
    VantleRectangleT<int> bounds = m_surfaces.front()->GetBounds();
    for (std::unique_ptr<BakedStringTTF_Surface> const& surface : m_surfaces)
    {
        VantleRectangleT<int> const& b = surface->GetBounds();
        bounds.left = std::min(bounds.left, b.left);
        bounds.top = std::max(bounds.top, b.top);
        bounds.right = std::max(bounds.right, b.right);
        bounds.bottom = std::min(bounds.bottom, b.bottom);
    }
    // The advance may reach past the last glyph's ink (trailing blanks, letter spacing).
    if (m_totalWidth + float(bounds.left) > float(bounds.right))
    {
        // Rounds to the nearest unit: a total width of 50.3 with left at 2 gives a right edge of
        // 52.
        bounds.right = int(m_totalWidth + float(bounds.left) + 0.5f);
    }
    m_bounds = bounds;
}

// Finds the shift that puts the chosen anchor on the origin. Values without a case of their own
// leave that axis unshifted. Half widths use integer division, so a width of 101 centres with a
// shift of -50.
_Vector3<float> BakedStringTTF::AlignmentTranslation(FontAlignment::Type alignment, VantleRectangleT<int> const& bounds)
{
    _Vector3<float> translation(0.0f, 0.0f, 0.0f);
    int const width = bounds.right - bounds.left;
    switch (alignment & FontAlignment::FONTALIGNMENT_HORIZONTAL_MASK)
    {
    case FontAlignment::FONTALIGNMENT_HCENTRE:
        translation.x = float(-width / 2);
        break;
    case FontAlignment::FONTALIGNMENT_RIGHT:
        translation.x = float(-width);
        break;
    default:
        break;
    }
    switch (alignment & FontAlignment::FONTALIGNMENT_VERTICAL_MASK)
    {
    case FontAlignment::FONTALIGNMENT_TOP:
        translation.y = float(-bounds.top);
        break;
    case FontAlignment::FONTALIGNMENT_VCENTRE:
        // With top 20 and bottom -4 this is -12 + 4 = -8, which moves the middle, at 8, onto the
        // baseline.
        translation.y = float((bounds.bottom - bounds.top) / 2 - bounds.bottom);
        break;
    default:
        break;
    }
    return translation;
}

// Shared entry of the draw calls; false means there is nothing to draw. It rebuilds dropped
// surfaces first, so the alignment sees current bounds.
bool BakedStringTTF::SetupDrawInformation(FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds,
                                          _Vector3<float>& translation)
{
    translation = _Vector3<float>(0.0f, 0.0f, 0.0f);
    if (m_font == nullptr)
    {
        return false;
    }
    if (!m_surfacesBuilt)
    {
        FullInternalRebuild();
    }
    if (m_glyphs.empty())
    {
        return false;
    }
    // Has to follow the rebuild, which may have just fetched glyphs whose textures are still
    // pending.
    FontInterface::GetInstance()->BuildPendingTextures();
    // A circular string is already placed around its own origin, so it ignores alignment. For the
    // others, the caller's bounds take precedence over the string's own.
    if (!m_circleFormatted)
    {
        translation = AlignmentTranslation(alignment, alignBounds != nullptr ? *alignBounds : m_bounds);
    }
    return true;
}

void BakedStringTTF::Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
                          FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds, VertBatchLayer* layer,
                          int drawLayerIndex, Colour const& colour)
{
    Draw(position, scale, rotation, alignment, alignBounds, layer, drawLayerIndex, colour, nullptr);
}

void BakedStringTTF::Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
                          FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds, VertBatchLayer* layer,
                          int drawLayerIndex, Colour const& colour, DrawEffectContainer* effect)
{
    _Vector3<float> translation;
    if (!SetupDrawInformation(alignment, alignBounds, translation))
    {
        return;
    }
    _Matrix44<float> const matrix =
        PlacementMatrix(translation, position, scale, rotation, FontInterface::GetInstance()->GetVerticalSign());
    if (layer == nullptr)
    {
        // The placement replaces the world matrix rather than adding to it.
        DrawImmediate(matrix, colour, effect);
        return;
    }
    DrawSurfaces(matrix, layer, drawLayerIndex, colour, effect, false);
}

// The alignment shift is applied before the caller's matrix, so that matrix scales and turns the
// shift along with the text. Pixel rounding has an effect only when drawing into a layer.
void BakedStringTTF::Draw(_Matrix44<float> const& matrix, FontAlignment::Type alignment,
                          VantleRectangleT<int> const* alignBounds, VertBatchLayer* layer, int drawLayerIndex,
                          Colour const& colour, DrawEffectContainer* effect, bool pixelRounding)
{
    _Vector3<float> translation;
    if (!SetupDrawInformation(alignment, alignBounds, translation))
    {
        return;
    }
    _Matrix44<float> const copy = Translation(translation) * matrix *
                                  Scaling(1.0f, FontInterface::GetInstance()->GetVerticalSign());
    if (layer == nullptr)
    {
        // Drawn as the batch would draw it: through the matrix, then the current world matrix.
        DrawImmediate(copy * MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD), colour, effect);
        return;
    }
    DrawSurfaces(copy, layer, drawLayerIndex, colour, effect, pixelRounding);
}

void BakedStringTTF::DrawImmediate(_Matrix44<float> const& world, Colour const& colour, DrawEffectContainer* effect)
{
    // Put back afterwards: the layers of a fancy string each draw through the world matrix, and
    // must not build on the one before.
    _Matrix44<float> const previous = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD);
    // The vertices of this path are converted without a matrix, so the placement must be set and
    // uploaded before the surfaces are drawn.
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, world);
    MatrixManager::_UploadCurrentMatrices(false);
    DrawSurfaces(colour, effect);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, previous);
    MatrixManager::_UploadCurrentMatrices(true);
}

void BakedStringTTF::DrawSurfaces(Colour const& colour, DrawEffectContainer* effect)
{
    std::vector<QUADCUSTOMVERTEX> vertices;
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        // The buffer is reused from surface to surface, so the conversion has to replace its
        // contents; leftovers would be drawn again with the wrong page.
        surface->ConvertImmediateVerts(colour, vertices);
        if (vertices.empty())
        {
            continue;
        }
        Mesh::DrawTriList(vertices.data(), int(vertices.size()), surface->GetPage(), kForceAlphaBlend, effect);
    }
}

void BakedStringTTF::DrawSurfaces(_Matrix44<float> const& matrix, VertBatchLayer* layer, int drawLayerIndex,
                                  Colour const& colour, DrawEffectContainer* effect, bool pixelRounding)
{
    for (std::unique_ptr<BakedStringTTF_Surface>& surface : m_surfaces)
    {
        std::vector<VertBatchVertex> const& vertices = surface->GetDrawVertices();
        if (vertices.empty())
        {
            continue;
        }
        // Here the placement goes into the vertices themselves, and the world matrix is left
        // alone. The conversion must come before the converted vertices are read.
        surface->ConvertVerts(vertices.data(), int(vertices.size()), matrix, colour, pixelRounding);
        std::vector<VertBatchVertex> const& converted = surface->GetConvertedVertices();
        layer->AddTriangles(converted.data(), int(converted.size()), &surface->GetTextureContainer(), effect, nullptr,
                            VERTBATCHBLENDMODE_ALPHA, drawLayerIndex);
    }
}

std::unique_ptr<GlyphTTF> BakedStringTTF::FetchFinalGlyph(FontCacheObjectTTF* font, u32 code, int pointSize,
                                                          int charIndex,
                                                          FontCacheObjectTTF::EffectSettings const& effect,
                                                          TextColourisation const* styles)
{
    // Font and size are by-value parameters, so a style changes them for this one character. The
    // null check comes afterwards because a style can supply a font where the caller gave none.
    ApplyStyle(styles, charIndex, font, pointSize);
    return font != nullptr ? font->FetchGlyph(code, float(pointSize), effect) : std::unique_ptr<GlyphTTF>();
}

// Applies the same styles as FetchFinalGlyph, so that fitting measures the font and size that will
// be drawn, but asks for metrics only and takes no effect.
std::unique_ptr<GlyphTTF> BakedStringTTF::FetchFinalGlyphMetric(FontCacheObjectTTF* font, u32 code, int pointSize,
                                                                int charIndex, TextColourisation const* styles)
{
    ApplyStyle(styles, charIndex, font, pointSize);
    return font != nullptr ? font->FetchGlyphMetrics(code, float(pointSize)) : std::unique_ptr<GlyphTTF>();
}

// Cuts one line off the front: text keeps the line and rest receives the remainder. With glyphs 10
// wide, no kerning or spacing and a limit of 25, "ab cd" overflows at the blank; the line is "ab"
// with width 20, the blank is swallowed and the count is 3. A limit of -1 means no width limit,
// though line feeds still cut.
void BakedStringTTF::FitStringToWidth(FontCacheObjectTTF* font, AsciiString& text, AsciiString& rest, float pointSize,
                                      int letterSpacing, int maxWidth, float* outWidth, bool* outForcedBreak,
                                      int* outCharCount, TextColourisation const* styles, int firstCharIndex)
{
    std::vector<DecodedChar> const chars = Decode(text);
    size_t const count = chars.size();
    bool const limited = maxWidth != -1;
    float const spacing = LetterSpacingFor(font, letterSpacing);
    int const size = int(pointSize);
    if (outForcedBreak != nullptr)
    {
        *outForcedBreak = false;
    }

    // The latest usable break is kept as a character index with the width before it; skip tells
    // whether the character at that break is swallowed.
    int lastBreak = -1;
    float widthAtBreak = 0.0f;
    bool skip = true;
    float running = 0.0f;
    bool breakBefore = false;
    std::unique_ptr<GlyphTTF> previous;
    // Where the line ends when the walk stops early: the characters it keeps and the width.
    size_t lineEnd = count;
    float lineWidth = 0.0f;
    bool stoppedEarly = false;
    for (size_t i = 0; i < count; ++i)
    {
        u32 const code = chars[i].code;
        std::unique_ptr<GlyphTTF> glyph = FetchFinalGlyphMetric(font, code, size, firstCharIndex + int(i), styles);
        // Noted before this character's advance is added, so the stored width covers only what
        // stands in front of the break.
        if (breakBefore)
        {
            lastBreak = int(i);
            widthAtBreak = running;
        }
        // The break test sees one character before this one and two after it, with 0 standing in
        // beyond either end of the text.
        u32 const p2 = i >= 1 ? chars[i - 1].code : 0;
        u32 const n = i + 2 < count ? chars[i + 2].code : 0;
        u32 const next = i + 1 < count ? chars[i + 1].code : 0;
        bool const breakAfter = WordWrap::CanBreakBetween(p2, code, next, n, false);
        if (WordWrap::IsBlank(code) || code == kZeroWidthSpace)
        {
            lastBreak = int(i);
            widthAtBreak = running;
            skip = true;
        }
        else if (breakBefore)
        {
            skip = false;
        }
        if (code == kFitLineFeed)
        {
            // A line feed at the very end cuts nothing: the whole text, feed included, stays on
            // this line and rest is empty.
            if (i + 1 == count)
            {
                break;
            }
            stoppedEarly = true;
            // A line feed first makes a line of its own, which is kept; later ones end the line
            // before them and are skipped.
            lineEnd = i == 0 ? 1 : i;
            skip = i > 0;
            lineWidth = running;
            break;
        }
        if (glyph)
        {
            if (previous)
            {
                running += previous->GetKerning(glyph.get());
            }
            running += spacing + glyph->GetLeftBearing() + glyph->GetWidth() + glyph->GetRightBearing();
        }
        // Tested after the break bookkeeping, so a break directly before this character, or at it
        // when it is blank, can still be used. A width exactly equal to the limit fits.
        if (limited && running > float(maxWidth))
        {
            stoppedEarly = true;
            if (lastBreak >= 0)
            {
                lineEnd = size_t(lastBreak);
                lineWidth = widthAtBreak;
            }
            else
            {
                lineEnd = i;
                // A break forced inside a word must not swallow a character, since the one at the
                // cut starts the next line.
                skip = false;
                lineWidth = running - (glyph ? spacing + glyph->GetLeftBearing() + glyph->GetWidth() +
                                                   glyph->GetRightBearing()
                                             : 0.0f);
                if (outForcedBreak != nullptr)
                {
                    *outForcedBreak = true;
                }
            }
            break;
        }
        // Carried into the next pass, where it marks a permitted break in front of that character.
        breakBefore = breakAfter;
        previous = std::move(glyph);
    }

    if (!stoppedEarly || lineEnd == 0)
    {
        // The whole text is the line: it fitted, or nothing could be cut off its front.
        rest = AsciiString();
        if (outWidth != nullptr)
        {
            *outWidth = stoppedEarly ? lineWidth : running;
        }
        if (outCharCount != nullptr)
        {
            *outCharCount = int(count);
        }
        return;
    }
    bool const skipped = skip && lineEnd < count;
    u32 const lineBytes = lineEnd < count ? chars[lineEnd].begin : text.GetLength();
    size_t const restStart = skipped ? lineEnd + 1 : lineEnd;
    // When the swallowed character is the last one, restStart equals count and rest comes out
    // empty.
    u32 const restBytes = restStart < count ? chars[restStart].begin : text.GetLength();
    // Taken before text is shortened, because both pieces are cut from the original.
    rest = text.Substring(restBytes, text.GetLength());
    text = text.Substring(0, lineBytes);
    if (outWidth != nullptr)
    {
        *outWidth = lineWidth;
    }
    // Counts the swallowed character too, so a caller can advance firstCharIndex by this amount
    // and keep the styles aligned on the next line.
    if (outCharCount != nullptr)
    {
        *outCharCount = int(lineEnd) + (skipped ? 1 : 0);
    }
}

} // namespace Vantle

/*
 * Places, clips and draws the text of a UI component, which holds either a laid-out text box or a
 * fancy baked string. Clipping and drawing are separate steps: the clipping step turns the
 * component's screen-space clip into hulls in the text's own space and records whether the text
 * can be seen, and the drawing step stops early when it can't. The text box position is shared by
 * clipping, bounds and drawing, so a change to it moves all three together. Text boxes get their
 * hulls during the clipping step, while fancy strings are clipped anew on each draw.
 */
#include "ui/widgets/text/ComponentText.h"

#include "core/math/Matrix44.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "text/layout/BakedStringBox.h"
#include "text/layout/FancyBakedString.h"
#include "uimath/Clipping.h"
#include "uimath/UIComponentTransform.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

// Vertices of two hulls this close count as the same.
static const float kHullTolerance = 0.0001f;
// Serves as "practically zero" for the shadow size, for the scaled width and height, and for how
// far rotation and scale may stray before pixel snapping is dropped.
static const float kDrawZeroTolerance = 0.0001f;
/// How far, in units of the font size, a slanted glyph may lean past its text box and still be drawn.
static const float kGlyphLeanAllowance = 0.25f;
// The text height assumed without a text box.
static const int kDefaultTextHeight = 30;
// Both bits set (12) mean centred and 8 alone means bottom; any other value leaves the text at the
// top.
static const u32 kVerticalAlignBits = 12;
// Compared with the whole flag value, not masked: it counts only when no other alignment flag is
// set.
static const u32 kAlignTextBoxOnly = 0x20;
static const u32 kAlignBottom = 8;
static const float kDegreesToRadiansDraw = 3.14159265f / 180.0f;
// Fancy strings are drawn from their point, unshifted.
static const FontAlignment::Type kFancyAlignment = FontAlignment::Type(5);

// Whoever watches the texts drawn (see SetDrawObserver).
static ComponentText::DrawObserver s_drawObserver;

// Gives 0 when the property is absent or isn't a float, so Draw treats a component without a width
// or height as having no area. The type check must come before the cast, which is unchecked.
static float ReadFloat(Component* component, char const* name)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_float)
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float>*>(entry)->GetCachedValue();
}

static bool ReadBool(Component* component, char const* name)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    return entry != nullptr && entry->GetType() == UIPropertyType::UIPT_bool &&
           static_cast<UIPropertyMapEntry<bool>*>(entry)->GetCachedValue();
}

// ---------------------------------------------------------------------------------------------
// Placement.

VantleRectangleT<int> ComponentText::GetMargins() const
{
    return VantleRectangleT<int>(m_marginsLeft.first->GetCachedValue(), m_marginsTop.first->GetCachedValue(),
                                 m_marginsRight.first->GetCachedValue(), m_marginsBottom.first->GetCachedValue());
}

// Returns the text box's corner in the component's local space: margins, plus a vertical alignment
// offset, minus the origin. Until the box state is ready it returns zero, which callers can't tell
// from a real position.
_Vector3<float> ComponentText::GetTextboxPosition() const
{
    if (m_boxState != BOXSTATE_READY)
        return _Vector3<float>(0.0f, 0.0f, 0.0f);
    float offset = 0.0f;
    // When aligning to the font mesh bounds, no offset is added here. Otherwise, with a height of
    // 100, a first line of 20 and a second of 18, the text is 38 high: centred gives 50 - 19 = 31,
    // bottom gives 100 - 38 = 62.
    if (!m_alignToFontMeshBounds.first->GetCachedValue())
    {
        int textHeight = kDefaultTextHeight;
        if (m_textBox != nullptr)
        {
            int const lines = static_cast<int>(m_textBox->GetLines().size());
            textHeight = m_textBox->GetCurrentFirstLineVerticalSpacing();
            if (lines >= 2)
                textHeight += (lines - 1) * m_textBox->GetCurrentVerticalSpacing();
        }
        u32 vertical = u32(m_alignmentFlags) & kVerticalAlignBits;
        // This value has neither vertical bit, so without this line such text would sit at the top
        // instead of the centre.
        if (u32(m_alignmentFlags) == kAlignTextBoxOnly)
            vertical = kVerticalAlignBits;
        float const height = GetTextBoxHeight();
        if (vertical == kVerticalAlignBits)
            offset = height / 2.0f - float(textHeight) / 2.0f;
        else if (vertical == kAlignBottom)
            offset = height - float(textHeight);
    }
    _Vector3<float> const origin = GetOriginFromPosition();
    return _Vector3<float>(float(m_marginsLeft.first->GetCachedValue()) - origin.x,
                           float(m_marginsTop.first->GetCachedValue()) + offset - origin.y, -origin.z);
}

// ---------------------------------------------------------------------------------------------
// Clipping.

void ComponentText::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    // Returning before the tag is stored matters: a transform that changes while the text is
    // hidden still shows up as a different tag once the text is visible again.
    if (!IsOnScreen() || !IsVisible())
        return;
    i32 const tag = GetTransformChangeTag();
    if (IsTransformChanged() || tag != m_lastTransformChangeTag)
        m_clippingDirty = 1;
    m_lastTransformChangeTag = tag;
}

void ComponentText::UpdateClipping()
{
    ComponentVisual::UpdateClipping();
    // This runs when the clip the text sits in changed, also when the text itself did not move:
    // a parent's clip that moved, or one that had no shape yet while a screen loaded in the middle
    // of another's removal. Whether and where the letters are cut is decided anew each time.
    m_clippingDirty = 1;
    UpdateTextClipping();
}

// Starts from the client bounds and widens only the left and right edges; top and bottom stay as
// they are.
void ComponentText::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    VantleRectangleT<float> clip = GetClientBounds();
    // A slanted glyph leans past the box it is laid out in: the first letter's foot before the
    // left edge, the last one's top after the right. That lean is let through so no letter loses
    // its edge; a text that overflows its box by more is still cut at the box.
    VantleRectangleT<float> letters;
    // The cast is needed because GetDrawnTextLocalBounds isn't const. When it fails, for example
    // with a fancy string, the plain client bounds are used.
    if (const_cast<ComponentText*>(this)->GetDrawnTextLocalBounds(letters))
    {
        // With a font size of 40 the lean is 10. For a clip edge at 0, letters starting at -6 move
        // the edge to -6, while letters starting at -14 leave it at 0.
        float const lean = kGlyphLeanAllowance * m_fontSize.first->GetCachedValue();
        if (letters.left < clip.left && letters.left >= clip.left - lean)
            clip.left = letters.left;
        if (letters.right > clip.right && letters.right <= clip.right + lean)
            clip.right = letters.right;
    }
    QuoinUI::Clipping::SetConvexHullFromRectangle(clip, _Vector2<float>(0.0f, 1.0f), _Vector2<float>(1.0f, -1.0f),
                                                  hull);
}

// Compares vertices index by index, so the same rectangle listed from another corner doesn't
// match. A missed match only sends the caller through the full intersection test.
static bool HullsMatch(QuoinUI::Clipping::UIConvexHull const& a, QuoinUI::Clipping::UIConvexHull const& b)
{
    if (a.GetVertexCount() != 4 || b.GetVertexCount() != 4)
        return false;
    for (unsigned long i = 0; i < 4; ++i)
    {
        if (std::fabs(a[i].x - b[i].x) > kHullTolerance || std::fabs(a[i].y - b[i].y) > kHullTolerance)
            return false;
    }
    return true;
}

// Decides whether the text is visible and which hulls its box cuts letters with. The early returns
// for text that isn't ready or has no lines leave m_clippingDirty set and the previous visibility
// unchanged; every other path clears the flag.
void ComponentText::UpdateTextClipping()
{
    if (m_boxState != BOXSTATE_READY || (m_textBox == nullptr && m_fancyString == nullptr))
        return;
    if (m_textBox != nullptr)
    {
        m_textBox->Update();
        if (m_textBox->GetLines().empty())
            return;
    }
    QuoinUI::Clipping::UIConvexHull const& clip = GetScreenSpaceClippingBounds();
    if (!clip.IsValid())
    {
        m_visibleAfterClipping = 0;
        m_clippingDirty = 0;
        return;
    }
    Component* screen = GetParentScreen();
    QuoinUI::Clipping::UIConvexHull const* screenHull =
        screen != nullptr ? &screen->GetScreenSpaceClippingBounds() : nullptr;
    // When the clip is just the screen's own, the text needs no cutting: the hulls are dropped and
    // the intersection test is skipped. The address comparison spares the vertex check when both
    // are the same object.
    if (screenHull != nullptr && clip.GetVertexCount() == 4 && (&clip == screenHull || HullsMatch(clip, *screenHull)))
    {
        if (m_textBox != nullptr)
            m_textBox->SetClippingConvexHull(nullptr, nullptr);
        m_visibleAfterClipping = 1;
        m_clippingDirty = 0;
        return;
    }
    VantleRectangleT<float> const bounds =
        m_textBox != nullptr ? m_textBox->CalculateLocalBounds() : VantleRectangleT<float>(0.0f, 0.0f, 0.0f, 0.0f);
    // Must come before the inverse is fetched. A component scaled to zero, for instance, has no
    // inverse and is treated as not visible.
    if (!IsAbsoluteTransformInvertible())
    {
        m_visibleAfterClipping = 0;
        m_clippingDirty = 0;
        return;
    }
    UIComponentTransform const inverse = GetAbsoluteTransformInverse();
    _Vector3<float> const position = GetTextboxPosition();
    UIComponentTransform::Transform(inverse, clip, m_textClipHull);
    // The inverse brings the clip into component space; this shift brings it into the text box's
    // space, where its bounds are measured. With the box at x = 10, a clip edge at 0 becomes -10.
    m_textClipHull.Translate(-position.x, -position.y);
    _Vector3<float> const shadowOffset = m_softShadowOffset.first->GetCachedValue();
    // The clip is moved instead of the shadow: a shadow 3 to the right is tested against a clip 3
    // to the left. The shift happens before the inverse transform, so the offset is in screen
    // units and doesn't scale with the component. The copy keeps the component's own clip
    // unchanged.
    QuoinUI::Clipping::UIConvexHull shifted(clip);
    shifted.Translate(-shadowOffset.x, shadowOffset.y);
    UIComponentTransform::Transform(inverse, shifted, m_shadowClipHull);
    m_shadowClipHull.Translate(-position.x, -position.y);

    if (m_textBox != nullptr)
    {
        // Compares addresses, not shapes: true only when the clip is the screen's own convex hull
        // object and this component doesn't clip its children. Text that crosses such a clip is
        // drawn uncut.
        bool const handsNoHulls = !ReadBool(this, "clipsChildren") && screen != nullptr && &clip == &screen->GetConvexHull();
        QuoinUI::Clipping::IntersectionResult result = QuoinUI::Clipping::GetIntersectionResult(m_textClipHull, bounds);
        // The shadow is consulted only when the text itself doesn't straddle the clip. Text wholly
        // outside whose shadow reaches in thus still counts as straddling and is drawn.
        if (result != QuoinUI::Clipping::INTERSECTIONRESULT_STRADDLING &&
            m_softShadowSize.first->GetCachedValue() >= kDrawZeroTolerance)
            result = QuoinUI::Clipping::GetIntersectionResult(m_shadowClipHull, m_textBox->CalculateShadowLocalBounds());
        switch (result)
        {
        case QuoinUI::Clipping::INTERSECTIONRESULT_INSIDE:
            m_visibleAfterClipping = 1;
            m_textBox->SetClippingConvexHull(nullptr, nullptr);
            break;
        // The hulls passed on are members, not locals, so their addresses stay valid after this
        // method returns.
        case QuoinUI::Clipping::INTERSECTIONRESULT_STRADDLING:
            m_visibleAfterClipping = 1;
            if (handsNoHulls)
                m_textBox->SetClippingConvexHull(nullptr, nullptr);
            else
                m_textBox->SetClippingConvexHull(&m_textClipHull, &m_shadowClipHull);
            break;
        // The box keeps its earlier hulls here, which has no effect while Draw returns on the
        // cleared visibility.
        default:
            m_visibleAfterClipping = 0;
            break;
        }
    }
    else
        m_visibleAfterClipping = 1;
    m_clippingDirty = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void ComponentText::Draw(VertBatchLayer* layer)
{
    if (m_boxState != BOXSTATE_READY || !IsOnScreen() || m_visibleAfterClipping == 0)
        return;
    if (m_textBox == nullptr && m_fancyString == nullptr)
        return;
    if (GetAbsoluteColour().GetAlpha() == 0)
        return;
    // The size is tested after the font group's global scale, so a scale of zero also stops the
    // draw.
    float const scale = FontInterface::GetInstance()->GetDisplayGroup(GetFontDisplayGroupID())->GetGlobalScale();
    if (scale * ReadFloat(this, "width") <= kDrawZeroTolerance || scale * ReadFloat(this, "height") <= kDrawZeroTolerance)
        return;
    // Called after all the early returns, so the observer sees only texts that go on to be drawn,
    // just before they are.
    if (s_drawObserver)
        s_drawObserver(*this);
    PerformDrawTextBox(layer);
}

// One observer serves all text components: a new one replaces the last, and an empty one turns
// observing off.
void ComponentText::SetDrawObserver(DrawObserver observer)
{
    s_drawObserver = std::move(observer);
}

// Leaves the bounds untouched when it returns false, which includes every fancy string, so callers
// must check the result.
bool ComponentText::GetDrawnTextLocalBounds(VantleRectangleT<float>& bounds)
{
    if (m_boxState != BOXSTATE_READY || m_textBox == nullptr || m_textBox->GetLines().empty())
        return false;
    VantleRectangleT<float> const box = m_textBox->CalculateLocalBounds();
    _Vector3<float> const position = GetTextboxPosition();
    // The box's vertical sign depends on the font system's; the bounds go top-down either way.
    bounds = VantleRectangleT<float>(box.left + position.x, std::min(box.top, box.bottom) + position.y,
                                     box.right + position.x, std::max(box.top, box.bottom) + position.y);
    return true;
}

void ComponentText::PerformDrawTextBox(VertBatchLayer* layer)
{
    if (m_textBox != nullptr)
        DrawBoxText(layer, *m_textBox);
    else if (m_fancyString != nullptr)
        DrawFancyBoxText(layer, *m_fancyString);
}

void ComponentText::DrawBoxText(VertBatchLayer* layer, BakedStringBox& box)
{
    Colour const colour = GetAbsoluteColour();
    UIComponentTransform const absolute = GetAbsoluteTransform();
    _Matrix44<float> matrix = absolute.ToMtx44();
    _Vector3<float> const position = UIComponentTransform::Transform(absolute, GetTextboxPosition());
    // Text is laid out y-up: mirror the transform about its horizontal axis.
    matrix.At(0, 1) = -matrix.At(0, 1);
    // Only entries with exactly one index equal to 1 change sign. Entry (1, 1) would be flipped
    // twice, by row and by column, and so stays as it is.
    matrix.At(1, 0) = -matrix.At(1, 0);
    matrix.At(1, 2) = -matrix.At(1, 2);
    matrix.At(2, 1) = -matrix.At(2, 1);
    // The translation is replaced by the transformed text box position, so margins, alignment and
    // origin are included. Its y is negated to match the mirrored axes: 200 down the screen
    // becomes -200.
    matrix.At(3, 0) = position.x;
    matrix.At(3, 1) = -position.y;
    matrix.At(3, 2) = position.z;
    box.Draw(matrix, layer, 0, colour, m_colourBoostEffect.get(), m_snapTextToPixel.first->GetCachedValue());
}

void ComponentText::DrawFancyBoxText(VertBatchLayer* layer, FancyBakedString& fancy)
{
    Colour const colour = GetAbsoluteColour();
    _Vector3<float> const absoluteScale = GetAbsoluteScale();
    _Vector2<float> const scale(absoluteScale.x, absoluteScale.y);
    float const rotation = -GetAbsoluteRotation();
    _Vector3<float> const origin = GetOriginFromPosition();
    // The string is placed by the component's centre, measured from its origin: a width of 200
    // with an origin x of 50 gives a local x of 50.
    _Vector3<float> const centreLocal(ReadFloat(this, "width") * 0.5f - origin.x,
                                      ReadFloat(this, "height") * 0.5f - origin.y, -origin.z);
    _Vector3<float> const centre = UIComponentTransform::Transform(GetAbsoluteTransform(), centreLocal);
    _Vector3<float> position(centre.x, -centre.y, GetAbsoluteTranslation().z);
    // Rounding is limited to unrotated text at a scale of 1. Only the draw position is rounded;
    // the clip below still uses the exact centre.
    bool const snap = m_snapTextToPixel.first->GetCachedValue() && std::fabs(rotation) < kDrawZeroTolerance &&
                      std::fabs(scale.x - 1.0f) < kDrawZeroTolerance && std::fabs(scale.y - 1.0f) < kDrawZeroTolerance;
    if (snap)
        position = _Vector3<float>(std::round(position.x), std::round(position.y), std::round(position.z));
    // Comes before the condition so that a clip applied in an earlier draw doesn't linger once
    // clipsChildren is off or the clip is no longer valid.
    fancy.ResetClipping();
    QuoinUI::Clipping::UIConvexHull const& clip = GetScreenSpaceClippingBounds();
    if (ReadBool(this, "clipsChildren") && clip.IsValid())
    {
        // Arc text is laid out about its circle's centre, which is drawn at C, so its clip hull
        // goes into that space (y down, from the main layer's left edge), not the box's.
        QuoinUI::Clipping::UIConvexHull hull(clip);
        float const left = fancy.GetMain() != nullptr ? float(fancy.GetMain()->GetBounds().left) : 0.0f;
        float const radians = rotation * kDegreesToRadiansDraw;
        float const sine = std::sin(radians);
        float const cosine = std::cos(radians);
        for (unsigned int i = 0; i < hull.GetVertexCount(); ++i)
        {
            float const dx = hull[i].x - centre.x;
            float const dy = hull[i].y - centre.y;
            // Takes the rotation out first, then the scale, with a zero scale replaced by 1 to
            // avoid dividing by zero. Unrotated at a scale of 2, a vertex 50 right of the centre
            // becomes 25; with a left edge of -40 it ends at -15.
            float const x = (dx * cosine + dy * sine) / (scale.x != 0.0f ? scale.x : 1.0f);
            float const y = (dy * cosine - dx * sine) / (scale.y != 0.0f ? scale.y : 1.0f);
            hull[i].x = x + left;
            hull[i].y = y;
        }
        fancy.ClipAgainstConvexHull(hull);
    }
    fancy.Draw(position, scale, rotation, kFancyAlignment, layer, 0, colour, m_colourBoostEffect.get());
}

} // namespace Vantle

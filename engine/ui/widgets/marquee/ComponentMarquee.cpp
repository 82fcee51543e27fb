/*
 * Scrolls a content child at a set velocity and sends items that have left the area back to the
 * side they enter from. Loading finds or creates the content and turns the load-time options into
 * one-shot requests, which Update serves before it moves anything. Update then compares the
 * content's position with the last one it handled, and the resulting direction tells WrapShift
 * which way to send items back. Any code that repositions the content without meaning it as travel
 * must therefore set m_lastContentPosition too, as ResetContent does.
 */
#include "ui/widgets/marquee/ComponentMarquee.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"

#include <algorithm>
#include <vector>

namespace Vantle
{

namespace
{
namespace MarqueeLocal
{
const u32 kMarqueeCategoryBits = 1;
const int kDefaultSpacing = 5;
const float kDefaultSpeedX = 5.0f;
// Movements smaller than this count as standing still.
const float kDirectionTolerance = 0.0001f;
char const* const kContentId = "content";

/// The content's visual children, in child order.
std::vector<ComponentVisual*> Items(ComponentVisual* content)
{
    std::vector<ComponentVisual*> items;
    if (content == nullptr)
        return items;
    // Direct children only: a non-visual child is skipped together with whatever lies below it.
    for (Component* child = content->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
            items.push_back(static_cast<ComponentVisual*>(child));
    }
    return items;
}

bool Overlap(VantleRectangleT<float> const& a, VantleRectangleT<float> const& b)
{
    // Strict comparisons, so rectangles that merely touch do not overlap: an item starting at 100
    // is outside an area ending at 100.
    return b.left < a.right && b.right > a.left && b.top < a.bottom && b.bottom > a.top;
}
} // namespace MarqueeLocal
} // namespace

UIComponentTypeInfo& ComponentMarquee::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentMarquee"), QuoinUI::GenerateCustomTypeId(),
                                          MarqueeLocal::kMarqueeCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_marqueeTypeRegistration = ComponentMarquee::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentMarquee::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentMarquee>(ComponentMarquee::GetTypeInfoStatic());
}

ComponentMarquee::ComponentMarquee() : m_content(nullptr), m_lastContentPosition(0.0f, 0.0f)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_spacing, "marqueeSpacing", MarqueeLocal::kDefaultSpacing);
    RegisterProperty(m_scrollSpeed, "marqueeScrollSpeed", _Vector2<float>(MarqueeLocal::kDefaultSpeedX, 0.0f));
    RegisterProperty(m_autoLayoutOnLoad, "autoLayoutOnLoad", false);
    RegisterProperty(m_performAutoLayout, "performAutoLayout", false);
    RegisterProperty(m_resetContent, "resetMarqueeContent", false);
    RegisterProperty(m_resetContentOnLoad, "resetMarqueeContentOnLoad", false);
}

int ComponentMarquee::Direction(float value)
{
    // The tolerance itself counts as movement: 0.0001 gives 1, 0.00005 gives 0 and -5 gives -1.
    if (value >= MarqueeLocal::kDirectionTolerance)
        return 1;
    if (value <= -MarqueeLocal::kDirectionTolerance)
        return -1;
    return 0;
}

void ComponentMarquee::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    GameCore::GameCoreEntity* content = GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(MarqueeLocal::kContentId)),
                                                         ComponentVisual::GetTypeInfoStatic());
    m_content = content != nullptr && content->IsInstanceOf(ComponentVisual::GetTypeInfoStatic())
                    ? static_cast<ComponentVisual*>(content)
                    : nullptr;
    if (m_content != nullptr)
    {
        // The content is found by its id, so a rename or deletion would break the link that
        // m_content caches.
        m_content->SetCanRename(false);
        m_content->SetCanDelete(false);
        _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(m_content, "position");
        m_lastContentPosition = _Vector2<float>(position.x, position.y);
    }
    // Only copies the load-time options into the request properties; the work is done by the first
    // Update.
    m_performAutoLayout.first->SetValue(m_autoLayoutOnLoad.first->GetCachedValue());
    m_resetContent.first->SetValue(m_resetContentOnLoad.first->GetCachedValue());
}

void ComponentMarquee::ResetContent(bool lineUp)
{
    m_resetContent.first->SetValue(false);
    SetNamedProperty(m_content, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    // Reset together with the position. Otherwise a jump from -300 back to 0 would read as travel
    // to the right and wrap items the wrong way.
    m_lastContentPosition = _Vector2<float>(0.0f, 0.0f);
    if (lineUp)
        PerformAutoLayout();
}

void ComponentMarquee::PerformAutoLayout()
{
    // Cleared first, so one request lines the items up once.
    m_performAutoLayout.first->SetValue(false);
    _Vector2<float> const speed = m_scrollSpeed.first->GetCachedValue();
    const int directionX = Direction(speed.x);
    const int directionY = Direction(speed.y);
    const float spacing = static_cast<float>(m_spacing.first->GetCachedValue());
    float x = 0.0f;
    float y = 0.0f;
    for (ComponentVisual* item : MarqueeLocal::Items(m_content))
    {
        // Items are laid out opposite to the travel. At speed (5, 0), spacing 5 and widths of 40
        // they land at x 0, -45 and -90, so the first item leads to the right. With no speed they
        // run rightwards. Vertical speed takes precedence: with both axes moving, only y advances.
        SetNamedProperty(item, "position", _Vector3<float>(x, y, 0.0f));
        VantleRectangleT<float> const bounds = item->GetLocalBounds();
        if (directionY != 0)
            y -= static_cast<float>(directionY) * (bounds.Height() + spacing);
        else
            x += (bounds.Width() + spacing) * (directionX != 0 ? -static_cast<float>(directionX) : 1.0f);
    }
}

_Vector2<float> ComponentMarquee::WrapShift(VantleRectangleT<float> item, VantleRectangleT<float> const& marquee,
                                             int directionX, int directionY, float stepX, float stepY)
{
    _Vector2<float> shift(0.0f, 0.0f);
    // An item that is still partly inside stays where it is.
    if (MarqueeLocal::Overlap(marquee, item))
        return shift;
    auto moveX = [&](float by) {
        item.left += by;
        item.right += by;
        shift.x += by;
    };
    auto moveY = [&](float by) {
        item.top += by;
        item.bottom += by;
        shift.y += by;
    };
    // A strip step of no length would never bring the item back; it then only lands on the edge.
    if (directionX > 0)
    {
        // Whole strip steps keep the item in its place in the repeating pattern. With an area of 0
        // to 100, an item at 110 to 130 and a step of 150, it moves to -40 to -20, a shift of
        // -150.
        while (stepX > 0.0f && item.left > marquee.right)
            moveX(-stepX);
        // If the steps were too short to clear the area, the item is put just outside the entering
        // edge. With a step of 50 the item above reaches 60 to 80, then moves by -80 to -20 to 0,
        // a total of -130. An item already waiting on the entering side matches neither test and
        // does not move.
        if (item.right > marquee.left)
            moveX(-(item.right - marquee.left));
    }
    else if (directionX < 0)
    {
        while (stepX > 0.0f && item.right < marquee.left)
            moveX(stepX);
        if (item.left < marquee.right)
            moveX(marquee.right - item.left);
    }
    // The vertical axis follows the same scheme on its own, so diagonal travel can shift an item
    // on both axes.
    if (directionY > 0)
    {
        while (stepY > 0.0f && item.top > marquee.bottom)
            moveY(-stepY);
        if (item.bottom > marquee.top)
            moveY(-(item.bottom - marquee.top));
    }
    else if (directionY < 0)
    {
        while (stepY > 0.0f && item.bottom < marquee.top)
            moveY(stepY);
        if (item.top < marquee.bottom)
            moveY(marquee.bottom - item.top);
    }
    return shift;
}

void ComponentMarquee::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    if (m_content == nullptr)
        return;
    // A reset comes before lining up and before the position is read, so the rest of this update
    // works from the reset position.
    if (m_resetContent.first->GetCachedValue())
        ResetContent(m_autoLayoutOnLoad.first->GetCachedValue());
    if (m_performAutoLayout.first->GetCachedValue())
        PerformAutoLayout();
    _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(m_content, "position");
    // Selecting the marquee or something in it pauses only its own scrolling. If the content is
    // moved by other means, the items still wrap.
    if (!IsSelected() && !IsChildSelected())
    {
        _Vector2<float> const speed = m_scrollSpeed.first->GetCachedValue();
        SetNamedProperty(m_content, "position",
                         _Vector3<float>(position.x + speed.x * seconds, position.y + speed.y * seconds, position.z));
    }
    // This position was read before this frame's step, so the direction reflects movement since
    // the last handled update, whoever caused it.
    const int directionX = Direction(position.x - m_lastContentPosition.x);
    const int directionY = Direction(position.y - m_lastContentPosition.y);
    // The last position is left alone here, so slow travel adds up. At 0.00006 per frame the first
    // frame is ignored, and the second, at 0.00012, passes the tolerance.
    if (directionX == 0 && directionY == 0)
        return;
    m_lastContentPosition = _Vector2<float>(position.x, position.y);
    std::vector<ComponentVisual*> const items = MarqueeLocal::Items(m_content);
    if (items.empty())
        return;
    // Starts from a real item, because a rectangle at zero would stretch the union to the origin
    // and make the wrap step too long.
    VantleRectangleT<float> strip = items.front()->GetLocalBounds();
    for (ComponentVisual* item : items)
    {
        VantleRectangleT<float> const bounds = item->GetLocalBounds();
        strip = VantleRectangleT<float>(std::min(strip.left, bounds.left), std::min(strip.top, bounds.top),
                                        std::max(strip.right, bounds.right), std::max(strip.bottom, bounds.bottom));
    }
    const float spacing = static_cast<float>(m_spacing.first->GetCachedValue());
    // Taken in screen space like the items' bounds below, so the two can be compared directly.
    VantleRectangleT<float> const area = GetScreenBounds();
    for (ComponentVisual* item : items)
    {
        _Vector2<float> const shift = WrapShift(item->GetScreenBounds(), area, directionX, directionY,
                                                strip.Width() + spacing, strip.Height() + spacing);
        if (shift.x == 0.0f && shift.y == 0.0f)
            continue;
        _Vector3<float> const at = GetNamedProperty<_Vector3<float>>(item, "position");
        SetNamedProperty(item, "position", _Vector3<float>(at.x + shift.x, at.y + shift.y, at.z));
    }
}

} // namespace Vantle

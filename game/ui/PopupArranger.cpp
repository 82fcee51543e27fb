#include "PopupArranger.h"

#include "HudParts.h"

#include "core/math/Math.h"
#include "core/math/Random.h"
#include "renderer/DisplayManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/ComponentScreen.h"

#include <cmath>

namespace
{
namespace PopupArrangerLocal
{
/// The share of an overlap a popup closes per second.
const float kPushRate = 15.0f;
/// The angle index a coinciding pair separates along is drawn below this.
const u32 kAngleRange = 65338u;
const float kHalf = 0.5f;

/// What one popup takes part in a pass with.
struct Popup
{
    Vantle::Component* m_component;
    _Vector3<float> m_position;
    float m_halfWidth;
    float m_halfHeight;
};

/// The popup's place and half size; false for a popup that is gone, hidden, or whose place or
/// size cannot be used (no size to divide by, or a value that is not finite).
bool Read(Vantle::Component* component, Popup& popup)
{
    if (component == nullptr || !HudParts::IsEnabled(component))
    {
        return false;
    }
    popup.m_component = component;
    popup.m_position = HudParts::GetPosition(component);
    popup.m_halfWidth = Vantle::GetNamedProperty<float>(component, "width") * kHalf;
    popup.m_halfHeight = Vantle::GetNamedProperty<float>(component, "height") * kHalf;
    return HudParts::IsFinite(popup.m_position) && std::isfinite(popup.m_halfWidth) &&
           std::isfinite(popup.m_halfHeight) && popup.m_halfWidth > 0.0f && popup.m_halfHeight > 0.0f;
}

/// The screen the first popup still there lies on; null when none is on a screen.
Vantle::ComponentScreen* ScreenOf(std::vector<Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component>> const& popups)
{
    for (auto const& popup : popups)
    {
        Vantle::Component* screen = popup.Get() != nullptr ? popup.Get()->GetParentScreen() : nullptr;
        if (auto* typed = dynamic_cast<Vantle::ComponentScreen*>(screen))
        {
            return typed;
        }
    }
    return nullptr;
}

/// How far the coordinate must move to bring [c - half, c + half] inside [0, size].
float BorderPush(float coordinate, float half, float size)
{
    if (coordinate < half)
    {
        return half - coordinate;
    }
    if (coordinate > size - half)
    {
        return (size - half) - coordinate;
    }
    return 0.0f;
}
} // namespace PopupArrangerLocal
} // namespace

void PopupArranger::AddToList(Vantle::Component* popup)
{
    m_popups.emplace_back(popup);
}

void PopupArranger::Update(float dt)
{
    if (m_popups.empty())
    {
        return;
    }
    // The popups' places are in their screen's workspace units: the window is measured in them.
    // Measured in pixels, a window smaller than the workspace (320 by 180 against 1280 by 720)
    // herded every popup into the workspace's top-left corner, over the score.
    if (Vantle::ComponentScreen* screen = PopupArrangerLocal::ScreenOf(m_popups))
    {
        _Vector2<float> const client = screen->GetScreenClientSize();
        Update(dt, WindowSize{static_cast<int>(std::lround(client.x)), static_cast<int>(std::lround(client.y))});
        return;
    }
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr)
    {
        return;
    }
    Vantle::VantleRectangleT<int> const& rect = display->GetWindowRect();
    Update(dt, WindowSize{rect.right - rect.left, rect.bottom - rect.top});
}

void PopupArranger::Update(float dt, WindowSize const& window)
{
    using namespace PopupArrangerLocal;
    float const width = static_cast<float>(window.m_width);
    float const height = static_cast<float>(window.m_height);
    for (size_t i = 0; i < m_popups.size(); ++i)
    {
        Popup popup;
        if (!Read(m_popups[i].Get(), popup))
        {
            continue;
        }
        float const hw = popup.m_halfWidth;
        float const hh = popup.m_halfHeight;
        _Vector3<float> const& p = popup.m_position;
        _Vector3<float> move(BorderPush(p.x, hw, width), BorderPush(p.y, hh, height), 0.0f);
        move = move * dt * kPushRate;
        for (size_t j = 0; j < m_popups.size(); ++j)
        {
            Popup other;
            if (j == i || !Read(m_popups[j].Get(), other))
            {
                continue;
            }
            // The y difference is stretched so that the popup's own space is an ellipse of its
            // half width across and its half height up.
            _Vector3<float> const d(other.m_position.x - p.x, (hw / hh) * (other.m_position.y - p.y),
                                    other.m_position.z - p.z);
            float const lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
            if (!(lengthSquared < hw * hw))
            {
                continue;
            }
            float length = 1.0f;
            _Vector3<float> normal;
            if (lengthSquared > 0.0f)
            {
                length = std::sqrt(lengthSquared);
                normal = d * (1.0f / length);
            }
            else
            {
                unsigned short const angle = static_cast<unsigned short>(Math::g_random.NextBelow(kAngleRange));
                normal = _Vector3<float>(Math::SinIdx(angle), Math::CosIdx(angle), 0.0f);
            }
            move = move - normal * (hw - length) * dt * kPushRate;
        }
        // Later popups of the pass see this one where it now is.
        HudParts::SetPosition(popup.m_component, p + move);
    }
}

/*
 * Keeps an icon for each target and moves it every frame, either onto the target or to the edge of
 * a box inside the camera's view. Targets, icons and fade flags grow together in AddTarget, while
 * the on-screen flags grow in ShowTargetTracker once the widget is shown. Entries are not removed:
 * a dead target becomes null, so an index keeps its meaning in all the lists. Update works out the
 * camera's angle and box once, then settles each icon's place, look and arrow; Draw relies on the
 * on-screen flags it leaves behind.
 */
#include "ScenarioHudTargetIcons.h"

#include "HudParts.h"

#include "core/math/Math.h"
#include "game/base/GameCamera.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityTypes.h"
#include "game/world/Building.h"
#include "game/world/IGameHost.h"
#include "gamecore/shapes/ColCircle.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/ComponentVisual.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
namespace ScenarioHudTargetIconsLocal
{
// Angles come as steps of a 65536th of a turn, so 16384 steps are 90 degrees.
const float kAngleStepsToDegrees = 360.0f / 65536.0f;
const float kBoxWidthShare = 0.95f;
const float kBoxHeightShare = 0.725f;
const float kHalf = 0.5f;
const char* const kFadeIn = "fadeIn";
const char* const kFadeOut = "fadeOut";

/// Half of the span [min, max] scaled about its midpoint by the share.
float HalfScaledSpan(float minimum, float maximum, float share)
{
    float const middle = (minimum + maximum) * kHalf;
    // For a span of -100 to 300 and a share of 0.95 the midpoint is 100, the scaled ends are -90
    // and 290, and the result is 190.
    return ((middle + (maximum - middle) * share) - (middle + (minimum - middle) * share)) * kHalf;
}

// A target without health counts as dead even before it is set to destroy, so its icon need not
// wait for the entity to go.
bool IsDead(Entity* entity)
{
    return entity->IsSetToDestroy() || entity->GetHealth() <= 0.0f;
}
} // namespace ScenarioHudTargetIconsLocal
} // namespace

ScenarioHudTargetIcons::ScenarioHudTargetIcons(Vantle::Component* root, IGameHost& game) : m_game(game), m_shown(false)
{
    m_iconTemplate = HudParts::FindVisual(root, "@targetIndicatorContainer");
}

ScenarioHudTargetIcons::~ScenarioHudTargetIcons()
{
    // The interface may be torn down before this widget, in which case there is no manager left to
    // hand the icons to. Icons already gone read as null and are skipped.
    bool const ui = Vantle::UserInterfaceManager::IsInstanceValid();
    for (size_t index = m_icons.size(); index-- > 0;)
    {
        Vantle::Component* icon = m_icons[index].Get();
        if (icon != nullptr && ui)
        {
            Vantle::UserInterfaceManager::GetInstance()->MarkComponentForDelete(icon);
        }
    }
}

// The entity must not be null. A building is marked at the centre of its sprite, anything else at
// its position.
_Vector2<float> ScenarioHudTargetIcons::TargetPoint(Entity* entity)
{
    if (entity->GetType() == ENTITY_TYPE_BUILDING)
    {
        return static_cast<Building*>(entity)->GetSpriteCentre();
    }
    return entity->GetPos();
}

void ScenarioHudTargetIcons::AddTarget(Entity* entity)
{
    Vantle::Component* iconTemplate = m_iconTemplate.Get();
    if (iconTemplate == nullptr || entity == nullptr)
    {
        return;
    }
    auto* icon = static_cast<Vantle::Component*>(iconTemplate->Clone());
    if (icon == nullptr)
    {
        return;
    }
    // The number is the icon count before this one is added, so the third icon gets the template's
    // id followed by 2.
    std::string id = iconTemplate->GetId()._GetPtr();
    id += std::to_string(m_icons.size());
    icon->SetId(Vantle::AsciiString(id.c_str()));
    // Nothing is added to the lists until the clone has succeeded, so a failure above cannot leave
    // a target without an icon.
    m_targets.push_back(entity);
    icon->SetIsEnabled(true);
    _Vector2<float> const point = entity->GetPos();
    HudParts::SetPosition(icon, HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(point.x, point.y, 0.0f)));
    m_icons.emplace_back(icon);
    m_iconFadedIn.push_back(false);
    icon->SetIsIncludedInSave(false);
    // Show has already gone through the list by now, so a late target has to be put on screen
    // here.
    if (m_shown)
    {
        ShowTargetTracker(icon, entity);
    }
}

void ScenarioHudTargetIcons::Show()
{
    m_shown = true;
    for (size_t index = 0; index < m_icons.size() && index < m_targets.size(); ++index)
    {
        ShowTargetTracker(m_icons[index].Get(), m_targets[index]);
    }
}

void ScenarioHudTargetIcons::ShowTargetTracker(Vantle::Component* icon, Entity* entity)
{
    Vantle::Component* iconTemplate = m_iconTemplate.Get();
    if (iconTemplate == nullptr || icon == nullptr || entity == nullptr)
    {
        return;
    }
    Vantle::Component* parent = iconTemplate->GetParent();
    // An icon that already has a parent is not inserted a second time.
    if (parent != nullptr && icon->GetParent() == nullptr)
    {
        // The icons draw just before the template.
        parent->InsertChildAt(icon, parent->GetChildIndex(iconTemplate),
                              Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
    GameCamera* camera = m_game.GetGameCamera();
    bool const onScreen = camera != nullptr && camera->InBoundsRotatedOrtho(entity->GetPos(), 0.0f);
    // The flag is appended, not written by index, so icons must come through here once each and in
    // list order for the flags to line up with them. Without a camera the icon starts with the
    // off-screen look.
    m_iconOnScreen.push_back(onScreen);
    if (onScreen)
    {
        SetOnScreen(icon);
    }
    else
    {
        SetOffScreen(icon);
    }
}

void ScenarioHudTargetIcons::SetOnScreen(Vantle::Component* component)
{
    HudParts::SetVisible(HudParts::Find(component, "@text"), true);
    HudParts::SetVisible(HudParts::Find(component, "@ring"), false);
}

void ScenarioHudTargetIcons::SetOffScreen(Vantle::Component* component)
{
    HudParts::SetVisible(HudParts::Find(component, "@text"), false);
    HudParts::SetVisible(HudParts::Find(component, "@ring"), true);
}

// Splits the offset into c, its part across the up vector, and p, its part along it, then finds
// where each reaches the box. With an offset of (200, 400), up (0, 1), a = 100 and b = 80, c is
// 200 and p is 400; the sides are met at 0.5 and the top at 0.2, so the result is 0.2.
float ScenarioHudTargetIcons::EdgeFactor(float dx, float dy, float ux, float uy, float a, float b)
{
    float s = FLT_MAX;
    float const c = dx * uy - dy * ux;
    float const p = dx * ux + dy * uy;
    // An offset parallel to the up vector never reaches the sides, and dividing by zero is
    // avoided.
    if (c != 0.0f)
    {
        // The two candidates differ only in sign, so at most one lies within 0 to 1, whichever way
        // the offset points.
        float const s1 = -a / c;
        float const s2 = a / c;
        if (s1 >= 0.0f && s1 <= 1.0f)
        {
            s = s1;
        }
        else if (s2 >= 0.0f && s2 <= 1.0f)
        {
            s = s2;
        }
    }
    if (p != 0.0f)
    {
        float const s3 = -b / p;
        float const s4 = b / p;
        if (s3 >= 0.0f && s3 <= 1.0f)
        {
            // The smaller factor wins because that edge is met first on the way out.
            s = std::min(s, s3);
        }
        else if (s4 >= 0.0f && s4 <= 1.0f)
        {
            s = std::min(s, s4);
        }
    }
    return s;
}

void ScenarioHudTargetIcons::Update(float)
{
    using namespace ScenarioHudTargetIconsLocal;
    if (!m_shown)
    {
        return;
    }
    GameCamera* camera = m_game.GetGameCamera();
    if (camera == nullptr)
    {
        return;
    }
    _Vector3<float> const up = camera->GetUp();
    float angle = static_cast<float>(Math::Atan2Idx(up.y, up.x)) * kAngleStepsToDegrees;
    // Brings the angle into 0 to 360. The added 10 keeps the value positive, so the cast rounds
    // down: -90 gives 9.75, then 9, then -1, and the angle becomes 270.
    angle -= static_cast<float>(static_cast<int>(angle / 360.0f + 10.0f) - 10) * 360.0f;
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    _Vector3<float> const eye = camera->GetPosition();
    // The shares shrink the box so that pinned icons stay clear of the view's edge, with more room
    // left above and below than at the sides.
    float const a = HalfScaledSpan(bounds.m_minX, bounds.m_maxX, kBoxWidthShare);
    float const b = HalfScaledSpan(bounds.m_minY, bounds.m_maxY, kBoxHeightShare);

    for (size_t index = 0; index < m_icons.size() && index < m_targets.size(); ++index)
    {
        Entity* target = m_targets[index];
        Vantle::Component* icon = m_icons[index].Get();
        if (target == nullptr || icon == nullptr)
        {
            continue;
        }
        if (!m_iconFadedIn[index] && index < m_iconOnScreen.size())
        {
            // The icon's first update on screen: it fades in with the look of where it stands.
            m_iconFadedIn[index] = true;
            HudParts::Play(icon, kFadeIn);
            m_iconOnScreen[index] ? SetOnScreen(icon) : SetOffScreen(icon);
        }
        if (IsDead(target))
        {
            HudParts::Play(icon, kFadeOut);
            // Clearing the entry makes later frames skip this icon, so the fade-out is started
            // once and not every frame.
            m_targets[index] = nullptr;
            continue;
        }
        _Vector2<float> const point = TargetPoint(target);
        // The side the icon was on after the last update. The look is switched only when this
        // differs from the present side.
        bool const bit = index < m_iconOnScreen.size() && m_iconOnScreen[index];
        if (camera->InBoundsRotatedOrtho(point, 0.0f))
        {
            _Vector3<float> marked(point.x, point.y, 0.0f);
            Vantle::ABCollision2D* shape = target->GetCollisionShape();
            if (shape != nullptr && shape->GetType() == Vantle::ABCollision2D::COLLISION2D_CIRCLE)
            {
                // On the target's top edge as seen on screen.
                marked = marked + up * static_cast<Vantle::ColCircle*>(shape)->GetRadius();
            }
            // An icon that cannot be placed is disabled for this frame, and enabled again as soon
            // as a placement succeeds.
            HudParts::SetEnabled(icon, HudParts::SetPosition(icon, HudParts::WorldToUI(camera, marked)));
            if (!bit && index < m_iconOnScreen.size())
            {
                m_iconOnScreen[index] = true;
                Vantle::Component* arrow = HudParts::FindVisual(icon, "@targetIndicator");
                SetOnScreen(arrow);
                // The arrow still holds the turn it was given off screen, so it is set upright
                // again.
                HudParts::SetRotation(arrow, _Vector3<float>(0.0f, 0.0f, 0.0f));
            }
            continue;
        }
        float const dx = point.x - eye.x;
        float const dy = point.y - eye.y;
        float const s = EdgeFactor(dx, dy, up.x, up.y, a, b);
        // The point lies on the line from the camera to the target: with a factor of 0.5 the icon
        // sits halfway there.
        _Vector3<float> const pinned(eye.x + s * dx, eye.y + s * dy, 0.0f);
        // No crossing within the segment leaves the factor unbounded: the icon is hidden rather
        // than sent off to a point that is not finite.
        bool const placed = s != FLT_MAX && HudParts::SetPosition(icon, HudParts::WorldToUI(camera, pinned));
        HudParts::SetEnabled(icon, placed);
        // Taking off the camera's angle keeps the arrow right when the view is turned. With up at
        // 90 degrees, a target straight to the right gives 0 + 180 - 90 = 90, and one straight up
        // gives 180.
        float const arrow = static_cast<float>(Math::Atan2Idx(dy, dx)) * kAngleStepsToDegrees + 180.0f - angle;
        HudParts::SetRotation(HudParts::FindVisual(icon, "@targetIndicator"), _Vector3<float>(0.0f, 0.0f, arrow));
        if (bit)
        {
            m_iconOnScreen[index] = false;
            SetOffScreen(icon);
        }
    }
}

void ScenarioHudTargetIcons::Draw()
{
    if (!m_shown)
    {
        return;
    }
    for (size_t index = 0; index < m_icons.size() && index < m_targets.size(); ++index)
    {
        Entity* target = m_targets[index];
        Vantle::ComponentVisual* icon = HudParts::AsVisual(m_icons[index].Get());
        if (target == nullptr || icon == nullptr)
        {
            continue;
        }
        bool const onScreen = IsIconOnScreen(index);
        // An on-screen icon gets the small picture only while one of its two rotate animations is
        // still playing.
        if (!onScreen || HudParts::IsPlaying(icon, "rotateClockwise") || HudParts::IsPlaying(icon, "rotateCounter"))
        {
            target->DrawInMiniTarget(icon);
        }
    }
}

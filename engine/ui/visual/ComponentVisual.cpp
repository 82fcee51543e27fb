/*
 * Places, colours, clips and lays out a visible component and tracks the touches it holds.
 * Property changes mark layout, transform or clipping as stale, and Update, PostUpdate and
 * InitAsync then work those marks off. Layout runs from the parent down: a component's
 * PerformLayout moves and sizes its children by writing their position, width and height
 * properties, which in turn marks their transforms. RefreshVisual then brings colour, transform,
 * on-screen state and clipping up to date in that order, since the later steps read what the
 * earlier ones stored.
 */
#include "ui/visual/ComponentVisual.h"

#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/properties/UIPropertyType.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/IVisualComponentHost.h"
#include "ui/visual/PercentageLayout.h"
#include "ui/visual/UIDock.h"
#include "ui/visual/UIDocking.h"
#include "uimath/Clipping.h"
#include "uimath/QuoinUIUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <strings.h>

namespace Vantle
{

static const u32 kVisualCategoryBits = 2;
// Published absolute values move only by at least this much, so children do not recompute for noise.
static const float kPublishTolerance = 0.0001f;
// Stretch factors of a parent scale this close to zero are 0 instead of a division by it.
static const float kZeroScaleTolerance = 0.0001f;
// SetLocalBounds leaves size and position alone when they are this close already.
static const float kLocalBoundsTolerance = 0.1f;
// Screen bounds narrower or lower than this are not on screen.
static const float kMinOnScreenExtent = 1.0f;
// Subtree bounds need more than this width and height to count.
static const float kMinSubtreeExtent = 0.1f;
// Percentage properties count 100 as the whole extent of the parent: 25 in a parent 400 wide gives
// 400 * 25 * 0.01 = 100.
static const float kPercent = 0.01f;
static const float kChannelMax = 255.0f;
static const float kOriginCrossHalfLength = 5.0f;
static const int kAnchorValueDecimals = 1;

static char const* const kPositionName = "position";
static char const* const kOriginName = "origin";
static char const* const kOriginFromCenterName = "originFromCenter";
static char const* const kScaleName = "scale";
static char const* const kRotationName = "rotation";
static char const* const kWidthName = "width";
static char const* const kHeightName = "height";
static char const* const kAnchorValuesName = "anchorValues";
// These two are not registered by this class; CalculateAbsoluteTransform looks them up by name on
// the enclosing screen.
static char const* const kMaintainViewportHeightName = "maintainViewportHeight";
static char const* const kMaintainViewportWidthName = "maintainViewportWidth";

// The properties a style may set, besides those the Component allows.
static char const* const kStyleProperties[] = {
    "origin",        "originFromCenter", "colour",           "holdsInput",        "blocksinputfromgame",
    "allowStretchX", "allowStretchY",    "clipsChildren",    "alphaBlendEnabled", "layoutMarginsTop",
    "layoutMarginsLeft", "layoutMarginsRight", "layoutMarginsBottom"};

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentVisual::GetTypeInfoStatic()
{
    // A local static is built on the first call, so the type info exists whenever another static
    // initialiser asks for it, whatever order the source files are initialised in. The base type's
    // info is an argument here and is therefore built first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentVisual"), QuoinUI::GenerateCustomTypeId(),
                                          kVisualCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentVisualTypeRegistration = ComponentVisual::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentVisual::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentVisual>(ComponentVisual::GetTypeInfoStatic());
}

// ---------------------------------------------------------------------------------------------
// Construction.

ComponentVisual::ComponentVisual()
    : m_parentStrictSortChildren(true), m_absoluteTransformInverseDirty(false), m_absoluteTransformInvertible(true),
      m_absoluteTranslation(0.0f, 0.0f, 0.0f), m_absoluteRotation(0.0f), m_absoluteScale(1.0f, 1.0f, 1.0f),
      m_absolutePosition(0.0f, 0.0f, 0.0f), m_absoluteColour(Colour::White), m_alwaysCalculateConvexHull(false),
      m_layoutValid(false), m_isOnScreen(true), m_dock(QuoinUI::UIDock::None), m_localTransformValid(false),
      m_anchoring(QuoinUI::Anchoring::None),
      m_onFirstMultiTouchDownEvent(this, AsciiString("OnFirstMultiTouchDownEvent")),
      m_onLastMultiTouchUpEvent(this, AsciiString("OnLastMultiTouchUpEvent")), m_visibleEntry(nullptr),
      m_updatingEntry(nullptr), m_inputEnabledEntry(nullptr)
{
    RegisterProperties();
    RegisterDerivedEvent(m_onFirstMultiTouchDownEvent);
    RegisterDerivedEvent(m_onLastMultiTouchUpEvent);
    // These properties are not registered by this class, so their entries are found by name.
    // Keeping the pointers lets OnPropertyChanged recognise them by address instead of comparing
    // names.
    m_visibleEntry = GetPropertyPtr(AsciiString("visible"));
    m_updatingEntry = GetPropertyPtr(AsciiString("updating"));
    m_inputEnabledEntry = GetPropertyPtr(AsciiString("inputEnabled"));
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentVisual::~ComponentVisual()
{
    m_multiTouches.Clear();
}

// Ties each property member to its name and its default. Elsewhere the member's `first` is the
// property's entry: it is used to read and write the value and, compared by address, to tell in
// OnPropertyChanged which property has changed.
void ComponentVisual::RegisterProperties()
{
    RegisterProperty(m_position, kPositionName, _Vector3<float>(0.0f, 0.0f, 0.0f));
    RegisterProperty(m_origin, kOriginName, _Vector3<float>(0.0f, 0.0f, 0.0f));
    RegisterProperty(m_originFromCenter, kOriginFromCenterName, false);
    RegisterProperty(m_scale, kScaleName, _Vector3<float>(1.0f, 1.0f, 1.0f));
    RegisterProperty(m_colour, "colour", Colour(Colour::White));
    RegisterProperty(m_width, kWidthName, 100.0f);
    RegisterProperty(m_height, kHeightName, 100.0f);
    RegisterProperty(m_holdsInput, "holdsInput", false);
    RegisterProperty(m_blocksInputFromGame, "blocksinputfromgame", false);
    RegisterProperty(m_allowStretchX, "allowStretchX", true);
    RegisterProperty(m_allowStretchY, "allowStretchY", true);
    RegisterProperty(m_rotation, kRotationName, ComponentRotation(0.0f, 0.0f, 0.0f));
    RegisterProperty(m_clipsChildren, "clipsChildren", true);
    RegisterProperty(m_strictSorting, "strictSorting", true);
    RegisterProperty(m_strictSortChildren, "strictSortChildren", true);
    RegisterProperty(m_alphaBlendEnabled, "alphaBlendEnabled", true);
    RegisterProperty(m_dockName, "dock", QuoinUI::UIDock::ToString(QuoinUI::UIDock::None));
    RegisterProperty(m_displaceAtDock, "displaceAtDock", true);
    RegisterProperty(m_layoutMarginsTop, "layoutMarginsTop", 0.0f);
    RegisterProperty(m_layoutMarginsLeft, "layoutMarginsLeft", 0.0f);
    RegisterProperty(m_layoutMarginsRight, "layoutMarginsRight", 0.0f);
    RegisterProperty(m_layoutMarginsBottom, "layoutMarginsBottom", 0.0f);
    RegisterProperty(m_multiTouchEnabled, "multiTouchEnabled", false);
    RegisterProperty(m_retainsMultiTouchOwnership, "retainsMultiTouchOwnership", false);
    RegisterProperty(m_inheritColour, "inheritColour", true);
    RegisterProperty(m_anchorName, "anchor", AsciiString());
    RegisterProperty(m_anchorValues, kAnchorValuesName, _Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f));
    RegisterProperty(m_touchHotLoadingSupported, "touchHotLoadingSupported", true);
    RegisterProperty(m_percentagePositionEnabledX, "percentagePositionEnabledX", false);
    RegisterProperty(m_percentagePositionEnabledY, "percentagePositionEnabledY", false);
    // ApplyPercentageValues reads a percentage only for an axis whose flag is set, so the default
    // of -1 has no effect while the flags keep their default of false.
    RegisterProperty(m_percentagePosition, "percentagePosition", _Vector2<float>(-1.0f, -1.0f));
    RegisterProperty(m_percentageSizeEnabledX, "percentageSizeEnabledX", false);
    RegisterProperty(m_percentageSizeEnabledY, "percentageSizeEnabledY", false);
    RegisterProperty(m_percentageSize, "percentageSize", _Vector2<float>(-1.0f, -1.0f));
    RegisterProperty(m_percentageUseMargins, "percentageUseMargins", false);
    RegisterProperty(m_allowDpadFocus, "allowDpadFocus", false);
    RegisterProperty(m_dpadFocusPriority, "dpadFocusPriority", 0.0f);
    RegisterProperty(m_directNavigationOnly, "directNavigationOnly", false);
    RegisterProperty(m_respectSafeAreaLeft, "respectSafeAreaLeft", true);
    RegisterProperty(m_respectSafeAreaRight, "respectSafeAreaRight", true);
    RegisterProperty(m_respectSafeAreaTop, "respectSafeAreaTop", true);
    RegisterProperty(m_respectSafeAreaBottom, "respectSafeAreaBottom", true);
}

// ---------------------------------------------------------------------------------------------
// Loading and property changes.

void ComponentVisual::OnFinishedLoading()
{
    Component::OnFinishedLoading();
    // OnPropertyChanged skips the layout work for size, origin and margins while loading, so
    // clipping and layout are marked stale here once to make up for it.
    SetClippingChanged(true);
    InvalidateLayout();
    if (GetFinishedLoading())
        InvalidateParentLayout();
}

// Marks the absolute transform stale and, on request, the cached local one too. Clipping goes
// stale along with it because the clipping hull is kept in screen space and moves with the
// component.
void ComponentVisual::MarkTransformDirty(bool localTransformToo)
{
    SetClippingChanged(true);
    SetTransformChanged(true);
    if (localTransformToo)
        m_localTransformValid = false;
}

// Sorts a change by the address of its entry. The first part runs during loading as well: it marks
// transforms and turns the dock and anchor texts into their values. The second part, after the
// loading check, invalidates layouts and drops touches. A null entry reaches the base class and
// nothing else.
void ComponentVisual::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    if (entry->AffectsLayout())
        InvalidateLayout();
    if (entry->AffectsParentLayout() && GetFinishedLoading())
        InvalidateParentLayout();
    if (entry->AffectsTransform())
        MarkTransformDirty(true);

    UIPropertyMapEntryGeneric* const enabledEntry = GetEnabledEntry();
    bool const isPosition = entry == m_position.first;
    bool const isRotation = entry == m_rotation.first;
    bool const isScale = entry == m_scale.first;
    bool const isOrigin = entry == m_origin.first || entry == m_originFromCenter.first;
    bool const isStretch = entry == m_allowStretchX.first || entry == m_allowStretchY.first;
    bool const isEnableState = entry == enabledEntry || entry == m_visibleEntry || entry == m_updatingEntry;
    // Position, rotation and scale go into GetLocalTransform, so they discard the cached local
    // transform. Origin, stretch flags and enable state do not, so the cache stays and only the
    // absolute transform is worked out again.
    if (isPosition || isRotation)
        MarkTransformDirty(true);
    else if (isScale || isOrigin || isStretch || isEnableState)
        MarkTransformDirty(isScale);

    if (entry == m_dockName.first)
        SetDock(QuoinUI::UIDock::Deserialize(m_dockName.first->GetValue()));
    if (entry == m_anchorName.first)
        SetAnchoring(QuoinUI::Anchoring::Deserialize(m_anchorName.first->GetValue()));

    // The rest deals with layouts and touches, which wait until loading is finished;
    // OnFinishedLoading then invalidates this layout and the parent's.
    if (!GetFinishedLoading())
        return;

    bool const isMargin = entry == m_layoutMarginsTop.first || entry == m_layoutMarginsLeft.first ||
                          entry == m_layoutMarginsRight.first || entry == m_layoutMarginsBottom.first;
    // Size, origin and margins define the rectangle the children are laid out in, so they
    // invalidate this component's own layout. The clipping and sorting flags leave that rectangle
    // as it is and mark just the clipping.
    if (entry == m_width.first || entry == m_height.first)
    {
        SetClippingChanged(true);
        InvalidateLayout();
    }
    else if (entry == m_clipsChildren.first || entry == m_strictSorting.first || entry == m_strictSortChildren.first)
        SetClippingChanged(true);
    else if (isOrigin || isMargin)
        InvalidateLayout();

    bool const isSafeArea = entry == m_respectSafeAreaLeft.first || entry == m_respectSafeAreaRight.first ||
                            entry == m_respectSafeAreaTop.first || entry == m_respectSafeAreaBottom.first;
    if (entry == m_displaceAtDock.first || isSafeArea || isEnableState)
        InvalidateParentLayout();
    // Moving a disabled component does not disturb the parent's layout. The enable state above is
    // handled without this test, because a component that has just been disabled is itself a
    // reason to lay out the parent again.
    if (IsEnabled() && (isPosition || isRotation || isScale || isOrigin || isStretch))
        InvalidateParentLayout();

    // A changed percentage matters only when at least one axis of its kind is switched on. It is
    // the parent's layout that is invalidated, since percentages are measured against the parent's
    // rectangle.
    bool const positionEnabled =
        m_percentagePositionEnabledX.first->GetCachedValue() || m_percentagePositionEnabledY.first->GetCachedValue();
    bool const sizeEnabled =
        m_percentageSizeEnabledX.first->GetCachedValue() || m_percentageSizeEnabledY.first->GetCachedValue();
    if (entry == m_percentagePositionEnabledX.first || entry == m_percentagePositionEnabledY.first ||
        entry == m_percentageSizeEnabledX.first || entry == m_percentageSizeEnabledY.first ||
        entry == m_percentageUseMargins.first || (entry == m_percentagePosition.first && positionEnabled) ||
        (entry == m_percentageSize.first && sizeEnabled))
        InvalidateParentLayout();

    // A component that is switched off, hidden, no longer updating or closed to input ends its
    // touches with up events instead of keeping them held. The type is checked first because the
    // cast is valid for bool entries only.
    if ((isEnableState || entry == m_inputEnabledEntry) && entry->GetType() == UIPropertyType::UIPT_bool &&
        !static_cast<UIPropertyMapEntry<bool>*>(entry)->GetCachedValue())
        DropAllMultiTouches();
}

// Handles an edit of the geometry by measuring the anchor distances again. Without that, the next
// parent layout would apply the old distances and pull the component back to where it was before
// the edit.
void ComponentVisual::OnPropertyEdited(UIPropertyMapEntryGeneric* entry)
{
    if (entry == nullptr)
        return;
    bool const geometry = entry == GetEnabledEntry() || entry == m_visibleEntry || entry == m_updatingEntry ||
                          entry == m_position.first || entry == m_rotation.first || entry == m_scale.first ||
                          entry == m_width.first || entry == m_height.first || entry == m_origin.first ||
                          entry == m_originFromCenter.first || entry == m_allowStretchX.first ||
                          entry == m_allowStretchY.first;
    if (!geometry)
        return;
    CalculateAnchorValues();
    if (GetFinishedLoading())
        InvalidateParentLayout();
}

// Accepts what the base class accepts and then the names in kStyleProperties, ignoring case, so
// "ClipsChildren" matches "clipsChildren". A name without characters is refused before it can
// reach strcasecmp.
bool ComponentVisual::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
{
    if (Component::IsPropertyIncludedInStyle(propertyName))
        return true;
    char const* name = propertyName._GetPtr();
    if (name == nullptr)
        return false;
    for (char const* styled : kStyleProperties)
    {
        if (strcasecmp(styled, name) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Update cycle.

void ComponentVisual::Update(float seconds)
{
    Component::Update(seconds);
    // Touches come first, so that property changes made by their event handlers are picked up by
    // the layout pass of the same update.
    if (GetShouldProcessMultiTouch())
        UpdateMultiTouch();
    UpdateVisual();
}

void ComponentVisual::UpdateVisual()
{
    // A hidden component is not laid out, but m_layoutValid stays false, so the pending layout is
    // done once the component is visible again.
    if (!IsVisible())
        return;
    UpdateChangeTags();
    UpdateLayout();
}

void ComponentVisual::UpdateLayout()
{
    if (!m_layoutValid)
        PerformLayout();
}

void ComponentVisual::PostUpdate()
{
    Component::PostUpdate();
    RefreshVisual();
}

void ComponentVisual::InitAsync()
{
    Component::InitAsync();
    RefreshVisual();
}

void ComponentVisual::RefreshVisual()
{
    // The order of these steps matters. UpdateLocalToWorld marks the clipping stale, so the
    // clipping test comes after it. UpdateIsOnScreenState measures with the new absolute
    // transform, and CalculateClippedConvexHull reads the on-screen state and leaves the hull
    // empty when the component is off screen.
    UpdateVisual();
    UpdateAbsoluteColour();
    if (IsTransformChanged())
        UpdateLocalToWorld();
    UpdateIsOnScreenState();
    if (IsClippingChanged())
        UpdateClipping();
}

void ComponentVisual::InvalidateParentLayout()
{
    if (GetFinishedLoading() && GetParent() != nullptr)
        GetParent()->InvalidateLayout();
}

void ComponentVisual::UpdateAbsoluteColour()
{
    // A component without a parent (a root of its own) inherits from white.
    Colour const parent = GetParent() != nullptr ? GetParent()->GetAbsoluteColour() : Colour(Colour::White);
    Colour const own = m_colour.first->GetCachedValue();
    u32 red = own.GetRed();
    u32 green = own.GetGreen();
    u32 blue = own.GetBlue();
    // Channels are multiplied as fractions of 255 and truncated: an own alpha of 128 under a
    // parent alpha of 128 gives 128 / 255 * 128 = 64.25, stored as 64. Alpha follows the parent
    // even when colour inheritance is off, so fading a parent fades its children too.
    u32 alpha = static_cast<u32>(static_cast<float>(parent.GetAlpha()) / kChannelMax * static_cast<float>(own.GetAlpha()));
    if (m_inheritColour.first->GetCachedValue())
    {
        red = static_cast<u32>(static_cast<float>(own.GetRed()) / kChannelMax * static_cast<float>(parent.GetRed()));
        green = static_cast<u32>(static_cast<float>(own.GetGreen()) / kChannelMax * static_cast<float>(parent.GetGreen()));
        blue = static_cast<u32>(static_cast<float>(own.GetBlue()) / kChannelMax * static_cast<float>(parent.GetBlue()));
        alpha = static_cast<u32>(static_cast<float>(own.GetAlpha()) / kChannelMax * static_cast<float>(parent.GetAlpha()));
    }
    Colour const absolute((alpha << 24) | (red << 16) | (green << 8) | blue);
    // The change handler runs only when the combined colour really differs, although this method
    // is called on every refresh.
    if (absolute == m_absoluteColour)
        return;
    m_absoluteColour = absolute;
    OnAbsoluteColourChanged();
}

bool ComponentVisual::GetStrictSortChildren() const
{
    // Both the own flag and the parent's answer must be true, so a false flag on a visual ancestor
    // also counts for the visual components below it. The parent's answer is the copy taken by the
    // last UpdateCachedFields, so a change moves down as the children update theirs.
    return m_strictSortChildren.first->GetCachedValue() && m_parentStrictSortChildren;
}

void ComponentVisual::UpdateCachedFields()
{
    Component::UpdateCachedFields();
    m_parentStrictSortChildren = GetParent() != nullptr ? GetParent()->GetStrictSortChildren() : true;
    // Off-screen and hidden components leave early and do not set their subtree bounds here; the
    // strict-sorting copy above is refreshed for them all the same.
    if (!m_isOnScreen || !IsVisible())
        return;
    // With a hull at hand its bounds are used directly, and an empty hull sets nothing. Otherwise
    // the bounds are worked out below as the overlap of the inherited clipping area and the
    // component's screen rectangle.
    if (m_clipsChildren.first->GetCachedValue() || m_alwaysCalculateConvexHull)
    {
        QuoinUI::Clipping::UIConvexHull const& hull = GetConvexHull();
        if (hull.IsEmpty())
            return;
        SetSubtreeBounds(hull.GetBounds(), true);
        return;
    }
    VantleRectangleT<float> const c = GetScreenSpaceClippingBounds().GetBounds();
    VantleRectangleT<float> const s = GetScreenBounds();
    VantleRectangleT<float> bounds;
    bounds.left = std::max(c.left, s.left);
    bounds.top = std::max(c.top, s.top);
    // The outer max keeps the rectangle from turning inside out when the two do not overlap.
    // Clipping from 0 to 100 and a component from 150 to 200 give left 150 and right max(min(100,
    // 200), 150) = 150, a width of 0.
    bounds.right = std::max(std::min(c.right, s.right), bounds.left);
    bounds.bottom = std::max(std::min(c.bottom, s.bottom), bounds.top);
    // The flag depends on the component's own size on screen, not on the size of the overlap.
    SetSubtreeBounds(bounds, s.Width() > kMinSubtreeExtent && s.bottom - s.top > kMinSubtreeExtent);
}

// ---------------------------------------------------------------------------------------------
// Bounds and transforms.

_Vector3<float> ComponentVisual::GetOriginFromPosition() const
{
    // The result is measured from the top left corner. With originFromCenter the stored origin
    // counts from the middle instead: size 100 by 40 and origin (10, 0) give (10 + 50, 0 + 20) =
    // (60, 20).
    _Vector3<float> origin = m_origin.first->GetCachedValue();
    if (m_originFromCenter.first->GetCachedValue())
    {
        origin.x += m_width.first->GetCachedValue() * 0.5f;
        origin.y += m_height.first->GetCachedValue() * 0.5f;
    }
    return origin;
}

VantleRectangleT<float> ComponentVisual::GetClientBounds() const
{
    // The origin is the zero point of client space, so the rectangle is shifted back by it: size
    // 100 by 100 with origin (50, 50) runs from -50 to 50 on both axes.
    _Vector3<float> const o = GetOriginFromPosition();
    return VantleRectangleT<float>(-o.x, -o.y, m_width.first->GetCachedValue() - o.x,
                                   m_height.first->GetCachedValue() - o.y);
}

VantleRectangleT<float> ComponentVisual::GetClientSpaceLayoutBounds() const
{
    return GetClientBounds();
}

VantleRectangleT<float> ComponentVisual::GetLayoutMargins() const
{
    return VantleRectangleT<float>(m_layoutMarginsLeft.first->GetCachedValue(), m_layoutMarginsTop.first->GetCachedValue(),
                                   m_layoutMarginsRight.first->GetCachedValue(),
                                   m_layoutMarginsBottom.first->GetCachedValue());
}

void ComponentVisual::SetLayoutMargins(VantleRectangleT<float> const& margins)
{
    m_layoutMarginsTop.first->SetValue(margins.top);
    m_layoutMarginsLeft.first->SetValue(margins.left);
    m_layoutMarginsRight.first->SetValue(margins.right);
    m_layoutMarginsBottom.first->SetValue(margins.bottom);
}

UIComponentTransform ComponentVisual::GetLocalTransform() const
{
    // The cache holds until MarkTransformDirty(true) is called. Whatever changes position,
    // rotation, scale, dock or anchoring has to go through that call, or the old transform is
    // returned here.
    if (m_localTransformValid)
        return m_localTransform;
    float angle = -m_rotation.first->GetCachedValue().z;
    // Docked and anchored components are laid out along the parent's axes, so they turn only
    // by right angles.
    if (m_dock != QuoinUI::UIDock::None || m_anchoring != QuoinUI::Anchoring::None)
        angle = QuoinUI::UIDocking::GetSafeRotation(angle);
    _Vector3<float> const scale = m_scale.first->GetCachedValue();
    // The z scale is fixed at 1, so the z part of the scale property has no effect on the
    // transform.
    m_localTransform.SetPosRotScale(m_position.first->GetCachedValue(), angle, _Vector3<float>(scale.x, scale.y, 1.0f));
    m_localTransformValid = true;
    return m_localTransform;
}

VantleRectangleT<float> ComponentVisual::GetLocalBounds() const
{
    return UIComponentTransform::Transform(GetLocalTransform(), GetClientBounds());
}

VantleRectangleT<float> ComponentVisual::GetScreenBounds() const
{
    return UIComponentTransform::Transform(GetAbsoluteTransform(), GetClientBounds());
}

// Reads a bool property of the screen by name. No screen, no such property and a property of
// another type all read as false, which lets the caller fall through to its next case.
static bool ReadScreenFlag(Component* screen, char const* name)
{
    if (screen == nullptr)
        return false;
    UIPropertyMapEntryGeneric* entry = screen->GetPropertyPtr(AsciiString(name));
    return entry != nullptr && entry->GetType() == UIPropertyType::UIPT_bool &&
           static_cast<UIPropertyMapEntry<bool>*>(entry)->GetCachedValue();
}

// a / b, or 0 when b is too close to zero to divide by.
static float SafeRatio(float a, float b)
{
    return std::fabs(b) < kZeroScaleTolerance ? 0.0f : a / b;
}

// Combines the local transform with the parent's and, when stretching is barred on an axis,
// replaces the scale so that the child does not take on the parent's distortion. Take a parent
// scale of (2, 1), a local scale of 1 and no viewport flag. With no stretching allowed the result
// is (1, 1), with stretchX alone it is (2, 1), and with stretchY alone it is (1, 1).
void ComponentVisual::CalculateAbsoluteTransform(UIComponentTransform const& parent, UIComponentTransform const& local,
                                                 UIComponentTransform& out)
{
    out = UIComponentTransform::Multiply(local, parent);
    bool const stretchX = m_allowStretchX.first->GetCachedValue();
    bool const stretchY = m_allowStretchY.first->GetCachedValue();
    if (stretchX && stretchY)
        return;
    _Vector3<float> const sL = local.GetScale();
    _Vector3<float> const sP = parent.GetScale();
    _Vector3<float> const sO = out.GetScale();
    // Without an enclosing screen no viewport is maintained: the smaller axis rules.
    Component* screen = GetParentScreen();
    // d is the uniform factor used for both axes; fx and fy are what turns it back into the
    // parent's own factor on that axis. If the width rules under a parent scale of (2, 1), d is 2
    // and fy is 0.5, so an allowed stretchY gives 2 * 0.5 = 1, the parent's y scale.
    float d = 0.0f;
    float fx = 1.0f;
    float fy = 1.0f;
    if (ReadScreenFlag(screen, kMaintainViewportHeightName))
    {
        d = sP.y;
        fx = SafeRatio(sP.x, sP.y);
    }
    else if (ReadScreenFlag(screen, kMaintainViewportWidthName))
    {
        d = sP.x;
        fy = SafeRatio(sP.y, sP.x);
    }
    else
    {
        d = std::min(sP.x, sP.y);
        if (std::fabs(d) < kZeroScaleTolerance)
            fx = fy = 0.0f;
        else if (sP.x > sP.y)
            fx = sP.x / d;
        else
            fy = sP.y / d;
    }
    _Vector3<float> target(d * sL.x, d * sL.y, d * sL.z);
    // Both flags being true has returned above, so at most one axis gets its stretch back here.
    if (stretchX)
        target.x *= fx;
    else if (stretchY)
        target.y *= fy;
    if (!QuoinUIUtil::Vector3Equal(sO, target, kPublishTolerance))
        out.SetScale(target);
}

// Works the transform out afresh by recursing to the root, without relying on what the ancestors
// have stored. A component with a parent stores the result and marks its inverse stale; one
// without a parent just returns its local transform.
UIComponentTransform ComponentVisual::CalculateAbsoluteTransform()
{
    UIComponentTransform const local = GetLocalTransform();
    if (GetParent() == nullptr)
        return local;
    UIComponentTransform const parent = GetParent()->CalculateAbsoluteTransform();
    UIComponentTransform out = UIComponentTransform::Identity;
    CalculateAbsoluteTransform(parent, local, out);
    m_absoluteTransform = out;
    m_absoluteTransformInverseDirty = true;
    return out;
}

UIComponentTransform ComponentVisual::GetAbsoluteTransform() const
{
    // Until loading is finished the transform is calculated through the ancestors on each call.
    // Afterwards the stored one is returned, so a property change shows here only after
    // UpdateLocalToWorld has run or the transform has been calculated again.
    if (!GetFinishedLoading())
    {
        // Stored here too for a component without a parent, whose local transform is its
        // absolute one; otherwise it would answer a stale transform until its first update.
        m_absoluteTransform = const_cast<ComponentVisual*>(this)->CalculateAbsoluteTransform();
        m_absoluteTransformInverseDirty = true;
    }
    return m_absoluteTransform;
}

UIComponentTransform ComponentVisual::GetAbsoluteTransformInverse() const
{
    // This call has to come before the test of the dirty flag, because during loading it
    // recalculates the transform and sets that flag.
    UIComponentTransform const absolute = GetAbsoluteTransform();
    if (m_absoluteTransformInverseDirty)
    {
        // Whether the inversion worked is remembered beside the result. Callers that cannot be
        // sure of a usable inverse ask IsAbsoluteTransformInvertible.
        m_absoluteTransformInvertible = UIComponentTransform::TryGetInverse(absolute, m_absoluteTransformInverse);
        m_absoluteTransformInverseDirty = false;
    }
    return m_absoluteTransformInverse;
}

bool ComponentVisual::IsAbsoluteTransformInvertible() const
{
    // Called for its side effect: it brings m_absoluteTransformInvertible up to date.
    GetAbsoluteTransformInverse();
    return m_absoluteTransformInvertible;
}

static _Vector3<float> Negated(_Vector3<float> const& v)
{
    return _Vector3<float>(-v.x, -v.y, -v.z);
}

static bool Differs(_Vector3<float> const& a, _Vector3<float> const& b)
{
    return !QuoinUIUtil::Vector3Equal(a, b, kPublishTolerance);
}

// Recalculates the absolute transform from the parent's and publishes translation, rotation, scale
// and position as separate values. The transform itself is replaced on every call; the published
// values and the transform change tag move only when the difference is large enough.
void ComponentVisual::UpdateLocalToWorld()
{
    _Vector3<float> const oldTranslation = m_absoluteTranslation;
    float const oldRotation = m_absoluteRotation;
    _Vector3<float> const oldScale = m_absoluteScale;
    _Vector3<float> const oldPosition = m_absolutePosition;

    UIComponentTransform const parent = GetParentAbsoluteTransform();
    UIComponentTransform const local = GetLocalTransform();
    CalculateAbsoluteTransform(parent, local, m_absoluteTransform);
    m_absoluteTransformInverseDirty = true;

    _Vector3<float> translation;
    float rotation = 0.0f;
    _Vector3<float> scale;
    Component* parentComponent = GetParent();
    // An identity local transform with both stretch flags set leaves the parent's transform
    // unchanged, so the parent's published values can be copied instead of being taken out of the
    // matrix again. The type test is what makes the cast to ComponentVisual below valid.
    bool const inheritsParent = m_allowStretchX.first->GetCachedValue() && m_allowStretchY.first->GetCachedValue() &&
                                local.GetKind() == UIComponentTransform::TRANSFORMKIND_IDENTITY &&
                                parentComponent != nullptr && parentComponent->GetTypeInfo() != nullptr &&
                                parentComponent->GetTypeInfo()->GetInheritsFrom(GetTypeInfoStatic());
    if (inheritsParent)
    {
        ComponentVisual const* visualParent = static_cast<ComponentVisual const*>(parentComponent);
        translation = visualParent->m_absoluteTranslation;
        rotation = visualParent->m_absoluteRotation;
        scale = visualParent->m_absoluteScale;
    }
    else
    {
        _Matrix44<float> const matrix = m_absoluteTransform.ToMtx44();
        // The translation lies in row 3 of the matrix, as DrawOrigin also expects.
        translation = _Vector3<float>(matrix.At(3, 0), matrix.At(3, 1), matrix.At(3, 2));
        rotation = m_absoluteTransform.GetRotationZ();
        scale = m_absoluteTransform.GetScale();
    }
    // The absolute position is the top left corner, not the origin. With origin (50, 50), a scale
    // of 2, no rotation and the origin on screen at (200, 200), it is 200 - 2 * 50 = 100 on both
    // axes.
    _Vector3<float> const position = UIComponentTransform::Transform(m_absoluteTransform, Negated(GetOriginFromPosition()));

    // The comparison is with the last published values, so tiny steps add up instead of getting
    // lost: steps of 0.00004 are held back twice and published at the third, when the sum is
    // 0.00012.
    if (Differs(position, oldPosition) || Differs(translation, oldTranslation) || Differs(scale, oldScale) ||
        std::fabs(rotation - oldRotation) >= kPublishTolerance)
    {
        m_absoluteTranslation = translation;
        m_absoluteRotation = rotation;
        m_absoluteScale = scale;
        m_absolutePosition = position;
        AdvanceTransformChangeTag();
    }
    SetTransformChanged(false);
    // Done even when nothing was published, because the clipping hull is built from the transform
    // that has just been replaced.
    SetClippingChanged(true);
    AdvanceClippingChangeTag();
}

_Vector3<float> ComponentVisual::CalculateAbsolutePosition()
{
    return UIComponentTransform::Transform(CalculateAbsoluteTransform(), Negated(GetOriginFromPosition()));
}

_Vector3<float> ComponentVisual::GetAbsolutePosition()
{
    if (!GetFinishedLoading())
        m_absolutePosition = CalculateAbsolutePosition();
    return m_absolutePosition;
}

void ComponentVisual::SetLocalTopLeft(_Vector3<float> const& point)
{
    // The position property places the origin, so the distance from corner to origin is added,
    // turned and scaled like the component but not translated. Corner (10, 10) with origin (50,
    // 50) and scale 1 gives position (60, 60).
    _Vector3<float> const offset = UIComponentTransform::TransformNormal(GetLocalTransform(), GetOriginFromPosition());
    m_position.first->SetValue(_Vector3<float>(point.x + offset.x, point.y + offset.y, point.z + offset.z));
}

void ComponentVisual::SetAbsolutePosition(_Vector3<float> const& point)
{
    // The point is on screen while the position property is relative to the parent, so it is
    // converted first; without a parent the two are the same.
    _Vector3<float> const local = GetParent() != nullptr ? GetParent()->TranslateAbsoluteToLocalSpace(point) : point;
    _Vector3<float> const offset = UIComponentTransform::TransformNormal(GetLocalTransform(), GetOriginFromPosition());
    m_position.first->SetValue(_Vector3<float>(local.x + offset.x, local.y + offset.y, local.z + offset.z));
    // Stored at once, so that after loading GetAbsolutePosition returns the new point before the
    // next update has calculated it.
    m_absolutePosition = point;
}

void ComponentVisual::SetUnmodifiedAbsoluteOrigin(_Vector3<float> const& point)
{
    // No origin offset is added here, unlike in SetAbsolutePosition: the point is where the origin
    // lands, not the top left corner.
    m_position.first->SetValue(UIComponentTransform::Transform(GetParentAbsoluteTransformInverse(), point));
}

void ComponentVisual::UpdateIsOnScreenState()
{
    VantleRectangleT<float> const s = GetScreenBounds();
    QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost();
    // Without a host the zone has no practical limit, and the minimum extent alone decides.
    VantleRectangleT<float> const z =
        host != nullptr ? host->GetScreenSafeZoneBounds() : VantleRectangleT<float>(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
    // The overlap test is strict: a component whose right edge lies exactly on the zone's left
    // edge is not on screen.
    m_isOnScreen = std::fabs(s.right - s.left) >= kMinOnScreenExtent && std::fabs(s.bottom - s.top) >= kMinOnScreenExtent &&
                   z.left < s.right && z.right > s.left && z.top < s.bottom && z.bottom > s.top;
}

// ---------------------------------------------------------------------------------------------
// Clipping.

void ComponentVisual::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    QuoinUI::Clipping::SetConvexHullFromRectangle(GetClientBounds(), hull);
}

void ComponentVisual::CalculateClippedConvexHull()
{
    // The hull is emptied first, so every early return below leaves an empty hull and not the one
    // from an earlier pass. That includes a component without a parent.
    m_convexHull.Clear();
    if (!m_isOnScreen)
        return;
    if ((!m_clipsChildren.first->GetCachedValue() && !m_alwaysCalculateConvexHull) || !IsVisible())
        return;
    if (GetParent() == nullptr)
        return;
    QuoinUI::Clipping::UIConvexHull const& clip = GetParent()->GetScreenSpaceClippingBounds();
    if (!clip.IsValid())
        return;
    GetLocalSpaceClippingBounds(m_clippingHull);
    // The member hull is both source and target: before this line it is in local space, after it
    // in screen space, where the parent's clipping area is. The two can be intersected only after
    // this step.
    UIComponentTransform::Transform(GetAbsoluteTransform(), m_clippingHull, m_clippingHull);
    QuoinUI::Clipping::UIConvexHull::GetIntersection(clip, m_clippingHull, m_convexHull, m_intersectionScratch);
}

void ComponentVisual::UpdateClipping()
{
    CalculateClippedConvexHull();
    SetClippingChanged(false);
    AdvanceClippingChangeTag();
}

QuoinUI::Clipping::UIConvexHull const& ComponentVisual::GetScreenSpaceClippingBounds() const
{
    // The own hull is passed on only when this component clips its children. A hull calculated
    // because of m_alwaysCalculateConvexHull alone serves the subtree bounds and does not clip
    // anything below.
    if (m_clipsChildren.first->GetCachedValue())
        return m_convexHull;
    return Component::GetScreenSpaceClippingBounds();
}

// ---------------------------------------------------------------------------------------------
// Layout.

void ComponentVisual::PerformLayout()
{
    // The three passes share the same child properties, so their order is a ranking: anchoring
    // works on the sizes and positions percentages have set, and docking comes last.
    QuoinUI::PercentageLayout::LayoutComponent(this);
    QuoinUI::Anchoring::LayoutComponent(this);
    QuoinUI::UIDocking::LayoutComponent(this);
    // Set after the passes, not before them. They write properties of the children, whose change
    // handling invalidates the parent's layout, so an earlier mark would be undone and the layout
    // repeated in the next update.
    m_layoutValid = true;
}

// Sets size and position as percentages of the parent's layout rectangle, axis by axis; an axis
// that is not enabled keeps its current value. Size is written before position, and the anchor
// values are put right at the end.
void ComponentVisual::ApplyPercentageValues()
{
    Component* parent = GetParent();
    if (parent == nullptr)
        return;
    bool const px = m_percentagePositionEnabledX.first->GetCachedValue();
    bool const py = m_percentagePositionEnabledY.first->GetCachedValue();
    bool const sx = m_percentageSizeEnabledX.first->GetCachedValue();
    bool const sy = m_percentageSizeEnabledY.first->GetCachedValue();
    if (!px && !py && !sx && !sy)
        return;
    VantleRectangleT<float> b = parent->GetClientSpaceLayoutBounds();
    if (m_percentageUseMargins.first->GetCachedValue())
    {
        VantleRectangleT<float> const m = parent->GetLayoutMargins();
        // Margins shrink the rectangle from each side: 0 to 400 with margins of 20 left and right
        // becomes 20 to 380, so a width of 50 percent is 180 instead of 200.
        b = VantleRectangleT<float>(b.left + m.left, b.top + m.top, b.right - m.right, b.bottom - m.bottom);
    }
    // Kept aside before size and position are written, so that a change those writes make to the
    // anchor values can be taken back for axes without a percentage position.
    _Vector4<float> const remembered = m_anchorValues.first->GetCachedValue();
    if (sx || sy)
    {
        _Vector2<float> const percent = m_percentageSize.first->GetCachedValue();
        float const width = sx ? (b.right - b.left) * percent.x * kPercent : m_width.first->GetCachedValue();
        float const height = sy ? (b.bottom - b.top) * percent.y * kPercent : m_height.first->GetCachedValue();
        m_width.first->SetValue(width);
        m_height.first->SetValue(height);
    }
    if (px || py)
    {
        _Vector3<float> const p = m_position.first->GetCachedValue();
        _Vector2<float> const percent = m_percentagePosition.first->GetCachedValue();
        // The percentage places the origin, not the left edge. In a rectangle from 20 to 380, 50
        // percent gives 20 + 360 * 0.5 = 200, which centres a component whose origin is in its
        // middle.
        float const x = px ? b.left + (b.right - b.left) * (percent.x * kPercent) : p.x;
        float const y = py ? b.top + (b.bottom - b.top) * (percent.y * kPercent) : p.y;
        m_position.first->SetValue(_Vector3<float>(x, y, p.z));
    }
    _Vector4<float> const current = m_anchorValues.first->GetCachedValue();
    // x and z are the left and right distances and follow the X flag; y and w are top and bottom
    // and follow the Y flag. An axis placed by percentage takes the current distances, the other
    // gets its remembered ones back.
    m_anchorValues.first->SetValue(_Vector4<float>(px ? current.x : remembered.x, py ? current.y : remembered.y,
                                                   px ? current.z : remembered.z, py ? current.w : remembered.w));
    m_anchorValues.first->Backup();
}

// One axis of anchoring: an edge anchored to the parent goes where its anchor value puts it; with
// only one edge anchored the other follows at the component's current size.
static void PlaceAnchoredAxis(bool lowAnchored, bool highAnchored, float anchoredLow, float anchoredHigh, float& low,
                              float& high)
{
    // Taken before an edge moves. An axis from 10 to 60 anchored only at its high edge, with that
    // edge due at 200, becomes 150 to 200. With both edges anchored the size changes, and with
    // neither the axis is left alone.
    float const size = high - low;
    if (lowAnchored && highAnchored)
    {
        low = anchoredLow;
        high = anchoredHigh;
    }
    else if (lowAnchored)
    {
        low = anchoredLow;
        high = low + size;
    }
    else if (highAnchored)
    {
        high = anchoredHigh;
        low = high - size;
    }
}

void ComponentVisual::ApplyAnchorValues()
{
    using namespace QuoinUI;
    if (m_anchoring == Anchoring::None || GetParent() == nullptr)
        return;
    bool const top = Anchoring::IsFlagSet(m_anchoring, Anchoring::Top);
    bool const left = Anchoring::IsFlagSet(m_anchoring, Anchoring::Left);
    bool const right = Anchoring::IsFlagSet(m_anchoring, Anchoring::Right);
    bool const bottom = Anchoring::IsFlagSet(m_anchoring, Anchoring::Bottom);
    _Vector4<float> const v = m_anchorValues.first->GetCachedValue();
    VantleRectangleT<float> const b = GetParent()->GetClientSpaceLayoutBounds();
    VantleRectangleT<float> r = GetLocalBounds();
    // Each value is a signed distance from the parent's edge of the same name. A right value of
    // -20 puts the edge at 380 in a parent reaching to 400, and at 480 once the parent has grown
    // to 500.
    PlaceAnchoredAxis(top, bottom, v.y + b.top, v.w + b.bottom, r.top, r.bottom);
    PlaceAnchoredAxis(left, right, v.x + b.left, v.z + b.right, r.left, r.right);
    SetLocalBounds(r);
    m_position.first->Backup();
    m_width.first->Backup();
    m_height.first->Backup();
}

void ComponentVisual::CalculateAnchorValues()
{
    // A component that is disabled, hidden or not updating keeps the distances it had, and so does
    // one without anchoring or a parent.
    if (m_anchoring == QuoinUI::Anchoring::None || GetParent() == nullptr || !IsEnabled() || !IsVisible() ||
        !IsUpdating())
        return;
    VantleRectangleT<float> const l = GetLocalBounds();
    VantleRectangleT<float> const b = GetParent()->GetClientSpaceLayoutBounds();
    // The inverse of ApplyAnchorValues: a component from 300 to 380 in a parent from 0 to 400
    // stores left 300 and right 380 - 400 = -20.
    m_anchorValues.first->SetValue(_Vector4<float>(l.left - b.left, l.top - b.top, l.right - b.right, l.bottom - b.bottom));
    m_anchorValues.first->Backup();
    InvalidateLayout();
    InvalidateParentLayout();
}

void ComponentVisual::SetAnchoring(u32 anchoring)
{
    if (anchoring == m_anchoring)
        return;
    u32 valid = 0;
    // Unknown bits are dropped: 21 becomes 21 & 15 = 5, Left and Top. The second comparison
    // catches a value that differs from the current one in unknown bits only.
    QuoinUI::Anchoring::Validate(anchoring, valid);
    if (valid == m_anchoring)
        return;
    // Stored before the name is written, so that a change notice from that write finds the same
    // flags and stops at the first check. "left, top" parses to 1 | 4 = 5, is written back as
    // "Top, Left" and parses to 5 again.
    m_anchoring = valid;
    // Anchored components turn only by right angles: the cached local transform is stale.
    MarkTransformDirty(true);
    m_anchorName.first->SetValue(QuoinUI::Anchoring::Serialize(valid));
    if (!GetFinishedLoading())
        return;
    // The restores have to come before CalculateAnchorValues, which measures the distances from
    // the geometry as it then stands.
    m_width.first->RestoreBackup();
    m_height.first->RestoreBackup();
    m_position.first->RestoreBackup();
    m_rotation.first->RestoreBackup();
    CalculateAnchorValues();
}

void ComponentVisual::SetDock(int dock)
{
    if (dock == m_dock)
        return;
    // The unsigned comparison covers both ends at once, as a negative number turns into a very
    // large one: -1 becomes 4294967295. Whatever lies outside 0 to DistributeVReverse is stored as
    // Invalid.
    int const value = static_cast<u32>(dock) >= static_cast<u32>(QuoinUI::UIDock::DistributeVReverse) + 1u
                          ? static_cast<int>(QuoinUI::UIDock::Invalid)
                          : dock;
    if (value == m_dock)
        return;
    m_dock = value;
    // Docked components turn only by right angles: the cached local transform is stale.
    MarkTransformDirty(true);
    m_dockName.first->SetValue(QuoinUI::UIDock::ToString(value));
    if (!GetFinishedLoading())
        return;
    m_width.first->RestoreBackup();
    m_height.first->RestoreBackup();
    m_position.first->RestoreBackup();
    m_rotation.first->RestoreBackup();
    // Docking is carried out by the parent's layout, so it is the parent that has to run again.
    InvalidateParentLayout();
}

// Changes size and position so that the component covers the given rectangle in its parent's
// space, keeping rotation and scale. When the local transform has no inverse, nothing is changed.
void ComponentVisual::SetLocalBounds(VantleRectangleT<float> const& bounds)
{
    UIComponentTransform inverse;
    if (!UIComponentTransform::TryGetInverse(GetLocalTransform(), inverse))
        return;
    // Going back to client space takes the scale out: at a scale of 2, bounds 200 wide mean a
    // width property of 100.
    VantleRectangleT<float> const c = UIComponentTransform::Transform(inverse, bounds);
    _Vector2<float> const size(c.right - c.left, c.bottom - c.top);
    if (!QuoinUIUtil::Vector2Equal(size, _Vector2<float>(m_width.first->GetCachedValue(), m_height.first->GetCachedValue()),
                                   kLocalBoundsTolerance))
    {
        m_width.first->SetValue(size.x);
        m_height.first->SetValue(size.y);
    }
    // Measured again because a new size can move the edges. With a centred origin at 50 and a
    // width going from 100 to 200, the left edge jumps from 0 to -50; for wanted bounds starting
    // at 0 the position becomes 0 + 50 + 50 = 100.
    VantleRectangleT<float> const l = GetLocalBounds();
    _Vector3<float> const p = m_position.first->GetCachedValue();
    _Vector3<float> const moved(bounds.left - l.left + p.x, bounds.top - l.top + p.y, p.z);
    if (!QuoinUIUtil::Vector3Equal(moved, p, kLocalBoundsTolerance))
        m_position.first->SetValue(moved);
}

// ---------------------------------------------------------------------------------------------
// Multi-touch.

void ComponentVisual::OnFirstMultiTouchDown(UITouchInfo const& touch)
{
    m_onFirstMultiTouchDownEvent.Invoke(touch);
}

void ComponentVisual::OnLastMultiTouchUp(UITouchInfo const& touch)
{
    m_onLastMultiTouchUpEvent.Invoke(touch);
}

// Takes on a touch that this component already owns, or one without an owner that the host lets it
// have. Without a host an unowned touch is accepted directly.
void ComponentVisual::OnMultiTouchDown(UITouchInfo const& touch, bool& handled)
{
    if (touch.m_owner != nullptr && touch.m_owner != this)
        return;
    QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost();
    if (touch.m_owner == nullptr && host != nullptr && !host->RequestTouchOwnership(touch.m_touchId, this))
        return;
    // Must come before the insertion, since the empty map is what shows that this touch is the
    // first.
    if (m_multiTouches.IsEmpty())
        OnFirstMultiTouchDown(touch);
    UITouchInfo* record = m_multiTouches.Find(touch.m_touchId);
    if (record == nullptr)
        m_multiTouches.Insert(touch.m_touchId, touch);
    else
    {
        record->m_position = touch.m_position;
        // A touch already recorded as pressed gets its position updated but no second down event.
        if (record->m_pressed == 1)
            return;
    }
    GetOnMultiTouchDownEvent().Invoke(touch, handled);
}

void ComponentVisual::OnMultiTouchMoved(UITouchInfo const& touch, bool& handled)
{
    if (touch.m_owner != nullptr && touch.m_owner != this)
        return;
    if (UITouchInfo* record = m_multiTouches.Find(touch.m_touchId))
    {
        record->m_position = touch.m_position;
        bool const pressed = touch.m_pressed == 1;
        // A move that carries a changed pressed state is first passed on as a down or an up; the
        // moved event follows it.
        if (pressed != (record->m_pressed == 1))
        {
            if (pressed)
                OnMultiTouchDown(touch, handled);
            else
                OnMultiTouchUp(touch, handled);
        }
    }
    else
    {
        // An unknown touch has slid in from elsewhere. It is taken up, starting with a down event,
        // only when touchHotLoadingSupported is set.
        if (!m_touchHotLoadingSupported.first->GetCachedValue())
            return;
        if (touch.m_pressed == 1)
            OnMultiTouchDown(touch, handled);
    }
    GetOnMultiTouchMovedEvent().Invoke(touch, handled);
}

void ComponentVisual::OnMultiTouchUp(UITouchInfo const& touch, bool& handled)
{
    if (touch.m_owner != nullptr && touch.m_owner != this)
        return;
    // Stays true for a touch that was not recorded here, so that the last-up event is raised only
    // when a touch this component really held has ended.
    bool stillHeld = true;
    if (m_multiTouches.Find(touch.m_touchId) != nullptr)
    {
        // The record goes before the event is raised, so handlers already see the touch as gone.
        EraseCachedTouchInfo(touch.m_touchId);
        stillHeld = !m_multiTouches.IsEmpty();
    }
    else if (!m_touchHotLoadingSupported.first->GetCachedValue())
        return;
    GetOnMultiTouchUpEvent().Invoke(touch, handled);
    // The map is tested again because a handler of the up event may have taken on a new touch, and
    // then this was not the last one.
    if (!stillHeld && m_multiTouches.IsEmpty())
        OnLastMultiTouchUp(touch);
    if (QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost())
        host->DropTouchOwnership(touch.m_touchId, this);
}

// Compares the recorded touches with the host's live state and ends those that were lifted or have
// left the component. It works in passes, over a copy of the ids and then over copies of the
// touches, because handlers and erasing change the map.
void ComponentVisual::UpdateMultiTouch()
{
    if (m_multiTouches.IsEmpty())
        return;
    bool const retains = m_retainsMultiTouchOwnership.first->GetCachedValue();
    QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost();
    std::vector<UITouchInfo> work;
    std::vector<u32> released;
    std::vector<u32> ids;
    for (auto const& tracked : m_multiTouches.Get())
        ids.push_back(tracked.first);
    for (u32 id : ids)
    {
        // The lookup cannot fail: the ids were taken from this map just above, and nothing is
        // erased before the loop is over.
        UITouchInfo* record = m_multiTouches.Find(id);
        if (record->m_pressed != 1)
        {
            released.push_back(id);
            continue;
        }
        // A touch the host no longer knows, or any touch when there is no host, counts as lifted
        // and gets its up event below.
        UITouchInfo const* live = host != nullptr ? host->GetTouchInfo(id) : nullptr;
        if (live != nullptr)
            *record = *live;
        else
            record->m_pressed = 0;
        work.push_back(*record);
    }
    for (u32 id : released)
        EraseCachedTouchInfo(id);
    for (UITouchInfo const& touch : work)
    {
        bool const pressed = touch.m_pressed == 1;
        // A pressed touch inside the component, or on a focused one, needs nothing. Outside, a
        // component that retains ownership keeps following it with moved events, and any other
        // gets an up event and forgets it. A lifted touch takes that last path in either case.
        if (pressed && (HasFocus() || PointInside(touch.m_position)))
            continue;
        if (pressed && retains)
        {
            SendMultiTouchMovedEvent(touch);
            continue;
        }
        SendMultiTouchUpEvent(touch);
        EraseCachedTouchInfo(touch.m_touchId);
    }
}

void ComponentVisual::DropAllMultiTouches()
{
    if (m_multiTouches.IsEmpty())
        return;
    // OnMultiTouchUp erases from the map, so the loop has to run over a copy.
    TouchMap const copy = m_multiTouches;
    for (auto const& tracked : copy.Get())
    {
        bool handled = false;
        OnMultiTouchUp(tracked.second, handled);
    }
    if (m_multiTouches.IsEmpty())
        return;
    // Touches other components own were skipped above; this component lets go of them too.
    if (QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost())
    {
        for (auto const& remaining : m_multiTouches.Get())
            host->DropTouchOwnership(remaining.first, this);
    }
    m_multiTouches.Clear();
}

bool ComponentVisual::EraseCachedTouchInfo(u32 touchId)
{
    return m_multiTouches.Erase(touchId);
}

// ---------------------------------------------------------------------------------------------
// Cloning, saving and diagnostics.

GameCore::GameCoreEntity* ComponentVisual::Clone() const
{
    GameCore::GameCoreEntity* created = Component::Clone();
    // A result that is null or of another type is handed back as it came, since the cast below
    // would not be valid for it.
    if (created == nullptr || !created->IsInstanceOf(GetTypeInfoStatic()))
        return created;
    ComponentVisual* copy = static_cast<ComponentVisual*>(created);
    // The calculated state is copied along with the properties, so the clone has a usable
    // transform and colour before its first update. The inverse and its two flags belong together:
    // without the dirty flag a stale inverse would pass as current.
    copy->m_absoluteTransform = m_absoluteTransform;
    copy->m_absoluteTransformInverse = m_absoluteTransformInverse;
    copy->m_absoluteTransformInvertible = m_absoluteTransformInvertible;
    copy->m_absoluteTransformInverseDirty = m_absoluteTransformInverseDirty;
    copy->m_absoluteColour = m_absoluteColour;
    return copy;
}

void ComponentVisual::PrepareToSave()
{
    Component::PrepareToSave();
    ComponentInstantiationDefinition* loaded = GetLoadedData();
    SkuDefinition* defaultSku = QuoinUI::GetDefaultSku();
    // Only an anchored component with loaded data and a known default SKU has anchor distances to
    // store.
    if (m_anchoring == QuoinUI::Anchoring::None || loaded == nullptr || defaultSku == nullptr)
        return;
    QuoinUI::LoadedPropertyMap& properties = loaded->GetLoadedProperties();
    AsciiString const name(kAnchorValuesName);
    typedef QuoinUI::LoadedProperty<_Vector4<float>> Vector4Property;
    // Values of other SKUs stay; only the default SKU's value is replaced.
    Vector4Property const* existing = dynamic_cast<Vector4Property const*>(properties.GetProperty(name));
    // The new value goes into a clone, because the existing property is read-only here and is
    // erased below before the clone takes its place.
    Vector4Property* stored = existing != nullptr ? static_cast<Vector4Property*>(existing->Clone())
                                                  : new Vector4Property(Vector4Property::Name(kAnchorValuesName));
    _Vector4<float> const rounded = QuoinUIUtil::RoundOff(m_anchorValues.first->GetCachedValue(), kAnchorValueDecimals);
    stored->SetSkuValueFromString(defaultSku, Serialize(rounded)._GetPtr());
    properties.EraseProperty(name);
    properties.SetProperty(stored);
}

void ComponentVisual::AppendDiagnosticFields(AsciiString& text) const
{
    text.Append(",\n  AbsolutePosition: ");
    // The const_cast is needed because GetAbsolutePosition stores what it calculates while loading
    // is unfinished.
    text.Append(Serialize(const_cast<ComponentVisual*>(this)->GetAbsolutePosition()));
}

// Batch vertices carry their colour as floats on the 0-255 scale.
static void SetVertexColour(VertBatchVertex& vertex, Colour const& colour)
{
    vertex.r = static_cast<float>(colour.GetRed());
    vertex.g = static_cast<float>(colour.GetGreen());
    vertex.b = static_cast<float>(colour.GetBlue());
    vertex.a = static_cast<float>(colour.GetAlpha());
}

static VertBatchVertex LineVertex(float x, float y, Colour const& colour)
{
    // Starting from the default vertex gives the fields not set here defined values.
    VertBatchVertex vertex = QuoinUI::Clipping::UIConvexHull::s_defaultVertex;
    vertex.x = x;
    vertex.y = y;
    SetVertexColour(vertex, colour);
    return vertex;
}

void ComponentVisual::DrawBounds(Colour const& colour, VertexList& lines) const
{
    // The outline is a strip; the list gets each of its segments.
    for (std::size_t i = 1; i < m_editorOutline.size(); ++i)
    {
        // Each inner point is added twice, as the end of one segment and the start of the next: 5
        // points give 4 segments and 8 vertices. An outline with fewer than two points draws
        // nothing.
        VertBatchVertex a = m_editorOutline[i - 1];
        VertBatchVertex b = m_editorOutline[i];
        SetVertexColour(a, colour);
        SetVertexColour(b, colour);
        lines.push_back(a);
        lines.push_back(b);
    }
}

void ComponentVisual::DrawOrigin(Colour const& colour, VertexList& lines) const
{
    // The cross is drawn around the origin's screen position with a fixed size, whatever the
    // component's scale: at (200, 100) it spans 195 to 205 across and 95 to 105 down.
    _Matrix44<float> const matrix = GetAbsoluteTransform().ToMtx44();
    float const x = matrix.At(3, 0);
    float const y = matrix.At(3, 1);
    lines.push_back(LineVertex(x - kOriginCrossHalfLength, y, colour));
    lines.push_back(LineVertex(x + kOriginCrossHalfLength, y, colour));
    lines.push_back(LineVertex(x, y - kOriginCrossHalfLength, colour));
    lines.push_back(LineVertex(x, y + kOriginCrossHalfLength, colour));
}

float ComponentVisual::GetDpadFocusLerp() const
{
    QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost();
    return host != nullptr ? host->GetDpadFocusLerp(this) : 0.0f;
}

} // namespace Vantle

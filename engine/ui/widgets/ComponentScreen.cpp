/*
 * Runs a screen: it maps a workspace onto the viewport, lays out the children, plays the in and
 * out transitions and reports changes of state to shared hooks and to event listeners. Property
 * changes decode values into members or mark the transform or layout stale. Update then works in a
 * fixed order: base transform, transition, layout, screen interface. Both transition directions
 * share one clock and one current position and scale, so at most one direction runs, and a
 * reversal continues from where the other stopped. Hooks, listeners and delegates run in the
 * middle of these steps.
 */
#include "ui/widgets/ComponentScreen.h"

#include "bundles/BundleEntity.h"
#include "bundles/BundleManager.h"
#include "core/text/StringFormat.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "gamecore/IGameTask.h"
#include "renderer/DisplayManager.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/callbacks/UICallback.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/IVisualComponentHost.h"
#include "ui/visual/PercentageLayout.h"
#include "ui/visual/UIDocking.h"
#include "ui/widgets/IScreenDataSource.h"
#include "uimath/Clipping.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Vantle
{

static const u32 kScreenCategoryBits = 1;
static char const* const kSceneBundleNamePattern = "UIScreen_Bundle_{0}";
static char const* const kUseDefaultGameTask = "< use default >";
static char const* const kFontSizeFormat = "%f";
static char const* const kFontSizeSeparator = ", ";
static char const* const kTrimmedCharacters = " \t\r\n";
// The hull holds the viewport rectangle, so four corners are enough.
static const unsigned long kClippingVertices = 4;
static char const* const kDefaultTransitionLerp = "EaseOutEaseIn";
static char const* const kDefaultTransitionInAnimation = "TransitionIn";
static char const* const kDefaultTransitionOutAnimation = "TransitionOut";
/// A zoom never scales an axis to nothing, so the transform stays invertible.
static const float kMinTransitionScale = 0.0001f;

namespace
{

// One set of hooks serves all screens. Callers test a hook before using it, so one that is not set
// is skipped.
ComponentScreen::ManagerHooks& Hooks()
{
    static ComponentScreen::ManagerHooks s_hooks;
    return s_hooks;
}

VantleRectangleT<float>& ViewInsets()
{
    static VantleRectangleT<float> s_insets(0.0f, 0.0f, 0.0f, 0.0f);
    return s_insets;
}

/// The sizes as "%f" numbers joined by ", "; an empty list gives "".
AsciiString FontSizesText(std::vector<float> const& sizes)
{
    std::string text;
    for (float size : sizes)
    {
        // The largest float takes 39 digits before the point and 6 after it, so 64 characters hold
        // any size. 12 and 14.5 come out as "12.000000, 14.500000", a form ParseAllowedFontSizes
        // can read back.
        char number[64];
        std::snprintf(number, sizeof(number), kFontSizeFormat, static_cast<double>(size));
        if (!text.empty())
            text += kFontSizeSeparator;
        text += number;
    }
    return AsciiString(text.c_str());
}

} // namespace

UIComponentTypeInfo& ComponentScreen::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentScreen"), QuoinUI::GenerateCustomTypeId(),
                                          kScreenCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentScreenTypeRegistration = ComponentScreen::GetTypeInfoStatic();

void ComponentScreen::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    Component::GetContracts(sets);
}

GameCore::GameCoreEntity* ComponentScreen::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentScreen>(ComponentScreen::GetTypeInfoStatic());
}

// Replaces the whole set: a hook left empty in the argument is empty afterwards, even if it was
// set before.
void ComponentScreen::SetManagerHooks(ManagerHooks const& hooks)
{
    Hooks() = hooks;
}

// Kept in the viewport's units and shared by all screens; GetSafeAreaMargins reads them afresh on
// each call and converts them.
void ComponentScreen::SetViewInsets(VantleRectangleT<float> const& insets)
{
    ViewInsets() = insets;
}

VantleRectangleT<float> const& ComponentScreen::GetViewInsets()
{
    return ViewInsets();
}

// The decoded members start with the values that the property defaults below stand for, such as
// SCALE for "Scale" and None for "none", so they agree before any property changes. The last
// viewport of -1 on all sides matches no real one, which together with the dirty flag makes the
// first Update build the transform.
ComponentScreen::ComponentScreen()
    : m_scaleMode(UIScaleToViewportMode::UISCALETOVIEWPORTMODE_SCALE), m_firstDisplay(true), m_workspaceSize(0.0f, 0.0f), m_transform(UIComponentTransform::Identity), m_inverse(UIComponentTransform::Identity),
      m_inverseStale(true), m_invertible(true), m_clippingHull(kClippingVertices),
      m_lastViewport(-1.0f, -1.0f, -1.0f, -1.0f), m_transformDirty(true), m_layoutValid(false),
      m_screenInterface(nullptr), m_gameTask(nullptr), m_transitioningIn(false), m_transitioningOut(false),
      m_transitionElapsed(0.0f), m_inKind(UIScreenTransition::None), m_outKind(UIScreenTransition::None),
      m_inLerp(UIAnimationLerp::EaseOutEaseIn), m_outLerp(UIAnimationLerp::EaseOutEaseIn), m_animatePosition(false),
      m_animateScale(false), m_currentPosition(0.0f, 0.0f, 0.0f), m_startPosition(0.0f, 0.0f, 0.0f),
      m_endPosition(0.0f, 0.0f, 0.0f), m_currentScale(1.0f, 1.0f, 1.0f), m_startScale(1.0f, 1.0f, 1.0f),
      m_endScale(1.0f, 1.0f, 1.0f), m_transitionInEnd(0.0f), m_transitionOutEnd(0.0f),
      m_onScreenLoadedEvent(this, AsciiString("OnScreenLoaded")),
      m_onScreenDisplayedEvent(this, AsciiString("OnScreenDisplayed")),
      m_onScreenEnabledEvent(this, AsciiString("OnScreenEnabled")),
      m_onScreenDisabledEvent(this, AsciiString("OnScreenDisabled")),
      m_onScreenRemovedEvent(this, AsciiString("OnScreenRemoved")),
      m_onScreenTransitionInCompleteEvent(this, AsciiString("OnScreenTransitionInComplete")),
      m_onScreenTransitionOutBeginEvent(this, AsciiString("OnScreenTransitionOutBegin"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    // The first part of each registered pair is the typed entry. OnPropertyChanged compares those
    // entries by address to learn which property changed.
    RegisterProperty(m_screenPriority, "screenPriority", 0);
    RegisterProperty(m_stringTable, "stringtable", AsciiString());
    RegisterProperty(m_blocksInputFromGame, "blocksinputfromgame", false);
    RegisterProperty(m_maintainViewportHeight, "maintainViewportHeight", false);
    RegisterProperty(m_maintainViewportWidth, "maintainViewportWidth", false);
    RegisterProperty(m_autoFinalLoad, "autoFinalLoad", false);
    RegisterProperty(m_fontDisplayGroup, "fontDisplayGroup", AsciiString());
    RegisterProperty(m_transitionIn, "transitionIn", AsciiString("none"));
    RegisterProperty(m_transitionInTime, "transitionInTime", 0.0f);
    RegisterProperty(m_transitionInLerp, "transitionInLerp", AsciiString(kDefaultTransitionLerp));
    RegisterProperty(m_transitionInAnimation, "transitionInAnimation", AsciiString(kDefaultTransitionInAnimation));
    RegisterProperty(m_transitionOut, "transitionOut", AsciiString("none"));
    RegisterProperty(m_transitionOutTime, "transitionOutTime", 0.0f);
    RegisterProperty(m_transitionOutLerp, "transitionOutLerp", AsciiString(kDefaultTransitionLerp));
    RegisterProperty(m_transitionOutAnimation, "transitionOutAnimation", AsciiString(kDefaultTransitionOutAnimation));
    RegisterProperty(m_scaleToViewportMode, "scaleToViewportMode", AsciiString("Scale"));
    RegisterProperty(m_gameTaskName, "gameTask", AsciiString());
    RegisterProperty(m_allowedFontSizes, "allowedFontSizes", AsciiString());
    RegisterProperty(m_allowedFontSizesMaster, "allowedFontSizesMaster", AsciiString());
    RegisterProperty(m_resolvedAllowedFontSizesText, "resolvedAllowedFontSizes", AsciiString());
    RegisterProperty(m_originFromCenter, "originFromCenter", false);
    RegisterProperty(m_balanceSafeAreaH, "balanceSafeAreaH", false);
    RegisterProperty(m_balanceSafeAreaV, "balanceSafeAreaV", false);
    RegisterDerivedEvent(m_onScreenLoadedEvent);
    RegisterDerivedEvent(m_onScreenDisplayedEvent);
    RegisterDerivedEvent(m_onScreenEnabledEvent);
    RegisterDerivedEvent(m_onScreenDisabledEvent);
    RegisterDerivedEvent(m_onScreenRemovedEvent);
    RegisterDerivedEvent(m_onScreenTransitionInCompleteEvent);
    RegisterDerivedEvent(m_onScreenTransitionOutBeginEvent);
}

ComponentScreen::~ComponentScreen()
{
    // The handle takes its own callbacks back before the screen deletes the ones left.
    if (m_screenInterface != nullptr)
        m_screenInterface->OnScreenDeleted(this);
    m_screenInterface = nullptr;
    // Lets a bound task hear that the screen is going while its members are still there.
    SetIGameTask(nullptr);
    // The screen owns its callbacks. The map is emptied by the swap before the deletes, so a
    // callback that reaches back into the screen while being destroyed finds no entry and cannot
    // disturb the loop.
    MemberCallbackMap callbacks;
    callbacks.swap(m_memberCallbacks);
    for (auto& entry : callbacks)
        delete entry.second;
}

void ComponentScreen::SetIGameTask(GameCore::IGameTask* task)
{
    // Setting the same task again must not send it a removal followed by an addition.
    if (task == m_gameTask)
        return;
    if (m_gameTask != nullptr)
        m_gameTask->OnScreenRemoved(this);
    // The old task is told while m_gameTask still names it, and the new one only after the member
    // has changed, so each of them sees itself as the bound task during its call.
    m_gameTask = task;
    if (task != nullptr)
        task->OnScreenAdded(this);
}

void ComponentScreen::UpdateParentGameTask()
{
    AsciiString const& name = m_gameTaskName.first->GetCachedValue();
    // An empty name or the default marker leaves a task bound through SetIGameTask in place.
    // Update comes here each time, so a task set by hand lasts only while the name is one of these
    // two.
    if (name.IsEmpty() || name.EqualsI(AsciiString(kUseDefaultGameTask)))
        return;
    // This game has no tasks to look up by name: the binding becomes none.
    SetIGameTask(nullptr);
}

void ComponentScreen::OnFinishedLoading()
{
    Component::OnFinishedLoading();
    std::vector<float> master;
    if (Hooks().m_allowedFontSizes)
        master = Hooks().m_allowedFontSizes();
    // The sizes are settled before any event goes out, so a listener of the loaded event can
    // already read the resolved list. Without the hook the master list becomes "".
    m_allowedFontSizesMaster.first->SetValue(FontSizesText(master));
    ResolveAllowedFontSizes();
    FireScreenLoadedEvent();
    // Sent last, so the loaded event comes before the displayed, enabled or disabled one. A screen
    // loaded in the disabled state reports that here.
    FireScreenEnableChangedEvent();
}

void ComponentScreen::FireScreenLoadedEvent()
{
    if (Hooks().m_screenLoaded)
        Hooks().m_screenLoaded(this);
    m_onScreenLoadedEvent.Invoke();
}

void ComponentScreen::FireScreenEnableChangedEvent()
{
    if (!IsEnabled())
    {
        if (Hooks().m_screenDisabled)
            Hooks().m_screenDisabled(this);
        m_onScreenDisabledEvent.Invoke();
        return;
    }
    // The first showing sends displayed and then enabled; later showings send enabled alone.
    if (m_firstDisplay)
        FireScreenDisplayedEvent();
    FireScreenEnabledEvent();
}

void ComponentScreen::FireScreenDisplayedEvent()
{
    // Cleared before the hook and the listeners run, so one that toggles the screen does not cause
    // a second displayed event.
    m_firstDisplay = false;
    if (Hooks().m_screenDisplayed)
        Hooks().m_screenDisplayed(this);
    m_onScreenDisplayedEvent.Invoke();
}

void ComponentScreen::FireScreenEnabledEvent()
{
    // The transition is started before the hook and the listeners hear of the enabling. The empty
    // delegate leaves that of an in-transition already running as it is.
    TransitionIn(ComponentScreenTransitionDelegate::Empty);
    if (Hooks().m_screenEnabled)
        Hooks().m_screenEnabled(this);
    m_onScreenEnabledEvent.Invoke();
}

// The bundle is named after the screen: an id of "Menu" gives "UIScreen_Bundle_Menu". Unloading
// and the dependent screen are set up before the content is asked for. Null means that there is no
// manager or that it gave no bundle.
Bundle::BundleEntity* ComponentScreen::GetSceneBundle()
{
    Bundle::BundleManager* manager = Bundle::BundleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    std::string name;
    FormatString(name, kSceneBundleNamePattern, GetId());
    Bundle::BundleEntity* bundle = manager->LoadOrCreateBundle(AsciiString(name.c_str()), false);
    if (bundle == nullptr)
        return nullptr;
    bundle->SetAutoUnload(true);
    bundle->SetDependantSceneEntity(this);
    bundle->LoadContent();
    return bundle;
}

i32 ComponentScreen::GetDrawLayer() const
{
    i32 const layer = Component::GetDrawLayer();
    // A layer of -1 counts as not set and is replaced by the hook's default. Without the hook, -1
    // is passed on.
    if (layer != -1 || !Hooks().m_defaultScreenDrawLayer)
        return layer;
    return Hooks().m_defaultScreenDrawLayer();
}

bool ComponentScreen::PointInsideBlockingComponent(_Vector2<float> const& point, Component** out)
{
    if (!IsEnabled())
        return false;
    if (!UpdateMaskMatches())
        return false;
    // Blocks at any point, without testing the children. The answer is then true while out is left
    // untouched, so a caller cannot count on a component being named.
    if (BlocksInputFromGame())
        return true;
    return Component::PointInsideBlockingComponent(point, out);
}

QuoinUI::IDataSourceReference* ComponentScreen::GetDataSource(AsciiString const& name)
{
    // A screen ends the lookup: names it does not answer are unknown to its subtree.
    QuoinUI::IScreenDataSource const* source = dynamic_cast<QuoinUI::IScreenDataSource const*>(GetChild(name));
    return source != nullptr ? source->GetDataSourceReference() : nullptr;
}

// Looks at direct children only and keys them by id, so the names match those GetDataSource
// answers. Children that are no data source, or have no reference yet, are left out.
Component::DataSourceMap ComponentScreen::GetDataSources()
{
    DataSourceMap sources;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        QuoinUI::IScreenDataSource const* source = dynamic_cast<QuoinUI::IScreenDataSource const*>(child);
        if (source != nullptr && source->GetDataSourceReference() != nullptr)
            sources.emplace_back(child->GetId(), SmartPtr<QuoinUI::IDataSourceReference>(source->GetDataSourceReference()));
    }
    return sources;
}

void ComponentScreen::FirstUpdate()
{
    Component::FirstUpdate();
    if (m_autoFinalLoad.first->GetCachedValue())
        FinalLoad();
    m_transformDirty = true;
}

void ComponentScreen::EnabledFirstUpdate()
{
    Component::EnabledFirstUpdate();
    m_transformDirty = true;
    InvalidateLayout();
}

void ComponentScreen::GetPlaceholderAnimationNames(std::vector<AsciiString>& names) const
{
    names.push_back(m_transitionInAnimation.first->GetCachedValue());
    names.push_back(m_transitionOutAnimation.first->GetCachedValue());
}

void ComponentScreen::PostCreate()
{
    Component::PostCreate();
    ComponentInstantiationDefinition const* definition = GetLoadedData();
    if (definition == nullptr)
        return;
    _Point2D<int> const size = definition->GetWorkspaceSize();
    // A size below 1 on either axis is ignored. The workspace size then stays at zero and
    // GetEffectiveWorkspaceSize uses the viewport instead.
    if (size.x >= 1 && size.y >= 1)
        SetWorkspaceSize(_Vector2<float>(static_cast<float>(size.x), static_cast<float>(size.y)));
}

void ComponentScreen::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    // Changes during loading are passed over here, because OnFinishedLoading sends the first
    // enabled or disabled event itself, after the loaded one.
    if (GetFinishedLoading() && entry != nullptr && entry == GetEnabledEntry())
        FireScreenEnableChangedEvent();
    if (entry == m_maintainViewportWidth.first || entry == m_maintainViewportHeight.first)
        AdvanceTransformChangeTag();
    if (entry == m_scaleToViewportMode.first)
    {
        // Decoded once here, so GetScreenToViewportScale does not parse text each time it is
        // called. This also runs while loading, when the values from the screen file arrive.
        m_scaleMode = UIScaleToViewportMode::Deserialize(m_scaleToViewportMode.first->GetCachedValue()._GetPtr());
        m_transformDirty = true;
    }
    if (entry == m_originFromCenter.first)
        m_transformDirty = true;
    // Balancing changes the margins but not the mapping to the viewport, so only the layout is
    // marked stale.
    if (entry == m_balanceSafeAreaH.first || entry == m_balanceSafeAreaV.first)
        InvalidateLayout();
    if (entry == m_transitionIn.first)
        m_inKind = UIScreenTransition::Deserialize(m_transitionIn.first->GetCachedValue());
    if (entry == m_transitionOut.first)
        m_outKind = UIScreenTransition::Deserialize(m_transitionOut.first->GetCachedValue());
    if (entry == m_transitionInLerp.first)
        m_inLerp = UIAnimationLerp::Deserialize(m_transitionInLerp.first->GetCachedValue());
    if (entry == m_transitionOutLerp.first)
        m_outLerp = UIAnimationLerp::Deserialize(m_transitionOutLerp.first->GetCachedValue());
    // The steps below reach into the whole subtree and wait until loading is done.
    // OnFinishedLoading resolves the font sizes for that time.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    if (entry == m_stringTable.first)
        NotifyDisplayLanguageChanged();
    // The display group is included because its sizes limit the result. The resolved text is not,
    // so writing it in ResolveAllowedFontSizes does not lead back here.
    if (entry == m_allowedFontSizes.first || entry == m_allowedFontSizesMaster.first || entry == m_fontDisplayGroup.first)
    {
        ResolveAllowedFontSizes();
        NotifyAllowedFontSizesChanged();
    }
}

static std::string Trimmed(std::string const& text)
{
    size_t const first = text.find_first_not_of(kTrimmedCharacters);
    // Text made only of trimmed characters has no first position to cut from and gives an empty
    // string.
    if (first == std::string::npos)
        return std::string();
    size_t const last = text.find_last_not_of(kTrimmedCharacters);
    return text.substr(first, last - first + 1);
}

// Reads a comma-separated list and keeps the order of first appearance. "12, 14.5, , 12, abc, -3"
// gives 12 and 14.5: the blank item is skipped, the second 12 is a duplicate, "abc" reads as 0 and
// is dropped with -3.
void ComponentScreen::ParseAllowedFontSizes(AsciiString const& text, std::vector<float>& sizes)
{
    sizes.clear();
    std::string const all = text._GetPtr() != nullptr ? text._GetPtr() : "";
    size_t start = 0;
    // When start equals the length, one more round sees an empty item, skips it and moves start
    // past the end. Empty text and a trailing comma both end this way.
    while (start <= all.size())
    {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos)
            comma = all.size();
        // A carriage return inside an item is dropped, not a separator: "1\r0" reads as 10.
        std::string raw = all.substr(start, comma - start);
        raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
        std::string const item = Trimmed(raw);
        start = comma + 1;
        if (item.empty())
            continue;
        float size = 0.0f;
        // Only the beginning of the item has to be a number, so "12px" counts as 12.
        if (std::sscanf(item.c_str(), "%f", &size) != 1)
            size = 0.0f;
        if (size > 0.0f && std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    }
}

void ComponentScreen::ResolveAllowedFontSizes()
{
    ParseAllowedFontSizes();
    // Publishes the result as text, so that the property and the vector change together.
    m_resolvedAllowedFontSizesText.first->SetValue(FontSizesText(m_resolvedAllowedFontSizes));
}

// Narrows the screen's own sizes to those its display group allows. Own sizes 10, 12 and 14 with a
// group of 12, 14 and 16 leave 12 and 14, in the screen's order.
void ComponentScreen::ParseAllowedFontSizes()
{
    std::vector<float> own;
    ParseAllowedFontSizes(m_allowedFontSizes.first->GetCachedValue(), own);
    FontDisplayGroup* group = FontInterface::GetInstance()->GetDisplayGroup(m_fontDisplayGroup.first->GetCachedValue());
    std::vector<float> const& groupSizes = group->GetAllowedFontSizes();
    // A group without sizes sets no limit, so the screen's list is taken as it is, even when
    // empty.
    if (groupSizes.empty())
    {
        m_resolvedAllowedFontSizes = own;
        return;
    }
    m_resolvedAllowedFontSizes.clear();
    for (float size : own)
    {
        if (std::find(groupSizes.begin(), groupSizes.end(), size) != groupSizes.end())
            m_resolvedAllowedFontSizes.push_back(size);
    }
    // With nothing in common, or no sizes of its own, the screen gets the group's whole list. Own
    // size 8 against 12, 14 and 16 therefore gives all three.
    if (m_resolvedAllowedFontSizes.empty())
        m_resolvedAllowedFontSizes = groupSizes;
}

// ---------------------------------------------------------------------------------------------
// Viewport.

VantleRectangleT<float> ComponentScreen::GetViewportBounds() const
{
    // A host comes first and answers with its safe zone, whose left and top need not be 0. The
    // display's viewport starts at 0, and with neither of them the bounds are empty.
    QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost();
    if (host != nullptr)
        return host->GetScreenSafeZoneBounds();
    DisplayManager* display = DisplayManager::GetInstance();
    if (display == nullptr)
        return VantleRectangleT<float>(0.0f, 0.0f, 0.0f, 0.0f);
    return VantleRectangleT<float>(0.0f, 0.0f, static_cast<float>(display->GetViewportWidth()),
                                   static_cast<float>(display->GetViewportHeight()));
}

_Vector2<float> ComponentScreen::GetEffectiveWorkspaceSize() const
{
    // Both axes must be at least 1. With the viewport as its own workspace, the scale comes out as
    // 1 on each axis that has a size.
    if (m_workspaceSize.x >= 1.0f && m_workspaceSize.y >= 1.0f)
        return m_workspaceSize;
    VantleRectangleT<float> const viewport = GetViewportBounds();
    return _Vector2<float>(viewport.right - viewport.left, viewport.bottom - viewport.top);
}

void ComponentScreen::SetWorkspaceSize(_Vector2<float> const& size)
{
    if (size.x == m_workspaceSize.x && size.y == m_workspaceSize.y)
        return;
    m_workspaceSize = size;
    m_transformDirty = true;
}

// A workspace of 1280 by 720 in a viewport of 1920 by 1440 gives w 1.5 and h 2. Keeping the aspect
// uses 1.5 on both axes, scaling by x 1.5, scaling by y 2, and the default mode 1.5 and 2.
_Vector2<float> ComponentScreen::GetScreenToViewportScale() const
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const workspace = GetEffectiveWorkspaceSize();
    // Avoids dividing by an empty workspace, as happens when there is no viewport to fall back on.
    if (workspace.x <= 0.0f || workspace.y <= 0.0f)
        return _Vector2<float>(1.0f, 1.0f);
    float const w = (viewport.right - viewport.left) / workspace.x;
    float const h = (viewport.bottom - viewport.top) / workspace.y;
    switch (m_scaleMode)
    {
    case UIScaleToViewportMode::UISCALETOVIEWPORTMODE_NONE:
        return _Vector2<float>(1.0f, 1.0f);
    case UIScaleToViewportMode::UISCALETOVIEWPORTMODE_KEEPASPECT:
        return _Vector2<float>(std::min(w, h), std::min(w, h));
    case UIScaleToViewportMode::UISCALETOVIEWPORTMODE_SCALEX:
        return _Vector2<float>(w, w);
    case UIScaleToViewportMode::UISCALETOVIEWPORTMODE_SCALEY:
        return _Vector2<float>(h, h);
    // Takes plain scaling and any mode not listed above.
    default:
        return _Vector2<float>(w, h);
    }
}

// The fitting scale whatever the scale mode is: 1280 by 720 in 1920 by 1440 gives 1.5 even when
// the mode is NONE.
float ComponentScreen::GetWorkspaceToViewportBaseScale() const
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const workspace = GetEffectiveWorkspaceSize();
    if (workspace.x <= 0.0f || workspace.y <= 0.0f)
        return 1.0f;
    return std::min((viewport.right - viewport.left) / workspace.x, (viewport.bottom - viewport.top) / workspace.y);
}

// Half the viewport in its own units, for the transform's translation. GetScreenOriginClientOffset
// gives the same middle in the screen's units: at a scale of 1.5, a viewport of 1920 by 1080 gives
// (960, 540) here and (640, 360) there.
_Vector2<float> ComponentScreen::GetScreenOriginOffset() const
{
    if (!m_originFromCenter.first->GetCachedValue())
        return _Vector2<float>(0.0f, 0.0f);
    VantleRectangleT<float> const viewport = GetViewportBounds();
    return _Vector2<float>((viewport.right - viewport.left) * 0.5f, (viewport.bottom - viewport.top) * 0.5f);
}

// The viewport measured in the screen's units, which may exceed the workspace. At a kept aspect of
// 1.5, a viewport of 1920 by 1440 gives 1280 by 960 for a workspace of 1280 by 720. A scale of 0
// gives size 0 instead of a division by zero.
_Vector2<float> ComponentScreen::GetScreenClientSize() const
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const scale = GetScreenToViewportScale();
    float const width = scale.x != 0.0f ? (viewport.right - viewport.left) / scale.x : 0.0f;
    float const height = scale.y != 0.0f ? (viewport.bottom - viewport.top) / scale.y : 0.0f;
    return _Vector2<float>(width, height);
}

_Vector2<float> ComponentScreen::GetScreenOriginClientOffset() const
{
    if (!m_originFromCenter.first->GetCachedValue())
        return _Vector2<float>(0.0f, 0.0f);
    _Vector2<float> const size = GetScreenClientSize();
    return _Vector2<float>(size.x * 0.5f, size.y * 0.5f);
}

VantleRectangleT<float> ComponentScreen::GetClientBounds() const
{
    _Vector2<float> const size = GetScreenClientSize();
    _Vector2<float> const offset = GetScreenOriginClientOffset();
    // With the origin in the centre, a client size of 1280 by 720 runs from (-640, -360) to (640,
    // 360); otherwise it starts at (0, 0).
    return VantleRectangleT<float>(-offset.x, -offset.y, size.x - offset.x, size.y - offset.y);
}

VantleRectangleT<float> ComponentScreen::GetSafeAreaMargins() const
{
    VantleRectangleT<float> const& insets = ViewInsets();
    float left = insets.left;
    float right = insets.right;
    float top = insets.top;
    float bottom = insets.bottom;
    if (m_balanceSafeAreaH.first->GetCachedValue())
        left = right = std::max(left, right);
    if (m_balanceSafeAreaV.first->GetCachedValue())
        top = bottom = std::max(top, bottom);
    _Vector2<float> const scale = GetScreenToViewportScale();
    // The insets are in the viewport's units and the layout in the screen's. Insets of 40 left and
    // 10 right at a scale of 2 become 20 and 5, or 20 and 20 when balanced.
    return VantleRectangleT<float>(left / scale.x, top / scale.y, right / scale.x, bottom / scale.y);
}

// Rebuilds the transform from the viewport alone, which also drops any transition applied to it.
// Clipping, the inverse and the layout depend on the same viewport, so they are renewed or marked
// stale together.
void ComponentScreen::UpdateBaseTransform()
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const scale = GetScreenToViewportScale();
    _Vector2<float> const origin = GetScreenOriginOffset();
    m_transform.SetPosRotScale(_Vector3<float>(viewport.left + origin.x, viewport.top + origin.y, 0.0f), 0.0f,
                               _Vector3<float>(scale.x, scale.y, 1.0f));
    AdvanceTransformChangeTag();
    AdvanceClippingChangeTag();
    m_inverseStale = true;
    QuoinUI::Clipping::SetConvexHullFromRectangle(viewport, m_clippingHull);
    m_lastViewport = viewport;
    m_transformDirty = false;
    // The client bounds may have changed with the viewport. UpdateTransition calls this on each
    // update, so the layout runs again for as long as a transition lasts.
    m_layoutValid = false;
}

// Rebuilds only when marked dirty; a changed viewport is noticed in Update. While a transition
// runs, the result includes its move or zoom.
UIComponentTransform ComponentScreen::CalculateAbsoluteTransform()
{
    if (m_transformDirty)
        UpdateBaseTransform();
    return m_transform;
}

// The inverse is computed on first need after a change and then kept. Ask
// IsAbsoluteTransformInvertible before relying on it.
UIComponentTransform ComponentScreen::GetAbsoluteTransformInverse() const
{
    if (m_inverseStale)
    {
        m_invertible = UIComponentTransform::TryGetInverse(m_transform, m_inverse);
        m_inverseStale = false;
    }
    return m_inverse;
}

bool ComponentScreen::IsAbsoluteTransformInvertible() const
{
    // Called for its side effect: it brings m_invertible up to date with the current transform.
    GetAbsoluteTransformInverse();
    return m_invertible;
}

float ComponentScreen::GetViewportWidth() const
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    return viewport.right - viewport.left;
}

/// The point a reversal continues from: the share of the stopped transition still to run, put
/// on the new one's time. A stopped transition without time had nothing left to run.
static float MirroredElapsed(float elapsed, float stoppedTime, float newTime)
{
    if (stoppedTime <= 0.0f)
        return 0.0f;
    // Stopped 0.25 s into a transition of 1 s, a new one of 2 s starts at 2 * (1 - 0.25) = 1.5 s
    // and has 0.5 s left. A transition stopped after its full time gives 0.
    return newTime * std::clamp(1.0f - elapsed / stoppedTime, 0.0f, 1.0f);
}

void ComponentScreen::TransitionIn(ComponentScreenTransitionDelegate const& delegate)
{
    // Enabling a loaded screen starts its in-transition through the enabled change, so the
    // running transition below may be that one: it then only takes the delegate.
    SetEnabled(true);
    if (m_transitioningIn)
    {
        if (!delegate.IsEmpty())
            m_inDelegate = delegate;
        return;
    }
    m_inDelegate = delegate;
    float const played = std::max(0.0f, PlayAnimation(m_transitionInAnimation.first->GetCachedValue(), true));
    // Read before StopTransitionOut clears the flag, since it decides both the clock and the
    // starting point below.
    bool const interruptedOut = m_transitioningOut;
    StopTransitionOut();
    m_transitioningIn = true;
    float const time = m_transitionInTime.first->GetCachedValue();
    // m_transitionElapsed on the right still holds the time of the stopped out-transition, so it
    // has to be read in the same step that replaces it.
    m_transitionElapsed =
        interruptedOut ? MirroredElapsed(m_transitionElapsed, m_transitionOutTime.first->GetCachedValue(), time) : 0.0f;
    float duration = 0.0f;
    m_animatePosition = false;
    m_animateScale = false;
    if (m_inKind == UIScreenTransition::SweepLeft)
    {
        m_animatePosition = true;
        // A fresh sweep begins one viewport width to the left; an interrupted one begins where the
        // out-transition had brought the screen.
        m_startPosition = interruptedOut ? m_currentPosition : _Vector3<float>(-GetViewportWidth(), 0.0f, 0.0f);
        m_endPosition = _Vector3<float>(0.0f, 0.0f, 0.0f);
        duration = time;
    }
    else if (m_inKind == UIScreenTransition::Zoom)
    {
        m_animateScale = true;
        m_startScale = interruptedOut ? m_currentScale : _Vector3<float>(0.0f, 0.0f, 0.0f);
        m_endScale = _Vector3<float>(1.0f, 1.0f, 1.0f);
        duration = time;
    }
    // Whichever lasts longer, the built-in move or the played animation, sets the end. For a kind
    // without a move the duration stays 0 and the animation alone counts.
    m_transitionInEnd = std::max(duration, played);
}

void ComponentScreen::TransitionOut(ComponentScreenTransitionDelegate const& delegate)
{
    if (m_transitioningOut)
    {
        // A repeated call without a delegate must not throw away the one already waiting. One with
        // a delegate replaces it, and on a disabled screen it is completed at once.
        if (delegate.IsEmpty())
            return;
        m_outDelegate = delegate;
        if (!IsEnabled())
            FireTransitionOutCompleteEvent();
        return;
    }
    m_outDelegate = delegate;
    float const played = std::max(0.0f, PlayAnimation(m_transitionOutAnimation.first->GetCachedValue(), true));
    bool const interruptedIn = m_transitioningIn;
    StopTransitionIn();
    m_transitioningOut = true;
    float const time = m_transitionOutTime.first->GetCachedValue();
    m_transitionElapsed =
        interruptedIn ? MirroredElapsed(m_transitionElapsed, m_transitionInTime.first->GetCachedValue(), time) : 0.0f;
    float duration = 0.0f;
    m_animatePosition = false;
    m_animateScale = false;
    if (m_outKind == UIScreenTransition::SweepLeft)
    {
        m_animatePosition = true;
        // Needs no case for an interruption: a screen at rest has its current position at 0, and
        // an interrupted one has the place it reached. The zoom below relies on the same for the
        // scale.
        m_startPosition = m_currentPosition;
        m_endPosition = _Vector3<float>(-GetViewportWidth(), 0.0f, 0.0f);
        duration = time;
    }
    else if (m_outKind == UIScreenTransition::Zoom)
    {
        m_animateScale = true;
        m_startScale = m_currentScale;
        m_endScale = _Vector3<float>(0.0f, 0.0f, 0.0f);
        duration = time;
    }
    m_transitionOutEnd = std::max(played, duration);
    // A listener of the begin event may delete the screen, so the weak pointer is asked before any
    // member is used again.
    GameCore::GameCoreEntityWeakPtr<ComponentScreen> self(this);
    m_onScreenTransitionOutBeginEvent.Invoke();
    // A disabled screen is not updated: it completes now, and stays marked as going out until
    // it is shown again.
    if (self.Get() != nullptr && !IsEnabled())
        FireTransitionOutCompleteEvent();
}

void ComponentScreen::TransitionOut(bool remove)
{
    TransitionOut(remove ? ComponentScreenTransitionDelegate::RemoveScreen : ComponentScreenTransitionDelegate::Empty);
}

// Clears the delegate without calling it: the delegate of an interrupted transition does not run.
void ComponentScreen::StopTransitionIn()
{
    m_transitioningIn = false;
    m_inDelegate = ComponentScreenTransitionDelegate::Empty;
}

void ComponentScreen::StopTransitionOut()
{
    m_transitioningOut = false;
    m_outDelegate = ComponentScreenTransitionDelegate::Empty;
}

void ComponentScreen::UpdateTransition(float seconds)
{
    if (!m_transitioningIn && !m_transitioningOut)
        return;
    // The transition transform is rebuilt from the base transform every update.
    UpdateBaseTransform();
    float const time = m_transitioningIn ? m_transitionInTime.first->GetCachedValue() : m_transitionOutTime.first->GetCachedValue();
    // Past the built-in time only the clock goes on, until a longer animation has ended too. In
    // the other branch the elapsed time lies below the transition's time, so the division there is
    // not by zero.
    if (m_transitionElapsed >= time)
    {
        m_transitionElapsed += seconds;
    }
    else
    {
        float const elapsed = m_transitionElapsed + seconds;
        float const factor = UIAnimationLerp::LerpFactor(m_transitioningIn ? m_inLerp : m_outLerp,
                                                         std::clamp(elapsed / time, 0.0f, 1.0f));
        // A channel that is not animated must stand at its neutral value, or a move left from an
        // earlier transition would show.
        m_currentPosition = _Vector3<float>(0.0f, 0.0f, 0.0f);
        m_currentScale = _Vector3<float>(1.0f, 1.0f, 1.0f);
        // From -1920 to 0 at a factor of 0.75 the position is -1920 + 1920 * 0.75 = -480.
        if (m_animatePosition)
            m_currentPosition = m_startPosition + (m_endPosition - m_startPosition) * factor;
        if (m_animateScale)
        {
            m_currentScale = m_startScale + (m_endScale - m_startScale) * factor;
            m_currentScale.x = std::max(m_currentScale.x, kMinTransitionScale);
            m_currentScale.y = std::max(m_currentScale.y, kMinTransitionScale);
            m_currentScale.z = std::max(m_currentScale.z, kMinTransitionScale);
        }
        ApplyTransitionTransform(GetViewportBounds());
        // UpdateBaseTransform has already advanced both tags, but the transform has changed again
        // since then. The inverse is marked stale below for the same reason.
        AdvanceTransformChangeTag();
        AdvanceClippingChangeTag();
        m_transitionElapsed = elapsed;
        m_inverseStale = true;
    }
    // The comparison is strict, so a transition with an end of 0 finishes on the first update in
    // which time passes, not when it is started.
    if (m_transitioningIn && m_transitionElapsed > m_transitionInEnd)
    {
        // Copied and cleared before the call, so the delegate runs once. The event and the hook
        // follow after the screen is back at its base values.
        ComponentScreenTransitionDelegate const finished = m_inDelegate;
        m_inDelegate = ComponentScreenTransitionDelegate::Empty;
        finished.Call(this);
        StopTransitionIn();
        ResetTransitionChannels();
        FireTransitionInCompleteEvent();
        AdvanceTransformChangeTag();
    }
    if (m_transitioningOut && m_transitionElapsed > m_transitionOutEnd)
    {
        GameCore::GameCoreEntityWeakPtr<ComponentScreen> self(this);
        FireTransitionOutCompleteEvent();
        // The delegate may have removed the screen (deletions are deferred during the update,
        // but a caller outside it is not).
        if (self.Get() == nullptr)
            return;
        // The flag is cleared before the screen is disabled, so whatever the disabled event calls
        // finds no transition running.
        StopTransitionOut();
        ResetTransitionChannels();
        SetEnabled(false);
        AdvanceTransformChangeTag();
    }
}

void ComponentScreen::ResetTransitionChannels()
{
    // A finished transition leaves the screen at its base: the next one starts from there.
    m_currentPosition = _Vector3<float>(0.0f, 0.0f, 0.0f);
    m_currentScale = _Vector3<float>(1.0f, 1.0f, 1.0f);
}

void ComponentScreen::ApplyTransitionTransform(VantleRectangleT<float> const& viewport)
{
    // Position in pixels and zoom about the viewport's middle.
    _Vector3<float> const centre((viewport.left + viewport.right) * 0.5f, (viewport.top + viewport.bottom) * 0.5f, 0.0f);
    _Matrix44<float> const base = m_transform.ToMtx44();
    UIComponentTransform moved = m_transform;
    // Moves the viewport's middle to the origin, so the zoom shrinks towards it and not towards a
    // corner; the shift is undone after the multiplication. For a viewport from 0 to 1920 at scale
    // 0.5, the left edge goes 0, -960, -480, 480 and the right edge 1920, 960, 480, 1440.
    moved.SetTranslation(_Vector3<float>(base.m[12] - centre.x, base.m[13] - centre.y, base.m[14]));
    UIComponentTransform const transition(m_currentPosition, 0.0f, m_currentScale);
    UIComponentTransform result = UIComponentTransform::Multiply(moved, transition);
    _Matrix44<float> const combined = result.ToMtx44();
    result.SetTranslation(_Vector3<float>(combined.m[12] + centre.x, combined.m[13] + centre.y, combined.m[14]));
    m_transform = result;
}

void ComponentScreen::Update(float seconds)
{
    UpdateParentGameTask();
    Component::Update(seconds);
    VantleRectangleT<float> const viewport = GetViewportBounds();
    // The viewport is compared by value on each update, so a resized window or a changed safe zone
    // is picked up without a notification.
    if (m_transformDirty || viewport.left != m_lastViewport.left || viewport.top != m_lastViewport.top ||
        viewport.right != m_lastViewport.right || viewport.bottom != m_lastViewport.bottom)
        UpdateBaseTransform();
    // The delegate of a finished out-transition may remove the screen, and everything after the
    // transition uses members.
    GameCore::GameCoreEntityWeakPtr<ComponentScreen> self(this);
    UpdateTransition(seconds);
    if (self.Get() == nullptr)
        return;
    // Comes after the transform steps because these clear m_layoutValid; the other way round the
    // children would lag one update behind a new viewport.
    if (!m_layoutValid)
        PerformLayout();
    if (m_screenInterface != nullptr)
        m_screenInterface->Update(seconds);
    UpdateDisabledChildrenDataSources();
}

// The passes run from percentages over anchors to docking, each on what the earlier ones left. The
// flag is set last, so clearing it while they run does not bring another layout.
void ComponentScreen::PerformLayout()
{
    QuoinUI::PercentageLayout::LayoutComponent(this);
    QuoinUI::Anchoring::LayoutComponent(this);
    QuoinUI::UIDocking::LayoutComponent(this);
    m_layoutValid = true;
}

void ComponentScreen::NotifyDisplayLanguageChanged()
{
    // Starts with the screen itself, so its own handler runs before those of its subtree.
    for (Component* component = this; component != nullptr; component = component->GetIterateNext(this))
        component->DisplayLanguageChanged();
}

void ComponentScreen::NotifyAllowedFontSizesChanged()
{
    for (Component* component = this; component != nullptr; component = component->GetIterateNext(this))
        component->AllowedFontSizesChanged();
}

void ComponentScreen::FireTransitionInCompleteEvent()
{
    // Here the listeners hear before the hook, the reverse of the loaded, displayed, enabled and
    // disabled reports.
    m_onScreenTransitionInCompleteEvent.Invoke();
    if (Hooks().m_transitionInComplete)
        Hooks().m_transitionInComplete(this);
}

void ComponentScreen::FireTransitionOutCompleteEvent()
{
    // The hook comes before the delegate, which may remove the screen. TransitionOut calls this
    // directly for a disabled screen, so no update is needed to get here.
    if (Hooks().m_transitionOutComplete)
        Hooks().m_transitionOutComplete(this);
    // Reset before the call: the delegate may remove the screen, and one that starts another
    // out-transition keeps its own delegate.
    ComponentScreenTransitionDelegate const finished = m_outDelegate;
    m_outDelegate = ComponentScreenTransitionDelegate::Empty;
    finished.Call(this);
}

// ---------------------------------------------------------------------------------------------
// Transition kinds and delegates.

UIScreenTransition::UIScreenTransition UIScreenTransition::Deserialize(AsciiString const& name)
{
    if (name.EqualsI(AsciiString("None")))
        return None;
    if (name.EqualsI(AsciiString("Zoom")))
        return Zoom;
    if (name.EqualsI(AsciiString("SweepLeft")))
        return SweepLeft;
    // Unknown and empty names end here. TransitionIn and TransitionOut have no branch for Invalid,
    // so it moves nothing, just like None.
    return Invalid;
}

void ComponentScreenTransitionDelegate::Call(ComponentScreen* screen) const
{
    // A delegate without a callable does nothing, so callers need not test for the empty one.
    if (m_callable)
        m_callable(screen, m_params);
}

// Leaves the removal to the hook; without it the screen stays. The parameters are not needed.
static void RemoveScreenWhenFinished(ComponentScreen* screen, ComponentScreenTransitionDelegate::Params const&)
{
    if (screen != nullptr && Hooks().m_removeScreen)
        Hooks().m_removeScreen(screen);
}

ComponentScreenTransitionDelegate const ComponentScreenTransitionDelegate::Empty;
ComponentScreenTransitionDelegate const ComponentScreenTransitionDelegate::RemoveScreen{
    ComponentScreenTransitionDelegate::Callable(&RemoveScreenWhenFinished), ComponentScreenTransitionDelegate::Params{}};

// An accepted callback belongs to the screen, which deletes it in its destructor. One whose name
// is already taken is not added, gets no owner and stays with the caller.
void ComponentScreen::AddUICallback(UICallback* callback)
{
    if (callback == nullptr || FindMemberCallback(callback->GetName()) != nullptr)
        return;
    m_memberCallbacks.emplace_back(callback->GetName(), callback);
    callback->SetOwner(this);
}

void ComponentScreen::RemoveUICallback(UICallback* callback)
{
    if (callback == nullptr)
        return;
    AsciiString name = callback->GetName();
    for (auto it = m_memberCallbacks.begin(); it != m_memberCallbacks.end(); ++it)
    {
        if (it->first.Equals(name))
        {
            // Dropped without being deleted: from here on the callback belongs to the caller
            // again.
            it->second->SetOwner(nullptr);
            m_memberCallbacks.erase(it);
            // AddUICallback keeps names unique, so there is no second match to look for, and the
            // iterator is no longer valid after the erase.
            return;
        }
    }
}

UICallback* ComponentScreen::FindMemberCallback(AsciiString const& name) const
{
    for (auto const& entry : m_memberCallbacks)
    {
        if (entry.first.Equals(name))
            return entry.second;
    }
    return nullptr;
}

} // namespace Vantle

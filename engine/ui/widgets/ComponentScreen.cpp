#include "ui/widgets/ComponentScreen.h"

#include "gamecore/EntityRegistry.h"
#include "renderer/DisplayManager.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "ui/callbacks/UICallback.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/IVisualComponentHost.h"
#include "ui/visual/PercentageLayout.h"
#include "ui/visual/UIDocking.h"
#include "uimath/Clipping.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Vantle
{

static const u32 kVisualCategoryBits = 2;
static char const* const kTrimmedCharacters = " \t\r\n";
static const unsigned long kClippingVertices = 4;
static char const* const kTransitionInAnimation = "TransitionIn";

namespace
{

ComponentScreen::ManagerHooks& Hooks()
{
    static ComponentScreen::ManagerHooks s_hooks;
    return s_hooks;
}

} // namespace

UIComponentTypeInfo& ComponentScreen::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentScreen"), QuoinUI::GenerateCustomTypeId(),
                                          kVisualCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityFromParent,
                                                                                UIComponentTypeInfo::kCapabilityFromParent},
                                          &ComponentScreen::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentScreenTypeRegistration = ComponentScreen::GetTypeInfoStatic();

void ComponentScreen::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("ComponentScreen"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("ComponentScreen"));
}

GameCore::GameCoreEntity* ComponentScreen::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentScreen>(ComponentScreen::GetTypeInfoStatic());
}

void ComponentScreen::SetManagerHooks(ManagerHooks const& hooks)
{
    Hooks() = hooks;
}

ComponentScreen::ComponentScreen()
    : m_workspaceSize(0.0f, 0.0f), m_transform(UIComponentTransform::Identity), m_inverse(UIComponentTransform::Identity),
      m_inverseStale(true), m_invertible(true), m_clippingHull(kClippingVertices),
      m_lastViewport(-1.0f, -1.0f, -1.0f, -1.0f), m_transformDirty(true), m_layoutValid(false),
      m_screenInterface(nullptr), m_gameTask(nullptr), m_transitioningIn(false),
      m_transitionElapsed(0.0f), m_transitionInEnd(0.0f), m_onScreenLoadedEvent(this, AsciiString("OnScreenLoaded")),
      m_onScreenRemovedEvent(this, AsciiString("OnScreenRemoved")),
      m_onScreenTransitionInCompleteEvent(this, AsciiString("OnScreenTransitionInComplete"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_scaleToViewportMode, "scaleToViewportMode", AsciiString("Scale"));
    RegisterProperty(m_stringTable, "stringtable", AsciiString());
    RegisterProperty(m_fontDisplayGroup, "fontDisplayGroup", AsciiString());
    RegisterProperty(m_allowedFontSizes, "allowedFontSizes", AsciiString());
    RegisterDerivedEvent(m_onScreenLoadedEvent);
    RegisterDerivedEvent(m_onScreenRemovedEvent);
    RegisterDerivedEvent(m_onScreenTransitionInCompleteEvent);
}

ComponentScreen::~ComponentScreen()
{
    // The handle takes its own callbacks back before the screen deletes the ones left.
    if (m_screenInterface != nullptr)
        m_screenInterface->OnScreenDeleted(this);
    m_screenInterface = nullptr;
    MemberCallbackMap callbacks;
    callbacks.swap(m_memberCallbacks);
    for (auto& entry : callbacks)
        delete entry.second;
}

void ComponentScreen::OnFinishedLoading()
{
    Component::OnFinishedLoading();
    ParseAllowedFontSizes();
    if (Hooks().m_screenLoaded)
        Hooks().m_screenLoaded(this);
    m_onScreenLoadedEvent.Invoke();
    FireScreenEnableChangedEvent();
}

void ComponentScreen::PostCreate()
{
    Component::PostCreate();
    ComponentInstantiationDefinition const* definition = GetLoadedData();
    if (definition == nullptr)
        return;
    _Point2D<int> const size = definition->GetWorkspaceSize();
    if (size.x >= 1 && size.y >= 1)
        SetWorkspaceSize(_Vector2<float>(static_cast<float>(size.x), static_cast<float>(size.y)));
}

void ComponentScreen::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (GetFinishedLoading() && entry != nullptr && entry == GetEnabledEntry())
        FireScreenEnableChangedEvent();
    if (entry == m_scaleToViewportMode.first)
        m_transformDirty = true;
    if (entry == nullptr || !GetFinishedLoading())
        return;
    if (entry == m_stringTable.first)
        NotifyDisplayLanguageChanged();
    if (entry == m_allowedFontSizes.first || entry == m_fontDisplayGroup.first)
    {
        ParseAllowedFontSizes();
        NotifyAllowedFontSizesChanged();
    }
}

static std::string Trimmed(std::string const& text)
{
    size_t const first = text.find_first_not_of(kTrimmedCharacters);
    if (first == std::string::npos)
        return std::string();
    size_t const last = text.find_last_not_of(kTrimmedCharacters);
    return text.substr(first, last - first + 1);
}

void ComponentScreen::ParseAllowedFontSizes(AsciiString const& text, std::vector<float>& sizes)
{
    sizes.clear();
    std::string const all = text._GetPtr() != nullptr ? text._GetPtr() : "";
    size_t start = 0;
    while (start <= all.size())
    {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos)
            comma = all.size();
        std::string const item = Trimmed(all.substr(start, comma - start));
        start = comma + 1;
        if (item.empty())
            continue;
        float size = 0.0f;
        if (std::sscanf(item.c_str(), "%f", &size) != 1)
            size = 0.0f;
        if (size > 0.0f && std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    }
}

void ComponentScreen::ParseAllowedFontSizes()
{
    std::vector<float> own;
    ParseAllowedFontSizes(m_allowedFontSizes.first->GetCachedValue(), own);
    FontDisplayGroup* group = FontInterface::GetInstance()->GetDisplayGroup(m_fontDisplayGroup.first->GetCachedValue());
    std::vector<float> const& groupSizes = group->GetAllowedFontSizes();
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
    if (m_resolvedAllowedFontSizes.empty())
        m_resolvedAllowedFontSizes = groupSizes;
}

// ---------------------------------------------------------------------------------------------
// Viewport.

VantleRectangleT<float> ComponentScreen::GetViewportBounds() const
{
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

_Vector2<float> ComponentScreen::GetScreenToViewportScale() const
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const workspace = GetEffectiveWorkspaceSize();
    if (workspace.x <= 0.0f || workspace.y <= 0.0f)
        return _Vector2<float>(1.0f, 1.0f);
    float const w = (viewport.right - viewport.left) / workspace.x;
    float const h = (viewport.bottom - viewport.top) / workspace.y;
    AsciiString const& mode = m_scaleToViewportMode.first->GetCachedValue();
    if (mode.EqualsI(AsciiString("None")))
        return _Vector2<float>(1.0f, 1.0f);
    if (mode.EqualsI(AsciiString("KeepAspect")))
        return _Vector2<float>(std::min(w, h), std::min(w, h));
    if (mode.EqualsI(AsciiString("ScaleX")))
        return _Vector2<float>(w, w);
    if (mode.EqualsI(AsciiString("ScaleY")))
        return _Vector2<float>(h, h);
    return _Vector2<float>(w, h);
}

VantleRectangleT<float> ComponentScreen::GetClientBounds() const
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const scale = GetScreenToViewportScale();
    float const width = scale.x != 0.0f ? (viewport.right - viewport.left) / scale.x : 0.0f;
    float const height = scale.y != 0.0f ? (viewport.bottom - viewport.top) / scale.y : 0.0f;
    return VantleRectangleT<float>(0.0f, 0.0f, width, height);
}

void ComponentScreen::UpdateBaseTransform()
{
    VantleRectangleT<float> const viewport = GetViewportBounds();
    _Vector2<float> const scale = GetScreenToViewportScale();
    m_transform.SetPosRotScale(_Vector3<float>(viewport.left, viewport.top, 0.0f), 0.0f,
                               _Vector3<float>(scale.x, scale.y, 1.0f));
    AdvanceTransformChangeTag();
    AdvanceClippingChangeTag();
    m_inverseStale = true;
    QuoinUI::Clipping::SetConvexHullFromRectangle(viewport, m_clippingHull);
    m_lastViewport = viewport;
    m_transformDirty = false;
    m_layoutValid = false;
}

UIComponentTransform ComponentScreen::CalculateAbsoluteTransform()
{
    if (m_transformDirty)
        UpdateBaseTransform();
    return m_transform;
}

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
    GetAbsoluteTransformInverse();
    return m_invertible;
}

void ComponentScreen::FireScreenEnableChangedEvent()
{
    if (IsEnabled())
        TransitionIn();
}

void ComponentScreen::TransitionIn()
{
    SetEnabled(true);
    if (m_transitioningIn)
        return;
    float played = PlayAnimation(AsciiString(kTransitionInAnimation), true);
    m_transitioningIn = true;
    m_transitionElapsed = 0.0f;
    m_transitionInEnd = played > 0.0f ? played : 0.0f;
}

void ComponentScreen::Update(float seconds)
{
    Component::Update(seconds);
    VantleRectangleT<float> const viewport = GetViewportBounds();
    if (m_transformDirty || viewport.left != m_lastViewport.left || viewport.top != m_lastViewport.top ||
        viewport.right != m_lastViewport.right || viewport.bottom != m_lastViewport.bottom)
        UpdateBaseTransform();
    if (!m_layoutValid)
        PerformLayout();
    if (m_transitioningIn)
    {
        m_transitionElapsed += seconds;
        // Strictly past the end: a transition without animation completes at the first update
        // that advances time.
        if (m_transitionElapsed > m_transitionInEnd)
        {
            m_transitioningIn = false;
            FireTransitionInCompleteEvent();
        }
    }
    if (m_screenInterface != nullptr)
        m_screenInterface->Update(seconds);
}

void ComponentScreen::PerformLayout()
{
    QuoinUI::PercentageLayout::LayoutComponent(this);
    QuoinUI::Anchoring::LayoutComponent(this);
    QuoinUI::UIDocking::LayoutComponent(this);
    m_layoutValid = true;
}

void ComponentScreen::NotifyDisplayLanguageChanged()
{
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
    m_onScreenTransitionInCompleteEvent.Invoke();
    if (Hooks().m_transitionInComplete)
        Hooks().m_transitionInComplete(this);
}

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
            it->second->SetOwner(nullptr);
            m_memberCallbacks.erase(it);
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

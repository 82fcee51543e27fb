#pragma once

#include "core/base/Delegate.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/text/Version.h"
#include "ui/components/Component.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIConvexHull.h"

#include <vector>

#include <utility>
#include <vector>

namespace Vantle
{

class UICallback;

namespace GameCore
{
class IGameTask;
} // namespace GameCore

namespace QuoinUI
{

/// What a screen tells the game-side handle bound to it; the handle lives above the widgets.
class IScreenInterface
{
public:
    virtual ~IScreenInterface() {}
    /// Called by the screen's own update while the handle is bound.
    virtual void Update(float seconds) = 0;
    /// Called by the screen's destructor.
    virtual void OnScreenDeleted(ComponentScreen* screen) = 0;
};

} // namespace QuoinUI

/// The root component of one screen. Registered under "ComponentScreen" so that definition trees
/// and component paths recognise screens. It maps its workspace onto the viewport (its transform,
/// client area and clipping hull), lays its children out, names the string table and the font
/// display group its texts use and resolves the font sizes they may take. It holds its named
/// callbacks, the game-side handle and game task bound to it and its file version, and raises the
/// events of its life (loaded, in-transition complete, removed).
class ComponentScreen : public Component
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;
    /// Ordered (name, callback) pairs; names compare with case; the screen owns the callbacks.
    typedef std::vector<std::pair<AsciiString, UICallback*>> MemberCallbackMap;

    /// How a screen reaches the UI manager, which lives above the widgets; the manager sets them.
    struct ManagerHooks
    {
        /// The manager's screen-loaded listeners.
        Delegate<void(ComponentScreen*)> m_screenLoaded;
        /// The transition-in listeners of the screen's load record.
        Delegate<void(ComponentScreen*)> m_transitionInComplete;
    };
    static void SetManagerHooks(ManagerHooks const& hooks);

    ComponentScreen();
    ~ComponentScreen() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Takes the workspace its definition was authored for.
    void PostCreate() override;
    VantleRectangleT<float> GetClientBounds() const override;
    VantleRectangleT<float> GetClientSpaceLayoutBounds() const override { return GetClientBounds(); }
    /// The whole viewport.
    QuoinUI::Clipping::UIConvexHull const& GetScreenSpaceClippingBounds() const override { return m_clippingHull; }
    /// Change tags, the base transform when the viewport or workspace changed, the layout, the
    /// in-transition, then the bound handle's update.
    void Update(float seconds) override;
    UIComponentTransform GetLocalTransform() const override { return m_transform; }
    UIComponentTransform GetAbsoluteTransform() const override { return m_transform; }
    bool IsAbsoluteTransformInvertible() const override;
    UIComponentTransform GetAbsoluteTransformInverse() const override;
    UIComponentTransform CalculateAbsoluteTransform() override;
    void InvalidateLayout() override { m_layoutValid = false; }

    /// The workspace the screen was authored for; a size below 1 follows the viewport.
    void SetWorkspaceSize(_Vector2<float> const& size);
    _Vector2<float> const& GetWorkspaceSize() const { return m_workspaceSize; }
    /// Workspace units to pixels, by "scaleToViewportMode".
    _Vector2<float> GetScreenToViewportScale() const;
    /// Places the screen on the viewport: transform, clipping hull and a fresh layout.
    void UpdateBaseTransform();
    /// Percentages, anchors, then docking over the children.
    virtual void PerformLayout();

    /// The resolved list of font sizes the screen's texts may take; empty means any size.
    std::vector<float> const& GetAllowedFontSizes() const { return m_resolvedAllowedFontSizes; }
    /// Resolves the allowed sizes again from "allowedFontSizes" and the display group's sizes.
    void ParseAllowedFontSizes();
    /// Reads a comma-separated list of sizes: each greater than 0 and new is appended in order.
    static void ParseAllowedFontSizes(AsciiString const& text, std::vector<float>& sizes);

    /// Adds the callback under its name unless the name is taken; the screen then owns it.
    void AddUICallback(UICallback* callback);
    /// Takes the callback out of the map when it is there; the caller owns it again.
    void RemoveUICallback(UICallback* callback);
    MemberCallbackMap const& GetMemberCallbacks() const { return m_memberCallbacks; }
    /// The callback of that name, or null.
    UICallback* FindMemberCallback(AsciiString const& name) const;

    /// Not owned: the handle unbinds itself before it goes.
    void SetScreenInterfacePtr(QuoinUI::IScreenInterface* handle) { m_screenInterface = handle; }
    QuoinUI::IScreenInterface* GetScreenInterfacePtr() const { return m_screenInterface; }
    /// Not owned.
    void SetIGameTask(GameCore::IGameTask* task) { m_gameTask = task; }
    GameCore::IGameTask* GetIGameTask() const { return m_gameTask; }

    /// The screen file's version; the screen itself does not read it.
    void SetVersion(Version const& version) { m_version = version; }
    Version const& GetVersion() const { return m_version; }

    /// Enables the screen and starts its in-transition: the screen's "TransitionIn" animation
    /// runs, and the transition completes at the first update after it has played.
    void TransitionIn();
    /// 1 while the in-transition runs, else 0.
    int GetTransitionState() const { return m_transitioningIn ? 1 : 0; }

    UIEvent<>& GetOnScreenLoadedEvent() { return m_onScreenLoadedEvent; }
    UIEvent<>& GetOnScreenRemovedEvent() { return m_onScreenRemovedEvent; }
    UIEvent<>& GetOnScreenTransitionInCompleteEvent() { return m_onScreenTransitionInCompleteEvent; }

private:
    /// Runs `DisplayLanguageChanged` on the screen and every descendant, depth first.
    void NotifyDisplayLanguageChanged();
    /// Runs `AllowedFontSizesChanged` on the screen and every descendant, depth first.
    void NotifyAllowedFontSizesChanged();

    /// The viewport rectangle in pixels: the UI's safe zone, else the display's viewport.
    VantleRectangleT<float> GetViewportBounds() const;
    _Vector2<float> GetEffectiveWorkspaceSize() const;

    PropertyMember<AsciiString> m_scaleToViewportMode;
    PropertyMember<AsciiString> m_stringTable;
    PropertyMember<AsciiString> m_fontDisplayGroup;
    PropertyMember<AsciiString> m_allowedFontSizes;
    std::vector<float> m_resolvedAllowedFontSizes;
    _Vector2<float> m_workspaceSize;
    UIComponentTransform m_transform;
    mutable UIComponentTransform m_inverse;
    mutable bool m_inverseStale;
    mutable bool m_invertible;
    QuoinUI::Clipping::UIConvexHull m_clippingHull;
    VantleRectangleT<float> m_lastViewport;
    bool m_transformDirty;
    bool m_layoutValid;
    void FireScreenEnableChangedEvent();
    void FireTransitionInCompleteEvent();

    MemberCallbackMap m_memberCallbacks;
    QuoinUI::IScreenInterface* m_screenInterface;
    GameCore::IGameTask* m_gameTask;
    Version m_version;
    bool m_transitioningIn;
    float m_transitionElapsed;
    float m_transitionInEnd;
    UIEvent<> m_onScreenLoadedEvent;
    UIEvent<> m_onScreenRemovedEvent;
    UIEvent<> m_onScreenTransitionInCompleteEvent;
};

class ComponentScreen::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreen") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreen::GetTypeInfoStatic(); }
};

} // namespace Vantle

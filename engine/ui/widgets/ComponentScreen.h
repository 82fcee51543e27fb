#pragma once

#include "core/base/Delegate.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/Version.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "ui/components/Component.h"
#include "ui/visual/IUIDockable.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIConvexHull.h"
#include "uimath/UIScaleToViewportMode.h"

#include <utility>
#include <vector>

namespace Vantle
{

class UICallback;

namespace GameCore
{
class IGameTask;
} // namespace GameCore

namespace Bundle
{
class BundleEntity;
} // namespace Bundle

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

/// How a screen moves while it transitions in or out; names compare ignoring case.
namespace UIScreenTransition
{
enum UIScreenTransition : i32
{
    Invalid = -1,
    None = 0,
    /// The screen scales from its middle.
    Zoom = 1,
    /// The screen slides in from the left and out to the left.
    SweepLeft = 2,
};
/// The kind of that name, any case; Invalid for any other text.
UIScreenTransition Deserialize(AsciiString const& name);
} // namespace UIScreenTransition

/// What a screen calls when one of its transitions has finished: a callable that may be unbound
/// and the parameters handed to it.
struct ComponentScreenTransitionDelegate
{
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Param;
    typedef std::vector<Param> Params;
    typedef Delegate<void(ComponentScreen*, Params const&)> Callable;

    ComponentScreenTransitionDelegate() {}
    ComponentScreenTransitionDelegate(Callable const& callable, Params const& params) : m_callable(callable), m_params(params) {}

    bool IsEmpty() const { return !m_callable; }
    /// Calls the callable with the screen and the parameters when it is bound.
    void Call(ComponentScreen* screen) const;

    Callable m_callable;
    Params m_params;

    /// Unbound: calling it does nothing.
    static ComponentScreenTransitionDelegate const Empty;
    /// Asks the UI manager to remove the screen by its id.
    static ComponentScreenTransitionDelegate const RemoveScreen;
};

/// The root component of one screen. Registered under "ComponentScreen" so that definition trees
/// and component paths recognise screens. It maps its workspace onto the viewport (its transform,
/// client area and clipping hull), lays its children out, names the string table and the font
/// display group its texts use and resolves the font sizes they may take. It holds its named
/// callbacks, the game-side handle and game task bound to it and its file version, and raises the
/// events of its life (loaded, in-transition complete, removed).
class ComponentScreen : public Component, public QuoinUI::IUIDockable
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
        /// The transition-out listeners of the screen's load record.
        Delegate<void(ComponentScreen*)> m_transitionOutComplete;
        /// Removes the screen by its id, now or at the end of the update.
        Delegate<void(ComponentScreen*)> m_removeScreen;
        /// The manager's screen-displayed, screen-enabled and screen-disabled listeners.
        Delegate<void(ComponentScreen*)> m_screenDisplayed;
        Delegate<void(ComponentScreen*)> m_screenEnabled;
        Delegate<void(ComponentScreen*)> m_screenDisabled;
        /// The project's allowed font sizes.
        Delegate<std::vector<float>()> m_allowedFontSizes;
        /// The layer of screens whose own layer is -1.
        Delegate<i32()> m_defaultScreenDrawLayer;
    };
    static void SetManagerHooks(ManagerHooks const& hooks);
    /// The device's safe-area insets in pixels (left, top, right, bottom), kept for every screen;
    /// the game passes them on when the view reports them.
    static void SetViewInsets(VantleRectangleT<float> const& insets);
    static VantleRectangleT<float> const& GetViewInsets();

    ComponentScreen();
    ~ComponentScreen() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The bundle "UIScreen_Bundle_" + id, loaded or created, following the screen's lifetime.
    Bundle::BundleEntity* GetSceneBundle() override;
    /// The base's layer, or the manager's default screen layer when that is -1.
    i32 GetDrawLayer() const override;
    /// Takes the workspace its definition was authored for.
    void PostCreate() override;
    /// From minus the origin's client offset to the client size minus that offset.
    VantleRectangleT<float> GetClientBounds() const override;
    VantleRectangleT<float> GetClientSpaceLayoutBounds() const override { return GetClientBounds(); }
    /// Not enabled or not in the manager's update mask: false; "blocksinputfromgame": the whole
    /// screen blocks; otherwise the children decide.
    bool PointInsideBlockingComponent(_Vector2<float> const& point, Component** out) override;
    bool BlocksInputFromGame() const override { return m_blocksInputFromGame.first->GetCachedValue(); }
    /// The final load when "autoFinalLoad" is set; then the base transform is redone.
    void FirstUpdate() override;
    void EnabledFirstUpdate() override;
    /// Appends the names of the in and out transition animations.
    void GetPlaceholderAnimationNames(std::vector<AsciiString>& names) const;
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
    /// The reference of the direct data-source child with that id; null for any other name.
    QuoinUI::IDataSourceReference* GetDataSource(AsciiString const& name) override;
    /// Every direct data-source child holding a source, by id.
    DataSourceMap GetDataSources() override;

    /// The workspace the screen was authored for; a size below 1 follows the viewport.
    void SetWorkspaceSize(_Vector2<float> const& size);
    _Vector2<float> const& GetWorkspaceSize() const { return m_workspaceSize; }
    /// Workspace units to pixels, by "scaleToViewportMode".
    _Vector2<float> GetScreenToViewportScale() const;
    /// The smaller of the two axis scales.
    float GetWorkspaceToViewportBaseScale() const;
    /// The middle of the device screen with "originFromCenter", else (0, 0); pixels.
    _Vector2<float> GetScreenOriginOffset() const;
    /// The device screen in workspace units.
    _Vector2<float> GetScreenClientSize() const;
    /// Half the client size with "originFromCenter", else (0, 0).
    _Vector2<float> GetScreenOriginClientOffset() const;
    /// The view insets in workspace units (left, top, right, bottom), balanced when asked.
    VantleRectangleT<float> GetSafeAreaMargins() const override;
    UIScaleToViewportMode::UIScaleToViewportMode GetScaleMode() const { return m_scaleMode; }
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
    /// Not owned: binds the task, telling the old one that the screen leaves and the new one that
    /// it joins.
    void SetIGameTask(GameCore::IGameTask* task);
    GameCore::IGameTask* GetIGameTask() const { return m_gameTask; }
    /// Binds the task "gameTask" names, unless it is empty or "< use default >".
    void UpdateParentGameTask();

    /// The screen file's version; the screen itself does not read it.
    void SetVersion(Version const& version) { m_version = version; }
    Version const& GetVersion() const { return m_version; }

    /// Enables the screen and starts its in-transition (or, while one runs, gives it the delegate
    /// when that is not empty): the animation named by "transitionInAnimation" plays and the
    /// screen zooms or sweeps in; the delegate is called when both have finished.
    void TransitionIn(ComponentScreenTransitionDelegate const& delegate);
    /// Starts the out-transition (or, while one runs, gives it the delegate when that is not
    /// empty); when it has finished the record's out-listeners and the delegate are called and
    /// the screen is disabled. A disabled screen completes at once.
    void TransitionOut(ComponentScreenTransitionDelegate const& delegate);
    /// The out-transition with `RemoveScreen` when remove is true, else with `Empty`.
    void TransitionOut(bool remove);
    /// End a running transition without completing it: its delegate is dropped uncalled.
    void StopTransitionIn();
    void StopTransitionOut();
    /// 1 while the in-transition runs, else 0.
    int GetTransitionState() const { return m_transitioningIn ? 1 : 0; }
    bool IsTransitioningIn() const { return m_transitioningIn; }
    bool IsTransitioningOut() const { return m_transitioningOut; }
    /// Advances a running transition: its transform about the viewport's middle, then its end.
    void UpdateTransition(float seconds);

    /// The event steps: manager listeners and the screen's own events, in their order.
    void FireScreenLoadedEvent();
    void FireScreenEnableChangedEvent();
    void FireScreenDisplayedEvent();
    void FireScreenEnabledEvent();
    void FireTransitionInCompleteEvent();
    /// The record's out-listeners, then the out-delegate, which is reset; the screen may be gone
    /// afterwards.
    void FireTransitionOutCompleteEvent();

    UIEvent<>& GetOnScreenLoadedEvent() { return m_onScreenLoadedEvent; }
    UIEvent<>& GetOnScreenDisplayedEvent() { return m_onScreenDisplayedEvent; }
    UIEvent<>& GetOnScreenEnabledEvent() { return m_onScreenEnabledEvent; }
    UIEvent<>& GetOnScreenDisabledEvent() { return m_onScreenDisabledEvent; }
    UIEvent<>& GetOnScreenRemovedEvent() { return m_onScreenRemovedEvent; }
    UIEvent<>& GetOnScreenTransitionInCompleteEvent() { return m_onScreenTransitionInCompleteEvent; }
    UIEvent<>& GetOnScreenTransitionOutBeginEvent() { return m_onScreenTransitionOutBeginEvent; }

private:
    /// Runs `DisplayLanguageChanged` on the screen and every descendant, depth first.
    void NotifyDisplayLanguageChanged();
    /// Runs `AllowedFontSizesChanged` on the screen and every descendant, depth first.
    void NotifyAllowedFontSizesChanged();

    /// The viewport rectangle in pixels: the UI's safe zone, else the display's viewport.
    VantleRectangleT<float> GetViewportBounds() const;
    _Vector2<float> GetEffectiveWorkspaceSize() const;

    // Docking reads the screen as the layout parent of its children; the screen itself is never
    // docked.
    VantleRectangleT<float> GetLocalBounds() const override { return GetClientBounds(); }
    void SetLocalBounds(VantleRectangleT<float> const&) override {}
    i32 GetDock() const override { return -1; }
    VantleRectangleT<float> GetLayoutMargins() const override { return VantleRectangleT<float>(0.0f, 0.0f, 0.0f, 0.0f); }
    /// Resolves the allowed sizes and writes the resolved text.
    void ResolveAllowedFontSizes();

    PropertyMember<int> m_screenPriority;
    PropertyMember<bool> m_blocksInputFromGame;
    PropertyMember<bool> m_maintainViewportHeight;
    PropertyMember<bool> m_maintainViewportWidth;
    PropertyMember<bool> m_autoFinalLoad;
    PropertyMember<AsciiString> m_gameTaskName;
    PropertyMember<AsciiString> m_allowedFontSizesMaster;
    PropertyMember<AsciiString> m_resolvedAllowedFontSizesText;
    PropertyMember<bool> m_originFromCenter;
    PropertyMember<bool> m_balanceSafeAreaH;
    PropertyMember<bool> m_balanceSafeAreaV;
    UIScaleToViewportMode::UIScaleToViewportMode m_scaleMode;
    bool m_firstDisplay;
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
    /// The transform of a running transition about the viewport's middle.
    void ApplyTransitionTransform(VantleRectangleT<float> const& viewport);
    float GetViewportWidth() const;
    void ResetTransitionChannels();

    MemberCallbackMap m_memberCallbacks;
    QuoinUI::IScreenInterface* m_screenInterface;
    GameCore::IGameTask* m_gameTask;
    Version m_version;
    PropertyMember<AsciiString> m_transitionIn;
    PropertyMember<float> m_transitionInTime;
    PropertyMember<AsciiString> m_transitionInLerp;
    PropertyMember<AsciiString> m_transitionInAnimation;
    PropertyMember<AsciiString> m_transitionOut;
    PropertyMember<float> m_transitionOutTime;
    PropertyMember<AsciiString> m_transitionOutLerp;
    PropertyMember<AsciiString> m_transitionOutAnimation;
    bool m_transitioningIn;
    bool m_transitioningOut;
    float m_transitionElapsed;
    /// Parsed from the four kind and easing properties when they change.
    UIScreenTransition::UIScreenTransition m_inKind;
    UIScreenTransition::UIScreenTransition m_outKind;
    i32 m_inLerp;
    i32 m_outLerp;
    bool m_animatePosition;
    bool m_animateScale;
    _Vector3<float> m_currentPosition;
    _Vector3<float> m_startPosition;
    _Vector3<float> m_endPosition;
    _Vector3<float> m_currentScale;
    _Vector3<float> m_startScale;
    _Vector3<float> m_endScale;
    float m_transitionInEnd;
    float m_transitionOutEnd;
    ComponentScreenTransitionDelegate m_inDelegate;
    ComponentScreenTransitionDelegate m_outDelegate;
    UIEvent<> m_onScreenLoadedEvent;
    UIEvent<> m_onScreenDisplayedEvent;
    UIEvent<> m_onScreenEnabledEvent;
    UIEvent<> m_onScreenDisabledEvent;
    UIEvent<> m_onScreenRemovedEvent;
    UIEvent<> m_onScreenTransitionInCompleteEvent;
    UIEvent<> m_onScreenTransitionOutBeginEvent;
};

class ComponentScreen::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreen") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreen::GetTypeInfoStatic(); }
};

} // namespace Vantle

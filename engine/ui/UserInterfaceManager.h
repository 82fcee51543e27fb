#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "core/text/Version.h"
#include "definitions/ComponentTypeNameTable.h"
#include "renderer/2D/BackdropCopy.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/properties/SkuDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "ui/IComponentDrawLayerSource.h"
#include "ui/ScreenXmlData.h"
#include "ui/UIPlaceholderTextureType.h"
#include "ui/UIStringTableReference.h"
#include "ui/UITextureLoadParams.h"
#include "ui/UIUpdateMask.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/ScriptEventPair.h"
#include "ui/callbacks/UIDeferredEvent.h"
#include "ui/components/UITouchInfo.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/components/InvokeJob.h"
#include "ui/input/IInputEventHandler.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIMessage.h"

#include <map>
#include <memory>
#include "core/base/SourceLocation.h"
#include <string>
#include <utility>
#include <vector>

namespace Vantle
{

class Component;
class DpadFocusManager;
class ComponentDrawLayer;
class UIRenderTargetContainer;
struct UIBackupRenderState;
class EffectGroup;
class DrawEffectContainer;
class QuoinUIProjectConfiguration;
class ComponentScreen;
class VertBatchBase;
class VertBatchLayer;
class ComponentDefinition;
class ComponentInstantiationDefinition;
class StringTable;
class Texture2D;
class TextureAtlas;
class UICallback;
class VantleSound;
class DataStreamReader;
class DataStreamWriter;
class QuoinUIStatistics;
class IQuoinUIStatisticsHost;
struct UITouchInfo;
class InputManagerFocusInput;
struct InputEvent;

namespace GameCore
{
class DrawLayer;
class GameCoreEntity;
namespace Entities
{
class IEntityBuilder;
} // namespace Entities
} // namespace GameCore

namespace QuoinUI
{
namespace Analytics
{
class TouchHeatMap;
class TouchHeatMapContainer;
class HeatMapTextureContainer;
} // namespace Analytics
class IEngineCallbackHost;
class IVisualComponentHost;
class IUISoundPlayer;
namespace Input
{
struct InputEventParameters;
} // namespace Input
class ComponentStyleSet;
class DebuggerScreen;
/// An editor's console handler; no build of this system has one.
class IConsoleHandler;
} // namespace QuoinUI

/// The UI manager: the root of every screen, the component definitions, type templates and style
/// sets components are made from, the SKUs in force, the scene update and the invoke-later queue.
/// Main thread, except where a method says otherwise.
class UserInterfaceManager : public QuoinUI::IComponentDrawLayerSource,
                             public QuoinUI::IUserInterfaceHost,
                             public QuoinUI::ISkuProvider,
                             public IInputEventHandler
{
public:
    /// Answers whether a posted message may go on: `UIMessageResponse::Abort` cancels it.
    typedef Delegate1<UIMessageResponse::UIMessageResponse, UIMessage const&> MessageHandler;

    /// The layer number that draws the debug layer.
    static const i32 kDebugLayerNumber = 1337;
    /// Queues of deferred work drain in at most this many passes per update.
    static const u32 kMaxQueuePasses = 16;
    /// The layer name that means "the parent's layer".
    static char const* const kUseParentLayerName;
    static char const* const PlaceholderTextureString;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> TypeName;

    UserInterfaceManager();
    ~UserInterfaceManager() override;
    UserInterfaceManager(UserInterfaceManager const&) = delete;
    UserInterfaceManager& operator=(UserInterfaceManager const&) = delete;

    /// The one instance, made on first use.
    static UserInterfaceManager* GetInstance();
    /// A constructed manager exists and has not been destroyed.
    static bool IsInstanceValid() { return s_instanceValid != 0; }

    // Life cycle.

    /// Loads the project file and initialises from it; 0, 1 (file missing), -1 (not XML) or a
    /// section's error code. The manager stays uninitialised unless the load gave 0.
    int Init(AsciiString const& projectPath, AsciiString const& skuName);
    /// Sets the manager up from the configuration once; a second call does nothing.
    virtual void Init(QuoinUIProjectConfiguration const& configuration, AsciiString const& skuName);
    /// Shuts the manager down: every screen and component, the registries, the queues, the input
    /// state and what `Init` gave the font interface are released, dropped without running or
    /// undone. The manager is then as constructed, so a later `Init` starts it afresh. The game
    /// calls it at its end, while the GL context is current.
    virtual void Destroy();
    bool IsInitialised() const { return m_initialised != 0; }
    QuoinUIProjectConfiguration const& GetProjectConfiguration() const { return *m_configuration; }
    /// The SKU of the project's configuration with that name (the built-in default by its name), or
    /// null.
    SkuDefinition* TryGetSkuDefinition(AsciiString const& name);
    /// Picks the language suffix of the string tables from the game's language; 3 when nothing
    /// maps and the project has no default suffix.
    int ResolveLanguageSuffix(AsciiString const& gameLanguage);
    AsciiString const& GetLanguageSuffix() const { return m_languageSuffix; }
    /// The game's language code, read when `Init` picks the language suffix.
    void SetGameLanguage(AsciiString const& language) { m_gameLanguage = language; }

    // Geometry.

    /// The orthographic projection of a w x h screen: x 0..w to -1..1, y 0..h to 1..-1.
    static _Matrix44<float> MakeScreenProjection(float width, float height);
    /// 1 when the screen is not larger than the workspace, else the smaller axis scale up to 4.
    static float CalculateFontScale(_Vector2<float> const& safeZoneSize, _Vector2<float> const& workspaceSize);
    /// Sets the font interface's global scale from the screen and the workspace.
    void CalculateAndSetFontScale();
    /// Takes a new viewport size: safe zone, projection and screen transform follow.
    void SetScreenSize(float width, float height);
    _Vector2<float> GetScreenSize() const override;
    _Vector2<float> GetWorkspaceSize() const;
    VantleRectangleT<float> GetViewportBounds() const;
    VantleRectangleT<float> const& GetScreenSafeZoneBounds() const { return m_safeZone; }
    void GetViewMatrices(_Matrix44<float>& view, _Matrix44<float>& projection) const;
    /// Areas, in the UI's coordinates, that what the caller draws after the next draw layers
    /// covers with whole colour whatever lies below: the layers drawn through the screen's
    /// matrices from now on shade nothing under them, until it is set again (empty: none).
    void SetCoveredAfterLayers(std::vector<VantleRectangleT<float> > const& areas);
    void GetViewProjectionInverse(UIComponentTransform& inverse) const { inverse = m_screenTransformInverse; }
    _Vector2<float> const& GetInputScale() const { return m_inputScale; }
    _Vector2<float> GetWorkspaceToViewportScale() const;
    float GetWorkspaceToViewportBaseScale() const;

    /// Which layers update and draw: 1 while the game runs, 2 in the overlay mode.
    void SetApplicationUpdateMask(UIUpdateMask::Type mask) { m_applicationUpdateMask = mask; }
    UIUpdateMask::Type GetApplicationUpdateMask() const { return m_applicationUpdateMask; }

    /// The frame's UI update; runs at most once per frame count and only once initialised.
    void Update(float frameTime);
    /// Walks the screens depth first, parent before children, finishing and updating the enabled
    /// components; deletions asked for meanwhile wait until it ends.
    void UpdateScene(float frameTime);
    /// Posts a message to the handlers in order; false when one cancelled it.
    bool PostMessage(UIMessage const& message);
    bool PostUIMessage(UIMessage const& message) override { return PostMessage(message); }
    void AddMessageHandler(MessageHandler const& handler) { m_messageHandlers.push_back(handler); }
    void RemoveMessageHandler(MessageHandler const& handler);
    /// And-ed with each component's update and animation masks; 1 while play pauses.
    void SetUpdateMask(u32 mask) { m_updateMask = mask; }
    u32 GetUpdateMask() const override { return m_updateMask; }
    /// The frame count of the last update; -1 before the first.
    i64 GetLastUpdatedFrame() const { return m_lastUpdatedFrame; }
    bool ShouldSkipUpdateScreen(Component* screen) const override;
    static bool ShouldSkipUpdateComponent(Component* component);
    bool GetShouldDeferComponentDeletes() const;
    /// Deletes now, or marks the component for the flush at the end of the update.
    void MarkComponentForDelete(Component* component);
    /// Set while a draw list is processed and while the scene updates.
    bool IsSceneLocked() const { return m_sceneLocked != 0; }

    // Drawing.

    /// Draws one layer of the manager.
    void Draw(i32 layerNumber);
    /// Draws one layer of a source.
    void DrawLayer(QuoinUI::IComponentDrawLayerSource* source, i32 layerNumber);
    /// Draws every overlay layer while the overlay frame runs.
    void DrawSocialOverlay();
    /// Draws the debug layer.
    void DrawComponentBounds();
    /// Sets the debug-layer mode of both of the manager's batches.
    void SetDebugLayerMode(bool on);
    bool GetDebugLayerMode() const { return m_debugLayerMode; }
    bool ShouldDrawLayer(QuoinUI::IComponentDrawLayerSource* source, i32 layerNumber);
    /// Puts the component and its drawable subtree into the source's layers; children inherit
    /// the layer number.
    void QueueForDrawInternal(QuoinUI::IComponentDrawLayerSource* source, Component* component, i32 inheritedLayer);
    /// Sorts the layer's queued components into the batch's layers: components that overlap
    /// nothing drawn after them share a layer.
    void ProcessDrawList(ComponentDrawLayer* layer, VertBatchBase* batch, bool hullSorting);
    /// Draws the component when it is enabled and visible.
    bool DrawInternal(Component* component, VertBatchLayer* batchLayer);
    ComponentDrawLayer* GetComponentDrawLayer(i32 number) override;
    ComponentDrawLayer* GetComponentDrawLayer(AsciiString const& name) override;
    void AddComponentToDrawQueue(Component* component) override;
    /// The number of the table entry offset entries from the number's entry; -1 outside.
    i32 GetOffsetDrawLayerIndex(i32 layerNumber, i32 offset) const;
    u32 GetDrawLayerCount() const { return static_cast<u32>(m_drawLayers.size()); }
    /// The layer numbers in ascending order, by position; -1 out of range.
    i32 GetDrawLayerNumberAt(u32 index) const;
    void SetDefaultScreenDrawLayer(i32 layer) { m_defaultScreenDrawLayer = layer; }
    i32 GetDefaultScreenDrawLayer() const { return m_defaultScreenDrawLayer; }

    // Render targets and the draw state (UserInterfaceManagerLayers.cpp).

    /// What `DrawToRenderTarget` calls with the batch layer to draw into.
    typedef Delegate1<void, VertBatchLayer*> RenderTargetDrawDelegate;
    /// Saves the render state into the record and sets the UI's: no culling, no depth, repeat
    /// wrapping, blending by source alpha, text upright.
    void PreDraw(UIBackupRenderState& state);
    /// Puts back the state `PreDraw` saved.
    void PostDraw(UIBackupRenderState const& state);
    /// Makes the container's texture when its bounds have some pixels and it has none, gives the
    /// view and projection that map its bounds onto it and begins rendering into it, cleared.
    void PrepareRenderTarget(UIRenderTargetContainer& container, _Matrix44<float>& view, _Matrix44<float>& projection);
    /// `PrepareRenderTarget`, then loads its matrices.
    void BeginRenderTargetRender(UIRenderTargetContainer& container);
    /// Loads the matrices of the layer: those of its render target, or the screen's.
    void BeginRenderDrawLayer(ComponentDrawLayer* layer);
    /// Ends the rendering into the layer's render target.
    void EndRenderDrawLayer(ComponentDrawLayer* layer);
    /// Draws what the delegate puts into one batch layer into the container's texture.
    void DrawToRenderTarget(UIRenderTargetContainer& container, RenderTargetDrawDelegate const& draw);
    /// Always true here: no editor switches the UI's drawing off.
    virtual bool IsDrawEnabled() { return true; }
    /// 1 makes the debug layer show the current touch heat map.
    void SetHeatMapOverlay(int overlay) { m_heatMapOverlay = overlay; }
    int GetHeatMapOverlay() const { return m_heatMapOverlay; }

    // Screens.

    typedef std::vector<std::pair<AsciiString, std::unique_ptr<QuoinUI::ScreenXmlData>>> ScreenTable;
    typedef EventListenerList<ComponentScreen*> ScreenListeners;
    /// The profiling reports screen's internal name.
    static char const* const kProfilingReportsScreenName;

    /// Loads a screen synchronously (once) and finishes its loading; it stays disabled unless an
    /// earlier request asked for it to be enabled.
    ComponentScreen* LoadScreen(AsciiString const& name);
    /// Loads the screen and enables it.
    ComponentScreen* DisplayScreen(AsciiString const& name);
    /// The one entry to loading; null for a blank name, a name that is not a plain file name, or
    /// an internal screen. The delegates are registered only when this call starts a load.
    QuoinUI::ScreenXmlData* BeginLoadScreen(AsciiString const& name, bool enableOnLoad, bool async = false,
                                            QuoinUI::ScreenXmlData::Listener const& onLoaded = QuoinUI::ScreenXmlData::Listener(),
                                            QuoinUI::ScreenXmlData::Listener const& onTransitionIn =
                                                QuoinUI::ScreenXmlData::Listener());
    /// Loads the record's file and creates its screen; on the calling thread or a worker.
    void PerformLoadScreen(QuoinUI::ScreenXmlData& record);
    /// Finishes the loading of the record's screen.
    virtual void ScreenLoaded(QuoinUI::ScreenXmlData& record);
    /// The loaded event: finishes the screen, calls the record's loaded listeners once and applies
    /// enable-on-load. Main thread, from the invoke-later queue.
    void FireScreenLoadedEvent(AsciiString name);
    ComponentScreen* GetLoadedScreen(AsciiString const& name);
    QuoinUI::ScreenXmlData* GetLoadedScreenData(AsciiString const& name);
    ScreenTable const& GetLoadedScreens() const { return m_screens; }
    /// "screens/" + name + ".uiscreen".
    static AsciiString ResolveScreenFileName(AsciiString const& name);
    AsciiString ResolveScreenCartPath(AsciiString const& name) const;
    bool CheckScreensFileExists(AsciiString const& name) const;
    /// Builds a screen from its definition tree and puts it under the root by "screenPriority".
    ComponentScreen* CreateScreen_Internal(ComponentInstantiationDefinition& definition);
    /// Shows a screen that may have no file: without one, an empty screen of that name.
    ComponentScreen* DisplayInternalScreen(AsciiString const& name);
    void DisplayUIDebuggerScreen();
    void RemoveUIDebuggerScreen();
    void RemoveProfilingReportsScreen();
    /// Removes the screen now, or queues it when deletions must wait; true when removed now.
    virtual bool RemoveActiveScreen(AsciiString const& name);
    /// Removes the screen; clears the pointer when it was removed or queued.
    void RemoveActiveScreen(ComponentScreen*& screen);
    /// Queues a removal for the end of the update (a name is queued once).
    virtual void RemoveScreenDelayed(AsciiString const& name);
    /// Deletes the screen and its record now; nothing while deletions must wait.
    virtual void DeleteScreenInternal(ComponentScreen*& screen);
    /// Told with each screen that finishes loading.
    ScreenListeners& GetScreenLoadedListeners() { return m_screenLoadedListeners; }
    /// Told with each screen just before it is destroyed.
    ScreenListeners& GetScreenRemovedListeners() { return m_screenRemovedListeners; }
    /// Told with each loaded screen the first time it is enabled.
    ScreenListeners& GetScreenDisplayedListeners() { return m_screenDisplayedListeners; }
    /// Told with each loaded screen every time it becomes enabled, after its in-transition started.
    ScreenListeners& GetScreenEnabledListeners() { return m_screenEnabledListeners; }
    /// Told with each loaded screen every time it becomes disabled.
    ScreenListeners& GetScreenDisabledListeners() { return m_screenDisabledListeners; }
    /// Every trigger of the system tells these when it fires, after its own listeners.
    ComponentTrigger::GlobalListeners& GetTriggerListeners() { return m_triggerListeners; }
    typedef EventListenerList<Component*> ButtonClickListeners;
    /// Called with every clicked button, in list order, before the button's own click event.
    ButtonClickListeners& GetButtonClickListeners() { return m_buttonClickListeners; }
    ComponentTrigger::GlobalInstigatorListeners& GetTriggerInstigatorListeners() { return m_triggerInstigatorListeners; }
    /// What initialisation runs to register the built-in component types; the registry lives above
    /// the manager and installs itself when it is linked.
    typedef void (*BuiltInComponentRegistration)();
    static void SetBuiltInComponentRegistration(BuiltInComponentRegistration registration);
    static BuiltInComponentRegistration& BuiltInRegistration();
    /// The topmost enabled screen dialog of the last scene update, or null.
    ComponentScreen* GetModalDialog() const { return m_modalDialog; }
    Version const& GetDefaultScreenVersion() const { return m_defaultScreenVersion; }
    /// Whether screen loads may run on workers; on unless a caller turns it off.
    void SetAsyncScreenLoadingAllowed(bool allowed) { m_asyncScreenLoading = allowed ? 1 : 0; }

    /// The UI debugger's switch: the update shows or removes its screen when it changes. While it
    /// is on, the debugger is active and its console follows its watched component.
    struct UIDebug
    {
        static bool s_enabled;
        static bool s_previouslyEnabled;
        /// The console's watched component path, zero-terminated; empty when none.
        static char s_watchPath[1024];
        /// The draw layer the debugger screen keeps to; negative when none is chosen.
        static i32 s_layerNumber;
        /// The draw layer name it keeps to when no number is chosen; empty when none is.
        static AsciiString s_layerName;
    };

    // Project settings.

    /// The folder under which "components/" and "styles/" lie; a relative path of the bundle.
    void SetUIRootPath(AsciiString const& path) { m_uiRootPath = path; }
    AsciiString const& GetUIRootPath() const { return m_uiRootPath; }
    /// Replaces the project's SKUs; fallbacks are resolved by name, the primary and current SKUs
    /// are found by name (the default SKU when unknown).
    void SetSkus(std::vector<SkuDefinition> const& skus, AsciiString const& primaryName, AsciiString const& currentName);

    // Components.

    /// A clone of the type's cached template (the fallback type "Component" for an unknown type);
    /// null when no template can be made.
    Component* CreateComponent(AsciiString const& typeName);
    /// Creates a component of a registered type with the id under the parent; null for an
    /// unregistered type.
    Component* CreateComponent(Component* parent, AsciiString const& typeName, AsciiString const& id);
    /// The builder of the type, else of the nearest base definition that has one.
    GameCore::Entities::IEntityBuilder* GetBuilderForComponentType(AsciiString const& typeName);
    /// Creates the tree of the definition as a prefab instance (the definition is marked a prefab);
    /// null when its root cannot be built.
    virtual Component* CreatePrefabComponent(Component* parent, ComponentInstantiationDefinition& definition);
    /// Makes each of the project's property overrides the default of its type's property; a type
    /// or property that does not exist changes nothing.
    void ApplyPropertyOverrides();
    /// Registers a global callback, owned by the manager from then on; true when stored. A name
    /// already registered keeps its first callback and the new object stays the caller's.
    bool AddUICallback(UICallback* callback) override;
    /// Frees that registered callback and forgets it; false when the manager does not hold it.
    bool RemoveUICallback(UICallback const* callback);
    /// Told with each callback `AddUICallback` stores; nothing here.
    virtual void OnUICallbackAdded(UICallback*) {}
    void AddScriptEventToQueue(ScriptEventPair const& pair) override;
    void AddTemporaryEventToQueue(std::unique_ptr<UIDeferredEvent> event) override;
    /// Queues slow work on the work group; its finished step runs here during an update.
    SmartPtr<QuoinUI::Async::InvokeJob> InvokeAsync(QuoinUI::Async::InvokeJob::WorkDelegate const& work,
                                                    QuoinUI::Async::InvokeJob::FinishedDelegate const& onFinished);

    // Search, triggers, animations and radio-button groups.

    class RadioButtonGroup;
    /// The component at the path below the root; null for an empty path.
    Component* FindComponent(AsciiString const& path);
    /// The component the path names from the start: "this", "parent", "parentscreen" and
    /// "parentRoot" (any case) name the start and its ancestors, anything else is searched below
    /// the start and then below the root.
    Component* FindComponent(Component* from, AsciiString const& path) override;
    /// An entity by its path from the screen or layer root ids; a path without one is searched
    /// below the root.
    GameCore::GameCoreEntity* FindEntity(AsciiString const& path);
    /// The layer entity of that name (ignoring case), or null.
    GameCore::GameCoreEntity* FindLayerEntity(AsciiString const& name) const;
    /// One entity per configured layer name, ordered by layer number; made by `Init`.
    std::vector<GameCore::DrawLayer*> const& GetLayerEntities() const { return m_layerEntities; }
    /// Fires the trigger at the path below the root; false when there is none (reported as a
    /// missing name asked at the caller's line).
    bool InvokeTrigger(AsciiString const& path, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    /// Plays the animation on every screen; the longest length returned, at least 0.
    float PlayAnimation(AsciiString const& name);
    /// The group with that id, made empty when there is none.
    RadioButtonGroup* GetOrCreateRadioGroup(u32 groupId);

    // Editor-facing queries: an editor build overrides them; this system has no editor, so they
    // answer as a build without one.

    virtual bool IsEditorBuild() const { return false; }
    /// Whether a live editor is connected; none ever is.
    virtual bool IsEditorConnected() const { return false; }
    /// Every layer shows, since no editor hides any.
    virtual bool IsDrawLayerEditorVisible(i32) const { return true; }
    /// Always empty: nothing is selected without an editor.
    virtual std::vector<Component*> const& GetSelectedComponents();
    /// Always empty: nothing is selected without an editor.
    virtual std::vector<GameCore::GameCoreEntity*> const& GetSelectedEntities();
    /// The editor's console handlers; null here.
    virtual QuoinUI::IConsoleHandler* GetConsoleHandlerCRUDS() { return nullptr; }
    virtual QuoinUI::IConsoleHandler* GetConsoleHandlerLUA() { return nullptr; }
    /// Whether text components set their text up as they load; never set, so they do not.
    bool GetInitialiseTextOnLoad() const { return m_initialiseTextOnLoad == 1; }

    // Definitions.

    /// The definition registered for the name, registering an empty one when there is none. Any thread.
    ComponentDefinition* RegisterComponentDefinition(TypeName const& typeName);
    /// The registered definition, or null. Any thread.
    ComponentDefinition* GetDefinition(AsciiString const& typeName);
    /// How many definitions are registered. Any thread.
    u32 GetDefinitionCount();

    // The host interface.

    UIMessageResponse::UIMessageResponse TriggerUICallback(Component* caller, AsciiString const& name,
                                                           std::vector<UICallback::Parameter> const& parameters) override;
    CriticalSection& GetUpdateSceneCriticalSection() override { return m_updateSceneLock; }
    bool IsSceneUpdateInProgress() const override { return m_sceneUpdateInProgress != 0; }
    Component* GetRootComponent() override;
    void DeleteComponent(Component* component) override;
    void ComponentDeleting(Component* component) override;
    /// The statistics count the tree again.
    void OnSceneGraphChanged() override;
    void RequestBringToFront(Component* component) override;
    /// Moves the component to its parent's last child position, so it is drawn last and hit
    /// first; nothing when it has no parent or is already the last child.
    void BringComponentToFront(Component* component);
    i32 GetLayerNumber(AsciiString const& name) override;
    bool GetLayerName(i32 number, AsciiString& name) override;
    /// Any thread.
    void InvokeLater(Delegate0<void> const& delegate) override;
    Component* CreateComponent_Internal(Component* parent, ComponentInstantiationDefinition* node) override;
    AsciiString GetComponentDirectory() override;
    /// Any thread.
    ComponentDefinition* LoadComponentDefinitionXML(AsciiString const& typeName) override;
    /// The style of the id, its default file read on first use ("~default." + name names the
    /// default style only; another id names the style set's entry first). Any thread.
    ComponentInstantiationDefinition* GetOrLoadStyle(AsciiString const& styleId) override;
    bool SkuExists(AsciiString const& name) override;
    SkuDefinition* GetSkuDefinition(AsciiString const& name) override;
    u32 GetSkuCount() override;

    // The SKU provider.

    SkuDefinition* GetDefaultSkuDefinition() override { return &m_defaultSku; }
    SkuDefinition* GetCurrentSkuDefinition() override { return m_currentSku; }
    SkuDefinition* GetPrimarySkuDefinition() override { return m_primarySku; }

    // Textures and atlases.

    typedef EventListenerList<AsciiString const&> FileChangedListeners;

    /// A texture loaded once while it is held: a live cached texture of the same key is returned;
    /// null for an empty path or a file that does not load (nothing is cached then). Any thread.
    SmartPtr<Texture2D> LoadTexture(AsciiString const& path, Texture::Pow2RescaleMethod method, bool first, bool wrap);
    /// The cached texture of the key while something holds it, else null.
    SmartPtr<Texture2D> GetLoadedTexture(QuoinUI::UITextureLoadParams const& key);
    /// An atlas loaded once while it is held; null when its file does not open.
    SmartPtr<TextureAtlas> LoadTextureAtlas(AsciiString const& path);
    SmartPtr<TextureAtlas> GetLoadedTextureAtlas(AsciiString const& path);
    /// Told with the path when a cached texture's (or atlas's) file changed.
    FileChangedListeners& GetTextureFileChangedListeners() { return m_textureFileChangedListeners; }
    FileChangedListeners& GetTextureAtlasFileChangedListeners() { return m_atlasFileChangedListeners; }
    void FireEventTextureAssetFileChanged(AsciiString const& path);
    void FireEventTextureAtlasAssetFileChanged(AsciiString const& path);
    CriticalSection& GetCriticalSectionCachedTextures() { return m_cachedTexturesLock; }
    /// 1 by default; 2 or more loads textures and atlases scaled down by that factor.
    void SetTextureDownscaleMultiplier(u32 multiplier) { m_textureDownscaleMultiplier = multiplier; }
    /// The placeholder of that kind, null before the manager loaded it or for another value.
    SmartPtr<Texture2D> GetPlaceholderTexture(i32 type) const;
    /// Loads the project's two placeholder textures and makes the blank one; needs a GL context.
    void LoadPlaceholderTextures();
    /// Makes the colour-boost effect group from the effect "addColour" once; nothing when that
    /// effect does not load. Needs a GL context.
    void LoadEffects();
    /// A new container, owned by the caller, drawing with the colour-boost effect; null until
    /// `LoadEffects` made the group.
    DrawEffectContainer* GetBoostColourEffect();

    // Fonts (UserInterfaceManagerResources.cpp).

    /// The project's default font.
    AsciiString const& GetDefaultFontName() const;
    /// Makes the font the project's default and the font of the default display group.
    void SetDefaultFontName(AsciiString const& name);
    /// The project's fonts.
    std::vector<AsciiString> const& GetAvailableFontNames() const;
    /// The point sizes text may take: those of the default display group.
    std::vector<float> GetAllowedFontSizes() const;

    // UI sounds (UserInterfaceManagerSounds.cpp), on voices of the installed sound player.

    /// Plays the sound on the first voice that is not playing, or on a new one; the voice, or
    /// null without a sound player.
    VantleSound* PlaySound(AsciiString const& name);
    /// Stops at once the first playing voice of that name (compared with case), or every one.
    void StopSound(AsciiString const& name, bool stopAll);
    void PlayUISound(AsciiString const& name) override { PlaySound(name); }
    void StopUISound(AsciiString const& name, bool stopAll) override { StopSound(name, stopAll); }
    /// Gives every voice back to the sound player; the game calls it before the sound manager goes.
    void ReleaseSounds();
    u32 GetSoundVoiceCount() const { return static_cast<u32>(m_uiSounds.size()); }

    // Styles.

    /// The style of the id without loading anything; null when none is loaded.
    ComponentInstantiationDefinition* GetLoadedStyle(AsciiString const& styleId);
    /// Loads the style set at the path (replacing the loaded one); a null or blank path unloads it.
    void LoadComponentStyleSet(char const* path);
    /// Records a style-set load for the next update.
    void RequestLoadComponentStyleSet(char const* path);
    /// Forgets the loaded default style so that its file is read again, and tells the components.
    void ReloadComponentStyle(AsciiString const& styleName);
    /// Makes every component whose definition or style chain names the style re-apply its styles.
    void NotifyAllComponentsOfStyleReload(AsciiString const& styleName);
    /// Live reload of a changed asset file: cached textures and atlases, default styles, the style set.
    virtual void OnMessageAssetChanged(AsciiString const& path);
    QuoinUI::ComponentStyleSet const* GetComponentStyleSet() const { return m_styleSet.get(); }

    // String tables.

    /// Loads every table the project lists; the one named as the project's default becomes the
    /// default table.
    void LoadStringTables();
    /// Loads the named table from the project's string-table folder, or finds it loaded: 0 with the
    /// table, else 1 (with language mappings the table is registered, empty, even so).
    int LoadStringTable(AsciiString const& name, StringTable*& table);
    int LoadStringTable(AsciiString const& name);
    /// Registers a table (not owned; it outlives its registration) under a name; a name
    /// already registered (in any case) keeps its first table.
    void AddStringTable(const char* name, StringTable* table);
    /// The table registered under the name (ignoring case), or null; never loads.
    StringTable* GetStringTable(const char* name) const;
    /// Forgets the table of that name, deleting it when the manager loaded it.
    void RemoveStringTable(const char* name);
    /// Not owned: the table text components use when they name none.
    void SetDefaultStringTable(StringTable* table) { m_defaultStringTable = table; }
    StringTable* GetDefaultStringTable() const { return m_defaultStringTable; }

    // Touch heat maps.

    /// Creates the project's declared maps (sizes rounded to powers of two, at most 256); with
    /// replace, declared maps that exist are made again empty. The last default map becomes current.
    void InitEmptyHeatMaps(bool replace);
    /// Makes the named map the one that records; an empty name stops recording (true), an
    /// unknown one too (false).
    bool SetCurrentHeatMap(AsciiString const& name);
    /// The map of that name, ignoring case; null when none.
    QuoinUI::Analytics::TouchHeatMap* FindHeatMap(AsciiString const& name);
    QuoinUI::Analytics::TouchHeatMap* GetCurrentHeatMap() const { return m_currentHeatMap; }
    QuoinUI::Analytics::TouchHeatMapContainer* GetHeatMapContainer() const { return m_heatMapContainer.get(); }
    /// The texture that shows the current map.
    QuoinUI::Analytics::HeatMapTextureContainer& GetHeatMapTextureContainer();
    /// Loads a heat-map file over the maps of the same names; false (and nothing changed) for a
    /// damaged file.
    bool LoadHeatMaps(AsciiString const& path);
    bool LoadHeatMaps(DataStreamReader& reader);
    /// Saves every map to the configured save path.
    bool SaveAllHeatMaps();
    bool SaveAllHeatMaps(AsciiString const& path);
    bool SaveAllHeatMaps(DataStreamWriter& writer);
    virtual void OnCurrentHeatMapChanged(QuoinUI::Analytics::TouchHeatMap* previous, QuoinUI::Analytics::TouchHeatMap* current);
    /// No remote tool answers in this system: does nothing and returns -1.
    virtual int RequestFromComms(AsciiString const& path, AsciiString const& query,
                                 Delegate<void(int, char const*)> const& onResponse);
    /// Adds the frame time along each held touch's path this frame to the current map.
    void UpdateAnalytics(float frameTime, UITouchInfo const* touches, u32 touchCount);
    /// The update's recording step: the manager's own touch records into the current map.
    void UpdateAnalytics(float frameTime);
    /// The UI's performance figures.
    QuoinUIStatistics& GetStatistics();
    /// Screens whose components exist.
    u32 GetLoadedScreenCount() const;
    /// Gives the engine callbacks their way to this manager.
    void InstallEngineCallbackHost();
    /// Answers the visual components' questions (safe zone, touches, focus) from this manager.
    void InstallVisualComponentHost();
    // Input routing (UserInterfaceManagerInput.cpp): every input event passes here before the
    // game's actions see it.

    /// Outside handlers of key presses and releases (key, handled).
    typedef Delegate2<void, u32, bool&> ExternalKeyDelegate;
    /// Outside handlers of pointer presses, moves, releases and taps (touch record, handled).
    typedef Delegate2<void, UITouchInfo const&, bool&> ExternalPointerDelegate;
    static constexpr u32 kInitialTouchRecordCount = 16;

    /// Opens a frame's input: nothing consumed yet; a primary pointer whose release never came
    /// is dropped (with the focus) once no device has a pointer down.
    void BeginHandleInput(bool emulating) override;
    /// Whether any event of the frame was consumed.
    bool EndHandleInput() override;
    /// Routes the event; true when it, an earlier event of this frame or an event of the
    /// previous frame was consumed, so the game must not see it.
    bool HandleInput(InputEvent* event) override;
    /// False before `Init`; else the components' answer, then the outside handlers'.
    bool HandleInputInternal(InputEvent* event);
    bool HandleInputInternal(QuoinUI::Input::InputEventParameters const& parameters);
    bool HandleInputExternal(QuoinUI::Input::InputEventParameters const& parameters);
    /// Keeps the primary pointer and the touch records up to date.
    void HandleInputTouch(QuoinUI::Input::InputEventParameters const& parameters);
    void HandleInputKeyPressed(bool& handled, u32 key);
    void HandleInputTouchPressed(UITouchInfo& record, bool& handled);
    void HandleInputTouchMoved(UITouchInfo& record, bool& handled);
    void HandleInputTouchReleased(UITouchInfo& record, bool& handled);
    /// No editor in this system: false.
    bool HandleInputEditor(QuoinUI::Input::InputEventParameters const&) { return false; }
    /// The last record of the pointer, else a free or lifted record taken over, else a new one.
    UITouchInfo& GetOrCreateTouchInfo(u32 pointerId);
    /// The last record of the pointer, or null.
    UITouchInfo* GetTouchInfo(u32 pointerId);
    u32 GetTouchRecordCount() const { return static_cast<u32>(m_touchRecords.size()); }
    /// The pointer that went down first while none was primary; 0 for none.
    u32 GetPrimaryPointerId() const { return m_primaryPointerId; }
    _Vector2<float> const& GetPrimaryPointerPosition() const { return m_primaryPointerRecord.m_position; }
    /// 1 while the primary pointer is pressed; the dragging widgets read it.
    int GetPrimaryDown() const { return m_primaryDown; }
    /// Focus: a locked focus refuses another component; the old one is told it lost the focus.
    void RequestComponentFocus(Component* component) override;
    void RequestComponentFocus(Component* component, bool lock);
    void RequestComponentDropFocus(Component* component) override;
    Component* GetFocusedComponent() const override { return m_focusedComponent; }
    typedef EventListenerList<Component*> TextInputListeners;
    /// Told of every edit of any text input (the input), before its own edit event.
    TextInputListeners& GetTextInputEditedListeners() { return m_textInputEditedListeners; }
    /// Told when any text input finishes editing (the input), before its own event.
    TextInputListeners& GetTextInputFinishedListeners() { return m_textInputFinishedListeners; }
    /// The pointer's record takes the component as owner unless another owns it.
    bool RequestTouchOwnership(u32 pointerId, Component* component);
    void DropTouchOwnership(u32 pointerId, Component* component);
    void SetExternalKeyDelegates(ExternalKeyDelegate const& pressed, ExternalKeyDelegate const& released);
    void SetExternalPointerDelegates(ExternalPointerDelegate const& pressed, ExternalPointerDelegate const& moved,
                                     ExternalPointerDelegate const& released, ExternalPointerDelegate const& tap);

    /// The directional focus, made with the manager and updated after each scene update.
    DpadFocusManager* GetDpadFocusManager() const { return m_dpadFocusManager.get(); }

private:
    typedef std::vector<std::pair<i32, std::unique_ptr<ComponentDrawLayer>>> DrawLayerTable;

    UIMessageResponse::UIMessageResponse CallUICallback(Component* caller, AsciiString const& name,
                                                        std::vector<UICallback::Parameter> const& parameters);
    void UpdateInternal(Component* start, float frameTime);
    void UpdateComponentInternal(Component* component, float frameTime);
    static void UpdateParentComponentCachedValues(Component* parent, Component* child);
    void PostUpdateInternal(Component* start);
    void RebuildDrawQueues();
    void RunDelayedScreenRemovals();
    bool ShouldDeferDeletes() const { return GetShouldDeferComponentDeletes(); }
    Component* GetOrCreateTemplate(AsciiString const& typeName);
    /// Runs queued delegates in at most `kMaxQueuePasses` passes; delegates queued by the last
    /// pass wait for the next update.
    void RunInvokeLaterQueue();
    /// Runs the queued keyframe scripts, at most 16 passes; what is queued later waits.
    void RunScriptEventQueue();
    /// Runs and deletes the queued deferred events, at most 16 passes.
    void RunTemporaryEventQueue();
    void RefuseSkuFallbackLoops();
    /// Releases what the manager holds, in dependency order; the manager is unusable until
    /// `ResetToConstructed` ran.
    void DestroyInternal();
    /// Gives every member its constructed value and installs the construction's hooks again.
    void ResetToConstructed();
    /// Makes this manager the UI host, the SKU provider, the entity layer's UI hooks, the input
    /// handler and the screens' manager.
    void InstallGlobalHooks();
    /// Removes what `InstallGlobalHooks` installed, where it is still this manager's.
    void RemoveGlobalHooks();
    /// The screen geometry before any size is known: the UI camera and a 480 x 640 projection.
    void ResetGeometry();
    /// Adds the configuration's font aliases and fallbacks, remembering what it added.
    void MergeProjectConfiguration();
    /// Takes back what `MergeProjectConfiguration` and the font scale gave the font interface.
    void UnmergeProjectConfiguration();
    /// An entity for each configured layer (and overlay layer) name not made yet, sorted by number.
    void CreateLayerEntities();
    void DestroyLayerEntities();
    /// The installed sound player; the voices are forgotten when it is not the one that made them.
    QuoinUI::IUISoundPlayer* GetSoundVoicesPlayer();
    /// The project's layers, or with overlay its overlay layers.
    void CreateDrawLayers(bool overlay);
    void PerformDrawLayer(ComponentDrawLayer* layer, VertBatchBase* batch);
    /// For a render-target widget, the number of the layer its children draw in; false when it
    /// names none that exists, and its children are not drawn. True for any other component.
    bool ResolveRenderTargetChildLayer(Component* component, i32& childLayer);
    void PerformDrawDebugLayer(VertBatchBase* batch);
    VertBatchBase* GetLayerBatch();
    void LoadMatrices(_Matrix44<float> const& view, _Matrix44<float> const& projection);
    ComponentScreen* BuildScreen(ComponentInstantiationDefinition& definition);
    void InsertScreen(ComponentScreen* screen);
    QuoinUI::ScreenXmlData* FindScreenRecord(AsciiString const& name);
    void OnScreenFinishedLoading(ComponentScreen* screen);
    void OnScreenTransitionInComplete(ComponentScreen* screen);
    void OnScreenTransitionOutComplete(ComponentScreen* screen);
    /// What a finished out-transition with the remove delegate asks for.
    void RemoveScreenOfTransition(ComponentScreen* screen);
    void UpdateUIDebugger();
    void UpdateInternalCurrentFrameIndices(Component* start);
    void PerformRequestedStyleSetLoad();
    ComponentInstantiationDefinition* FindDefaultStyle(AsciiString const& name);
    /// Each group without a selection selects its default member.
    void UpdateRadioGroups();
    static void CallRecordListeners(QuoinUI::ScreenXmlData::Listeners& listeners, QuoinUI::ScreenXmlData& record);
    static bool IsVisualComponent(Component const* component);

    static int s_instanceValid;

    UIUpdateMask::Type m_applicationUpdateMask;
    u32 m_updateMask;
    /// Held while the scene updates and while event listeners run; taken after the entity lock.
    CriticalSection m_updateSceneLock;
    u32 m_sceneUpdateInProgress;
    u32 m_inCallback;
    u32 m_sceneLocked;
    i64 m_lastUpdatedFrame;
    /// The manager's own copy of the project.
    std::unique_ptr<QuoinUIProjectConfiguration> m_configuration;
    u32 m_initialised;
    AsciiString m_languageSuffix;
    AsciiString m_gameLanguage;
    _Vector2<float> m_screenSize;
    VantleRectangleT<float> m_safeZone;
    _Vector2<float> m_inputScale;
    _Matrix44<float> m_view;
    _Matrix44<float> m_projection;
    UIComponentTransform m_screenTransform;
    UIComponentTransform m_screenTransformInverse;
    std::vector<MessageHandler> m_messageHandlers;
    DrawLayerTable m_drawLayers;
    i32 m_defaultScreenDrawLayer;
    /// Made on the first draw, when a GL context exists.
    std::unique_ptr<VertBatchBase> m_layerBatch;
    /// A draw layer's first call that fills the screen with whole colour goes on it by copy.
    BackdropCopy m_backdropCopy;
    /// The batch `DrawToRenderTarget` draws with; made on its first use.
    std::unique_ptr<VertBatchBase> m_renderTargetBatch;
    /// The debug-layer mode of both batches, kept for the ones not made yet.
    bool m_debugLayerMode = false;
    int m_heatMapOverlay = 0;
    int m_initialiseTextOnLoad = 0;
    /// Screen load records by name, compared ignoring case; guarded by the update-scene lock.
    ScreenTable m_screens;
    ScreenListeners m_screenLoadedListeners;
    ScreenListeners m_screenRemovedListeners;
    ScreenListeners m_screenDisplayedListeners;
    ScreenListeners m_screenEnabledListeners;
    ScreenListeners m_screenDisabledListeners;
    ComponentTrigger::GlobalListeners m_triggerListeners;
    ButtonClickListeners m_buttonClickListeners;
    ComponentTrigger::GlobalInstigatorListeners m_triggerInstigatorListeners;
    Version m_defaultScreenVersion;
    u32 m_asyncScreenLoading;
    /// Not owned: a root child, cleared when it is deleted.
    ComponentScreen* m_modalDialog;
    std::unique_ptr<QuoinUI::DebuggerScreen> m_debuggerScreen;
    /// Names compared with case.
    std::vector<AsciiString> m_delayedScreenRemovals;
    /// Owned; destroyed with the manager.
    Component* m_root;
    AsciiString m_uiRootPath;
    SkuDefinition m_defaultSku;
    std::vector<std::unique_ptr<SkuDefinition>> m_skus;
    /// Not owned: entries of m_skus, or the default SKU.
    SkuDefinition* m_primarySku;
    SkuDefinition* m_currentSku;
    /// Guards the definition registry; recursive, because loading a definition loads its base.
    CriticalSection m_componentDefinitionLock;
    std::vector<std::pair<TypeName, std::unique_ptr<ComponentDefinition>>> m_definitions;
    /// Guards the type templates.
    CriticalSection m_templateLock;
    /// Owned: destroyed with the manager.
    std::vector<std::pair<TypeName, Component*>> m_templates;
    /// Guards the style cache; screens loading on workers read styles.
    CriticalSection m_styleLock;
    /// The loaded style set, or null; guarded by the style lock.
    std::unique_ptr<QuoinUI::ComponentStyleSet> m_styleSet;
    /// Sets replaced by another: components may still read their definitions, so they stay.
    std::vector<std::unique_ptr<QuoinUI::ComponentStyleSet>> m_replacedStyleSets;
    u32 m_styleSetRequested = 0;
    AsciiString m_requestedStyleSetPath;
    std::vector<std::pair<QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault>,
                          std::unique_ptr<ComponentInstantiationDefinition>>>
        m_styles;
    std::vector<std::unique_ptr<UICallback>> m_callbacks;
    /// Guards the pending invoke-later queue, which worker threads append to.
    CriticalSection m_invokeLaterLock;
    std::vector<Delegate0<void>> m_invokeLater;
    std::vector<Delegate0<void>> m_invokeLaterProcessing;
    /// Keyframe scripts queued during the scene update, run at its end (pending, processing).
    std::vector<ScriptEventPair> m_scriptEvents;
    std::vector<ScriptEventPair> m_scriptEventsProcessing;
    /// Owned: deferred events run at the end of the scene update, then deleted.
    std::vector<std::unique_ptr<UIDeferredEvent>> m_temporaryEvents;
    std::vector<std::unique_ptr<UIDeferredEvent>> m_temporaryEventsProcessing;
    static constexpr size_t kNoRunningEvent = static_cast<size_t>(-1);
    /// The processing entry whose event is running; a component it deletes leaves it alone.
    size_t m_runningTemporaryEvent = kNoRunningEvent;
    /// Not owned: a component leaves the queue when it is deleted.
    std::vector<Component*> m_bringToFront;
    /// Owned; made when first needed.
    std::unique_ptr<QuoinUI::Analytics::TouchHeatMapContainer> m_heatMapContainer;
    /// Not owned: a map of the container, or null.
    QuoinUI::Analytics::TouchHeatMap* m_currentHeatMap = nullptr;
    /// Declared after the container: it points at one of its maps, so it goes first.
    std::unique_ptr<QuoinUI::Analytics::HeatMapTextureContainer> m_heatMapTexture;
    std::unique_ptr<IQuoinUIStatisticsHost> m_statisticsHost;
    std::unique_ptr<QuoinUIStatistics> m_statistics;
    /// What the engine callbacks reach the manager through; installed by `Init`.
    std::unique_ptr<QuoinUI::IEngineCallbackHost> m_engineCallbackHost;
    /// What visual components reach the manager through; installed by `Init`.
    std::unique_ptr<QuoinUI::IVisualComponentHost> m_visualComponentHost;
    std::unique_ptr<DpadFocusManager> m_dpadFocusManager;

    // Input routing.
    void InitialiseTouchRecords();
    /// The touch records, pointer, focus, consumed flags and outside handlers as constructed.
    void ResetInputState();
    bool AnyPointerDown() const;
    UITouchInfo* FindRecordOf(QuoinUI::Input::InputEventParameters const& parameters);
    bool PrimaryPointerOverBlockingComponent();
    bool IsPrimaryTouch(UITouchInfo const& record) const;
    _Vector2<float> TouchPoint(UITouchInfo const& record) const;
    void CollectTouchedComponents(_Vector2<float> const& point);
    /// A component being deleted loses the focus, its touches and its place in the touched list.
    void ForgetInputComponent(Component* component);

    std::vector<UITouchInfo> m_touchRecords;
    TextInputListeners m_textInputEditedListeners;
    TextInputListeners m_textInputFinishedListeners;
    UITouchInfo m_primaryPointerRecord;
    u32 m_primaryPointerId = 0;
    int m_primaryDown = 0;
    /// Not owned: cleared when the component is deleted.
    Component* m_focusedComponent = nullptr;
    int m_focusLock = 0;
    int m_frameConsumed = 0;
    int m_lastFrameConsumed = 0;
    _Vector2<float> m_frameStartPointerPosition = _Vector2<float>(0.0f, 0.0f);
    int m_blockingTestDone = 0;
    /// Scratch list of the components under a point (or using a key), reused by every event;
    /// a component deleted while it is walked becomes null.
    std::vector<Component*> m_touchedList;
    ExternalKeyDelegate m_externalKeyPressed;
    ExternalKeyDelegate m_externalKeyReleased;
    ExternalPointerDelegate m_externalPointerPressed;
    ExternalPointerDelegate m_externalPointerMoved;
    ExternalPointerDelegate m_externalPointerReleased;
    ExternalPointerDelegate m_externalTap;
    /// What directional focus reads of the input manager.
    std::unique_ptr<InputManagerFocusInput> m_focusInput;
    /// Names compared ignoring case, in registration order; the tables the manager loaded itself
    /// are owned. Guarded by the update-scene lock.
    std::vector<std::pair<AsciiString, QuoinUI::UIStringTableReference>> m_stringTables;
    StringTable* m_defaultStringTable = nullptr;
    /// Guards both caches and their file-changed listeners.
    CriticalSection m_cachedTexturesLock;
    std::map<QuoinUI::UITextureLoadParams, WeakPtr<Texture2D>> m_textureCache;
    /// Normalised paths, compared ignoring case.
    std::vector<std::pair<AsciiString, WeakPtr<TextureAtlas>>> m_atlasCache;
    FileChangedListeners m_textureFileChangedListeners;
    FileChangedListeners m_atlasFileChangedListeners;
    u32 m_textureDownscaleMultiplier = 1;
    SmartPtr<Texture2D> m_placeholderTextures[3];
    /// The "addColour" effect group of the colour boost; null until `LoadEffects` made it.
    SmartPtr<EffectGroup> m_colourEffect;
    /// Owned, in creation order.
    std::vector<std::unique_ptr<RadioButtonGroup>> m_radioGroups;
    /// Owned: destroyed with the manager.
    std::vector<GameCore::DrawLayer*> m_layerEntities;
    /// A UI sound voice: the name it last played.
    struct SoundVoice
    {
        AsciiString m_name;
        /// Owned through the sound player: given back by `ReleaseSounds`.
        VantleSound* m_sound;
    };
    /// In creation order.
    std::vector<SoundVoice> m_uiSounds;
    /// Not owned: the player that made the voices; voices of a player since replaced are forgotten.
    QuoinUI::IUISoundPlayer* m_soundVoicesPlayer = nullptr;
    /// The font aliases and fallback fonts `Init` added to the font interface, taken back by `Destroy`.
    std::vector<AsciiString> m_addedFontAliases;
    std::vector<AsciiString> m_addedFontFallbacks;
    /// The font interface's global scale before `Init` set it from the screen.
    float m_fontScaleBeforeInit = 1.0f;
};

} // namespace Vantle

/*
 * Runs the UI layer: it owns the component tree, the draw layers, the templates and definitions
 * components are built from, and the queues of deferred work. Init builds the layers, callbacks
 * and string tables from a project configuration. Once per frame Update runs the scene, applies
 * pending deletions and reorderings, and refills the draw layers that drawing then reads. Changes
 * that would disturb a walk over the tree are queued or marked instead. Other modules reach the
 * manager through global hooks, installed at construction and withdrawn at destruction; Destroy
 * returns the object to its constructed state, so that Init can run again.
 */
#include "ui/UserInterfaceManager.h"

#include "core/base/ConsoleLog.h"
#include "core/base/MissingNames.h"
#include "core/io/File.h"
#include "core/runtime/Timing.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/threads/WorkGroup.h"
#include "definitions/ComponentBuilderManager.h"
#include "definitions/datasources/DataSourceManager.h"
#include "definitions/IEntityBuilder.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCorePrefabReference.h"
#include "gamecore/SceneRootType.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/shaders/EffectGroup.h"
#include "text/StringTable.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "text/fonts/FontInterface.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "ui/ComponentDrawLayer.h"
#include "ui/ComponentStyleSet.h"
#include "ui/callbacks/CRUDScript.h"
#include "ui/callbacks/UICallback.h"
#include "ui/callbacks/UIEventBase.h"
#include "ui/callbacks/engine/IEngineCallbackHost.h"
#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/components/Component.h"
#include "ui/debug/IQuoinUIStatisticsHost.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/heatmaps/HeatMapTextureContainer.h"
#include "ui/heatmaps/TouchHeatMapContainer.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/UIDataNames.h"
#include "ui/focus/DpadFocusManager.h"
#include "ui/focus/IDpadFocusInput.h"
#include "ui/visual/IVisualComponentHost.h"
#include "ui/DebuggerScreen.h"
#include "ui/InputManagerFocusInput.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "ui/UIPropertyValue.h"
#include "ui/RadioButtonGroup.h"
#include "ui/UIScreen.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/ComponentScreenDialog.h"
#include "uimath/UIConvexHull.h"
#include "uimath/UIMessageDataDraw.h"
#include "uimath/UIMessageDataUpdate.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Vantle
{

static char const* const kDefaultUIRootPath = "ui";
static char const* const kComponentFolder = "/components/";
static char const* const kFallbackTypeName = "Component";
// With every bit set the mask shuts out no component that has an update bit of its own.
static const u32 kAllUpdateBits = 0xFFFFFFFFu;
/// The projection's depth scale and offset: 1/1001.
static const float kDepthScale = 1.0f / 1001.0f;
// The projection is built from 480 by 640 until a real size arrives, which keeps it finite and
// invertible although m_screenSize starts at 0 by 0.
static const float kConstructionScreenWidth = 480.0f;
static const float kConstructionScreenHeight = 640.0f;
static const float kMaxFontScale = 4.0f;
// Viewport and stored size count as equal within this distance, so that the projection is not
// rebuilt each frame.
static const float kScreenSizeTolerance = 0.0001f;
static char const* const kVisualTypeName = "ComponentVisual";
static char const* const kStrictSortingProperty = "strictSorting";

static char const* const kUpdateMaskProperty = "updateMask";
/// The screen-file version a screen without one is read as: 1.6.9.1.
static const int kDefaultScreenVersion[4] = {1, 6, 9, 1};


// Stands for layer number -1 in both directions: GetLayerNumber turns this text into -1, and
// GetLayerName turns -1 into this text.
char const* const UserInterfaceManager::kUseParentLayerName = "< use parent >";
char const* const UserInterfaceManager::PlaceholderTextureString = "placeholder";
int UserInterfaceManager::s_instanceValid = 0;

// The starting frame number is -1 so that frame 0 already counts as new in Update. The current SKU
// starts at the built-in default, which makes SKU lookups usable before Init.
UserInterfaceManager::UserInterfaceManager()
    : m_applicationUpdateMask(UIUpdateMask::UIUPDATEMASK_GAME), m_updateMask(kAllUpdateBits),
      m_sceneUpdateInProgress(0), m_inCallback(0), m_sceneLocked(0), m_lastUpdatedFrame(-1),
      m_configuration(new QuoinUIProjectConfiguration()), m_initialised(0), m_screenSize(0.0f, 0.0f), m_safeZone(-1.0f, -1.0f, -1.0f, -1.0f), m_inputScale(1.0f, 1.0f),
      m_defaultScreenDrawLayer(-1), m_defaultScreenVersion(kDefaultScreenVersion[0], kDefaultScreenVersion[1], kDefaultScreenVersion[2], kDefaultScreenVersion[3]), m_asyncScreenLoading(1), m_modalDialog(nullptr),
      m_root(nullptr), m_uiRootPath(kDefaultUIRootPath), m_primarySku(nullptr), m_currentSku(&m_defaultSku)
{
    s_instanceValid = 1;
    ResetGeometry();
    // The manager destroys its components at exit, which detaches them through the entity layer;
    // statics that detaching reads must be made first so that they are destroyed after it.
    GameCore::GameCorePrefabReference::GetEmptyInstance();
    m_dpadFocusManager.reset(new DpadFocusManager());
    InitialiseTouchRecords();
    m_focusInput = std::make_unique<InputManagerFocusInput>();
    // Comes last because it publishes this object and the focus input to other modules, and both
    // have to exist by then.
    InstallGlobalHooks();
}

UserInterfaceManager::~UserInterfaceManager()
{
    // Other statics may be gone at exit: the font interface and the data sources are left alone.
    DestroyInternal();
    // The hooks are withdrawn after the components are gone, so they still answer while the entity
    // layer destroys them.
    RemoveGlobalHooks();
}

// Called by the constructor and again by ResetToConstructed, since Destroy builds a new focus
// manager and state behind the same object. What is installed here has to be withdrawn in
// RemoveGlobalHooks, because the delegates hold a raw pointer to the manager.
void UserInterfaceManager::InstallGlobalHooks()
{
    QuoinUI::SetUserInterfaceHost(this);
    QuoinUI::SetSkuProvider(this);
    GameCore::Internal::SetDeferEntityDeletesQueries(Delegate0<bool>(),
                                                     Delegate0<bool>(this, &UserInterfaceManager::ShouldDeferDeletes));
    GameCore::Internal::UILayerHooks hooks;
    hooks.m_updateSceneLock = &m_updateSceneLock;
    hooks.m_componentType = &Component::GetTypeInfoStatic();
    hooks.m_createComponent = Delegate3<GameCore::GameCoreEntity*, GameCore::GameCoreEntity*, AsciiString const&,
                                        AsciiString const&>([this](GameCore::GameCoreEntity* parent, AsciiString const& type,
                                                                   AsciiString const& id) -> GameCore::GameCoreEntity* {
        // A parent that is not a UI component is treated as no parent: the new component is still
        // made, but stays unattached.
        Component* component =
            parent != nullptr && parent->IsInstanceOf(Component::GetTypeInfoStatic()) ? static_cast<Component*>(parent) : nullptr;
        return CreateComponent(component, type, id);
    });
    GameCore::Internal::SetUILayerHooks(hooks);
    // Every input event reaches the manager before the game's actions; directional focus reads
    // the input manager through it.
    IInputEventHandler::SetInstance(this);
    QuoinUI::SetDpadFocusInput(m_focusInput.get());
    ComponentScreen::ManagerHooks screenHooks;
    screenHooks.m_screenLoaded = Delegate<void(ComponentScreen*)>(this, &UserInterfaceManager::OnScreenFinishedLoading);
    screenHooks.m_transitionInComplete =
        Delegate<void(ComponentScreen*)>(this, &UserInterfaceManager::OnScreenTransitionInComplete);
    screenHooks.m_transitionOutComplete =
        Delegate<void(ComponentScreen*)>(this, &UserInterfaceManager::OnScreenTransitionOutComplete);
    screenHooks.m_removeScreen = Delegate<void(ComponentScreen*)>(this, &UserInterfaceManager::RemoveScreenOfTransition);
    screenHooks.m_screenDisplayed = Delegate<void(ComponentScreen*)>(
        [this](ComponentScreen* screen) { m_screenDisplayedListeners.Dispatch(screen); });
    screenHooks.m_screenEnabled =
        Delegate<void(ComponentScreen*)>([this](ComponentScreen* screen) { m_screenEnabledListeners.Dispatch(screen); });
    screenHooks.m_screenDisabled =
        Delegate<void(ComponentScreen*)>([this](ComponentScreen* screen) { m_screenDisabledListeners.Dispatch(screen); });
    // This delegate and the next read the manager when called, so a later change, such as Init
    // setting the default draw layer, is seen without installing the hooks again.
    screenHooks.m_allowedFontSizes = Delegate<std::vector<float>()>([this]() { return GetAllowedFontSizes(); });
    screenHooks.m_defaultScreenDrawLayer = Delegate<i32()>([this]() { return m_defaultScreenDrawLayer; });
    ComponentScreen::SetManagerHooks(screenHooks);
    ComponentTrigger::SetGlobalListeners(&m_triggerListeners, &m_triggerInstigatorListeners);
}

void UserInterfaceManager::RemoveGlobalHooks()
{
    // The handler is cleared only while it is still this manager, so that one installed by someone
    // else since then is kept. The focus input and the host are treated the same way.
    if (IInputEventHandler::GetInstance() == this)
        IInputEventHandler::SetInstance(nullptr);
    if (QuoinUI::GetDpadFocusInput() == m_focusInput.get())
        QuoinUI::SetDpadFocusInput(nullptr);
    ComponentScreen::SetManagerHooks(ComponentScreen::ManagerHooks());
    ComponentTrigger::SetGlobalListeners(nullptr, nullptr);
    GameCore::Internal::SetUILayerHooks(GameCore::Internal::UILayerHooks());
    GameCore::Internal::SetDeferEntityDeletesQueries(Delegate0<bool>(), Delegate0<bool>());
    QuoinUI::SetSkuProvider(nullptr);
    if (QuoinUI::GetUserInterfaceHost() == this)
        QuoinUI::SetUserInterfaceHost(nullptr);
}

// The pointer lives inside a function, so it is initialised on first use. A registration set
// during another file's static initialisation is therefore not overwritten later.
UserInterfaceManager::BuiltInComponentRegistration& UserInterfaceManager::BuiltInRegistration()
{
    static BuiltInComponentRegistration s_registration = nullptr;
    return s_registration;
}

void UserInterfaceManager::SetBuiltInComponentRegistration(BuiltInComponentRegistration registration)
{
    BuiltInRegistration() = registration;
}

// Sets the state before any screen size is known: size zero, a safe zone whose edges are all -1,
// an input scale of 1, and matrices for the construction size.
void UserInterfaceManager::ResetGeometry()
{
    m_screenSize = _Vector2<float>(0.0f, 0.0f);
    m_safeZone = VantleRectangleT<float>(-1.0f, -1.0f, -1.0f, -1.0f);
    m_inputScale = _Vector2<float>(1.0f, 1.0f);
    // The UI camera looks from (0, 0, 1) at the origin with y up.
    m_view = _Matrix44<float>::Identity;
    // Element 14 is the z translation, so the origin ends up at z = -1.
    m_view.m[14] = -1.0f;
    m_projection = MakeScreenProjection(kConstructionScreenWidth, kConstructionScreenHeight);
    // The view is applied first. The origin goes to z = -1 and the projection then gives depth
    // -1/1001 + 1/1001 = 0, with x = -1 and y = 1, the top left corner.
    m_screenTransform = UIComponentTransform(m_view * m_projection);
    UIComponentTransform::TryGetInverse(m_screenTransform, m_screenTransformInverse);
}

// Shuts the UI down during the run, unlike the destructor, and leaves an object that Init accepts
// again.
void UserInterfaceManager::Destroy()
{
    // The font interface and the data sources outlive the manager's use of them only here: at
    // exit the destructor cannot know they still exist.
    UnmergeProjectConfiguration();
    QuoinUI::DataSourceManager::GetInstance().Destroy();
    DestroyInternal();
    // Must follow UnmergeProjectConfiguration, which tests m_initialised before it puts the font
    // scale back; this call sets that flag to 0.
    ResetToConstructed();
}

// Takes things down in order of dependence: listeners and screen loads first, then layers and
// queued work, then the component tree, and after it the templates, styles, definitions, string
// tables and textures that components were built from. Both Destroy and the destructor use it, so
// nothing here may rely on the font interface or the data sources.
void UserInterfaceManager::DestroyInternal()
{
    // The debugger's handle stops listening while the manager can still hear it.
    m_debuggerScreen.reset();
    // Loads still queued or running finish (or are cancelled) before their records go.
    m_screens.clear();
    // From here on a UIScreen handle that asks for a valid manager gets no, and leaves the
    // listener lists alone.
    s_instanceValid = 0;
    m_dpadFocusManager.reset();
    ReleaseSounds();
    m_drawLayers.clear();
    DestroyLayerEntities();
    // Queued work is dropped without running: what it would reach is going.
    {
        // The lock covers only the queue that InvokeLater fills; m_invokeLaterProcessing is used
        // by the updating side alone and is cleared without it.
        ScopedCriticalSection lock(m_invokeLaterLock);
        m_invokeLater.clear();
    }
    m_invokeLaterProcessing.clear();
    m_scriptEvents.clear();
    m_scriptEventsProcessing.clear();
    m_temporaryEvents.clear();
    m_temporaryEventsProcessing.clear();
    m_bringToFront.clear();
    m_delayedScreenRemovals.clear();
    // Goes before the templates and definitions below, so the live components are destroyed while
    // those still exist.
    GameCore::DestroyEntity(m_root);
    m_root = nullptr;
    m_modalDialog = nullptr;
    {
        ScopedCriticalSection lock(m_templateLock);
        for (auto& entry : m_templates)
            GameCore::DestroyEntity(entry.second);
        m_templates.clear();
    }
    {
        ScopedCriticalSection lock(m_styleLock);
        m_styles.clear();
        m_styleSet.reset();
        m_replacedStyleSets.clear();
    }
    {
        ScopedCriticalSection lock(m_componentDefinitionLock);
        m_definitions.clear();
    }
    // A reference deletes nothing when it is destroyed, so each owned table has to be released
    // here before the list is cleared.
    for (auto& entry : m_stringTables)
        entry.second.Destroy();
    m_stringTables.clear();
    m_defaultStringTable = nullptr;
    m_callbacks.clear();
    m_radioGroups.clear();
    m_currentHeatMap = nullptr;
    m_heatMapTexture.reset();
    m_heatMapContainer.reset();
    for (SmartPtr<Texture2D>& placeholder : m_placeholderTextures)
        placeholder = SmartPtr<Texture2D>();
    m_colourEffect = SmartPtr<EffectGroup>();
    {
        ScopedCriticalSection lock(m_cachedTexturesLock);
        m_textureCache.clear();
        m_atlasCache.clear();
    }
    m_layerBatch.reset();
    m_renderTargetBatch.reset();
    m_debugLayerMode = false;
    m_visualComponentHost.reset();
    m_engineCallbackHost.reset();
    m_statistics.reset();
    m_statisticsHost.reset();
}

// Repeats the initial values of the constructor for the object that Destroy keeps. A field added
// there needs its line here too, or its old value carries over into the next Init.
void UserInterfaceManager::ResetToConstructed()
{
    m_applicationUpdateMask = UIUpdateMask::UIUPDATEMASK_GAME;
    m_updateMask = kAllUpdateBits;
    m_sceneUpdateInProgress = 0;
    m_inCallback = 0;
    m_sceneLocked = 0;
    m_lastUpdatedFrame = -1;
    m_configuration.reset(new QuoinUIProjectConfiguration());
    m_initialised = 0;
    m_languageSuffix = AsciiString();
    m_gameLanguage = AsciiString();
    ResetGeometry();
    m_messageHandlers.clear();
    m_defaultScreenDrawLayer = -1;
    m_heatMapOverlay = 0;
    m_initialiseTextOnLoad = 0;
    m_screenLoadedListeners.Clear();
    m_screenRemovedListeners.Clear();
    m_screenDisplayedListeners.Clear();
    m_screenEnabledListeners.Clear();
    m_screenDisabledListeners.Clear();
    m_triggerListeners.Clear();
    m_triggerInstigatorListeners.Clear();
    m_textInputEditedListeners.Clear();
    m_textInputFinishedListeners.Clear();
    m_defaultScreenVersion = Version(kDefaultScreenVersion[0], kDefaultScreenVersion[1], kDefaultScreenVersion[2],
                                     kDefaultScreenVersion[3]);
    m_asyncScreenLoading = 1;
    m_uiRootPath = AsciiString(kDefaultUIRootPath);
    m_skus.clear();
    m_primarySku = nullptr;
    m_currentSku = &m_defaultSku;
    m_styleSetRequested = 0;
    m_requestedStyleSetPath = AsciiString();
    m_runningTemporaryEvent = kNoRunningEvent;
    m_textureFileChangedListeners.Clear();
    m_atlasFileChangedListeners.Clear();
    m_textureDownscaleMultiplier = 1;
    m_soundVoicesPlayer = nullptr;
    UIDebug::s_enabled = false;
    UIDebug::s_previouslyEnabled = false;
    UIDebug::s_watchPath[0] = '\0';
    UIDebug::s_layerNumber = -1;
    UIDebug::s_layerName = AsciiString();
    // DestroyInternal dropped the focus manager, and Init uses it without a check, so a new one is
    // made here.
    m_dpadFocusManager.reset(new DpadFocusManager());
    ResetInputState();
    s_instanceValid = 1;
    InstallGlobalHooks();
}

// Builds the manager on the first call and destroys it at program exit. Code run from the
// constructor must not call this, because the static object is still being initialised then.
UserInterfaceManager* UserInterfaceManager::GetInstance()
{
    static UserInterfaceManager s_instance;
    return &s_instance;
}

// ---------------------------------------------------------------------------------------------
// Life cycle.

int UserInterfaceManager::Init(AsciiString const& projectPath, AsciiString const& skuName)
{
    // Loaded into a local object first, so a file that fails to load leaves the manager untouched.
    // The caller gets the load result either way.
    QuoinUIProjectConfiguration configuration;
    int result = QuoinUIProjectConfiguration::LoadFromFile(projectPath._GetPtr(), configuration);
    if (result == QuoinUIProjectConfiguration::kLoadOk)
        Init(configuration, skuName);
    return result;
}

void UserInterfaceManager::Init(QuoinUIProjectConfiguration const& configuration, AsciiString const& skuName)
{
    // A second Init is ignored until Destroy has run, so layers and callbacks are not set up
    // twice.
    if (m_initialised != 0)
        return;
    if (BuiltInComponentRegistration registration = BuiltInRegistration())
        registration();
    // The steps below read m_configuration, starting with the SKU lookups, so it is filled first.
    m_configuration->Set(configuration);
    m_uiRootPath = m_configuration->m_rootPath;
    m_currentSku = TryGetSkuDefinition(skuName);
    m_primarySku = TryGetSkuDefinition(m_configuration->m_primarySkuName);
    i32 index = 0;
    // Fallbacks are linked by name in a second step, when the whole map exists, since a SKU may
    // name one that comes after it. Indices follow the map's order from 0.
    for (auto& entry : m_configuration->m_skuDefinitions)
    {
        entry.second->SetFallback(TryGetSkuDefinition(entry.second->GetFallbackName()));
        entry.second->SetIndex(index++);
    }
    // Needs the links just made, and has to run before anything follows a fallback chain.
    RefuseSkuFallbackLoops();
    ResolveLanguageSuffix(m_gameLanguage);
    LoadStringTables();
    DisplayManager* display = DisplayManager::GetInstance();
    if (display != nullptr)
        SetScreenSize(static_cast<float>(display->GetViewportWidth()), static_cast<float>(display->GetViewportHeight()));
    // Called for its effect: it creates the root, and Update does nothing as long as there is
    // none.
    GetRootComponent();
    m_inputScale = GetScreenSize();
    // Saved before CalculateAndSetFontScale overwrites it; UnmergeProjectConfiguration puts it
    // back.
    m_fontScaleBeforeInit = FontInterface::GetInstance()->GetDisplayGroup(AsciiString())->GetGlobalScale();
    CalculateAndSetFontScale();
    InstallEngineCallbackHost();
    InstallVisualComponentHost();
    RegisterUICallbacks();
    m_dpadFocusManager->RegisterUICallbacks();
    // The game's layers must be made first: the overlay pass then finds a shared layer by its
    // number and adds its bit instead of creating a second one.
    CreateDrawLayers(false);
    CreateDrawLayers(true);
    CreateLayerEntities();
    ApplyPropertyOverrides();
    if (m_configuration->m_heatMapsEnabled != 0)
    {
        InitEmptyHeatMaps(false);
        LoadHeatMaps(m_configuration->m_heatMapSavePath);
    }
    m_defaultScreenDrawLayer = m_configuration->m_defaultLayerNumber;
    // Placeholders are textures: they load only where a GL context is current.
    if (DisplayManager::IsRenderThread())
    {
        LoadPlaceholderTextures();
        LoadEffects();
    }
    m_debuggerScreen.reset(new QuoinUI::DebuggerScreen());
    m_initialised = 1;
    MergeProjectConfiguration();
}

// Adds the project's font aliases and fallbacks to the shared font interface and notes what was
// added, so that UnmergeProjectConfiguration can take back just that.
void UserInterfaceManager::MergeProjectConfiguration()
{
    FontInterface* fonts = FontInterface::GetInstance();
    for (auto const& alias : m_configuration->m_fontAliases)
    {
        // An alias taken before stays its owner's: only what this call adds is taken back.
        if (fonts->HasFontAlias(alias.first))
            continue;
        fonts->AddFontAlias(alias.second, alias.first);
        // Asked again after the call, so an alias the font interface did not accept is not noted
        // as added.
        if (fonts->HasFontAlias(alias.first))
            m_addedFontAliases.push_back(alias.first);
    }
    for (auto const& fallback : m_configuration->m_fontFallbacks)
    {
        fonts->AddFontFallback(fallback.first, fallback.second);
        m_addedFontFallbacks.push_back(fallback.first);
    }
}

// Both lists are emptied as they are undone, which makes a second call remove nothing more.
void UserInterfaceManager::UnmergeProjectConfiguration()
{
    FontInterface* fonts = FontInterface::GetInstance();
    for (AsciiString const& alias : m_addedFontAliases)
        fonts->RemoveFontAlias(alias);
    m_addedFontAliases.clear();
    for (AsciiString const& font : m_addedFontFallbacks)
        fonts->RemoveFontFallback(font);
    m_addedFontFallbacks.clear();
    // m_fontScaleBeforeInit has been saved only once Init has run; without this test an unset
    // scale would be applied.
    if (m_initialised != 0)
        fonts->SetGlobalScalar(m_fontScaleBeforeInit);
}

// Layers are told apart by number, not by name. A layer numbered 5 in both lists is created by the
// game pass with mask 1, and the overlay pass turns that into 1 | 2 = 3, so it is drawn in both.
void UserInterfaceManager::CreateDrawLayers(bool overlay)
{
    u32 passBit = overlay ? UIUpdateMask::UIUPDATEMASK_OVERLAY : UIUpdateMask::UIUPDATEMASK_GAME;
    for (auto const& entry : overlay ? m_configuration->m_socialOverlayLayers : m_configuration->m_layers)
    {
        LayerDefinition const& definition = entry.second;
        ComponentDrawLayer* layer = GetComponentDrawLayer(definition.m_number);
        if (layer == nullptr)
        {
            m_drawLayers.emplace_back(definition.m_number, std::unique_ptr<ComponentDrawLayer>(new ComponentDrawLayer(definition)));
            m_drawLayers.back().second->SetPassMask(passBit);
            continue;
        }
        // The game's layers are set to the game frame; overlay layers add their bit.
        layer->SetPassMask(passBit == UIUpdateMask::UIUPDATEMASK_GAME ? passBit : (layer->GetPassMask() | passBit));
    }
}

void UserInterfaceManager::RefuseSkuFallbackLoops()
{
    // A value looked up along a chain that loops would never reach the default SKU: the SKU
    // that closes a loop falls back to the default instead.
    u32 count = m_configuration->m_skuDefinitions.GetCount();
    for (auto& entry : m_configuration->m_skuDefinitions)
    {
        SkuDefinition* sku = entry.second.get();
        std::vector<SkuDefinition*> seen;
        // Ends at a missing fallback or at the default SKU; the bound by the number of SKUs stops
        // a walk in any case.
        while (sku != nullptr && sku != &m_defaultSku && seen.size() <= count)
        {
            SkuDefinition* next = sku->GetFallback();
            // Stored before the search, so that a SKU falling back to itself is found too. With A
            // to B and B to A, the walk from A holds both names when it meets A again, and B is
            // the one sent to the default: A, B, default.
            seen.push_back(sku);
            if (std::find(seen.begin(), seen.end(), next) != seen.end())
            {
                Vantle::ConsoleLog::WriteLine(std::string("SKU fallback loop refused: ") + sku->GetName()._GetPtr() +
                                      " falls back to the default");
                sku->SetFallback(&m_defaultSku);
                break;
            }
            sku = next;
        }
    }
}

// Searches the default SKU first, then the project's, then those given to SetSkus, so a later one
// cannot hide an earlier one of the same name. Null means unknown; GetSkuDefinition replaces that
// with the default.
SkuDefinition* UserInterfaceManager::TryGetSkuDefinition(AsciiString const& name)
{
    if (name.EqualsI(m_defaultSku.GetName()))
        return &m_defaultSku;
    QuoinUIProjectConfiguration::SkuMap::iterator found =
        m_configuration->m_skuDefinitions.Find(QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault>(name));
    if (found != m_configuration->m_skuDefinitions.End())
        return found->second.get();
    for (auto const& sku : m_skus)
    {
        if (sku->GetName().EqualsI(name))
            return sku.get();
    }
    return nullptr;
}

// Tries the game language, then the configured device language; the first mapping that fits sets
// m_languageSuffix and gives 0. Without a match the suffix is left as it was, and the result is 0
// if a default suffix is configured, else 3.
int UserInterfaceManager::ResolveLanguageSuffix(AsciiString const& gameLanguage)
{
    for (auto const& mapping : m_configuration->m_languageMappings)
    {
        if (!gameLanguage.IsEmpty() && mapping.first.Equals(gameLanguage))
        {
            m_languageSuffix = mapping.second;
            return 0;
        }
    }
    for (auto const& mapping : m_configuration->m_languageMappings)
    {
        if (!m_configuration->m_defaultDeviceLanguage.IsEmpty() && mapping.first.Equals(m_configuration->m_defaultDeviceLanguage))
        {
            m_languageSuffix = mapping.second;
            return 0;
        }
    }
    return m_configuration->m_defaultLanguageSuffix.IsEmpty() ? 3 : 0;
}

// ---------------------------------------------------------------------------------------------
// Geometry.

_Matrix44<float> UserInterfaceManager::MakeScreenProjection(float width, float height)
{
    // Maps pixels with the origin at the top left to clip space. At 480 by 640, (0, 0) goes to
    // (-1, 1) and (480, 640) to (1, -1), the negative y scale turning the axis over. Width and
    // height must not be zero, as both are divided by.
    _Matrix44<float> projection(2.0f / width, 0.0f, 0.0f, 0.0f, 0.0f, -2.0f / height, 0.0f, 0.0f, 0.0f, 0.0f, kDepthScale,
                                0.0f, -1.0f, 1.0f, kDepthScale, 1.0f);
    return projection;
}

// Takes the smaller of the two ratios and keeps it between 1 and 4. A 960 by 960 screen over a 480
// by 640 workspace gives 2 and 1.5, so 1.5; a screen smaller than the workspace gives 1 and does
// not shrink the fonts.
float UserInterfaceManager::CalculateFontScale(_Vector2<float> const& safeZoneSize, _Vector2<float> const& workspaceSize)
{
    float scaleX = safeZoneSize.x / workspaceSize.x;
    float scaleY = safeZoneSize.y / workspaceSize.y;
    float smaller = scaleX < scaleY ? scaleX : scaleY;
    // Written as a negated comparison so that a NaN, as from 0 / 0, also ends up as 1.
    if (!(smaller > 1.0f))
        return 1.0f;
    return smaller < kMaxFontScale ? smaller : kMaxFontScale;
}

void UserInterfaceManager::CalculateAndSetFontScale()
{
    FontInterface::GetInstance()->SetGlobalScalar(CalculateFontScale(GetScreenSize(), GetWorkspaceSize()));
}

void UserInterfaceManager::SetScreenSize(float width, float height)
{
    m_screenSize = _Vector2<float>(width, height);
    m_safeZone = VantleRectangleT<float>(0.0f, 0.0f, width, height);
    // An empty size is stored, but the matrices keep their last usable values, since the
    // projection would divide by zero.
    if (width <= 0.0f || height <= 0.0f)
        return;
    m_projection = MakeScreenProjection(width, height);
    m_screenTransform = UIComponentTransform(m_view * m_projection);
    // The inverse has to be renewed together with the transform, or the two would no longer undo
    // each other.
    UIComponentTransform::TryGetInverse(m_screenTransform, m_screenTransformInverse);
}

// Measured from the safe zone rather than from m_screenSize. Before a size is set, the edges at -1
// give -1 - (-1) = 0 on both axes.
_Vector2<float> UserInterfaceManager::GetScreenSize() const
{
    return _Vector2<float>(m_safeZone.right - m_safeZone.left, m_safeZone.bottom - m_safeZone.top);
}

_Vector2<float> UserInterfaceManager::GetWorkspaceSize() const
{
    return _Vector2<float>(static_cast<float>(m_configuration->m_workspaceWidth),
                           static_cast<float>(m_configuration->m_workspaceHeight));
}

VantleRectangleT<float> UserInterfaceManager::GetViewportBounds() const
{
    return VantleRectangleT<float>(0.0f, 0.0f, m_screenSize.x, m_screenSize.y);
}

void UserInterfaceManager::GetViewMatrices(_Matrix44<float>& view, _Matrix44<float>& projection) const
{
    view = m_view;
    projection = m_projection;
}

// The axes scale independently: a 960 by 960 screen over a 480 by 640 workspace gives (2, 1.5).
_Vector2<float> UserInterfaceManager::GetWorkspaceToViewportScale() const
{
    _Vector2<float> screen = GetScreenSize();
    _Vector2<float> workspace = GetWorkspaceSize();
    return _Vector2<float>(screen.x / workspace.x, screen.y / workspace.y);
}

// The smaller scale is the one at which the whole workspace still fits the screen, 1.5 in the case
// of (2, 1.5).
float UserInterfaceManager::GetWorkspaceToViewportBaseScale() const
{
    _Vector2<float> scale = GetWorkspaceToViewportScale();
    return scale.x < scale.y ? scale.x : scale.y;
}

// ---------------------------------------------------------------------------------------------
// Update.

void UserInterfaceManager::Update(float frameTime)
{
    if (m_root == nullptr)
        return;
    i64 frame = static_cast<i64>(Timing::GetCurrentFrameCount());
    // Limits the work to one update per frame count. The stored number is also the stamp that
    // drawing compares with each component's, so it must be set before the scene is updated.
    if (frame == m_lastUpdatedFrame)
        return;
    m_lastUpdatedFrame = frame;
    UIMessageDataUpdate data(frameTime);
    UIMessage message;
    message.m_type = UIMessageType::UIMESSAGETYPE_UPDATE;
    message.m_data = &data;
    // A handler can stop the whole update by answering Abort. The frame number has been taken by
    // then, so a second call in the same frame does not ask again.
    if (!PostMessage(message))
        return;
    QuoinUIStatistics& statistics = GetStatistics();
    statistics.OnUpdate();
    if (statistics.RequiresCurrentHeatMap())
        statistics.OnTouchHeatMapChanged(m_heatMapContainer.get(), m_currentHeatMap);
    PerformRequestedStyleSetLoad();
    DisplayManager* display = DisplayManager::GetInstance();
    if (display != nullptr)
    {
        float width = static_cast<float>(display->GetViewportWidth());
        float height = static_cast<float>(display->GetViewportHeight());
        if (std::fabs(width - m_screenSize.x) > kScreenSizeTolerance || std::fabs(height - m_screenSize.y) > kScreenSizeTolerance)
            SetScreenSize(width, height);
    }
    // Refreshed each frame, after the size check, so input scaling follows a changed viewport.
    m_inputScale = GetScreenSize();
    UpdateUIDebugger();
    FontInterface* fonts = FontInterface::GetInstance();
    // Text is laid out y-up; the UI's space grows downwards.
    float verticalSign = fonts->GetVerticalSign();
    // The sign is shared by all users of the font interface, so it is put back at the end. A
    // return added between the two would leave other text upside down.
    fonts->SetVerticalSign(-1.0f);
    UpdateAnalytics(frameTime);
    UpdateScene(frameTime);
    m_dpadFocusManager->Update(frameTime);
    std::vector<Component*> bringToFront;
    // Swapped out first, so a request made while these are handled is kept for the next frame.
    bringToFront.swap(m_bringToFront);
    for (Component* component : bringToFront)
        BringComponentToFront(component);
    // Deletions marked during the scene update are carried out here, unless something still defers
    // them. Doing it before the post-update and the draw queues keeps deleted components out of
    // both.
    if (!GameCore::Internal::ShouldDeferEntityDeletes())
        GameCore::Internal::FlushEntityDeleteQueue();
    RunDelayedScreenRemovals();
    // As in UpdateScene, a modal dialog is the only screen to be post-updated. The pointer is read
    // again here because ComponentDeleting may have cleared it.
    if (m_modalDialog != nullptr)
    {
        if (!ShouldSkipUpdateScreen(m_modalDialog))
            PostUpdateInternal(m_modalDialog);
    }
    else
    {
        for (Component* screen = m_root->GetFirstChild(); screen != nullptr; screen = screen->GetNextSibling())
        {
            if (screen->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()) && !ShouldSkipUpdateScreen(screen))
                PostUpdateInternal(screen);
        }
    }
    // Runs once the tree has settled for this frame, so that the layers list what still exists, in
    // its final order.
    RebuildDrawQueues();
    RunInvokeLaterQueue();
    fonts->SetVerticalSign(verticalSign);
}

// Removing a screen may queue the removal of another, so rounds are repeated until one adds no
// more names. Swapping the list out keeps the loop from walking a vector that is being appended
// to.
void UserInterfaceManager::RunDelayedScreenRemovals()
{
    while (!m_delayedScreenRemovals.empty())
    {
        std::vector<AsciiString> names;
        names.swap(m_delayedScreenRemovals);
        for (AsciiString const& name : names)
            RemoveActiveScreen(name);
    }
}

void UserInterfaceManager::RebuildDrawQueues()
{
    for (auto& entry : m_drawLayers)
    {
        // Layers outside the current update mask are not refilled by this pass, so they keep what
        // they hold.
        if (!entry.second->IsEmpty() && entry.second->GetPassesMask(m_applicationUpdateMask))
            entry.second->Clear();
    }
    // Dialogs are queued after every other screen while one of them is modal.
    bool modal = m_modalDialog != nullptr;
    for (Component* screen = m_root->GetFirstChild(); screen != nullptr; screen = screen->GetNextSibling())
    {
        // A screen has no parent layer to inherit from, so its own draw layer starts the chain.
        if (!modal || !screen->IsInstanceOf(ComponentScreenDialog::GetTypeInfoStatic()))
            QueueForDrawInternal(this, screen, screen->GetDrawLayer());
    }
    for (Component* screen = modal ? m_root->GetFirstChild() : nullptr; screen != nullptr; screen = screen->GetNextSibling())
    {
        if (screen->IsInstanceOf(ComponentScreenDialog::GetTypeInfoStatic()))
            QueueForDrawInternal(this, screen, screen->GetDrawLayer());
    }
}

// Runs the queue in rounds: what a delegate queues runs in the next round of the same update, up
// to kMaxQueuePasses rounds, so that a delegate which keeps queueing itself cannot hold up the
// frame.
void UserInterfaceManager::RunInvokeLaterQueue()
{
    for (u32 pass = 0; pass < kMaxQueuePasses; ++pass)
    {
        m_invokeLaterProcessing.clear();
        {
            // Held only for the swap. The delegates run without it, so other threads can go on
            // queueing while they work.
            ScopedCriticalSection lock(m_invokeLaterLock);
            m_invokeLaterProcessing.swap(m_invokeLater);
        }
        if (m_invokeLaterProcessing.empty())
            return;
        for (Delegate0<void>& delegate : m_invokeLaterProcessing)
            delegate();
    }
    // What the last pass queued stays pending for the next update rather than being dropped.
    m_invokeLaterProcessing.clear();
}

void UserInterfaceManager::InvokeLater(Delegate0<void> const& delegate)
{
    ScopedCriticalSection lock(m_invokeLaterLock);
    m_invokeLater.push_back(delegate);
}

SmartPtr<QuoinUI::Async::InvokeJob> UserInterfaceManager::InvokeAsync(
    QuoinUI::Async::InvokeJob::WorkDelegate const& work, QuoinUI::Async::InvokeJob::FinishedDelegate const& onFinished)
{
    SmartPtr<QuoinUI::Async::InvokeJob> job(new QuoinUI::Async::InvokeJob(work, onFinished));
    // The work group and the caller refer to the same job, so the caller can follow it after it
    // has been queued.
    WorkGroup::GetInstance()->QueueJob(SmartPtr<Job>(job.Get()), true);
    return job;
}

bool UserInterfaceManager::PostMessage(UIMessage const& message)
{
    // A copy is walked, so that a handler may add or remove handlers while it runs; the change
    // counts from the next message.
    std::vector<MessageHandler> handlers(m_messageHandlers);
    for (MessageHandler& handler : handlers)
    {
        // The first Abort ends the round, and the handlers after it do not see the message.
        if (handler(message) == UIMessageResponse::Abort)
            return false;
    }
    return true;
}

void UserInterfaceManager::RemoveMessageHandler(MessageHandler const& handler)
{
    for (auto it = m_messageHandlers.begin(); it != m_messageHandlers.end(); ++it)
    {
        if (*it == handler)
        {
            // Removes the first match alone, so a handler added twice needs two removals. The
            // erase makes the iterator unusable, hence the return.
            m_messageHandlers.erase(it);
            return;
        }
    }
}

void UserInterfaceManager::UpdateScene(float frameTime)
{
    // The same lock is shared with the entity layer through the hooks and is held for the whole
    // scene update.
    ScopedCriticalSection lock(m_updateSceneLock);
    UpdateRadioGroups();
    u32 wasUpdating = m_sceneUpdateInProgress;
    // Makes GetShouldDeferComponentDeletes true, so that components deleted by updates and events
    // are marked instead of freed under the walk. The old value is put back at the end, which
    // keeps a nested update from ending the outer one.
    m_sceneUpdateInProgress = 1;
    m_sceneLocked = 1;
    Component* root = GetRootComponent();
    // Children merge their bounds and blocking flag into the root during the walk. These can only
    // grow, so last frame's values must be cleared first.
    root->ResetCachedHitBounds();
    root->SetCachedContainsBlockingComponent(false);
    // The last enabled dialog is modal: it alone updates, the other screens only count as drawn.
    m_modalDialog = nullptr;
    for (Component* screen = root->GetFirstChild(); screen != nullptr; screen = screen->GetNextSibling())
    {
        if (screen->IsInstanceOf(ComponentScreenDialog::GetTypeInfoStatic()) && !ShouldSkipUpdateScreen(screen))
            m_modalDialog = static_cast<ComponentScreen*>(screen);
    }
    root->UpdateChangeTags();
    ComponentScreen* modal = m_modalDialog;
    for (Component* screen = root->GetFirstChild(); screen != nullptr;)
    {
        // Read before the update, which may move the screen to another place among its siblings.
        Component* next = screen->GetNextSibling();
        if (!ShouldSkipUpdateScreen(screen))
        {
            if (modal == nullptr)
                UpdateInternal(screen, frameTime);
            else if (screen != modal)
                UpdateInternalCurrentFrameIndices(screen);
        }
        screen = next;
    }
    // The dialog may have been deleted by a screen updated before it.
    if (modal != nullptr && modal == m_modalDialog)
        UpdateInternal(modal, frameTime);
    // The queued events run after the walk but before the update flag is put back, so that
    // deletions made by them are still deferred.
    RunScriptEventQueue();
    RunTemporaryEventQueue();
    m_sceneLocked = 0;
    m_sceneUpdateInProgress = wasUpdating;
}

bool UserInterfaceManager::ShouldSkipUpdateScreen(Component* screen) const
{
    if (ShouldSkipUpdateComponent(screen))
        return true;
    // Until the project gives layers, screens are updated wherever they draw.
    if (m_drawLayers.empty())
        return false;
    // A screen whose layer is unknown or belongs to another pass is skipped. The cast is needed
    // because the layer lookup is not const.
    ComponentDrawLayer* layer = const_cast<UserInterfaceManager*>(this)->GetComponentDrawLayer(screen->GetDrawLayer());
    return layer == nullptr || !layer->GetPassesMask(m_applicationUpdateMask);
}

bool UserInterfaceManager::ShouldSkipUpdateComponent(Component* component)
{
    return component == nullptr || component->IsMarkedForDeletion() || !component->IsEnabled();
}

// Updates a component before its children and merges its cached values into the parent afterwards.
// The order matters: by then the children have added theirs, so bounds and blocking flag climb
// from the leaves to the root in one walk.
void UserInterfaceManager::UpdateInternal(Component* start, float frameTime)
{
    if (ShouldSkipUpdateComponent(start))
        return;
    UpdateComponentInternal(start, frameTime);
    start->ForEachWalkedChild([this, frameTime](Component* child) { UpdateInternal(child, frameTime); });
    if (start->GetParent() != nullptr)
        UpdateParentComponentCachedValues(start->GetParent(), start);
}

void UserInterfaceManager::UpdateComponentInternal(Component* component, float frameTime)
{
    // A subtree being rebuilt under a modify ticket is left alone until the ticket is dropped.
    if (!component->HeapCheck() || component->HoldsModifyTicket())
        return;
    // A component not yet finished completes its loading on its first update, before anything
    // below reads its state.
    if (!component->GetFinishedLoading())
        component->FinishLoading(true);
    // The stamp marks a component as drawable this frame; an invisible or paused one keeps its old
    // stamp and is left out of the draw queues.
    bool updating = component->IsEnabled() && component->IsVisible() && component->IsUpdating();
    if (updating)
        component->SetLastUpdatedFrame(m_lastUpdatedFrame);
    // Done ahead of the two tests below, so that components whose type or mask skips the update
    // still have current fields for drawing and input.
    component->UpdateCachedFields();
    UIComponentTypeInfo* type = component->GetTypeInfo();
    if (type != nullptr && !type->DoesUpdate())
        return;
    // The default of -1 has all bits set, so a component without the property passes any mask that
    // is not zero.
    if ((m_updateMask & static_cast<u32>(QuoinUI::Internal::PropertyValue<int>(component, kUpdateMaskProperty, -1))) == 0)
        return;
    // IsUpdating is asked again before each step, because the step before may have switched the
    // component off.
    if (component->IsUpdating())
        component->PreUpdate();
    if ((m_updateMask & static_cast<u32>(component->GetEffectiveAnimationUpdateMask())) != 0)
        component->UpdateAnimations(frameTime);
    if (component->IsUpdating())
    {
        component->Update(frameTime);
        GetStatistics().OnUpdateComponent(component);
    }
}

void UserInterfaceManager::AddScriptEventToQueue(ScriptEventPair const& pair)
{
    m_scriptEvents.push_back(pair);
}

void UserInterfaceManager::AddTemporaryEventToQueue(std::unique_ptr<UIDeferredEvent> event)
{
    if (event != nullptr)
        m_temporaryEvents.push_back(std::move(event));
}

// Scripts queued by a script run in the next pass. After kMaxQueuePasses passes the remainder
// waits in m_scriptEvents for the next update, as only the processing array is cleared at the end.
void UserInterfaceManager::RunScriptEventQueue()
{
    for (u32 pass = 0; pass < kMaxQueuePasses && !m_scriptEvents.empty(); ++pass)
    {
        m_scriptEventsProcessing.clear();
        m_scriptEventsProcessing.swap(m_scriptEvents);
        // A script may delete components: ComponentDeleting clears their pairs in this array.
        for (size_t i = 0; i < m_scriptEventsProcessing.size(); ++i)
        {
            // Copied and its slot cleared before the call, so that a script run twice or a pair
            // altered during the call is ruled out.
            ScriptEventPair pair = m_scriptEventsProcessing[i];
            m_scriptEventsProcessing[i].Clear();
            pair.Call();
        }
    }
    m_scriptEventsProcessing.clear();
}

void UserInterfaceManager::RunTemporaryEventQueue()
{
    for (u32 pass = 0; pass < kMaxQueuePasses && !m_temporaryEvents.empty(); ++pass)
    {
        m_temporaryEventsProcessing.clear();
        m_temporaryEventsProcessing.swap(m_temporaryEvents);
        // Each event stays owned by the array while it runs, so a component it deletes can drop
        // the events still waiting without touching the running one.
        for (size_t i = 0; i < m_temporaryEventsProcessing.size(); ++i)
        {
            // ComponentDeleting empties the slots of deleted components, which leaves gaps in the
            // array.
            if (m_temporaryEventsProcessing[i] == nullptr)
                continue;
            // Tells ComponentDeleting which event must survive even if its own component is being
            // deleted.
            m_runningTemporaryEvent = i;
            m_temporaryEventsProcessing[i]->Invoke();
            m_runningTemporaryEvent = kNoRunningEvent;
            m_temporaryEventsProcessing[i].reset();
        }
    }
    m_temporaryEventsProcessing.clear();
}

// Widens the parent's bounds to cover the child. (0, 0, 10, 10) and (5, -2, 20, 8) become (0, -2,
// 20, 10). The blocking flag is only ever raised here, so one blocking descendant is enough to
// mark every ancestor the values are passed to.
void UserInterfaceManager::UpdateParentComponentCachedValues(Component* parent, Component* child)
{
    if (child->BlocksInputFromGame() || child->GetCachedContainsBlockingComponent())
        parent->SetCachedContainsBlockingComponent(true);
    if (!child->HasCachedHitBounds())
        return;
    // The first child with bounds supplies the starting rectangle; there is nothing to merge it
    // with yet.
    if (!parent->HasCachedHitBounds())
    {
        parent->SetCachedHitBounds(child->GetCachedHitBounds());
        return;
    }
    VantleRectangleT<float> const& a = parent->GetCachedHitBounds();
    VantleRectangleT<float> const& b = child->GetCachedHitBounds();
    parent->SetCachedHitBounds(VantleRectangleT<float>(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                                                       a.right > b.right ? a.right : b.right,
                                                       a.bottom > b.bottom ? a.bottom : b.bottom));
}

// Walks the tree as UpdateInternal does but only stamps, for screens that are shown and stand
// still behind a modal dialog.
void UserInterfaceManager::UpdateInternalCurrentFrameIndices(Component* start)
{
    if (ShouldSkipUpdateComponent(start))
        return;
    if (start->IsVisible() && start->IsUpdating())
        start->SetLastUpdatedFrame(m_lastUpdatedFrame);
    start->ForEachWalkedChild([this](Component* child) { UpdateInternalCurrentFrameIndices(child); });
}

// Runs parents before children and skips the subtree of a component that is disabled or marked for
// deletion.
void UserInterfaceManager::PostUpdateInternal(Component* start)
{
    if (ShouldSkipUpdateComponent(start))
        return;
    start->PostUpdate();
    start->ForEachWalkedChild([this](Component* child) { PostUpdateInternal(child); });
}

// ---------------------------------------------------------------------------------------------
// Drawing.

ComponentDrawLayer* UserInterfaceManager::GetComponentDrawLayer(i32 number)
{
    for (auto& entry : m_drawLayers)
    {
        if (entry.first == number)
            return entry.second.get();
    }
    return nullptr;
}

ComponentDrawLayer* UserInterfaceManager::GetComponentDrawLayer(AsciiString const& name)
{
    // An unknown name becomes -1 in GetLayerNumber, which is then looked up like any other number.
    return GetComponentDrawLayer(GetLayerNumber(name));
}

void UserInterfaceManager::AddComponentToDrawQueue(Component* component)
{
    // The resolved layer has to be set beforehand; QueueForDrawInternal does so just before it
    // queues a component.
    i32 const number = component->GetResolvedDrawLayer();
    ComponentDrawLayer* layer = GetComponentDrawLayer(number);
    if (layer == nullptr)
    {
        // The project's layout has no such layer: the component would silently never be drawn.
        MissingNames::Report(MissingNames::kDrawLayer, std::to_string(number), component->DescribeIdPath());
        return;
    }
    layer->AddComponent(component);
}

// The list is in order of creation, so the numbers are sorted first: for layers 30, 10 and 20,
// index 0 gives 10. An index past the end gives -1.
i32 UserInterfaceManager::GetDrawLayerNumberAt(u32 index) const
{
    if (index >= m_drawLayers.size())
        return -1;
    std::vector<i32> numbers;
    for (auto const& entry : m_drawLayers)
        numbers.push_back(entry.first);
    std::sort(numbers.begin(), numbers.end());
    return numbers[index];
}

// Moves by places in the layer list, not by number, and returns the number of the layer reached.
// In the list 10, 20, 50, layer 20 with offset 1 gives 50, and layer 50 with offset 1 gives -1, as
// does a number not in the list.
i32 UserInterfaceManager::GetOffsetDrawLayerIndex(i32 layerNumber, i32 offset) const
{
    if (offset == 0)
        return layerNumber;
    i32 count = static_cast<i32>(m_drawLayers.size());
    i32 found = -1;
    for (i32 i = 0; i < count; ++i)
    {
        if (m_drawLayers[i].first != layerNumber)
            continue;
        found = i;
        // A positive offset counts from the first entry of the number, a negative one from the last.
        if (offset > 0)
            break;
    }
    if (found < 0)
        return -1;
    i32 target = found + offset;
    return target >= 0 && target < count ? m_drawLayers[target].first : -1;
}

void UserInterfaceManager::QueueForDrawInternal(QuoinUI::IComponentDrawLayerSource* source, Component* component,
                                                i32 inheritedLayer)
{
    // A hidden or disabled component takes its whole subtree with it, and so does one without this
    // frame's stamp.
    if (component->IsMarkedForDeletion() || !component->IsEnabled() || !component->IsVisible() ||
        component->GetLastUpdatedFrame() != m_lastUpdatedFrame)
        return;
    i32 ownLayer = component->GetDrawLayer();
    i32 drawnIn = ownLayer;
    i32 childLayer = ownLayer;
    // A negative own layer means the parent's. An offset then shifts the component alone: with 20
    // inherited and offset 1 it is drawn in the next layer of the list, while its children still
    // inherit 20.
    if (ownLayer < 0)
    {
        i32 offset = component->GetDrawLayerOffset();
        drawnIn = offset != 0 ? GetOffsetDrawLayerIndex(inheritedLayer, offset) : inheritedLayer;
        childLayer = inheritedLayer;
    }
    if (drawnIn != component->GetResolvedDrawLayer())
        component->SetResolvedDrawLayer(drawnIn);
    UIComponentTypeInfo* type = component->GetTypeInfo();
    if (type == nullptr || type->DoesDraw())
        source->AddComponentToDrawQueue(component);
    // When this answers false the children are not queued here; otherwise they go on with
    // childLayer.
    if (!ResolveRenderTargetChildLayer(component, childLayer))
        return;
    component->ForEachWalkedChild(
        [this, source, childLayer](Component* child) { QueueForDrawInternal(source, child, childLayer); });
}

bool UserInterfaceManager::ShouldDrawLayer(QuoinUI::IComponentDrawLayerSource* source, i32 layerNumber)
{
    if (m_root == nullptr)
        return false;
    // The debug layer has no entry among the draw layers, so the checks for a missing, empty or
    // masked layer would wrongly rule it out.
    if (layerNumber != kDebugLayerNumber)
    {
        ComponentDrawLayer* layer = source->GetComponentDrawLayer(layerNumber);
        if (layer == nullptr || layer->IsEmpty() || !layer->GetPassesMask(m_applicationUpdateMask))
            return false;
    }
    UIMessageDataDraw data(layerNumber);
    UIMessage message;
    message.m_type = UIMessageType::UIMESSAGETYPE_DRAW;
    message.m_data = &data;
    // Handlers have the last word: one Abort keeps the layer from being drawn.
    return PostMessage(message);
}

// Compares type names up the chain of parents, so types derived from ComponentVisual count as
// well.
bool UserInterfaceManager::IsVisualComponent(Component const* component)
{
    for (UIComponentTypeInfo* type = component->GetTypeInfo(); type != nullptr; type = type->GetParent())
    {
        if (type->GetTypeName().Equals(AsciiString(kVisualTypeName)))
            return true;
    }
    return false;
}

// Spreads the components over batch layers. Without hull sorting component i draws into batch
// layer i. With it, a component drops to the lowest layer that still lies above everything it must
// cover, so that components which do not overlap can share a layer.
void UserInterfaceManager::ProcessDrawList(ComponentDrawLayer* layer, VertBatchBase* batch, bool hullSorting)
{
    u32 count = layer->GetCount();
    Component* const* components = layer->GetArrayPtr();
    // All components are prepared before the first one is drawn or its hull is read.
    for (u32 i = 0; i < count; ++i)
        components[i]->PrepareToDraw();
    batch->Clear();
    // One batch layer per component is the most that can be needed, as each component opens at
    // most one new layer.
    batch->SetNumLayers(static_cast<int>(count));
    i32 used = 0;
    // Layers that hold geometry; a layer with geometry but no hull blocks every hull-tested
    // component, since what it holds could be anywhere.
    std::vector<u8> hasGeometry(count, 0);
    std::vector<u8> hullCount(count, 0);
    for (u32 i = 0; i < count; ++i)
    {
        Component* component = components[i];
        if (!hullSorting)
        {
            if (DrawInternal(component, batch->GetLayer(static_cast<int>(i))))
                used = static_cast<i32>(i);
            continue;
        }
        QuoinUI::Clipping::UIConvexHull const& hull = component->GetConvexHull();
        bool strictSorting = QuoinUI::Internal::PropertyValue<bool>(component, kStrictSortingProperty, true);
        // Visual components take part in the overlap test only when both their strictSorting
        // property and GetStrictSortChildren ask for it; components of other types do so in any
        // case.
        bool hullTested = !IsVisualComponent(component) || (strictSorting && component->GetStrictSortChildren());
        i32 target = 0;
        // Searches from the top layer down for the first one that blocks and goes one above it.
        // With used at 2, a block at layer 1 gives target 2, which exists already; a block at 2
        // opens layer 3; no block gives 0.
        for (i32 j = used; j >= 0; --j)
        {
            VertBatchLayer* candidate = batch->GetLayer(j);
            // A component that is not hull-tested has no shape to compare, so it stays above any
            // layer that holds hulls.
            bool blocks = hullTested ? (candidate->CollidesWithHull(hull) || (hasGeometry[j] != 0 && hullCount[j] == 0))
                                     : hullCount[j] != 0;
            if (blocks)
            {
                target = j + 1;
                if (target > used)
                    used = target;
                break;
            }
        }
        // A component that did not draw leaves no mark, so it cannot block the ones after it.
        if (DrawInternal(component, batch->GetLayer(target)))
        {
            hasGeometry[target] = 1;
            // Only a valid hull is recorded. Geometry without one leaves the hull count at zero,
            // which is what makes the layer block in the test above.
            if (hullTested && hull.IsValid())
            {
                batch->GetLayer(target)->AddHull(hull);
                ++hullCount[target];
            }
        }
    }
    // This is the index of the highest layer reached, so an empty list and a list that fits in
    // layer 0 both give 0.
    layer->SetUsedBatchLayerCount(used);
}

// True means that Draw was called, not that it produced geometry.
bool UserInterfaceManager::DrawInternal(Component* component, VertBatchLayer* batchLayer)
{
    if (batchLayer == nullptr || !component->IsEnabled() || !component->IsVisible())
        return false;
    component->Draw(batchLayer);
    GetStatistics().OnComponentDraw(component);
    return true;
}

void UserInterfaceManager::DrawSocialOverlay()
{
    if ((m_applicationUpdateMask & UIUpdateMask::UIUPDATEMASK_OVERLAY) == 0)
        return;
    for (auto& entry : m_drawLayers)
    {
        // Goes by the layer's pass mask, so a layer shared with the game is drawn here too.
        if ((entry.second->GetPassMask() & UIUpdateMask::UIUPDATEMASK_OVERLAY) != 0)
            DrawLayer(this, entry.first);
    }
}

void UserInterfaceManager::DrawComponentBounds()
{
    DrawLayer(this, kDebugLayerNumber);
}

void UserInterfaceManager::SetDebugLayerMode(bool on)
{
    m_debugLayerMode = on;
    for (VertBatchBase* batch : {m_layerBatch.get(), m_renderTargetBatch.get()})
    {
        // A batch that has not been made yet is null and skipped; the setting itself is kept in
        // m_debugLayerMode.
        if (batch != nullptr)
        {
            batch->SetDebugLayerMode(on);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Deferred deletion.

bool UserInterfaceManager::GetShouldDeferComponentDeletes() const
{
    // A component may be in use higher up the call stack in each of these cases: a scene walk, a
    // callback, an event or a script. Freeing it then would leave that code with a dangling
    // pointer.
    return m_sceneUpdateInProgress != 0 || m_inCallback != 0 || UIEventBase::s_callingDepth > 0 ||
           QuoinUI::CRUDScript::s_stackDepth > 0;
}

void UserInterfaceManager::MarkComponentForDelete(Component* component)
{
    // The last test keeps a component that is deleted twice from being marked a second time.
    if (component == nullptr || !component->GetCanDelete() || component->IsMarkedForDeletion())
        return;
    GameCore::Internal::MarkEntityForDelete(component);
}

// ---------------------------------------------------------------------------------------------
// Components.

Component* UserInterfaceManager::GetRootComponent()
{
    // Made on first use, and again by the first call after Destroy has cleared the pointer.
    if (m_root == nullptr)
    {
        m_root = GameCore::Internal::CreateEntity<Component>(Component::GetTypeInfoStatic());
        m_root->SetId(AsciiString(GameCore::SceneRootType::ToRootNodeIdString(GameCore::SceneRootType::SCENEROOTTYPE_SCREEN).c_str()));
        // Input reaches a component only when every ancestor takes it.
        m_root->SetIsInputEnabled(true);
    }
    return m_root;
}

// Chooses between three ways out: a screen directly under the root goes through its load record, a
// component that may be in use is marked, and the rest are destroyed at once. The root itself is
// refused.
void UserInterfaceManager::DeleteComponent(Component* component)
{
    if (component == nullptr || component == m_root)
        return;
    // A screen leaves through its load record, so that a later request loads it afresh.
    if (component->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()) && component->GetParent() == m_root)
    {
        ComponentScreen* screen = static_cast<ComponentScreen*>(component);
        RemoveActiveScreen(screen);
        return;
    }
    if (GetShouldDeferComponentDeletes())
    {
        MarkComponentForDelete(component);
        return;
    }
    GameCore::DestroyEntity(component);
}

// Removes a dying component from every place here that holds it by raw pointer: input state, event
// queues, reorder requests, modal dialog, draw layers and screen records. A new list of component
// pointers in the manager needs its clean-up here as well.
void UserInterfaceManager::ComponentDeleting(Component* component)
{
    ForgetInputComponent(component);
    for (std::vector<ScriptEventPair>* pairs : {&m_scriptEvents, &m_scriptEventsProcessing})
    {
        for (ScriptEventPair& pair : *pairs)
        {
            if (pair.m_component == component)
                pair.Clear();
        }
    }
    // The waiting list can be shortened, but the processing array below is being walked by index,
    // so its entries are emptied in place.
    m_temporaryEvents.erase(std::remove_if(m_temporaryEvents.begin(), m_temporaryEvents.end(),
                                           [component](std::unique_ptr<UIDeferredEvent> const& event)
                                           { return event != nullptr && event->GetComponent() == component; }),
                            m_temporaryEvents.end());
    for (size_t i = 0; i < m_temporaryEventsProcessing.size(); ++i)
    {
        std::unique_ptr<UIDeferredEvent>& event = m_temporaryEventsProcessing[i];
        // The running event is spared, because it is still executing inside its own Invoke.
        if (event != nullptr && event->GetComponent() == component && i != m_runningTemporaryEvent)
            event.reset();
    }
    m_bringToFront.erase(std::remove(m_bringToFront.begin(), m_bringToFront.end(), component), m_bringToFront.end());
    if (component == m_modalDialog)
        m_modalDialog = nullptr;
    // The draw lists of this frame may still name the component: it must leave them before it
    // is freed.
    for (auto& entry : m_drawLayers)
        entry.second->RemoveComponent(component);
    ScopedCriticalSection lock(m_updateSceneLock);
    for (auto it = m_screens.begin(); it != m_screens.end(); ++it)
    {
        if (it->second->m_screen == component)
        {
            // Erasing makes the iterator unusable, so the search stops here.
            m_screens.erase(it);
            break;
        }
    }
}

void UserInterfaceManager::RequestBringToFront(Component* component)
{
    if (component == nullptr)
        return;
    // A repeated request moves the component to the end of the list. Since they are applied in
    // order, the latest one ends up in front: A, B, A gives B, then A on top.
    m_bringToFront.erase(std::remove(m_bringToFront.begin(), m_bringToFront.end(), component), m_bringToFront.end());
    m_bringToFront.push_back(component);
}

void UserInterfaceManager::BringComponentToFront(Component* component)
{
    // Siblings later in the list are in front, so a component with no next sibling is there
    // already.
    if (component == nullptr || component->GetParent() == nullptr || component->GetNextSibling() == nullptr)
        return;
    component->GetParent()->MoveChildTo(component, Component::kNoIndex);
}

// Gives -1 for an empty name, for the "use parent" text and for an unknown name, so callers cannot
// tell these apart. A game layer is preferred to an overlay layer of the same name.
i32 UserInterfaceManager::GetLayerNumber(AsciiString const& name)
{
    if (name.IsEmpty() || name.EqualsI(AsciiString(kUseParentLayerName)))
        return -1;
    QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> key(name);
    QuoinUIProjectConfiguration::LayerMap::const_iterator found = m_configuration->m_layers.Find(key);
    if (found != m_configuration->m_layers.End())
        return found->second.m_number;
    found = m_configuration->m_socialOverlayLayers.Find(key);
    if (found != m_configuration->m_socialOverlayLayers.End())
        return found->second.m_number;
    return -1;
}

// The reverse of GetLayerNumber. An unknown number gives false and an empty name, so no earlier
// text is left in the output.
bool UserInterfaceManager::GetLayerName(i32 number, AsciiString& name)
{
    if (number == -1)
    {
        name = AsciiString(kUseParentLayerName);
        return true;
    }
    for (QuoinUIProjectConfiguration::LayerMap const* layers :
         {&m_configuration->m_layers, &m_configuration->m_socialOverlayLayers})
    {
        for (auto const& entry : *layers)
        {
            if (entry.second.m_number == number)
            {
                name = entry.second.m_name;
                return true;
            }
        }
    }
    name = AsciiString();
    return false;
}

// A type without a builder of its own is built by the nearest base in its definition's parent
// chain that has one. Asking may therefore load the definition from its file.
GameCore::Entities::IEntityBuilder* UserInterfaceManager::GetBuilderForComponentType(AsciiString const& typeName)
{
    GameCore::Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(typeName);
    if (builder != nullptr)
        return builder;
    ComponentDefinition* definition = LoadComponentDefinitionXML(typeName);
    for (ComponentDefinition* base = definition != nullptr ? definition->GetParent() : nullptr; base != nullptr;
         base = base->GetParent())
    {
        builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(base->GetName().GetValue());
        if (builder != nullptr)
            return builder;
    }
    return nullptr;
}

// Keeps one finished component per type for CreateComponent to clone, so that builder and
// definition run once per type. Null means that no builder exists or that it made something other
// than a component.
Component* UserInterfaceManager::GetOrCreateTemplate(AsciiString const& typeName)
{
    ScopedCriticalSection lock(m_templateLock);
    TypeName key(typeName);
    for (auto const& entry : m_templates)
    {
        if (entry.first.Equals(key))
            return entry.second;
    }
    GameCore::Entities::IEntityBuilder* builder = GetBuilderForComponentType(typeName);
    if (builder == nullptr)
        return nullptr;
    GameCore::GameCoreEntity* entity = builder->Create();
    if (entity == nullptr || !entity->IsInstanceOf(Component::GetTypeInfoStatic()))
    {
        // What the builder made is of no use here and has no other owner, so it is destroyed;
        // nothing is listed, and a later request tries again.
        GameCore::DestroyEntity(entity);
        return nullptr;
    }
    Component* created = static_cast<Component*>(entity);
    // Listed before its definition applies: a definition whose inner components are of its own
    // type then gets this unfinished template instead of building templates without end.
    m_templates.emplace_back(key, created);
    created->SetDefinition(LoadComponentDefinitionXML(typeName));
    return created;
}

// Returns a clone without a parent. An unknown type falls back to a plain Component, so null is
// left for the case that even this template cannot be made.
Component* UserInterfaceManager::CreateComponent(AsciiString const& typeName)
{
    Component* source = GetOrCreateTemplate(typeName);
    if (source == nullptr)
        source = GetOrCreateTemplate(AsciiString(kFallbackTypeName));
    return source != nullptr ? source->CloneComponent() : nullptr;
}

Component* UserInterfaceManager::CreateComponent(Component* parent, AsciiString const& typeName, AsciiString const& id)
{
    // Refuses an unknown type before CreateComponent can replace it with the plain fallback.
    if (GetBuilderForComponentType(typeName) == nullptr)
        return nullptr;
    Component* component = CreateComponent(typeName);
    if (component == nullptr)
        return nullptr;
    component->SetId(id);
    if (parent != nullptr)
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return component;
}

// Builds a subtree from its description, children before the properties of their parent, so that
// the properties are applied with the children in place. A child that cannot be created is left
// out and the rest is still built.
Component* UserInterfaceManager::CreateComponent_Internal(Component* parent, ComponentInstantiationDefinition* node)
{
    if (node == nullptr)
        return nullptr;
    Component* component = CreateComponent(node->GetTypeName().GetValue());
    if (component == nullptr)
        return nullptr;
    component->SetIsDefinitionChild(node->IsTemplateChild());
    component->SetIsPrefab(node->IsPrefab());
    component->SetId(node->GetId().GetValue());
    for (ComponentInstantiationDefinition* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        CreateComponent_Internal(component, child);
    component->SetLoadedData(node);
    component->SetPropertyValuesFromLoadedData(false, true);
    component->PostCreate();
    // The node belongs to the caller and may not live as long as the component, so the pointer is
    // dropped once the properties are read.
    component->SetLoadedData(nullptr);
    // Attached last, so the parent receives a component that is complete.
    if (parent != nullptr)
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return component;
}

// Takes ownership only when the result is true; names are compared first, because a second
// callback of the same name could not be told from the first.
bool UserInterfaceManager::AddUICallback(UICallback* callback)
{
    if (callback == nullptr)
        return false;
    // A name already taken leaves the object with the caller, who may still hold or free it.
    AsciiString name = callback->GetName();
    for (auto const& existing : m_callbacks)
    {
        if (existing->GetName().Equals(name))
            return false;
    }
    m_callbacks.emplace_back(callback);
    OnUICallbackAdded(callback);
    return true;
}

bool UserInterfaceManager::RemoveUICallback(UICallback const* callback)
{
    for (auto entry = m_callbacks.begin(); entry != m_callbacks.end(); ++entry)
    {
        if (entry->get() == callback)
        {
            // The list owns the callback, so erasing it destroys the object, and the caller's
            // pointer must not be used after a true result.
            m_callbacks.erase(entry);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Definitions and styles.

AsciiString UserInterfaceManager::GetComponentDirectory()
{
    // With the default root path this gives "ui/components/"; Init may have replaced the root.
    AsciiString directory(m_uiRootPath);
    directory.Append(kComponentFolder);
    return directory;
}

// Returns the definition listed under the name or adds an empty one, without loading it. The list
// holds pointers, so a definition keeps its address while others are added.
ComponentDefinition* UserInterfaceManager::RegisterComponentDefinition(TypeName const& typeName)
{
    ScopedCriticalSection lock(m_componentDefinitionLock);
    for (auto const& entry : m_definitions)
    {
        if (entry.first.Equals(typeName))
            return entry.second.get();
    }
    ComponentDefinition* definition = new ComponentDefinition();
    definition->SetName(typeName);
    m_definitions.emplace_back(typeName, std::unique_ptr<ComponentDefinition>(definition));
    return definition;
}

// Unlike RegisterComponentDefinition this adds nothing, and null means that the type has not been
// asked for yet.
ComponentDefinition* UserInterfaceManager::GetDefinition(AsciiString const& typeName)
{
    ScopedCriticalSection lock(m_componentDefinitionLock);
    TypeName key(typeName);
    for (auto const& entry : m_definitions)
    {
        if (entry.first.Equals(key))
            return entry.second.get();
    }
    return nullptr;
}

u32 UserInterfaceManager::GetDefinitionCount()
{
    ScopedCriticalSection lock(m_componentDefinitionLock);
    return static_cast<u32>(m_definitions.size());
}

ComponentDefinition* UserInterfaceManager::LoadComponentDefinitionXML(AsciiString const& typeName)
{
    if (typeName.IsEmpty())
        return nullptr;
    ScopedCriticalSection lock(m_componentDefinitionLock);
    // Takes the lock a second time on the same thread, so the lock has to be re-entrant.
    ComponentDefinition* definition = RegisterComponentDefinition(TypeName(typeName));
    // The loading test stops the recursion when a definition leads back to itself while it is
    // being read; the inner call then gets the unfinished definition.
    if (!definition->IsLoaded() && !definition->IsLoading())
        definition->LoadFromXML();
    return definition;
}

// ---------------------------------------------------------------------------------------------
// SKUs.

void UserInterfaceManager::SetSkus(std::vector<SkuDefinition> const& skus, AsciiString const& primaryName,
                                   AsciiString const& currentName)
{
    // The primary and current SKU may point into this list, so both are set again below.
    m_skus.clear();
    for (SkuDefinition const& sku : skus)
    {
        m_skus.emplace_back(new SkuDefinition(sku));
        m_skus.back()->SetIndex(static_cast<i32>(m_skus.size() - 1));
    }
    // A separate loop, since a SKU may fall back to one listed after it. The default's name is
    // tried first, then the first match in the list; a name that matches nothing leaves the
    // fallback null.
    for (auto& sku : m_skus)
    {
        AsciiString const& fallback = sku->GetFallbackName();
        SkuDefinition* resolved = nullptr;
        if (fallback.EqualsI(m_defaultSku.GetName()))
            resolved = &m_defaultSku;
        for (auto& other : m_skus)
        {
            if (resolved == nullptr && other->GetName().EqualsI(fallback))
                resolved = other.get();
        }
        sku->SetFallback(resolved);
    }
    m_primarySku = nullptr;
    for (auto& sku : m_skus)
    {
        // An empty name selects no primary SKU, and the pointer then stays null.
        if (!primaryName.IsEmpty() && sku->GetName().EqualsI(primaryName))
            m_primarySku = sku.get();
    }
    // Resolved last, once the list is complete; an unknown name gives the default SKU.
    m_currentSku = GetSkuDefinition(currentName);
}

u32 UserInterfaceManager::GetSkuCount()
{
    // The built-in default SKU is not included.
    return static_cast<u32>(m_skus.size() + m_configuration->m_skuDefinitions.GetCount());
}

bool UserInterfaceManager::SkuExists(AsciiString const& name)
{
    return TryGetSkuDefinition(name) != nullptr;
}

// Does not return null, so callers can use the result without a check.
SkuDefinition* UserInterfaceManager::GetSkuDefinition(AsciiString const& name)
{
    SkuDefinition* sku = TryGetSkuDefinition(name);
    return sku != nullptr ? sku : &m_defaultSku;
}

} // namespace Vantle

/*
 * Provides the base behaviour of the one application object and the static functions that find,
 * install and create it. GetInstancePtr returns the installed object or makes one through the
 * registered factory, and it shares one lock with the functions that change the instance or the
 * factory. The constructor parses a base version through SetVersion and points the editor's two
 * delegates at free functions, which look up the current game on each call. Many virtual methods
 * are inert defaults for a game to override, while the version, inset, screenshot and file system
 * methods do real work here.
 */
#include "application/VantleGame.h"
#include "ui/widgets/ComponentScreen.h"

#include "bundles/BundleManager.h"
#include "core/base/CriticalSection.h"
#include "core/text/StringFunctions.h"
#include "gamecore/files/GameCoreEditor.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture.h"
#include "renderer/Texture2DRenderTarget.h"
#include "scene/GameViewport.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
namespace VantleGameLocal
{
// The editor hooks sit below the game; they reach whichever game is current through these.
bool EditorInput(Vantle::QuoinUI::Input::InputEventParameters const& event)
{
    // The game is looked up on each call instead of being bound into the delegate, so replacing
    // the game needs no new hook. The lookup can itself create a game when a factory is registered
    // and none is installed.
    Vantle::VantleGame* game = Vantle::VantleGame::GetInstancePtr();
    return game != nullptr && game->HandleEditorInput(event);
}

bool EditorDebugDrawEnabled()
{
    Vantle::VantleGame* game = Vantle::VantleGame::GetInstancePtr();
    return game != nullptr && game->IsEditorDebugDrawEnabled();
}

const i32 kBaseTypeId = 1;
const i32 kBaseParentTypeId = 0;
const char* const kBaseVersion = "1.0.0";
const char* const kDefaultHardwareName = "IPHONE";
const char* const kDefaultGameName = "Unnamed Vantle Game";
const char* const kHalfFrameDevices[] = {"iPhone 1G", "iPhone 3G", "iPod Touch 1G"};
const float kDefaultFloatParameter = 1.0f;
const double kDefaultFrameRate = 60.0;
const i32 kDefaultOrientation = 3; // landscape right
const i32 kMajorWeight = 10000;
const i32 kMinorWeight = 100;
const i32 kSingleDigitScale = 10;

/// Copies as much of the text as fits, always terminated; null copies as empty.
void CopyText(char* destination, u32 size, const char* text)
{
    std::snprintf(destination, size, "%s", text != nullptr ? text : "");
}

/// The value of the leading digits, as atoi reads them, saturated to the i32 range rather than
/// overflowing on an absurdly long number.
i32 ParseLeadingInteger(const char* text)
{
    return Vantle::StringFunctions::ToIntSaturated(text, 10);
}

/// Wraps like the plain 32-bit arithmetic would, without signed-overflow undefined behaviour.
i32 ToI32(i64 value)
{
    return static_cast<i32>(static_cast<u32>(static_cast<u64>(value)));
}

Vantle::CriticalSection& GetInstanceGuard()
{
    // A function-local static is built on first use, so the lock also works for a factory
    // registered during static initialisation.
    static Vantle::CriticalSection s_guard;
    return s_guard;
}
} // namespace VantleGameLocal
} // namespace

namespace Vantle
{

// A plain pointer that does not own the object: nothing in this class deletes the game.
VantleGame* VantleGame::s_instance = nullptr;
VantleGame::Factory VantleGame::s_factory = nullptr;
// A separate flag is needed because zero is itself a seed that can be fixed.
bool VantleGame::s_randomSeedFixed = false;
u64 VantleGame::s_fixedRandomSeed = 0;

void VantleGame::FixRandomSeed(u64 seed)
{
    s_randomSeedFixed = true;
    s_fixedRandomSeed = seed;
}

void VantleGame::ClearFixedRandomSeed()
{
    s_randomSeedFixed = false;
    s_fixedRandomSeed = 0;
}

bool VantleGame::GetFixedRandomSeed(u64& seed)
{
    // The output is written even when the result is false, so callers must test the result before
    // using the seed.
    seed = s_fixedRandomSeed;
    return s_randomSeedFixed;
}

template <>
VantleGameTypeInfo* TypeOf<VantleGame>()
{
    std::map<u32, VantleGameTypeInfo*>& typeMap = VantleGameTypeInfo::GetTypeMap();
    const u32 key = static_cast<u32>(VantleGameLocal::kBaseTypeId);
    std::map<u32, VantleGameTypeInfo*>::iterator found = typeMap.find(key);
    // A record already registered under the base number wins; the static record below is built
    // only when the lookup fails.
    if (found != typeMap.end())
    {
        return found->second;
    }
    // The record lives as long as the process: type records are never removed.
    static VantleGameTypeInfo s_baseRecord(VantleGameLocal::kBaseTypeId, VantleGameLocal::kBaseParentTypeId,
                                           nullptr);
    typeMap[key] = &s_baseRecord;
    return &s_baseRecord;
}

VantleGame::VantleGame()
    : m_versionText{}, m_formattedVersion{}, m_language{}, m_versionNumber(0), m_major(0), m_minor(0), m_patch(0),
      m_hardwareName{}, m_fastHardware(false), m_splashTexture(), m_versionSet(false), m_gameValue(0),
      m_viewInsets{}, m_typeInfo(TypeOf<VantleGame>()), m_forwardingCreateFileSystems(false)
{
    // A virtual call in the constructor reaches this class's SelfVersion, so every game object
    // starts with the base version until the shell sets the bundle's.
    const char* version = VantleGame::SelfVersion();
    if (version != nullptr)
    {
        SetVersion(version);
    }
    GameCore::Editor::GameCoreEditor& editor = GameCore::GetEditor();
    // The delegates hold free functions, not this object, so the destructor has nothing to unhook
    // and a second game simply sets the same functions again.
    editor.SetGameEditorInput(MakeDelegate(&VantleGameLocal::EditorInput));
    editor.SetGameDebugDrawEnabled(MakeDelegate(&VantleGameLocal::EditorDebugDrawEnabled));
}

VantleGame::~VantleGame()
{
    m_splashTexture.Reset();
    // Only the installed game clears the pointer. If another object was installed through
    // SetInstancePtr meanwhile, destroying this one leaves it in place.
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

VantleGame* VantleGame::GetInstancePtr()
{
    ScopedCriticalSection lock(VantleGameLocal::GetInstanceGuard());
    if (s_instance == nullptr && s_factory != nullptr)
    {
        // The factory runs with the lock held, so a second thread waits and receives the same
        // object. This line stores the pointer only after the factory returns; until then the game
        // under construction cannot be found through it.
        s_instance = s_factory();
    }
    return s_instance;
}

VantleGame* VantleGame::GetInstance()
{
    return GetInstancePtr();
}

void VantleGame::SetInstanceFactory(Factory factory)
{
    ScopedCriticalSection lock(VantleGameLocal::GetInstanceGuard());
    // A new factory affects only later creation; a game that is already installed stays.
    s_factory = factory;
}

void VantleGame::SetInstancePtr(VantleGame* game)
{
    ScopedCriticalSection lock(VantleGameLocal::GetInstanceGuard());
    // The previous object is neither deleted nor told, so whoever made it must still destroy it.
    s_instance = game;
}

// Splits the text at its first two dots and derives the padded text and the single number from the
// parts. For example "2.5.13" gives major 2, minor 50 and patch 13, so the formatted text is
// "0002.50.13" and the number is 20000 + 5000 + 13 = 25013.
void VantleGame::SetVersion(const char* version)
{
    // Parsing below works on this copy, so text beyond 63 characters has no influence on the
    // numbers.
    VantleGameLocal::CopyText(m_versionText, kVersionTextSize, version);
    // The zeros for minor and patch remain when the text has no such part: "7" becomes 7, 0, 0 and
    // the number 70000. The major value is replaced by the parse below.
    m_major = 1;
    m_minor = 0;
    m_patch = 0;
    m_versionSet = true;

    const char* text = m_versionText;
    m_major = VantleGameLocal::ParseLeadingInteger(text);
    const char* firstDot = std::strchr(text, '.');
    if (firstDot != nullptr)
    {
        const char* minorText = firstDot + 1;
        // The parse stops at the second dot by itself, so the minor part need not be cut out
        // first.
        m_minor = VantleGameLocal::ParseLeadingInteger(minorText);
        const char* secondDot = std::strchr(minorText, '.');
        // The length counts characters, not the parsed value, which is what tells "1.2" (minor 20)
        // from "1.02" (minor 2).
        const std::size_t minorLength = secondDot != nullptr ? static_cast<std::size_t>(secondDot - minorText)
                                                             : std::strlen(minorText);
        // "1.2" means 1.20: a one-character part counts in tens.
        if (minorLength == 1)
        {
            // The product is formed in 64 bits and then wrapped; multiplying in i32 could overflow
            // for a large value.
            m_minor = VantleGameLocal::ToI32(static_cast<i64>(m_minor) * VantleGameLocal::kSingleDigitScale);
        }
        if (secondDot != nullptr)
        {
            const char* patchText = secondDot + 1;
            m_patch = VantleGameLocal::ParseLeadingInteger(patchText);
            if (patchText[0] != '\0' && patchText[1] == '\0')
            {
                m_patch = VantleGameLocal::ToI32(static_cast<i64>(m_patch) * VantleGameLocal::kSingleDigitScale);
            }
        }
    }

    // The widths are minimums, not limits. Three i32 values of up to 11 characters plus two dots
    // still fit the buffer.
    std::snprintf(m_formattedVersion, kVersionTextSize, "%04i.%02i.%02i", m_major, m_minor, m_patch);
    // The number orders versions correctly only while minor and patch stay below 100: "1.100"
    // gives 20000, the same as "2.0".
    m_versionNumber = VantleGameLocal::ToI32(static_cast<i64>(m_major) * VantleGameLocal::kMajorWeight +
                                             static_cast<i64>(m_minor) * VantleGameLocal::kMinorWeight + m_patch);
    // Setting a version discards the hardware data, so SetHardware has to be called after
    // SetVersion to last.
    VantleGameLocal::CopyText(m_hardwareName, kHardwareNameSize, VantleGameLocal::kDefaultHardwareName);
    m_fastHardware = false;
}

void VantleGame::SetHardware(const char* name, bool fastHardware)
{
    VantleGameLocal::CopyText(m_hardwareName, kHardwareNameSize, name);
    m_fastHardware = fastHardware;
}

const char* VantleGame::GetHardwareName()
{
    return m_hardwareName;
}

bool VantleGame::IsFastHardware()
{
    return m_fastHardware;
}

bool VantleGame::IsVersionSet()
{
    return m_versionSet;
}

bool VantleGame::RenderAtHalfFrames(const char* deviceName, const char*)
{
    if (deviceName == nullptr)
    {
        return false;
    }
    for (const char* device : VantleGameLocal::kHalfFrameDevices)
    {
        // The whole name must match, case included, so "iPhone 3GS" is not taken for "iPhone 3G".
        if (std::strcmp(deviceName, device) == 0)
        {
            return true;
        }
    }
    return false;
}

float VantleGame::GetFloatParameter()
{
    return VantleGameLocal::kDefaultFloatParameter;
}

bool VantleGame::GetBoolParameter()
{
    return true;
}

const char* VantleGame::GetGameName()
{
    return VantleGameLocal::kDefaultGameName;
}

double VantleGame::GetFrameRate()
{
    return VantleGameLocal::kDefaultFrameRate;
}

void VantleGame::CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath)
{
    // The two base forms call each other; when the call comes back here neither was overridden,
    // and the chain stops instead of recursing without end.
    if (m_forwardingCreateFileSystems)
    {
        return;
    }
    // The flag must be set before the forwarding call, because that call may come straight back
    // here. With neither form overridden, the second entry sees the flag and returns.
    m_forwardingCreateFileSystems = true;
    // The virtual call reaches a game that overrides only the four-argument form, which then
    // receives null as the extra text.
    CreateFileSystems(bundlePath, documentsPath, cachePath, nullptr);
    // Clearing the flag lets a later call forward again.
    m_forwardingCreateFileSystems = false;
}

void VantleGame::CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath,
                                   const char*)
{
    // A game that overrides only the three-argument form is reached here; the fourth argument is
    // dropped.
    CreateFileSystems(bundlePath, documentsPath, cachePath);
}

void VantleGame::TellGameToStart(int)
{
}

void VantleGame::Update(float)
{
}

void VantleGame::Draw(float)
{
}

void VantleGame::OnFramePresented(float)
{
}

void VantleGame::End()
{
}

void VantleGame::UpdateBundleManager(float frameTime)
{
    Bundle::BundleManager::GetInstance()->Update(frameTime);
}

void VantleGame::GetScreenshot(float frameTime, const SmartPtr<Texture2DRenderTarget>& target)
{
    // Without a target nothing is drawn, so Draw is not called either.
    if (!target)
    {
        return;
    }
    const DisplayManager* display = DisplayManager::GetInstance();
    // Black stands in when there is no display manager to supply the clear colour.
    const Colour clearColour = display != nullptr ? display->GetClearColour() : Colour::Black;
    target->BeginRender(_Vector3<float>(1.0f, 1.0f, 1.0f));
    target->Clear(clearColour);
    // Draw has to run between BeginRender and EndRender to land in the target. Update is not
    // called here, so the picture shows the game's present state.
    Draw(frameTime);
    target->EndRender();
}

void VantleGame::OnViewInsetsUpdated(int left, int right, int top, int bottom)
{
    // The parameters arrive as left, right, top, bottom but are stored as left, top, right,
    // bottom. A call with 10, 20, 30, 40 is stored as 10, 30, 20, 40, which the getters' indices
    // rely on.
    m_viewInsets[0] = left;
    m_viewInsets[1] = top;
    m_viewInsets[2] = right;
    m_viewInsets[3] = bottom;
    ComponentScreen::SetViewInsets(VantleRectangleT<float>(static_cast<float>(left), static_cast<float>(top),
                                                           static_cast<float>(right), static_cast<float>(bottom)));
}

const char* VantleGame::GetObbVersionString()
{
    return "";
}

void VantleGame::Paused()
{
}

void VantleGame::UnPaused()
{
}

const char* VantleGame::SelfVersion()
{
    return VantleGameLocal::kBaseVersion;
}

char const* VantleGame::GetCurrentStateName() const
{
    return "";
}

void VantleGame::SaveOnExit()
{
}

void VantleGame::SetLanguage(const char* language)
{
    // At most 31 characters are kept, and null clears the language.
    VantleGameLocal::CopyText(m_language, kLanguageSize, language);
}

i32 VantleGame::DefaultOrientation()
{
    return VantleGameLocal::kDefaultOrientation;
}

void VantleGame::SetSplashTexture(const SmartPtr<Texture>& texture)
{
    // The member holds its reference until another texture replaces it or the game is destroyed.
    m_splashTexture = texture;
}

SmartPtr<Texture> VantleGame::GetSplashTexture()
{
    return m_splashTexture;
}

bool VantleGame::ShouldUpdateInBackground()
{
    return false;
}

void VantleGame::SetGameValue(u32 value)
{
    m_gameValue = value;
}

u32 VantleGame::GetGameValue()
{
    return m_gameValue;
}

void VantleGame::PlayUISoundCue(const char*)
{
}

void VantleGame::OnUIManagerInit()
{
}

GameCore::GameCoreEntity* VantleGame::FindEntity(const AsciiString& path)
{
    return Bundle::BundleManager::GetInstance()->FindEntity(path);
}

GameCore::IGameTask* VantleGame::FindGameTask(const AsciiString&)
{
    return nullptr;
}

// The base has no screen position for an entity, so it reports false and leaves the output as the
// caller passed it.
bool VantleGame::TryGetEntityScreenPos(GameCore::GameCoreEntity*, _Vector2<float>&)
{
    return false;
}

// On false the four transforms are untouched, so callers must not read them as results.
bool VantleGame::TryGetEntityTransforms(GameCore::GameCoreEntity*, UIComponentTransform&, UIComponentTransform&,
                                        UIComponentTransform&, UIComponentTransform&)
{
    return false;
}

bool VantleGame::TryMoveEntity(GameCore::GameCoreEntity*, const _Vector2<float>&)
{
    return false;
}

bool VantleGame::TryMoveEntity(GameCore::GameCoreEntity*, const _Vector3<float>&)
{
    return false;
}

bool VantleGame::TrySetEntityLocalTransform(GameCore::GameCoreEntity*, const UIComponentTransform&)
{
    return false;
}

SmartPtr<GameViewport> VantleGame::CreateGameViewport(const char* name, EditorViewportType::Type type, u32 first,
                                                      u32 second, u32 third)
{
    // The new viewport goes straight into a smart pointer, so the caller receives it already
    // owned.
    return SmartPtr<GameViewport>(new GameViewport(name, type, first, second, third));
}

bool VantleGame::IsEditorDebugDrawEnabled()
{
    return false;
}

bool VantleGame::HandleEditorInput(QuoinUI::Input::InputEventParameters const&)
{
    // False reports the input as not taken; EditorInput passes this answer back to the editor.
    return false;
}

bool VantleGame::IsUIUpdateHookActive()
{
    return false;
}

void VantleGame::ReloadAllEditableTasks(std::string)
{
}

void VantleGame::RefreshAllLiveTasks(std::string)
{
}

bool VantleGame::ShouldDeferEntityDeletes()
{
    return false;
}

} // namespace Vantle

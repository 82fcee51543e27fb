#pragma once

#include "application/VantleGameTypeInfo.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "scene/EditorViewportType.h"

#include <string>

namespace Vantle
{

class AsciiString;
class Texture;
class Texture2DRenderTarget;
class UIComponentTransform;
class GameViewport;

namespace QuoinUI::Input
{
struct InputEventParameters;
}

namespace GameCore
{
class GameCoreEntity;
class IGameTask;
} // namespace GameCore

/// The abstract base of the application object: the one object through which the main loop,
/// the platform shell and engine services reach the game. A game derives from it, provides
/// SystemInit, GameInit and one CreateFileSystems form, and registers its factory.
class VantleGame
{
public:
    /// Makes the one game object.
    typedef VantleGame* (*Factory)();

    /// Sizes of the text buffers, terminating zero included.
    static const u32 kVersionTextSize = 64;
    static const u32 kLanguageSize = 32;
    static const u32 kHardwareNameSize = 64;

    VantleGame();
    virtual ~VantleGame();
    VantleGame(const VantleGame&) = delete;
    VantleGame& operator=(const VantleGame&) = delete;

    /// The game object; the first call makes it through the registered factory (under a
    /// one-time guard). Null when no factory is registered.
    static VantleGame* GetInstancePtr();
    /// Same as GetInstancePtr.
    static VantleGame* GetInstance();
    /// Registers the game's factory (the game registers ReturnsAnInstanceOfThisVantleGame).
    static void SetInstanceFactory(Factory factory);
    /// Installs the game object (not owned); null forgets it, so the next GetInstancePtr asks
    /// the factory again. The shell clears it after deleting the game; tests install their own.
    static void SetInstancePtr(VantleGame* game);
    /// The seed a repeatable run gives the game's random generator (the shell's --seed); the
    /// game's start seeds it from the clock unless one is fixed.
    static void FixRandomSeed(u64 seed);
    static void ClearFixedRandomSeed();
    /// False when no seed is fixed.
    static bool GetFixedRandomSeed(u64& seed);

    /// Copies the version text and derives major, minor, patch and the version number (a
    /// one-character minor or patch counts tenfold); resets the hardware name and flag.
    void SetVersion(const char* version);
    /// Stores the hardware name and the fast-hardware flag.
    void SetHardware(const char* name, bool fastHardware);

    const char* GetVersionText() const { return m_versionText; }
    /// "%04i.%02i.%02i" of major, minor and patch.
    const char* GetFormattedVersion() const { return m_formattedVersion; }
    const char* GetLanguage() const { return m_language; }
    /// major * 10000 + minor * 100 + patch.
    i32 GetVersionNumber() const { return m_versionNumber; }
    i32 GetMajorVersion() const { return m_major; }
    i32 GetMinorVersion() const { return m_minor; }
    i32 GetPatchVersion() const { return m_patch; }
    /// Safe-area insets in pixels.
    i32 GetViewInsetLeft() const { return m_viewInsets[0]; }
    i32 GetViewInsetTop() const { return m_viewInsets[1]; }
    i32 GetViewInsetRight() const { return m_viewInsets[2]; }
    i32 GetViewInsetBottom() const { return m_viewInsets[3]; }
    /// The class's type record.
    VantleGameTypeInfo* GetTypeInfo() const { return m_typeInfo; }

    virtual const char* GetHardwareName();
    virtual bool IsFastHardware();
    virtual bool IsVersionSet();
    /// True for the oldest devices ("iPhone 1G", "iPhone 3G", "iPod Touch 1G"); only the first
    /// text is looked at.
    virtual bool RenderAtHalfFrames(const char* deviceName, const char* unused);
    virtual float GetFloatParameter();
    virtual bool GetBoolParameter();
    /// The name the rendering statistics report for the application.
    virtual const char* GetGameName();
    virtual double GetFrameRate();
    /// Registers the game's file systems. The base forms forward to each other, so a game
    /// overrides at least one; a game that overrides neither gets no file systems.
    virtual void CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath);
    virtual void CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath,
                                   const char* extra);
    virtual void TellGameToStart(int value);
    /// The game's per-frame update with the frame time in seconds.
    virtual void Update(float frameTime);
    /// Draws the game's frame.
    virtual void Draw(float frameTime);
    /// Called after each present.
    virtual void OnFramePresented(float frameTime);
    /// Called once at start-up (with 0 and null).
    virtual void SystemInit(int argc, const char** argv) = 0;
    /// Called once at start-up after the bundle list is loaded (with 0 and null).
    virtual void GameInit(int argc, const char** argv) = 0;
    /// Called at shutdown before the object is deleted.
    virtual void End();
    /// Updates the bundle manager; called before Update each frame.
    virtual void UpdateBundleManager(float frameTime);
    /// Renders one frame of the game into the target.
    virtual void GetScreenshot(float frameTime, const SmartPtr<Texture2DRenderTarget>& target);
    /// Stores the safe-area insets in pixels.
    virtual void OnViewInsetsUpdated(int left, int right, int top, int bottom);
    virtual const char* GetObbVersionString();
    /// Called when the view controller pauses.
    virtual void Paused();
    /// Called when the view controller resumes.
    virtual void UnPaused();
    /// The version the constructor hands to SetVersion.
    virtual const char* SelfVersion();
    /// The name of the state the game is in, for run statistics; empty or null for a game without
    /// states or before its first state.
    virtual char const* GetCurrentStateName() const;
    virtual void SaveOnExit();
    /// Stores the platform's language code.
    virtual void SetLanguage(const char* language);
    /// The orientation the game prefers (landscape right).
    virtual i32 DefaultOrientation();
    virtual void SetSplashTexture(const SmartPtr<Texture>& texture);
    virtual SmartPtr<Texture> GetSplashTexture();
    /// True keeps the game updating while the application is in the background.
    virtual bool ShouldUpdateInBackground();
    virtual void SetGameValue(u32 value);
    virtual u32 GetGameValue();
    /// Plays a UI sound cue by name; the base does nothing.
    virtual void PlayUISoundCue(const char* cueName);
    /// Called by the UI manager during its initialisation.
    virtual void OnUIManagerInit();
    /// The entity at a path below the bundle manager's root, or null.
    virtual GameCore::GameCoreEntity* FindEntity(const AsciiString& path);
    /// The game task of that name, or null.
    virtual GameCore::IGameTask* FindGameTask(const AsciiString& name);
    virtual bool TryGetEntityScreenPos(GameCore::GameCoreEntity* entity, _Vector2<float>& screenPos);
    /// Fills four transforms for the entity; false when the game has none for it.
    virtual bool TryGetEntityTransforms(GameCore::GameCoreEntity* entity, UIComponentTransform& first,
                                        UIComponentTransform& second, UIComponentTransform& third,
                                        UIComponentTransform& fourth);
    virtual bool TryMoveEntity(GameCore::GameCoreEntity* entity, const _Vector2<float>& position);
    virtual bool TryMoveEntity(GameCore::GameCoreEntity* entity, const _Vector3<float>& position);
    virtual bool TrySetEntityLocalTransform(GameCore::GameCoreEntity* entity, const UIComponentTransform& transform);
    /// A new viewport an editor would look through; inert in this system.
    virtual SmartPtr<GameViewport> CreateGameViewport(const char* name, EditorViewportType::Type type, u32 first,
                                                      u32 second, u32 third);
    /// The editor draws its debug layer only when true.
    virtual bool IsEditorDebugDrawEnabled();
    /// The in-game editor offers input its handler did not take here first; true takes it.
    virtual bool HandleEditorInput(QuoinUI::Input::InputEventParameters const& event);
    /// Asked by the UI manager at the start of each update.
    virtual bool IsUIUpdateHookActive();
    virtual void ReloadAllEditableTasks(std::string name);
    virtual void RefreshAllLiveTasks(std::string name);
    /// Entity deletion waits when this or the UI manager asks for it.
    virtual bool ShouldDeferEntityDeletes();

private:
    static VantleGame* s_instance;
    static Factory s_factory;
    static bool s_randomSeedFixed;
    static u64 s_fixedRandomSeed;

    char m_versionText[kVersionTextSize];
    char m_formattedVersion[kVersionTextSize];
    char m_language[kLanguageSize];
    i32 m_versionNumber;
    i32 m_major;
    i32 m_minor;
    i32 m_patch;
    char m_hardwareName[kHardwareNameSize];
    bool m_fastHardware;
    SmartPtr<Texture> m_splashTexture;
    bool m_versionSet;
    u32 m_gameValue;
    /// Left, top, right, bottom.
    i32 m_viewInsets[4];
    VantleGameTypeInfo* m_typeInfo;
    /// Set while the base CreateFileSystems forms forward to each other.
    bool m_forwardingCreateFileSystems;
};

template <>
VantleGameTypeInfo* TypeOf<VantleGame>();

} // namespace Vantle

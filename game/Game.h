#pragma once

#include "application/VantleGame.h"
#include "audio/sound/UISoundPlayer.h"
#include "core/device/Orientation.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "properties/GamePropertyContainer.h"

#include <memory>

/// The game application on the engine base.
class Game : public Vantle::VantleGame
{
public:
    Game();
    ~Game() override;

    float GetFloatParameter() override;
    const char* GetGameName() override;
    /// Ends the application at the end of the update after a quit was requested.
    void Update(float frameTime) override;
    /// Draws the UI's layers in number order.
    void Draw(float frameTime) override;
    void End() override;
    i32 DefaultOrientation() override;
    void SystemInit(int argc, const char** argv) override;
    /// Takes the splash texture over from the base.
    void GameInit(int argc, const char** argv) override;
    void CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath) override;

    /// The launch image handed over by the splash view; empty until GameInit.
    const Vantle::SmartPtr<Vantle::Texture>& GetLaunchTexture() const { return m_splashTexture; }

    /// Orientation query listener: only the landscape orientations are allowed.
    static void AllowOrientation(Vantle::Orientation orientation, bool& allowed);
    /// A link that opened the game: the developer tools hear of it.
    static void AppLaunchedFromUrl(char const* url);

    StateMachine* GetStateMachine() { return &m_stateMachine; }
    /// Null before the first change is processed.
    StateMachine::State* GetCurrentGameState() const { return m_stateMachine.GetCurrentState(); }
    GameCamera* GetGameCamera() const { return m_gameCamera.get(); }
    GameCamera* GetMenuCamera() const { return m_menuCamera.get(); }
    DebugProperties* GetDebugProperties() const { return m_debugProperties.Get(); }

    _Vector3<float> ScreenToUI(_Vector2<float> const& screen) const;
    _Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen) const;
    _Vector2<float> UIToScreen(_Vector3<float> const& ui) const;
    _Vector2<float> UIAbsoluteToScreen(_Vector3<float> const& ui) const;
    _Vector3<float> WorldToUI(_Vector3<float> const& world) const;
    _Vector3<float> WorldMenuToUI(_Vector3<float> const& globe) const;
    _Vector3<float> UIToWorld(_Vector3<float> const& ui) const;
    _Vector3<float> UIAbsoluteToWorld(_Vector3<float> const& ui) const;
    _Vector3<float> UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const;

protected:
    /// When the game starts, after the services and the UI: the concrete game sets up what it
    /// owns.
    virtual void GameStarted() {}

private:
    /// Reads the service configuration, registers the providers and runs the first version
    /// check.
    void InitialiseServices();
    /// Sets the UI up from the project file with the SKU of the screen's shape and shows the
    /// first screen.
    void InitialiseUserInterface();
    /// Reads the game's properties, makes the cameras and loads the debug switches, then
    /// registers the states and asks for the main menu.
    void InitialiseGameFoundation();
    /// Takes the screen size the display reports.
    void UpdateScreenSize();
    void ReleaseGameFoundation();

    Vantle::SmartPtr<Vantle::Texture> m_splashTexture;
    /// The UI's sound effects and music, over the sound manager; installed while the game runs.
    std::unique_ptr<Vantle::UISoundPlayer> m_uiSoundPlayer;
    GameStateMachine m_stateMachine;
    /// The tree "properties/base.xml" fills; the cameras keep their tunables in it.
    _GamePropertyPtr<GamePropertyContainer> m_rootProperties;
    std::unique_ptr<GameCamera> m_gameCamera;
    std::unique_ptr<GameCamera> m_menuCamera;
    _GamePropertyPtr<DebugProperties> m_debugProperties;
};

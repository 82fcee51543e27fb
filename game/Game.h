#pragma once

#include "application/VantleGame.h"
#include "audio/sound/UISoundPlayer.h"
#include "core/device/Orientation.h"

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

private:
    /// Reads the service configuration, registers the providers and runs the first version
    /// check.
    void InitialiseServices();
    /// Sets the UI up from the project file with the SKU of the screen's shape and shows the
    /// first screen.
    void InitialiseUserInterface();

    Vantle::SmartPtr<Vantle::Texture> m_splashTexture;
    /// The UI's sound effects and music, over the sound manager; installed while the game runs.
    std::unique_ptr<Vantle::UISoundPlayer> m_uiSoundPlayer;
};

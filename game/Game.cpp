#include "Game.h"

#include "core/runtime/AppEvents.h"
#include "core/runtime/SystemManager.h"
#include "renderer/Texture.h"

namespace
{
namespace GameLocal
{
const float kFloatParameter = 2.0f;
const char* const kGameName = "Wyrmcrusher";
const i32 kDefaultOrientation = Vantle::ORIENTATION_LANDSCAPE_RIGHT;
} // namespace GameLocal
} // namespace

Game::Game() : m_splashTexture()
{
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Add(&Game::AllowOrientation);
}

Game::~Game()
{
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Remove(&Game::AllowOrientation);
}

float Game::GetFloatParameter()
{
    return GameLocal::kFloatParameter;
}

const char* Game::GetGameName()
{
    return GameLocal::kGameName;
}

void Game::Update(float)
{
    SystemManager* systemManager = SystemManager::GetInstance();
    if (systemManager->GetQuitState() == SystemManager::QUITSTATE_REQUESTED)
    {
        systemManager->QuitGame();
    }
}

void Game::End()
{
    SystemManager::GetInstance()->Destroy();
}

i32 Game::DefaultOrientation()
{
    return GameLocal::kDefaultOrientation;
}

void Game::SystemInit(int, const char**)
{
    SystemManager::GetInstance()->Init();
}

void Game::GameInit(int, const char**)
{
    m_splashTexture = GetSplashTexture();
    SetSplashTexture(Vantle::SmartPtr<Vantle::Texture>());
}

void Game::CreateFileSystems(const char*, const char*, const char*)
{
    // The game's bundle, save and cache file systems are made by its start-up sequence, which
    // this build does not run; until it does the game reads no files of its own.
}

void Game::AllowOrientation(Vantle::Orientation orientation, bool& allowed)
{
    if (orientation != Vantle::ORIENTATION_LANDSCAPE_LEFT && orientation != Vantle::ORIENTATION_LANDSCAPE_RIGHT)
    {
        allowed = false;
    }
}

#pragma once

#include "core/io/FileManager.h"
#include "core/runtime/SystemManager.h"
#include "game/app/Prototype.h"
#include "renderer/DisplayManager.h"

#include <string>

namespace GameStartSupport
{
/// Headless frames of 1/60 s.
const float kFrameTime = 1.0f / 60.0f;
/// More frames than the loading steps take.
const int kMostLoadingFrames = 64;

/// Makes the game's file systems over the built bundle, runs GameInit and then frames until the
/// loading steps have finished or one has stopped start-up; answers the frames run.
inline int StartGame(Prototype& game, std::string const& documents, std::string const& caches)
{
    SystemManager::GetInstance()->Init();
    // The main thread is the render thread, as in the running game: textures made while loading
    // are taken up at once rather than left for a render thread.
    Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
    game.CreateFileSystems(VANTLE_GAME_BUNDLE_DIR, documents.c_str(), caches.c_str());
    game.GameInit(0, nullptr);
    int frames = 0;
    while (!game.IsLoaded() && !SystemManager::GetInstance()->HasFailed() && frames < kMostLoadingFrames)
    {
        game.Update(kFrameTime);
        ++frames;
    }
    return frames;
}
} // namespace GameStartSupport

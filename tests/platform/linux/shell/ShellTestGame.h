#pragma once

#include "application/VantleGame.h"
#include "core/runtime/SystemManager.h"

/// A game object that records what the shell asks of it. Tests install it with SetInstancePtr;
/// the view controller deletes it when it destroys the game.
namespace ShellTestSupport
{
class RecordingGame : public Vantle::VantleGame
{
public:
    void SystemInit(int, const char**) override
    {
        ++m_systemInits;
        SystemManager::GetInstance()->Init();
    }
    void GameInit(int, const char**) override { ++m_gameInits; }
    void CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath) override
    {
        m_bundlePath = bundlePath;
        m_documentsPath = documentsPath;
        m_cachePath = cachePath;
    }
    void Update(float frameTime) override
    {
        ++m_updates;
        m_lastFrameTime = frameTime;
    }
    void Paused() override { ++m_pauses; }
    void UnPaused() override { ++m_resumes; }
    bool ShouldUpdateInBackground() override { return m_updateInBackground; }
    void End() override { ++*m_ends; }

    int m_systemInits = 0;
    int m_gameInits = 0;
    int m_updates = 0;
    int m_pauses = 0;
    int m_resumes = 0;
    float m_lastFrameTime = 0.0f;
    bool m_updateInBackground = false;
    std::string m_bundlePath;
    std::string m_documentsPath;
    std::string m_cachePath;
    /// Counted outside the object, which is deleted by then.
    int* m_ends = &m_endsIfUnwatched;

private:
    int m_endsIfUnwatched = 0;
};
} // namespace ShellTestSupport

/*
 * Runs one display frame as an update step followed by a render step, with a shared flag marking
 * the span between them. The update opens the step and drives the client's update; the render
 * draws, presents and closes it through VantleStepEnd. Each stage checks again that the
 * application is running, since it may stop in between.
 */
#include "core/runtime/Main.h"

#include "core/runtime/IFrameStepClient.h"
#include "core/runtime/ReportingManager.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"

namespace Vantle
{

bool Main::s_insidePrePostStep = false;
IFrameStepClient* Main::s_frameStepClient = nullptr;

bool Main::VantleFrameStepUpdate()
{
    if (s_insidePrePostStep)
    {
        return false;
    }
    // Set before any work, so that an update call made from inside the client's update is turned
    // away.
    s_insidePrePostStep = true;

    float frameTime = 0.0f;
    const bool running = SystemManager::GetInstance()->Update(&frameTime);
    if (running)
    {
        // The clock advances first, so the application's update already sees this frame's time.
        Timing::Update();
        if (s_frameStepClient != nullptr)
        {
            s_frameStepClient->UpdateApplication(frameTime);
        }
    }
    // The step stays open until the end step, whether or not the application still runs.
    return running;
}

void Main::VantleFrameStepRender()
{
    if (!s_insidePrePostStep)
    {
        return;
    }
    SystemManager* systemManager = SystemManager::GetInstance();
    // A quit during this frame's update leaves the frame undrawn and unpresented.
    if (systemManager->IsRunning())
    {
        const float frameTime = systemManager->GetFrameTime();
        VantleRender(frameTime);
        if (s_frameStepClient != nullptr)
        {
            s_frameStepClient->SwapBuffers();
            s_frameStepClient->OnFramePresented(frameTime);
        }
    }
    // Reached even when drawing was skipped, otherwise the next update step would be refused.
    VantleStepEnd();
}

void Main::VantleStepEnd()
{
    if (SystemManager::GetInstance()->IsRunning())
    {
        Profiling::Internal::ReportingManager::PerformEndFrameActions();
    }
    // Cleared outside the running check so that a stopped application still closes its step, and
    // after the reporting, which therefore still counts as inside it.
    s_insidePrePostStep = false;
}

void Main::VantleRender(float frameTime)
{
    // Without a client the frame has nothing to draw, but the step still ends normally.
    if (s_frameStepClient == nullptr)
    {
        return;
    }
    s_frameStepClient->BeginFrame();
    s_frameStepClient->DrawApplication(frameTime);
    s_frameStepClient->EndFrame();
}

bool Main::IsInsideStep()
{
    return s_insidePrePostStep;
}

void Main::SetFrameStepClient(IFrameStepClient* client)
{
    s_frameStepClient = client;
}

IFrameStepClient* Main::GetFrameStepClient()
{
    return s_frameStepClient;
}

} // namespace Vantle

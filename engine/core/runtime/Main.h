#pragma once

namespace Vantle
{

class IFrameStepClient;

/// The steps that the platform shell calls once per display frame, on the main thread: the
/// update step from the view's update callback and, when the view is then drawn, the render
/// step, which ends the step. The steps are not re-entrant.
class Main
{
public:
    /// Takes the frame time, advances the engine clock and updates the application. False when
    /// the application must stop, or when the previous frame's step was never ended (then
    /// nothing else happens).
    static bool VantleFrameStepUpdate();
    /// Renders and presents the frame opened by the last update step (unless the application
    /// stopped meanwhile), then ends the step. Does nothing outside a step.
    static void VantleFrameStepRender();
    /// Ends the frame's step; end-of-frame reporting runs only while the application runs.
    static void VantleStepEnd();
    /// Frame begin, application draw, frame end.
    static void VantleRender(float frameTime);
    /// True from an update step until the end step of the same frame.
    static bool IsInsideStep();

    /// Registers what the steps drive (not owned; null for nothing). The application layer
    /// registers itself; tests register stand-ins.
    static void SetFrameStepClient(IFrameStepClient* client);
    static IFrameStepClient* GetFrameStepClient();

private:
    static bool s_insidePrePostStep;
    static IFrameStepClient* s_frameStepClient;
};

} // namespace Vantle

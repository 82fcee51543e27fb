/*
 * Translates between platform and engine orientations and puts orientation questions and changes
 * to the listeners held by AppEvents. The three queries go through Ask, which dispatches one
 * orientation with a starting answer that listeners may alter. The two Send functions convert both
 * orientations to engine form before dispatching them.
 */
#include "platform/linux/shell/OrientationSupport.h"

#include "core/runtime/AppEvents.h"

namespace
{
namespace OrientationSupportLocal
{
// The order in which the listeners are asked.
const Vantle::Orientation kQueryOrder[] = {Vantle::ORIENTATION_LANDSCAPE_LEFT, Vantle::ORIENTATION_LANDSCAPE_RIGHT,
                                           Vantle::ORIENTATION_PORTRAIT, Vantle::ORIENTATION_PORTRAIT_UPSIDE_DOWN};
// Each bit is 1 shifted left by the InterfaceOrientation number: portrait is 1, giving 2, and
// landscape left is 4, giving 16. The two sets of values must stay in step.
const unsigned int kMaskPortrait = 2;
const unsigned int kMaskPortraitUpsideDown = 4;
const unsigned int kMaskLandscapeLeft = 16;
const unsigned int kMaskLandscapeRight = 8;

bool Ask(Vantle::Orientation orientation, bool startingAnswer)
{
    // With no listener the starting answer comes back unchanged, so the caller's choice of it is
    // the default.
    bool allowed = startingAnswer;
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Dispatch(orientation, allowed);
    return allowed;
}
} // namespace OrientationSupportLocal
} // namespace

namespace Vantle
{

Orientation EngineOrientationOf(int interfaceOrientation)
{
    switch (interfaceOrientation)
    {
    case INTERFACEORIENTATION_PORTRAIT:
        return ORIENTATION_PORTRAIT;
    case INTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN:
        return ORIENTATION_PORTRAIT_UPSIDE_DOWN;
    case INTERFACEORIENTATION_LANDSCAPE_RIGHT:
        return ORIENTATION_LANDSCAPE_RIGHT;
    // Landscape left itself (4) also arrives here, along with unknown numbers.
    default:
        return ORIENTATION_LANDSCAPE_LEFT;
    }
}

unsigned int OrientationMaskBitOf(Orientation orientation)
{
    using namespace OrientationSupportLocal;
    switch (orientation)
    {
    case ORIENTATION_PORTRAIT:
        return kMaskPortrait;
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        return kMaskPortraitUpsideDown;
    case ORIENTATION_LANDSCAPE_LEFT:
        return kMaskLandscapeLeft;
    // Any other value becomes landscape right here, whereas EngineOrientationOf falls back to
    // landscape left.
    default:
        return kMaskLandscapeRight;
    }
}

bool IsOrientationSupported(Orientation orientation)
{
    return OrientationSupportLocal::Ask(orientation, true);
}

bool AreAnyOrientationsSupported()
{
    // Every listener hears every question, so all four are asked even after a yes.
    bool any = false;
    for (Orientation orientation : OrientationSupportLocal::kQueryOrder)
    {
        // Ask stands to the left of ||; the other way round, a first yes would short-circuit the
        // remaining questions.
        any = OrientationSupportLocal::Ask(orientation, true) || any;
    }
    return any;
}

unsigned int GetSupportedOrientations()
{
    unsigned int mask = 0;
    for (Orientation orientation : OrientationSupportLocal::kQueryOrder)
    {
        const bool landscape = orientation == ORIENTATION_LANDSCAPE_LEFT || orientation == ORIENTATION_LANDSCAPE_RIGHT;
        // Landscapes start as allowed and portraits as refused, so a portrait needs a listener's
        // yes to enter the mask: without listeners it is 16 | 8 = 24. IsOrientationSupported
        // starts from true for portraits too, so the two can differ.
        if (OrientationSupportLocal::Ask(orientation, landscape))
        {
            mask |= OrientationMaskBitOf(orientation);
        }
    }
    return mask;
}

void SendOrientationWillChange(int newInterfaceOrientation, int currentInterfaceOrientation, double duration)
{
    // The new orientation goes first, then the current one.
    AppEvents::GetInstance()->GetOrientationWillChangeList().Dispatch(
        EngineOrientationOf(newInterfaceOrientation), EngineOrientationOf(currentInterfaceOrientation),
        static_cast<float>(duration));
}

void SendOrientationDidChange(int currentInterfaceOrientation, int previousInterfaceOrientation)
{
    AppEvents::GetInstance()->GetOrientationDidChangeList().Dispatch(EngineOrientationOf(currentInterfaceOrientation),
                                                                     EngineOrientationOf(previousInterfaceOrientation));
}

} // namespace Vantle

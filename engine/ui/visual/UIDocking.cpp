#include "ui/visual/UIDocking.h"

#include "core/math/DegreeAngle.h"

#include <cmath>

namespace Vantle
{
namespace QuoinUI
{

static const float kFullTurn = 360.0f;
static const float kRightAngles[] = {0.0f, 90.0f, 180.0f, 270.0f};

UIDocking::LayoutPass UIDocking::s_layoutPass = nullptr;

void UIDocking::LayoutComponent(Component* parent)
{
    if (s_layoutPass != nullptr && parent != nullptr)
        s_layoutPass(parent);
}

void UIDocking::SetLayoutPass(LayoutPass pass)
{
    s_layoutPass = pass;
}

float UIDocking::GetSafeRotation(float angleDegrees)
{
    // A non-finite angle would never leave the range loops; it snaps to no rotation.
    if (!std::isfinite(angleDegrees))
        return 0.0f;
    float angle = std::fmod(angleDegrees, kFullTurn);
    if (angle < 0.0f)
        angle += kFullTurn;
    float best = kRightAngles[0];
    float bestDelta = std::fabs(DegreeAngle::SmallestDelta(best, angle));
    for (float candidate : kRightAngles)
    {
        float delta = std::fabs(DegreeAngle::SmallestDelta(candidate, angle));
        if (delta < bestDelta)
        {
            best = candidate;
            bestDelta = delta;
        }
    }
    return best;
}

} // namespace QuoinUI
} // namespace Vantle

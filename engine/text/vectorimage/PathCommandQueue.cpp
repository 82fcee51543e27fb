/*
 * Records a path as a list of command bytes beside one flat list of floats, and keeps its bounding
 * box up to date as segments arrive. A segment starts at the end point of the one before, read
 * from the tail of the floats, so its box is joined before its own numbers are appended. Curve and
 * arc boxes start from the two end points and widen to the extremes inside the segment. Replay
 * walks both lists in step and passes the commands on in their original order.
 */
#include "text/vectorimage/PathCommandQueue.h"

#include "text/vectorimage/Bounds.h"

#include <cmath>

namespace Vantle
{
namespace VectorImageDOM
{
namespace
{
namespace PathCommandQueueLocal
{
const double kPi = 3.14159265358979323846;
const double kTwoPi = 2 * kPi;

// Numbers each command byte owns, indexed by the byte.
const unsigned kNumberCounts[] = {2, 2, 4, 6, 7, 0, 0};
const unsigned kCommandKinds = sizeof(kNumberCounts) / sizeof(kNumberCounts[0]);

// Per axis: the value of the curve at each inner extreme, taken into [low, high].
void TakeIn(double value, float& low, float& high)
{
    // fmin and fmax return the other operand when one is NaN, so a NaN value leaves the box as it
    // was.
    low = std::fmin(low, static_cast<float>(value));
    high = std::fmax(high, static_cast<float>(value));
}

// The extreme is where the derivative is 0, at t = (p0 - p1) / (p0 - 2·p1 + p2). For 0, 10, 0 that
// is -10 / -20 = 0.5, where the curve reaches 5, so the box stops well short of the control point.
void QuadraticAxis(double p0, double p1, double p2, float& low, float& high)
{
    const double denominator = p0 - 2 * p1 + p2;
    // Evenly spaced values change linearly along the axis, so the end points already bound them.
    if (denominator == 0)
    {
        return;
    }
    const double t = (p0 - p1) / denominator;
    if (t > 0 && t < 1)
    {
        const double u = 1 - t;
        TakeIn(u * u * p0 + 2 * t * u * p1 + t * t * p2, low, high);
    }
}

// Setting the derivative to 0 gives a·t² - 2·b·t + (p0 - p1) = 0, whose roots are (b ± root) / a.
// For 0, 3, -3, 0: a = -18, b = -9, the discriminant is 27, and t is about 0.21 and 0.79.
void CubicAxis(double p0, double p1, double p2, double p3, float& low, float& high)
{
    const double a = p0 - 3 * p1 + 3 * p2 - p3;
    const double b = p0 - 2 * p1 + p2;
    auto takeInAt = [&](double t) {
        // Roots outside this range lie on the curve's extension, not on the drawn part.
        if (t > 0 && t < 1)
        {
            const double u = 1 - t;
            TakeIn(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3, low, high);
        }
    };
    if (a == 0)
    {
        // The derivative is linear then, with its one root where 2·b·t = p0 - p1. Every curve
        // symmetric along an axis (an arch such as 0, 10, 10, 0) is of this kind, so leaving
        // its extreme out would cut the top off the box.
        if (b != 0)
        {
            takeInAt((p0 - p1) / (2 * b));
        }
        return;
    }
    const double discriminant = p2 * p2 + p0 * (p3 - p2) + p1 * (p1 - p2 - p3);
    // No real root means no turning point on this axis, so the ends suffice; the negated test also
    // stops a NaN here.
    if (!(discriminant >= 0))
    {
        return;
    }
    const double root = std::sqrt(discriminant);
    takeInAt((b - root) / a);
    takeInAt((b + root) / a);
}

// True when angle t lies on the arc that starts at `start` and turns by `sweep` radians.
bool OnArc(double t, double start, double sweep)
{
    // Measured in the direction of the turn, then brought into one full circle, as fmod keeps the
    // sign. With start 3, sweep 1 and t = -3, turned is -6, becomes about 0.28, and so lies on the
    // arc.
    double turned = sweep >= 0 ? t - start : start - t;
    turned = std::fmod(turned, kTwoPi);
    if (turned < 0)
    {
        turned += kTwoPi;
    }
    return turned <= std::fabs(sweep);
}

double AngleOf(double ux, double uy)
{
    return std::atan2(uy, ux);
}
} // namespace PathCommandQueueLocal
} // namespace

using namespace PathCommandQueueLocal;

_Vector2<float> PathCommandQueue::PreviousPoint() const
{
    // A path that does not start with a move starts from the origin.
    const size_t count = m_numbers.size();
    if (count < 2)
    {
        return _Vector2<float>(0, 0);
    }
    // This relies on every command that owns numbers storing its end point last.
    return _Vector2<float>(m_numbers[count - 2], m_numbers[count - 1]);
}

// The count of numbers must match the command's entry in kNumberCounts, or Replay reads all later
// commands out of step.
void PathCommandQueue::Append(Command command, std::initializer_list<float> numbers)
{
    m_commands.push_back(command);
    m_numbers.insert(m_numbers.end(), numbers);
}

void PathCommandQueue::MoveTo(_Vector2<float> point)
{
    // A move leaves the box alone; its point counts once a segment starts from it.
    Append(PATHCOMMAND_MOVETO, {point.x, point.y});
}

void PathCommandQueue::LineTo(_Vector2<float> point)
{
    Bounds::Join(m_bounds, Bounds::OfPoints(PreviousPoint(), point));
    Append(PATHCOMMAND_LINETO, {point.x, point.y});
}

void PathCommandQueue::BezierCurveTo(_Vector2<float> control, _Vector2<float> end)
{
    Bounds::Join(m_bounds, BezierCurveBBox(PreviousPoint(), control, end));
    Append(PATHCOMMAND_QUADRATIC, {control.x, control.y, end.x, end.y});
}

void PathCommandQueue::BezierCurveTo(_Vector2<float> control1, _Vector2<float> control2, _Vector2<float> end)
{
    Bounds::Join(m_bounds, BezierCurveBBox(PreviousPoint(), control1, control2, end));
    Append(PATHCOMMAND_CUBIC, {control1.x, control1.y, control2.x, control2.y, end.x, end.y});
}

void PathCommandQueue::EllipseTo(_Vector2<float> radii, float angle, bool largeArc, bool sweep, _Vector2<float> end)
{
    Bounds::Join(m_bounds, EllipseBBox(PreviousPoint(), radii, angle, largeArc, sweep, end));
    // The flags travel as 1 or 0 among the floats, and Replay turns them back with a test against
    // 0.
    Append(PATHCOMMAND_ELLIPSETO,
           {radii.x, radii.y, angle, largeArc ? 1.0f : 0.0f, sweep ? 1.0f : 0.0f, end.x, end.y});
}

void PathCommandQueue::ClosePath()
{
    m_commands.push_back(PATHCOMMAND_CLOSEPATH);
}

void PathCommandQueue::EndPath()
{
    m_commands.push_back(PATHCOMMAND_ENDPATH);
}

void PathCommandQueue::Replay(IPathAcceptor& acceptor) const
{
    size_t next = 0;
    for (u8 command : m_commands)
    {
        // The byte is checked before it indexes the table. Too few remaining numbers end the whole
        // replay, and since next never passes the size, the subtraction cannot wrap.
        if (command >= kCommandKinds || m_numbers.size() - next < kNumberCounts[command])
        {
            return;
        }
        float const* n = m_numbers.data() + next;
        next += kNumberCounts[command];
        switch (command)
        {
        case PATHCOMMAND_MOVETO:
            acceptor.MoveTo(_Vector2<float>(n[0], n[1]));
            break;
        case PATHCOMMAND_LINETO:
            acceptor.LineTo(_Vector2<float>(n[0], n[1]));
            break;
        case PATHCOMMAND_QUADRATIC:
            acceptor.BezierCurveTo(_Vector2<float>(n[0], n[1]), _Vector2<float>(n[2], n[3]));
            break;
        case PATHCOMMAND_CUBIC:
            acceptor.BezierCurveTo(_Vector2<float>(n[0], n[1]), _Vector2<float>(n[2], n[3]), _Vector2<float>(n[4], n[5]));
            break;
        case PATHCOMMAND_ELLIPSETO:
            acceptor.EllipseTo(_Vector2<float>(n[0], n[1]), n[2], n[3] != 0, n[4] != 0, _Vector2<float>(n[5], n[6]));
            break;
        case PATHCOMMAND_CLOSEPATH:
            acceptor.ClosePath();
            break;
        default:
            acceptor.EndPath();
            break;
        }
    }
}

VantleRectangleT<float> PathCommandQueue::BezierCurveBBox(_Vector2<float> start, _Vector2<float> control,
                                                          _Vector2<float> end)
{
    VantleRectangleT<float> box = Bounds::OfPoints(start, end);
    QuadraticAxis(start.x, control.x, end.x, box.left, box.right);
    QuadraticAxis(start.y, control.y, end.y, box.top, box.bottom);
    return box;
}

VantleRectangleT<float> PathCommandQueue::BezierCurveBBox(_Vector2<float> start, _Vector2<float> control1,
                                                          _Vector2<float> control2, _Vector2<float> end)
{
    VantleRectangleT<float> box = Bounds::OfPoints(start, end);
    CubicAxis(start.x, control1.x, control2.x, end.x, box.left, box.right);
    CubicAxis(start.y, control1.y, control2.y, end.y, box.top, box.bottom);
    return box;
}

VantleRectangleT<float> PathCommandQueue::EllipseBBox(_Vector2<float> start, _Vector2<float> radii, float angle,
                                                      bool largeArc, bool sweep, _Vector2<float> end)
{
    VantleRectangleT<float> box = Bounds::OfPoints(start, end);
    double rx = std::fabs(radii.x);
    double ry = std::fabs(radii.y);
    // A zero radius flattens the arc to the straight line between its ends, and would divide by
    // zero below.
    if (rx == 0 || ry == 0)
    {
        return box;
    }
    // Endpoint to centre form: the start and end in the ellipse's own frame, relative to their
    // midpoint.
    const double cosPhi = std::cos(angle);
    const double sinPhi = std::sin(angle);
    const double hx = (double(start.x) - end.x) / 2;
    const double hy = (double(start.y) - end.y) / 2;
    const double x1 = cosPhi * hx + sinPhi * hy;
    const double y1 = -sinPhi * hx + cosPhi * hy;
    // With coinciding ends the denominator of the centre formula would be 0.
    if (x1 == 0 && y1 == 0)
    {
        return box;
    }
    double cx1 = 0;
    double cy1 = 0;
    // Above 1 when the ends lie too far apart for the radii. With both radii 5 and ends 20 apart,
    // lambda is 100 / 25 = 4, so the radii double to 10 and the centre stays at the midpoint.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1)
    {
        // Radii too small to join the ends grow, keeping their ratio, until they just do.
        const double scale = std::sqrt(lambda);
        rx *= scale;
        ry *= scale;
    }
    else
    {
        const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // For a circle of radius 5 with ends 6 apart this is sqrt(400 / 225) = 4/3, which puts the
        // centre 4 from the chord. The clamp keeps rounding from passing a negative value to the
        // root.
        double coefficient = std::sqrt(std::fmax(0.0, numerator / denominator));
        // Two centres fit, mirrored across the chord; the flags pick one through the sign.
        if (largeArc == sweep)
        {
            coefficient = -coefficient;
        }
        cx1 = coefficient * rx * y1 / ry;
        cy1 = -coefficient * ry * x1 / rx;
    }
    // Back to the path's own axes: rotate by the angle, then add the midpoint.
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (double(start.x) + end.x) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (double(start.y) + end.y) / 2;
    const double theta1 = AngleOf((x1 - cx1) / rx, (y1 - cy1) / ry);
    const double theta2 = AngleOf((-x1 - cx1) / rx, (-y1 - cy1) / ry);
    double turn = theta2 - theta1;
    // The raw difference may run the wrong way round. With theta1 = 3, theta2 = -3 and sweep set,
    // -6 becomes about 0.28.
    if (sweep && turn < 0)
    {
        turn += kTwoPi;
    }
    else if (!sweep && turn > 0)
    {
        turn -= kTwoPi;
    }
    // The ellipse's x extremes and y extremes in its parameter t, each with its opposite.
    const double tx = std::atan2(-ry * sinPhi, rx * cosPhi);
    const double ty = std::atan2(ry * cosPhi, rx * sinPhi);
    for (double t : {tx, tx + kPi, ty, ty + kPi})
    {
        // An extreme of the full ellipse that the arc does not reach would make the box too large.
        if (!OnArc(t, theta1, turn))
        {
            continue;
        }
        const double x = cx + rx * cosPhi * std::cos(t) - ry * sinPhi * std::sin(t);
        const double y = cy + rx * sinPhi * std::cos(t) + ry * cosPhi * std::sin(t);
        TakeIn(x, box.left, box.right);
        TakeIn(y, box.top, box.bottom);
    }
    return box;
}

} // namespace VectorImageDOM
} // namespace Vantle

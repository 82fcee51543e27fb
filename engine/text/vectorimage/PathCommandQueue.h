#pragma once

#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "text/vectorimage/IPathAcceptor.h"

#include <vector>

namespace Vantle
{
namespace VectorImageDOM
{

/// A recorded path: one byte per command, the commands' numbers in one array, and the bounds
/// box of its segments (stroke widths aside).
class PathCommandQueue : public IPathAcceptor
{
public:
    /// Command bytes; the numbers each one owns are listed with it.
    enum Command : u8
    {
        PATHCOMMAND_MOVETO = 0,    ///< x, y
        PATHCOMMAND_LINETO = 1,    ///< x, y
        PATHCOMMAND_QUADRATIC = 2, ///< control x, y; end x, y
        PATHCOMMAND_CUBIC = 3,     ///< control 1 x, y; control 2 x, y; end x, y
        PATHCOMMAND_ELLIPSETO = 4, ///< rx, ry, angle (radians), large arc, sweep (1 or 0), end x, y
        PATHCOMMAND_CLOSEPATH = 5,
        PATHCOMMAND_ENDPATH = 6,
    };

    void MoveTo(_Vector2<float> point) override;
    void LineTo(_Vector2<float> point) override;
    void BezierCurveTo(_Vector2<float> control, _Vector2<float> end) override;
    void BezierCurveTo(_Vector2<float> control1, _Vector2<float> control2, _Vector2<float> end) override;
    void EllipseTo(_Vector2<float> radii, float angle, bool largeArc, bool sweep, _Vector2<float> end) override;
    void ClosePath() override;
    void EndPath() override;

    /// Sends the recorded commands to another acceptor, in order.
    void Replay(IPathAcceptor& acceptor) const;

    VantleRectangleT<float> const& GetBounds() const { return m_bounds; }
    std::vector<u8> const& GetCommands() const { return m_commands; }
    std::vector<float> const& GetNumbers() const { return m_numbers; }

    /// Box of a quadratic segment.
    static VantleRectangleT<float> BezierCurveBBox(_Vector2<float> start, _Vector2<float> control, _Vector2<float> end);
    /// Box of a cubic segment.
    static VantleRectangleT<float> BezierCurveBBox(_Vector2<float> start, _Vector2<float> control1,
                                                   _Vector2<float> control2, _Vector2<float> end);
    /// Box of an SVG elliptical arc segment.
    static VantleRectangleT<float> EllipseBBox(_Vector2<float> start, _Vector2<float> radii, float angle, bool largeArc,
                                               bool sweep, _Vector2<float> end);

private:
    /// The end of the segment or move before the next one; (0, 0) before any.
    _Vector2<float> PreviousPoint() const;
    void Append(Command command, std::initializer_list<float> numbers);

    std::vector<u8> m_commands;
    std::vector<float> m_numbers;
    VantleRectangleT<float> m_bounds;
};

} // namespace VectorImageDOM
} // namespace Vantle

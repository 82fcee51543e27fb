/*
 * Makes and grows axis-aligned boxes by taking the smaller or larger of two edge values. The
 * all-zero box stands for emptiness, so a join tests for it first, while a point is taken in with
 * no such test.
 */
#include "text/vectorimage/Bounds.h"

#include <algorithm>

namespace Vantle
{
namespace VectorImageDOM
{
namespace Bounds
{

bool IsNone(Box const& box)
{
    return box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0;
}

Box OfPoints(_Vector2<float> p, _Vector2<float> q)
{
    return Box(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
}

void Join(Box& into, Box const& box)
{
    if (IsNone(box))
    {
        return;
    }
    // Otherwise a first box spanning 10 to 20 would come out as 0 to 20.
    if (IsNone(into))
    {
        into = box;
        return;
    }
    into.left = std::min(into.left, box.left);
    into.top = std::min(into.top, box.top);
    into.right = std::max(into.right, box.right);
    into.bottom = std::max(into.bottom, box.bottom);
}

void Extend(Box& box, _Vector2<float> p)
{
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
}

} // namespace Bounds
} // namespace VectorImageDOM
} // namespace Vantle

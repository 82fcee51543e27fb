#pragma once

#include "core/math/Colour.h"

#include <cstddef>

namespace Vantle
{

/// One vertex of the immediate meshes, in the layout handed to GL: twelve floats, 48 bytes.
/// Colour channels run 0 to 255, not 0 to 1.
struct QUADCUSTOMVERTEX
{
    float x;
    float y;
    float z;
    float nx;
    float ny;
    float nz;
    float r;
    float g;
    float b;
    float a;
    float u;
    float v;
};

static_assert(sizeof(QUADCUSTOMVERTEX) == 48, "the GL attribute layout expects 48-byte vertices");
static_assert(offsetof(QUADCUSTOMVERTEX, nx) == 12 && offsetof(QUADCUSTOMVERTEX, r) == 24 &&
                  offsetof(QUADCUSTOMVERTEX, u) == 40,
              "the GL attribute offsets expect normal at 12, colour at 24 and uv at 40");

/// A vertex at (x, y, z) with a zero normal, in the colour, at texture coordinates (u, v).
inline QUADCUSTOMVERTEX ColouredVertex(float x, float y, float z, Colour colour, float u = 0.0f, float v = 0.0f)
{
    return QUADCUSTOMVERTEX{x,
                            y,
                            z,
                            0.0f,
                            0.0f,
                            0.0f,
                            static_cast<float>(colour.GetRed()),
                            static_cast<float>(colour.GetGreen()),
                            static_cast<float>(colour.GetBlue()),
                            static_cast<float>(colour.GetAlpha()),
                            u,
                            v};
}

} // namespace Vantle

#pragma once

namespace Vantle
{

// One vertex of the 2D batches: twelve floats whose order the GL attribute layout relies on
// (position at byte 0, texture coordinate at 12, colour at 20, normal at 36; 48 bytes).
// The colour channels run 0 to 255, not 0 to 1. In 2D drawing the normal is no lighting normal:
// effects use it to carry per-draw constants.
class VertBatchVertex
{
public:
    float x;
    float y;
    float z;
    float u;
    float v;
    float r;
    float g;
    float b;
    float a;
    float nx;
    float ny;
    float nz;
};

static_assert(sizeof(VertBatchVertex) == 48, "the GL attribute layout expects 48-byte vertices");

} // namespace Vantle

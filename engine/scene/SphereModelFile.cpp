/*
 * Builds a sphere by computing one grid of points and then copying them out triangle by triangle,
 * since the mesh carries no index list. The count check comes first because the angle steps divide
 * by each count less one. The face list is made last, once all vertices are in the mesh.
 */
#include "scene/SphereModelFile.h"

#include <cmath>

namespace
{
namespace SphereModelFileLocal
{
using Vertex = Vantle::BinModelFile::BinModelFileMesh::Vertex;

const unsigned kMinimumCount = 2;
const double kPi = 3.14159265358979323846;
const float kOpaqueWhite = 255.0f;

// Ring 0 is the bottom pole, because h equals minus the cosine of phi, and the last ring is the
// top one. The last segment completes a full turn, so it lands on segment 0. Radius scales only
// the position; the normal keeps unit length.
Vertex GridVertex(float radius, unsigned ring, unsigned segment, float ringStep, float segmentStep)
{
    // The steps are single precision; the angles and their sines and cosines double.
    double const phi = double(ring) * kPi * double(ringStep);
    double const theta = double(segment) * 2.0 * kPi * double(segmentStep);
    double const s = std::sin(phi);
    double const h = std::sin(phi - kPi / 2.0);
    Vertex vertex;
    vertex.normal = _Vector3<float>(float(s * std::cos(theta)), float(h), float(s * std::sin(theta)));
    vertex.position = _Vector3<float>(float(s * std::cos(theta) * radius), float(h * radius),
                                      float(s * std::sin(theta) * radius));
    // Parity makes a texture span one grid step and run mirrored over the next.
    vertex.u = float(segment % 2);
    vertex.v = float(ring % 2);
    vertex.r = kOpaqueWhite;
    vertex.g = kOpaqueWhite;
    vertex.b = kOpaqueWhite;
    vertex.a = kOpaqueWhite;
    return vertex;
}
} // namespace SphereModelFileLocal
} // namespace

namespace Vantle
{

BinModelFile* CreateSphereModelFile(float radius, unsigned rings, unsigned segments)
{
    using namespace SphereModelFileLocal;
    // Fewer would divide by zero in the angle steps.
    if (rings < kMinimumCount || segments < kMinimumCount)
    {
        return nullptr;
    }
    float const ringStep = 1.0f / float(rings - 1);
    float const segmentStep = 1.0f / float(segments - 1);
    std::vector<Vertex> grid;
    grid.reserve(std::size_t(rings) * segments);
    for (unsigned r = 0; r < rings; ++r)
    {
        for (unsigned k = 0; k < segments; ++k)
        {
            grid.push_back(GridVertex(radius, r, k, ringStep, segmentStep));
        }
    }
    BinModelFile* model = new BinModelFile(AsciiString("CodeGenSphere"));
    BinModelFile::BinModelFileMesh* mesh = model->AddMesh();
    std::vector<Vertex>& vertices = mesh->m_vertices;
    // Each band holds segments quads of six vertices: 3 rings and 4 segments need 2 x 4 x 6 = 48.
    vertices.reserve(std::size_t(rings - 1) * segments * 6);
    auto triangle = [&grid, &vertices](std::size_t a, std::size_t b, std::size_t c) {
        vertices.push_back(grid[a]);
        vertices.push_back(grid[b]);
        vertices.push_back(grid[c]);
    };
    std::size_t const B = segments;
    for (std::size_t j = 0; j + 1 < rings; ++j)
    {
        for (std::size_t l = 0; l + 1 < segments; ++l)
        {
            std::size_t const g = j * B + l;
            // With 4 segments, g = 1 gives triangles 1, 6, 2 and 1, 5, 6. The closing quad keeps
            // the same winding.
            triangle(g, g + B + 1, g + 1);
            triangle(g, g + B, g + B + 1);
        }
        // The closing quad joins the band's last column to its first.
        std::size_t const c = j * B + B - 1;
        triangle(c, (j + 1) * B, j * B);
        triangle(c, c + B, (j + 1) * B);
    }
    mesh->CreateSortedFaceList();
    return model;
}

} // namespace Vantle

#pragma once

#include <string>
#include <vector>

namespace Vantle
{

/// Reads the meshes of a Wavefront OBJ text as non-indexed triangle lists. It takes "v" (with
/// an optional red, green, blue 0 to 1 after the position), "vt", "vn", "f" (polygons are split
/// into fans; negative indices count back from the end), "o" and "g" (start a mesh) and
/// "usemtl" (the mesh's material; a change of material after faces starts a mesh of its own).
/// Other statements are skipped.
class ObjMeshReader
{
public:
    /// A vertex as the model file stores it: position, normal, u, v (from the picture's bottom),
    /// red, green, blue, alpha (0 to 255, as the shaders expect vertex colours).
    struct Vertex
    {
        float values[12];
    };

    struct Mesh
    {
        std::string name;
        std::string material;
        /// Three per triangle.
        std::vector<Vertex> vertices;
    };

    /// The meshes with at least one triangle, in the order they start. False, with error naming
    /// the line, for a number that does not parse or an index that names no element.
    static bool Read(std::string const& text, std::vector<Mesh>& meshes, std::string& error);
};

} // namespace Vantle

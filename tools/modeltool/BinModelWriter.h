#pragma once

#include "core/base/Types.h"
#include "tools/modeltool/ObjMeshReader.h"

#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Vantle
{

class ModelFileWriter;

/// Writes a static model file (".binmodel") from triangle meshes and a JSON description of their
/// materials and scene matrices:
///
///     { "materials": { "NAME": { "diffuseTexture": "textures/a.tex", "diffuse": [r, g, b],
///         "ambient": [...], "specular": [...], "ambientLevel": 100, "specularLevel": 0,
///         "glossLevel": 2200, "opacity": 100, "selfIllumination": 0, "reflectLevel": 0,
///         "textureAlpha": false, "twoSided": false, "data": { "f_U_uvScrollMod": 0.25 } } },
///       "meshes": { "NAME": { "matrix": [12 numbers: three basis rows, then the translation] } } }
///
/// Colours are 0 to 255 and levels in percent, as the file stores them; "data" becomes the
/// mesh's material data block, which also names the material ("s_Matname") unless it does so itself. A mesh takes the material its OBJ group uses. Meshes with more
/// vertices than the engine takes in one mesh are split, the parts named NAME.1, NAME.2 and so on.
class BinModelWriter
{
public:
    /// Vertices one written mesh holds at most: whole triangles within the engine's limit.
    static constexpr u32 kMaxVerticesPerMesh = 65535 / 3 * 3;

    /// The file's bytes, or false with error set for a description the file cannot hold.
    static bool Write(std::vector<ObjMeshReader::Mesh> const& meshes, Json::Value const& description,
                      std::vector<u8>& bytes, std::string& error);
    /// One mesh record (name, material, faces, vertices first..first + count - 1, scene matrix),
    /// as skinned model files share it; false with error set for a description it cannot hold.
    static bool WriteMeshRecord(ModelFileWriter& writer, std::string const& name, ObjMeshReader::Mesh const& mesh,
                                std::size_t first, std::size_t count, Json::Value const& description,
                                std::string& error);
};

} // namespace Vantle

#pragma once

#include "core/base/Types.h"
#include "tools/modeltool/ObjMeshReader.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace Vantle
{

/// Writes a skinned model file from triangle meshes and a JSON description: the static model's
/// "materials" and "meshes" (see BinModelWriter), a skeleton, and each mesh's skinning:
///
///     { "bones": [ { "name": "Neck", "parent": "-sceneroot-", "position": [0, 0, 0] },
///                  { "name": "Head", "parent": "Neck", "position": [0, 0, -1] } ],
///       "meshes": { "body": { "bone": "Neck" },
///                   "joint": { "blend": { "from": "Neck", "to": "Head", "axis": 2, "start": -0.5, "end": -1 } } } }
///
/// A bone's "position" is where it rests in model space (its bind matrix translates there, its
/// inverse bind matrix back). A mesh with "bone" moves rigidly with that bone; with "blend" each
/// vertex is weighted between two bones by its coordinate on the axis (0 x, 1 y, 2 z): all "from"
/// at "start", all "to" at "end", linear between. A mesh without either gets a bone of its own
/// name when loaded.
class SkinModelWriter
{
public:
    /// The file's bytes, or false with error set for a description the file cannot hold.
    static bool Write(std::vector<ObjMeshReader::Mesh> const& meshes, Json::Value const& description,
                      std::vector<u8>& bytes, std::string& error);
};

} // namespace Vantle

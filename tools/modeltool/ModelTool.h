#pragma once

#include <iosfwd>

namespace Vantle
{

/// The command line of `modeltool`: writes static model files from OBJ meshes with a JSON
/// description of their materials, animation data files from JSON, and prints what a model or
/// animation file holds as the engine reads it.
class ModelTool
{
public:
    /// Runs one command; returns the process exit code. Results go to `out`, errors to `err`.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace Vantle

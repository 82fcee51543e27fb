#pragma once

#include "core/base/Types.h"

#include <json/value.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace Vantle
{

/// The command line of `lightmaptool`: paints a sky description into an angular-map light probe
/// of one hemisphere (the image the scene's spherical-harmonics lighting and reflections read)
/// and writes it as a ".tex" file.
class LightmapTool
{
public:
    /// A sky: a colour gradient from the ground through the horizon to the zenith, plus a sun.
    struct Sky
    {
        float zenith[3] = {0.0f, 0.0f, 0.0f};
        float horizon[3] = {0.0f, 0.0f, 0.0f};
        float ground[3] = {0.0f, 0.0f, 0.0f};
        /// Unit vector towards the sun.
        float sunDirection[3] = {0.0f, 0.0f, 1.0f};
        float sunColour[3] = {0.0f, 0.0f, 0.0f};
        /// Exponent of the sun's falloff: larger is a smaller, sharper sun.
        float sunSharpness = 1.0f;
    };

    /// Reads a sky from its JSON form; false with a reason when a field is missing or wrong.
    static bool ParseSky(Json::Value const& root, Sky& sky, std::string& error);
    /// RGBA pixels of a size x size probe, rows top first. Pixel (row r, column c) looks along
    /// the direction the scene's lighting gives it: u, v from the centre, angle pi x radius from
    /// the pole, z negated for the lower hemisphere. Pixels outside the disc are black.
    static std::vector<u8> Paint(Sky const& sky, int size, bool upperHemisphere);
    /// Runs one command; returns the process exit code. Errors go to `err`.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace Vantle

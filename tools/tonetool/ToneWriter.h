#pragma once

#include "core/base/Types.h"

#include <ostream>
#include <string>
#include <vector>

namespace Vantle
{

/// Makes the bundle's sounds: a sequence of soft sine notes written as a mono 16-bit WAV file,
/// which the build then encodes to Ogg Vorbis.
class ToneWriter
{
public:
    static constexpr u32 kSampleRate = 44100;

    /// The notes (in Hz, 0 for a rest) one after another, sharing the length equally; each note
    /// rises and falls gently so no note clicks.
    static std::vector<i16> Render(float seconds, std::vector<float> const& notes);
    /// A canonical WAV file (PCM, mono, 16 bits) of the samples.
    static std::vector<u8> WaveFile(std::vector<i16> const& samples, u32 sampleRate);
    /// The command line: tonetool SECONDS OUT.wav NOTE... Returns the exit code.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace Vantle

/*
 * Turns a length and a list of frequencies into a WAV file. Run parses the arguments, Render
 * computes the samples, WaveFile puts a header in front of them, and ToolFiles::Write stores the
 * bytes. Arguments are all parsed before any sound is computed, so a bad one leaves the output
 * file alone.
 */
#include "tools/tonetool/ToneWriter.h"

#include "tools/common/ToolFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Vantle
{

static const double kTwoPi = 6.283185307179586;
static const double kAmplitude = 9000.0;
// Each note fades in and out over this share of its length.
static const double kEdgeShare = 0.15;
// A third of the level an octave up gives the notes some colour.
static const double kOvertone = 0.3;
// At 44100 frames a second this allows 26460000 frames, or 52920000 data bytes, well within the
// 32-bit sizes used below.
static const float kMaxSeconds = 600.0f;
static const char kUsage[] = "usage: tonetool SECONDS OUT.wav NOTE_HZ...\n";

namespace
{
// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void PutU16(std::vector<u8>& bytes, u32 value)
{
    bytes.push_back(static_cast<u8>(value & 0xFF));
    bytes.push_back(static_cast<u8>((value >> 8) & 0xFF));
}

void PutU32(std::vector<u8>& bytes, u32 value)
{
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

void PutTag(std::vector<u8>& bytes, char const* tag)
{
    // One byte at a time: g++ 12 misreads a range insert into a fresh vector as an overflow.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<u8>(tag[i]));
}

// Refuses negative values and trailing text. The isfinite test is needed because strtod accepts
// "inf" and "nan" without an error.
bool ParseFloat(char const* text, float& value)
{
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(parsed) || parsed < 0.0)
        return false;
    value = static_cast<float>(parsed);
    return true;
}
} // namespace

std::vector<i16> ToneWriter::Render(float seconds, std::vector<float> const& notes)
{
    u32 frames = static_cast<u32>(std::lround(static_cast<double>(seconds) * kSampleRate));
    std::vector<i16> samples(frames, 0);
    if (notes.empty() || frames == 0)
        return samples;
    // At least 1, since more notes than frames would give 0 and a division by zero below.
    u32 noteFrames = std::max<u32>(1, frames / static_cast<u32>(notes.size()));
    for (u32 i = 0; i < frames; ++i)
    {
        // The division can leave frames over, and these go to the last note. For 10 frames and 3
        // notes, noteFrames is 3 and frame 9 gives index 3, which is clamped to 2.
        u32 index = std::min<u32>(i / noteFrames, static_cast<u32>(notes.size()) - 1);
        double frequency = notes[index];
        // A rest keeps the zeros the vector was filled with.
        if (frequency <= 0.0)
            continue;
        double t = static_cast<double>(i) / kSampleRate;
        double place = static_cast<double>(i - index * noteFrames) / noteFrames;
        // In a note of 1000 frames the level rises over the first 150 and falls over the last 150;
        // at frame 75 it is 0.5.
        double envelope = std::min({1.0, place / kEdgeShare, (1.0 - place) / kEdgeShare});
        double wave = std::sin(kTwoPi * frequency * t) + kOvertone * std::sin(2.0 * kTwoPi * frequency * t);
        // Dividing by 1.3 keeps the sum of both sines within kAmplitude, so the value fits 16
        // bits.
        samples[i] = static_cast<i16>(std::lround(kAmplitude * envelope * wave / (1.0 + kOvertone)));
    }
    return samples;
}

std::vector<u8> ToneWriter::WaveFile(std::vector<i16> const& samples, u32 sampleRate)
{
    const u32 dataBytes = static_cast<u32>(samples.size() * 2);
    std::vector<u8> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The 44 header bytes less the 8 of this tag and size field.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);
    PutU16(bytes, 1);
    PutU32(bytes, sampleRate);
    // Bytes per second: 44100 frames of 2 bytes make 88200.
    PutU32(bytes, sampleRate * 2);
    PutU16(bytes, 2);
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (i16 sample : samples)
        PutU16(bytes, static_cast<u16>(sample));
    return bytes;
}

int ToneWriter::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        out << kUsage;
        return 0;
    }
    if (argc < 4)
    {
        err << "tonetool: " << kUsage;
        return 2;
    }
    float seconds = 0.0f;
    if (!ParseFloat(argv[1], seconds) || seconds > kMaxSeconds)
    {
        err << "tonetool: not a length in seconds: " << argv[1] << "\n";
        return 2;
    }
    std::vector<float> notes;
    for (int i = 3; i < argc; ++i)
    {
        float note = 0.0f;
        if (!ParseFloat(argv[i], note))
        {
            err << "tonetool: not a frequency: " << argv[i] << "\n";
            return 2;
        }
        notes.push_back(note);
    }
    std::string error;
    // Exit code 1 marks a failed write, 2 a bad argument.
    if (!ToolFiles::Write(argv[2], WaveFile(Render(seconds, notes), kSampleRate), error))
    {
        err << "tonetool: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace Vantle

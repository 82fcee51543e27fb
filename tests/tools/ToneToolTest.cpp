/*
 * Checks tone synthesis at two levels: the samples Render returns in memory, and the bytes, exit
 * codes and error text that come from a command-line run. Command runs go through one helper that
 * builds the argument array and captures the streams, so no process is started. File checks work
 * on the raw bytes at fixed offsets, and each test that needs files makes its own temporary
 * folder.
 */
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"
#include "tools/tonetool/ToneWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace ToneToolTestLocal
{
using Vantle::ToneWriter;

// Copies with memcpy because the offset need not be aligned for a u32. The bytes are taken in the
// host's order and the range is not checked, so callers must first know that offset + 4 fits.
u32 ReadU32(std::string const& bytes, size_t offset)
{
    u32 value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

u16 ReadU16(std::string const& bytes, size_t offset)
{
    u16 value = 0;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

// The argv pointers borrow from args, which must stay unchanged during the call. Normal output is
// dropped; err is overwritten on each call.
int RunToneTool(std::vector<std::string> const& args, std::string& err)
{
    std::vector<char const*> argv = {"tonetool"};
    for (std::string const& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream errors;
    int code = ToneWriter::Run(static_cast<int>(argv.size()), argv.data(), out, errors);
    err = errors.str();
    return code;
}
} // namespace ToneToolTestLocal
} // namespace

TEST(ToneToolTest, NotesPlayInTurnAtTheirPitchAndStartAndEndQuietly)
{
    using namespace ToneToolTestLocal;
    std::vector<i16> samples = ToneWriter::Render(1.0f, {500.0f, 1000.0f});
    ASSERT_EQ(samples.size(), ToneWriter::kSampleRate);
    // Counts sign changes between neighbours, with zero counted as positive. Starting at from + 1
    // keeps i - 1 inside the range.
    auto crossings = [&](size_t from, size_t to) {
        int count = 0;
        for (size_t i = from + 1; i < to; ++i)
            count += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
        return count;
    };
    // Half a second of each note: 2 crossings per cycle.
    EXPECT_NEAR(crossings(0, 22050), 500, 5);
    // 1000 Hz for half a second is 500 cycles, hence 1000 crossings.
    EXPECT_NEAR(crossings(22050, 44100), 1000, 5);
    EXPECT_LT(std::abs(samples.front()), 50);
    EXPECT_LT(std::abs(samples.back()), 200);
    int loudest = 0;
    for (i16 sample : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    EXPECT_GT(loudest, 5000);
}

TEST(ToneToolTest, WritesACanonicalMonoWaveFile)
{
    using namespace ToneToolTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::string err;
    ASSERT_EQ(RunToneTool({"0.25", folder / "tone.wav", "440", "0", "880"}, err), 0) << err;
    std::string const bytes = VantleTestSupport::ReadFile(folder / "tone.wav");
    // A quarter second at 44100 Hz is 11025 two-byte samples after a 44-byte header. Asserting
    // this first keeps the fixed-offset reads below in bounds.
    ASSERT_EQ(bytes.size(), 44u + 11025u * 2u);
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(ReadU32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(ReadU16(bytes, 20), 1);
    EXPECT_EQ(ReadU16(bytes, 22), 1);
    EXPECT_EQ(ReadU32(bytes, 24), ToneWriter::kSampleRate);
    EXPECT_EQ(ReadU16(bytes, 34), 16);
    EXPECT_EQ(bytes.compare(36, 4, "data"), 0);
    EXPECT_EQ(ReadU32(bytes, 40), 11025u * 2u);
    // The rest in the middle is silent.
    EXPECT_EQ(ReadU16(bytes, 44 + 2 * 5512), 0);
}

TEST(ToneToolTest, RefusesWhatItCannotRead)
{
    using namespace ToneToolTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // A file where the output's folder would be.
    VantleTestSupport::WriteFile(folder / "blocker", "");
    struct Case
    {
        std::vector<std::string> m_args;
        int m_code;
    };
    // Unusable arguments give 2, while a failed write gives 1. The 1e9 case is a valid number but
    // far too long a duration.
    const Case cases[] = {
        {{}, 2},
        {{"1", folder / "a.wav"}, 2},
        {{"soon", folder / "a.wav", "440"}, 2},
        {{"-1", folder / "a.wav", "440"}, 2},
        {{"1e9", folder / "a.wav", "440"}, 2},
        {{"1", folder / "a.wav", "la"}, 2},
        {{"1", folder / "blocker/a.wav", "440"}, 1},
    };
    for (Case const& c : cases)
    {
        std::string err;
        EXPECT_EQ(RunToneTool(c.m_args, err), c.m_code) << testing::PrintToString(c.m_args);
        EXPECT_FALSE(err.empty());
    }
    std::string err;
    EXPECT_EQ(RunToneTool({"--help"}, err), 0);
}

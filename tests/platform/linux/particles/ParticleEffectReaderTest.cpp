/*
 * Checks the effect file reader against bytes made by the matching writer. Sound files must come
 * back with the same content; cut or altered ones must be refused with an error text. Test effects
 * are built in memory, written to a byte vector and read into an empty structure, with damage done
 * either to the effects before writing or to the bytes afterwards.
 */
#include "platform/linux/particles/ParticleEffectReader.h"

#include "platform/linux/particles/ParticleTestEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{

using namespace ParticleKit;

TEST(ParticleEffectReaderTest, ReadsBackWhatTheToolWrites)
{
    EffectFileData const written = ParticleTestEffects::MakeEffects();
    std::vector<uint8_t> const bytes = Vantle::ParticleEffectWriter::Write(written);
    EffectFileData read;
    std::string error;
    // Stops here on failure, since the checks below index into the lists.
    ASSERT_TRUE(ReadEffectFile(bytes.data(), bytes.size(), read, error)) << error;
    ASSERT_EQ(read.images.size(), 2u);
    EXPECT_EQ(read.images[1].name, "glow");
    EXPECT_EQ(read.images[1].png, written.images[1].png);
    ASSERT_EQ(read.emitters.size(), 4u);
    // The path is put together from the folder names on the way down, "world" and then "city".
    EXPECT_EQ(GetFolderPath(read, read.emitters[3].folder), "world/city");
    EXPECT_EQ(read.emitters[1].types.size(), 2u);
    EXPECT_TRUE(read.emitters[1].types[1].additive);
    EXPECT_EQ(read.emitters[1].seed, 11u);
    EXPECT_FLOAT_EQ(read.emitters[1].types[0].rate, 60.0f);
    // Root: two emitters and the folder "world", which holds one emitter and "city".
    ASSERT_EQ(read.folders[0].folders.size(), 1u);
    EXPECT_EQ(read.folders[0].emitters.size(), 2u);
    // Folders refer to their children by index into the one shared list, with the root at 0. The
    // inner lookup yields the index and the outer one the folder.
    EXPECT_EQ(read.folders[read.folders[0].folders[0]].name, "world");
}

TEST(ParticleEffectReaderTest, RefusesEveryTruncation)
{
    std::vector<uint8_t> const bytes = ParticleTestEffects::MakeEffectFile();
    // Tries every length up to 64, then goes on in steps of 97: 64, 161, 258 and so on. The full
    // length is never reached, so each pass really is a truncation.
    for (size_t size = 0; size < bytes.size(); size += (size < 64 ? 1 : 97))
    {
        // Copied into a vector of exactly the cut size, so a read past the cut leaves the buffer
        // instead of finding the remaining bytes.
        std::vector<uint8_t> const cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EffectFileData read;
        std::string error;
        EXPECT_FALSE(ReadEffectFile(cut.data(), cut.size(), read, error)) << size;
        EXPECT_FALSE(error.empty());
        // A refused file must not leave emitters behind for a caller to use.
        EXPECT_TRUE(read.emitters.empty());
    }
}

// One way to spoil a file: change edits the effects before they are written, patch edits the
// finished bytes. Each case sets one and leaves the other null, which tests as false.
struct Corruption
{
    char const* name;
    std::function<void(EffectFileData&)> change;
    std::function<void(std::vector<uint8_t>&)> patch;
};

TEST(ParticleEffectReaderTest, RefusesOutOfRangeValues)
{
    // Several values sit just past a limit: with two images the valid indices are 0 and 1, so 2 is
    // the first bad one, and the particle count is the maximum plus one. Names matter as well,
    // since a slash or ".." would change the meaning of a folder path.
    Corruption const cases[] = {
        {"image index beyond the images", [](EffectFileData& d) { d.emitters[0].types[0].image = 2; }, nullptr},
        {"more particles than the limit",
         [](EffectFileData& d) { d.emitters[0].types[0].maxParticles = kMaxParticlesPerType + 1; }, nullptr},
        {"burst above the maximum", [](EffectFileData& d) { d.emitters[0].types[0].burst = 21; }, nullptr},
        {"life of zero", [](EffectFileData& d) { d.emitters[0].types[0].lifeMin = 0.0f; }, nullptr},
        {"not a number", [](EffectFileData& d) { d.emitters[0].types[0].sizeEnd = std::nanf(""); }, nullptr},
        {"no particle types", [](EffectFileData& d) { d.emitters[0].types.clear(); }, nullptr},
        {"emitter name with a slash", [](EffectFileData& d) { d.emitters[0].name = "a/b"; }, nullptr},
        {"parent folder", [](EffectFileData& d) { d.folders[1].name = ".."; }, nullptr},
        {"image of size 0", [](EffectFileData& d) { d.images[0].width = 0; }, nullptr},
        {"bad magic", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"other version", nullptr, [](std::vector<uint8_t>& b) { b[4] = 9; }},
        {"image count beyond the limit", nullptr, [](std::vector<uint8_t>& b) { b[11] = 0x7F; }},
        {"bytes after the end", nullptr, [](std::vector<uint8_t>& b) { b.push_back(0); }},
    };
    for (Corruption const& corruption : cases)
    {
        // Built afresh for each case, so one corruption cannot hide behind another.
        EffectFileData data = ParticleTestEffects::MakeEffects();
        if (corruption.change)
        {
            corruption.change(data);
        }
        // The writer passes bad values through unchecked, which leaves the refusal to the reader.
        std::vector<uint8_t> bytes = Vantle::ParticleEffectWriter::Write(data);
        if (corruption.patch)
        {
            corruption.patch(bytes);
        }
        EffectFileData read;
        std::string error;
        EXPECT_FALSE(ReadEffectFile(bytes.data(), bytes.size(), read, error)) << corruption.name;
        EXPECT_FALSE(error.empty()) << corruption.name;
    }
}

} // namespace

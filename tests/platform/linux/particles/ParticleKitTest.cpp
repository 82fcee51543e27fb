/*
 * Drives the particle kit through its Magic_ calls and checks playback, folder search, atlas
 * notices and rendered quads against the small effect file that ParticleTestEffects builds. The
 * fixture opens that file from memory; Load turns a folder and a name into an emitter handle, Run
 * steps a copy of an emitter, and HashQuads reduces what would be drawn to one comparable number.
 * The kit's state is global to the process, so the fixture empties it both before and after a
 * test. The packer test at the end uses none of that state.
 */
#include "platform/linux/particles/MagicParticles.h"
#include "platform/linux/particles/ParticleAtlasPacker.h"

#include "platform/linux/particles/ParticleTestEffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace ParticleKit;

// The kit is one per process: each test starts from no files, emitters or atlases.
class ParticleKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the textures can queue deletion notices of its own, so the queue is drained
        // after it; otherwise a test that counts atlas changes would start with leftovers.
        Magic_UnloadAllEmitters();
        Magic_CloseAllFiles();
        Magic_ClearTextures();
        DrainChanges();
        Magic_SetRandomSeed(1);
        // The bytes are a fixture member, so they outlive the file opened on them: TearDown closes
        // the file before the member is destroyed.
        m_bytes = ParticleTestEffects::MakeEffectFile();
        m_file = Magic_OpenFileInMemory(reinterpret_cast<char const*>(m_bytes.data()), m_bytes.size());
        ASSERT_GT(m_file, 0);
    }

    void TearDown() override
    {
        Magic_UnloadAllEmitters();
        Magic_CloseAllFiles();
        Magic_ClearTextures();
        DrainChanges();
    }

    // Takes notices off the kit's queue until the kit reports something other than success, so a
    // later call returns just what was queued in between.
    static std::vector<MAGIC_CHANGE_ATLAS> DrainChanges()
    {
        std::vector<MAGIC_CHANGE_ATLAS> changes;
        MAGIC_CHANGE_ATLAS change{};
        while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS)
        {
            changes.push_back(change);
        }
        return changes;
    }

    // Goes to the root, then enters one path segment per call. For "world/city" it enters "world",
    // continues at 6 and enters "city"; start then becomes 11, past the length of 10, and the loop
    // ends. The file is left in the folder reached, and an emitter that is not directly in it
    // gives 0.
    HM_EMITTER Load(char const* folder, char const* name)
    {
        Magic_SetCurrentFolder(m_file, "");
        if (folder[0] != '\0')
        {
            std::string path(folder);
            size_t start = 0;
            while (start <= path.size())
            {
                size_t end = path.find('/', start);
                end = end == std::string::npos ? path.size() : end;
                Magic_SetCurrentFolder(m_file, path.substr(start, end - start).c_str());
                start = end + 1;
            }
        }
        return Magic_LoadEmitter(m_file, name);
    }

    // A hash of every particle's quad corners: equal runs give equal hashes.
    static uint64_t HashQuads(HM_EMITTER emitter)
    {
        // An emitter without particles returns this starting value, so equal hashes say something
        // only if quads were drawn.
        uint64_t hash = 1469598103934665603ull;
        MAGIC_RENDERED_LIST list{};
        Magic_CreateFirstRenderedParticlesList(emitter, &list);
        while (list.particles > 0)
        {
            MAGIC_PARTICLE_VERTEXES quad;
            // The call names neither emitter nor list, so it reads from the list created last;
            // each list is read to its end before the next one is created.
            while (Magic_GetNextParticleVertexes(&quad) == MAGIC_SUCCESS)
            {
                unsigned char bytes[sizeof(quad)];
                std::memcpy(bytes, &quad, sizeof(quad));
                for (unsigned char byte : bytes)
                {
                    // Multiplying after each xor makes the order of the bytes count as well as
                    // their values. The unsigned product wraps on overflow, which is well defined.
                    hash = (hash ^ byte) * 1099511628211ull;
                }
            }
            Magic_CreateNextRenderedParticlesList(&list);
        }
        return hash;
    }

    // Returns one hash per step. The kit is seeded before the copy is made, so the copy's random
    // draws depend on kitSeed and not on earlier runs in the same test. Only the copy is put in
    // random mode and stepped.
    std::vector<uint64_t> Run(uint32_t kitSeed, std::vector<double> const& steps)
    {
        Magic_SetRandomSeed(kitSeed);
        HM_EMITTER const emitter = Magic_DuplicateEmitter(Load("", "fountain"));
        Magic_SetRandomMode(emitter, true);
        Magic_SetLoopMode(emitter, MAGIC_LOOP);
        std::vector<uint64_t> hashes;
        for (double step : steps)
        {
            Magic_Update(emitter, step);
            hashes.push_back(HashQuads(emitter));
        }
        return hashes;
    }

    std::vector<uint8_t> m_bytes;
    HM_FILE m_file = 0;
};

TEST_F(ParticleKitTest, SameSeedAndStepsGiveTheSameParticles)
{
    Magic_CreateAtlases(64, 64, 1, 0.5f);
    std::vector<double> steps;
    for (int frame = 0; frame < 100; ++frame)
    {
        // Gives 34 steps of 33.3 ms and 66 of 16.7 ms, 2234.4 ms in all. That is longer than the
        // fountain's 2 seconds, so the comparison also covers a loop restart.
        steps.push_back(frame % 3 == 0 ? 33.3 : 16.7);
    }
    std::vector<uint64_t> const first = Run(42, steps);
    std::vector<uint64_t> const second = Run(42, steps);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Run(43, steps));
    // As many steps as before, so the results can differ only in their hashes and not in their
    // length.
    std::vector<double> otherSteps(steps.size(), 16.7);
    EXPECT_NE(first, Run(42, otherSteps));
}

TEST_F(ParticleKitTest, CopiesInRandomModeDifferAndCopiesWithoutItReplayTheirTemplate)
{
    Magic_CreateAtlases(64, 64, 1, 0.5f);
    HM_EMITTER const fixed = Load("", "fountain");
    HM_EMITTER const randomTemplate = Magic_DuplicateEmitter(fixed);
    Magic_SetRandomMode(randomTemplate, true);
    HM_EMITTER const copies[4] = {Magic_DuplicateEmitter(fixed), Magic_DuplicateEmitter(fixed),
                                  Magic_DuplicateEmitter(randomTemplate), Magic_DuplicateEmitter(randomTemplate)};
    uint64_t hashes[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        // One equal step for each copy leaves the random state as the only possible difference.
        // The fountain's burst of 5 gives quads to hash even after so short a step.
        Magic_Update(copies[i], 50.0);
        hashes[i] = HashQuads(copies[i]);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_NE(hashes[2], hashes[3]);
}

TEST_F(ParticleKitTest, WalksFoldersDepthFirstKeepingEachFoldersPlace)
{
    std::vector<std::string> seen;
    // Lists the current folder and descends into each subfolder as it is found. The search data is
    // local to each level, and the listing must resume in the parent after the child's walk; the
    // ".." at the end of each level makes that possible.
    std::function<void(char const*)> walk = [&](char const* path) {
        Magic_SetCurrentFolder(m_file, path);
        MAGIC_FIND_DATA found{};
        for (char const* name = Magic_FindFirst(m_file, &found, MAGIC_FOLDER | MAGIC_EMITTER); name != nullptr;
             name = Magic_FindNext(m_file, &found))
        {
            seen.push_back(std::string(found.animate ? "e:" : "f:") + name);
            if (!found.animate)
            {
                // The name is copied first, so the walk below does not depend on a pointer into
                // the kit while it changes folders.
                walk(std::string(name).c_str());
            }
        }
        Magic_SetCurrentFolder(m_file, "..");
    };
    walk("");
    // "smoke" comes after the whole of "city", which shows that the listing of "world" went on
    // where it had stopped. The outermost ".." is issued at the root and must leave the folder
    // there.
    std::vector<std::string> const expected = {"f:world", "f:city", "e:spark", "e:smoke", "e:burst", "e:fountain"};
    EXPECT_EQ(seen, expected);
    EXPECT_STREQ(Magic_GetCurrentFolder(m_file), "");
}

TEST_F(ParticleKitTest, LoadsEmittersOnlyFromTheCurrentFolder)
{
    EXPECT_EQ(Load("", "smoke"), 0);
    HM_EMITTER const smoke = Load("world", "smoke");
    ASSERT_NE(smoke, 0);
    EXPECT_STREQ(Magic_GetEmitterName(smoke), "smoke");
    EXPECT_EQ(Magic_SetCurrentFolder(m_file, "missing"), MAGIC_ERROR);
}

TEST_F(ParticleKitTest, RefusesABadFileWithoutAHandle)
{
    std::vector<uint8_t> bytes = m_bytes;
    // Half the file keeps its valid beginning, so the refusal has to come from noticing that the
    // content ends too early.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(Magic_OpenFileInMemory(reinterpret_cast<char const*>(bytes.data()), bytes.size()), MAGIC_ERROR);
    EXPECT_EQ(Magic_OpenFileInMemory(nullptr, 0), MAGIC_ERROR);
}

TEST_F(ParticleKitTest, AnnouncesAtlasesAndTheirImagesThenTheirDeletion)
{
    HM_EMITTER const emitter = Load("", "fountain");
    ASSERT_NE(emitter, 0);
    Magic_SetCleverModeForAtlas(true);
    Magic_CreateAtlases(32, 32, 1, 0.5f);
    std::vector<MAGIC_CHANGE_ATLAS> const changes = DrainChanges();
    // One page, then each of the two images the emitter uses; the taller one was placed first.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].type, MAGIC_CHANGE_ATLAS_CREATE);
    EXPECT_EQ(changes[0].width, 32);
    EXPECT_EQ(changes[1].type, MAGIC_CHANGE_ATLAS_LOAD);
    EXPECT_STREQ(changes[1].file, "dot");
    // The 16 pixel "glow" sits at x 0 and one pixel stays free beside it, so "dot" starts at 16 +
    // 1 = 17. Notices follow the order of the images in the file, not the order of placement.
    EXPECT_EQ(changes[1].x, 17);
    EXPECT_EQ(changes[1].width, 8);
    EXPECT_STREQ(changes[2].file, "glow");
    EXPECT_EQ(changes[2].x, 0);
    EXPECT_EQ(changes[2].y, 0);
    EXPECT_EQ(changes[2].width, 16);
    ASSERT_NE(changes[2].data, nullptr);
    // The notice carries the encoded PNG file, recognised by its signature, and not decoded
    // pixels.
    EXPECT_EQ(std::memcmp(changes[2].data, "\x89PNG", 4), 0);

    Magic_ClearTextures();
    std::vector<MAGIC_CHANGE_ATLAS> const deletes = DrainChanges();
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].type, MAGIC_CHANGE_ATLAS_DELETE);
    EXPECT_EQ(deletes[0].index, changes[0].index);
}

TEST_F(ParticleKitTest, AnEmitterWithoutLoopingEndsWhenItsParticlesAreGone)
{
    HM_EMITTER const burst = Load("", "burst");
    Magic_CreateAtlases(64, 64, 1, 0.5f);
    ASSERT_TRUE(Magic_Update(burst, 16.0));
    EXPECT_EQ(Magic_GetParticleCount(burst), 20);
    int frames = 0;
    // Particles live at most 1 second, so about ten steps of 100 ms should end the emitter. The
    // limit of 100 keeps a failure from looping forever.
    while (Magic_Update(burst, 100.0) && frames < 100)
    {
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(Magic_InInterval(burst));
    EXPECT_EQ(Magic_GetParticleCount(burst), 0);
}

TEST_F(ParticleKitTest, EmissionOffOrInterruptedAddsNoParticles)
{
    HM_EMITTER const fountain = Load("", "fountain");
    Magic_SetLoopMode(fountain, MAGIC_LOOP);
    Magic_Update(fountain, 100.0);
    int const before = Magic_GetParticleCount(fountain);
    ASSERT_GT(before, 0);
    Magic_SetEmittingMode(fountain, false);
    // These 100 ms are shorter than the minimum life of 0.5 seconds, so a particle emitted by
    // mistake would still be there to raise the count.
    for (int i = 0; i < 5; ++i)
    {
        Magic_Update(fountain, 20.0);
    }
    EXPECT_LE(Magic_GetParticleCount(fountain), before);
    // Another 5 seconds outlast the longest life and pass the 2 second duration twice, so a loop
    // restart must not emit either. A looping emitter still reports that it is running when it is
    // empty.
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_TRUE(Magic_Update(fountain, 50.0));
    }
    EXPECT_EQ(Magic_GetParticleCount(fountain), 0);
}

TEST_F(ParticleKitTest, QuadsFaceTheCameraAndCarryTheTypeColourAndOpacity)
{
    HM_EMITTER const fountain = Load("", "fountain");
    Magic_CreateAtlases(64, 64, 1, 0.5f);
    Magic_Update(fountain, 100.0);
    // A camera looking down the y axis: right is x, up is z.
    MAGIC_MATRIX view{};
    // Right is read from entries 0, 4 and 8, up from 1, 5 and 9, and the viewing direction from 2,
    // 6 and 10.
    view.m[0] = 1.0f;
    view.m[9] = 1.0f;
    view.m[6] = 1.0f;
    view.m[15] = 1.0f;
    Magic_SetViewMatrix(&view);
    // Set after the update, so the factor has to act on particles that already exist. It covers
    // type 0 only, and the top byte of the colour, the opacity, must become 0.
    Magic_SetDiagramFactor(fountain, 0, MAGIC_DIAGRAM_OPACITY, 0.0f);
    MAGIC_RENDERED_LIST list{};
    Magic_CreateFirstRenderedParticlesList(fountain, &list);
    ASSERT_GT(list.particles, 0);
    EXPECT_FALSE(list.is_intense);
    MAGIC_PARTICLE_VERTEXES quad;
    ASSERT_EQ(Magic_GetNextParticleVertexes(&quad), MAGIC_SUCCESS);
    // Every corner lies in the x-z plane through the particle: the y values agree.
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_NEAR(quad.vertex[i].y, quad.vertex[0].y, 1.0e-4f);
    }
    EXPECT_EQ(quad.color >> 24, 0u);
    // The second list is the additive type on the other image.
    Magic_CreateNextRenderedParticlesList(&list);
    EXPECT_TRUE(list.is_intense);
}

TEST(ParticleAtlasPackerTest, PacksShelvesWithoutOverlapAndOpensPagesWhenFull)
{
    ParticleAtlasPacker packer(32, 32, 4);
    // The 40 pixel wide entry cannot fit a 32 pixel page and gets page -1. The other five cover
    // 880 of a page's 1024 pixels, yet rows and positions in multiples of 4 waste enough to need a
    // second page. Results keep the order of the input.
    std::vector<ParticleAtlasPacker::Size> const sizes = {{10, 10}, {16, 16}, {10, 10}, {30, 12}, {40, 4}, {8, 8}};
    std::vector<AtlasPlacement> const placed = packer.Pack(sizes);
    ASSERT_EQ(placed.size(), sizes.size());
    EXPECT_EQ(placed[4].page, -1);
    EXPECT_EQ(packer.GetPageCount(), 2);
    for (size_t a = 0; a < placed.size(); ++a)
    {
        if (placed[a].page < 0)
        {
            continue;
        }
        EXPECT_EQ(placed[a].x % 4, 0);
        EXPECT_EQ(placed[a].y % 4, 0);
        EXPECT_LE(placed[a].x + placed[a].width, 32);
        EXPECT_LE(placed[a].y + placed[a].height, 32);
        for (size_t b = a + 1; b < placed.size(); ++b)
        {
            // Two rectangles are apart if they are on different pages or if one ends at or before
            // the other's start on either axis; touching edges are allowed.
            bool const apart = placed[a].page != placed[b].page || placed[a].x + placed[a].width <= placed[b].x ||
                               placed[b].x + placed[b].width <= placed[a].x ||
                               placed[a].y + placed[a].height <= placed[b].y ||
                               placed[b].y + placed[b].height <= placed[a].y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
}

} // namespace

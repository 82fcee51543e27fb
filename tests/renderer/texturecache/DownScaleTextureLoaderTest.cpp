/*
 * Checks the shrinking of textures by a whole factor and the disk cache that keeps the results.
 * The first tests run DownscaledData on pictures built in memory and compare the bytes with means
 * worked out by hand. The loader tests mount full-size pictures in memory and a cache folder on
 * disk; a lock uses the cached picture if the stored SHA-256 digest matches the full-size one, and
 * otherwise shrinks again and rewrites the cache. The last test goes through the texture manager
 * and so needs a GL context.
 */
#include "../TextureGLTest.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/io/FileSystem_Direct.h"
#include "core/security/SHA256.h"
#include "core/text/StringHash.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"
#include "renderer/texturecache/DownscaledData.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureLoader.h"
#include "renderer/texturedata/TextureWriter.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace DownScaleTextureLoaderTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
using Vantle::AsciiString;
using Vantle::DownScaleTextureLoader;
using Vantle::DownscaledData;
using Vantle::SmartPtr;
using Vantle::TextureSource;

// An id no other test registers, for the full-size pictures.
const unsigned kPicturesSystemId = 0x7E58;

// Four channels of 8 bits make a pixel four bytes, so level 0 byte i belongs to pixel i / 4 and
// channel i % 4. The fill patterns below rely on this.
TI::PixelFormat Rgba8()
{
    return TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8},
                           {Channel::CHANNEL_A, 8});
}

// A picture whose level 0 byte i is fill(i).
std::unique_ptr<Vantle::TextureDataBuffer> MakePicture(unsigned width, unsigned height, TI::PixelFormat const& format,
                                                        std::function<u8(unsigned)> const& fill)
{
    TI::DataInfo info;
    info.pixelFormat = format;
    // The stored size has 16 bits, so a side above 65535 would be cut here, while the original
    // size keeps the full number.
    info.width = static_cast<u16>(width);
    info.height = static_cast<u16>(height);
    info.originalWidth = width;
    info.originalHeight = height;
    std::unique_ptr<Vantle::TextureDataBuffer> buffer(new Vantle::TextureDataBuffer(info));
    EXPECT_TRUE(buffer->GenerateLayers());
    unsigned size = 0;
    // The buffer reports the byte count itself, so the fill also fits packed and compressed
    // formats, where it is not width * height * 4.
    u8* bytes = buffer->GetLayerWritable(0, 0, size);
    for (unsigned i = 0; i < size; ++i)
    {
        bytes[i] = fill(i);
    }
    return buffer;
}

// Copies the bytes out, so they stay valid after the source is unlocked. Null data or a null level
// gives an empty vector, so a failed lock shows up as a mismatch and not as a crash.
Bytes Level0(TextureSource::Data const* data)
{
    unsigned size = 0;
    u8 const* bytes = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
    return bytes != nullptr ? Bytes(bytes, bytes + size) : Bytes();
}

// The pattern of the worked example: the four bytes under every output byte are 10, 11, 11, 11.
u8 ExampleByte(unsigned index, unsigned width)
{
    // The mean of 10, 11, 11 and 11 is 43 / 4 = 10.75. Cutting gives 10 and rounding would give
    // 11, so the pattern tells the two apart.
    unsigned const pixel = index / 4;
    bool const first = (pixel % width) % 2 == 0 && (pixel / width) % 2 == 0;
    return first ? 10 : 11;
}

TEST(DownscaledDataTest, ShrinksRgba8ToTheTruncatedMeanOfEachBlock)
{
    auto const picture = MakePicture(256, 128, Rgba8(), [](unsigned i) { return ExampleByte(i, 256); });
    DownscaledData const shrunk(picture.get(), 2);
    ASSERT_TRUE(shrunk.IsDownscaled());
    EXPECT_EQ(shrunk.info.width, 128);
    EXPECT_EQ(shrunk.info.height, 64);
    // The original size still names the full picture after shrinking; only width and height follow
    // the factor.
    EXPECT_EQ(shrunk.info.originalWidth, 256u);
    EXPECT_EQ(shrunk.info.layers, 1);
    EXPECT_EQ(shrunk.info.mipmaps, 1);
    EXPECT_EQ(Level0(&shrunk), Bytes(128 * 64 * 4, 10));
}

// Each byte is ten times its column plus its channel number. A mean that mixed channels would lose
// the steps 10, 11, 12, 13, and one over only two columns would give 5 instead of 10.
TEST(DownscaledDataTest, AveragesEachChannelOverTheWholeBlock)
{
    // A 6 x 6 picture at factor 3: output pixel (x, y) covers source columns 3x..3x+2.
    auto const picture = MakePicture(6, 6, Rgba8(), [](unsigned i) { return u8((i / 4) % 6 * 10 + i % 4); });
    // The caller supplies the output: 6 / 3 = 2 pixels each way, four bytes each. The 0xEE filler
    // reveals any byte left unwritten.
    Bytes out(2 * 2 * 4, 0xEE);
    ASSERT_TRUE(DownscaledData::DownScale(picture.get(), 3, out.data()));
    // Columns 0, 1, 2 give 0, 10, 20 (mean 10); columns 3, 4, 5 give 30, 40, 50 (mean 40).
    EXPECT_EQ(out, (Bytes{10, 11, 12, 13, 40, 41, 42, 43, 10, 11, 12, 13, 40, 41, 42, 43}));
}

TEST(DownscaledDataTest, AveragesPackedChannelsFieldByField)
{
    // R5 G6 B5 in one little-endian 16-bit group: red 31 and 0, green 63 and 1, blue 2 and 5.
    TI::PixelFormat const format(
        {}, TI::NumberFormat(0, (1 << 4) | 0), {Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 6}, {Channel::CHANNEL_B, 5});
    // Red takes the top five bits, green the six in the middle and blue the lowest five.
    auto const pack = [](unsigned r, unsigned g, unsigned b) { return u16((r << 11) | (g << 5) | b); };
    u16 const a = pack(31, 63, 2);
    u16 const b = pack(0, 1, 5);
    auto const picture = MakePicture(6, 6, format, [&](unsigned i) {
        // Columns alternate between the two values, so every 2 x 2 block holds each of them twice.
        unsigned const pixel = i / 2;
        u16 const value = (pixel % 6) % 2 == 0 ? a : b;
        // The low byte comes first, as the format's 16-bit groups are little-endian.
        return u8(i % 2 == 0 ? value & 0xFF : value >> 8);
    });
    Bytes out(3 * 3 * 2, 0);
    ASSERT_TRUE(DownscaledData::DownScale(picture.get(), 2, out.data()));
    // Per field the means are 62 / 4 = 15.5, 128 / 4 = 32 and 14 / 4 = 3.5, cut to 15, 32 and 3.
    // Averaging the whole 16-bit values, 65506 and 37, would give 32771 instead, which unpacks to
    // red 16, green 0 and blue 3.
    u16 const expected = pack(15, 32, 3);
    EXPECT_EQ(out[0], expected & 0xFF);
    EXPECT_EQ(out[1], expected >> 8);
}

TEST(DownscaledDataTest, KeepsPicturesThatCannotBeShrunkAtFullSize)
{
    struct Case
    {
        char const* what;
        unsigned width;
        unsigned height;
        unsigned factor;
        TI::PixelFormat format;
    };
    // A side of 4 is just under the limit of 5. ETC1 stores blocks of pixels, not single channels
    // that could be averaged. With factor 8, 6 / 8 is 0 in whole numbers, and factor 0 would
    // divide by zero.
    Case const cases[] = {
        {"narrower than 5", 4, 100, 2, Rgba8()},
        {"lower than 5", 100, 4, 2, Rgba8()},
        {"compressed", 8, 8, 2, TI::PixelFormat::PF_ETC1},
        {"shrinks to nothing", 6, 6, 8, Rgba8()},
        {"factor 0", 8, 8, 0, Rgba8()},
    };
    for (Case const& c : cases)
    {
        auto const picture = MakePicture(c.width, c.height, c.format, [](unsigned i) { return u8(i * 7); });
        DownscaledData const kept(picture.get(), c.factor);
        EXPECT_FALSE(kept.IsDownscaled()) << c.what;
        EXPECT_EQ(kept.info.width, c.width) << c.what;
        EXPECT_EQ(kept.info.height, c.height) << c.what;
        // A kept picture still offers its pixels through the same interface, so users need not ask
        // whether it was shrunk.
        EXPECT_EQ(Level0(&kept), Level0(picture.get())) << c.what;
    }
}

TEST(DownscaledDataTest, NeverReadsPastTheBytesALevelReports)
{
    // Claims 64 x 64 pixels of four bytes, 16384 in all, but reports a level of only 16 bytes.
    class ShortData : public TextureSource::Data
    {
    public:
        u8 const* GetLayer(unsigned, unsigned, unsigned& size) const override
        {
            size = sizeof(m_bytes);
            return m_bytes;
        }
        u8 m_bytes[16] = {};
    };
    ShortData data;
    data.info.pixelFormat = Rgba8();
    data.info.width = 64;
    data.info.height = 64;
    Bytes out(32 * 32 * 4, 0xEE);
    EXPECT_FALSE(DownscaledData::DownScale(&data, 2, out.data()));
    // The size is checked before anything is written: the output still holds nothing but filler.
    EXPECT_EQ(out, Bytes(out.size(), 0xEE));
    DownscaledData const kept(&data, 2);
    EXPECT_FALSE(kept.IsDownscaled());
    // The full-size fallback also has to go by the 16 reported bytes, not by the size that the
    // picture's info implies.
    EXPECT_EQ(Level0(&kept).size(), 16u);
}

TEST(DownScaleTextureLoaderPathTest, BuildsTheCachePathFromNameAndFactor)
{
    // The factor is part of the folder name, so results of the same picture at different factors
    // do not overwrite each other.
    EXPECT_EQ(DownScaleTextureLoader::GetCachePath("ui/button.png", 2), AsciiString("downscaled_textures_2/ui/button.png"));
    EXPECT_EQ(DownScaleTextureLoader::GetCachePath("a.tex", 4), AsciiString("downscaled_textures_4/a.tex"));
}

/// Full-size pictures in a memory file system; the "cache" file system is a folder on the disk.
/// Public, so the damage table's functions can reach it.
class DownScaleTextureLoaderTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_pictures = new Vantle::FileSystem_BasicMemFS;
        ::FileManager::GetInstance()->AddSystem(m_pictures, kPicturesSystemId, 0);
        // The folder has to exist before the cache file system is set up on it.
        std::filesystem::create_directories(CacheFolder());
        m_cache = new Vantle::FileSystem_Direct;
        m_cache->Initialise(CacheFolder().c_str(), false);
        ::FileManager::GetInstance()->AddSystem(m_cache, DownScaleTextureLoader::GetCacheFileSystemId(), 0);
    }

    void TearDown() override
    {
        ::FileManager::GetInstance()->RemoveSystem(m_cache);
        ::FileManager::GetInstance()->RemoveSystem(m_pictures);
    }

    std::string CacheFolder() const { return m_folder.Path() + "/cache"; }
    std::string CacheFile(char const* relative) const { return CacheFolder() + "/" + relative; }

    // Stores the picture as a ".tex" file of the memory file system.
    void AddPicture(char const* name, TextureSource::Data const& picture)
    {
        std::string const scratch = m_folder.Path() + "/scratch.tex";
        {
            // The writer needs an open file, while the memory file system wants the size up front,
            // so the picture takes a detour over the disk. The inner block ends the file and its
            // file system before the bytes are read back.
            Vantle::FileSystem_Direct disk;
            disk.Initialise(m_folder.Path().c_str(), false);
            Vantle::File file("scratch.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
            // A failed ASSERT returns from this helper only; the calling test goes on without the
            // picture.
            ASSERT_TRUE(file.Open(&disk));
            ASSERT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, picture));
            ASSERT_TRUE(file.Close());
        }
        std::string const bytes = VantleTestSupport::ReadFile(scratch);
        u8* target = m_pictures->CreateFile(name, static_cast<int>(bytes.size()));
        std::memcpy(target, bytes.data(), bytes.size());
    }

    // Gives the 32 raw bytes of the SHA-256 digest, the form in which the loader stores its
    // ".hash" file.
    static Bytes Digest(Bytes const& bytes)
    {
        Bytes digest(32);
        Vantle::Security::SHA256 sha;
        sha.Begin();
        sha.HashData(bytes.data(), static_cast<unsigned>(bytes.size()));
        sha.End(digest.data());
        return digest;
    }

    // Locks a fresh loader of the file once and returns its level 0.
    static Bytes LockOnce(char const* name, unsigned factor, TI::DataInfo* info = nullptr)
    {
        // A new loader holds no block from an earlier lock, so the bytes come either from the
        // cache on disk or from a new shrink.
        SmartPtr<TextureSource> loader = DownScaleTextureLoader::CreateLoader(name, true, factor);
        // ASSERT cannot be used in a function that returns a value, hence the check followed by an
        // explicit return.
        EXPECT_TRUE(loader);
        if (!loader)
        {
            return Bytes();
        }
        TextureSource::Data const* data = loader->LockLayers();
        Bytes const bytes = Level0(data);
        // The info is copied before the unlock, since the last unlock drops the block it lives in.
        if (data != nullptr && info != nullptr)
        {
            *info = data->info;
        }
        loader->UnlockLayers(data);
        return bytes;
    }

    VantleTestSupport::TemporaryFolder m_folder;
    /// Both owned by the file manager once added.
    Vantle::FileSystem_BasicMemFS* m_pictures = nullptr;
    Vantle::FileSystem_Direct* m_cache = nullptr;
};

TEST_F(DownScaleTextureLoaderTest, WritesTheShrunkPictureAndItsFingerprintIntoTheCache)
{
    auto const picture = MakePicture(256, 128, Rgba8(), [](unsigned i) { return ExampleByte(i, 256); });
    // AddPicture stores the tex format whatever the name says, so this ".png" loads only if the
    // format is told by content and not by extension.
    AddPicture("ui/button.png", *picture);

    TI::DataInfo info;
    EXPECT_EQ(LockOnce("ui/button.png", 2, &info), Bytes(128 * 64 * 4, 10));
    EXPECT_EQ(info.width, 128);

    // The fingerprint covers the full-size level 0, not the shrunk pixels, so that a later change
    // of the source picture can be noticed.
    std::string const fingerprint = VantleTestSupport::ReadFile(CacheFile("downscaled_textures_2/ui/button.png.hash"));
    EXPECT_EQ(Bytes(fingerprint.begin(), fingerprint.end()), Digest(Level0(picture.get())));
    // The plain loader reads the cache file directly, which shows that the shrunk picture itself
    // was stored.
    SmartPtr<Vantle::TextureLoader> cached = Vantle::TextureLoader::CreateLoader(
        "downscaled_textures_2/ui/button.png", ::FileManager::GetInstance()->FindSystem(DownScaleTextureLoader::GetCacheFileSystemId()));
    ASSERT_TRUE(cached);
    TextureSource::Data const* data = cached->LockLayers();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->info.width, 128);
    EXPECT_EQ(data->info.height, 64);
    EXPECT_EQ(Level0(data), Bytes(128 * 64 * 4, 10));
    cached->UnlockLayers(data);
    // No file with "tmp" added to the cache name may stay behind once the picture is written.
    EXPECT_FALSE(VantleTestSupport::FileExists(CacheFile("downscaled_textures_2/ui/button.pngtmp")));
}

TEST_F(DownScaleTextureLoaderTest, ReadsAMatchingCacheInsteadOfShrinkingAgain)
{
    auto const picture = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(40); });
    AddPicture("p.tex", *picture);
    LockOnce("p.tex", 2);

    // A cache picture of the right size and format, with other pixels: only a read shows them.
    auto const marked = MakePicture(4, 4, Rgba8(), [](unsigned) { return u8(99); });
    // Only the cached picture is replaced. Its fingerprint still matches the full-size picture, so
    // the cache counts as valid and 99 comes back where a new shrink would give 40.
    Vantle::File file("downscaled_textures_2/p.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    ASSERT_TRUE(file.Open(m_cache));
    ASSERT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, *marked));
    ASSERT_TRUE(file.Close());

    EXPECT_EQ(LockOnce("p.tex", 2), Bytes(4 * 4 * 4, 99));
}

TEST_F(DownScaleTextureLoaderTest, RebuildsAStaleOrDamagedCache)
{
    struct Case
    {
        char const* what;
        std::function<void(DownScaleTextureLoaderTest&)> damage;
    };
    Case const cases[] = {
        {"full-size picture changed by one byte",
         [](DownScaleTextureLoaderTest& test) {
             // The changed block averages (41 + 3 * 40) / 4 = 40.25, cut to 40, so the shrunk
             // pixels are the same as before. Only the rewritten fingerprint proves the rebuild.
             auto const changed = MakePicture(8, 8, Rgba8(), [](unsigned i) { return u8(i == 0 ? 41 : 40); });
             test.m_pictures->DeleteFile("p.tex");
             test.AddPicture("p.tex", *changed);
         }},
        {"fingerprint missing",
         [](DownScaleTextureLoaderTest& test) {
             std::filesystem::remove(test.CacheFile("downscaled_textures_2/p.tex.hash"));
         }},
        {"fingerprint cut short",
         [](DownScaleTextureLoaderTest& test) {
             std::string const path = test.CacheFile("downscaled_textures_2/p.tex.hash");
             // One byte short of the 32 a digest has.
             VantleTestSupport::WriteFile(path, VantleTestSupport::ReadFile(path).substr(0, 31));
         }},
        {"cache picture missing",
         [](DownScaleTextureLoaderTest& test) {
             std::filesystem::remove(test.CacheFile("downscaled_textures_2/p.tex"));
         }},
        {"cache picture is not a picture",
         [](DownScaleTextureLoaderTest& test) {
             VantleTestSupport::WriteFile(test.CacheFile("downscaled_textures_2/p.tex"), "not a texture file");
         }},
        {"cache picture of the wrong size",
         [](DownScaleTextureLoaderTest& test) {
             // The marker picture is 8 x 8 where the cache should hold 4 x 4. If it were used, the
             // lock would return 256 bytes and not the 64 checked below.
             auto const wrong = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(99); });
             Vantle::File file("downscaled_textures_2/p.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
             ASSERT_TRUE(file.Open(test.m_cache));
             ASSERT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, *wrong));
             ASSERT_TRUE(file.Close());
         }},
    };
    for (Case const& c : cases)
    {
        // Every case starts from an empty cache folder and the unchanged picture, as the case
        // before may have altered both. The lock below then builds a valid cache to damage.
        std::filesystem::remove_all(CacheFolder() + "/downscaled_textures_2");
        m_pictures->DeleteFile("p.tex");
        auto const picture = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(40); });
        AddPicture("p.tex", *picture);
        LockOnce("p.tex", 2);

        c.damage(*this);
        Bytes const shrunk = LockOnce("p.tex", 2);
        ASSERT_EQ(shrunk.size(), 4u * 4 * 4) << c.what;
        // The expected digest is taken from the picture as it is after the damage, so the first
        // case asks for the fingerprint of the changed picture.
        SmartPtr<Vantle::TextureLoader> full = Vantle::TextureLoader::CreateLoader("p.tex", m_pictures);
        TextureSource::Data const* data = full->LockLayers();
        Bytes const expected = Digest(Level0(data));
        full->UnlockLayers(data);
        std::string const fingerprint = VantleTestSupport::ReadFile(CacheFile("downscaled_textures_2/p.tex.hash"));
        EXPECT_EQ(Bytes(fingerprint.begin(), fingerprint.end()), expected) << c.what;
        EXPECT_NE(shrunk, Bytes(4 * 4 * 4, 99)) << c.what;
    }
}

TEST_F(DownScaleTextureLoaderTest, CachesAPictureTooSmallToShrinkAtFullSize)
{
    auto const picture = MakePicture(4, 100, Rgba8(), [](unsigned i) { return u8(i); });
    AddPicture("thin.tex", *picture);
    TI::DataInfo info;
    EXPECT_EQ(LockOnce("thin.tex", 2, &info), Level0(picture.get()));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 100);

    // The cached copy keeps all 4 x 100 pixels, not the 2 x 50 that the factor alone would give.
    SmartPtr<Vantle::TextureLoader> cached = Vantle::TextureLoader::CreateLoader("downscaled_textures_2/thin.tex", m_cache);
    ASSERT_TRUE(cached);
    TextureSource::Data const* data = cached->LockLayers();
    EXPECT_EQ(Level0(data), Level0(picture.get()));
    cached->UnlockLayers(data);
    // Read back from the cache, it is still the full-size picture.
    EXPECT_EQ(LockOnce("thin.tex", 2), Level0(picture.get()));
}

TEST_F(DownScaleTextureLoaderTest, NamesThatWouldLeaveTheCacheFolderAreNeverWritten)
{
    auto const picture = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(40); });
    // Seen from cache/downscaled_textures_2, the first name climbs to the folder above the cache
    // and the second to the cache folder itself; these are the two places checked below. The third
    // climbs by a backslash.
    for (char const* name : {"../../escape.tex", "ui/../../escape.tex", "..\\escape.tex"})
    {
        AddPicture(name, *picture);
        // Such a picture is still shrunk and returned; it merely goes without a cache.
        EXPECT_EQ(LockOnce(name, 2), Bytes(4 * 4 * 4, 40)) << name;
    }
    EXPECT_FALSE(VantleTestSupport::FileExists(m_folder.Path() + "/escape.tex"));
    EXPECT_FALSE(VantleTestSupport::FileExists(CacheFolder() + "/escape.tex"));
    EXPECT_TRUE(std::filesystem::is_empty(CacheFolder()) ||
                !std::filesystem::exists(CacheFolder() + "/downscaled_textures_2/escape.tex"));
}

TEST_F(DownScaleTextureLoaderTest, LocksNestAndTheLastUnlockDropsTheBlock)
{
    auto const picture = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(40); });
    AddPicture("p.tex", *picture);
    SmartPtr<TextureSource> loader = DownScaleTextureLoader::CreateLoader("p.tex", true, 2);
    auto* const downscale = dynamic_cast<DownScaleTextureLoader*>(loader.Get());
    // The cast gives access to the lock count and also proves that a shrinking loader was created.
    ASSERT_NE(downscale, nullptr);
    TextureSource::Data const* first = loader->LockLayers();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader->LockLayers(), first);
    // Unlocking null must not use up a lock: the count stays at 2, and two real unlocks are still
    // needed to reach 0.
    loader->UnlockLayers(nullptr);
    EXPECT_EQ(downscale->GetLockCount(), 2);
    loader->UnlockLayers(first);
    loader->UnlockLayers(first);
    EXPECT_EQ(downscale->GetLockCount(), 0);
    // The second first lock reads the cache the first one wrote.
    TextureSource::Data const* again = loader->LockLayers();
    EXPECT_EQ(Level0(again), Bytes(4 * 4 * 4, 40));
    loader->UnlockLayers(again);
}

TEST_F(DownScaleTextureLoaderTest, CreatesThePlainLoaderWhenNotShrinkingAndNothingForMissingFiles)
{
    auto const picture = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(40); });
    AddPicture("p.tex", *picture);
    // Switched off, or with factor 1 or 0, there is nothing to shrink. The debug text names the
    // loader's class and so shows that no shrinking loader is wrapped around the plain one.
    for (auto const& [enable, factor] : {std::pair{false, 2u}, std::pair{true, 1u}, std::pair{true, 0u}})
    {
        SmartPtr<TextureSource> loader = DownScaleTextureLoader::CreateLoader("p.tex", enable, factor);
        ASSERT_TRUE(loader);
        EXPECT_EQ(loader->Debug_ToString(), AsciiString("(TextureLoader)p.tex"));
    }
    // A missing file is reported on creation by a null loader, with shrinking switched on or off.
    EXPECT_FALSE(DownScaleTextureLoader::CreateLoader("missing.tex", true, 2));
    EXPECT_FALSE(DownScaleTextureLoader::CreateLoader("missing.tex", false, 2));

    SmartPtr<TextureSource> shrinking = DownScaleTextureLoader::CreateLoader("p.tex", true, 2);
    EXPECT_EQ(shrinking->Debug_ToString(), AsciiString("(DownScaleTextureLoader)(TextureLoader)p.tex"));
    // The hash is that of the full-size name, not of the cache path or the factor.
    EXPECT_EQ(shrinking->GetHash(), FileStringHash("p.tex"));
}

TEST_F(DownScaleTextureLoaderTest, WithoutACacheFileSystemStillShrinks)
{
    auto const picture = MakePicture(8, 8, Rgba8(), [](unsigned) { return u8(40); });
    AddPicture("p.tex", *picture);
    ::FileManager::GetInstance()->RemoveSystem(m_cache);
    // RemoveSystem has already destroyed the file system, so the pointer is cleared to keep
    // TearDown from handing over a dangling one.
    m_cache = nullptr;
    EXPECT_EQ(LockOnce("p.tex", 2), Bytes(4 * 4 * 4, 40));
    EXPECT_FALSE(VantleTestSupport::FileExists(CacheFile("downscaled_textures_2/p.tex")));
}

/// Load registers textures with the texture manager, on the headless GL context.
class DownScaleTextureLoadTest : public VantleRendererTest::TextureGLTest
{
};

TEST_F(DownScaleTextureLoadTest, RegistersUnderTheCachePathAndPrefersLoadedTextures)
{
    Vantle::FileSystem_BasicMemFS* pictures = new Vantle::FileSystem_BasicMemFS;
    ::FileManager::GetInstance()->AddSystem(pictures, kPicturesSystemId, 0);
    auto const add = [&](char const* name) {
        // Both files hold the same one-pixel picture, so the checks below tell textures apart by
        // object and registered name, not by content.
        u8* target = pictures->CreateFile(name, sizeof(VantleRendererTest::kOnePixelPNG));
        std::memcpy(target, VantleRendererTest::kOnePixelPNG, sizeof(VantleRendererTest::kOnePixelPNG));
    };
    add("plain.png");
    add("full.png");
    Vantle::TextureManager* const manager = Vantle::TextureManager::GetInstance();

    // A factor of 1 loads the plain picture, still under the cache path.
    SmartPtr<Vantle::Texture> plain = DownScaleTextureLoader::Load("plain.png", true, 1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(manager->Find(AsciiString("downscaled_textures_1/plain.png")).Get(), plain.Get());
    // A second load finds the registered texture and returns the same object.
    EXPECT_EQ(DownScaleTextureLoader::Load("plain.png", true, 1).Get(), plain.Get());

    SmartPtr<Vantle::Texture> full = manager->Load(AsciiString("full.png"));
    ASSERT_TRUE(full);
    // The full-size texture is already loaded, so it is returned in place of a shrunk one, and
    // nothing gets registered under the cache path.
    EXPECT_EQ(DownScaleTextureLoader::Load("full.png", true, 2).Get(), full.Get());
    EXPECT_FALSE(manager->Find(AsciiString("downscaled_textures_2/full.png")));

    EXPECT_FALSE(DownScaleTextureLoader::Load("missing.png", true, 2));
    ::FileManager::GetInstance()->RemoveSystem(pictures);
}

} // namespace DownScaleTextureLoaderTestLocal

/*
 * Covers the ways pixel data is held and lent out: the buffer that lays out layers and mip levels,
 * the lock counting shared by texture sources, the scoped lock, and the source that wraps a memory
 * block. A source builds its data on the first lock, hands the same pointer to nested locks and
 * drops it at the last unlock, which must pass that pointer back. CountingSource makes those steps
 * visible by counting them. The memory block tests then go through who owns the bytes, when they
 * may be edited, and how an editor waits for readers.
 */
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureSourceLockTracking.h"

#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace TextureSourceTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
using Vantle::SmartPtr;
using Vantle::TextureSource;

// Four bytes per pixel with one layer and one level by default, so a 2 x 1 image needs 8 bytes.
TI::DataInfo Rgba8Info(u16 width, u16 height)
{
    TI::DataInfo info;
    info.pixelFormat = TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8},
                                       {Channel::CHANNEL_A, 8});
    info.width = width;
    info.height = height;
    return info;
}

/// A lock-tracking source that counts how often it builds and drops its block.
class CountingSource : public Vantle::TextureSourceLockTracking
{
public:
    u32 GetHash() override { return 0; }

    int generated = 0;
    int destroyed = 0;
    bool fail = false;
    // Handed out by address and never rebuilt, so pixels a test puts here survive an unlock and a
    // second lock.
    Vantle::TextureDataBuffer block;

protected:
    Data const* GenerateData() override
    {
        ++generated;
        return fail ? nullptr : &block;
    }
    // Frees nothing, since the block is a member; it checks that the pointer coming back is the
    // one GenerateData gave out.
    void DestroyData(Data const* data) override
    {
        EXPECT_EQ(&block, data);
        ++destroyed;
    }
};

TEST(TextureDataBufferTest, PlacesLevelsLevelMajorWithoutOverlap)
{
    TI::DataInfo info = Rgba8Info(5, 3);
    info.layers = 2;
    info.mipmaps = 3;
    Vantle::TextureDataBuffer buffer(info);
    ASSERT_TRUE(buffer.GenerateLayers());
    // 5 x 3 x 4 = 60, then 2 x 1 x 4 = 8, then 1 x 1 x 4 = 4. Two layers of each put level 1 at
    // 120 and level 2 at 136.
    const unsigned expectedSizes[3] = {60, 8, 4};
    // Level 0 of both layers, then level 1 of both, then level 2.
    const unsigned expectedOffsets[3][2] = {{0, 60}, {120, 128}, {136, 140}};
    unsigned size = 0;
    u8 const* base = buffer.GetLayer(0, 0, size);
    for (unsigned mip = 0; mip < 3; ++mip)
    {
        for (unsigned layer = 0; layer < 2; ++layer)
        {
            u8 const* bytes = buffer.GetLayer(layer, mip, size);
            EXPECT_EQ(expectedSizes[mip], size);
            EXPECT_EQ(expectedOffsets[mip][layer], unsigned(bytes - base));
            EXPECT_EQ(bytes, buffer.GetLayerWritable(layer, mip, size));
        }
    }
    // Layer 2 and level 3 are each one past the end; the caller gets null and a size of 0, not the
    // size left from the call before.
    EXPECT_EQ(nullptr, buffer.GetLayer(2, 0, size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(nullptr, buffer.GetLayer(0, 3, size));
    buffer.Clear();
    EXPECT_EQ(nullptr, buffer.GetLayer(0, 0, size));
}

TEST(TextureDataBufferTest, RefusesDescriptionsBeyondItsLimits)
{
    struct Case
    {
        u16 width, height, layers, mipmaps;
    };
    // The third case has tiny levels but 65535 * 65535 = 4294836225 of them, so the number of
    // table entries needs a limit as well as the pixel bytes. Zero layers or zero levels are
    // refused too.
    const Case cases[] = {
        {0xFFFF, 0xFFFF, 1, 1},   // 16 GiB of pixels
        {1024, 1024, 0xFFFF, 1},  // many layers
        {1, 1, 0xFFFF, 0xFFFF},   // a table of four billion levels
        {4, 4, 0, 1},
        {4, 4, 1, 0},
    };
    for (Case const& c : cases)
    {
        TI::DataInfo info = Rgba8Info(c.width, c.height);
        info.layers = c.layers;
        info.mipmaps = c.mipmaps;
        Vantle::TextureDataBuffer buffer(info);
        EXPECT_FALSE(buffer.GenerateLayers());
        unsigned size = 1;
        EXPECT_EQ(nullptr, buffer.GetLayer(0, 0, size));
    }
}

TEST(TextureSourceLockTrackingTest, NestedLocksShareOneBlock)
{
    SmartPtr<CountingSource> source(new CountingSource());
    TextureSource::Data const* first = source->LockLayers();
    TextureSource::Data const* second = source->LockLayers();
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, source->generated);
    Vantle::TextureDataBuffer stranger;
    // Only the pointer that was lent out counts as an unlock; a foreign block or null leaves the
    // count at 2.
    source->UnlockLayers(&stranger);
    source->UnlockLayers(nullptr);
    EXPECT_EQ(2, source->GetLockCount());
    source->UnlockLayers(first);
    EXPECT_EQ(0, source->destroyed);
    source->UnlockLayers(second);
    EXPECT_EQ(1, source->destroyed);
    // The block is forgotten: a late unlock with it is ignored.
    source->UnlockLayers(first);
    EXPECT_EQ(1, source->destroyed);
    EXPECT_EQ(0, source->GetLockCount());
}

TEST(TextureSourceLockTrackingTest, FailedGenerationLeavesSourceUnlocked)
{
    SmartPtr<CountingSource> source(new CountingSource());
    source->fail = true;
    EXPECT_EQ(nullptr, source->LockLayers());
    EXPECT_EQ(0, source->GetLockCount());
    source->fail = false;
    // The failure is not remembered: once generation can succeed, the next lock simply tries
    // again, which makes two calls in all.
    EXPECT_NE(nullptr, source->LockLayers());
    EXPECT_EQ(2, source->generated);
}

TEST(TextureSourceAutoLockTest, SetWithHeldSourceDoesNotLockAgain)
{
    SmartPtr<CountingSource> source(new CountingSource());
    {
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
        // Setting the source already held must be a no-op; a second lock would leave the count at
        // 2, and the one unlock at the end would not release it.
        lock.Set(SmartPtr<TextureSource>(source));
        EXPECT_EQ(1, source->GetLockCount());
        SmartPtr<CountingSource> other(new CountingSource());
        lock.Set(SmartPtr<TextureSource>(other));
        EXPECT_EQ(0, source->GetLockCount());
        EXPECT_EQ(1, other->GetLockCount());
        EXPECT_EQ(&other->block, lock.GetData());
    }
    TextureSource::AutoLock empty{SmartPtr<TextureSource>()};
    EXPECT_EQ(nullptr, empty.GetData());
}

TEST(TextureSourceAutoLockTest, ReleaseControlLeavesSourceLocked)
{
    SmartPtr<CountingSource> source(new CountingSource());
    TextureSource::Data const* data = nullptr;
    {
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
        // Passes the duty to unlock to the caller along with the pointer. The lock is empty
        // afterwards, so its destructor does not touch the source.
        data = lock.ReleaseControl();
        EXPECT_EQ(nullptr, lock.GetData());
    }
    EXPECT_EQ(1, source->GetLockCount());
    source->UnlockLayers(data);
    EXPECT_EQ(1, source->destroyed);
}

TEST(TextureSourceTest, NotifiesListenersAndDescribesItself)
{
    SmartPtr<CountingSource> source(new CountingSource());
    int formatCalls = 0;
    Vantle::VantleRectangleT<int> seen;
    source->GetFormatChangedListeners().Add([&formatCalls]() { ++formatCalls; });
    source->GetDataChangedListeners().Add([&seen](Vantle::VantleRectangleT<int> rect) { seen = rect; });
    source->NotifyFormatChanged();
    source->NotifyDataChanged(Vantle::VantleRectangleT<int>(1, 2, 3, 4));
    EXPECT_EQ(1, formatCalls);
    EXPECT_EQ(Vantle::VantleRectangleT<int>(1, 2, 3, 4), seen);
    // CountingSource overrides neither text, so the base class answers.
    EXPECT_STREQ("Base TextureSource class (not overridden!)", source->Debug_ToString()._GetPtr());
    EXPECT_STREQ("Base TextureSource class (not overridden!)", source->Debug_GetDisplayName()._GetPtr());
    // The answer is true even for a block that holds no pixels yet.
    EXPECT_TRUE(source->block.HasMeaningfulAlpha());
}

TEST(MemoryBlockTextureSourceTest, BorrowedBytesGiveAnEmptyEditLock)
{
    u8 pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SmartPtr<Vantle::MemoryBlockTextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(2, 1), pixels, sizeof(pixels), false, "borrowed"));
    EXPECT_FALSE(source->OwnsData());
    // Bytes that belong to someone else may be read but not changed, so the edit lock comes back
    // without data.
    EXPECT_EQ(nullptr, source->LockForEdit().GetData());
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
    unsigned size = 0;
    // The whole block, whatever layer or level is asked for.
    EXPECT_EQ(pixels, lock.GetData()->GetLayer(3, 7, size));
    EXPECT_EQ(8u, size);
    EXPECT_EQ(2, lock.GetData()->info.width);
}

TEST(MemoryBlockTextureSourceTest, CopiedBytesCanBeEdited)
{
    u8 pixels[4] = {1, 2, 3, 4};
    SmartPtr<Vantle::MemoryBlockTextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(1, 1), pixels, sizeof(pixels), "copy"));
    EXPECT_TRUE(source->OwnsData());
    // Changing the original after construction shows that the source made its own copy: byte 0
    // still reads 1 below.
    pixels[0] = 99;
    {
        Vantle::MemoryBlockTextureSource::EditLock edit = source->LockForEdit();
        ASSERT_NE(nullptr, edit.GetData());
        // Copies share one hold on the block, and it ends when the last of them goes. The
        // enclosing scope makes sure of that before the block is locked for reading.
        Vantle::MemoryBlockTextureSource::EditLock shared(edit);
        edit.Clear();
        // The copy still holds the edit: write through it.
        static_cast<u8*>(shared.GetData())[1] = 42;
    }
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
    unsigned size = 0;
    u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
    ASSERT_EQ(4u, size);
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(42, bytes[1]);
}

TEST(MemoryBlockTextureSourceTest, AdoptedBytesAreKeptWithoutACopy)
{
    std::unique_ptr<u8[]> pixels(new u8[8]{1, 2, 3, 4, 5, 6, 7, 8});
    // Kept for the comparison below, because the unique_ptr is empty once it has been moved.
    u8 const* const given = pixels.get();
    SmartPtr<Vantle::MemoryBlockTextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(2, 1), std::move(pixels), 8, "adopted"));
    EXPECT_TRUE(source->OwnsData());
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
    unsigned size = 0;
    u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
    ASSERT_EQ(8u, size);
    EXPECT_EQ(given, bytes);
    EXPECT_EQ(8, bytes[7]);
}

TEST(MemoryBlockTextureSourceTest, UpdateDataNotifiesWholeImage)
{
    SmartPtr<Vantle::MemoryBlockTextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(1, 1), nullptr, 4, "zeroed"));
    Vantle::VantleRectangleT<int> seen;
    int calls = 0;
    // Captures source by reference: a copied smart pointer inside the source's own listener list
    // would form a cycle and keep the source alive for good.
    source->GetDataChangedListeners().Add([&](Vantle::VantleRectangleT<int> rect) {
        seen = rect;
        ++calls;
        // The semaphore is free again while listeners run.
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
        EXPECT_NE(nullptr, lock.GetData());
    });
    u8 pixels[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    source->UpdateData(pixels, sizeof(pixels), true);
    EXPECT_EQ(1, calls);
    // The rectangle is a fixed "everything" value, not the image size, so a listener has to clip
    // it before using it as pixel bounds.
    EXPECT_EQ(Vantle::VantleRectangleT<int>(0, 0, 0x7FFFFFFF, 0x7FFFFFFF), seen);
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
    unsigned size = 0;
    u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
    // The new data is larger than the 4 bytes the source began with, and the reported size follows
    // it.
    EXPECT_EQ(8u, size);
    EXPECT_EQ(0, std::memcmp(bytes, pixels, 8));
}

TEST(MemoryBlockTextureSourceTest, NullBytesAreZeroFilledAndHugeSizesRefused)
{
    SmartPtr<Vantle::MemoryBlockTextureSource> zeroed(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(2, 2), nullptr, 16, false, "zero"));
    // The constructor was told not to copy, but with null bytes there is nothing to borrow, so the
    // source allocates zeroed memory and owns it.
    EXPECT_TRUE(zeroed->OwnsData());
    {
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(zeroed)};
        unsigned size = 0;
        u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
        ASSERT_EQ(16u, size);
        for (unsigned i = 0; i < 16; ++i)
        {
            EXPECT_EQ(0, bytes[i]);
        }
    }
    SmartPtr<Vantle::MemoryBlockTextureSource> huge(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(2, 2), nullptr, 0xFFFFFFF0u, true, "huge"));
    // 0xFFFFFFF0 is 16 bytes short of 4 GiB. Construction still completes, and the refusal shows
    // only as a null lock.
    EXPECT_EQ(nullptr, huge->LockLayers());
}

TEST(MemoryBlockTextureSourceTest, PassesBaseBlockUntilRamCopyIsMade)
{
    SmartPtr<CountingSource> base(new CountingSource());
    base->block.info = Rgba8Info(1, 2);
    ASSERT_TRUE(base->block.GenerateLayers());
    unsigned size = 0;
    // Byte 5 is the green value of the second pixel, so the check below also covers data past the
    // first row.
    base->block.GetLayerWritable(0, 0, size)[5] = 77;
    SmartPtr<Vantle::MemoryBlockTextureSource> source(
        new Vantle::MemoryBlockTextureSource(SmartPtr<TextureSource>(base), "wrapped"));
    {
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
        EXPECT_EQ(&base->block, lock.GetData());
        EXPECT_EQ(1, base->GetLockCount());
    }
    EXPECT_EQ(0, base->GetLockCount());
    EXPECT_EQ(nullptr, source->LockForEdit().GetData());
    source->CreateRAMCopy();
    EXPECT_EQ(0, base->GetLockCount());
    // The scoped lock above caused the first generation and CreateRAMCopy the second; the copy
    // locks the base only while it reads.
    EXPECT_EQ(2, base->generated);
    // Altering the base afterwards shows that the copy no longer depends on it: byte 5 still reads
    // 77.
    base->block.GetLayerWritable(0, 0, size)[5] = 0;
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(source)};
    ASSERT_NE(nullptr, lock.GetData());
    EXPECT_NE(&base->block, lock.GetData());
    u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
    EXPECT_EQ(8u, size);
    EXPECT_EQ(77, bytes[5]);
    EXPECT_EQ(2, lock.GetData()->info.height);
    EXPECT_EQ(2, base->generated);
}

TEST(MemoryBlockTextureSourceTest, SerialsCountInstances)
{
    // The counter covers instances from earlier tests too, so only the difference is checked.
    u32 before = Vantle::MemoryBlockTextureSource::GetSourceCount();
    SmartPtr<Vantle::MemoryBlockTextureSource> a(new Vantle::MemoryBlockTextureSource(Rgba8Info(1, 1), nullptr, 4, "a"));
    SmartPtr<Vantle::MemoryBlockTextureSource> b(new Vantle::MemoryBlockTextureSource(Rgba8Info(1, 1), nullptr, 4, "b"));
    EXPECT_EQ(before + 1, a->GetSerial());
    EXPECT_EQ(before + 2, b->GetSerial());
    EXPECT_STREQ("<MemoryBlockTextureSource>", a->Debug_ToString()._GetPtr());
    EXPECT_EQ(0u, a->GetHash());
}

TEST(MemoryBlockTextureSourceTest, EditWaitsForReaderOnAnotherThread)
{
    SmartPtr<Vantle::MemoryBlockTextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(1, 1), nullptr, 4, "shared"));
    // This thread holds the block as a reader, so the editor thread has to wait inside
    // LockForEdit.
    TextureSource::Data const* data = source->LockLayers();
    ASSERT_NE(nullptr, data);
    std::atomic<bool> edited{false};
    std::thread editor([&]() {
        Vantle::MemoryBlockTextureSource::EditLock edit = source->LockForEdit();
        edited = true;
    });
    // The editor cannot get in while the block is lent out.
    EXPECT_FALSE(VantleTestSupport::WaitUntil([&] { return edited.load(); }, VantleTestSupport::kMustNotHappen));
    source->UnlockLayers(data);
    // Joining before the last check guarantees that the editor has finished; destroying a thread
    // that is still joinable would end the program.
    editor.join();
    EXPECT_TRUE(edited);
}

} // namespace TextureSourceTestLocal

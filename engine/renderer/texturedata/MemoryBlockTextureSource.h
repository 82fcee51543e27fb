#pragma once

#include "core/threads/PThreadSemaphore.h"
#include "renderer/texturedata/TextureSourceLockTracking.h"

#include <atomic>
#include <memory>

namespace Vantle
{

/// A texture source over a block of pixels in memory, owned or borrowed, that
/// can be edited under a lock; or, holding no bytes, over a base source whose
/// pixels it passes on. Its semaphore is held from the first lock to the last
/// unlock, so edits and updates wait for readers and the reverse.
class MemoryBlockTextureSource : public TextureSourceLockTracking
{
public:
    /// Holds the source's edit semaphore while any copy of it lives.
    class EditLock
    {
    public:
        EditLock() = default;
        /// Waits for the source's semaphore (without time-out).
        explicit EditLock(SmartPtr<MemoryBlockTextureSource> const& source);
        /// Shares the other lock's edit (no wait).
        EditLock(EditLock const& other);
        EditLock& operator=(EditLock const& other);
        ~EditLock();

        /// Ends this lock's share of the edit; the last one releases the semaphore.
        void Clear();
        /// The source's bytes, writable; null for an empty lock.
        void* GetData() const;

    private:
        SmartPtr<MemoryBlockTextureSource> m_source;
    };

    /// Byte sizes above this are refused: the source then holds no bytes.
    static const u32 kMaxBlockBytes = 1u << 30;

    MemoryBlockTextureSource(TextureInfo::DataInfo const& info, void const* data, unsigned size, bool copy,
                             AsciiString const& name);
    /// As above with a copy of the bytes.
    MemoryBlockTextureSource(TextureInfo::DataInfo const& info, void const* data, unsigned size, AsciiString const& name);
    /// Takes ownership of `data` (`size` bytes), with no copy: for pixels just written into a
    /// buffer of the caller's, such as a frame read back. Sizes over kMaxBlockBytes are refused.
    MemoryBlockTextureSource(TextureInfo::DataInfo const& info, std::unique_ptr<u8[]> data, unsigned size,
                             AsciiString const& name);
    /// Pixels come from `base` on demand.
    MemoryBlockTextureSource(SmartPtr<TextureSource> base, AsciiString const& name);
    ~MemoryBlockTextureSource() override;

    /// The name is not kept.
    void SetDebugName(AsciiString const& name);

    /// Drops the base and takes a new description and bytes; no locking.
    void UpdateFormat_Unsafe(TextureInfo::DataInfo const& info, void const* data, unsigned size, bool copy);
    /// With `copy` or null `data`, the bytes go into an owned buffer (copied or
    /// zeroed); otherwise the caller's pointer is kept. No locking.
    void SetData_Unsafe(void const* data, unsigned size, bool copy);
    /// SetData_Unsafe under the semaphore, then notifies the whole image as changed.
    void UpdateData(void const* data, unsigned size, bool copy);
    /// Gives up owned bytes and takes pixels from `base` from now on; no notification.
    void UpdateData(SmartPtr<TextureSource> base);
    /// Copies the base's level 0 into owned bytes and drops the base (raw formats only).
    void CreateRAMCopy();
    void CreateRAMCopy_Unsafe();
    /// Frees owned bytes.
    void DeleteRAMCopy_Unsafe();

    /// An edit lock when this source owns its bytes, else an empty one.
    EditLock LockForEdit();

    /// Writes the pixels as a ".tex" file named `path` (null: a name made from
    /// the serial) into the engine cache, then frees the owned copy and reloads
    /// from that file whenever locked. Without a cache, or when the file cannot
    /// be written, the source stays as it was. Must not be called while this
    /// thread holds the source locked or an edit lock on it.
    void SaveToDisk(char const* path);

    u32 GetHash() override { return 0; }
    AsciiString Debug_ToString() override;

    u32 GetSerial() const { return m_serial; }
    bool OwnsData() const { return m_ownsData; }
    /// Number of instances made so far.
    static u32 GetSourceCount();

protected:
    Data const* GenerateData() override;
    void DestroyData(Data const* data) override;

private:
    /// The whole byte block for every layer and level.
    class BlockData : public Data
    {
    public:
        u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override;

        u8 const* m_bytes = nullptr;
        unsigned m_size = 0;
    };

    /// Unlocks the block held from the base, if any.
    void UnlockBase_Unsafe();
    void ReleaseBase_Unsafe();
    void FreeOwned();
    void PointBlockAtBytes();

    u8* m_data = nullptr;
    u32 m_size = 0;
    bool m_ownsData = false;
    TextureInfo::DataInfo m_info;
    BlockData m_block;
    SmartPtr<TextureSource> m_base;
    Data const* m_baseData = nullptr;
    u32 m_serial = 0;
    PThreadSemaphore m_editSemaphore;
    int m_editCount = 0;

    static std::atomic<u32> s_sourceCount;
};

} // namespace Vantle

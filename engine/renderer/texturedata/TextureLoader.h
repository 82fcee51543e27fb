#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "renderer/texturedata/TextureSourceLockTracking.h"

#include <memory>

namespace Vantle
{

class File;
class IFileSystem;

/// A source over a texture file, or over a block of memory holding one: the
/// first lock loads the whole file (or takes the block) and hands it to the
/// texture file readers, the last unlock frees file and pixels. Used by one
/// thread at a time.
class TextureLoader : public TextureSourceLockTracking
{
public:
    /// Called with the memory block when a memory loader goes.
    typedef Delegate1<void, u8 const*> ReleaseMemory;

    /// A loader for `path` (backslashes read as slashes) on `fileSystem`, or
    /// on the file manager's systems when null; null when the file is not there.
    /// The file system is not owned and must outlive the loader.
    static SmartPtr<TextureLoader> CreateLoader(AsciiString const& path, IFileSystem* fileSystem);
    /// A loader over `size` bytes at `bytes`, which must stay in place until
    /// `release` is called with them as the loader goes.
    static SmartPtr<TextureLoader> CreateLoader(u8 const* bytes, u32 size, ReleaseMemory const& release);
    /// A loader that owns the block, allocated with new[]: it is freed with the
    /// loader, whether or not a reader took it.
    static SmartPtr<TextureLoader> CreateLoaderAutoDelete(u8 const* bytes, u32 size);

    ~TextureLoader() override;

    /// The file path; for a memory loader "TextureLoader(0x" with the block's
    /// address in 16 upper-case hexadecimal digits, ",", the size and ")".
    AsciiString const& GetName() const { return m_name; }

    /// The path's FileStringHash; 0 for a memory loader.
    u32 GetHash() override { return m_hash; }
    /// "(TextureLoader)" followed by the path; for a memory loader
    /// "(TextureLoader) mem: 0x" and the low 32 bits of the block's address.
    AsciiString Debug_ToString() override;

protected:
    Data const* GenerateData() override;
    void DestroyData(Data const* data) override;

private:
    TextureLoader(AsciiString const& path, IFileSystem* fileSystem);
    TextureLoader(u8 const* bytes, u32 size, ReleaseMemory const& release);

    AsciiString m_name;
    /// Not owned; null means the file manager's search.
    IFileSystem* m_fileSystem;
    /// Kept loaded while locked: the readers' blocks may point into its bytes.
    std::unique_ptr<File> m_file;
    std::unique_ptr<Data> m_data;
    u32 m_hash;
    /// Not owned unless m_releaseMemory frees it; null for a file loader.
    u8 const* m_memory;
    u32 m_memorySize;
    ReleaseMemory m_releaseMemory;
    bool m_fromMemory;
};

} // namespace Vantle

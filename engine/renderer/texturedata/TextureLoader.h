#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "renderer/texturedata/TextureSourceLockTracking.h"

#include <memory>

namespace Vantle
{

class File;
class IFileSystem;

/// A source over a texture file: the first lock loads the whole file and hands
/// it to the texture file readers, the last unlock frees file and pixels. Used
/// by one thread at a time.
class TextureLoader : public TextureSourceLockTracking
{
public:
    /// A loader for `path` (backslashes read as slashes) on `fileSystem`, or
    /// on the file manager's systems when null; null when the file is not there.
    /// The file system is not owned and must outlive the loader.
    static SmartPtr<TextureLoader> CreateLoader(AsciiString const& path, IFileSystem* fileSystem);

    /// A loader over a file's bytes in memory (`size` bytes made with new[]), which it owns and
    /// frees when the last reference goes, read or not.
    static SmartPtr<TextureLoader> CreateLoaderAutoDelete(u8* block, u32 size);

    ~TextureLoader() override;

    /// The file path.
    AsciiString const& GetName() const { return m_name; }

    /// The path's FileStringHash.
    u32 GetHash() override { return m_hash; }
    /// "(TextureLoader)" followed by the path; for a memory loader "(TextureLoader) mem: 0x" and the block's address.
    AsciiString Debug_ToString() override;

protected:
    Data const* GenerateData() override;
    void DestroyData(Data const* data) override;

private:
    TextureLoader(AsciiString const& path, IFileSystem* fileSystem);
    TextureLoader(u8* block, u32 size);

    AsciiString m_name;
    /// Not owned; null means the file manager's search.
    IFileSystem* m_fileSystem;
    /// Kept loaded while locked: the readers' blocks may point into its bytes.
    std::unique_ptr<File> m_file;
    std::unique_ptr<Data> m_data;
    /// The file's bytes of a memory loader; null for a file loader.
    std::unique_ptr<u8[]> m_memory;
    u32 m_memorySize = 0;
    u32 m_hash;
};

} // namespace Vantle

/*
 * Turns the cache record of a linked program into bytes and back, and moves those bytes to and
 * from a file system. Load checks the path and the size, reads the whole file and hands it to
 * Read; Save has Write build all the bytes before it opens the file, so a failed serialisation
 * touches nothing on disk. The layout carries no field tags, so Read and Write must name the
 * fields in the same order, and a change to it needs a new kVersion.
 */
#include "renderer/shaders/GLES2ProgramBinaryFile.h"

#include "core/base/Endian.h"
#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FolderPath.h"
#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"

#include <memory>

namespace Vantle
{

namespace GLES2ProgramBinaryFileLocal
{
// The smallest uniform record: three empty strings and three words.
const u32 kMinUniformRecordSize = 6 * sizeof(u32);
const u32 kInitialWriteCapacity = 4096;
// Cache files larger than this are not read: no program's binary comes near it.
const u32 kMaxFileSize = 128 * 1024 * 1024;

// Cache names come from program names; one that could leave the cache folder is never used.
bool IsUsablePath(AsciiString const& path)
{
    return !path.IsEmpty() && FolderPath::IsContainedName(path._GetPtr());
}
} // namespace GLES2ProgramBinaryFileLocal

// Fields are filled as they are read, so after a false result the record may be half overwritten
// and must not be used.
bool GLES2ProgramBinaryFile::Read(void const* data, u32 size)
{
    DataStreamReader reader(data, size, Endian::ENDIANNESS_LITTLE);
    u32 version = 0;
    if (!reader.Read(version) || version != kVersion)
    {
        return false;
    }
    reader.Read(vertexSourcePath);
    reader.Read(fragmentSourcePath);
    reader.ReadBytes(vertexSourceDigest, kDigestSize);
    reader.ReadBytes(fragmentSourceDigest, kDigestSize);
    u32 length = 0;
    reader.Read(binaryFormat);
    reader.Read(length);
    // The strings, digests and words above are not checked one by one; the reader's error state is
    // asked once here. The length is compared with what is left before the buffer is allocated, so
    // a damaged length cannot ask for more than the file holds.
    if (reader.HasError() || length > reader.GetRemaining())
    {
        return false;
    }
    binary.assign(length, 0);
    reader.ReadBytes(binary.data(), length);

    u32 count = 0;
    reader.Read(count);
    // A record takes at least 24 bytes, so with 100 bytes left a count of 4 passes and 5 is
    // refused before the loop starts.
    if (reader.HasError() || count > reader.GetRemaining() / GLES2ProgramBinaryFileLocal::kMinUniformRecordSize)
    {
        return false;
    }
    uniforms.clear();
    for (u32 i = 0; i < count && !reader.HasError(); ++i)
    {
        std::string key;
        GLES2Uniform uniform;
        reader.Read(key);
        if (uniform.Read(reader))
        {
            // A later record with an equal key replaces the earlier one.
            uniforms[AsciiString(key.c_str(), static_cast<unsigned>(key.size()))] = uniform;
        }
    }
    return !reader.HasError();
}

std::vector<u8> GLES2ProgramBinaryFile::Write() const
{
    DataStreamWriter writer(GLES2ProgramBinaryFileLocal::kInitialWriteCapacity, Endian::ENDIANNESS_LITTLE);
    writer.Write(kVersion);
    writer.Write(vertexSourcePath);
    writer.Write(fragmentSourcePath);
    writer.WriteBytes(vertexSourceDigest, kDigestSize);
    writer.WriteBytes(fragmentSourceDigest, kDigestSize);
    writer.Write(binaryFormat);
    writer.Write(static_cast<u32>(binary.size()));
    writer.WriteBytes(binary.data(), static_cast<u32>(binary.size()));
    writer.Write(static_cast<u32>(uniforms.size()));
    for (auto const& entry : uniforms)
    {
        writer.Write(entry.first);
        entry.second.Write(writer);
    }
    if (writer.HasError())
    {
        // An empty vector marks failure, which Save tests for; a successful result holds at least
        // the version word.
        return std::vector<u8>();
    }
    return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
}

IFileSystem* GLES2ProgramBinaryFile::SelectFileSystem(unsigned fileSystemId)
{
    ::FileManager* const files = ::FileManager::GetInstance();
    return fileSystemId == 0 ? files->GetEngineCache() : files->FindSystem(fileSystemId);
}

bool GLES2ProgramBinaryFile::Load(unsigned fileSystemId, AsciiString const& path)
{
    IFileSystem* const system = SelectFileSystem(fileSystemId);
    // The null test must come first, since FileExists is called on the same pointer.
    if (system == nullptr || !GLES2ProgramBinaryFileLocal::IsUsablePath(path) || !system->FileExists(path._GetPtr()))
    {
        return false;
    }
    std::unique_ptr<IFile> file(system->OpenFile(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ));
    if (!file || file->Size() > GLES2ProgramBinaryFileLocal::kMaxFileSize)
    {
        return false;
    }
    std::vector<u8> bytes(file->Size());
    if (!bytes.empty() && !file->Read(bytes.data(), static_cast<unsigned>(bytes.size())))
    {
        return false;
    }
    file->Close();
    // An empty file gets this far and is refused by Read, which finds no version in it.
    return Read(bytes.data(), static_cast<u32>(bytes.size()));
}

bool GLES2ProgramBinaryFile::Save(unsigned fileSystemId, AsciiString const& path) const
{
    IFileSystem* const system = SelectFileSystem(fileSystemId);
    std::vector<u8> const bytes = Write();
    if (system == nullptr || bytes.empty() || !GLES2ProgramBinaryFileLocal::IsUsablePath(path))
    {
        return false;
    }
    std::unique_ptr<IFile> file(system->OpenFile(path._GetPtr(), FileOpenMode::FILEOPENMODE_CREATE));
    if (!file)
    {
        return false;
    }
    // The result is kept instead of returned at once, so that Close also runs after a failed
    // write.
    bool const written = file->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Close reports a short write as it reports a failed flush, under the file's own name, and
    // removes the temporary file: the old file stays.
    file->Close();
    return written && !file->CloseFailed();
}

void GLES2ProgramBinaryFile::Remove(unsigned fileSystemId, AsciiString const& path)
{
    IFileSystem* const system = SelectFileSystem(fileSystemId);
    if (system != nullptr && GLES2ProgramBinaryFileLocal::IsUsablePath(path) && system->FileExists(path._GetPtr()))
    {
        system->RemoveDirectory(path._GetPtr());
    }
}

} // namespace Vantle

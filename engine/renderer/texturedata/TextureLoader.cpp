/*
 * Turns a texture file, or a block of memory holding one, into pixel data through the texture file
 * readers. The factory functions build the loader, GenerateData produces the data and DestroyData
 * drops it. The data may point into the file's bytes, so m_file is kept while m_data lives and is
 * freed after it. A memory block stays until the destructor, which passes it to the release
 * delegate.
 */
#include "renderer/texturedata/TextureLoader.h"

#include "core/io/File.h"
#include "core/io/IFileSystem.h"
#include "core/text/DebugPrint.h"
#include "core/text/StringHash.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureFileFormat.h"

#include <cinttypes>
#include <cstdio>

namespace Vantle
{

namespace
{
namespace TextureLoaderLocal
{
const char* const kDebugPrefix = "(TextureLoader)";
const unsigned kAnyFileSystemId = 0;
const char* const kMemoryDebugPrefix = "(TextureLoader) mem: 0x";
// "TextureLoader(0x" + 16 digits + "," + up to 10 digits + ")" and the terminator.
const size_t kMemoryNameLength = 48;
const uint64_t kLow32Bits = 0xFFFFFFFFu;

void DeleteBlock(u8 const* bytes)
{
    delete[] bytes;
}
} // namespace TextureLoaderLocal
} // namespace

SmartPtr<TextureLoader> TextureLoader::CreateLoader(AsciiString const& path, IFileSystem* fileSystem)
{
    AsciiString const name = path.ReplaceAll('\\', '/');
    bool const exists = fileSystem != nullptr ? fileSystem->FileExists(name._GetPtr())
                                              : File::Exists(name._GetPtr(), TextureLoaderLocal::kAnyFileSystemId);
    // Only existence is tested here. Loading waits for GenerateData, which can still fail and
    // return null.
    if (!exists)
    {
        return SmartPtr<TextureLoader>();
    }
    return SmartPtr<TextureLoader>(new TextureLoader(name, fileSystem));
}

// The block is not checked here: a null or empty one still gives a loader, but GenerateData then
// yields no data.
SmartPtr<TextureLoader> TextureLoader::CreateLoader(u8 const* bytes, u32 size, ReleaseMemory const& release)
{
    return SmartPtr<TextureLoader>(new TextureLoader(bytes, size, release));
}

SmartPtr<TextureLoader> TextureLoader::CreateLoaderAutoDelete(u8 const* bytes, u32 size)
{
    return CreateLoader(bytes, size, ReleaseMemory(&TextureLoaderLocal::DeleteBlock));
}

TextureLoader::TextureLoader(AsciiString const& path, IFileSystem* fileSystem)
    : m_name(path), m_fileSystem(fileSystem), m_hash(FileStringHash(path._GetPtr())), m_memory(nullptr),
      m_memorySize(0), m_fromMemory(false)
{
}

TextureLoader::TextureLoader(u8 const* bytes, u32 size, ReleaseMemory const& release)
    : m_fileSystem(nullptr), m_hash(0), m_memory(bytes), m_memorySize(size), m_releaseMemory(release),
      m_fromMemory(true)
{
    char name[TextureLoaderLocal::kMemoryNameLength];
    std::snprintf(name, sizeof(name), "TextureLoader(0x%016" PRIX64 ",%" PRIu32 ")",
                  static_cast<uint64_t>(reinterpret_cast<uintptr_t>(bytes)), size);
    m_name = name;
}

TextureLoader::~TextureLoader()
{
    // The readers' blocks may point into the memory: they go before it.
    m_data.reset();
    m_file.reset();
    // Without a delegate the block is left alone and stays the caller's to free.
    if (m_fromMemory && m_releaseMemory)
    {
        m_releaseMemory(m_memory);
    }
    m_memory = nullptr;
}

AsciiString TextureLoader::Debug_ToString()
{
    if (m_fromMemory)
    {
        char address[TextureLoaderLocal::kMemoryNameLength];
        std::snprintf(address, sizeof(address), "%08" PRIx64,
                      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(m_memory)) & TextureLoaderLocal::kLow32Bits);
        AsciiString text(TextureLoaderLocal::kMemoryDebugPrefix);
        text.Append(address);
        return text;
    }
    AsciiString text(TextureLoaderLocal::kDebugPrefix);
    text.Append(m_name);
    return text;
}

TextureSource::Data const* TextureLoader::GenerateData()
{
    if (m_fromMemory)
    {
        if (m_memory != nullptr && m_memorySize > 0)
        {
            // The block is read in place. DestroyData does not release it, so the data can be
            // generated again later.
            m_data.reset(TextureFileFormat::ReadWithFirstReader(m_memory, m_memorySize));
        }
        return m_data.get();
    }
    m_file.reset(new File(m_name._GetPtr(), FileOpenMode::FILEOPENMODE_READ, TextureLoaderLocal::kAnyFileSystemId));
    if (m_file->Load(m_fileSystem))
    {
        m_data.reset(TextureFileFormat::ReadWithFirstReader(m_file->Data(), m_file->Size()));
        // The picture reader comes last, so after a failed read its refusal is this file's.
        std::string const& refusal = TextureFileFormat::FreeImageLib::GetLastRefusal();
        if (!m_data && !refusal.empty())
        {
            DebugPrint("Texture file refused, %s: %s\n", refusal.c_str(), m_name._GetPtr());
        }
    }
    // After a failed load or read no data points into the file's bytes, so they are freed at once.
    if (!m_data)
    {
        m_file.reset();
    }
    // m_data keeps ownership, so the caller must not delete the result.
    return m_data.get();
}

// The argument is not needed, because m_data already owns the block that GenerateData returned.
void TextureLoader::DestroyData(Data const*)
{
    // The block may point into the file's bytes: it goes first.
    m_data.reset();
    m_file.reset();
}

} // namespace Vantle

#include "renderer/texturedata/TextureLoader.h"

#include "core/io/File.h"
#include "core/io/IFileSystem.h"
#include "core/text/DebugPrint.h"
#include "core/text/StringHash.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureFileFormat.h"

#include <cstdint>
#include <cstdio>

namespace Vantle
{

namespace
{
namespace TextureLoaderLocal
{
const char* const kDebugPrefix = "(TextureLoader)";
const unsigned kAnyFileSystemId = 0;
} // namespace TextureLoaderLocal
} // namespace

SmartPtr<TextureLoader> TextureLoader::CreateLoader(AsciiString const& path, IFileSystem* fileSystem)
{
    AsciiString const name = path.ReplaceAll('\\', '/');
    bool const exists = fileSystem != nullptr ? fileSystem->FileExists(name._GetPtr())
                                              : File::Exists(name._GetPtr(), TextureLoaderLocal::kAnyFileSystemId);
    if (!exists)
    {
        return SmartPtr<TextureLoader>();
    }
    return SmartPtr<TextureLoader>(new TextureLoader(name, fileSystem));
}

TextureLoader::TextureLoader(AsciiString const& path, IFileSystem* fileSystem)
    : m_name(path), m_fileSystem(fileSystem), m_hash(FileStringHash(path._GetPtr()))
{
}

SmartPtr<TextureLoader> TextureLoader::CreateLoaderAutoDelete(u8* block, u32 size)
{
    return SmartPtr<TextureLoader>(new TextureLoader(block, size));
}

TextureLoader::TextureLoader(u8* block, u32 size)
    : m_fileSystem(nullptr), m_memory(block), m_memorySize(size), m_hash(0)
{
    char text[64];
    std::snprintf(text, sizeof(text), "TextureLoader(0x%016llX,%u)",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block)), size);
    m_name = text;
}

TextureLoader::~TextureLoader() = default;

AsciiString TextureLoader::Debug_ToString()
{
    AsciiString text(TextureLoaderLocal::kDebugPrefix);
    if (m_memory)
    {
        char address[32];
        std::snprintf(address, sizeof(address), " mem: 0x%08x",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_memory.get())));
        text.Append(address);
        return text;
    }
    text.Append(m_name);
    return text;
}

TextureSource::Data const* TextureLoader::GenerateData()
{
    if (m_memory)
    {
        m_data.reset(TextureFileFormat::ReadWithFirstReader(m_memory.get(), m_memorySize));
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
    if (!m_data)
    {
        m_file.reset();
    }
    return m_data.get();
}

void TextureLoader::DestroyData(Data const*)
{
    // The block may point into the file's bytes: it goes first.
    m_data.reset();
    m_file.reset();
}

} // namespace Vantle

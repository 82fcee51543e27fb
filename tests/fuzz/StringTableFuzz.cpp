// String-table files from data: the input is a header file and a language file (a u32 length,
// the header's bytes, then the language file's bytes), loaded as the game loads its table, its
// languages chosen from the header's own tags, and every key looked up.
#include "core/device/DeviceProperties.h"
#include "fuzz/support/MemoryFiles.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace StringTableFuzzLocal
{
const char kHeaderPath[] = "fuzz/t_header.str";
const size_t kLongestFileId = 16;

class FuzzDeviceProperties : public Vantle::DeviceProperties
{
public:
    FuzzDeviceProperties() { m_instance = this; }
};

bool IsPlainName(char const* text)
{
    size_t const length = std::strlen(text);
    if (length == 0 || length > kLongestFileId)
    {
        return false;
    }
    for (size_t i = 0; i < length; ++i)
    {
        char const c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
        {
            return false;
        }
    }
    return true;
}

// Every text ends where its length says; it may hold NUL bytes of its own before that.
void Check(Vantle::StringTableData::StringEntry const* entry)
{
    if (entry != nullptr && (entry->m_text == nullptr || entry->m_text[entry->m_byteLength] != 0))
    {
        __builtin_trap();
    }
}
} // namespace StringTableFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace StringTableFuzzLocal;
    static FuzzDeviceProperties s_device;
    if (size < 4)
    {
        return 0;
    }
    u32 split = 0;
    std::memcpy(&split, data, sizeof(split));
    size_t const headerSize = std::min<size_t>(split, size - 4);
    uint8_t const* header = data + 4;
    uint8_t const* language = header + headerSize;
    size_t const languageSize = size - 4 - headerSize;
    FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::GetInstance();
    files.Put(kHeaderPath, header, headerSize);
    files.Put("fuzz/t_.str", language, languageSize);

    Vantle::StringTable probe;
    if (probe.LoadHeader(kHeaderPath))
    {
        for (Vantle::StringTable::LanguageInfo const& info : probe.GetHeaderData().m_languages)
        {
            if (IsPlainName(info.m_fileId))
            {
                files.Put((std::string("fuzz/t_") + info.m_fileId + ".str").c_str(), language, languageSize);
            }
        }
    }
    Vantle::StringTable table;
    table.Load(kHeaderPath, Vantle::IFileSystemReference(), "en-US", "en");
    table.PickNewLanguage("ar", "en");
    table.LoadLanguage("fuzz/t_.str");
    for (Vantle::StringTable::StringInfo const& info : table.GetHeaderData().m_entries)
    {
        Vantle::TranslatedString handle(&table, info.m_key.m_text);
        Check(handle.GetValue());
        Check(handle.GetValue());
    }
    for (Vantle::StringTableData::StringEntry const& entry : table.GetTranslationData().m_entries)
    {
        Check(&entry);
    }
    return 0;
}

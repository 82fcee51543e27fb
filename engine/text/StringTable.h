#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/device/DeviceProperties.h"
#include "text/IFileSystemReference.h"
#include "text/StringTableData.h"

#include <list>
#include <string>
#include <vector>

namespace Vantle
{
class AvailableLanguageListing;
class TranslatedString;

// The translated texts of one string table: a header file listing every key and the
// languages on offer, and the language file of the current language. Keys are found by
// halving the key list, which the files keep in strcmp order. Main thread only.
class StringTable
{
public:
    struct StringInfo
    {
        StringTableData::StringEntry m_key;
        // Kept with the table; nothing reads them.
        StringTableData::StringEntry m_second;
        StringTableData::StringEntry m_third;
        // Position of this key's text among a language file's entries.
        u32 m_translationIndex = 0;
    };

    struct LanguageInfo
    {
        // A language tag such as "en-GB".
        char const* m_tag = nullptr;
        // Kept with the table; nothing reads it.
        char const* m_secondName = nullptr;
        // Replaces "header" in the header file's name to name the language file.
        char const* m_fileId = nullptr;
    };

    struct HeaderData
    {
        std::vector<StringInfo> m_entries;
        std::vector<LanguageInfo> m_languages;
        // Every text above points into it.
        std::vector<char> m_blob;

        void Clear();
    };

    struct TranslationData
    {
        std::vector<StringTableData::StringEntry> m_entries;
        std::vector<char> m_blob;
        // Texts made by right-to-left translation, which entries point at; a list, so
        // that adding one never moves the others.
        std::list<std::string> m_translated;

        void Clear();
        // Replaces an entry by its shaped, right-to-left display form.
        void BIDI_TranslateStringEntry(StringTableData::StringEntry& entry);
    };

    StringTable();
    ~StringTable();

    StringTable(StringTable const&) = delete;
    StringTable& operator=(StringTable const&) = delete;

    // Reads the header and the language chosen for the request (null or empty: the
    // device's LANGUAGE), and from then on follows changes of LANGUAGE. True when both
    // files were read and accepted.
    bool Load(char const* headerPath, IFileSystemReference const& reference,
              SmartPtr<AvailableLanguageListing> const& listing, char const* requestedLanguage,
              char const* fallbackLanguage);
    bool Load(char const* headerPath, IFileSystemReference const& reference, char const* requestedLanguage,
              char const* fallbackLanguage);
    // Chooses the language again and reads its file; false when it cannot be read, in
    // which case the earlier texts stay.
    bool PickNewLanguage(char const* requestedLanguage, char const* fallbackLanguage);
    // The LANGUAGE listener: picks the new value with the fallback "en".
    void OnLanguageChanged(DeviceProperties::DevicePropertyName name, std::string const& oldValue,
                           std::string const& newValue);
    // Read one file through the file manager without choosing or listening.
    bool LoadHeader(char const* path);
    bool LoadLanguage(char const* path);
    void Clear();

    // The entry whose key equals key byte for byte, or null.
    StringInfo const* GetInfo(char const* key) const;
    TranslatedString GetString(char const* key);

    // The language to display for the request; null only when the header offers none.
    LanguageInfo const* GetInfoForDisplayLanguage(AvailableLanguageListing const* listing,
                                                  char const* requestedLanguage,
                                                  char const* fallbackLanguage) const;

    HeaderData const& GetHeaderData() const { return m_header; }
    TranslationData const& GetTranslationData() const { return m_translation; }
    LanguageInfo const* GetCurrentLanguage() const { return m_currentLanguage; }
    bool IsRightToLeft() const { return m_rightToLeft; }
    u8 const* GetTableId() const { return m_tableId; }
    std::string const& GetFileNamePrefix() const { return m_prefix; }
    std::string const& GetFileNameSuffix() const { return m_suffix; }

    // Splits the path around its last "header" (ASCII case ignored) into the prefix and
    // suffix of language file names; false, leaving both empty, when there is none.
    bool SetFileNameTemplate(char const* headerPath, IFileSystemReference const& reference);

private:
    bool ReadFile(char const* path, IFileSystemReference const& reference, bool header);
    bool ReadHeaderPayload(StringTableData::FileHeader const& fileHeader, u8 const* payload, u32 size);
    bool ReadLanguagePayload(StringTableData::FileHeader const& fileHeader, u8 const* payload, u32 size);
    DeviceProperties::OnChangeDelegate LanguageListener();
    void StopListening();

    bool m_rightToLeft;
    u8 m_tableId[StringTableData::FileHeader::kIdSize];
    HeaderData m_header;
    TranslationData m_translation;
    std::string m_prefix;
    std::string m_suffix;
    IFileSystemReference m_reference;
    SmartPtr<AvailableLanguageListing> m_listing;
    // Points into m_header.m_languages; null before a language was chosen.
    LanguageInfo const* m_currentLanguage;
    bool m_listening;
};
} // namespace Vantle

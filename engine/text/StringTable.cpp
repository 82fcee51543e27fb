/*
 * Loads a string table made of one header file, which holds the keys and the list of languages,
 * and one language file picked to suit a request. Load reads the header, derives the naming
 * pattern of the language files from its path, registers for device language changes and then
 * picks; a later change picks again with the same header. Both kinds of file go through ReadFile,
 * and each payload is built aside before it replaces what the table holds. Entries point into the
 * blob stored beside them, so the two have to be replaced and cleared together.
 */
#include "text/StringTable.h"

#include "core/text/ArabicStringShaper.h"
#include "core/text/Utf8.h"
#include "text/AvailableLanguageListing.h"
#include "text/LanguageTag.h"
#include "text/TranslatedString.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace Vantle
{
namespace
{
const char kTemplateWord[] = "header";
const size_t kTemplateWordLength = sizeof(kTemplateWord) - 1;
// The language every change of the device language falls back to.
const char kListenerFallback[] = "en";
// A request that is not a valid tag is taken as this one.
const char kInvalidRequestLanguage[] = "en";
// A header record is three 12-byte references at 0, 12 and 24, then a u32 index at 36, which makes
// 40 bytes. A language file's record is a single reference.
const u32 kEntryRecordSize = 40;
const u32 kReferenceSize = 12;
const u32 kEntrySecondOffset = 12;
const u32 kEntryThirdOffset = 24;
const u32 kEntryIndexOffset = 36;
const u32 kFirstBlobVersion = 2;
const u32 kSecondNameVersion = 3;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Reads u32 values in turn from a payload, refusing to go past its end.
class PayloadCursor
{
public:
    PayloadCursor(u8 const* data, u32 size) : m_data(data), m_size(size), m_position(0) {}

    bool ReadU32(u32& value)
    {
        // Written as a subtraction because m_position + 4 could wrap near the top of the u32
        // range; the position stays at or below the size, so the difference cannot.
        if (m_size - m_position < 4)
        {
            return false;
        }
        value = StringTableData::ReadU32(m_data, m_position);
        m_position += 4;
        return true;
    }
    // Points at the next count × recordSize bytes and steps over them.
    bool Take(u32 count, u32 recordSize, u8 const*& records)
    {
        // The count comes from the file, so the product needs 64 bits: 0x40000000 records of 40
        // bytes would come out as 0 in 32 bits and pass the test below.
        u64 const bytes = u64(count) * recordSize;
        if (bytes > m_size - m_position)
        {
            return false;
        }
        records = m_data + m_position;
        m_position += u32(bytes);
        return true;
    }
    u32 Remaining() const { return m_size - m_position; }

private:
    u8 const* m_data;
    u32 m_size;
    u32 m_position;
};

// The blob of a version 0 or 1 file follows its records and fills the rest of the payload.
bool TakeTrailingBlob(PayloadCursor& cursor, u32 payloadSize, u32 consumed, std::vector<char>& blob)
{
    // The consumed bytes are the count field and the records. Two header records take 4 + 2 × 40 =
    // 84 bytes, so a declared payload of 100 leaves a blob of 16. The declared size is also held
    // against what the cursor really has left.
    if (payloadSize < consumed || payloadSize - consumed > cursor.Remaining())
    {
        return false;
    }
    u8 const* bytes = nullptr;
    cursor.Take(payloadSize - consumed, 1, bytes);
    blob.assign(bytes, bytes + (payloadSize - consumed));
    return true;
}

bool TakeLeadingBlob(PayloadCursor& cursor, std::vector<char>& blob)
{
    u32 size = 0;
    u8 const* bytes = nullptr;
    if (!cursor.ReadU32(size) || !cursor.Take(size, 1, bytes))
    {
        return false;
    }
    blob.assign(bytes, bytes + size);
    return true;
}

bool IsArabicFileId(char const* fileId)
{
    // Only the first two letters count, so "ar" and "ar-EG" both match. An empty id fails on its
    // NUL before the second character is read.
    return fileId != nullptr && LowerAscii(fileId[0]) == 'a' && LowerAscii(fileId[1]) == 'r';
}
} // namespace

void StringTable::HeaderData::Clear()
{
    m_entries.clear();
    m_languages.clear();
    m_blob.clear();
    m_blob.shrink_to_fit();
}

void StringTable::TranslationData::Clear()
{
    m_entries.clear();
    m_blob.clear();
    m_blob.shrink_to_fit();
    m_translated.clear();
}

// Swaps the entry's text for its shaped form and measures it again. The entry then points into
// m_translated instead of the blob; an empty entry, or one the shaper returns nothing for, keeps
// its original text.
void StringTable::TranslationData::BIDI_TranslateStringEntry(StringTableData::StringEntry& entry)
{
    if (entry.m_byteLength == 0)
    {
        return;
    }
    // The entry's text is bounded by a byte length, while the shaper takes a NUL-terminated
    // string.
    std::string const copy(entry.m_text, entry.m_byteLength);
    char* shaped = nullptr;
    ArabicStringShaper::GetInstance().ShapeString(copy.c_str(), &shaped);
    if (shaped == nullptr)
    {
        return;
    }
    // Stored in a list of strings whose buffers stay put while the list grows.
    m_translated.emplace_back(shaped);
    // The shaper's buffer is released here, so the entry has to refer to the stored copy.
    std::free(shaped);
    std::string const& text = m_translated.back();
    u32 count = 0;
    // Counts characters, not bytes: two Arabic letters of two bytes each give a character count of
    // 2 and a byte length of 4.
    char const* cursor = text.c_str();
    while (*cursor != 0)
    {
        char const* before = cursor;
        utf8::decode_next_unicode_character(&cursor);
        // A bad continuation byte leaves the cursor where it was; count it and step on.
        if (cursor == before)
        {
            ++cursor;
        }
        ++count;
    }
    entry.m_text = text.c_str();
    entry.m_characterCount = count;
    entry.m_byteLength = u32(text.size());
}

StringTable::StringTable() : m_rightToLeft(false), m_tableId{}, m_currentLanguage(nullptr), m_listening(false) {}

StringTable::~StringTable()
{
    // The registered delegate holds this object's address and must be gone before the object is.
    StopListening();
}

// Adding and removing both build the delegate here, so that removal names the same object and
// method as registration did.
DeviceProperties::OnChangeDelegate StringTable::LanguageListener()
{
    return DeviceProperties::OnChangeDelegate(this, &StringTable::OnLanguageChanged);
}

void StringTable::StopListening()
{
    if (DeviceProperties::m_instance != nullptr)
    {
        DeviceProperties::m_instance->RemoveOnChangeListener(DeviceProperties::LANGUAGE, LanguageListener());
    }
    m_listening = false;
}

void StringTable::Clear()
{
    std::memset(m_tableId, 0, sizeof(m_tableId));
    m_header.Clear();
    m_translation.Clear();
    m_listing.Reset();
    m_prefix.clear();
    m_suffix.clear();
    // Points into the header's language list, which was emptied above.
    m_currentLanguage = nullptr;
    m_rightToLeft = false;
    StopListening();
}

// Replaces whatever the table held, even when the new header cannot be read. If only the language
// pick fails, the result is false but the header, the file name pattern and the listener stay, so
// a later device language change can still load a language.
bool StringTable::Load(char const* headerPath, IFileSystemReference const& reference,
                       SmartPtr<AvailableLanguageListing> const& listing, char const* requestedLanguage,
                       char const* fallbackLanguage)
{
    Clear();
    if (headerPath == nullptr || !ReadFile(headerPath, reference, true))
    {
        return false;
    }
    SetFileNameTemplate(headerPath, reference);
    m_listing = listing;
    // The platform shell installs the device properties at start-up, before any table loads;
    // creating them here would tie this area to the platform layer.
    if (DeviceProperties::m_instance != nullptr)
    {
        DeviceProperties::m_instance->AddOnChangeListener(DeviceProperties::LANGUAGE, LanguageListener());
        m_listening = true;
    }
    return PickNewLanguage(requestedLanguage, fallbackLanguage);
}

bool StringTable::Load(char const* headerPath, IFileSystemReference const& reference, char const* requestedLanguage,
                       char const* fallbackLanguage)
{
    return Load(headerPath, reference, SmartPtr<AvailableLanguageListing>(), requestedLanguage,
                fallbackLanguage);
}

// An absent or empty request means the device language, when device properties exist. The choice
// is made among the header's languages, so a header has to be loaded first.
bool StringTable::PickNewLanguage(char const* requestedLanguage, char const* fallbackLanguage)
{
    std::string request = requestedLanguage != nullptr ? requestedLanguage : "";
    if (request.empty() && DeviceProperties::m_instance != nullptr)
    {
        char const* device = DeviceProperties::m_instance->GetProperty(DeviceProperties::LANGUAGE);
        request = device != nullptr ? device : "";
    }
    LanguageInfo const* chosen = GetInfoForDisplayLanguage(m_listing.Get(), request.c_str(), fallbackLanguage);
    // A header without languages can only be read through LoadHeader and LoadLanguage.
    if (chosen == nullptr || chosen->m_fileId == nullptr)
    {
        return false;
    }
    m_currentLanguage = chosen;
    // Set before the file is read, because ReadLanguagePayload consults it to decide whether to
    // shape the text.
    m_rightToLeft = IsArabicFileId(chosen->m_fileId);
    // A header at "text/header.bin" leaves the prefix "text/" and the suffix ".bin", so the file
    // id "fr" opens "text/fr.bin".
    std::string const path = m_prefix + chosen->m_fileId + m_suffix;
    return ReadFile(path.c_str(), m_reference, false);
}

void StringTable::OnLanguageChanged(DeviceProperties::DevicePropertyName name, std::string const&,
                                    std::string const& newValue)
{
    if (name == DeviceProperties::LANGUAGE)
    {
        // An empty new value makes PickNewLanguage ask the device properties instead.
        PickNewLanguage(newValue.c_str(), kListenerFallback);
    }
}

// Reads a header alone: the file name pattern, the listener and the choice of language are left as
// they are.
bool StringTable::LoadHeader(char const* path)
{
    return path != nullptr && ReadFile(path, IFileSystemReference(), true);
}

bool StringTable::LoadLanguage(char const* path)
{
    // Text is shaped only if the last pick left m_rightToLeft set; the path given here has no
    // influence on it.
    return path != nullptr && ReadFile(path, IFileSystemReference(), false);
}

// Splits the path around the last "header" in it, ignoring case, so "header/Header.bin" gives
// "header/" and ".bin". Without that word both parts stay empty and PickNewLanguage opens the bare
// file id.
bool StringTable::SetFileNameTemplate(char const* headerPath, IFileSystemReference const& reference)
{
    m_reference = reference;
    m_prefix.clear();
    m_suffix.clear();
    size_t const length = std::strlen(headerPath);
    if (length < kTemplateWordLength)
    {
        return false;
    }
    // Starts one past the last possible position because the condition decrements before the body
    // runs; this way position 0 is tested too and the unsigned counter ends the loop properly.
    for (size_t start = length - kTemplateWordLength + 1; start-- > 0;)
    {
        size_t i = 0;
        while (i < kTemplateWordLength && LowerAscii(headerPath[start + i]) == kTemplateWord[i])
        {
            ++i;
        }
        if (i == kTemplateWordLength)
        {
            m_prefix.assign(headerPath, start);
            m_suffix.assign(headerPath + start + kTemplateWordLength);
            return true;
        }
    }
    return false;
}

bool StringTable::ReadFile(char const* path, IFileSystemReference const& reference, bool header)
{
    std::vector<u8> bytes;
    // Sizes and offsets are u32 from here on, so a larger file is refused before its size is
    // narrowed.
    if (!reference.ReadWholeFile(path, bytes) || bytes.size() > 0xFFFFFFFFu)
    {
        return false;
    }
    StringTableData::FileHeader fileHeader;
    if (!fileHeader.Read(bytes.data(), u32(bytes.size())))
    {
        return false;
    }
    // The id is adopted only once the whole file proved sound.
    u8 id[StringTableData::FileHeader::kIdSize];
    std::memcpy(id, m_tableId, sizeof(id));
    if (!fileHeader.Check(id))
    {
        return false;
    }
    u8 const* payload = bytes.data() + StringTableData::FileHeader::kSize;
    u32 const payloadSize = u32(bytes.size()) - StringTableData::FileHeader::kSize;
    bool const read = header ? ReadHeaderPayload(fileHeader, payload, payloadSize)
                             : ReadLanguagePayload(fileHeader, payload, payloadSize);
    if (read)
    {
        std::memcpy(m_tableId, id, sizeof(id));
    }
    return read;
}

// From version 2 on the payload is the blob with its size in front, the record count, the records
// and then the languages. Earlier versions have the count, the records and the blob, and no
// languages. A failure at any step leaves the previous header in place.
bool StringTable::ReadHeaderPayload(StringTableData::FileHeader const& fileHeader, u8 const* payload, u32 size)
{
    using StringTableData::ResolveEntry;
    HeaderData data;
    PayloadCursor cursor(payload, size);
    u32 count = 0;
    u8 const* records = nullptr;
    if (fileHeader.m_version >= kFirstBlobVersion)
    {
        if (!TakeLeadingBlob(cursor, data.m_blob) || !cursor.ReadU32(count) ||
            !cursor.Take(count, kEntryRecordSize, records))
        {
            return false;
        }
    }
    else if (!cursor.ReadU32(count) || !cursor.Take(count, kEntryRecordSize, records) ||
             !TakeTrailingBlob(cursor, fileHeader.m_payloadSize, 4 + count * kEntryRecordSize, data.m_blob))
    {
        return false;
    }
    char const* blob = data.m_blob.data();
    u32 const blobSize = u32(data.m_blob.size());
    data.m_entries.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        u8 const* record = records + i * kEntryRecordSize;
        StringInfo& info = data.m_entries[i];
        if (!ResolveEntry(record, blob, blobSize, info.m_key) ||
            !ResolveEntry(record + kEntrySecondOffset, blob, blobSize, info.m_second) ||
            !ResolveEntry(record + kEntryThirdOffset, blob, blobSize, info.m_third))
        {
            return false;
        }
        info.m_translationIndex = StringTableData::ReadU32(record, kEntryIndexOffset);
    }
    if (fileHeader.m_version >= kFirstBlobVersion)
    {
        u32 languages = 0;
        u32 const lists = fileHeader.m_version >= kSecondNameVersion ? 3 : 2;
        u8 const* offsets = nullptr;
        // The offsets come as whole lists: the tags, then the file ids, then, from version 3, the
        // second names. With 3 languages, those of language 1 are at bytes 4, 16 and 28.
        if (!cursor.ReadU32(languages) || !cursor.Take(languages, 4 * lists, offsets))
        {
            return false;
        }
        data.m_languages.resize(languages);
        for (u32 i = 0; i < languages; ++i)
        {
            LanguageInfo& language = data.m_languages[i];
            language.m_tag = StringTableData::ResolveText(blob, blobSize, StringTableData::ReadU32(offsets, 4 * i));
            language.m_fileId = StringTableData::ResolveText(
                blob, blobSize, StringTableData::ReadU32(offsets, 4 * (languages + i)));
            // Version 2 has no list of second names, so the tag stands in and the field is not
            // null.
            language.m_secondName = lists == 3 ? StringTableData::ResolveText(
                                                     blob, blobSize, StringTableData::ReadU32(offsets, 4 * (2 * languages + i)))
                                               : language.m_tag;
            if (language.m_tag == nullptr || language.m_fileId == nullptr || language.m_secondName == nullptr)
            {
                return false;
            }
        }
    }
    // The current language pointed into the old header; its texts stay until a new pick.
    m_currentLanguage = nullptr;
    // Moving a vector hands over its buffer, so the entries' pointers into the blob remain valid.
    m_header = std::move(data);
    return true;
}

bool StringTable::ReadLanguagePayload(StringTableData::FileHeader const& fileHeader, u8 const* payload, u32 size)
{
    TranslationData data;
    PayloadCursor cursor(payload, size);
    u32 count = 0;
    u8 const* records = nullptr;
    if (fileHeader.m_version >= kFirstBlobVersion)
    {
        // From version 3 on one more u32 precedes the blob; it is read only to step over it.
        u32 ignored = 0;
        if ((fileHeader.m_version >= kSecondNameVersion && !cursor.ReadU32(ignored)) ||
            !TakeLeadingBlob(cursor, data.m_blob) || !cursor.ReadU32(count) ||
            !cursor.Take(count, kReferenceSize, records))
        {
            return false;
        }
    }
    else if (!cursor.ReadU32(count) || !cursor.Take(count, kReferenceSize, records) ||
             !TakeTrailingBlob(cursor, fileHeader.m_payloadSize, 4 + count * kReferenceSize, data.m_blob))
    {
        return false;
    }
    data.m_entries.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        if (!StringTableData::ResolveEntry(records + i * kReferenceSize, data.m_blob.data(), u32(data.m_blob.size()),
                                           data.m_entries[i]))
        {
            return false;
        }
    }
    // Shaping waits until each reference has resolved, and is done on the new data before it
    // replaces the old.
    if (m_rightToLeft)
    {
        for (StringTableData::StringEntry& entry : data.m_entries)
        {
            data.BIDI_TranslateStringEntry(entry);
        }
    }
    m_translation = std::move(data);
    return true;
}

// Binary search by strcmp, so case matters and the header must list its keys in byte order, which
// loading does not check. The result points into the header and lasts until that is replaced or
// cleared.
StringTable::StringInfo const* StringTable::GetInfo(char const* key) const
{
    if (key == nullptr)
    {
        return nullptr;
    }
    size_t low = 0;
    size_t high = m_header.m_entries.size();
    while (low < high)
    {
        size_t const middle = low + (high - low) / 2;
        if (std::strcmp(m_header.m_entries[middle].m_key.m_text, key) < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    if (low < m_header.m_entries.size() && std::strcmp(m_header.m_entries[low].m_key.m_text, key) == 0)
    {
        return &m_header.m_entries[low];
    }
    return nullptr;
}

TranslatedString StringTable::GetString(char const* key)
{
    return TranslatedString(this, key);
}

// Takes the best match for the request, else the best for the fallback, else the header's first
// language. The result is null only when the header lists no languages.
StringTable::LanguageInfo const* StringTable::GetInfoForDisplayLanguage(AvailableLanguageListing const* listing,
                                                                        char const* requestedLanguage,
                                                                        char const* fallbackLanguage) const
{
    if (m_header.m_languages.empty())
    {
        return nullptr;
    }
    using Locale::IETF::LanguageTag;
    std::vector<LanguageTag> candidates;
    std::map<std::string, LanguageInfo const*> byTag;
    for (LanguageInfo const& language : m_header.m_languages)
    {
        LanguageTag tag;
        if (tag.Parse(language.m_tag))
        {
            candidates.push_back(tag);
            // Keyed by the tag as written in the header, which is what GetText returns after
            // Parse. If two rows share a tag, the later one wins.
            byTag[language.m_tag] = &language;
        }
    }
    if (listing != nullptr)
    {
        // The listing may leave no candidates; matching is then skipped and the first language is
        // returned.
        candidates = listing->Filter(candidates);
    }
    LanguageTag const* match = nullptr;
    if (!candidates.empty())
    {
        LanguageTag requested;
        if (!requested.Parse(requestedLanguage != nullptr ? requestedLanguage : ""))
        {
            requested.Parse(kInvalidRequestLanguage);
        }
        match = requested.SelectBestTag(candidates.data(), candidates.data() + candidates.size());
        LanguageTag fallback;
        // The fallback is parsed only when the request reached no candidate, and one that is not a
        // valid tag is passed over.
        if (match == nullptr && fallbackLanguage != nullptr && fallback.Parse(fallbackLanguage))
        {
            match = fallback.SelectBestTag(candidates.data(), candidates.data() + candidates.size());
        }
    }
    if (match != nullptr)
    {
        // The match is a candidate tag, not a header row, so its text leads back to the row.
        auto found = byTag.find(match->GetText());
        if (found != byTag.end())
        {
            return found->second;
        }
    }
    return &m_header.m_languages.front();
}
} // namespace Vantle

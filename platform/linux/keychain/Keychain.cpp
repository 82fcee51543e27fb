/*
 * Implements a small keychain on the file system, with one file per item in a folder below the
 * save folder. CopyMatching, Add and Update first check that a save folder is set, then let
 * Resolve settle the access group, and then work through ReadItem and WriteItem. An item's file
 * name is a hash of its four attributes, so a lookup needs the full set and no search takes place.
 * The file repeats the attributes ahead of the data, which lets a read confirm that it found the
 * right item.
 */
#include "platform/linux/keychain/Keychain.h"

#include "core/io/AtomicFile.h"
#include "core/security/SHA256.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantle
{

namespace
{
namespace KeychainLocal
{
const char kItemMagic[4] = {'V', 'K', 'C', 'I'};
const u8 kItemFormatVersion = 1;
const char* const kItemFilePrefix = "item-";
const mode_t kFolderMode = 0700;
const mode_t kItemFileMode = 0600;
// Items hold short texts; anything larger is not a file this store wrote.
const off_t kMaxItemFileSize = 1 << 20;
const size_t kFieldLengthSize = 4;

// Writes the length as four bytes, lowest first, then the text: "abc" becomes 3, 0, 0, 0 and the
// three letters. The prefix keeps "ab" followed by "c" distinct from "a" followed by "bc".
void AppendField(std::string& out, std::string const& field)
{
    u32 length = static_cast<u32>(field.size());
    for (size_t i = 0; i < kFieldLengthSize; ++i)
    {
        out.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    }
    out += field;
}

// Serves both the file name hash and the file contents. Changing the field order or format would
// change the names, and items already stored would no longer be found.
std::string EncodeAttributes(KeychainItemAttributes const& attributes)
{
    std::string out;
    AppendField(out, attributes.m_service);
    AppendField(out, attributes.m_accessGroup);
    AppendField(out, attributes.m_account);
    AppendField(out, attributes.m_generic);
    return out;
}

// Reads one length-prefixed field, checking the length against what remains.
bool ReadField(std::string const& bytes, size_t& offset, std::string& field)
{
    // The offset must not be past the end, or this unsigned subtraction would wrap. Each
    // successful read keeps that true for the next one.
    if (bytes.size() - offset < kFieldLengthSize)
    {
        return false;
    }
    u32 length = 0;
    for (size_t i = 0; i < kFieldLengthSize; ++i)
    {
        length |= static_cast<u32>(static_cast<u8>(bytes[offset + i])) << (8 * i);
    }
    offset += kFieldLengthSize;
    if (bytes.size() - offset < length)
    {
        return false;
    }
    field.assign(bytes, offset, length);
    offset += length;
    return true;
}

// Expects five header bytes, then the four attributes in the order EncodeAttributes writes them,
// then the data. The smallest item, with five empty fields, is 5 + 5 * 4 = 25 bytes. On failure
// the outputs may be partly filled.
bool DecodeItem(std::string const& bytes, KeychainItemAttributes& attributes, std::string& data)
{
    size_t const headerSize = sizeof(kItemMagic) + 1;
    if (bytes.size() < headerSize || bytes.compare(0, sizeof(kItemMagic), kItemMagic, sizeof(kItemMagic)) != 0 ||
        static_cast<u8>(bytes[sizeof(kItemMagic)]) != kItemFormatVersion)
    {
        return false;
    }
    size_t offset = headerSize;
    bool const complete = ReadField(bytes, offset, attributes.m_service) &&
                          ReadField(bytes, offset, attributes.m_accessGroup) &&
                          ReadField(bytes, offset, attributes.m_account) &&
                          ReadField(bytes, offset, attributes.m_generic) && ReadField(bytes, offset, data);
    // Leftover bytes after the data also make the item invalid.
    return complete && offset == bytes.size();
}

bool SameAttributes(KeychainItemAttributes const& a, KeychainItemAttributes const& b)
{
    return a.m_service == b.m_service && a.m_accessGroup == b.m_accessGroup && a.m_account == b.m_account &&
           a.m_generic == b.m_generic;
}

// Creates the folder when missing and makes sure it is a real, private one.
bool EnsurePrivateFolder(std::string const& path)
{
    if (::mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST)
    {
        return false;
    }
    struct stat info;
    // lstat looks at the entry itself, so a symbolic link to a folder is turned down.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return false;
    }
    // An existing folder may have wider permissions: 0755, for example, is changed to 0700.
    if ((info.st_mode & 0777) != kFolderMode && ::chmod(path.c_str(), kFolderMode) != 0)
    {
        return false;
    }
    return true;
}

} // namespace KeychainLocal
} // namespace

Keychain& Keychain::GetInstance()
{
    static Keychain s_instance;
    return s_instance;
}

Keychain::Keychain()
    : m_queryCount(0)
{
}

void Keychain::SetSaveFolder(std::string const& saveFolder)
{
    // An empty folder makes lookups, adds and updates answer KEYCHAINSTATUS_NOT_AVAILABLE.
    m_saveFolder = saveFolder;
}

void Keychain::SetAccessGroup(std::string const& accessGroup)
{
    m_accessGroup = accessGroup;
}

// An empty group in the query means the keychain's own; any other must equal it exactly. The
// filled-in attributes are what names the file, so this has to come before GetItemPath.
bool Keychain::Resolve(KeychainItemAttributes const& query, KeychainItemAttributes& resolved) const
{
    resolved = query;
    if (resolved.m_accessGroup.empty())
    {
        resolved.m_accessGroup = m_accessGroup;
    }
    return resolved.m_accessGroup == m_accessGroup;
}

std::string Keychain::GetFolderPath() const
{
    return m_saveFolder + "/" + kFolderName;
}

std::string Keychain::GetItemPath(KeychainItemAttributes const& resolved) const
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string const encoded = KeychainLocal::EncodeAttributes(resolved);
    unsigned char digest[Security::SHA256::kDigestSize];
    Security::SHA256 sha;
    sha.Begin();
    sha.HashData(reinterpret_cast<unsigned char const*>(encoded.data()), static_cast<unsigned int>(encoded.size()));
    sha.End(digest);
    std::string path = GetFolderPath() + "/" + KeychainLocal::kItemFilePrefix;
    // Each digest byte gives two hex digits, high half first: 0xA7 becomes "a7". SHA-256 has 32
    // bytes, so 64 digits follow the prefix.
    for (unsigned char byte : digest)
    {
        path.push_back(kHexDigits[byte >> 4]);
        path.push_back(kHexDigits[byte & 0x0F]);
    }
    return path;
}

// Writes to outData on success and leaves it alone otherwise; null makes this a plain existence
// check.
KeychainStatus Keychain::ReadItem(KeychainItemAttributes const& resolved, std::string* outData) const
{
    int fd = ::open(GetItemPath(resolved).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        // A link where an item should be is not an item this store wrote.
        return (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) ? KEYCHAINSTATUS_ITEM_NOT_FOUND
                                                                       : KEYCHAINSTATUS_IO_ERROR;
    }
    // Asks about the opened descriptor rather than the path, so the answer belongs to the file
    // that is read below.
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        ::close(fd);
        return KEYCHAINSTATUS_IO_ERROR;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > KeychainLocal::kMaxItemFileSize)
    {
        ::close(fd);
        return KEYCHAINSTATUS_ITEM_NOT_FOUND;
    }
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t total = 0;
    // A read may return fewer bytes than asked for or be interrupted by a signal, so it is
    // repeated until the expected size is reached.
    while (total < bytes.size())
    {
        ssize_t result = ::read(fd, &bytes[total], bytes.size() - total);
        if (result < 0 && errno == EINTR)
        {
            continue;
        }
        if (result <= 0)
        {
            break;
        }
        total += static_cast<size_t>(result);
    }
    ::close(fd);
    // Cuts off the part that was not filled if reading stopped early; DecodeItem then rejects the
    // incomplete item.
    bytes.resize(total);

    // A damaged or foreign file is no item: the next add replaces it.
    KeychainItemAttributes stored;
    std::string data;
    // Comparing the stored attributes guards against a file that sits under this name but
    // describes another item.
    if (!KeychainLocal::DecodeItem(bytes, stored, data) || !KeychainLocal::SameAttributes(stored, resolved))
    {
        return KEYCHAINSTATUS_ITEM_NOT_FOUND;
    }
    if (outData != nullptr)
    {
        outData->swap(data);
    }
    return KEYCHAINSTATUS_SUCCESS;
}

// Does not check whether the item exists; Add and Update decide that first. mkdir makes a single
// level, so the save folder's parent must already exist.
KeychainStatus Keychain::WriteItem(KeychainItemAttributes const& resolved, std::string const& data) const
{
    // The save folder is made when missing but left as it is otherwise: only
    // the keychain's own folder must be private.
    if (::mkdir(m_saveFolder.c_str(), KeychainLocal::kFolderMode) != 0 && errno != EEXIST)
    {
        return KEYCHAINSTATUS_IO_ERROR;
    }
    std::string const folder = GetFolderPath();
    if (!KeychainLocal::EnsurePrivateFolder(folder))
    {
        return KEYCHAINSTATUS_IO_ERROR;
    }

    // The layout must stay in step with DecodeItem: magic, version, attributes, data.
    std::string bytes(KeychainLocal::kItemMagic, sizeof(KeychainLocal::kItemMagic));
    bytes.push_back(static_cast<char>(KeychainLocal::kItemFormatVersion));
    bytes += KeychainLocal::EncodeAttributes(resolved);
    KeychainLocal::AppendField(bytes, data);

    // The path comes from the same attributes as in ReadItem, so an update lands on the file that
    // was just read.
    if (!AtomicFile::Write(GetItemPath(resolved), bytes.data(), bytes.size(), KeychainLocal::kItemFileMode))
    {
        return KEYCHAINSTATUS_IO_ERROR;
    }
    return KEYCHAINSTATUS_SUCCESS;
}

KeychainStatus Keychain::CopyMatching(KeychainItemAttributes const& query, KeychainItemAttributes* outAttributes,
                                      std::string* outData)
{
    // Counts each lookup, including those refused below.
    ++m_queryCount;
    if (m_saveFolder.empty())
    {
        return KEYCHAINSTATUS_NOT_AVAILABLE;
    }
    KeychainItemAttributes resolved;
    if (!Resolve(query, resolved))
    {
        return KEYCHAINSTATUS_MISSING_ENTITLEMENT;
    }
    KeychainStatus status = ReadItem(resolved, outData);
    // Hands back the resolved attributes, so a caller that left the group empty learns which one
    // was used. GetBundleSeedID depends on this.
    if (status == KEYCHAINSTATUS_SUCCESS && outAttributes != nullptr)
    {
        *outAttributes = resolved;
    }
    return status;
}

KeychainStatus Keychain::Add(KeychainItemAttributes const& attributes, std::string const& data)
{
    if (m_saveFolder.empty())
    {
        return KEYCHAINSTATUS_NOT_AVAILABLE;
    }
    KeychainItemAttributes resolved;
    if (!Resolve(attributes, resolved))
    {
        return KEYCHAINSTATUS_MISSING_ENTITLEMENT;
    }
    KeychainStatus existing = ReadItem(resolved, nullptr);
    if (existing == KEYCHAINSTATUS_SUCCESS)
    {
        return KEYCHAINSTATUS_DUPLICATE_ITEM;
    }
    // Go on only when the item is known to be missing. After an I/O error an item may still be
    // there, and writing could replace it.
    if (existing != KEYCHAINSTATUS_ITEM_NOT_FOUND)
    {
        return existing;
    }
    return WriteItem(resolved, data);
}

// Replaces the data of an existing item and does not create one: a missing item gives
// KEYCHAINSTATUS_ITEM_NOT_FOUND from the read below.
KeychainStatus Keychain::Update(KeychainItemAttributes const& query, std::string const& data)
{
    if (m_saveFolder.empty())
    {
        return KEYCHAINSTATUS_NOT_AVAILABLE;
    }
    KeychainItemAttributes resolved;
    if (!Resolve(query, resolved))
    {
        return KEYCHAINSTATUS_MISSING_ENTITLEMENT;
    }
    KeychainStatus existing = ReadItem(resolved, nullptr);
    if (existing != KEYCHAINSTATUS_SUCCESS)
    {
        return existing;
    }
    return WriteItem(resolved, data);
}

} // namespace Vantle

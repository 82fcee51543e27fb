/*
 * Builds a TinyXML tree from a compact little-endian format: a 12-byte header, a table of
 * zero-terminated strings, then the nodes in document order. Nodes refer to their strings by
 * offset into the table. Parse checks the header and the table first, because the string lookups
 * rely on both, then walks the nodes with its own stack instead of recursion. A failure returns
 * null and leaves the nodes read so far in the document.
 */
#include "core/streams/BinaryXmlReader.h"

#include "core/streams/DataStreamReader.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Vantle
{
namespace
{
namespace BinaryXmlReaderLocal
{

const char kMagic[] = {'b', 'x', 'm', 'l'};
const unsigned long kMagicSize = sizeof(kMagic);
// Magic, version, depth and string-table size.
const u32 kHeaderSize = 12;
const u16 kVersion = 1;
// Element nesting the reader accepts whatever a header claims: TinyXML frees
// a tree recursively, so an absurdly deep document would exhaust the stack.
const u32 kMaxNestingDepth = 1024;

enum NodeKind : u8
{
    NODEKIND_ELEMENT = 1,
    NODEKIND_COMMENT = 2,
    NODEKIND_UNKNOWN = 3,
    NODEKIND_TEXT = 4,
    NODEKIND_DECLARATION = 5,
};

// One open parent and the number of its children still to be read. The level being filled is kept
// outside the stack, which holds only its ancestors.
struct Level
{
    u32 remaining;
    TiXmlNode* parent;
};

// Resolves string references; the table is known to end with a zero byte,
// so any offset inside it names a terminated string.
class StringTable
{
public:
    StringTable(char const* base, u32 size)
        : m_base(base)
        , m_size(size)
    {
    }

    // Reads the last byte of the table, so the caller must first know that the whole table lies
    // inside the data.
    bool IsTerminated() const { return m_size == 0 || m_base[m_size - 1] == '\0'; }

    // Null when the reference is missing or points outside the table.
    char const* Read(DataStreamReader& nodes) const
    {
        u32 offset = 0;
        // With an empty table every offset fails this test, so a node that needs a string is then
        // malformed.
        if (!nodes.Read(offset) || offset >= m_size)
        {
            return nullptr;
        }
        return m_base + offset;
    }

private:
    char const* m_base;
    u32 m_size;
};

enum ParseResult
{
    PARSERESULT_OK,
    PARSERESULT_MALFORMED,
    PARSERESULT_UNKNOWN_KIND,
};

ParseResult ReadAttributes(DataStreamReader& nodes, StringTable const& strings, TiXmlElement& element)
{
    u32 count = 0;
    if (!nodes.Read(count))
    {
        return PARSERESULT_MALFORMED;
    }
    // The count comes from the data and nothing is allocated from it; a count that is too large
    // ends at the first failed read. A repeated name keeps its last value, since SetAttribute
    // replaces an existing one.
    for (u32 i = 0; i < count; ++i)
    {
        char const* name = strings.Read(nodes);
        char const* value = strings.Read(nodes);
        // TinyXML cannot hold a nameless attribute (it takes one for a new slot).
        if (name == nullptr || value == nullptr || name[0] == '\0')
        {
            return PARSERESULT_MALFORMED;
        }
        element.SetAttribute(name, value);
    }
    return PARSERESULT_OK;
}

// Reads one node other than an element and appends it to the parent.
ParseResult ReadLeaf(u8 kind, DataStreamReader& nodes, StringTable const& strings, TiXmlNode& parent)
{
    if (kind == NODEKIND_DECLARATION)
    {
        // The three references must be read in this order, because each read advances the stream.
        char const* version = strings.Read(nodes);
        char const* encoding = strings.Read(nodes);
        char const* standalone = strings.Read(nodes);
        if (version == nullptr || encoding == nullptr || standalone == nullptr)
        {
            return PARSERESULT_MALFORMED;
        }
        parent.LinkEndChild(new TiXmlDeclaration(version, encoding, standalone));
        return PARSERESULT_OK;
    }
    // The kind is checked before anything more is read, so the caller can tell an unknown kind
    // from damaged data.
    if (kind != NODEKIND_COMMENT && kind != NODEKIND_UNKNOWN && kind != NODEKIND_TEXT)
    {
        return PARSERESULT_UNKNOWN_KIND;
    }
    char const* text = strings.Read(nodes);
    if (text == nullptr)
    {
        return PARSERESULT_MALFORMED;
    }
    TiXmlNode* node = nullptr;
    if (kind == NODEKIND_COMMENT)
    {
        node = new TiXmlComment(text);
    }
    else if (kind == NODEKIND_UNKNOWN)
    {
        node = new TiXmlUnknown();
        node->SetValue(text);
    }
    else
    {
        node = new TiXmlText(text);
    }
    parent.LinkEndChild(node);
    return PARSERESULT_OK;
}

void SetMalformed(TiXmlDocument& document)
{
    document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
}

} // namespace BinaryXmlReaderLocal
} // namespace

bool BinaryXmlReader::IsBinaryFile(char const* text)
{
    // strncmp stops at a terminator, so a shorter text is never read past.
    return text != nullptr && std::strncmp(text, BinaryXmlReaderLocal::kMagic, BinaryXmlReaderLocal::kMagicSize) == 0;
}

bool BinaryXmlReader::IsBinaryFile(char const* data, unsigned long length)
{
    // The length must exceed the four magic bytes, so data made up of the magic alone is not
    // accepted. Unlike the overload above, this one needs no terminator.
    return data != nullptr && length > BinaryXmlReaderLocal::kMagicSize &&
           std::memcmp(data, BinaryXmlReaderLocal::kMagic, BinaryXmlReaderLocal::kMagicSize) == 0;
}

char const* BinaryXmlReader::Parse(TiXmlDocument& document, char const* data, unsigned long length,
                                   std::string* errorText)
{
    using namespace BinaryXmlReaderLocal;

    document.ClearError();
    if (errorText != nullptr)
    {
        errorText->clear();
    }
    // The upper limit lets the length be held in a u32 further down without losing bits.
    if (data == nullptr || length < kHeaderSize || length > 0xFFFFFFFFul ||
        std::memcmp(data, kMagic, kMagicSize) != 0)
    {
        SetMalformed(document);
        return nullptr;
    }

    DataStreamReader header(data + kMagicSize, kHeaderSize - kMagicSize, Endian::ENDIANNESS_LITTLE);
    u16 version = 0;
    u16 depth = 0;
    u32 tableSize = 0;
    // These reads need no check: the fields take 2 + 2 + 4 bytes, exactly the 8 that the header
    // reader was given.
    header.Read(version);
    header.Read(depth);
    header.Read(tableSize);
    if (version != kVersion)
    {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return nullptr;
    }
    u32 available = static_cast<u32>(length) - kHeaderSize;
    StringTable strings(data + kHeaderSize, tableSize);
    // The size test must come first, since IsTerminated looks at the table's last byte and would
    // otherwise read beyond the data.
    if (tableSize > available || !strings.IsTerminated())
    {
        SetMalformed(document);
        return nullptr;
    }
    char const* nodeStart = data + kHeaderSize + tableSize;
    DataStreamReader nodes(nodeStart, available - tableSize, Endian::ENDIANNESS_LITTLE);

    // The header can lower the nesting limit but not raise it above kMaxNestingDepth.
    u32 stackLimit = depth < kMaxNestingDepth ? depth : kMaxNestingDepth;
    // Grows with the elements actually read, never from the header's claim.
    std::vector<Level> stack;
    // The document itself is the outermost level, and the first number after the string table is
    // its child count.
    Level current = {0, &document};
    if (!nodes.Read(current.remaining))
    {
        SetMalformed(document);
        return nullptr;
    }

    for (;;)
    {
        // This level is complete, so reading resumes with its parent. An element without children
        // passes through here at once, and an empty stack means that the document's own children
        // are done.
        if (current.remaining == 0)
        {
            if (stack.empty())
            {
                break;
            }
            current = stack.back();
            stack.pop_back();
            continue;
        }
        // Counted before the node is read, so the level saved on the stack for a child element
        // already excludes that child.
        --current.remaining;

        u8 kind = 0;
        if (!nodes.Read(kind))
        {
            SetMalformed(document);
            return nullptr;
        }
        if (kind != NODEKIND_ELEMENT)
        {
            ParseResult result = ReadLeaf(kind, nodes, strings, *current.parent);
            if (result == PARSERESULT_UNKNOWN_KIND)
            {
                // An unknown kind gives a null result without setting an error on the document,
                // unlike the malformed cases.
                return nullptr;
            }
            if (result == PARSERESULT_MALFORMED)
            {
                SetMalformed(document);
                return nullptr;
            }
            continue;
        }

        char const* name = strings.Read(nodes);
        if (name == nullptr || name[0] == '\0')
        {
            SetMalformed(document);
            return nullptr;
        }
        // Owns the element until it is linked, so the early return below frees it when the
        // attributes or the child count cannot be read.
        std::unique_ptr<TiXmlElement> element(new TiXmlElement(name));
        u32 childCount = 0;
        if (ReadAttributes(nodes, strings, *element) != PARSERESULT_OK || !nodes.Read(childCount))
        {
            SetMalformed(document);
            return nullptr;
        }
        TiXmlElement* appended = element.release();
        // The parent takes ownership here. Linking comes before the depth test, so an element that
        // is nested too deeply still belongs to the tree and is freed with it.
        current.parent->LinkEndChild(appended);
        // The stack size equals the number of elements around this one. With a limit of 1,
        // top-level elements pass at size 0 and their child elements fail at size 1; a limit of 0
        // refuses every element.
        if (stack.size() >= stackLimit)
        {
            document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, name, nullptr, TIXML_ENCODING_UNKNOWN);
            if (errorText != nullptr)
            {
                *errorText = name;
            }
            return nullptr;
        }
        stack.push_back(current);
        current = Level{childCount, appended};
    }
    // Points just behind the last node read; bytes that follow it are not examined.
    return nodeStart + nodes.GetPosition();
}

} // namespace Vantle

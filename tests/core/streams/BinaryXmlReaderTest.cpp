/*
 * Checks that the binary XML reader builds the same TinyXML tree as the text parser, and that
 * damaged input is refused without leaving the buffer. Sample XML is parsed by TinyXML, turned
 * into binary form by a small encoder, copied into an exactly sized block and parsed back.
 * Malformed cases are put together by hand from a header, a string table and node bytes, or made
 * by altering encoded bytes. The last tests run the document loader, which takes both forms.
 */
#include "core/streams/BinaryXmlReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/XmlDocumentLoader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BinaryXmlReaderTestLocal
{

using Vantle::BinaryXmlReader;
using Vantle::DataStreamWriter;
using Vantle::XmlDocumentLoader;
namespace Endian = Vantle::Endian;

// Node kinds as stored in the stream, one byte ahead of each node. The encoder also writes 3 for
// TinyXML's unknown nodes and 5 for declarations.
const u8 kElement = 1;
const u8 kComment = 2;
const u8 kText = 4;

// Writes the binary form of a parsed document, so that tests can compare the
// binary reader's tree with the one TinyXML's text parser built.
class BxmlEncoder
{
public:
    // Little-endian order is fixed here and in Assemble, since tests patch single header bytes and
    // PutU32 writes the low byte first.
    BxmlEncoder()
        : m_nodes(64, Endian::ENDIANNESS_LITTLE)
        , m_deepest(0)
    {
    }

    // The nodes must be encoded first, because that walk fills the string table and finds the
    // depth which the header needs. Table, offsets and depth are never reset, so use a new encoder
    // for each document, as EncodeText does.
    std::vector<char> Encode(TiXmlDocument const& document)
    {
        EncodeChildren(document, 0);
        return Assemble(1, static_cast<u16>(m_deepest), m_table,
                        std::vector<u8>(m_nodes.GetData(), m_nodes.GetData() + m_nodes.GetSize()));
    }

    // Lays out the magic at byte 0, version at 4, depth at 6, table size at 8 and the table at 12,
    // with the nodes straight behind it. Nothing is checked, so tests can pass headers and nodes
    // that contradict each other.
    static std::vector<char> Assemble(u16 version, u16 depth, std::string const& table, std::vector<u8> const& nodes)
    {
        DataStreamWriter out(16, Endian::ENDIANNESS_LITTLE);
        out.WriteBytes("bxml", 4);
        out.Write(version);
        out.Write(depth);
        out.Write(static_cast<u32>(table.size()));
        out.WriteBytes(table.data(), static_cast<u32>(table.size()));
        out.WriteBytes(nodes.data(), static_cast<u32>(nodes.size()));
        return std::vector<char>(out.GetData(), out.GetData() + out.GetSize());
    }

private:
    // Returns the byte offset of a string in the table and stores equal strings once. Interning
    // "a", "bc" and "a" again gives 0, 2 and 0, as each entry takes its length plus a zero byte.
    u32 Intern(char const* text)
    {
        auto found = m_offsets.find(text);
        if (found != m_offsets.end())
        {
            return found->second;
        }
        // The offset is the table size before the append, so it points at the first character of
        // the new string.
        u32 offset = static_cast<u32>(m_table.size());
        m_table.append(text);
        m_table.push_back('\0');
        m_offsets[text] = offset;
        return offset;
    }

    // The count stands in front of the nodes, so the list is walked once to count and again to
    // write. A childless element still writes a count of 0.
    void EncodeChildren(TiXmlNode const& parent, u32 level)
    {
        u32 count = 0;
        for (TiXmlNode const* child = parent.FirstChild(); child != nullptr; child = child->NextSibling())
        {
            ++count;
        }
        m_nodes.Write(count);
        for (TiXmlNode const* child = parent.FirstChild(); child != nullptr; child = child->NextSibling())
        {
            EncodeNode(*child, level);
        }
    }

    // An element is its kind, name offset, attribute count, name and value offsets, then its
    // children. A declaration holds three offsets, and the other kinds hold a single one. No node
    // carries a length, so a reader can find the next node only by reading this one correctly.
    void EncodeNode(TiXmlNode const& node, u32 level)
    {
        switch (node.Type())
        {
        case TiXmlNode::TINYXML_ELEMENT:
        {
            TiXmlElement const& element = *node.ToElement();
            m_nodes.Write(kElement);
            m_nodes.Write(Intern(element.Value()));
            u32 attributes = 0;
            for (TiXmlAttribute const* a = element.FirstAttribute(); a != nullptr; a = a->Next())
            {
                ++attributes;
            }
            m_nodes.Write(attributes);
            for (TiXmlAttribute const* a = element.FirstAttribute(); a != nullptr; a = a->Next())
            {
                m_nodes.Write(Intern(a->Name()));
                m_nodes.Write(Intern(a->Value()));
            }
            // Only elements count towards the depth, and a top-level one has depth 1: "<a/>" gives
            // 1 and "<outer><inner/></outer>" gives 2.
            m_deepest = std::max(m_deepest, level + 1);
            EncodeChildren(element, level + 1);
            return;
        }
        case TiXmlNode::TINYXML_DECLARATION:
        {
            TiXmlDeclaration const& declaration = *node.ToDeclaration();
            m_nodes.Write(u8(5));
            m_nodes.Write(Intern(declaration.Version()));
            m_nodes.Write(Intern(declaration.Encoding()));
            m_nodes.Write(Intern(declaration.Standalone()));
            // Returns early because the shared write at the end would add a fourth string.
            return;
        }
        case TiXmlNode::TINYXML_COMMENT:
            m_nodes.Write(kComment);
            break;
        case TiXmlNode::TINYXML_UNKNOWN:
            m_nodes.Write(u8(3));
            break;
        default:
            m_nodes.Write(kText);
            break;
        }
        // Comments, unknown nodes and text carry just their value, so they share this write after
        // their kind byte.
        m_nodes.Write(Intern(node.Value()));
    }

    std::string m_table;
    std::map<std::string, u32> m_offsets;
    DataStreamWriter m_nodes;
    u32 m_deepest;
};

// Exactly sized copy, so that the sanitizer catches any read past the end.
struct ExactBuffer
{
    explicit ExactBuffer(std::vector<char> const& bytes)
        : data(new char[bytes.size()])
        , size(bytes.size())
    {
        // An empty vector's data() may be null, which must not be passed to memcpy even for zero
        // bytes. The empty block itself is still a valid, non-null pointer.
        if (!bytes.empty())
        {
            std::memcpy(data.get(), bytes.data(), bytes.size());
        }
    }
    std::unique_ptr<char[]> data;
    unsigned long size;
};

// Trees are compared through their printed text, which covers names, values, attributes and
// nesting in one string.
std::string Print(TiXmlDocument const& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// A parse error is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The encoder is a temporary, so each call starts with an empty table.
std::vector<char> EncodeText(char const* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    return BxmlEncoder().Encode(document);
}

// Appends the low byte first to match the encoder: 0x7FFFFFFF becomes FF FF FF 7F.
void PutU32(std::vector<u8>& bytes, u32 value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes.push_back(static_cast<u8>(value >> (8 * i)));
    }
}

// The first document covers all the node kinds the encoder writes, with an entity, an empty
// element and an empty attribute value, and also feeds the truncation, bit flip and loader tests.
// The third has four nested levels and two top-level elements.
const char* const kSampleDocuments[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!-- made by hand -->\n"
    "<!DOCTYPE screen>\n"
    "<screen name=\"Main\" width=\"640\">\n"
    "  <button id=\"play\" z=\"1\" a=\"2\">Play &amp; win</button>\n"
    "  <empty/>\n"
    "  <group><item/><item v=\"\"/><!--inner--></group>\n"
    "</screen>\n",
    "<a/>",
    "<a><b><c><d>deep</d></c></b></a><second/>",
};

TEST(BinaryXmlReader, BuildsTheTreeTheTextParserBuilds)
{
    for (char const* xml : kSampleDocuments)
    {
        TiXmlDocument fromText;
        fromText.Parse(xml);
        ExactBuffer binary(EncodeText(xml));

        TiXmlDocument fromBinary;
        char const* end = BinaryXmlReader::Parse(fromBinary, binary.data.get(), binary.size);
        // The returned pointer must be the end of the buffer, which proves that the whole node
        // stream was used and not just enough of it to build the tree.
        EXPECT_EQ(end, binary.data.get() + binary.size) << xml;
        EXPECT_FALSE(fromBinary.Error()) << fromBinary.ErrorDesc();
        EXPECT_EQ(Print(fromBinary), Print(fromText));
    }
}

// The names are in reverse alphabetical order, so a reader that sorted its attributes would fail
// here.
TEST(BinaryXmlReader, AttributesKeepStreamOrder)
{
    ExactBuffer binary(EncodeText("<e zeta=\"1\" alpha=\"2\"/>"));
    TiXmlDocument document;
    ASSERT_NE(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr);
    TiXmlAttribute const* first = document.RootElement()->FirstAttribute();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name(), "zeta");
    ASSERT_NE(first->Next(), nullptr);
    EXPECT_STREQ(first->Next()->Name(), "alpha");
    EXPECT_STREQ(first->Next()->Value(), "2");
}

TEST(BinaryXmlReader, RecognisesTheMagic)
{
    struct Case
    {
        char const* data;
        unsigned long length;
        bool binary;
    };
    const Case cases[] = {
        {"bxml", 4, false}, // length must exceed the magic
        {"bxml\x01", 5, true},
        {"bxm", 3, false},
        {"<xml>", 5, false},
        {"Bxml\x01", 5, false},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(BinaryXmlReader::IsBinaryFile(c.data, c.length), c.binary) << c.data;
    }
    // Without a length the bare magic is enough, unlike the four-byte case above. The shorter
    // strings must be turned down by their terminator, as no length limits the comparison.
    EXPECT_TRUE(BinaryXmlReader::IsBinaryFile("bxml"));
    EXPECT_FALSE(BinaryXmlReader::IsBinaryFile("bx"));
    EXPECT_FALSE(BinaryXmlReader::IsBinaryFile(""));
}

// The node stream is a valid empty one, so only the version 2 in the header can cause the failure.
// It gets the error code for a file that cannot be opened, which tells it apart from damaged
// content.
TEST(BinaryXmlReader, UnknownVersionFailsToOpen)
{
    std::vector<u8> nodes;
    PutU32(nodes, 0);
    ExactBuffer binary(BxmlEncoder::Assemble(2, 4, std::string(), nodes));
    TiXmlDocument document;
    EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr);
    EXPECT_TRUE(document.Error());
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    EXPECT_EQ(document.FirstChild(), nullptr);
}

// The declared depth is at bytes 6 and 7, low byte first, after four bytes of magic and two of
// version. With the limit lowered to 1, "outer" at depth 1 is accepted and "inner" at depth 2 is
// refused, and its name is passed out through the optional error text.
TEST(BinaryXmlReader, NestingDeeperThanDeclaredNamesTheElement)
{
    std::vector<char> encoded = EncodeText("<outer><inner/></outer>");
    // Claim a depth of 1 where the document has 2.
    encoded[6] = 1;
    encoded[7] = 0;
    ExactBuffer binary(encoded);
    TiXmlDocument document;
    std::string errorText;
    EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size, &errorText), nullptr);
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
    EXPECT_EQ(errorText, "inner");
    // What was read before the failure stays.
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->Value(), "outer");
}

TEST(BinaryXmlReader, ZeroTopLevelNodesEndsJustPastTheCount)
{
    std::vector<u8> nodes;
    PutU32(nodes, 0);
    nodes.push_back(0xEE); // trailing byte that must not be read
    // The explicit length keeps the zero byte that a plain literal conversion would drop.
    std::string table("x\0", 2);
    ExactBuffer binary(BxmlEncoder::Assemble(1, 0, table, nodes));
    TiXmlDocument document;
    char const* end = BinaryXmlReader::Parse(document, binary.data.get(), binary.size);
    // Header 12, table 2 and count 4 put the end at byte 18 of a 19-byte buffer. Trailing bytes
    // are no error, and the caller learns from the pointer where the document stopped.
    EXPECT_EQ(end, binary.data.get() + 12 + table.size() + 4);
    EXPECT_FALSE(document.Error());
    EXPECT_EQ(document.FirstChild(), nullptr);
}

// Two nodes are announced: text at offset 0, then one of kind 9, which is not known. The result is
// null although no error is set, so a caller must test the returned pointer and not just Error().
// The text node read before it remains in the document.
TEST(BinaryXmlReader, UnknownKindStopsWithoutAnError)
{
    std::vector<u8> nodes;
    PutU32(nodes, 2);
    nodes.push_back(kText);
    PutU32(nodes, 0);
    nodes.push_back(9);
    ExactBuffer binary(BxmlEncoder::Assemble(1, 1, std::string("hi\0", 3), nodes));
    TiXmlDocument document;
    EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr);
    EXPECT_FALSE(document.Error());
    ASSERT_NE(document.FirstChild(), nullptr);
    EXPECT_STREQ(document.FirstChild()->Value(), "hi");
}

// Each case breaks one rule and must end in a null result with the general error code, which
// separates these failures from the version and depth errors.
TEST(BinaryXmlReader, InconsistentBuffersAreRejected)
{
    struct Case
    {
        char const* what;
        std::string table;
        std::vector<u8> nodes;
    };
    std::vector<Case> cases;
    {
        Case c{"string offset outside the table", std::string("a\0", 2), {}};
        PutU32(c.nodes, 1);
        c.nodes.push_back(kComment);
        // The table has two bytes, so offsets 0 and 1 are valid and 2 is the first one outside.
        PutU32(c.nodes, 2);
        cases.push_back(c);
    }
    {
        // Offset 0 is within the table, but the string there has no zero byte and would run on
        // into the node stream.
        Case c{"table without a final terminator", std::string("ab"), {}};
        PutU32(c.nodes, 1);
        c.nodes.push_back(kComment);
        PutU32(c.nodes, 0);
        cases.push_back(c);
    }
    {
        Case c{"huge attribute count", std::string("a\0", 2), {}};
        PutU32(c.nodes, 1);
        c.nodes.push_back(kElement);
        PutU32(c.nodes, 0);
        // After this count there is room for just one name and value pair, so the count has to be
        // held against the bytes that remain.
        PutU32(c.nodes, 0xFFFFFFFFu);
        PutU32(c.nodes, 0);
        PutU32(c.nodes, 0);
        cases.push_back(c);
    }
    {
        Case c{"nameless attribute", std::string("a\0\0", 3), {}};
        PutU32(c.nodes, 1);
        c.nodes.push_back(kElement);
        PutU32(c.nodes, 0);
        PutU32(c.nodes, 1);
        // Offset 2 is inside the table and points at a terminated but empty string. The offset is
        // therefore valid, and it is the empty name that is refused.
        PutU32(c.nodes, 2);
        PutU32(c.nodes, 0);
        PutU32(c.nodes, 0);
        cases.push_back(c);
    }
    {
        Case c{"huge child count", std::string("a\0", 2), {}};
        PutU32(c.nodes, 1);
        c.nodes.push_back(kElement);
        PutU32(c.nodes, 0);
        PutU32(c.nodes, 0);
        // One text child follows the count, so the first child can be read and the failure must
        // come from the missing rest.
        PutU32(c.nodes, 0xFFFFFFFFu);
        c.nodes.push_back(kText);
        PutU32(c.nodes, 0);
        cases.push_back(c);
    }
    {
        Case c{"huge top-level count", std::string("a\0", 2), {}};
        // The largest positive signed 32-bit value, with no node behind it.
        PutU32(c.nodes, 0x7FFFFFFFu);
        cases.push_back(c);
    }
    {
        // The buffer ends right behind the table, so even the top-level count is missing.
        Case c{"no node stream", std::string("a\0", 2), {}};
        cases.push_back(c);
    }
    for (Case const& c : cases)
    {
        // The highest depth the header can hold is declared, so that no case fails on the declared
        // limit instead of on its own defect.
        ExactBuffer binary(BxmlEncoder::Assemble(1, 0xFFFF, c.table, c.nodes));
        TiXmlDocument document;
        EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr) << c.what;
        EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR) << c.what;
    }

    // A table claimed longer than the buffer.
    std::vector<char> encoded = EncodeText("<a/>");
    // Byte 8 is the low byte of the table size. It turns the real size of 2 into 255, while the
    // whole buffer has only 31 bytes.
    encoded[8] = static_cast<char>(0xFF);
    ExactBuffer binary(encoded);
    TiXmlDocument document;
    EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr);
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR);
}

// Each proper prefix is tried, from no bytes at all to one byte short. All must set an error
// besides returning null, so cut input can be told from an unknown node kind, which sets none.
TEST(BinaryXmlReader, EveryTruncationIsRejectedWithinTheBuffer)
{
    std::vector<char> encoded = EncodeText(kSampleDocuments[0]);
    for (size_t keep = 0; keep < encoded.size(); ++keep)
    {
        ExactBuffer binary(std::vector<char>(encoded.begin(), encoded.begin() + keep));
        TiXmlDocument document;
        EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr) << keep;
        EXPECT_TRUE(document.Error()) << keep;
    }
}

TEST(BinaryXmlReader, EveryBitFlipStaysWithinTheBuffer)
{
    std::vector<char> encoded = EncodeText(kSampleDocuments[0]);
    for (size_t at = 0; at < encoded.size(); ++at)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            std::vector<char> flipped = encoded;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            ExactBuffer binary(flipped);
            TiXmlDocument document;
            char const* end = BinaryXmlReader::Parse(document, binary.data.get(), binary.size);
            // A flip inside a string may still give a valid document, so success and failure are
            // both accepted. On success the end must lie within the buffer and no error may be
            // set. A null result without an error is allowed too, since a flip can produce an
            // unknown node kind.
            if (end != nullptr)
            {
                EXPECT_GE(end, binary.data.get());
                EXPECT_LE(end, binary.data.get() + binary.size);
                EXPECT_FALSE(document.Error());
            }
        }
    }
}

// The header allows 65535 levels and the stream really holds 5000, so the refusal must come from a
// limit of the reader's own. It reports the same error code as nesting beyond the declared depth.
TEST(BinaryXmlReader, AbsurdNestingIsRefusedWhateverTheHeaderClaims)
{
    const u32 levels = 5000;
    std::vector<u8> nodes;
    PutU32(nodes, 1);
    for (u32 i = 0; i < levels; ++i)
    {
        // One level takes 13 bytes: the kind, name offset 0, no attributes and a child count. That
        // count is 1 except at the innermost level, where 0 closes the chain.
        nodes.push_back(kElement);
        PutU32(nodes, 0);
        PutU32(nodes, 0);
        PutU32(nodes, i + 1 < levels ? 1 : 0);
    }
    ExactBuffer binary(BxmlEncoder::Assemble(1, 0xFFFF, std::string("n\0", 2), nodes));
    TiXmlDocument document;
    EXPECT_EQ(BinaryXmlReader::Parse(document, binary.data.get(), binary.size), nullptr);
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
}

TEST(XmlDocumentLoader, LoadsBinaryAndTextAlike)
{
    char const* xml = kSampleDocuments[0];
    TiXmlDocument fromText;
    ASSERT_TRUE(XmlDocumentLoader::LoadFromMemory(fromText, xml, std::strlen(xml)));

    ExactBuffer binary(EncodeText(xml));
    TiXmlDocument fromBinary;
    // The document already has content, so the printed texts match only if loading replaces the
    // old tree and does not add to it.
    fromBinary.Parse("<previous/>");
    ASSERT_TRUE(XmlDocumentLoader::LoadFromMemory(fromBinary, binary.data.get(), binary.size));
    EXPECT_EQ(Print(fromBinary), Print(fromText));
}

TEST(XmlDocumentLoader, NormalisesTextLineEnds)
{
    // Condensing would hide the line ends; restore TinyXML's global setting afterwards.
    struct CondenseGuard
    {
        // Saved before the setting is changed and put back by the destructor, so that a failing
        // ASSERT_TRUE, which leaves the test at once, cannot affect later tests.
        bool saved = TiXmlBase::IsWhiteSpaceCondensed();
        ~CondenseGuard() { TiXmlBase::SetCondenseWhiteSpace(saved); }
    } guard;
    TiXmlBase::SetCondenseWhiteSpace(false);
    const char xml[] = "<a>one\r\ntwo\rthree\nfour</a>";
    TiXmlDocument document;
    ASSERT_TRUE(XmlDocumentLoader::LoadFromMemory(document, xml, sizeof(xml) - 1));
    // "\r\n" becomes one line feed and not two, and a lone "\r" becomes one as well.
    EXPECT_STREQ(document.RootElement()->GetText(), "one\ntwo\nthree\nfour");
}

TEST(XmlDocumentLoader, RejectsWhatDoesNotParse)
{
    std::vector<char> truncated = EncodeText("<a><b/></a>");
    truncated.pop_back();
    // Declared outside the case list because the third case points into this block, which has to
    // outlive the loop.
    ExactBuffer binary(truncated);
    struct Case
    {
        char const* data;
        unsigned long length;
    };
    const Case cases[] = {
        {"<a><b></a>", 10},
        {"", 0},
        {binary.data.get(), binary.size},
    };
    for (Case const& c : cases)
    {
        TiXmlDocument document;
        EXPECT_FALSE(XmlDocumentLoader::LoadFromMemory(document, c.data, c.length)) << c.length;
    }
    // The bare magic is too short to be binary: it goes to the text parser,
    // not to the binary reader's version check.
    TiXmlDocument document;
    // The result is ignored on purpose: only the error code tells which parser was chosen, as the
    // binary reader would report a version failure with the code excluded below.
    XmlDocumentLoader::LoadFromMemory(document, "bxml", 4);
    EXPECT_NE(document.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
}

} // namespace BinaryXmlReaderTestLocal

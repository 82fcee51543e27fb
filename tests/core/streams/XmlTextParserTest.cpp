#include "core/streams/XmlDocumentLoader.h"
#include "core/streams/XmlTextParser.h"

#include <gtest/gtest.h>

#include <string>

namespace XmlTextParserTestLocal
{

// Texts that end inside a multi-byte character, cut after its lead byte or a continuation byte,
// and whether TinyXML accepts what is there (it lets a declaration or a comment end the text).
struct Truncated
{
    char const* text;
    bool parses;
};
Truncated const kTruncatedTexts[] = {
    {"<a>\xC3", false},     {"<a>\xE2", false},       {"<a>\xE2\x82", false},          {"<a>\xF0", false},
    {"<a>\xF0\x9F", false}, {"<a>\xF0\x9F\x98", false}, {"<a b='\xF0", false},           {"<\xF0", false},
    {"<a>x</a\xF0", false},  {"<a>&#\xF0", false},       {"<?xml version='1.0'?>\xF4", true}, {"<!--\xF0", true},
};

// The document as text, to look for anything taken from beyond the input.
std::string Printed(TiXmlDocument const& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

TEST(XmlTextParser, TextEndingInsideAMultiByteCharacterStopsAtItsEnd)
{
    for (Truncated const& c : kTruncatedTexts)
    {
        // What follows the text in memory must never be parsed: it would close the element.
        std::string const length(c.text);
        std::string const memory = length + "ZZ</a>";
        TiXmlDocument document;
        EXPECT_EQ(Vantle::XmlTextParser::Parse(document, memory.data(), length.size()), c.parses) << c.text;
        EXPECT_EQ(Printed(document).find("ZZ"), std::string::npos) << c.text;

        TiXmlDocument loaded;
        EXPECT_EQ(Vantle::XmlDocumentLoader::LoadFromMemory(loaded, memory.data(), length.size()), c.parses)
            << c.text;
        EXPECT_EQ(Printed(loaded).find("ZZ"), std::string::npos) << c.text;
    }
}

TEST(XmlTextParser, WholeDocumentsParseAsBefore)
{
    struct Case
    {
        char const* text;
        char const* value;
    };
    Case const cases[] = {
        {"<a>caf\xC3\xA9 \xF0\x9F\x98\x80</a>", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        // Legacy single-byte text: any byte is a character, so nothing is rejected as bad UTF-8.
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9</a>", "caf\xE9"},
        {"<a b='1'>x</a>", "x"},
    };
    for (Case const& c : cases)
    {
        TiXmlDocument document;
        ASSERT_TRUE(Vantle::XmlTextParser::Parse(document, c.text, std::string(c.text).size())) << c.text;
        ASSERT_NE(document.RootElement(), nullptr);
        EXPECT_STREQ(document.RootElement()->GetText(), c.value) << c.text;
    }
    // A zero byte ends the text, as it always has.
    std::string const withZero("<a>x</a>\0<b/>", 13);
    TiXmlDocument document;
    EXPECT_TRUE(Vantle::XmlTextParser::Parse(document, withZero.data(), withZero.size()));
    EXPECT_EQ(document.RootElement()->NextSiblingElement(), nullptr);
}

} // namespace XmlTextParserTestLocal

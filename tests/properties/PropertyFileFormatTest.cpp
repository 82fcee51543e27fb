/*
 * Checks how property trees are written to and read from XML, binary ".prop" and JSON. Tests save
 * the fixture tree or assemble a file byte by byte with the Append helpers, load it into a new
 * container, and compare the result as JSON, child ids or value text. Callers name the ".xml" path
 * in both cases; the binary calls use the ".prop" file beside it. The damaged-file tests rely on
 * one rule above all: a rejected binary load leaves the target exactly as it was.
 */
#include "PropertyFileTestSupport.h"

#include "core/streams/DataStreamWriter.h"
#include "properties/GamePropertyBinaryValidator.h"

#include <json/reader.h>
#include <tinyxml.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace PropertyFileFormatTestLocal
{
using namespace PropertyTestUtil;
using PropertyFileTestSupport::PropertyFileTest;

char const* const kBasePath = "properties/base.xml";

class PropertyFileFormatTest : public PropertyFileTest
{
protected:
    /// The fixture read from its XML (no ".prop" exists yet).
    _GamePropertyPtr<GamePropertyContainer> LoadBase()
    {
        _GamePropertyPtr<GamePropertyContainer> base = Fresh();
        base->LoadFromXml(kBasePath);
        return base;
    }

    // Takes an explicit size because records contain zero bytes, which would end a plain C string
    // early.
    static std::string Bytes(u8 const* data, u32 size) { return std::string(reinterpret_cast<char const*>(data), size); }

    /// The binary record of a property, as a parent would store it in a child entry.
    static std::string RecordOf(GameProperty* property)
    {
        // Records are little-endian, so the expected bytes built with Append match only on a
        // little-endian host.
        Vantle::DataStreamWriter writer(64, Vantle::Endian::ENDIANNESS_LITTLE);
        property->Write(writer);
        return Bytes(writer.GetData(), writer.GetSize());
    }

    template <typename T>
    static void Append(std::string& bytes, T value)
    {
        bytes.append(reinterpret_cast<char const*>(&value), sizeof(value));
    }
    // A string is a 32-bit length followed by its characters, with no terminator: "abc" takes 4 +
    // 3 = 7 bytes.
    static void AppendString(std::string& bytes, std::string const& text)
    {
        Append(bytes, static_cast<u32>(text.size()));
        bytes += text;
    }
    // The part every record starts with: the hash of the type name, the id as a string, and the
    // removable byte, here 0. For the id "a" that is 4 + 4 + 1 + 1 = 10 bytes.
    static void AppendHeader(std::string& bytes, char const* type, char const* id)
    {
        Append(bytes, Vantle::AsciiString(type).Hash());
        AppendString(bytes, id);
        bytes += '\0';
    }
};

TEST_F(PropertyFileFormatTest, FixtureReadsEveryValueType)
{
    _GamePropertyPtr<GamePropertyContainer> base = LoadBase();
    struct Case
    {
        char const* m_path;
        char const* m_type;
        char const* m_text;
    };
    // Each text is the value as the property prints it after loading, not necessarily as the file
    // spells it. The "big" row is the largest unsigned 64-bit number, which a signed or
    // floating-point step on the way would spoil. Dotted paths reach into nested containers.
    Case const cases[] = {
        {"count", "int", "-42"},
        {"big", "u64", "18446744073709551615"},
        {"speed", "float", "1.5"},
        {"enabled", "bool", "true"},
        {"title", "string", "Wyrm & \"friends\""},
        {"offset", "vector2", "1,-2"},
        {"position", "vector3", "0.25,2.5,-3"},
        {"bounds", "vector4", "0.125,0.5,0.75,1000000"},
        {"tint", "Colour", "255,128,0,255"},
        {"layer", "TestLayer", "TESTLAYER_FRONT"},
        {"enemies.grunt", "string", "grunt"},
        {"enemies.swarm", "int", "12"},
        {"enemies.boss.health", "float", "250.75"},
        {"audio.volume", "float", "0.8"},
        {"audio.music", "string", "theme.ogg"},
    };
    for (Case const& entry : cases)
    {
        GameProperty* property = base->GetChild(entry.m_path).Get();
        ASSERT_NE(nullptr, property) << entry.m_path;
        EXPECT_STREQ(entry.m_type, property->GetTypeName()._GetPtr()) << entry.m_path;
        EXPECT_STREQ(entry.m_text, property->GetValueAsString()._GetPtr()) << entry.m_path;
    }
    EXPECT_EQ("grunt,swarm,boss", ChildIds(base->GetChild("enemies").Get()));
    EXPECT_TRUE(base->GetChild("enemies.boss")->GetRemovable());
    EXPECT_STREQ("base", base->GetID()._GetPtr());
    EXPECT_STREQ(kBasePath, base->GetSaveXmlPath()._GetPtr());
    // This container comes from a file of its own and must remember that path, because saving the
    // tree writes it back there.
    auto* audio = static_cast<GamePropertyContainer*>(base->GetChild("audio").Get());
    EXPECT_STREQ("properties/audio.xml", audio->GetSaveXmlPath()._GetPtr());
}

TEST_F(PropertyFileFormatTest, RoundTripsThroughBinaryXmlAndJsonKeepTheTree)
{
    _GamePropertyPtr<GamePropertyContainer> fromXml = LoadBase();
    // The JSON text serves as a snapshot of the whole tree; each format below has to reproduce it
    // exactly.
    std::string const expected = JsonOf(fromXml.Get());

    // Binary: the nested container is dirty, so it writes its own ".prop" beside its file.
    fromXml->SaveToBinary(kBasePath);
    ASSERT_TRUE(VantleTestSupport::FileExists(SavePath("properties/base.prop")));
    ASSERT_TRUE(VantleTestSupport::FileExists(SavePath("properties/audio.prop")));
    _GamePropertyPtr<GamePropertyContainer> fromBinary = Fresh();
    ASSERT_TRUE(fromBinary->LoadFromBinary(kBasePath));
    EXPECT_EQ(expected, JsonOf(fromBinary.Get()));

    // Back to XML, read again from XML only.
    fromBinary->SaveToXml("properties/copy.xml");
    // Both binary files have to go, because loading an XML path prefers the ".prop" beside it and
    // the XML just written would not be tested. The one for audio matters too, since the copy
    // refers to audio by its own file.
    std::remove(SavePath("properties/base.prop").c_str());
    std::remove(SavePath("properties/audio.prop").c_str());
    _GamePropertyPtr<GamePropertyContainer> fromCopy = Fresh();
    fromCopy->LoadFromXml("properties/copy.xml");
    EXPECT_EQ(expected, JsonOf(fromCopy.Get()));
    // Saving the copy under a new name still writes the nested container to its own path.
    EXPECT_NE(std::string::npos, ReadSaveFile("properties/audio.xml").find("theme.ogg"));

    // JSON carries every container in place.
    Json::Value json(Json::objectValue);
    fromXml->Write(json);
    _GamePropertyPtr<GamePropertyContainer> fromJson = Fresh();
    fromJson->Parse(json);
    EXPECT_EQ(expected, JsonOf(fromJson.Get()));
}

TEST_F(PropertyFileFormatTest, LoadingReadsTheBinaryFileBesideTheXml)
{
    _GamePropertyPtr<GamePropertyContainer> source = LoadBase();
    // Makes the binary differ from the XML, which still says -42, so the value read below tells
    // which file was used.
    static_cast<GamePropertyBaseType<int>*>(source->GetChild("count").Get())->m_value = 99;
    source->SaveToBinary(kBasePath);

    _GamePropertyPtr<GamePropertyContainer> loaded = LoadBase();
    EXPECT_STREQ("99", loaded->GetChild("count")->GetValueAsString()._GetPtr());
    // The remembered path stays the XML one even though the content came from the ".prop".
    EXPECT_STREQ(kBasePath, loaded->GetSaveXmlPath()._GetPtr());
}

TEST_F(PropertyFileFormatTest, TruncatedBinaryFilesAreRejectedAndLeaveTheTree)
{
    LoadBase()->SaveToBinary(kBasePath);
    std::string const whole = ReadSaveFile("properties/base.prop");
    // Guards against a loop that proves nothing: with an empty file there would be no shortened
    // version to try.
    ASSERT_GT(whole.size(), 40u);
    // One target serves every length, so anything a rejected load left behind would show up in the
    // next comparison.
    _GamePropertyPtr<GamePropertyContainer> target = Fresh();
    std::string const before = JsonOf(target.Get());
    // Tries every proper prefix, from the empty file up to one byte short of the whole.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        WriteSaveFile("properties/cut.prop", whole.substr(0, length));
        EXPECT_FALSE(target->LoadFromBinary("properties/cut.xml")) << "length " << length;
        ASSERT_EQ(before, JsonOf(target.Get())) << "length " << length;
    }
}

TEST_F(PropertyFileFormatTest, DamagedLengthsAndCountsAreRejected)
{
    LoadBase()->SaveToBinary(kBasePath);
    std::string const whole = ReadSaveFile("properties/base.prop");
    // Root record: type hash, id "base", removable byte, path "properties/base.xml", count.
    size_t const idLength = 4;
    // The offsets follow the layout above: the path length is at 4 + 4 + 4 + 1 = 13, the child
    // count at 13 + 4 + 19 = 36, and the first entry's length at 40. They have to be reworked if
    // the record layout or kBasePath's role in it changes.
    size_t const pathLength = idLength + 4 + std::strlen("base") + 1;
    size_t const count = pathLength + 4 + std::strlen(kBasePath);
    size_t const firstEntryLength = count + 4;
    struct Case
    {
        char const* m_name;
        size_t m_byte;
    };
    // Adding 3 picks the highest byte of each little-endian number.
    Case const cases[] = {
        {"id length", idLength + 3},
        {"path length", pathLength + 3},
        {"child count", count + 3},
        {"first entry length", firstEntryLength + 3},
    };
    _GamePropertyPtr<GamePropertyContainer> target = Fresh();
    std::string const before = JsonOf(target.Get());
    for (Case const& entry : cases)
    {
        std::string damaged = whole;
        // Flipping the top bit adds 2147483648 to the number, so the id length 4 becomes
        // 2147483652, far more than the file holds.
        damaged[entry.m_byte] = static_cast<char>(damaged[entry.m_byte] ^ 0x80);
        WriteSaveFile("properties/bad.prop", damaged);
        EXPECT_FALSE(target->LoadFromBinary("properties/bad.xml")) << entry.m_name;
        EXPECT_EQ(before, JsonOf(target.Get())) << entry.m_name;
    }
}

TEST_F(PropertyFileFormatTest, EveryFlippedBitIsReadSafelyOrRejectedWhole)
{
    LoadBase()->SaveToBinary(kBasePath);
    std::string const whole = ReadSaveFile("properties/base.prop");
    int rejected = 0;
    for (size_t byte = 0; byte < whole.size(); ++byte)
    {
        // The lowest and the highest bit of each byte give one small and one large change to
        // whatever number the byte belongs to.
        for (int bit : {0, 7})
        {
            std::string damaged = whole;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            WriteSaveFile("properties/flip.prop", damaged);
            // A new target is needed every time, because some flips only alter a value and load
            // successfully, which changes the tree.
            _GamePropertyPtr<GamePropertyContainer> target = Fresh();
            std::string const before = JsonOf(target.Get());
            // An accepted load is not examined further, as the damage may still form a valid file.
            // A refused one must have changed nothing.
            if (!target->LoadFromBinary("properties/flip.xml"))
            {
                ++rejected;
                EXPECT_EQ(before, JsonOf(target.Get())) << "byte " << byte << " bit " << bit;
            }
        }
    }
    // Makes sure the branch above was taken at least once.
    EXPECT_GT(rejected, 0);
}

TEST_F(PropertyFileFormatTest, ChildEntryWindowBoundsEachRecord)
{
    std::string intRecord;
    AppendHeader(intRecord, "int", "a");
    Append(intRecord, static_cast<i32>(5));
    std::string second;
    AppendHeader(second, "int", "b");
    Append(second, static_cast<i32>(7));

    struct Case
    {
        char const* m_name;
        u32 m_firstLength;
        bool m_accepted;
    };
    // The record is a 10-byte header plus a 4-byte int, so the three cases use windows of 14, 20
    // and 12 bytes. With 12, only two bytes remain for the int.
    u32 const exact = static_cast<u32>(intRecord.size());
    Case const cases[] = {
        {"exact", exact, true},
        // Room the child does not read: the parent still moves on by the whole entry.
        {"longer entry", exact + 6, true},
        // A record that needs more than its entry holds is damaged.
        {"shorter entry", exact - 2, false},
    };
    for (Case const& entry : cases)
    {
        std::string file;
        AppendHeader(file, "container", "root");
        AppendString(file, "");
        Append(file, static_cast<u32>(2));
        // Each child is preceded by the length of its entry. The parent uses it to find the next
        // child, and the child may not read beyond it.
        Append(file, entry.m_firstLength);
        std::string first = intRecord;
        // Cuts the record or pads it with 0x55. A parent that went on right after the 14 bytes it
        // had read would take 0x55555555 for the next length and never reach "b".
        first.resize(entry.m_firstLength, '\x55');
        file += first;
        Append(file, static_cast<u32>(second.size()));
        file += second;
        WriteSaveFile("properties/window.prop", file);

        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
        EXPECT_EQ(entry.m_accepted, root->LoadFromBinary("properties/window.xml")) << entry.m_name;
        if (entry.m_accepted)
        {
            EXPECT_EQ("a,b", ChildIds(root.Get())) << entry.m_name;
            EXPECT_STREQ("5", root->GetChild("a")->GetValueAsString()._GetPtr());
            EXPECT_STREQ("7", root->GetChild("b")->GetValueAsString()._GetPtr());
        }
        else
        {
            // "b" is intact in the file, but a damaged sibling rejects the whole load, so it is
            // not kept either.
            EXPECT_EQ(0, root->GetSize()) << entry.m_name;
        }
    }
}

TEST_F(PropertyFileFormatTest, EveryEntryWindowShorterThanItsRecordIsRejected)
{
    // One value of each body layout, as the only entry of a container whose entry window is cut
    // to every length up to the record's: fixed bodies of several sizes, a string, an
    // enumeration's name.
    struct Case
    {
        _GamePropertyPtr<GameProperty> m_property;
        char const* m_text;
    };
    Case const cases[] = {
        {MakeValue<int>("value", -2), "-2"},
        {MakeValue<bool>("value", true), "true"},
        {MakeValue<unsigned long long>("value", 3ull), "3"},
        {MakeValue<_Vector3<float>>("value", _Vector3<float>(1.0f, 2.0f, 3.0f)), "1,2,3"},
        {MakeValue<Vantle::AsciiString>("value", "abc"), "abc"},
        {MakeValue<Vantle::AsciiString>("value", ""), ""},
        {MakeValue<TestLayer>("value", TESTLAYER_UI), "TESTLAYER_UI"},
    };
    for (Case const& entry : cases)
    {
        char const* const type = entry.m_property->GetTypeName()._GetPtr();
        std::string const record = RecordOf(entry.m_property.Get());
        // For the int the record is 4 + 4 + 5 + 1 + 4 = 18 bytes: lengths 0 to 3 are passed over,
        // 4 to 17 are rejected, and only 18 loads the value.
        for (size_t length = 0; length <= record.size(); ++length)
        {
            std::string file;
            AppendHeader(file, "container", "root");
            AppendString(file, "");
            Append(file, static_cast<u32>(1));
            Append(file, static_cast<u32>(length));
            file += record.substr(0, length);
            WriteSaveFile("properties/window.prop", file);

            _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
            bool const loaded = root->LoadFromBinary("properties/window.xml");
            // A window too short for the type word names no type: the entry is passed over.
            if (length < sizeof(u32))
            {
                EXPECT_TRUE(loaded) << type << " length " << length;
                EXPECT_EQ(0, root->GetSize()) << type << " length " << length;
            }
            else if (length < record.size())
            {
                EXPECT_FALSE(loaded) << type << " length " << length;
                EXPECT_EQ(0, root->GetSize()) << type << " length " << length;
            }
            else
            {
                ASSERT_TRUE(loaded) << type;
                ASSERT_NE(nullptr, root->GetChild("value").Get()) << type;
                EXPECT_STREQ(entry.m_text, root->GetChild("value")->GetValueAsString()._GetPtr()) << type;
            }
        }
    }
}

TEST_F(PropertyFileFormatTest, RecordIdReplacesAHeldIdOfTheSameLength)
{
    std::string file;
    AppendHeader(file, "container", "wxyz");
    AppendString(file, "");
    Append(file, static_cast<u32>(0));
    WriteSaveFile("properties/renamed.prop", file);

    // Both ids have four characters, so a reader that compared lengths alone would wrongly keep
    // "abcd".
    _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("abcd");
    ASSERT_TRUE(root->LoadFromBinary("properties/renamed.xml"));
    EXPECT_STREQ("wxyz", root->GetID()._GetPtr());
}

TEST_F(PropertyFileFormatTest, BinaryBodiesHaveTheirDocumentedBytes)
{
    struct Case
    {
        _GamePropertyPtr<GameProperty> m_property;
        std::string m_body;
    };
    // Sizes are given explicitly because the bodies contain zeros. The "abc" text is a separate
    // literal, as its letters are hex digits and would otherwise be absorbed by the escape before
    // them. Integers are in two's complement, so -2 is fe ff ff ff, and an enumeration is stored
    // by name as a string, not as a number.
    Case const cases[] = {
        {MakeValue<Colour>("", Colour(0xFFFF8000u)), std::string("\xff\x80\x00\xff", 4)},
        {MakeValue<Vantle::AsciiString>("", "abc"), std::string("\x03\x00\x00\x00" "abc", 7)},
        {MakeValue<int>("", -2), std::string("\xfe\xff\xff\xff", 4)},
        {MakeValue<unsigned long long>("", 1ull), std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8)},
        {MakeValue<bool>("", true), std::string("\x01", 1)},
        {MakeValue<_Vector2<float>>("", _Vector2<float>(1.0f, -2.0f)), std::string("\x00\x00\x80\x3f\x00\x00\x00\xc0", 8)},
        {MakeValue<TestLayer>("", TESTLAYER_UI), std::string("\x0c\x00\x00\x00" "TESTLAYER_UI", 16)},
    };
    for (Case const& entry : cases)
    {
        std::string const record = RecordOf(entry.m_property.Get());
        std::string header;
        AppendHeader(header, entry.m_property->GetTypeName()._GetPtr(), "");
        EXPECT_EQ(header + entry.m_body, record) << entry.m_property->GetTypeName()._GetPtr();
    }
}

TEST_F(PropertyFileFormatTest, NestedFileIsWrittenAsAReferenceOnly)
{
    _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
    _GamePropertyPtr<GamePropertyContainer> nested = root->AddContainer("nested");
    nested->SetSaveXmlPath("properties/nested.xml");
    _GamePropertyPtr<GamePropertyContainer> empty = root->AddContainer("empty");

    TiXmlDocument document;
    TiXmlElement* rootElement = static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement("container")));
    // Writing the parent creates an element for each child, so the first one belongs to "nested".
    root->Write(rootElement);
    TiXmlElement* nestedElement = rootElement->FirstChildElement();
    ASSERT_NE(nullptr, nestedElement);
    EXPECT_STREQ("nested", nestedElement->Attribute("id"));
    EXPECT_STREQ("properties/nested.xml", nestedElement->Attribute("saveXml"));
    // The element carries only the id and the path; the content belongs in the nested file.
    EXPECT_EQ(nullptr, nestedElement->FirstChild());

    // In binary, too, the reference ends after the path, without a child count. The empty
    // container below has no path and therefore does write a count, of 0.
    std::string expected;
    AppendHeader(expected, "container", "nested");
    AppendString(expected, "properties/nested.xml");
    EXPECT_EQ(expected, RecordOf(nested.Get()));

    std::string emptyRecord;
    AppendHeader(emptyRecord, "container", "empty");
    AppendString(emptyRecord, "");
    Append(emptyRecord, static_cast<u32>(0));
    EXPECT_EQ(emptyRecord, RecordOf(empty.Get()));
    Json::Value json(Json::objectValue);
    empty->Write(json);
    // Even without children the member is an array, not null or absent.
    EXPECT_TRUE(json["children"].isArray());
    EXPECT_EQ(0u, json["children"].size());
}

TEST_F(PropertyFileFormatTest, XmlCommonPartRules)
{
    _GamePropertyPtr<GamePropertyBaseType<int>> value = MakeValue<int>("old", 3);
    value->SetRemovable(true);
    // The element has no id and no removable attribute, and the two are treated differently: a
    // missing id clears the old one, while a missing removable leaves the flag as it was.
    TiXmlElement element("INT");
    element.SetAttribute("value", "8");
    value->Parse(&element);
    EXPECT_STREQ("", value->GetID()._GetPtr());
    EXPECT_TRUE(value->GetRemovable());
    EXPECT_EQ(8, value->m_value);
    // Only the flag's text decides here: "yes" is not accepted as true, so the flag is switched
    // off.
    element.SetAttribute("removable", "yes");
    value->Parse(&element);
    EXPECT_FALSE(value->GetRemovable());
    // The element is named "INT", so finding the same builder shows that type names are looked up
    // without regard to case.
    EXPECT_EQ(Manager().GetBuilder("int"), Manager().GetBuilder(element.Value()));
}

TEST_F(PropertyFileFormatTest, EmptySaveXmlAttributeLoadsNothing)
{
    _GamePropertyPtr<GameProperty> ship = Manager().CreateGamePropertyOfType("TestShipProperties");
    TiXmlDocument document;
    // The attribute is present but empty. Its presence alone makes the container a file reference,
    // so the inline child is not read, and there is no file to load either.
    document.Parse("<TestShipProperties id=\"s\" saveXml=\"\"><int id=\"extra\" value=\"1\"/></TestShipProperties>");
    ship->Parse(document.FirstChildElement());
    auto* container = static_cast<GamePropertyContainer*>(ship.Get());
    EXPECT_STREQ("", container->GetSaveXmlPath()._GetPtr());
    EXPECT_EQ(nullptr, container->GetChild("extra").Get());
    EXPECT_EQ(1, TestShipProperties::s_setupCount);
}

TEST_F(PropertyFileFormatTest, PathsThatLeaveTheFileSystemAreRefused)
{
    // A file right beside the mounted folder: reachable only by escaping it.
    VantleTestSupport::WriteFile(m_folder.Path() + "/../" + "vantle-outside.xml",
                                    "<container id=\"x\"><int id=\"leak\" removable=\"true\" value=\"1\"/></container>");
    // This file does exist, inside the mounted folder, so the absolute path is refused for its
    // form and not because nothing is there.
    std::string const absolute = SavePath("properties/inside.xml");
    WriteSaveFile("properties/inside.xml", "<container id=\"x\"><int id=\"leak\" removable=\"true\" value=\"1\"/></container>");
    // The second path goes down one folder and up two, so it ends above the root although it
    // begins inside.
    char const* const paths[] = {"../vantle-outside.xml", "properties/../../vantle-outside.xml", absolute.c_str()};
    for (char const* path : paths)
    {
        _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer("c");
        container->LoadFromXml(path);
        EXPECT_EQ(0, container->GetSize()) << path;
        // A refused path must not be remembered, or a later save would aim at it.
        EXPECT_STREQ("", container->GetSaveXmlPath()._GetPtr()) << path;
        EXPECT_FALSE(container->LoadFromBinary(path)) << path;
        EXPECT_FALSE(GamePropertyManager::SaveFile(path, Manager().GetDefaultFileSystem(), "x", 1, false)) << path;
    }
    // The file lies outside the mounted folder, so the test removes it itself.
    std::remove((m_folder.Path() + "/../vantle-outside.xml").c_str());
}

TEST_F(PropertyFileFormatTest, FilesThatNameEachOtherLoadOnce)
{
    WriteSaveFile("cycle/a.xml", "<container id=\"a\"><int id=\"x\" removable=\"true\" value=\"1\"/>"
                                 "<container id=\"b\" removable=\"true\" saveXml=\"cycle/b.xml\"/></container>");
    // The way back names the first file with a capital A, so the two spellings of the path differ.
    WriteSaveFile("cycle/b.xml", "<container id=\"b\"><int id=\"y\" removable=\"true\" value=\"2\"/>"
                                 "<container id=\"back\" removable=\"true\" saveXml=\"cycle/A.xml\"/></container>");
    _GamePropertyPtr<GamePropertyContainer> a = GamePropertyContainer::NewContainer("a");
    a->LoadFromXml("cycle/a.xml");
    EXPECT_EQ("x,b", ChildIds(a.Get()));
    EXPECT_EQ("y,back", ChildIds(a->GetChild("b").Get()));
    auto* back = static_cast<GamePropertyContainer*>(a->GetChild("b.back").Get());
    ASSERT_NE(nullptr, back);
    // The container that closes the circle stays in the tree but is empty and has no save path,
    // while "a" keeps its own.
    EXPECT_EQ(0, back->GetSize());
    EXPECT_STREQ("", back->GetSaveXmlPath()._GetPtr());
    EXPECT_STREQ("cycle/a.xml", a->GetSaveXmlPath()._GetPtr());
}

TEST_F(PropertyFileFormatTest, NestedFilesStopAtTheDepthLimit)
{
    // Four files more than the limit, so the walk below is ended by the limit and not by the end
    // of the chain.
    const int kChain = GamePropertyContainer::kMaxNestedFiles + 4;
    for (int level = 0; level < kChain; ++level)
    {
        WriteSaveFile("deep/" + std::to_string(level) + ".xml",
                      "<container id=\"level\"><container id=\"next\" removable=\"true\" saveXml=\"deep/" +
                          std::to_string(level + 1) + ".xml\"/></container>");
    }
    _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
    root->LoadFromXml("deep/0.xml");
    int loaded = 0;
    // Follows the first child down. A node with children had its file loaded; the first one whose
    // file was not read is empty and ends the count. The root's own file counts as one.
    for (GameProperty* node = root.Get(); node != nullptr && node->GetSize() > 0; node = node->GetChild(0).Get())
    {
        ++loaded;
    }
    EXPECT_EQ(GamePropertyContainer::kMaxNestedFiles, loaded);
}

TEST_F(PropertyFileFormatTest, JsonMembersOfTheWrongKindReadAsEmpty)
{
    Json::Value json;
    Json::Reader reader;
    // The numeric id and the text flag fall back to "" and false. The entries 3 and "x" are not
    // objects and are dropped, while the int object is kept with an empty id and the value 0.
    ASSERT_TRUE(reader.parse(R"({"id": 5, "removable": "yes", "children": [3, "x", {"type": "int", "id": [], "value": {}},
        {"type": "string", "id": "s", "value": "text", "removable": true}]})",
                             json));
    _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
    root->Parse(json);
    EXPECT_STREQ("", root->GetID()._GetPtr());
    EXPECT_FALSE(root->GetRemovable());
    // An empty id, the comma, then "s": two children remain out of four entries.
    EXPECT_EQ(",s", ChildIds(root.Get()));
    EXPECT_STREQ("0", root->GetChild(0)->GetValueAsString()._GetPtr());
    EXPECT_TRUE(root->GetChild("s")->GetRemovable());
}

TEST_F(PropertyFileFormatTest, ClassListIsRewrittenOnlyWhenItChanges)
{
    std::string const path = SavePath(GamePropertyManager::kClassListPath);
    Vantle::AsciiString expected;
    GamePropertyManager::GenerateClassFile(expected, &GameProperty::TypeInfo, 0);
    // The list is already on disk when the test begins, so its content can be compared before the
    // manager is restarted.
    EXPECT_EQ(std::string(expected._GetPtr()), VantleTestSupport::ReadFile(path));
    struct stat first = {};
    ASSERT_EQ(0, stat(path.c_str(), &first));

    // Restarting makes the manager consider the list again, this time with a file that already
    // matches.
    GamePropertyManager::Destroy();
    GamePropertyManager::Init(false, "base");
    struct stat unchanged = {};
    ASSERT_EQ(0, stat(path.c_str(), &unchanged));
    // Files are replaced by a rename, so an unchanged inode means nothing was written.
    EXPECT_EQ(first.st_ino, unchanged.st_ino);

    // With different content on disk, the same restart has to bring the generated text back.
    VantleTestSupport::WriteFile(path, "stale");
    GamePropertyManager::Destroy();
    GamePropertyManager::Init(false, "base");
    EXPECT_EQ(std::string(expected._GetPtr()), VantleTestSupport::ReadFile(path));
}

} // namespace PropertyFileFormatTestLocal

/*
 * Covers loading a whole screen file into a tree of component definitions, from the header to the
 * linked nodes. Files are built in memory with ScreenFileBuilder; Load wraps the bytes in a
 * reader, loads them into a new screen root and hands back the result code, after which the tests
 * walk the tree from m_root. Some tests hold the reader themselves, to ask the header packet
 * directly, to read twice or to learn which component failed. The last test goes through
 * LoadScreen and the FileManager, where a failure shows as null plus an error text.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuDefinition.h"
#include "ui/UITestSupport.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/screenfiles/ScreenFileBuilder.h"
#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Vantle;
using namespace Vantle::QuoinUI;
using namespace Vantle::QuoinUI::Serialization;
using ScreenFileTestSupport::ScreenFileBuilder;

namespace
{

// The highest version that AcceptsExactlyTheKnownVersions expects to be accepted; 0x01011102 is
// already refused.
const u32 kLoaderTestVersion = 0x01011101u;

class SerializedScreenFileLoaderTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        UsePhoneAndTabletSkus("phone");
    }

    // Replaces m_root, so node pointers taken from an earlier Load are dead after the next one.
    // The reader lives only for this call, while the tree outlives it.
    SerializedScreenFileLoader::Result Load(std::vector<u8> const& bytes,
                                            Endian::Endianness endianness = Endian::ENDIANNESS_BIG)
    {
        m_root.reset(ComponentInstantiationDefinition::NewScreen());
        SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), endianness);
        return SerializedScreenFileLoader::LoadFromSerializedData(*m_root, reader);
    }

    // T must match the section the property was written in, since the cast checks nothing. A null
    // from TryGetProperty stays null, so it can be asserted on.
    template <typename T>
    QuoinUI::LoadedProperty<T> const* Property(ComponentInstantiationDefinition const& node, char const* name)
    {
        return static_cast<QuoinUI::LoadedProperty<T> const*>(node.TryGetProperty(AsciiString(name)));
    }

    std::unique_ptr<ComponentInstantiationDefinition> m_root;
};

/// A screen root with one child whose bool and int properties the test gives.
std::vector<u8> TwoComponentFile(Endian::Endianness endianness)
{
    ScreenFileBuilder file(endianness);
    file.Header(kLoaderTestVersion, {"phone", "tablet"}, {"ComponentScreen", "Component"}).U(0x434F4D50u).U(2);
    // The root closes its property block at once with 0x53504D45 and writes no sections. The
    // child's 0x53504D46 commits it to all ten.
    file.ComponentStart("root", -1, 0).U(0x53504D45u).ComponentEnd();
    file.ComponentStart("child", 0, 1).U(0x53504D46u);
    // After 0xFFFFFFFF come the plain value 0, one per-SKU value, SKU index 1 and its value 1.
    // Index 1 is "tablet" in the header's list, so "enabled" is true there while its plain value
    // is false.
    file.Section(1).S("enabled").U(0x0007DEE1u).U(0xFFFFFFFFu).U(0).U(1).U(1).U(1).U(0).U(0x0007FFF1u);
    file.EmptySection();
    for (int section = 0; section < 4; ++section)
        file.EmptySection();
    // The int section is the seventh, behind the bool section and five empty ones. The plain value
    // is 0, so finding 7 shows that the tablet value was read.
    file.Section(1).S("layer").U(0x0007DEE1u).U(0xFFFFFFFFu).I(0).U(1).U(1).I(7).U(0).U(0x0007FFF1u);
    for (int section = 0; section < 3; ++section)
        file.EmptySection();
    file.ComponentEnd().U(0x55495345u);
    return file.Bytes();
}

TEST_F(SerializedScreenFileLoaderTest, ReadsTheTreeTypesIdsAndPerSkuValues)
{
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(TwoComponentFile(Endian::ENDIANNESS_BIG)));
    EXPECT_STREQ("root", m_root->GetId().GetValue()._GetPtr());
    EXPECT_TRUE(m_root->IsScreenRoot());
    EXPECT_STREQ("1.0", m_root->GetVersion().GetValue()._GetPtr());
    EXPECT_EQ(640, m_root->GetWorkspaceSize().x);
    EXPECT_EQ(960, m_root->GetWorkspaceSize().y);
    EXPECT_EQ(0x03, m_root->GetOpaqueBlock()[2]);
    ComponentInstantiationDefinition* child = m_root->GetFirstChild();
    ASSERT_NE(nullptr, child);
    EXPECT_STREQ("Component", child->GetTypeName().GetValue()._GetPtr());
    EXPECT_STREQ("child", child->GetId().GetValue()._GetPtr());
    SkuDefinition* tablet = Manager().GetSkuDefinition(AsciiString("tablet"));
    ASSERT_NE(nullptr, Property<bool>(*child, "enabled"));
    EXPECT_TRUE(*Property<bool>(*child, "enabled")->GetSkuValues().Find(tablet));
    ASSERT_NE(nullptr, Property<int>(*child, "layer"));
    EXPECT_EQ(7, *Property<int>(*child, "layer")->GetSkuValues().Find(tablet));
}

TEST_F(SerializedScreenFileLoaderTest, LittleEndianFileReadsAsTheBigEndianOne)
{
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(TwoComponentFile(Endian::ENDIANNESS_LITTLE)));
    ComponentInstantiationDefinition* child = m_root->GetFirstChild();
    ASSERT_NE(nullptr, child);
    EXPECT_STREQ("child", child->GetId().GetValue()._GetPtr());
    EXPECT_EQ(7, *Property<int>(*child, "layer")->GetSkuValues().Find(Manager().GetSkuDefinition(AsciiString("tablet"))));
    EXPECT_EQ(640, m_root->GetWorkspaceSize().x);
}

TEST_F(SerializedScreenFileLoaderTest, AcceptsExactlyTheKnownVersions)
{
    struct Case
    {
        u32 version;
        bool accepted;
    } const cases[] = {{0x01010800u, false}, {0x01010801u, true}, {0x01010A01u, true},
                       {0x01010B00u, true},  {0x01010B01u, true}, {0x01011101u, true}, {0x01011102u, false}};
    for (Case const& c : cases)
    {
        std::vector<u8> bytes = ScreenFileBuilder().Header(c.version, {"phone"}, {"Component"}).Bytes();
        SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
        EXPECT_EQ(c.accepted, reader.GetLoaderPacket().LoadHeader(reader)) << std::hex << c.version;
        // The version is stored even when it is refused, and a refusal is no stream error:
        // HasError stays false for 0x01010800 too.
        EXPECT_EQ(c.version, reader.GetFileVersion());
        EXPECT_FALSE(reader.GetStream().HasError()) << std::hex << c.version;
    }
}

TEST_F(SerializedScreenFileLoaderTest, FileEndingAfterTheComponentListWordKeepsOnlyTheHeader)
{
    // The word that opens the component list is there but not its count. The header has been
    // applied to the root by then, so the workspace size is set while the id stays empty.
    std::vector<u8> bytes = ScreenFileBuilder().Header(kLoaderTestVersion, {}, {"Component"}).U(0x434F4D50u).Bytes();
    EXPECT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_NO_COMPONENTS, Load(bytes));
    EXPECT_EQ(640, m_root->GetWorkspaceSize().x);
    EXPECT_EQ(nullptr, m_root->GetFirstChild());
    EXPECT_TRUE(m_root->GetId().IsEmpty());
}

TEST_F(SerializedScreenFileLoaderTest, ReadingASecondTimeThroughOneReaderDoesNothing)
{
    std::vector<u8> bytes = TwoComponentFile(Endian::ENDIANNESS_BIG);
    ComponentInstantiationDefinition root;
    SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
    EXPECT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, SerializedScreenFileLoader::LoadFromSerializedData(root, reader));
    ComponentInstantiationDefinition again;
    // The reader remembers that it has been read, and the second call must leave its target
    // untouched, hence the check for an empty id.
    EXPECT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_ALREADY_READ,
              SerializedScreenFileLoader::LoadFromSerializedData(again, reader));
    EXPECT_TRUE(again.GetId().IsEmpty());
}

TEST_F(SerializedScreenFileLoaderTest, SkuNamesMapToTheProjectAndUnknownOnesToThePrimary)
{
    std::vector<u8> bytes = ScreenFileBuilder().Header(kLoaderTestVersion, {"tablet", "~default", "nonesuch"}, {"Component"}).Bytes();
    SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
    SerializedLoaderPacket& loader = reader.GetLoaderPacket();
    // LoadHeader reads the SKU names and Init then maps them to the project's SKUs, so GetSkuAt is
    // asked only after both.
    ASSERT_TRUE(loader.LoadHeader(reader));
    loader.Init();
    SkuDefinition* phone = Manager().GetSkuDefinition(AsciiString("phone"));
    EXPECT_EQ(Manager().GetSkuDefinition(AsciiString("tablet")), loader.GetSkuAt(0));
    // Both "~default" and the unknown "nonesuch" fall back to the primary SKU, phone. Index 3 is
    // past the three names and gives null.
    EXPECT_EQ(phone, loader.GetSkuAt(1));
    EXPECT_EQ(phone, loader.GetSkuAt(2));
    EXPECT_EQ(nullptr, loader.GetSkuAt(3));
    // Table 3 holds the component types, so its entry 0 exists. Numbers 0 and 7 lead to no table,
    // and table 2, the property names, has no entries in this file.
    EXPECT_NE(nullptr, loader.GetStringTableEntry(3, 0));
    EXPECT_EQ(nullptr, loader.GetStringTableEntry(7, 0));
    EXPECT_EQ(nullptr, loader.GetStringTableEntry(0, 0));
    EXPECT_EQ(nullptr, loader.GetStringTableEntry(2, 0));
}

TEST_F(SerializedScreenFileLoaderTest, BadParentIndicesLinkNothingAndTheRootIsNeverMoved)
{
    // Component 1 names itself, 2 names an index past the end, 3 and 4 name each other, and the root
    // names component 1: only component 5 (parent 0) ends in the tree.
    i32 const parents[] = {1, 1, 9, 4, 3, 0};
    ScreenFileBuilder file;
    file.Header(kLoaderTestVersion, {"phone"}, {"ComponentScreen", "Component"}).U(0x434F4D50u).U(6);
    // Index 0 alone uses type 0, the screen type. The load is still expected to return OK:
    // components left out for their parent index are not an error.
    for (u32 index = 0; index < 6; ++index)
        file.ComponentStart(index == 5 ? "kept" : "dropped", parents[index], index == 0 ? 0 : 1).U(0x53504D45u).ComponentEnd();
    file.U(0x55495345u);
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(file.Bytes()));
    EXPECT_EQ(nullptr, m_root->GetParent());
    ASSERT_NE(nullptr, m_root->GetFirstChild());
    EXPECT_STREQ("kept", m_root->GetFirstChild()->GetId().GetValue()._GetPtr());
    // The same node as first and last child means that the root has exactly one child.
    EXPECT_EQ(m_root->GetFirstChild(), m_root->GetLastChild());
}

/// The tree below a node as text: each child's id, its own children in brackets.
std::string DescribeChildren(ComponentInstantiationDefinition const& node)
{
    // Siblings are joined with commas, and a childless node gives an empty text. A root with child
    // n3, whose child is n2, whose child is n1, gives "n3(n2(n1))". The recursion relies on the
    // tree having no loops, which the loader must ensure.
    std::string text;
    for (ComponentInstantiationDefinition const* child = node.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
    {
        if (!text.empty())
            text += ",";
        text += child->GetId().GetValue()._GetPtr();
        if (child->GetFirstChild() != nullptr)
            text += "(" + DescribeChildren(*child) + ")";
    }
    return text;
}

// Entry N of parents is the parent index written for component N, with -1 for none. The tree text
// is what DescribeChildren should give for the root.
struct ParentLinksCase
{
    char const* name;
    std::vector<i32> parents;
    char const* tree;
};

TEST_F(SerializedScreenFileLoaderTest, ParentLinksInAnyOrderLeaveOnlyTheRootsTree)
{
    // Component 0 is the root; component N is named "nN". Detached nodes are freed with their subtrees
    // (a sanitizer build sees any visit of a freed one).
    ParentLinksCase const cases[] = {
        {"detached parent listed before its subtree", {-1, -1, 1, 2, 1}, ""},
        {"detached parent listed after its subtree", {-1, 3, 3, -1, 0}, "n4"},
        {"parents named before they are read", {-1, 2, 3, 0}, "n3(n2(n1))"},
        {"three-node cycle", {-1, 2, 3, 1}, ""},
        {"cycle hanging below the root's tree", {-1, 0, 3, 2}, "n1"},
        {"self-parent beside a kept node", {-1, 1, 0, 2}, "n2(n3)"},
        {"kept subtree below a detached one's child", {-1, 5, 1, 0, 3, -1}, "n3(n4)"},
    };
    // A node is kept just when its chain of parents reaches component 0, whatever the order in the
    // file. In {-1, 5, 1, 0, 3, -1} node 2 leads to 1 and then to 5, which has no parent, so all
    // three go; node 4 leads to 3 and then to the root, so both stay.
    for (ParentLinksCase const& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        u32 const count = static_cast<u32>(entry.parents.size());
        ScreenFileBuilder file;
        file.Header(kLoaderTestVersion, {"phone"}, {"ComponentScreen", "Component"}).U(0x434F4D50u).U(count);
        for (u32 index = 0; index < count; ++index)
        {
            std::string const id = "n" + std::to_string(index);
            file.ComponentStart(id.c_str(), entry.parents[index], index == 0 ? 0 : 1).U(0x53504D45u).ComponentEnd();
        }
        file.U(0x55495345u);
        ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(file.Bytes()));
        EXPECT_EQ(nullptr, m_root->GetParent());
        EXPECT_EQ(entry.tree, DescribeChildren(*m_root));
    }
}

TEST_F(SerializedScreenFileLoaderTest, ACountBeyondTheDataEndsAtTheLastWholeComponent)
{
    ScreenFileBuilder file;
    file.Header(kLoaderTestVersion, {"phone"}, {"ComponentScreen", "Component"}).U(0x434F4D50u).U(0xFFFFFFFFu);
    file.ComponentStart("root", -1, 0).U(0x53504D45u).ComponentEnd();
    file.ComponentStart("child", 0, 1).U(0x53504D45u).ComponentEnd();
    // This component has its start but nothing behind it, so the stream runs out at index 2. The
    // two components before it are linked all the same.
    file.ComponentStart("cut", 0, 1);
    u32 failed = 0;
    // The loader is called directly because Load does not pass on the index of the failing
    // component.
    m_root.reset(ComponentInstantiationDefinition::NewScreen());
    std::vector<u8> bytes = file.Bytes();
    SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
    EXPECT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_DAMAGED_COMPONENT,
              SerializedScreenFileLoader::LoadFromSerializedData(*m_root, reader, &failed));
    EXPECT_EQ(2u, failed);
    ASSERT_NE(nullptr, m_root->GetFirstChild());
    EXPECT_STREQ("child", m_root->GetFirstChild()->GetId().GetValue()._GetPtr());
    EXPECT_EQ(m_root->GetFirstChild(), m_root->GetLastChild());
}

TEST_F(SerializedScreenFileLoaderTest, ATypeIndexPastTheTypeNamesLeavesTheNodeOut)
{
    ScreenFileBuilder file;
    file.Header(kLoaderTestVersion, {"phone"}, {"ComponentScreen", "Component"}).U(0x434F4D50u).U(2);
    file.ComponentStart("root", -1, 0).U(0x53504D45u).ComponentEnd();
    // Two type names make 0 and 1 the valid indices, so 2 is one past the end. The component's
    // bytes are otherwise whole.
    file.ComponentStart("child", 0, 2).U(0x53504D45u).ComponentEnd().U(0x55495345u);
    EXPECT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_DAMAGED_COMPONENT, Load(file.Bytes()));
    EXPECT_EQ(nullptr, m_root->GetFirstChild());
}

TEST_F(SerializedScreenFileLoaderTest, LoadScreenRejectsUnsafeMissingAndDamagedFilesWithTheReason)
{
    AsciiString error;
    EXPECT_EQ(nullptr, SerializedScreenFileLoader::LoadScreen(AsciiString("../escape"), error));
    EXPECT_NE(nullptr, std::strstr(error._GetPtr(), "../escape"));
    // The message shows how the path is made from the name: "screens/", the name, then
    // ".uiscreen".
    EXPECT_EQ(nullptr, SerializedScreenFileLoader::LoadScreen(AsciiString("absent"), error));
    EXPECT_STREQ("screens/absent.uiscreen: no such file", error._GetPtr());

    std::vector<u8> bytes = TwoComponentFile(Endian::ENDIANNESS_BIG);
    // Losing 20 bytes and gaining one cuts the file inside the child, the second component. The
    // message says "component 1" because indices count from zero.
    bytes.resize(bytes.size() - 20);
    bytes.push_back(0);
    FileSystem_BasicMemFS* files = new FileSystem_BasicMemFS();
    FileManager::GetInstance()->AddSystem(files, 0xC0DF, 2001);
    std::memcpy(files->CreateFile("screens/cut.uiscreen", static_cast<int>(bytes.size())), bytes.data(), bytes.size());
    EXPECT_EQ(nullptr, SerializedScreenFileLoader::LoadScreen(AsciiString("cut"), error));
    EXPECT_STREQ("screens/cut.uiscreen: damaged component (component 1)", error._GetPtr());
    std::vector<u8> whole = TwoComponentFile(Endian::ENDIANNESS_BIG);
    std::memcpy(files->CreateFile("screens/whole.uiscreen", static_cast<int>(whole.size())), whole.data(), whole.size());
    // LoadScreen leaves the tree to its caller to free, so the unique_ptr takes it at once.
    std::unique_ptr<ComponentInstantiationDefinition> screen(SerializedScreenFileLoader::LoadScreen(AsciiString("whole"), error));
    ASSERT_NE(nullptr, screen.get()) << error._GetPtr();
    EXPECT_STREQ("child", screen->GetFirstChild()->GetId().GetValue()._GetPtr());
    // Takes the test's files out of the shared FileManager again, so later tests do not find them.
    FileManager::GetInstance()->RemoveSystem(files);
}

} // namespace

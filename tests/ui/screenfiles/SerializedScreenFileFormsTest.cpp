/*
 * Feeds hand-built streams to the screen file code: an old layout, names given as string-table
 * references, a stream cut inside a keyframe and a file without SKU names. Each test appends words
 * to a ScreenFileBuilder in the order the reader consumes them, so one word too many or too few
 * shifts everything behind it. Three tests run the bytes through Load and inspect m_root; the
 * keyframe test reads one packet straight from a SerializedScreenFileReader.
 */
#include "definitions/properties/LoadedProperty.h"
#include "ui/UITestSupport.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/screenfiles/ScreenFileBuilder.h"
#include "ui/screenfiles/SerializedPacketAnimationMap.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vantle;
using namespace Vantle::QuoinUI;
using namespace Vantle::QuoinUI::Serialization;
using ScreenFileTestSupport::ScreenFileBuilder;

namespace
{

/// Older layouts, string-table references and cut streams.
class SerializedScreenFileFormsTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        UsePhoneAndTabletSkus("phone");
    }

    // Each call starts from a new root. The reader is local and the tests pass temporary byte
    // vectors, so what m_root holds afterwards must not point into the file's bytes.
    SerializedScreenFileLoader::Result Load(std::vector<u8> const& bytes)
    {
        m_root.reset(new ComponentInstantiationDefinition());
        SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
        return SerializedScreenFileLoader::LoadFromSerializedData(*m_root, reader);
    }

    std::unique_ptr<ComponentInstantiationDefinition> m_root;
};

TEST_F(SerializedScreenFileFormsTest, OldestVersionCarriesExtraWordsAndNoStyle)
{
    ScreenFileBuilder file;
    // No opaque block, no workspace size, three lists and no "UIST".
    file.U(0x55495346u).U(0x01010801u).U(0).U(0x55495342u).S("").Strings({"tablet"}).Strings({"Component"}).U(0);
    file.U(0x434F4D50u).U(1);
    // Header with its extra word; body without a style.
    file.U(0x55494348u).U(0xDEADBEEFu).U(1).U(0).U(0xCB980001u).S("old").I(-1).U(0).U(0).S("").U(0xCB980B91u);
    file.U(0x53504D46u);
    file.U(0x0007AAA1u).U(0xDEADBEEFu).U(0).U(0x0007BBB1u).U(1);
    // After 0xFFFFFFFF come the plain value 0, a count of one per-SKU value, SKU index 0 and its
    // value 1. Index 0 means the first name in this file, which is "tablet".
    file.S("enabled").U(0x0007DEE1u).U(0xFFFFFFFFu).U(0).U(1).U(0).U(1).U(0).U(0x0007FFF1u);
    // A component with properties carries ten sections. The bool section comes first and holds
    // "enabled"; the other nine are empty but must still be present.
    for (int section = 0; section < 9; ++section)
        file.U(0x0007AAA1u).U(0xDEADBEEFu).U(0).U(0x0007BBBEu).U(0x0007FFF1u);
    file.ComponentEnd().U(0x55495345u);
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(file.Bytes()));
    EXPECT_STREQ("old", m_root->GetId().GetValue()._GetPtr());
    EXPECT_TRUE(m_root->IsTemplateChild());
    EXPECT_TRUE(m_root->GetStyleId().IsEmpty());
    EXPECT_EQ(-1, m_root->GetWorkspaceSize().x);
    // The cast is unchecked; it holds because "enabled" was written in the bool section.
    auto const* enabled = static_cast<LoadedProperty<bool> const*>(m_root->TryGetProperty(AsciiString("enabled")));
    ASSERT_NE(nullptr, enabled);
    EXPECT_TRUE(*enabled->GetSkuValues().Find(Manager().GetSkuDefinition(AsciiString("tablet"))));
}

TEST_F(SerializedScreenFileFormsTest, NamesFromStringTablesResolveAndValuesFromThemStayEmpty)
{
    ScreenFileBuilder tables;
    tables.U(0x55495346u).U(0x01010F01u).U(0);
    for (int word = 0; word < 8; ++word)
        tables.U(0);
    tables.U(0x55495342u).S("").U(0x55495354u).Strings({"phone"}).Strings({"Component"}).U(0);
    // Ref takes a table number and an entry: table 1 holds "plain", 2 "layerName", 4 "onTap" and 5
    // "fromTable". Table 3 is the list of component types written above.
    tables.Strings({"plain"}).Strings({"layerName"}).Strings({"onTap"}).Strings({"fromTable"}).U(0);
    tables.U(0x434F4D50u).U(1);
    tables.U(0x55494348u).U(0).U(0).U(0xCB980001u).Ref(5, 0).I(-1).U(0).U(0).S("").Ref(1, 0).U(0xCB980B91u);
    tables.U(0x53504D46u).EmptySection().Section(2);
    // Name and value are both references, yet only the name resolves: it becomes "layerName",
    // while the value for SKU index 0 stays empty although table 1 has an entry 0.
    tables.Ref(2, 0).U(0x0007DEE1u).U(0xFFFFFFFFu).S("").U(1).U(0).Ref(1, 0).U(0);
    tables.Ref(2, 5).U(0x0007DEE1u).U(0xFFFFFFFFu).S("").U(1).U(0).S("kept").U(0).U(0x0007FFF1u);
    for (int section = 0; section < 8; ++section)
        tables.EmptySection();
    tables.U(0x5549414Du).U(0x55494142u).U(0).U(0x55494D45u);
    tables.U(1).U(0x45565448u).Ref(4, 0).U(1).U(0x55494543u).Ref(1, 0).U(1).Ref(2, 0).U(0).U(0x55494546u).U(0x45565446u);
    tables.U(0).U(1).U(0x44534248u).Ref(2, 0).S("@(a).b").U(0);
    tables.U(0xCF980001u).U(0x55495345u);
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(tables.Bytes()));
    EXPECT_STREQ("fromTable", m_root->GetId().GetValue()._GetPtr());
    EXPECT_STREQ("plain", m_root->GetStyleId().GetValue()._GetPtr());
    // The reference to an entry the table lacks gives a property without a name.
    ASSERT_EQ(2u, m_root->GetLoadedProperties().GetCount());
    auto const* layerName = static_cast<LoadedProperty<AsciiString> const*>(m_root->TryGetProperty(AsciiString("layerName")));
    ASSERT_NE(nullptr, layerName);
    EXPECT_TRUE(layerName->GetSkuValues().Find(Manager().GetSkuDefinition(AsciiString("phone")))->IsEmpty());
    ASSERT_EQ(1u, m_root->GetEvents().GetCount());
    auto const& event = *m_root->GetEvents().Begin();
    EXPECT_STREQ("onTap", event.first.GetValue()._GetPtr());
    ASSERT_EQ(1u, event.second.size());
    // A command named through another table takes that entry's text; so does its parameter.
    EXPECT_STREQ("plain", event.second[0].GetName().GetValue()._GetPtr());
    EXPECT_STREQ("layerName", event.second[0].GetParameters()[0].GetValue()._GetPtr());
    // Bindings are read without the tables: the name stays empty.
    ASSERT_NE(nullptr, m_root->GetDataBindings().Get());
    EXPECT_EQ("", m_root->GetDataBindings()->GetBindings().begin()->first);
}

TEST_F(SerializedScreenFileFormsTest, AStreamEndingInAKeyframeCutsEveryListBeingRead)
{
    ScreenFileBuilder file;
    file.U(0x5549414Du).U(0x55494142u).U(2);
    file.U(0x5553414Du).S("whole").U(0);
    file.U(0x5553414Du).S("cut").U(1).U(0x55495342u).U(0).U(0).U(0).S("").U(0).U(2).U(0x55494154u).S("enabled").U(2);
    // The second keyframe ends after the 500. That leaves the keyframe list, the list holding
    // "enabled" and the "cut" entry unfinished at once.
    file.U(0x55494B47u).U(0).U(0).U(0).U(1).U(0x55494B47u).U(500);
    std::vector<u8> bytes = file.Bytes();
    SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
    SerializedPacketAnimationMap map;
    Read(reader, map);
    EXPECT_TRUE(reader.GetStream().HasError());
    ASSERT_EQ(1u, map.m_entries.GetCount());
    // The stored count is the 2 the file claims; GetCount gives the entries read whole, and
    // indexing must stay below that one.
    EXPECT_EQ(2u, map.m_entries.GetStoredCount());
    EXPECT_STREQ("whole", map.m_entries[0].m_name.c_str());
}

TEST_F(SerializedScreenFileFormsTest, AFileWithoutSkuNamesSkipsEveryPerSkuValue)
{
    ScreenFileBuilder file;
    file.Header(0x01011101u, {}, {"Component"}).U(0x434F4D50u).U(1);
    file.ComponentStart("bare", -1, 0).U(0x53504D46u).Section(1);
    // SKU index 0 names nothing when the SKU list is empty. The value's words are still consumed,
    // so the sections after it line up, and the property itself is kept without values.
    file.S("enabled").U(0x0007DEE1u).U(0xFFFFFFFFu).U(0).U(1).U(0).U(1).U(0).U(0x0007FFF1u);
    for (int section = 0; section < 9; ++section)
        file.EmptySection();
    file.ComponentEnd().U(0x55495345u);
    ASSERT_EQ(SerializedScreenFileLoader::SCREENFILERESULT_OK, Load(file.Bytes()));
    LoadedPropertyGeneric const* enabled = m_root->TryGetProperty(AsciiString("enabled"));
    ASSERT_NE(nullptr, enabled);
    EXPECT_TRUE(enabled->HasNoSkuValues());
}

} // namespace

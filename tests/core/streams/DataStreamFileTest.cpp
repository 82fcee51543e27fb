/*
 * Runs the stream reader, the decompressor and the XML loader on files instead of memory blocks. A
 * fixture registers an in-memory file system with the file manager, and each test first creates
 * its file there and then opens it by name. The reader shares its position with the open file, and
 * several tests check that the two stay together, also after a failed read.
 */
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/LZW.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/text/AsciiString.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace DataStreamFileTestLocal
{

using Vantle::AsciiString;
using Vantle::DataStreamReader;
using Vantle::DataStreamWriter;
using Vantle::File;
namespace Endian = Vantle::Endian;

// Given both when the file system is registered and when a File is made, so that an open reaches
// the files of this fixture. The two uses must agree.
const unsigned int kFileSystemId = 0x57AE3001u;

// Files in a memory file system registered with the file manager for one test.
class DataStreamFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = new Vantle::FileSystem_BasicMemFS();
        FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 0);
    }
    // Removal ends the manager's ownership, so m_files must not be used after this call.
    void TearDown() override { FileManager::GetInstance()->RemoveSystem(m_files); }

    // Creates the file at its full size and fills the block that the file system returns. Call it
    // before opening the file. A failed ASSERT leaves only this helper, so the calling test goes
    // on and fails later at its own open or load check.
    void Put(char const* name, std::vector<u8> const& bytes)
    {
        u8* block = m_files->CreateFile(name, static_cast<int>(bytes.size()));
        ASSERT_NE(block, nullptr);
        if (!bytes.empty())
        {
            std::memcpy(block, bytes.data(), bytes.size());
        }
    }

    // Owned by the file manager from SetUp to TearDown.
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
};

TEST_F(DataStreamFile, ReaderDrawsFromTheFileAndMovesItOn)
{
    // Four bytes hold 7, four hold the text length 3, three hold "abc" and two are left over, 13
    // in all.
    Put("record.bin", {0, 0, 0, 7, 0, 0, 0, 3, 'a', 'b', 'c', 0xEE, 0xFF});
    File file("record.bin", Vantle::FileOpenMode::FILEOPENMODE_READ, kFileSystemId);
    ASSERT_TRUE(file.Open());
    DataStreamReader reader(file, Endian::ENDIANNESS_BIG);
    EXPECT_EQ(reader.GetSize(), 13u);
    // A reader on a file has no memory block to point to, so code that needs the base address must
    // check for null.
    EXPECT_EQ(reader.GetBase(), nullptr);

    u32 value = 0;
    EXPECT_TRUE(reader.Read(value));
    EXPECT_EQ(value, 7u);
    AsciiString text;
    EXPECT_TRUE(Vantle::Read(reader, text));
    EXPECT_STREQ(text._GetPtr(), "abc");
    EXPECT_EQ(reader.GetPosition(), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);

    // Two bytes are left for a four-byte read. It fails, sets the value to 0 and moves both reader
    // and file to the end at 13 rather than staying at 11.
    EXPECT_FALSE(reader.Read(value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.HasError());
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(file.GetPosition(), 13u);
}

// The length announces 10 bytes and only 4 follow. The old text survives because the body is known
// to be short before the string is replaced, and the file still ends at 4 + 4 = 8.
TEST_F(DataStreamFile, ShortStringBodyInAFileLeavesTheStringAndSkipsToTheEnd)
{
    Put("short.bin", {10, 0, 0, 0, 'w', 'x', 'y', 'z'});
    File file("short.bin", Vantle::FileOpenMode::FILEOPENMODE_READ, kFileSystemId);
    ASSERT_TRUE(file.Open());
    DataStreamReader reader(file, Endian::ENDIANNESS_LITTLE);
    AsciiString text("kept");
    EXPECT_FALSE(Vantle::Read(reader, text));
    EXPECT_STREQ(text._GetPtr(), "kept");
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(file.GetPosition(), 8u);
}

// A sub-reader on a file comes back empty and already failed, while its parent stays usable. Check
// the sub-reader itself, as the parent gives no sign of the refusal.
TEST_F(DataStreamFile, FileReaderMakesNoSubReaders)
{
    Put("sub.bin", {1, 2, 3, 4});
    File file("sub.bin", Vantle::FileOpenMode::FILEOPENMODE_READ, kFileSystemId);
    ASSERT_TRUE(file.Open());
    DataStreamReader reader(file, Endian::ENDIANNESS_LITTLE);
    DataStreamReader sub = reader.MakeSubReader(4);
    EXPECT_EQ(sub.GetSize(), 0u);
    EXPECT_TRUE(sub.HasError());
    EXPECT_FALSE(reader.HasError());
}

TEST_F(DataStreamFile, InflateReadsACompressedFile)
{
    std::vector<u8> original(50000);
    for (size_t i = 0; i < original.size(); ++i)
    {
        // The shift changes the pattern every 32 bytes, so the data is not one plain repeated run.
        original[i] = static_cast<u8>((i * 7) ^ (i >> 5));
    }
    DataStreamReader source(original.data(), static_cast<u32>(original.size()), Endian::ENDIANNESS_LITTLE);
    DataStreamWriter compressed(1024, Endian::ENDIANNESS_LITTLE);
    ASSERT_EQ(Vantle::LZW::Deflate(source, compressed, Vantle::LZW::CompressionLevel::COMPRESSIONLEVEL_BEST), 0);
    Put("packed.z", std::vector<u8>(compressed.GetData(), compressed.GetData() + compressed.GetSize()));

    File file("packed.z", Vantle::FileOpenMode::FILEOPENMODE_READ, kFileSystemId);
    ASSERT_TRUE(file.Open());
    DataStreamReader reader(file, Endian::ENDIANNESS_LITTLE);
    DataStreamWriter output(4096, Endian::ENDIANNESS_LITTLE);
    EXPECT_EQ(Vantle::LZW::Inflate(reader, output), 0);
    // Comparing whole vectors checks the length along with the contents, so missing or surplus
    // output fails too.
    EXPECT_EQ(std::vector<u8>(output.GetData(), output.GetData() + output.GetSize()), original);
}

TEST_F(DataStreamFile, XmlLoadsThroughTheFileManager)
{
    const char xml[] = "<config><entry key=\"k\" value=\"v\"/></config>";
    // The literal's terminator is left out, so the file holds just the XML text.
    Put("Settings.xml", std::vector<u8>(xml, xml + sizeof(xml) - 1));

    TiXmlDocument document;
    ASSERT_TRUE(Vantle::XmlDocumentLoader::LoadFile(document, "Settings.xml"));
    // Loading stores the file name as the document's value.
    EXPECT_STREQ(document.Value(), "Settings.xml");
    TiXmlElement* entry = document.RootElement()->FirstChildElement("entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->Attribute("value"), "v");

    TiXmlDocument missing;
    // A missing file must give false and the opening error, so that a caller can tell it from a
    // file which does not parse.
    EXPECT_FALSE(Vantle::XmlDocumentLoader::LoadFile(missing, "Absent.xml"));
    EXPECT_EQ(missing.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
}

} // namespace DataStreamFileTestLocal

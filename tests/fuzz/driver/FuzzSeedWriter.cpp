// Writes the fuzz targets' seeds with the engine's own writers (and the libraries it writes
// with), so every seed is a file the engine itself makes: FuzzSeedWriter FOLDER writes
// FOLDER/<target>/<seed>. Formats the engine only reads (DDS, binary XML) are laid out here
// field by field, as their readers' tests do.

#include "core/base/Endian.h"
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/streams/Base64.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamVectors.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/LZW.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/text/AsciiString.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/files/EntitySerializerXML.h"
#include "platform/linux/firebase/store/LocalFirebaseUserStore.h"
#include "platform/linux/keychain/Keychain.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "renderer/shaders/GLES2ProgramBinaryFile.h"
#include "renderer/texturedata/DDSFormat.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureWriter.h"
#include "tools/localetool/LocaleDataWriter.h"
#include "tools/stringtabletool/StringTableWriter.h"
#include "ui/heatmaps/SerializedTouchHeatMapsFile.h"
#include "ui/heatmaps/TouchHeatMap.h"

#include <FreeImage.h>
#include <json/value.h>
#include <tinyxml.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace FuzzSeedWriterLocal
{
namespace fs = std::filesystem;
typedef std::vector<u8> Bytes;

// Set by main before the first writer runs. Folder resolves each target under it, so no seed can
// be placed until it holds the folder argument.
fs::path s_root;

// Property text used for both property forms; every built-in value type once.
const char kPropertyXml[] = "<container id=\"seed\">\n"
                            "    <int id=\"count\" value=\"-42\"/>\n"
                            "    <u64 id=\"big\" value=\"18446744073709551615\"/>\n"
                            "    <float id=\"speed\" value=\"1.5\"/>\n"
                            "    <bool id=\"enabled\" value=\"true\"/>\n"
                            "    <string id=\"title\" value=\"Wyrm &amp; friends\"/>\n"
                            "    <vector3 id=\"position\" value=\"0.25,2.5,-3\"/>\n"
                            "    <Colour id=\"tint\" value=\"255,128,0,255\"/>\n"
                            "    <container id=\"enemies\">\n"
                            "        <string id=\"grunt\" removable=\"true\" value=\"grunt\"/>\n"
                            "    </container>\n"
                            "</container>\n";

// create_directories accepts a folder that already exists, so writers can ask for the same target
// repeatedly and the program can run again over earlier output. If the folder cannot be made it
// throws, and nothing here catches that.
fs::path Folder(char const* target)
{
    fs::path const folder = s_root / target;
    fs::create_directories(folder);
    return folder;
}

// The file is opened truncated, so a seed written again under the same name replaces the earlier
// one. A failed open leaves the stream in its failed state, the write then does nothing and the
// result is false.
bool Put(char const* target, char const* name, void const* data, size_t size)
{
    std::ofstream file(Folder(target) / name, std::ios::binary);
    file.write(static_cast<char const*>(data), static_cast<std::streamsize>(size));
    return bool(file);
}

bool Put(char const* target, char const* name, Bytes const& bytes)
{
    return Put(target, name, bytes.data(), bytes.size());
}

// Stores the value low byte first whatever the host's byte order: 0x00FF0000 at offset 92 becomes
// 00 00 FF 00 in bytes 92 to 95. The vector does not grow here, so the caller must have sized it
// to at least offset + 4.
void PutU32(Bytes& bytes, size_t offset, u32 value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[offset + i] = u8(value >> (8 * i));
    }
}

// A DDS file: header fields as the format lays them out, then counting pixel bytes.
Bytes MakeDDS(u32 width, u32 height, u32 mipCount, u32 fourCC, u32 bitCount, u32 depth, u32 pixelBytes)
{
    // Filled with zeros, so header fields that are not set below read as zero.
    Bytes bytes(Vantle::TextureFileFormat::DDSFormat::kHeaderSize + pixelBytes, 0);
    PutU32(bytes, 0, Vantle::TextureFileFormat::DDSFormat::kMagic);
    PutU32(bytes, 4, 124);
    PutU32(bytes, 8, 0x1007);
    PutU32(bytes, 12, height);
    PutU32(bytes, 16, width);
    PutU32(bytes, 24, depth);
    PutU32(bytes, 28, mipCount);
    // This word tells a reader which of the following fields count: with a fourCC the format comes
    // from that code, without one from the bit count and the masks.
    PutU32(bytes, 80, fourCC != 0 ? 0x4 : 0x41);
    PutU32(bytes, 84, fourCC);
    PutU32(bytes, 88, bitCount);
    // With little-endian storage these masks mean a pixel's bytes run blue, green, red and then
    // alpha. A 24-bit pixel has no fourth byte, so its alpha mask is zero.
    u32 const masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, bitCount == 32 ? 0xFF000000 : 0};
    for (int i = 0; i < 4; ++i)
    {
        PutU32(bytes, 92 + 4 * i, masks[i]);
    }
    // Of the seeds below only the volume one, with a depth of 3, passes this test; the others give
    // depth 0 and leave the word zero.
    PutU32(bytes, 112, depth > 1 ? 0x200000 : 0);
    for (u32 i = 0; i < pixelBytes; ++i)
    {
        // The product is cut to one byte, so the pattern wraps: byte 6 is 222 and byte 7 is 259 -
        // 256 = 3. As 37 is odd, it repeats only after 256 bytes, which makes shifted or swapped
        // pixels show.
        bytes[Vantle::TextureFileFormat::DDSFormat::kHeaderSize + i] = u8(i * 37);
    }
    return bytes;
}

// The steps build on each other: the DDS seeds come first, the tex files are made from them, and
// the finished tex folder is then copied into the pictures target. The copy must therefore stay
// after the loop that closes the tex files.
void WriteTextures()
{
    struct Dds
    {
        char const* name;
        Bytes bytes;
    };
    // The last argument must cover every level and slice. At four bytes a pixel, 4x4, 2x2 and 1x1
    // levels take 64 + 16 + 4, and three 2x2 slices take 48. DXT1 uses 8 bytes for each 4x4 block,
    // so 8x8 takes four blocks or 32 bytes, and the 4x4, 2x2 and 1x1 levels still take a whole
    // block each. DXT5 uses 16 bytes a block.
    Dds const files[] = {
        {"rgba-4x4-mips.dds", MakeDDS(4, 4, 3, 0, 32, 0, 64 + 16 + 4)},
        {"rgb-2x1.dds", MakeDDS(2, 1, 0, 0, 24, 0, 6)},
        {"volume-2x2x3.dds", MakeDDS(2, 2, 0, 0, 32, 3, 48)},
        {"dxt1-8x8-mips.dds", MakeDDS(8, 8, 4, 0x31545844, 0, 0, 32 + 8 + 8 + 8)},
        {"dxt5-4x4.dds", MakeDDS(4, 4, 0, 0x35545844, 0, 0, 16)},
    };
    Vantle::FileSystem_Direct texFolder;
    // Rooted at the tex target's folder, because the File objects below are given bare names and
    // are opened through this file system.
    texFolder.Initialise(Folder("tex").c_str(), false);
    for (Dds const& dds : files)
    {
        Put("dds", dds.name, dds.bytes);
        Put("pictures", dds.name, dds.bytes);
        std::unique_ptr<Vantle::TextureSource::Data> block(
            Vantle::TextureFileFormat::DDSFormat::Read(dds.bytes.data(), unsigned(dds.bytes.size())));
        // A null block means the reader did not take the picture. Its DDS seeds are already
        // written by now, so only the tex form is left out.
        if (!block)
        {
            continue;
        }
        std::string const texName = std::string(dds.name) + ".tex";
        Vantle::File file(texName.c_str(), Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        if (file.Open(&texFolder))
        {
            Vantle::TextureWriter::WriteTex3Format(file, *block);
            file.Close();
        }
    }
    // Copies whatever the folder holds, files of an earlier run included. The names end in
    // ".dds.tex", so they do not collide with the ".dds" seeds already in pictures. Without
    // overwrite_existing, copy_file would throw on a second run.
    for (fs::directory_entry const& entry : fs::directory_iterator(Folder("tex")))
    {
        fs::copy_file(entry.path(), Folder("pictures") / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

    // Pictures in every format the picture reader takes, written by FreeImage.
    Vantle::TextureFileFormat::FreeImageLib::Initialise();
    struct Picture
    {
        char const* name;
        FREE_IMAGE_FORMAT format;
        int bitsPerPixel;
    };
    // The depth has to suit the format: JPEG has no alpha channel and GIF holds at most 8-bit
    // palette indices, so a 32-bit bitmap could be saved as neither.
    Picture const pictures[] = {
        {"rgba.png", FIF_PNG, 32}, {"rgb.jpg", FIF_JPEG, 24}, {"rgba.tga", FIF_TARGA, 32}, {"palette.gif", FIF_GIF, 8}};
    for (Picture const& picture : pictures)
    {
        FIBITMAP* bitmap = FreeImage_Allocate(5, 3, picture.bitsPerPixel);
        for (unsigned row = 0; row < 3; ++row)
        {
            u8* line = FreeImage_GetScanLine(bitmap, int(row));
            // FreeImage_GetLine gives the used bytes of a row, without the padding that aligns
            // rows to four bytes. Five 24-bit pixels use 15 bytes of a 16-byte row, five 32-bit
            // pixels use 20.
            for (unsigned i = 0; i < FreeImage_GetLine(bitmap); ++i)
            {
                // Cut to one byte as well: row 2, byte 19 gives 100 + 171 = 271, which is kept as
                // 15.
                line[i] = u8(row * 50 + i * 9);
            }
        }
        FIMEMORY* memory = FreeImage_OpenMemory();
        if (FreeImage_SaveToMemory(picture.format, bitmap, memory, 0))
        {
            BYTE* data = nullptr;
            DWORD size = 0;
            // The pointer is lent by the memory stream and is valid only until
            // FreeImage_CloseMemory, so the seed must be written before that call.
            FreeImage_AcquireMemory(memory, &data, &size);
            Put("pictures", picture.name, data, size);
        }
        FreeImage_CloseMemory(memory);
        FreeImage_Unload(bitmap);
    }
}

void WriteStreams()
{
    using Vantle::Endian::ENDIANNESS_LITTLE;
    // Data streams: each value preceded by the kind byte the target reads it by.
    Vantle::DataStreamWriter stream(64, ENDIANNESS_LITTLE);
    // The kind bytes and the values must stay in step: here 1 goes with a u32, 4 with a string, 6
    // with a float vector, 9 with a u16 and 3 with a double. The argument's type picks the Write
    // overload and so the width in the stream, which is why the integers are cast and 1.5 has no
    // float suffix.
    stream.Write(u8(1));
    stream.Write(u32(0xDEADBEEF));
    stream.Write(u8(4));
    stream.Write(std::string("text"));
    stream.Write(u8(6));
    Vantle::Write(stream, _Vector3<float>(1.0f, 2.0f, 3.0f));
    stream.Write(u8(9));
    stream.Write(u16(5));
    stream.Write(u8(3));
    stream.Write(1.5);
    Put("data_stream", "mixed.bin", stream.GetData(), stream.GetSize());

    // zlib: text compressed at the engine's level, and an empty stream.
    std::string const text = "The engine compresses saved data, and reads it back. The engine compresses.";
    // The text's opening words come again at its end, which gives the compressor an earlier match
    // to refer back to.
    for (std::string const& input : {text, std::string()})
    {
        Vantle::DataStreamReader reader(input.data(), u32(input.size()), ENDIANNESS_LITTLE);
        Vantle::DataStreamWriter writer(64, ENDIANNESS_LITTLE);
        // Zero is taken as success; after any other result that input gets no seed.
        if (Vantle::LZW::Deflate(reader, writer, Vantle::LZW::CompressionLevel::COMPRESSIONLEVEL_BEST) == 0)
        {
            Put("zlib", input.empty() ? "empty.z" : "text.z", writer.GetData(), writer.GetSize());
        }
    }

    // Base64 of bytes of every value.
    Bytes all(256);
    for (unsigned i = 0; i < all.size(); ++i)
    {
        all[i] = u8(i);
    }
    // The lengths cover each padding case: 1 byte ends in two padding signs, 2 bytes in one and 3
    // bytes in none. 256 is 85 groups of three and one byte over, so it ends in two again.
    for (unsigned long length : {1UL, 2UL, 3UL, 256UL})
    {
        std::vector<char> encoded(Vantle::Base64::GetRequiredEncodeBufferSize(length));
        if (Vantle::Base64::Encode(all.data(), length, encoded.data(), encoded.size()))
        {
            std::string const name = "bytes-" + std::to_string(length) + ".b64";
            // The buffer is sized for the encoder, so the length is taken up to the terminator;
            // the terminator and any spare room stay out of the seed.
            Put("base64", name.c_str(), encoded.data(), std::strlen(encoded.data()));
        }
    }

    // Binary XML: a declaration, an element with an attribute, a text and a comment.
    Vantle::DataStreamWriter table(64, ENDIANNESS_LITTLE);
    // Strings lie end to end, each closed by a zero byte, and nodes name them by byte offset. The
    // compiler adds the last terminator, so "note" is closed too and sizeof gives 35.
    char const strings[] = "1.0\0UTF-8\0\0root\0id\0seed\0hello\0note";
    // These offsets are counted by hand from the literal above: "1.0" and its terminator fill 0 to
    // 3, so "UTF-8" starts at 4, and its terminator at 9 puts the next string at 10. Changing a
    // string's length moves all the offsets after it.
    u32 const versionAt = 0, encodingAt = 4, standaloneAt = 10, rootAt = 11, idAt = 16, seedAt = 19, helloAt = 24,
              noteAt = 30;
    Vantle::DataStreamWriter nodes(64, ENDIANNESS_LITTLE);
    // Lists are preceded by their count, which must match what follows: two top-level nodes here,
    // the declaration and the root element, and further down one attribute and two children for
    // the root. Each node starts with its type byte.
    nodes.Write(u32(2));
    nodes.Write(u8(5));
    nodes.Write(versionAt);
    nodes.Write(encodingAt);
    nodes.Write(standaloneAt);
    nodes.Write(u8(1));
    nodes.Write(rootAt);
    nodes.Write(u32(1));
    nodes.Write(idAt);
    nodes.Write(seedAt);
    // The children come straight after their count, so the text and the comment below belong to
    // the root and are not top-level nodes.
    nodes.Write(u32(2));
    nodes.Write(u8(4));
    nodes.Write(helloAt);
    nodes.Write(u8(2));
    nodes.Write(noteAt);
    Vantle::DataStreamWriter bxml(64, ENDIANNESS_LITTLE);
    // A length of 4 keeps the literal's terminator out, so the version fields follow the letters
    // directly.
    bxml.WriteBytes("bxml", 4);
    bxml.Write(u16(1));
    bxml.Write(u16(1));
    // The size of the string table goes before it so that a reader can tell where the strings end
    // and the nodes begin.
    bxml.Write(u32(sizeof(strings)));
    bxml.WriteBytes(strings, sizeof(strings));
    bxml.WriteBytes(nodes.GetData(), nodes.GetSize());
    Put("binary_xml", "document.bxml", bxml.GetData(), bxml.GetSize());
    Put("xml_document", "document.bxml", bxml.GetData(), bxml.GetSize());
}

void WriteArchive()
{
    fs::path const path = Folder("zip") / "archive.zip";
    int error = 0;
    // ZIP_TRUNCATE drops the entries of an archive left by an earlier run. With them still there,
    // zip_file_add would refuse the names as already present.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
    {
        return;
    }
    // zip_source_buffer is told not to take ownership, and libzip reads the buffers only in
    // zip_close, so both strings must live until that call.
    static std::string const stored = "stored bytes";
    static std::string const deflated(2000, 'w');
    zip_dir_add(archive, "assets/", ZIP_FL_ENC_UTF_8);
    zip_int64_t const storedIndex =
        zip_file_add(archive, "assets/stored.txt", zip_source_buffer(archive, stored.data(), stored.size(), 0), 0);
    zip_file_add(archive, "assets/Data/deflated.bin", zip_source_buffer(archive, deflated.data(), deflated.size(), 0), 0);
    zip_file_add(archive, "assets/empty.txt", zip_source_buffer(archive, "", 0, 0), 0);
    // zip_file_add returns the new entry's index, or a negative value on failure, which must not
    // be turned into an unsigned index. The other files keep libzip's default method, under which
    // 2000 equal letters shrink well.
    if (storedIndex >= 0)
    {
        zip_set_file_compression(archive, zip_uint64_t(storedIndex), ZIP_CM_STORE, 0);
    }
    // The entries reach the disk only here; until then they are just pending changes.
    zip_close(archive);
}

void WriteKeychainItem()
{
    fs::path const folder = fs::temp_directory_path() / "vantle-fuzz-seed-keychain";
    // Clears what an interrupted run may have left, since every file found in the folder is copied
    // to the same seed name further down.
    fs::remove_all(folder);
    fs::create_directories(folder);
    Vantle::Keychain& keychain = Vantle::Keychain::GetInstance();
    keychain.SetSaveFolder(folder.string());
    keychain.SetAccessGroup("FUZZ.org.vantle.fuzz");
    Vantle::KeychainItemAttributes item;
    item.m_service = "fuzz-service";
    item.m_account = "player";
    item.m_generic = "generic";
    keychain.Add(item, "secret value");
    // The stored item's file name is not needed: the folder is scanned and the file found is
    // copied as "item". One item was added to an emptied folder; with more, the last one visited
    // would win.
    for (fs::directory_entry const& entry : fs::directory_iterator(folder / Vantle::Keychain::kFolderName))
    {
        fs::copy_file(entry.path(), Folder("keychain_item") / "item", fs::copy_options::overwrite_existing);
    }
    // The keychain is a shared instance, so it is pointed away from the scratch folder before that
    // folder is removed.
    keychain.SetSaveFolder("");
    fs::remove_all(folder);
}

// The local online backend's account file: an e-mail account with a password digest, an
// anonymous one and one signed in through a provider.
void WriteFirebaseUsers()
{
    Vantle::LocalFirebaseUserStore::Records records(3);
    records[0].m_uid = "uid-email";
    records[0].m_email = "pilot@wyrm.test";
    records[0].m_verified = true;
    Vantle::LocalFirebaseUserStore::SetPassword(records[0], "seed-password", 10);
    records[1].m_uid = "uid-anonymous";
    records[1].m_anonymous = true;
    records[2].m_uid = "uid-linked";
    // The provider is named twice, once in the link and once for SubjectOf, and the two must agree
    // for the subject to belong to the link's provider.
    records[2].m_links.push_back(
        Vantle::LocalFirebaseLink{"facebook.com", Vantle::LocalFirebaseUserStore::SubjectOf("facebook.com", "seed")});
    std::string const text = Vantle::LocalFirebaseUserStore::Write(records);
    Put("firebase_user_store", "users.json", text.data(), text.size());
    // A list without records goes through the same writer, so this seed has the form the store
    // gives to a file with no accounts.
    std::string const empty = Vantle::LocalFirebaseUserStore::Write(Vantle::LocalFirebaseUserStore::Records());
    Put("firebase_user_store", "empty.json", empty.data(), empty.size());
}

void WriteProperties()
{
    // The array's size counts the terminator, which is taken off so that the seed ends with the
    // text's last line break.
    Put("property_xml", "container.xml", kPropertyXml, sizeof(kPropertyXml) - 1);
    // The container work and the default file system below need the manager, so Init comes first
    // and Destroy last.
    GamePropertyManager::Init(false, "base");
    fs::path const folder = Folder("property_binary");
    Vantle::FileSystem_Direct* system = new Vantle::FileSystem_Direct();
    system->Initialise(folder.c_str(), false);
    // SaveToBinary below is given a bare file name, so this mount, under the manager's default
    // file system, is what leads the output to the property_binary folder.
    FileManager::GetInstance()->AddSystem(system, GamePropertyManager::GetInstance()->GetDefaultFileSystem(), 10);
    TiXmlDocument document;
    if (Vantle::XmlDocumentLoader::LoadFromMemory(document, kPropertyXml, sizeof(kPropertyXml) - 1) &&
        document.RootElement() != nullptr)
    {
        // The pointer is local to this block, so this reference is gone before the file system is
        // removed and the manager destroyed.
        _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer("seed");
        container->Parse(document.RootElement());
        // The binary and the JSON seed come from the same parsed container, so both hold the
        // values of kPropertyXml.
        container->SaveToBinary(Vantle::AsciiString("container.xml"));
        Json::Value json;
        container->Write(json);
        std::string const text = json.toStyledString();
        Put("property_json", "container.json", text.data(), text.size());
    }
    FileManager::GetInstance()->RemoveSystem(system);
    GamePropertyManager::Destroy();
}
// Entity text that the seeds start from: a prefab instance, explicit and implicit children, an
// unknown type with its data, every property type and an event.
const char kEntityXml[] = "<GameCoreEntity id=\"seed\">"
                          "<prefabAsset><file path=\"fuzz/a.prefab\"/></prefabAsset>"
                          "<property name=\"title\" data=\"Wyrm &amp; friends\" type=\"string\"/>"
                          "<property name=\"speed\" data=\"1.5\" type=\"float\"/>"
                          "<property name=\"count\" data=\"-3\" type=\"int\"/>"
                          "<property name=\"mask\" data=\"7\" type=\"uint\"/>"
                          "<property name=\"shown\" data=\"true\" type=\"bool\"/>"
                          "<property name=\"offset\" data=\"1,2\" type=\"vector2\"/>"
                          "<property name=\"position\" data=\"1,2,3\" type=\"vector3\"/>"
                          "<property name=\"bounds\" data=\"1,2,3,4\" type=\"vector4\"/>"
                          "<property name=\"tint\" data=\"255,128,0,255\" type=\"colour\"/>"
                          "<property name=\"angle\" data=\"90\" type=\"rotation\"/>"
                          "<event name=\"onTap\" value=\"open\"/>"
                          "<GameCoreEntity id=\"implicit\"><isExplicit value=\"false\"/>"
                          "<prefabAsset><file path=\"fuzz/b.prefab\"/></prefabAsset></GameCoreEntity>"
                          "<Mystery id=\"unknown\"><dataBlob>AQIDBAUGBwg=</dataBlob></Mystery>"
                          "</GameCoreEntity>";

// Entity and prefab files as the entity writer writes them.
void WriteEntityFiles()
{
    using namespace Vantle::GameCore;
    TiXmlDocument document;
    document.Parse(kEntityXml);
    Serialization::EntitySerializerXML serializer;
    // Loading and saving again puts the text into the writer's own form, so the seed is not
    // kEntityXml itself. If nothing is loaded, neither target gets a seed.
    GameCoreEntity* root = serializer.LoadEntityFromXML(document.RootElement());
    if (root == nullptr)
        return;
    std::string const text = serializer.SaveToText(root);
    // The text is a separate string by now, so the entity can go before the seeds are written.
    DestroyEntity(root);
    Put("entity_xml", "written.xml", text.data(), text.size());
    Put("prefab_files", "written.prefab", text.data(), text.size());
}

// A bundle file as the entity writer writes it, behind the bundle list that names it and the zero
// byte that ends the list: a start-up bundle holding a folder, a texture and a sound reference.
const char kBundleXml[] = "<BundleEntity id=\"a\">"
                          "<property name=\"Load On Startup\" data=\"true\" type=\"bool\"/>"
                          "<BundleFolder id=\"folder\">"
                          "<BundleTextureReference id=\"tex\">"
                          "<property name=\"TextureName\" data=\"Textures/A.png\" type=\"string\"/>"
                          "<property name=\"UpscaleMethod\" data=\"Pad\" type=\"string\"/>"
                          "<property name=\"Filter\" data=\"false\" type=\"bool\"/>"
                          "</BundleTextureReference></BundleFolder>"
                          "<BundleSoundReference id=\"boom\">"
                          "<property name=\"SoundName\" data=\"SFX/Boom\" type=\"string\"/>"
                          "</BundleSoundReference>"
                          "</BundleEntity>";
// Three names stand before a single bundle: the same letter in both cases, and one for which the
// seed holds nothing.
const char kBundleList[] = "<BundleManager><Bundle>a</Bundle><Bundle>A</Bundle><Bundle>missing</Bundle></BundleManager>";

void WriteBundleFiles()
{
    using namespace Vantle::GameCore;
    TiXmlDocument document;
    document.Parse(kBundleXml);
    Serialization::EntitySerializerXML serializer;
    GameCoreEntity* root = serializer.LoadEntityFromXML(document.RootElement());
    if (root == nullptr)
        return;
    // Passing the full array size keeps the terminator inside the string as the byte that divides
    // the list from the entity text. The constructor without a length would stop at it, and the
    // two XML texts would run together.
    std::string text(kBundleList, sizeof(kBundleList));
    text += serializer.SaveToText(root);
    DestroyEntity(root);
    Put("bundle_list", "written.bin", text.data(), text.size());
}

// String tables in every version, each seed a header and one language file behind the header's length.
void WriteStringTables()
{
    Vantle::StringTableSource source;
    source.m_id = "Seed";
    // The size must match the tags and texts arrays and the loops below, which all count to three.
    source.m_languages.resize(3);
    char const* tags[3] = {"en-GB", "fr", "ar"};
    char const* texts[3] = {"Loading...", "Chargement...", "\xD8\xAC\xD8\xA7\xD8\xB1 (1)"};
    for (size_t i = 0; i < 3; ++i)
    {
        source.m_languages[i].m_tag = tags[i];
        // The first language gets a file id, "en", that differs from its tag "en-GB"; for the
        // other two the id and the tag are the same.
        source.m_languages[i].m_fileId = i == 0 ? "en" : tags[i];
        source.m_languages[i].m_secondName = tags[i];
        // Every language gets the same three keys: a translated text, an empty text, and a key
        // that differs from the first only in case.
        source.m_languages[i].m_strings = {{"MENU_LOADING", texts[i]}, {"EMPTY", ""}, {"menu_loading", "lower"}};
    }
    for (u32 version = 0; version <= 3; ++version)
    {
        // The one source is used for all versions, so the version has to be set before the header
        // and the language file are built from it; both then agree.
        source.m_version = version;
        for (size_t language = 0; language < 3; ++language)
        {
            Bytes const header = Vantle::StringTableWriter::BuildHeader(source);
            Bytes const texts = Vantle::StringTableWriter::BuildLanguage(source, language);
            // The first four bytes hold the header's length, low byte first, so a reader can find
            // where the texts begin. A header of 300 bytes gives 2C 01 00 00, and the texts start
            // at byte 304.
            Bytes seed(4, 0);
            PutU32(seed, 0, u32(header.size()));
            seed.insert(seed.end(), header.begin(), header.end());
            seed.insert(seed.end(), texts.begin(), texts.end());
            // Version and tag together make the names unique, as in "v0-en-GB", so the 4 versions
            // and 3 languages give 12 seeds.
            std::string const name = "v" + std::to_string(version) + "-" + tags[language];
            Put("string_table", name.c_str(), seed);
        }
    }
}

// The three locale data files (the region table in both byte orders).
void WriteLocaleData()
{
    // The sections refer to each other: US and MX, the countries under "contains", have their
    // numbers in "regions", and the groups nest from 001 through 019 to 419.
    char const json[] = R"({"likelySubtags": {"en": "en_Latn_US", "zh_TW": "zh_Hant_TW", "und_Cyrl": "ru_Cyrl_RU"},
        "regions": {"US": 840, "MX": 484, "TW": 158},
        "contains": {"001": ["019"], "019": ["419", "US"], "419": ["MX"]},
        "registry": [{"Type": "language", "Subtag": "iw", "Preferred-Value": "he"},
                     {"Type": "extlang", "Subtag": "nan", "Prefix": ["zh"], "Preferred-Value": "nan"},
                     {"Type": "region", "Subtag": "DD", "Preferred-Value": "DE"},
                     {"Type": "grandfathered", "Tag": "i-klingon", "Preferred-Value": "tlh"}]})";
    Vantle::LocaleDataSourceText source;
    std::string error;
    Bytes bytes;
    // Every table is built from the parsed source, so text that does not parse yields no locale
    // seeds at all. Later on, a build that fails leaves out only its own seed.
    if (!Vantle::LocaleDataWriter::ParseSource(json, source, error))
    {
        return;
    }
    if (Vantle::LocaleDataWriter::BuildLikelySubtags(source, bytes, error))
    {
        // The next build is given the same buffer, so each table is written out before the next
        // one is built.
        Put("locale_data", "likelySubtags.dat", bytes);
    }
    if (Vantle::LocaleDataWriter::BuildM49(source, false, bytes, error))
    {
        Put("locale_data", "m49lookup-little.dat", bytes);
    }
    if (Vantle::LocaleDataWriter::BuildM49(source, true, bytes, error))
    {
        Put("locale_data", "m49lookup-big.dat", bytes);
    }
    if (Vantle::LocaleDataWriter::BuildRegistry(source, bytes, error))
    {
        Put("locale_data", "language-subtag-registry.dat", bytes);
    }
}

// Program-binary cache files: one with uniforms, one with an empty binary and no uniforms.
void WriteProgramBinaryCaches()
{
    Vantle::GLES2ProgramBinaryFile file;
    file.vertexSourcePath = "shaders/gles2/sprite.vs";
    file.fragmentSourcePath = "shaders/gles2/sprite.fs";
    for (unsigned i = 0; i < Vantle::GLES2ProgramBinaryFile::kDigestSize; ++i)
    {
        // One digest counts up and the other down, so they differ at every position and a reader
        // that swaps the two is noticed.
        file.vertexSourceDigest[i] = u8(i);
        file.fragmentSourceDigest[i] = u8(255 - i);
    }
    file.binaryFormat = 0x8741;
    file.binary = {0x4D, 0x45, 0x53, 0x41, 1, 2, 3};
    // The map key repeats the uniform's own name, and the two have to be kept equal by hand.
    file.uniforms[Vantle::AsciiString("worldmatrix")] = Vantle::GLES2Uniform("mat4", "worldmatrix", 2, false);
    file.uniforms[Vantle::AsciiString("IN_position")] = Vantle::GLES2Uniform("vec3", "IN_position", 0, true);
    Put("cached_shader", "sprite.cachedShader", file.Write());
    Vantle::GLES2ProgramBinaryFile const empty;
    Put("cached_shader", "empty.cachedShader", empty.Write());
}

// Touch heat-map files: the compressed form the UI manager saves (fixed-point maps) and an
// uncompressed one with a raw and a zlib float map.
void WriteHeatMaps()
{
    using Vantle::QuoinUI::Analytics::TouchHeatMap;
    using Vantle::QuoinUI::Serialization::SerializedTouchHeatMapsFile;
    namespace Compression = Vantle::QuoinUI::Serialization::SerializedTouchHeatMapCompression;
    TouchHeatMap menu(Vantle::AsciiString("menu"), 8, 4);
    TouchHeatMap game(Vantle::AsciiString("gameplay"), 4, 4);
    // The cells cycle through 0, 0.25, 0.5, 0.75 and 1, all of which a float holds exactly.
    for (u32 cell = 0; cell < menu.GetCellCount(); ++cell)
        menu.GetBuffer()[cell] = 0.25f * static_cast<float>(cell % 5);
    // Lies above the other map's highest value of 1; the remaining cells stay as the constructor
    // left them.
    game.GetBuffer()[5] = 1.5f;
    struct Seed
    {
        char const* m_name;
        bool m_compressed;
        Compression::Type m_encoding;
    } const seeds[] = {
        {"saved.heat", true, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24},
        {"raw.heat", false, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW},
        {"floats.heat", false, Compression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_DEC32},
    };
    for (Seed const& seed : seeds)
    {
        SerializedTouchHeatMapsFile file;
        // The file is lent pointers to the two local maps, which all three rounds share.
        // ReleaseHeatMaps must take them back before the file is destroyed at the end of the
        // round, as the file must not keep or free them.
        file.GetHeatMaps() = {&menu, &game};
        char const metadata[] = "{\"session\":3}\n";
        file.GetMetadata().Set(metadata, static_cast<u32>(sizeof(metadata) - 1));
        // Big-endian, unlike the other streams written here.
        Vantle::DataStreamWriter writer(4096, Vantle::Endian::ENDIANNESS_BIG);
        SerializedTouchHeatMapsFile::SaveHeatMaps(writer, file, seed.m_compressed, seed.m_encoding);
        file.ReleaseHeatMaps();
        Put("heat_maps", seed.m_name, writer.GetData(), writer.GetSize());
    }
}
} // namespace FuzzSeedWriterLocal
} // namespace

int main(int argc, char** argv)
{
    using namespace FuzzSeedWriterLocal;
    if (argc != 2 || std::string(argv[1]) == "--help")
    {
        std::fprintf(stderr, "usage: fuzz_seed_writer FOLDER\n");
        // With exactly one argument this branch is reached only through --help, which counts as
        // success; a wrong number of arguments returns 2.
        return argc == 2 ? 0 : 2;
    }
    // Must come before the writers, which find their folders through it. They share no seeds
    // through memory, and one that returns early leaves the exit status at 0.
    s_root = argv[1];
    WriteTextures();
    WriteStreams();
    WriteArchive();
    WriteKeychainItem();
    WriteFirebaseUsers();
    WriteProperties();
    WriteStringTables();
    WriteLocaleData();
    WriteEntityFiles();
    WriteProgramBinaryCaches();
    WriteBundleFiles();
    WriteHeatMaps();
    return 0;
}

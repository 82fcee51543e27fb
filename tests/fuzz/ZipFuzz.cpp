// Zip archives mounted as a file system: every entry is looked up, loaded whole, loaded into a
// small block and opened, whatever sizes the archive declares.
#include "core/io/FileSystem_Zip.h"
#include "core/io/IFile.h"

#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace ZipFuzzLocal
{
// Entries beyond this many are not visited: the archive's table alone can name thousands.
const zip_int64_t kLargestVisit = 64;
const unsigned kSmallBlock = 16;

// The archive library opens archives by path: each process writes its inputs to a file of its own.
std::string const& ArchivePath()
{
    static std::string const s_path = "/tmp/vantle-fuzz-zip-" + std::to_string(getpid()) + ".zip";
    return s_path;
}

bool WriteArchive(uint8_t const* data, size_t size)
{
    FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (!file)
    {
        return false;
    }
    bool const written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The entry names, read with the archive library as the file system reads them.
std::vector<std::string> EntryNames()
{
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(ArchivePath().c_str(), ZIP_RDONLY, &error);
    if (!archive)
    {
        return names;
    }
    zip_int64_t const count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count && index < kLargestVisit; ++index)
    {
        char const* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), 0);
        if (name)
        {
            names.push_back(name);
        }
    }
    zip_discard(archive);
    return names;
}

struct RemoveArchiveAtExit
{
    ~RemoveArchiveAtExit() { std::remove(ArchivePath().c_str()); }
};
} // namespace ZipFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace ZipFuzzLocal;
    static RemoveArchiveAtExit s_remove;
    if (!WriteArchive(data, size))
    {
        return 0;
    }
    Vantle::FileSystem_Zip zip;
    zip.Initialise(ArchivePath().c_str(), nullptr, nullptr);
    for (std::string const& name : EntryNames())
    {
        zip.FileExists(name.c_str());
        zip.FileSize(name.c_str());

        void* whole = nullptr;
        unsigned int wholeSize = 0;
        bool allocated = false;
        if (zip.GetFileData(name.c_str(), &whole, &wholeSize, allocated) && allocated)
        {
            std::free(whole);
        }

        u8 block[kSmallBlock];
        void* into = block;
        unsigned int blockSize = kSmallBlock;
        zip.GetFileData(name.c_str(), &into, &blockSize, allocated);

        std::unique_ptr<Vantle::IFile> file(zip.OpenFile(name.c_str(), 0));
        if (file)
        {
            std::vector<u8> bytes(file->Size());
            file->Read(bytes.data(), file->Size());
            file->Close();
        }
    }
    return 0;
}

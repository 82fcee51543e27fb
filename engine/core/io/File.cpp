/*
 * Gives one named file two ways in: Load brings the whole content into memory, while Open, Read,
 * Write, Seek and Close work on the handle in m_file. Both go through FileManager or a file system
 * passed by the caller. m_loaded and m_open track the two states apart, but they share m_size.
 * When the static switch is on and the name matches, loaded data passes through FileScramble and
 * writes go through EncryptWrite.
 */
#include "core/io/File.h"

#include "core/base/CriticalSection.h"
#include "core/io/FileManager.h"
#include "core/io/FileScramble.h"
#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"

#include <cstdlib>
#include <cstring>

namespace
{
namespace FileLocal
{
const char kScrambledNamePart[] = ".xml";

Vantle::CriticalSection& SharedFileLock()
{
    // A function-local static is built on the first call, so static initialisers in other files
    // can use the lock too.
    static Vantle::CriticalSection s_lock;
    return s_lock;
}

// Created before main so that no two threads race to create it.
struct SharedFileLockStartup
{
    SharedFileLockStartup() { SharedFileLock(); }
} s_sharedFileLockStartup;
}  // namespace FileLocal
}  // namespace

namespace Vantle
{

bool File::s_useXMLEncryption = false;

File::File(char const* name, FileOpenMode::Type mode, unsigned int fileSystemId)
    : m_file(nullptr),
      m_fileSystemId(fileSystemId),
      m_name(name),
      m_size(0),
      m_data(nullptr),
      m_open(false),
      m_loaded(false),
      m_ownsData(false),
      m_mode(mode)
{
}

File::File(char const* name, int mode, unsigned int fileSystemId)
    : File(name, static_cast<FileOpenMode::Type>(mode), fileSystemId)
{
}

File::File(char const* name, int mode) : File(name, static_cast<FileOpenMode::Type>(mode), 0u) {}

File::~File()
{
    Unload();
}

bool File::Exists(char const* name, unsigned int fileSystemId)
{
    return FileManager::GetInstance()->FileExists(name, fileSystemId);
}

u32 File::SizeOfFile(char const* name, unsigned int fileSystemId)
{
    return FileManager::GetInstance()->FileSize(name, fileSystemId);
}

bool File::UsesScramble() const
{
    // Matches anywhere in the name and by case: "a.xml.bak" qualifies, "a.XML" does not.
    return s_useXMLEncryption && std::strstr(m_name._GetPtr(), FileLocal::kScrambledNamePart) != nullptr;
}

bool File::Load(void* block, unsigned int size)
{
    // A repeated Load keeps the first content and ignores block; call Unload first to read again.
    if (m_loaded)
        return true;
    m_data = block;
    m_size = block ? size : 0;
    // Replaces the mode given at construction, so a later Open on this object uses the read mode.
    m_mode = FileOpenMode::FILEOPENMODE_READ;
    m_ownsData = false;
    m_loaded = FileManager::GetInstance()->GetFileData(m_name._GetPtr(), &m_data, &m_size, m_fileSystemId,
                                                       m_ownsData);
    return FinishLoad();
}

bool File::Load(IFileSystem* fileSystem)
{
    if (!fileSystem)
        return Load(nullptr, 0);
    if (m_loaded)
        return true;
    m_data = nullptr;
    m_size = 0;
    m_mode = FileOpenMode::FILEOPENMODE_READ;
    m_ownsData = false;
    m_loaded = fileSystem->GetFileData(m_name._GetPtr(), &m_data, &m_size, m_ownsData);
    return FinishLoad();
}

bool File::FinishLoad()
{
    if (!m_loaded)
    {
        m_data = nullptr;
        m_size = 0;
        m_ownsData = false;
        return false;
    }
    // Works in place on m_data, whoever owns that memory.
    if (UsesScramble())
        FileScramble::Apply(static_cast<u8*>(m_data), m_size, 0);
    return true;
}

void File::Unload()
{
    // A block passed in by the caller stays the caller's. Owned memory is released with free, so a
    // file system must hand over memory from malloc.
    if (m_ownsData)
        std::free(m_data);
    m_data = nullptr;
    m_ownsData = false;
    Close();
    m_loaded = false;
    m_size = 0;
}

bool File::Open(IFileSystem* fileSystem)
{
    if (m_open)
        return true;
    FileManager* manager = FileManager::GetInstance();
    char const* name = m_name._GetPtr();
    // A mode without the write bit needs an existing file, so a missing name fails before OpenFile
    // is asked.
    if ((m_mode & FileOpenMode::FILEOPENMODE_WRITE) == 0)
    {
        bool const exists = fileSystem ? fileSystem->FileExists(name) : manager->FileExists(name, m_fileSystemId);
        if (!exists)
            return false;
    }
    m_file.reset(fileSystem ? fileSystem->OpenFile(name, m_mode) : manager->OpenFile(name, m_mode, m_fileSystemId));
    if (!m_file)
        return false;
    m_open = true;
    m_size = m_file->Size();
    return true;
}

bool File::Read(void* destination, unsigned int count)
{
    return m_open && m_file->Read(destination, count);
}

bool File::Write(void const* source, unsigned int count)
{
    if (!m_open)
        return false;
    if (UsesScramble())
        return m_file->EncryptWrite(source, count);
    return m_file->Write(source, count);
}

bool File::Seek(FileSeekMode mode, int offset)
{
    if (!m_open)
        return false;
    return m_file->Seek(static_cast<unsigned int>(mode), offset, m_mode == FileOpenMode::FILEOPENMODE_READ);
}

u32 File::GetPosition() const
{
    return m_open ? m_file->Tell() : 0;
}

bool File::Close()
{
    bool completed = true;
    if (m_open)
    {
        m_file->Close();
        // Has to be asked before reset destroys the handle.
        completed = !m_file->CloseFailed();
        m_file.reset();
    }
    m_open = false;
    // Loaded data outlives the handle, so its size is kept until Unload.
    if (!m_loaded)
        m_size = 0;
    return completed;
}

bool File::CanWrite() const
{
    return (m_mode & (FileOpenMode::FILEOPENMODE_WRITE | FileOpenMode::FILEOPENMODE_KEEPCONTENTS)) != 0;
}

// The methods above do not take this lock themselves; callers hold it around their own group of
// calls and must leave it through UnlockSharedFileAccess.
void File::LockSharedFileAccess()
{
    FileLocal::SharedFileLock().Enter();
}

void File::UnlockSharedFileAccess()
{
    FileLocal::SharedFileLock().Leave();
}

}  // namespace Vantle

#pragma once

#include "core/base/Types.h"
#include "core/io/FileOpenMode.h"
#include "core/text/AsciiString.h"

#include <memory>

namespace Vantle
{

class IFile;
class IFileSystem;

// A named file on one registered file system (id) or on the first that has it
// (id 0). Either loads the whole file (Load) or opens it for streaming (Open).
// Belongs to one thread at a time.
class File
{
public:
    // Records the name, mode and id; nothing is opened yet.
    File(char const* name, FileOpenMode::Type mode, unsigned int fileSystemId = 0);
    File(char const* name, int mode, unsigned int fileSystemId);
    File(char const* name, int mode);
    // Closes the file and frees loaded data; a write completes here at the latest.
    ~File();

    File(File const&) = delete;
    File& operator=(File const&) = delete;

    // Whether any file system searched for the id holds the file.
    static bool Exists(char const* name, unsigned int fileSystemId = 0);
    // The file's size, or 0xFFFFFFFF when no system has it.
    static u32 SizeOfFile(char const* name, unsigned int fileSystemId = 0);

    // Loads the whole file through the manager. With a null block the data is
    // allocated for the file and owned by it; otherwise at most size bytes go
    // into the caller's block. True at once when already loaded.
    bool Load(void* block, unsigned int size);
    // Loads the whole file from the given system; null means Load(nullptr, 0).
    bool Load(IFileSystem* fileSystem);
    // Frees owned data and closes the file.
    void Unload();

    // Opens on the given system, or through the manager on the handle's id.
    // Modes without the write bit first require the file to exist.
    bool Open(IFileSystem* fileSystem = nullptr);
    // The file must be open for the transfers and seeks below; false otherwise.
    bool Read(void* destination, unsigned int count);
    // Scrambled when s_useXMLEncryption is on and the name contains ".xml".
    bool Write(void const* source, unsigned int count);
    bool Seek(FileSeekMode mode, int offset);
    u32 GetPosition() const;
    // Completes a write: the file appears under its name now. False when the write could not be
    // completed and the target keeps its previous content.
    bool Close();

    u32 Size() const { return m_size; }
    // The loaded bytes, or null.
    void* Data() const { return m_data; }
    AsciiString const& FileName() const { return m_name; }
    bool IsOpen() const { return m_open; }
    bool IsLoaded() const { return m_loaded; }
    // True when the mode has the write or keep-contents bit.
    bool CanWrite() const;

    // A process-wide recursive lock held around calls into libraries that are
    // unsafe for concurrent use.
    static void LockSharedFileAccess();
    static void UnlockSharedFileAccess();

    // Scrambles ".xml" files written and loaded whole; off unless a game sets it.
    static bool s_useXMLEncryption;

private:
    bool UsesScramble() const;
    // Ends either Load: drops what a failed load left, unscrambles a loaded file; returns m_loaded.
    bool FinishLoad();

    // Null while closed.
    std::unique_ptr<IFile> m_file;
    unsigned int m_fileSystemId;
    AsciiString m_name;
    u32 m_size;
    void* m_data;
    bool m_open;
    bool m_loaded;
    bool m_ownsData;
    FileOpenMode::Type m_mode;
};

}  // namespace Vantle

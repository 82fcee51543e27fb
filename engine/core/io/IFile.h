#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class IFileSystem;

// An open file of some file system. Created by IFileSystem::OpenFile and owned
// by the caller, who calls Close before destroying it.
class IFile
{
public:
    explicit IFile(IFileSystem* fileSystem);
    virtual ~IFile();

    IFile(IFile const&) = delete;
    IFile& operator=(IFile const&) = delete;

    // Size in bytes.
    virtual u32 Size() const = 0;
    // Ends the file's use; a write becomes visible under its name here.
    virtual void Close() = 0;
    // True once Close could not complete a write (the target keeps its previous content).
    virtual bool CloseFailed() const { return false; }
    // True only when all count bytes were read.
    virtual bool Read(void* destination, unsigned int count) = 0;
    // Writes the bytes scrambled (see FileScramble.h); false unless supported.
    virtual bool EncryptWrite(void const* source, unsigned int count);
    // True only when all count bytes were written.
    virtual bool Write(void const* source, unsigned int count) = 0;
    // Mode 0 from the start, 1 from the current position, 2 from the end.
    virtual bool Seek(unsigned int mode, int offset, bool readOnly) = 0;
    // Current position.
    virtual u32 Tell() const = 0;

    // The system that opened the file.
    IFileSystem* GetFileSystem() const { return m_fileSystem; }

protected:
    // Not owned: a file system outlives the files it opened.
    IFileSystem* m_fileSystem;
};

}  // namespace Vantle

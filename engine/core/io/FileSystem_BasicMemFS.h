#pragma once

#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"

#include <map>

namespace Vantle
{

// Files kept in memory, found by FileStringHash (names match ignoring ASCII
// case and backslash against slash). A file is either one contiguous block
// (condensed) or a chain of 512-byte blocks grown by writing. A file has at
// most one open IFile at a time. Used by one thread at a time.
class FileSystem_BasicMemFS : public IFileSystem
{
public:
    // A chain block: links, then the data.
    struct Block
    {
        Block* m_previous;
        Block* m_next;
        u8 m_data[512];
    };

    struct FileInfo
    {
        u32 m_size = 0;
        // Condensed: the contiguous block; otherwise the first Block, or null.
        void* m_data = nullptr;
        // The IFile open on the file, or null. Not owned.
        IFile* m_openFile = nullptr;
        bool m_openedForWriting = false;
        bool m_condensed = false;
    };

    // Block size as a power of two.
    static const u32 kBlockShift = 9;
    static const u32 kBlockSize = 1u << kBlockShift;

    FileSystem_BasicMemFS();
    // Closes files still open and frees every file.
    ~FileSystem_BasicMemFS() override;

    // Replaces any file of that name with a condensed one of size bytes plus a
    // terminating 0, and returns its block for the caller to fill.
    u8* CreateFile(char const* name, int size);
    // Closes an IFile still open on it first; true when there was a file.
    bool DeleteFile(char const* name);
    // Turns a non-empty chain into one block. Refused while a file is open on it.
    void CondenceFile(char const* name);
    // The file's contiguous block (condensing first); null when missing or empty.
    void* GetContiguousFileData(char const* name);

    bool FileExists(char const* path) override;
    u32 FileSize(char const* path) override;
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override;
    // Null when the file already has an open IFile.
    IFile* OpenFile(char const* path, unsigned int mode) override;

    // Frees the chain starting at block.
    static void FreeChain(Block* block);

private:
    FileInfo* Find(char const* name);
    void Release(FileInfo& info);

    std::map<u32, FileInfo> m_files;
};

// Streams over a file's block chain.
class IFile_BasicMemFS : public IFile
{
public:
    IFile_BasicMemFS(IFileSystem* fileSystem, FileSystem_BasicMemFS::FileInfo* info, bool writable);
    ~IFile_BasicMemFS() override;

    u32 Size() const override;
    // After a write (or a seek while writable) the file ends at the furthest
    // position reached; then the file is detached.
    void Close() override;
    // Copies what is left up to count; true only when all count bytes were there.
    bool Read(void* destination, unsigned int count) override;
    bool Write(void const* source, unsigned int count) override;
    // As a device file for the target; a writable file grows to a target past
    // its end, a read-only one stops at the end and fails.
    bool Seek(unsigned int mode, int offset, bool readOnly) override;
    u32 Tell() const override;

private:
    typedef FileSystem_BasicMemFS::Block Block;

    // The block that holds the byte at m_position (the next one at a block
    // boundary), allocating it when the chain ends there and allocate is set.
    Block* BlockForNextByte(bool allocate);
    // Makes m_current the block holding byte target - 1 (none for 0).
    bool MoveTo(u32 target, bool allocate);

    // Null once closed. Not owned.
    FileSystem_BasicMemFS::FileInfo* m_info;
    // Holds the byte just before m_position; null at position 0.
    Block* m_current;
    u32 m_position;
    // Furthest position written or sought to while writable; -1 when none.
    i64 m_highWater;
    bool m_writable;
};

// Reads a condensed file straight from its block.
class IFile_BasicMemFSCondencedRO : public IFile
{
public:
    IFile_BasicMemFSCondencedRO(IFileSystem* fileSystem, FileSystem_BasicMemFS::FileInfo* info);
    ~IFile_BasicMemFSCondencedRO() override;

    u32 Size() const override;
    void Close() override;
    bool Read(void* destination, unsigned int count) override;
    bool Write(void const* source, unsigned int count) override;
    // As IFile_Zip::Seek.
    bool Seek(unsigned int mode, int offset, bool readOnly) override;
    u32 Tell() const override;

private:
    // Null once closed. Not owned.
    FileSystem_BasicMemFS::FileInfo* m_info;
    u32 m_position;
};

}  // namespace Vantle

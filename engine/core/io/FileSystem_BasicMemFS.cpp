/*
 * Holds files in memory in two layouts, a block chain that streams can grow and a contiguous block
 * that streams can just read. OpenFile picks the stream class from the layout and the mode, then
 * ties file and stream together through m_openFile and m_info. The stream keeps its own position,
 * while data and size live in the shared FileInfo. Close cuts that tie, and the file system calls
 * it before freeing a file, so a stream that outlives its file finds a null m_info and refuses
 * further transfers.
 */
#include "core/io/FileSystem_BasicMemFS.h"

#include "core/io/FileOpenMode.h"
#include "core/io/SeekTarget.h"
#include "core/text/StringHash.h"

#include <cstdlib>
#include <cstring>

namespace
{
namespace BasicMemFSLocal
{
typedef Vantle::FileSystem_BasicMemFS::Block Block;

// Zeroed, so that bytes a seek adds to a file read as 0.
Block* NewBlock(Block* previous)
{
    Block* block = static_cast<Block*>(std::calloc(1, sizeof(Block)));
    if (!block)
        return nullptr;
    block->m_previous = previous;
    // Replaces any link previous had, so previous must be the tail of its chain. The zeroed m_next
    // of the new block ends the chain.
    if (previous)
        previous->m_next = block;
    return block;
}

// Copies count bytes of a chain, from its start, into destination.
void CopyFromChain(Block const* block, u8* destination, u32 count)
{
    while (count > 0 && block)
    {
        // A count of 1300 is copied as 512, 512 and 276 bytes.
        u32 const chunk = count < Vantle::FileSystem_BasicMemFS::kBlockSize ? count
                                                                             : Vantle::FileSystem_BasicMemFS::kBlockSize;
        std::memcpy(destination, block->m_data, chunk);
        destination += chunk;
        count -= chunk;
        block = block->m_next;
    }
}

// Where reads and writes of a memory file stop.
u32 Remaining(u32 position, u32 size)
{
    // The test keeps the unsigned subtraction from wrapping when the position lies past the size.
    return position < size ? size - position : 0;
}
}  // namespace BasicMemFSLocal
}  // namespace

namespace Vantle
{

FileSystem_BasicMemFS::FileSystem_BasicMemFS() = default;

FileSystem_BasicMemFS::~FileSystem_BasicMemFS()
{
    for (auto& file : m_files)
        Release(file.second);
}

void FileSystem_BasicMemFS::FreeChain(Block* block)
{
    while (block)
    {
        // The link is read before the block that holds it is freed.
        Block* next = block->m_next;
        std::free(block);
        block = next;
    }
}

FileSystem_BasicMemFS::FileInfo* FileSystem_BasicMemFS::Find(char const* name)
{
    if (!name)
        return nullptr;
    auto it = m_files.find(FileStringHash(name));
    return it == m_files.end() ? nullptr : &it->second;
}

void FileSystem_BasicMemFS::Release(FileInfo& info)
{
    // The caller still owns the IFile; closing detaches it from the file.
    if (info.m_openFile)
        info.m_openFile->Close();
    // Looked at after Close, which may have trimmed the chain or set m_data to null. m_condensed
    // tells whether m_data is a single allocation or the head of a chain.
    if (info.m_condensed)
        std::free(info.m_data);
    else
        FreeChain(static_cast<Block*>(info.m_data));
    info.m_data = nullptr;
    info.m_size = 0;
    info.m_condensed = false;
}

u8* FileSystem_BasicMemFS::CreateFile(char const* name, int size)
{
    if (!name || size < 0)
        return nullptr;
    // The old file goes before the new block is allocated, so if the allocation fails no file of
    // that name remains.
    DeleteFile(name);
    u8* block = static_cast<u8*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!block)
        return nullptr;
    // The terminator is not part of the size: for size 5, six bytes are allocated, block[5] is 0
    // and FileSize gives 5.
    block[size] = 0;
    FileInfo& info = m_files[FileStringHash(name)];
    info.m_size = static_cast<u32>(size);
    info.m_data = block;
    info.m_condensed = true;
    // The file system keeps ownership; the pointer is good until the file is deleted, replaced or
    // opened for writing.
    return block;
}

bool FileSystem_BasicMemFS::DeleteFile(char const* name)
{
    if (!name)
        return false;
    auto it = m_files.find(FileStringHash(name));
    if (it == m_files.end())
        return false;
    // Erasing the entry alone would leak, because FileInfo has no destructor that frees m_data.
    Release(it->second);
    m_files.erase(it);
    return true;
}

void FileSystem_BasicMemFS::CondenceFile(char const* name)
{
    FileInfo* info = Find(name);
    // An open block file walks the chain; it must not be pulled from under it.
    if (!info || info->m_size == 0 || info->m_condensed || info->m_openFile)
        return;
    // The copy is finished before the chain is freed, so a failed allocation leaves the file
    // intact as a chain.
    u8* block = static_cast<u8*>(std::malloc(static_cast<size_t>(info->m_size) + 1));
    if (!block)
        return;
    BasicMemFSLocal::CopyFromChain(static_cast<Block*>(info->m_data), block, info->m_size);
    block[info->m_size] = 0;
    FreeChain(static_cast<Block*>(info->m_data));
    info->m_data = block;
    info->m_condensed = true;
}

void* FileSystem_BasicMemFS::GetContiguousFileData(char const* name)
{
    FileInfo* info = Find(name);
    if (!info || info->m_size == 0)
        return nullptr;
    CondenceFile(name);
    // Condensing can be refused, and m_data would then point at a Block with its links instead of
    // at the file's bytes.
    return info->m_condensed ? info->m_data : nullptr;
}

bool FileSystem_BasicMemFS::FileExists(char const* path)
{
    return Find(path) != nullptr;
}

u32 FileSystem_BasicMemFS::FileSize(char const* path)
{
    FileInfo const* info = Find(path);
    return info ? info->m_size : kMissingFileSize;
}

bool FileSystem_BasicMemFS::GetFileData(char const* path, void** data, unsigned int* size, bool& allocated)
{
    allocated = false;
    FileInfo const* info = Find(path);
    if (!info)
        return false;
    // A null *data asks for a new block of the full size. Otherwise *size is the capacity of the
    // caller's block: a 1000-byte file read into 600 bytes yields the first 600, sets *size to 600
    // and still succeeds.
    bool const allocate = *data == nullptr;
    u32 const count = allocate ? info->m_size : (*size < info->m_size ? *size : info->m_size);
    // An empty file still requests one byte, since malloc(0) may return null and would look like a
    // failure.
    if (allocate)
    {
        *data = std::malloc(count > 0 ? count : 1);
        if (!*data)
            return false;
    }
    // An empty condensed file may have no block at all: memcpy must not see its null pointer.
    if (info->m_condensed)
    {
        if (count > 0)
            std::memcpy(*data, info->m_data, count);
    }
    else
        BasicMemFSLocal::CopyFromChain(static_cast<Block const*>(info->m_data), static_cast<u8*>(*data), count);
    *size = count;
    allocated = allocate;
    return true;
}

IFile* FileSystem_BasicMemFS::OpenFile(char const* path, unsigned int mode)
{
    if (!path)
        return nullptr;
    bool const writing = FileOpenMode::IsWriting(mode);
    FileInfo* info = Find(path);
    if (!info)
    {
        if (!writing)
            return nullptr;
        // The new entry starts as an empty chain. Map entries do not move when others are added or
        // erased, so a stream can hold this pointer while it is open.
        info = &m_files[FileStringHash(path)];
    }
    // m_openFile has room for one stream, the one Release can close; a second would keep pointing
    // at freed data.
    if (info->m_openFile)
        return nullptr;
    if (!writing && info->m_condensed)
    {
        info->m_openFile = new IFile_BasicMemFSCondencedRO(this, info);
        return info->m_openFile;
    }
    // Just writing opens get here, as reads of a condensed file returned above. A contiguous block
    // has no links for the block stream to follow.
    if (info->m_condensed)
    {
        std::free(info->m_data);
        info->m_data = nullptr;
        info->m_size = 0;
        info->m_condensed = false;
    }
    info->m_openedForWriting = writing;
    info->m_openFile = new IFile_BasicMemFS(this, info, writing);
    return info->m_openFile;
}

IFile_BasicMemFS::IFile_BasicMemFS(IFileSystem* fileSystem, FileSystem_BasicMemFS::FileInfo* info, bool writable)
    : IFile(fileSystem), m_info(info), m_current(nullptr), m_position(0), m_highWater(-1), m_writable(writable)
{
}

IFile_BasicMemFS::~IFile_BasicMemFS()
{
    // Does nothing when the stream was closed before, by its owner or by the file system.
    Close();
}

u32 IFile_BasicMemFS::Size() const
{
    return m_info ? m_info->m_size : 0;
}

IFile_BasicMemFS::Block* IFile_BasicMemFS::BlockForNextByte(bool allocate)
{
    if (!m_current)
    {
        Block* first = static_cast<Block*>(m_info->m_data);
        if (!first && allocate)
        {
            first = BasicMemFSLocal::NewBlock(nullptr);
            m_info->m_data = first;
        }
        return first;
    }
    // At a block boundary m_current is full and the next byte belongs to its successor: position
    // 700 stays in the current block, while position 512 moves from the first block to the second.
    if (m_position % FileSystem_BasicMemFS::kBlockSize != 0)
        return m_current;
    if (!m_current->m_next && allocate)
        BasicMemFSLocal::NewBlock(m_current);
    // Still null when the chain ends here and no block was allocated; callers take that as
    // failure.
    return m_current->m_next;
}

bool IFile_BasicMemFS::MoveTo(u32 target, bool allocate)
{
    // Each move walks from the head of the chain, and one that fails leaves the stream at position
    // 0.
    m_current = nullptr;
    m_position = 0;
    if (target == 0)
        return true;
    // Uses target - 1 because m_current holds the byte before the position: target 512 gives index
    // 0, target 513 gives index 1. The return for 0 above keeps this from wrapping.
    u32 const lastIndex = (target - 1) >> FileSystem_BasicMemFS::kBlockShift;
    Block* block = static_cast<Block*>(m_info->m_data);
    if (!block && allocate)
    {
        block = BasicMemFSLocal::NewBlock(nullptr);
        m_info->m_data = block;
    }
    for (u32 index = 0; block && index < lastIndex; ++index)
    {
        if (!block->m_next && allocate)
            BasicMemFSLocal::NewBlock(block);
        block = block->m_next;
    }
    if (!block)
        return false;
    m_current = block;
    m_position = target;
    return true;
}

void IFile_BasicMemFS::Close()
{
    if (!m_info)
        return;
    // A mark of -1 means no write or seek took place, and the file stays as it was. Otherwise the
    // mark becomes the size: writing 300 bytes at the start of a 1000-byte chain and closing
    // leaves 300, and a mark of 0 empties the file.
    if (m_highWater >= 0)
    {
        u32 const mark = static_cast<u32>(m_highWater);
        m_info->m_size = mark;
        Block* first = static_cast<Block*>(m_info->m_data);
        if (mark == 0)
        {
            FileSystem_BasicMemFS::FreeChain(first);
            m_info->m_data = nullptr;
        }
        else if (MoveTo(mark, false))
        {
            // For a mark of 600, MoveTo stops at the second block and all blocks after it are
            // freed.
            FileSystem_BasicMemFS::FreeChain(m_current->m_next);
            m_current->m_next = nullptr;
            // A later growth by seeking must read zeros, not old bytes.
            u32 const used = ((mark - 1) % FileSystem_BasicMemFS::kBlockSize) + 1;
            // A mark of 600 uses 88 bytes of the last block and clears 424. A mark of 512 gives
            // used as 512 and clears none, where a plain remainder would give 0 and wipe a full
            // block.
            std::memset(m_current->m_data + used, 0, FileSystem_BasicMemFS::kBlockSize - used);
        }
    }
    m_info->m_openFile = nullptr;
    m_info->m_openedForWriting = false;
    // Comes after the trimming, which reaches the chain through m_info. From here on a second
    // Close returns at once.
    m_info = nullptr;
    m_current = nullptr;
    m_position = 0;
}

bool IFile_BasicMemFS::Read(void* destination, unsigned int count)
{
    if (!m_info)
        return false;
    u32 const available = BasicMemFSLocal::Remaining(m_position, m_info->m_size);
    u32 remaining = count < available ? count : available;
    u32 const copied = remaining;
    u8* out = static_cast<u8*>(destination);
    while (remaining > 0)
    {
        Block* block = BlockForNextByte(false);
        if (!block)
            return false;
        u32 const offset = m_position % FileSystem_BasicMemFS::kBlockSize;
        u32 const room = FileSystem_BasicMemFS::kBlockSize - offset;
        // Each pass stays within one block: 600 bytes from position 500 are copied as 12, 512 and
        // 76.
        u32 const chunk = remaining < room ? remaining : room;
        std::memcpy(out, block->m_data + offset, chunk);
        out += chunk;
        remaining -= chunk;
        m_position += chunk;
        // Keeps m_current on the block of the last byte passed, even when that block is now used
        // up; BlockForNextByte steps on when more is needed.
        m_current = block;
    }
    return copied == count;
}

bool IFile_BasicMemFS::Write(void const* source, unsigned int count)
{
    if (!m_info || !m_writable)
        return false;
    u8 const* in = static_cast<u8 const*>(source);
    u32 remaining = count;
    while (remaining > 0)
    {
        Block* block = BlockForNextByte(true);
        // Bytes stored by earlier passes stay in the file and count towards its size and the mark.
        if (!block)
            return false;
        u32 const offset = m_position % FileSystem_BasicMemFS::kBlockSize;
        u32 const room = FileSystem_BasicMemFS::kBlockSize - offset;
        u32 const chunk = remaining < room ? remaining : room;
        std::memcpy(block->m_data + offset, in, chunk);
        in += chunk;
        remaining -= chunk;
        m_position += chunk;
        m_current = block;
        // The size grows at once but does not shrink here: overwriting the first 100 bytes of 1000
        // leaves it at 1000 until Close applies the mark of 100.
        if (m_position > m_info->m_size)
            m_info->m_size = m_position;
        if (static_cast<i64>(m_position) > m_highWater)
            m_highWater = m_position;
    }
    return true;
}

bool IFile_BasicMemFS::Seek(unsigned int mode, int offset, bool readOnly)
{
    if (!m_info)
        return false;
    i64 const target = SeekTarget(mode, offset, m_position, m_info->m_size);
    // A negative target leaves the position as it was, unlike one past the end of a stream that
    // cannot grow, which moves to the end.
    if (target < 0)
        return false;
    bool const canGrow = m_writable && !readOnly;
    if (target > m_info->m_size && !canGrow)
    {
        MoveTo(m_info->m_size, false);
        return false;
    }
    if (!MoveTo(static_cast<u32>(target), canGrow))
        return false;
    if (canGrow)
    {
        if (m_position > m_info->m_size)
            m_info->m_size = m_position;
        // Seeking back does not lower the mark. Seeking to the end raises it to the full size, so
        // data appended to a chain follows the old contents and Close keeps both.
        if (static_cast<i64>(m_position) > m_highWater)
            m_highWater = m_position;
    }
    return true;
}

u32 IFile_BasicMemFS::Tell() const
{
    return m_position;
}

IFile_BasicMemFSCondencedRO::IFile_BasicMemFSCondencedRO(IFileSystem* fileSystem,
                                                         FileSystem_BasicMemFS::FileInfo* info)
    : IFile(fileSystem), m_info(info), m_position(0)
{
}

IFile_BasicMemFSCondencedRO::~IFile_BasicMemFSCondencedRO()
{
    Close();
}

u32 IFile_BasicMemFSCondencedRO::Size() const
{
    return m_info ? m_info->m_size : 0;
}

void IFile_BasicMemFSCondencedRO::Close()
{
    if (!m_info)
        return;
    // There is nothing to trim, as this stream cannot change the file. Clearing the pointer lets
    // the file be opened or condensed again.
    m_info->m_openFile = nullptr;
    m_info = nullptr;
    m_position = 0;
}

bool IFile_BasicMemFSCondencedRO::Read(void* destination, unsigned int count)
{
    if (!m_info)
        return false;
    u32 const available = BasicMemFSLocal::Remaining(m_position, m_info->m_size);
    u32 const copied = count < available ? count : available;
    if (copied > 0)
        std::memcpy(destination, static_cast<u8 const*>(m_info->m_data) + m_position, copied);
    // Advances by the bytes really copied, so a short read stops exactly at the end and returns
    // false.
    m_position += copied;
    return copied == count;
}

bool IFile_BasicMemFSCondencedRO::Write(void const*, unsigned int)
{
    return false;
}

bool IFile_BasicMemFSCondencedRO::Seek(unsigned int mode, int offset, bool)
{
    if (!m_info)
        return false;
    i64 const target = SeekTarget(mode, offset, m_position, m_info->m_size);
    if (target < 0)
        return false;
    if (target > m_info->m_size)
    {
        m_position = m_info->m_size;
        return false;
    }
    // The end itself is a valid target; a read from there copies nothing and succeeds just for a
    // count of 0.
    m_position = static_cast<u32>(target);
    return true;
}

u32 IFile_BasicMemFSCondencedRO::Tell() const
{
    return m_position;
}

}  // namespace Vantle

/*
 * Serves a texture either from one block of bytes, owned or borrowed from the caller, or from
 * another source used as its base. A semaphore with one permit guards the bytes and the base:
 * GenerateData keeps it when it returns a block, until DestroyData, and EditLock keeps it through
 * a count its copies share. Functions ending in _Unsafe do not take it; their caller holds it or
 * has the object to itself. CreateRAMCopy turns a base into owned bytes, and SaveToDisk turns
 * bytes into a base that loads them from a file.
 */
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include "core/base/Interlocked.h"
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "renderer/texturedata/TextureLoader.h"
#include "renderer/texturedata/TextureWriter.h"

#include <cstring>

namespace Vantle
{

namespace
{
namespace MemoryBlockTextureSourceLocal
{
const int kSemaphoreInitialCount = 1;
const unsigned kSemaphoreLimit = 1;
// The largest int, so the changed area covers the picture whatever its size.
const int kWholeImageExtent = 0x7FFFFFFF;
const char* const kSaveNamePrefix = "MemoryBlockTextureSource";
const char* const kSaveNameExtension = ".tex";
// Create or replace the file.
const int kSaveOpenMode = 5;
} // namespace MemoryBlockTextureSourceLocal
} // namespace

std::atomic<u32> MemoryBlockTextureSource::s_sourceCount(0);

// Waits until no block and no other edit lock is out. A null source gives an empty lock that holds
// nothing.
MemoryBlockTextureSource::EditLock::EditLock(SmartPtr<MemoryBlockTextureSource> const& source) : m_source(source)
{
    if (m_source)
    {
        m_source->m_editSemaphore.SemaphoreWait(PThreadSemaphore::kWaitForever);
        ++m_source->m_editCount;
    }
}

// Only raises the count: the one permit is already held through the other lock, so waiting for it
// here would never end.
MemoryBlockTextureSource::EditLock::EditLock(EditLock const& other) : m_source(other.m_source)
{
    if (m_source)
    {
        ++m_source->m_editCount;
    }
}

MemoryBlockTextureSource::EditLock& MemoryBlockTextureSource::EditLock::operator=(EditLock const& other)
{
    // Covers self-assignment too. Clearing first could drop the last hold and let another thread
    // in before the count went up again.
    if (other.m_source.Get() == m_source.Get())
    {
        return *this;
    }
    Clear();
    m_source = other.m_source;
    if (m_source)
    {
        ++m_source->m_editCount;
    }
    return *this;
}

MemoryBlockTextureSource::EditLock::~EditLock()
{
    Clear();
}

void MemoryBlockTextureSource::EditLock::Clear()
{
    if (!m_source)
    {
        return;
    }
    // The copies share a single permit: with two locks, clearing one takes the count from 2 to 1
    // and the semaphore stays held; the second takes it to 0 and gives it back.
    if (--m_source->m_editCount == 0)
    {
        m_source->m_editSemaphore.Release();
    }
    // Comes last because this reference may be the one keeping the source, and the semaphore
    // inside it, alive.
    m_source.Reset();
}

void* MemoryBlockTextureSource::EditLock::GetData() const
{
    return m_source ? m_source->m_data : nullptr;
}

u8 const* MemoryBlockTextureSource::BlockData::GetLayer(unsigned, unsigned, unsigned& size) const
{
    size = m_size;
    return m_bytes;
}

MemoryBlockTextureSource::MemoryBlockTextureSource(TextureInfo::DataInfo const& info, void const* data, unsigned size,
                                                   bool copy, AsciiString const&)
    : m_serial(Interlocked::Increment(&s_sourceCount)),
      m_editSemaphore(MemoryBlockTextureSourceLocal::kSemaphoreInitialCount, MemoryBlockTextureSourceLocal::kSemaphoreLimit)
{
    UpdateFormat_Unsafe(info, data, size, copy);
}

MemoryBlockTextureSource::MemoryBlockTextureSource(TextureInfo::DataInfo const& info, void const* data, unsigned size,
                                                   AsciiString const& name)
    : MemoryBlockTextureSource(info, data, size, true, name)
{
}

// Takes over the buffer without copying it.
MemoryBlockTextureSource::MemoryBlockTextureSource(TextureInfo::DataInfo const& info, std::unique_ptr<u8[]> data,
                                                   unsigned size, AsciiString const&)
    : m_serial(Interlocked::Increment(&s_sourceCount)),
      m_editSemaphore(MemoryBlockTextureSourceLocal::kSemaphoreInitialCount, MemoryBlockTextureSourceLocal::kSemaphoreLimit)
{
    m_info = info;
    if (data == nullptr || size > kMaxBlockBytes)
    {
        // Null data gives an empty block of size 0. An excessive size is passed on unchanged so
        // that SetData_Unsafe takes its refusing branch; the buffer handed in is then freed with
        // its unique_ptr.
        SetData_Unsafe(nullptr, size > kMaxBlockBytes ? size : 0, true);
        return;
    }
    m_data = data.release();
    m_ownsData = true;
    m_size = size;
    PointBlockAtBytes();
}

// Does not lock the base yet: the description and pixels are fetched by the first GenerateData.
// Ownership is set although there are no bytes, the same empty state that SetData_Unsafe leaves
// after a refusal.
MemoryBlockTextureSource::MemoryBlockTextureSource(SmartPtr<TextureSource> base, AsciiString const&)
    : m_ownsData(true), m_serial(Interlocked::Increment(&s_sourceCount)),
      m_editSemaphore(MemoryBlockTextureSourceLocal::kSemaphoreInitialCount, MemoryBlockTextureSourceLocal::kSemaphoreLimit)
{
    PointBlockAtBytes();
    UpdateData(base);
}

MemoryBlockTextureSource::~MemoryBlockTextureSource()
{
    ReleaseBase_Unsafe();
    FreeOwned();
}

void MemoryBlockTextureSource::SetDebugName(AsciiString const&)
{
}

u32 MemoryBlockTextureSource::GetSourceCount()
{
    return s_sourceCount.load();
}

// Drops the base, so that later locks serve the given bytes under the new description.
void MemoryBlockTextureSource::UpdateFormat_Unsafe(TextureInfo::DataInfo const& info, void const* data, unsigned size,
                                                   bool copy)
{
    ReleaseBase_Unsafe();
    m_info = info;
    SetData_Unsafe(data, size, copy);
}

// Replaces the bytes by a copy, by zeros when data is null, or by the caller's own memory. The
// size is not compared with m_info; matching the two is up to the caller.
void MemoryBlockTextureSource::SetData_Unsafe(void const* data, unsigned size, bool copy)
{
    if (size > kMaxBlockBytes)
    {
        // Refused rather than allocated: a caller's size is not trusted to be sane.
        FreeOwned();
        m_data = nullptr;
        m_ownsData = true;
        PointBlockAtBytes();
        return;
    }
    if (copy || data == nullptr)
    {
        bool reuse = m_ownsData && m_data != nullptr && m_size == size;
        // An owned buffer of the same size is used again, so its address does not change. Size 0
        // still allocates one byte, which keeps m_data non-null, the sign GenerateData goes by.
        u8* target = reuse ? m_data : new u8[size > 0 ? size : 1];
        // Copy before freeing: the caller may hand in bytes of the old buffer.
        if (data != nullptr)
        {
            // memmove, since the source may overlap the buffer being reused.
            std::memmove(target, data, size);
        }
        else
        {
            std::memset(target, 0, size);
        }
        if (!reuse)
        {
            FreeOwned();
        }
        m_data = target;
        m_ownsData = true;
    }
    else
    {
        FreeOwned();
        // Borrowed memory: the caller must keep it alive while this source uses it. The cast does
        // not open it to writing through LockForEdit, which refuses bytes that are not owned.
        m_data = static_cast<u8*>(const_cast<void*>(data));
        m_ownsData = false;
    }
    // Set after FreeOwned, which resets the size to 0.
    m_size = size;
    PointBlockAtBytes();
}

void MemoryBlockTextureSource::UpdateData(void const* data, unsigned size, bool copy)
{
    m_editSemaphore.SemaphoreWait(PThreadSemaphore::kWaitForever);
    ReleaseBase_Unsafe();
    SetData_Unsafe(data, size, copy);
    m_editSemaphore.Release();
    // Listeners may lock this source again, so they run after the semaphore is back.
    NotifyDataChanged(VantleRectangleT<int>(0, 0, MemoryBlockTextureSourceLocal::kWholeImageExtent,
                                            MemoryBlockTextureSourceLocal::kWholeImageExtent));
}

void MemoryBlockTextureSource::UpdateData(SmartPtr<TextureSource> base)
{
    m_editSemaphore.SemaphoreWait(PThreadSemaphore::kWaitForever);
    // The block has to go back to the base that gave it, so this precedes the change of m_base.
    UnlockBase_Unsafe();
    DeleteRAMCopy_Unsafe();
    m_base = base;
    m_editSemaphore.Release();
}

void MemoryBlockTextureSource::CreateRAMCopy()
{
    m_editSemaphore.SemaphoreWait(PThreadSemaphore::kWaitForever);
    CreateRAMCopy_Unsafe();
    m_editSemaphore.Release();
}

// Copies layer 0, level 0 of the base into owned bytes, for raw formats only, and then lets the
// base go.
void MemoryBlockTextureSource::CreateRAMCopy_Unsafe()
{
    if (m_info.pixelFormat.compression.kind != TextureInfo::Compression::CMP_RAW)
    {
        return;
    }
    if (m_data == nullptr && m_base)
    {
        Data const* block = m_baseData;
        // Tells a block locked here from one already held in m_baseData. The first is unlocked
        // below, the second by ReleaseBase_Unsafe, so neither is unlocked twice.
        bool lockedHere = false;
        if (block == nullptr)
        {
            block = m_base->LockLayers();
            lockedHere = block != nullptr;
            if (block != nullptr)
            {
                // Never locked before: the description comes with this block.
                m_info = block->info;
            }
        }
        if (block != nullptr)
        {
            unsigned size = 0;
            u8 const* bytes = block->GetLayer(0, 0, size);
            SetData_Unsafe(bytes, bytes != nullptr ? size : 0, true);
        }
        if (lockedHere)
        {
            m_base->UnlockLayers(block);
        }
    }
    // Follows the copy because it may unlock the very block the bytes came from.
    ReleaseBase_Unsafe();
}

void MemoryBlockTextureSource::DeleteRAMCopy_Unsafe()
{
    // Borrowed bytes are left in place.
    if (!m_ownsData)
    {
        return;
    }
    FreeOwned();
    PointBlockAtBytes();
}

MemoryBlockTextureSource::EditLock MemoryBlockTextureSource::LockForEdit()
{
    // Gives an empty lock when the bytes are borrowed or still with the base; CreateRAMCopy can
    // bring raw ones in first.
    if (!m_ownsData || m_data == nullptr)
    {
        return EditLock();
    }
    return EditLock(SmartPtr<MemoryBlockTextureSource>(this));
}

void MemoryBlockTextureSource::SaveToDisk(char const* path)
{
    AsciiString name;
    if (path != nullptr)
    {
        name = path;
    }
    else
    {
        name = MemoryBlockTextureSourceLocal::kSaveNamePrefix;
        // The serial number keeps the default names of different sources apart.
        name.Append(static_cast<unsigned int>(m_serial));
        name.Append(MemoryBlockTextureSourceLocal::kSaveNameExtension);
    }
    IFileSystem* cache = FileManager::GetInstance()->GetEngineCache();
    if (cache == nullptr)
    {
        return;
    }
    bool written = false;
    {
        File file(name._GetPtr(), MemoryBlockTextureSourceLocal::kSaveOpenMode);
        if (!file.Open(cache))
        {
            return;
        }
        // The semaphore is not held here, because GenerateData waits for it and a writer reading
        // this source's layers would block for good.
        written = TextureWriter::WriteTex3Format(file, SmartPtr<TextureSource>(this));
        // Closed before the loader is created on the same name.
        file.Close();
    }
    // Only a file that holds the pixels may replace them: otherwise they would be lost.
    SmartPtr<TextureLoader> loader = written ? TextureLoader::CreateLoader(name, cache) : SmartPtr<TextureLoader>();
    if (!loader)
    {
        return;
    }
    m_editSemaphore.SemaphoreWait(PThreadSemaphore::kWaitForever);
    UnlockBase_Unsafe();
    m_base = loader;
    // From here on the pixels come from the file, through the loader, at the next GenerateData.
    DeleteRAMCopy_Unsafe();
    m_editSemaphore.Release();
}

AsciiString MemoryBlockTextureSource::Debug_ToString()
{
    return AsciiString("<MemoryBlockTextureSource>");
}

// Own bytes take precedence over the base. A block is returned with the semaphore still held, so
// each non-null result needs one DestroyData, and a second call before that waits.
TextureSource::Data const* MemoryBlockTextureSource::GenerateData()
{
    m_editSemaphore.SemaphoreWait(PThreadSemaphore::kWaitForever);
    if (m_data != nullptr)
    {
        return &m_block;
    }
    if (m_base)
    {
        m_baseData = m_base->LockLayers();
        if (m_baseData != nullptr)
        {
            // The base decides the description, so it is taken over again with each block.
            m_info = m_baseData->info;
            return m_baseData;
        }
    }
    // No block means no DestroyData: give the semaphore back now.
    m_editSemaphore.Release();
    return nullptr;
}

void MemoryBlockTextureSource::DestroyData(Data const*)
{
    // Pixels a base can supply again are not kept between locks. Without a base the bytes are the
    // only copy and stay.
    if (m_base)
    {
        DeleteRAMCopy_Unsafe();
        UnlockBase_Unsafe();
    }
    m_editSemaphore.Release();
}

void MemoryBlockTextureSource::UnlockBase_Unsafe()
{
    if (m_base && m_baseData != nullptr)
    {
        m_base->UnlockLayers(m_baseData);
    }
    // Cleared so that a repeated call does not unlock the same block again.
    m_baseData = nullptr;
}

void MemoryBlockTextureSource::ReleaseBase_Unsafe()
{
    // Needs m_base to still be set, hence before the reset.
    UnlockBase_Unsafe();
    m_base.Reset();
}

// Borrowed bytes are forgotten, not deleted. m_block still holds the old pointer afterwards, until
// PointBlockAtBytes runs.
void MemoryBlockTextureSource::FreeOwned()
{
    if (m_ownsData)
    {
        delete[] m_data;
    }
    m_data = nullptr;
    m_size = 0;
}

// m_block holds copies of the description, pointer and size, so this must follow a change to the
// bytes before the block is handed out again.
void MemoryBlockTextureSource::PointBlockAtBytes()
{
    m_block.info = m_info;
    m_block.m_bytes = m_data;
    m_block.m_size = m_size;
}

} // namespace Vantle

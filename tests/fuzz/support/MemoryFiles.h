#pragma once

#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzSupport
{

/// One in-memory file system mounted on the file manager for the whole run, so that readers
/// which open their files by name through the manager read the fuzzer's bytes.
class MemoryFiles
{
public:
    static MemoryFiles& GetInstance()
    {
        static MemoryFiles s_instance;
        return s_instance;
    }

    /// Replaces the named file with the bytes.
    void Put(char const* name, uint8_t const* data, size_t size)
    {
        u8* block = m_system->CreateFile(name, static_cast<int>(size));
        if (size > 0)
        {
            std::memcpy(block, data, size);
        }
    }

    Vantle::FileSystem_BasicMemFS& System() { return *m_system; }

    // Searched before anything else; the id is no other system's.
    static const unsigned kSystemId = 0xF022;

private:
    static const int kPriority = 1000;

    MemoryFiles() : m_system(new Vantle::FileSystem_BasicMemFS())
    {
        FileManager::GetInstance()->AddSystem(m_system, kSystemId, kPriority);
    }

    /// Owned by the file manager once mounted.
    Vantle::FileSystem_BasicMemFS* m_system;
};

} // namespace FuzzSupport

/*
 * Supplies the defaults a concrete file system inherits: no folder removal, no root folder, no
 * per-frame work, and zero id and priority until registration.
 */
#include "core/io/IFileSystem.h"

namespace Vantle
{

IFileSystem::IFileSystem() : m_id(0), m_priority(0) {}

IFileSystem::~IFileSystem() = default;

bool IFileSystem::RemoveDirectory(char const*)
{
    return false;
}

char const* IFileSystem::GetRootDirectory() const
{
    return nullptr;
}

void IFileSystem::Update(float) {}

void IFileSystem::SetRegistration(u32 id, int priority)
{
    m_id = id;
    m_priority = priority;
}

}  // namespace Vantle

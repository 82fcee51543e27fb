/*
 * Keeps a pointer to the opening file system and refuses scrambled writes unless a subclass
 * overrides that.
 */
#include "core/io/IFile.h"

namespace Vantle
{

IFile::IFile(IFileSystem* fileSystem) : m_fileSystem(fileSystem) {}

IFile::~IFile() = default;

bool IFile::EncryptWrite(void const*, unsigned int)
{
    return false;
}

}  // namespace Vantle

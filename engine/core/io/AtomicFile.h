#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace Vantle
{
namespace AtomicFile
{

// Files are replaced, never rewritten in place: the new content goes to the target's name with
// this suffix, is flushed to the disk, and is then renamed over the target, so a reader (or a
// crash) sees the old file or the new one, never a mix. The target is never deleted first.
extern const char kTemporarySuffix[];

// The name a file is written under before it replaces target.
std::string TemporaryPath(std::string const& target);

// Renames a written and synced temporary file over target, then syncs target's folder so the
// rename itself survives a crash. On failure the temporary file is removed and target keeps its
// previous content.
bool Replace(std::string const& temporary, std::string const& target);

// Writes size bytes to target through its temporary file, created with the given mode (applied
// even to a stale temporary file left by an earlier crash) and never through a symbolic link.
// On failure target keeps its previous content, no temporary file is left, and error (when
// given) says why.
bool Write(std::string const& target, void const* data, size_t size, mode_t mode = 0644,
           std::string* error = nullptr);

// Makes a rename in path's folder durable. Failure only weakens durability, never the
// old-or-new guarantee, so it is not reported.
void SyncFolderOf(std::string const& path);

}  // namespace AtomicFile
}  // namespace Vantle

#pragma once

#include <string>

namespace Vantle
{

/// Text values by key, one file per key in the "save" file system: "LocalKeyStore.", the key and
/// ".txt", holding the value's bytes and one zero byte. Files are replaced atomically and kept
/// private to the user. A key that holds a folder separator or a zero byte never becomes a
/// path: every operation on it fails. Main thread only.
class LocalKeyStore
{
public:
    /// Reads the key's value (the text up to its zero byte) into value; true when the file
    /// exists and bytes were read. Without a file value is left unchanged.
    static bool GetValue(const char* key, std::string& value);
    /// Creates or replaces the key's file with the text and one zero byte; true when written.
    static bool SetValue(const char* key, const char* value);
    /// The key's file name, or empty for a key that may not become one.
    static std::string FileNameOf(const char* key);
};

} // namespace Vantle

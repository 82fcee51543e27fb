#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace VantleTestSupport
{

/// A fresh, private folder under the system's temporary folder ($TMPDIR when set), removed with
/// everything in it when the object goes, so a test leaves nothing behind even when it fails.
class TemporaryFolder
{
public:
    /// prefix starts the folder's name, so a folder left by a killed run says which test made it.
    explicit TemporaryFolder(std::string const& prefix = "vantle-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* made = ::mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    /// The folder's path; empty when it could not be made.
    std::string const& Path() const { return m_path; }
    /// The path of name (which may hold folders) inside the folder.
    std::string operator/(std::string const& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace VantleTestSupport

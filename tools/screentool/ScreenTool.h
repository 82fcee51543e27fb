#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Vantle
{

/// The screen tool: "compile" turns an XML screen into a ".uiscreen" file, reading the component
/// definitions of the UI folder to type its property values; "dump" prints a screen file's packets.
class ScreenTool
{
public:
    /// Runs one command; 0 on success, else non-zero with the reason on `err`.
    static int Run(int argc, char** argv, std::ostream& out, std::ostream& err);
    /// Sets up the UI manager on the UI folder (holding "components/") with the project SKUs, each
    /// "name" or "name:fallback"; the primary SKU by name (none when empty). Refuses a SKU given
    /// twice or without a name, and a fallback or primary SKU that names none of them.
    static bool ConfigureUI(std::string const& uiDirectory, std::vector<std::string> const& skus,
                            std::string const& primarySku, std::string& error);
    /// Compiles the XML screen text into screen-file bytes.
    static bool Compile(std::string const& xml, std::vector<unsigned char>& bytes, std::string& error);
    /// Prints the packets of screen-file bytes; false when the file is damaged.
    static bool Dump(std::vector<unsigned char> const& bytes, std::ostream& out, std::string& error);
};

} // namespace Vantle

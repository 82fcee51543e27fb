#include "properties/values/GamePropertyBinaryForm.h"

namespace
{
namespace GamePropertyBinaryFormLocal
{
/// The extension replaced (".xml") and the one put in its place.
const unsigned kReplacedExtensionLength = 4;
char const* const kBinaryExtension = ".prop";
} // namespace GamePropertyBinaryFormLocal
} // namespace

namespace GamePropertyBinaryForm
{
bool GetBinaryPath(Vantle::AsciiString const& path, Vantle::AsciiString& binaryPath)
{
    binaryPath = Vantle::AsciiString();
    if (path.GetLength() <= GamePropertyBinaryFormLocal::kReplacedExtensionLength)
    {
        return false;
    }
    binaryPath = path.Substring(0, path.GetLength() - GamePropertyBinaryFormLocal::kReplacedExtensionLength);
    binaryPath.Append(GamePropertyBinaryFormLocal::kBinaryExtension);
    return true;
}
} // namespace GamePropertyBinaryForm

#pragma once

#include <json/value.h>

#include <string>

namespace Vantle
{

/// The one way the engine, the platform stand-ins and the tools read JSON text. jsoncpp reports some
/// malformed documents (nesting past its stack limit) by throwing rather than by its return value;
/// here every failure is an ordinary false, so a reader treats such a file as it treats any damaged one.
class JsonParser
{
public:
    /// Deeper documents are refused: none of our files nests anywhere near this, and a limit well
    /// below jsoncpp's own keeps the parse and every walk over the tree shallow on any thread.
    static const int kDefaultMaxDepth = 64;

    /// Parses [begin, end) into `out`, which is left as it was on failure. Comments are allowed and
    /// dropped. `errors` (may be null) receives jsoncpp's description of a failure.
    static bool Parse(char const* begin, char const* end, Json::Value& out, std::string* errors = nullptr,
                      int maxDepth = kDefaultMaxDepth);
    static bool Parse(std::string const& text, Json::Value& out, std::string* errors = nullptr,
                      int maxDepth = kDefaultMaxDepth);
};

} // namespace Vantle

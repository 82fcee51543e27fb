/*
 * Turns JSON text into a tree with a jsoncpp reader built for each call; the string overload
 * passes its buffer to the pointer overload, which does the work. The tree grows in a local value
 * and reaches the caller only once the whole parse has succeeded.
 */
#include "core/json/JsonParser.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace Vantle
{

bool JsonParser::Parse(char const* begin, char const* end, Json::Value& out, std::string* errors, int maxDepth)
{
    std::string ignored;
    std::string& text = errors != nullptr ? *errors : ignored;
    text.clear();
    // An empty range (begin equal to end) passes this test and is left for the reader to judge.
    if (begin == nullptr || end == nullptr || end < begin)
    {
        text = "no text";
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = maxDepth;
    Json::Value parsed;
    // jsoncpp throws past its stack limit (and on a few other malformed inputs); nothing of it may
    // leave this function.
    try
    {
        std::unique_ptr<Json::CharReader> const reader(builder.newCharReader());
        if (!reader->parse(begin, end, &parsed, &text))
            return false;
    }
    catch (Json::Exception const& exception)
    {
        text = exception.what();
        return false;
    }
    catch (std::exception const& exception)
    {
        text = exception.what();
        return false;
    }
    // Swapping hands over the finished tree without copying it.
    out.swap(parsed);
    return true;
}

bool JsonParser::Parse(std::string const& text, Json::Value& out, std::string* errors, int maxDepth)
{
    return Parse(text.data(), text.data() + text.size(), out, errors, maxDepth);
}

} // namespace Vantle

/*
 * Turns text into JSON values and back, so the page array tests can write their data as literals
 * and compare whole elements as strings.
 */
#include "ui/widgets/pagearray/PageArrayTestSupport.h"

#include "core/json/JsonParser.h"

#include <json/writer.h>

namespace PageArrayTestSupport
{

Json::Value ParseJson(char const* text)
{
    Json::Value value;
    Vantle::JsonParser::Parse(std::string(text), value);
    return value;
}

std::string JsonText(Json::Value const& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace PageArrayTestSupport

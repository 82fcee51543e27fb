// Property files in the JSON form: parsed by jsoncpp, then read into a container.
#include "fuzz/support/PropertyManager.h"
#include "properties/GamePropertyContainer.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::StartPropertyManager();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    char const* text = reinterpret_cast<char const*>(data);
    // jsoncpp reports nesting deeper than its stack limit by throwing: that text is no document.
    try
    {
        if (!reader->parse(text, text + size, &value, &errors))
        {
            return 0;
        }
    }
    catch (Json::Exception const&)
    {
        return 0;
    }
    _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer("fuzz");
    container->Parse(value);
    Json::Value written;
    container->Write(written);
    return 0;
}

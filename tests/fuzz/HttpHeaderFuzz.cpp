// Header lines as a server sends them, one per line of the input, added to a response and
// looked up by name.
#include "core/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<char const*>(data), size));
    Vantle::HttpResponse response;
    std::string line;
    while (std::getline(lines, line))
    {
        std::string value;
        Vantle::HttpResponse::ParseHeader(line.c_str(), "Content-Length", value);
        Vantle::HttpResponse::ParseHeader(line.c_str(), "", value);
        response.AddHeader(line.c_str());
    }
    return 0;
}

// Loading a property file of 10,000 values from its XML form and from its ".prop" form, beside
// the floors measured in the same run: TinyXML's bare parse of the same XML text, that parse
// plus a plain vector of the typed values, and the same values read from a plain binary file
// (and decoded from its bytes already in memory). The argument is the number of values per
// container: 10,000 is one flat container, 100 spreads them over 100 containers.

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace PropertyFileBenchmarkLocal
{
const int kValueCount = 10000;
const int kFlat = 10000;
const int kNested = 100;
const int kKeptHeapBytes = 256 * 1024 * 1024;
const int kLargestHeapBlock = 32 * 1024 * 1024;

std::string XmlOnlyPath(int perContainer)
{
    return "properties/values" + std::to_string(perContainer) + ".xml";
}

std::string WithBinaryPath(int perContainer)
{
    return "properties/valuesbin" + std::to_string(perContainer) + ".xml";
}

std::map<int, std::string> g_xmlTexts;

/// One value of each kind in turn, all removable so that every one is saved; a new container
/// starts every `perContainer` values.
std::string MakeXml(int perContainer)
{
    bool const nested = perContainer < kValueCount;
    std::string text = "<container id=\"values\">\n";
    char line[160];
    for (int index = 0; index < kValueCount; ++index)
    {
        if (nested && index % perContainer == 0)
        {
            if (index > 0)
            {
                text += "</container>\n";
            }
            text += "<container id=\"group" + std::to_string(index / perContainer) + "\" removable=\"true\">\n";
        }
        switch (index % 5)
        {
        case 0:
            std::snprintf(line, sizeof(line), "    <int id=\"v%d\" removable=\"true\" value=\"%d\"/>\n", index, index * 7);
            break;
        case 1:
            std::snprintf(line, sizeof(line), "    <float id=\"v%d\" removable=\"true\" value=\"%d.25\"/>\n", index, index);
            break;
        case 2:
            std::snprintf(line, sizeof(line), "    <string id=\"v%d\" removable=\"true\" value=\"name%d\"/>\n", index, index);
            break;
        case 3:
            std::snprintf(line, sizeof(line), "    <vector3 id=\"v%d\" removable=\"true\" value=\"1.5,%d,-2\"/>\n", index,
                          index);
            break;
        default:
            std::snprintf(line, sizeof(line), "    <Colour id=\"v%d\" removable=\"true\" value=\"%d,128,0,255\"/>\n",
                          index, index % 256);
            break;
        }
        text += line;
    }
    if (nested)
    {
        text += "</container>\n";
    }
    text += "</container>\n";
    return text;
}

/// One value as a plain program would hold it.
struct TypedValue
{
    std::string id;
    int kind = 0;
    bool removable = false;
    int integer = 0;
    float numbers[4] = {};
    std::string text;
};

enum ValueKind
{
    KIND_CONTAINER = 0,
    KIND_INT = 1,
    KIND_FLOAT = 2,
    KIND_STRING = 3,
    KIND_VECTOR3 = 4,
    KIND_COLOUR = 5,
};

/// Up to `count` comma-separated numbers.
void ParseNumbers(char const* text, float* numbers, int count)
{
    for (int k = 0; k < count && text != nullptr && *text != 0; ++k)
    {
        char* end = nullptr;
        numbers[k] = std::strtof(text, &end);
        text = *end == ',' ? end + 1 : end;
    }
}

void CollectTyped(TiXmlElement const* parent, std::vector<TypedValue>& values)
{
    for (TiXmlElement const* element = parent->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        TypedValue value;
        char const* id = element->Attribute("id");
        value.id = id != nullptr ? id : "";
        char const* removable = element->Attribute("removable");
        value.removable = removable != nullptr && std::strcmp(removable, "true") == 0;
        char const* type = element->Value();
        char const* text = element->Attribute("value");
        if (std::strcmp(type, "container") == 0)
        {
            values.push_back(value);
            CollectTyped(element, values);
            continue;
        }
        if (std::strcmp(type, "int") == 0)
        {
            value.kind = KIND_INT;
            value.integer = text != nullptr ? int(std::strtol(text, nullptr, 10)) : 0;
        }
        else if (std::strcmp(type, "float") == 0)
        {
            value.kind = KIND_FLOAT;
            ParseNumbers(text, value.numbers, 1);
        }
        else if (std::strcmp(type, "string") == 0)
        {
            value.kind = KIND_STRING;
            value.text = text != nullptr ? text : "";
        }
        else
        {
            value.kind = std::strcmp(type, "vector3") == 0 ? KIND_VECTOR3 : KIND_COLOUR;
            ParseNumbers(text, value.numbers, value.kind == KIND_VECTOR3 ? 3 : 4);
        }
        values.push_back(value);
    }
}

std::map<int, std::vector<u8>> g_plainBinaries;
std::map<int, std::string> g_plainBinaryPaths;

void Append(std::vector<u8>& bytes, void const* data, size_t size)
{
    u8 const* begin = static_cast<u8 const*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

/// Per value: kind (u8), id length (u16), id, removable flag (u8), then an int, four floats, or a
/// u16 length and text.
std::vector<u8> EncodePlain(std::vector<TypedValue> const& values)
{
    std::vector<u8> bytes;
    for (TypedValue const& value : values)
    {
        u8 const kind = u8(value.kind);
        u16 const idLength = u16(value.id.size());
        Append(bytes, &kind, 1);
        Append(bytes, &idLength, 2);
        Append(bytes, value.id.data(), idLength);
        u8 const removable = value.removable ? 1 : 0;
        Append(bytes, &removable, 1);
        if (value.kind == KIND_INT)
        {
            Append(bytes, &value.integer, 4);
        }
        else if (value.kind == KIND_STRING)
        {
            u16 const textLength = u16(value.text.size());
            Append(bytes, &textLength, 2);
            Append(bytes, value.text.data(), textLength);
        }
        else if (value.kind != KIND_CONTAINER)
        {
            Append(bytes, value.numbers, sizeof(value.numbers));
        }
    }
    return bytes;
}

/// Every length checked against the bytes that remain; false on a short or bad record.
bool DecodePlain(std::vector<u8> const& bytes, std::vector<TypedValue>& values)
{
    size_t at = 0;
    auto take = [&bytes, &at](void* out, size_t size) {
        if (size > bytes.size() - at)
        {
            return false;
        }
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    };
    while (at < bytes.size())
    {
        TypedValue value;
        u8 kind = 0;
        u16 idLength = 0;
        if (!take(&kind, 1) || !take(&idLength, 2) || idLength > bytes.size() - at || kind > KIND_COLOUR)
        {
            return false;
        }
        value.kind = kind;
        value.id.assign(reinterpret_cast<char const*>(bytes.data() + at), idLength);
        at += idLength;
        u8 removable = 0;
        if (!take(&removable, 1))
        {
            return false;
        }
        value.removable = removable != 0;
        bool ok = true;
        if (kind == KIND_INT)
        {
            ok = take(&value.integer, 4);
        }
        else if (kind == KIND_STRING)
        {
            u16 textLength = 0;
            ok = take(&textLength, 2) && textLength <= bytes.size() - at;
            if (ok)
            {
                value.text.assign(reinterpret_cast<char const*>(bytes.data() + at), textLength);
                at += textLength;
            }
        }
        else if (kind != KIND_CONTAINER)
        {
            ok = take(value.numbers, sizeof(value.numbers));
        }
        if (!ok)
        {
            return false;
        }
        values.push_back(std::move(value));
    }
    return true;
}

void LoadXml(benchmark::State& state)
{
    for (auto _ : state)
    {
        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("values");
        root->LoadFromXml(XmlOnlyPath(static_cast<int>(state.range(0))).c_str());
        benchmark::DoNotOptimize(root->GetSize());
    }
}

void LoadBinary(benchmark::State& state)
{
    for (auto _ : state)
    {
        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("values");
        root->LoadFromXml(WithBinaryPath(static_cast<int>(state.range(0))).c_str());
        benchmark::DoNotOptimize(root->GetSize());
    }
}

void TinyXmlBareParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        TiXmlDocument document;
        document.Parse(g_xmlTexts[static_cast<int>(state.range(0))].c_str());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
}

/// The XML floor: TinyXML's parse and a plain vector of the typed values.
void TinyXmlTypedFloor(benchmark::State& state)
{
    for (auto _ : state)
    {
        TiXmlDocument document;
        document.Parse(g_xmlTexts[static_cast<int>(state.range(0))].c_str());
        std::vector<TypedValue> values;
        CollectTyped(document.FirstChildElement(), values);
        benchmark::DoNotOptimize(values.data());
    }
}

/// A checked decode of the same values from a plain binary form already in memory.
void PlainBinaryDecode(benchmark::State& state)
{
    std::vector<u8> const& bytes = g_plainBinaries[static_cast<int>(state.range(0))];
    for (auto _ : state)
    {
        std::vector<TypedValue> values;
        bool const decoded = DecodePlain(bytes, values);
        benchmark::DoNotOptimize(decoded);
        benchmark::DoNotOptimize(values.data());
    }
}

/// The whole file in a fresh buffer; empty when it cannot be read.
std::vector<u8> ReadWholeFile(std::string const& path)
{
    std::vector<u8> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return bytes;
    }
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        long const size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0)
        {
            bytes.resize(size_t(size));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        }
    }
    std::fclose(file);
    return bytes;
}

/// The binary floor: the same values read from a plain binary file, as the ".prop" load reads
/// its file: the file read whole into memory, then a checked decode.
void PlainBinaryFloor(benchmark::State& state)
{
    std::string const& path = g_plainBinaryPaths[static_cast<int>(state.range(0))];
    for (auto _ : state)
    {
        std::vector<u8> const bytes = ReadWholeFile(path);
        std::vector<TypedValue> values;
        bool const decoded = DecodePlain(bytes, values);
        benchmark::DoNotOptimize(decoded);
        benchmark::DoNotOptimize(values.data());
    }
}

BENCHMARK(LoadXml)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBinary)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(TinyXmlBareParse)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(TinyXmlTypedFloor)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainBinaryDecode)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainBinaryFloor)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
} // namespace PropertyFileBenchmarkLocal

int main(int argc, char** argv)
{
    using namespace PropertyFileBenchmarkLocal;
    // Each iteration frees all it made. Left to its defaults the allocator hands those pages
    // back to the system and faults them in again on the next iteration, so every benchmark
    // here, floors included, would mostly time the machine's page faults.
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    VantleTestSupport::TemporaryFolder folder;
    Vantle::FileSystem_Direct* system = new Vantle::FileSystem_Direct();
    system->Initialise(folder.Path().c_str(), false);
    FileManager::GetInstance()->AddSystem(system, Vantle::AsciiString("assets").Hash(), 0);
    GamePropertyManager::Init(false, folder.Path().c_str());

    for (int perContainer : {kFlat, kNested})
    {
        std::string const& text = g_xmlTexts[perContainer] = MakeXml(perContainer);
        VantleTestSupport::WriteFile(folder / XmlOnlyPath(perContainer), text);
        VantleTestSupport::WriteFile(folder / WithBinaryPath(perContainer), text);
        _GamePropertyPtr<GamePropertyContainer> source = GamePropertyContainer::NewContainer("values");
        source->LoadFromXml(WithBinaryPath(perContainer).c_str());
        int const expected = perContainer == kFlat ? kValueCount : kValueCount / perContainer;
        if (source->GetSize() != expected)
        {
            std::fprintf(stderr, "properties_benchmarks: the generated file did not load\n");
            return 1;
        }
        source->SaveToBinary(WithBinaryPath(perContainer).c_str());
        TiXmlDocument document;
        document.Parse(text.c_str());
        std::vector<TypedValue> values;
        CollectTyped(document.FirstChildElement(), values);
        g_plainBinaries[perContainer] = EncodePlain(values);
        std::string const plainPath = folder / ("plain" + std::to_string(perContainer) + ".bin");
        VantleTestSupport::WriteFile(plainPath, std::string(g_plainBinaries[perContainer].begin(),
                                                            g_plainBinaries[perContainer].end()));
        g_plainBinaryPaths[perContainer] = plainPath;
        std::vector<TypedValue> decoded;
        if (ReadWholeFile(plainPath) != g_plainBinaries[perContainer] ||
            !DecodePlain(g_plainBinaries[perContainer], decoded) || decoded.size() != values.size())
        {
            std::fprintf(stderr, "properties_benchmarks: the plain binary form did not decode\n");
            return 1;
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GamePropertyManager::Destroy();
    FileManager::GetInstance()->RemoveSystem(system);
    return 0;
}

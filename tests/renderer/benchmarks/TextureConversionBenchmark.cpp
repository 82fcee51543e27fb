// Pixel conversions of 2048 x 2048 pictures beside the floors measured in the same run: memcpys
// of the four-, three- and two-byte pictures, a plain swizzle loop, and the block decoders alone.

#include "renderer/texturedata/TextureCompression.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureDataBuffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

namespace TextureConversionBenchmarkLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;

const unsigned kSide = 2048;
const unsigned kPixels = kSide * kSide;
const int kKeptHeapBytes = 256 * 1024 * 1024;
const int kLargestHeapBlock = 32 * 1024 * 1024;

const Channel kR8(Channel::CHANNEL_R, 8), kG8(Channel::CHANNEL_G, 8), kB8(Channel::CHANNEL_B, 8),
    kA8(Channel::CHANNEL_A, 8);
const TI::PixelFormat kRgb8({}, {}, kR8, kG8, kB8);
const TI::PixelFormat kRgba8({}, {}, kR8, kG8, kB8, kA8);
const TI::PixelFormat kAbgr8Grouped({}, {0, 0x30}, kA8, kB8, kG8, kR8);
const TI::PixelFormat kArgb8Grouped({}, {0, 0x30}, kA8, kR8, kG8, kB8);
const TI::PixelFormat kBgra8({}, {}, kB8, kG8, kR8, kA8);
const TI::PixelFormat kRgb565Grouped({}, {0, 0x10}, {Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 6},
                                     {Channel::CHANNEL_B, 5});
const TI::PixelFormat kL8({}, {}, {Channel::CHANNEL_L, 8});
const TI::PixelFormat kRgba4444Grouped({}, {0, 0x10}, {Channel::CHANNEL_R, 4}, {Channel::CHANNEL_G, 4},
                                       {Channel::CHANNEL_B, 4}, {Channel::CHANNEL_A, 4});
const TI::PixelFormat kRgba5551Grouped({}, {0, 0x10}, {Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 5},
                                       {Channel::CHANNEL_B, 5}, {Channel::CHANNEL_A, 1});
// Local copies of the named block formats: benchmarks register before other files' statics exist.
const TI::PixelFormat kDxt1({TI::Compression::CMP_DXT, 1}, {}, kB8, kG8, kR8, {Channel::CHANNEL_X, 8});
const TI::PixelFormat kDxt5({TI::Compression::CMP_DXT, 5}, {}, kB8, kG8, kR8, kA8);
const TI::PixelFormat kEtc1({TI::Compression::CMP_ETC, 1}, {}, kR8, kG8, kB8);

/// A 2048 x 2048 source block of pseudo-random bytes in the given format.
/// Compressed formats get a level sized for their decoded pixels, more than their blocks need.
Vantle::TextureDataBuffer* MakeSource(TI::PixelFormat format)
{
    TI::DataInfo info;
    info.pixelFormat = format;
    info.width = kSide;
    info.height = kSide;
    Vantle::TextureDataBuffer* buffer = new Vantle::TextureDataBuffer(info);
    buffer->GenerateLayers();
    unsigned size = 0;
    u8* bytes = buffer->GetLayerWritable(0, 0, size);
    u32 state = 12345;
    for (unsigned i = 0; i < size; ++i)
    {
        state = state * 1664525u + 1013904223u;
        bytes[i] = u8(state >> 24);
    }
    return buffer;
}

void ConvertBenchmark(benchmark::State& state, TI::PixelFormat from, TI::PixelFormat to)
{
    std::unique_ptr<Vantle::TextureDataBuffer> source(MakeSource(from));
    for (auto _ : state)
    {
        TI::PixelFormat target = to;
        // Const: the read-write form of DoNotOptimize may rewrite the pointer in sanitised builds.
        Vantle::TextureSource::Data* const result = Vantle::TextureConverter::TryConvert(source.get(), target);
        benchmark::DoNotOptimize(result);
        Vantle::TextureConverter::TryConvertCleanup(result);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

/// The copy floor: a picture of `pixelBytes` bytes a pixel copied into a fresh target.
void MemcpyBenchmark(benchmark::State& state, unsigned pixelBytes)
{
    std::vector<u8> source(size_t(kPixels) * pixelBytes, 1);
    for (auto _ : state)
    {
        // A fresh target each time, as a conversion allocates its result.
        std::unique_ptr<u8[]> target(new u8[source.size()]);
        std::memcpy(target.get(), source.data(), source.size());
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

/// The plain swizzle floor: R, G, B, A to B, G, R, A byte by byte into a fresh target.
void BM_SwizzleRgbaToBgra(benchmark::State& state)
{
    std::vector<u8> source(size_t(kPixels) * 4, 1);
    for (auto _ : state)
    {
        std::unique_ptr<u8[]> target(new u8[source.size()]);
        u8 const* in = source.data();
        u8* out = target.get();
        for (unsigned i = 0; i < kPixels; ++i)
        {
            out[4 * i] = in[4 * i + 2];
            out[4 * i + 1] = in[4 * i + 1];
            out[4 * i + 2] = in[4 * i];
            out[4 * i + 3] = in[4 * i + 3];
        }
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

void BM_DxtDecode(benchmark::State& state, unsigned char version, unsigned blockBytes)
{
    size_t size = size_t(kPixels / 16) * blockBytes;
    std::vector<u8> blocks(size);
    u32 seed = 99;
    for (u8& byte : blocks)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = u8(seed >> 24);
    }
    std::vector<u8> out(size_t(kPixels) * 4);
    for (auto _ : state)
    {
        Vantle::TextureCompression::DXTC::Decompress(blocks.data(), kSide, kSide, unsigned(size), version, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

void BM_EtcDecode(benchmark::State& state)
{
    size_t size = size_t(kPixels / 16) * 8;
    std::vector<u8> blocks(size);
    u32 seed = 7;
    for (u8& byte : blocks)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = u8(seed >> 24);
    }
    std::vector<u8> out(size_t(kPixels) * 3);
    for (auto _ : state)
    {
        Vantle::TextureCompression::ETC::Decompress(blocks.data(), kSide, kSide, unsigned(size), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

BENCHMARK_CAPTURE(MemcpyBenchmark, Rgba, 4)->Unit(benchmark::kMillisecond);
// The floor of conversions from three-byte pixels (Rgb8ToL8): a copy of the source's bytes.
BENCHMARK_CAPTURE(MemcpyBenchmark, Rgb, 3)->Unit(benchmark::kMillisecond);
// Copies of the 16-bit pictures the unpacks read; their target is a four-byte picture, whose copy
// (Rgba) is the other floor they are held to.
BENCHMARK_CAPTURE(MemcpyBenchmark, Rgb16, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwizzleRgbaToBgra)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgb8ToRgba8, kRgb8, kRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgba8ToRgba4444, kRgba8, kRgba4444Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgba4444ToRgba8, kRgba4444Grouped, kRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgba8ToRgba5551, kRgba8, kRgba5551Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgba5551ToRgba8, kRgba5551Grouped, kRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgb8ToAbgr8Fast, kRgb8, kAbgr8Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Argb8ToAbgr8Fast, kArgb8Grouped, kAbgr8Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgba8ToBgra8, kRgba8, kBgra8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgba8ToRgb565, kRgba8, kRgb565Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgb565ToRgba8, kRgb565Grouped, kRgba8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Rgb8ToL8, kRgb8, kL8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Dxt1ToBgra8, kDxt1, kBgra8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Dxt5ToAbgr8, kDxt5, kAbgr8Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBenchmark, Etc1ToRgb8, kEtc1, kRgb8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxtDecode, Dxt1, 1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxtDecode, Dxt5, 5, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtcDecode)->Unit(benchmark::kMillisecond);
} // namespace TextureConversionBenchmarkLocal

int main(int argc, char** argv)
{
    using namespace TextureConversionBenchmarkLocal;
    // Every iteration allocates a picture and frees it. Left to its defaults the allocator
    // sometimes maps each one afresh and sometimes reuses the last, depending on what the
    // benchmarks before it left behind, so a conversion would time the machine's page faults
    // on some runs and not on others; the floors allocate the same way.
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Decoders of the block-compressed formats textures arrive in.
namespace TextureCompression
{

/// One 8-byte DXT1 block to 16 pixels (row by row), each the bytes blue, green, red, 0 in memory order.
void DecodeDXT1Block(unsigned char const* block, unsigned (&pixels)[16]);
/// One 16-byte DXT3 block: explicit 4-bit alpha, then a DXT1 colour block.
void DecodeDXT3Block(unsigned char const* block, unsigned (&pixels)[16]);
/// One 16-byte DXT5 block: interpolated alpha, then a DXT1 colour block.
void DecodeDXT5Block(unsigned char const* block, unsigned (&pixels)[16]);

namespace DXTC
{
/// Decodes `width` x `height` pixels of 4 bytes (blue, green, red, alpha or 0) into `dst`,
/// which holds width x height x 4 bytes. Reads at most `size` bytes of `src`; pixels of
/// blocks beyond it stay zero. Versions 1; 2 and 3; 4 and 5; others give zero pixels.
void Decompress(void const* src, unsigned width, unsigned height, unsigned size, unsigned char version, void* dst);
} // namespace DXTC

namespace ETC
{
/// Decodes ETC1 blocks into `width` x `height` pixels of 3 bytes (red, green, blue) in `dst`,
/// which holds width x height x 3 bytes. Reads at most `size` bytes of `src`; pixels of
/// blocks beyond it stay zero.
void Decompress(void const* src, unsigned width, unsigned height, unsigned size, void* dst);
/// One block, as its two big-endian words, into the RGB image `img` at (startX, startY);
/// pixels outside the image are dropped.
void decompressBlockDiffFlip(unsigned word1, unsigned word2, unsigned char* img, int width, int height, int startX,
                             int startY);
} // namespace ETC

} // namespace TextureCompression

} // namespace Vantle

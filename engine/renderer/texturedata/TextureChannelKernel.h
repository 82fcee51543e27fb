#pragma once

#include "renderer/texturedata/TextureByteShuffle.h"
#include "renderer/texturedata/TextureInfo.h"
#include "renderer/texturedata/TextureWordUnpack.h"

namespace Vantle
{

/// A dedicated pixel conversion between two raw formats of at most four bytes per pixel whose
/// channels each lie in one run of bits of the stored pixel: whole-byte channel reorders and the
/// packed 16-bit formats (565, 4444, 5551) in either direction, among others. It is chosen once
/// per conversion and gives exactly what the general per-channel path gives: every target
/// channel is a source channel cut to its top bits or widened with ones below (zero stays
/// zero), a constant (opaque alpha) or zero. Pixels are read and written in their stored byte
/// order, so grouped formats need no swapping pass.
class TextureChannelKernel
{
public:
    enum Kind : u8
    {
        KERNEL_NONE = 0,  ///< no dedicated kernel: the general path converts
        KERNEL_COPY = 1,  ///< the stored bytes are the same: a copy
        KERNEL_FIELDS = 2,   ///< channels moved, cut or widened within a 32-bit word
        KERNEL_LUMINANCE = 3 ///< one 8-bit luminance byte from three whole-byte colours
    };

    /// The kernel for `from` to `to`; KERNEL_NONE when the pair needs the general path
    /// (luminance computed from colours other than whole bytes or into more than one byte,
    /// pixels over four bytes, a channel split by the byte order, endian units that span pixels).
    static TextureChannelKernel Select(TextureInfo::PixelFormat const& from, TextureInfo::PixelFormat const& to);

    Kind GetKind() const { return m_kind; }
    bool IsAvailable() const { return m_kind != KERNEL_NONE; }
    /// True when the kernel moves whole bytes only and this processor shuffles them sixteen
    /// bytes at a time.
    bool ShufflesBytes() const { return m_shuffle.IsAvailable(); }
    /// True when the kernel unpacks 16-bit pixels into whole bytes many pixels at a time.
    bool UnpacksWords() const { return m_unpack.IsAvailable(); }

    /// Converts `pixelCount` pixels; writes exactly pixelCount x target pixel bytes. The two
    /// buffers must not overlap.
    void Run(u8 const* source, unsigned pixelCount, u8* target) const;
    /// True when source and target pixels have one size, so that RunInPlace may be used.
    bool ConvertsInPlace() const
    {
        return (m_kind == KERNEL_COPY || m_kind == KERNEL_FIELDS) && m_sourceBytes == m_targetBytes;
    }
    /// Converts `pixelCount` pixels where they lie (ConvertsInPlace must be true): pixels just
    /// written by a decoder are converted while they are still in the cache.
    void RunInPlace(u8* pixels, unsigned pixelCount) const;

    /// One target channel: ((word >> m_shiftIn) & m_mask), widened by m_widen bits (ones below
    /// unless zero), placed at m_shiftOut. Public for the kernel loops only.
    struct Term
    {
        u32 m_shiftIn = 0;
        u32 m_mask = 0;
        u32 m_widen = 0;
        u32 m_shiftOut = 0;
    };
    static const unsigned kTermCount = 4;

private:
    typedef void (*Loop)(TextureChannelKernel const& kernel, u8 const* source, unsigned pixelCount, u8* target);

    Kind m_kind = KERNEL_NONE;
    unsigned m_sourceBytes = 0;
    unsigned m_targetBytes = 0;
    Term m_terms[kTermCount];
    /// Bits set in every target pixel (opaque alpha).
    u32 m_constant = 0;
    Loop m_loop = nullptr;
    /// Runs first when available; m_loop converts the pixels it leaves.
    TextureByteShuffle m_shuffle;
    /// Runs first when available (16-bit to 4-byte pixels); m_loop converts the pixels it leaves.
    TextureWordUnpack m_unpack;

    /// Byte positions of red, green and blue in a stored pixel (luminance kernels).
    unsigned m_colourBytes[3] = {};

    /// Sets up a luminance kernel when `to` is a single 8-bit luminance byte made from 8-bit
    /// colours that each fill a byte of `from`; false otherwise.
    bool SelectLuminance(TextureInfo::PixelFormat const& from, TextureInfo::PixelFormat const& to);

    template <unsigned SourceBytes, unsigned TargetBytes, bool Widens, unsigned Terms>
    friend struct TextureChannelKernelLoop;
    template <unsigned SourceBytes>
    friend struct TextureLuminanceLoop;
};

} // namespace Vantle

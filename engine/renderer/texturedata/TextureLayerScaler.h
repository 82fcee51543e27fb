#pragma once

#include "renderer/texturedata/TextureInfo.h"

#include <array>
#include <vector>

namespace Vantle
{

/// Resamples one level of raw pixels of any layout to another size: bilinear
/// when enlarging, a box filter when narrowing rows, nearest pixel when the
/// height shrinks. Each channel is handled as a masked run of up to four bytes.
class TextureLayerScaler
{
public:
    /// Where one channel lies within the big-endian pixel.
    struct ChannelManipInfo
    {
        /// Bytes the channel touches.
        u8 byteCount = 0;
        /// First byte of the channel.
        u8 byteOffset = 0;
        /// The channel's bits within each touched byte (bit 7 most significant).
        u8 mask[4] = {0, 0, 0, 0};

        /// Fills the four channels' positions; false when a channel touches more than four bytes.
        static bool FillManipInfo(TextureInfo::ChannelDescription const (&channels)[4], ChannelManipInfo (&info)[4]);
    };

    /// Sets up one job; false when the pixels are not whole bytes or a channel is too wide.
    bool Prepare(TextureInfo::DataInfo const& source, unsigned srcWidth, unsigned srcHeight, unsigned dstWidth,
                 unsigned dstHeight);
    /// Grows the row buffers to the prepared sizes.
    void AllocBuffers();
    /// One layer: `src` holds srcWidth x srcHeight pixels, `dst` dstWidth x dstHeight.
    void Rescale(void const* src, void* dst);
    /// Resamples one source row to target-width channel values.
    void ScaleRow(void const* srcRow, unsigned (*values)[4]);
    /// Writes target-width channel values into a big-endian row through the masks.
    void WriteRow(void* dstRow, unsigned const (*values)[4]);

private:
    unsigned ReadChannel(u8 const* pixel, unsigned channel) const;
    void ScaleChannel(u8 const* row, unsigned channel, unsigned (*values)[4]) const;
    void RescaleSameHeight(u8 const* src, u8* dst);
    void RescaleTaller(u8 const* src, u8* dst);
    void RescaleShorter(u8 const* src, u8* dst) const;

    TextureInfo::DataInfo m_info;
    unsigned m_srcWidth = 0;
    unsigned m_srcHeight = 0;
    unsigned m_dstWidth = 0;
    unsigned m_dstHeight = 0;
    unsigned m_bytesPerPixel = 0;
    ChannelManipInfo m_channels[4];
    /// Three rows of target-width values: two scaled source rows and their blend.
    std::vector<std::array<unsigned, 4>> m_rowValues;
    /// One source row turned big-endian.
    std::vector<u8> m_rowBytes;
};

} // namespace Vantle

#pragma once

#include "renderer/texturedata/TextureSourceLockTracking.h"

namespace Vantle
{

/// Copies `size` bytes reversing the order of the endian groups within each
/// unit of count x size bytes, which turns stored pixels into big-endian bit
/// strings and back. A group count of 1 copies unchanged; bytes after the last
/// whole unit are not written. `dst` may equal `src`.
void SwapBetweenBigEndian(void* dst, void const* src, unsigned size, TextureInfo::NumberFormat format);

/// Bytes r, g, b to r, g, b, 255, for targetByteCount / 4 pixels.
void FastConvertRGB8toARGB8(void const* src, void* dst, int targetByteCount);
/// Swaps bytes 0 and 2 of each 4-byte pixel, for targetByteCount / 4 pixels.
void FastConvertARGB8toABGR8(void const* src, void* dst, int targetByteCount);

/// A source that yields its base's pixels in another raw pixel format, decoding
/// DXT and ETC1 blocks on the way. When the base already has the target format
/// its own block is lent out unchanged.
class TextureConverter : public TextureSourceLockTracking
{
public:
    TextureConverter(SmartPtr<TextureSource> const& base, TextureInfo::PixelFormat target);
    ~TextureConverter() override;

    /// A new block holding level 0 of every layer of `source` in `target`, or
    /// null: same format (nothing to do), a compression that cannot be decoded,
    /// a target that is not raw, a pixel size that is not whole bytes, a source
    /// without levels, or a result beyond TextureLimits (all layers together).
    static TextureSource::Data* TryConvert(TextureSource::Data const* source, TextureInfo::PixelFormat target);
    /// Destroys a block from TryConvert; null is ignored.
    static void TryConvertCleanup(TextureSource::Data const* data);

    /// Moves the change listeners to the new base and reports a format change.
    void SetBase(SmartPtr<TextureSource> const& base);
    void SetFormat(TextureInfo::PixelFormat target);
    /// The format a base of `baseFormat` converts to.
    TextureInfo::PixelFormat GetTargetFormat(TextureInfo::PixelFormat const& baseFormat) const;

    void BaseDataChanged(VantleRectangleT<int> rect);
    void BaseFormatChanged();

    u32 GetHash() override { return 0; }
    AsciiString Debug_ToString() override;

protected:
    Data const* GenerateData() override;
    void DestroyData(Data const* data) override;

private:
    SmartPtr<TextureSource> m_base;
    TextureInfo::PixelFormat m_targetFormat;
    TextureInfo::PixelFormat m_lastBaseFormat;
    TextureInfo::PixelFormat m_lastTargetFormat;
    /// The block this converter made and lends out; null while lending the base's own.
    Data const* m_convertedData = nullptr;
};

} // namespace Vantle

#pragma once

#include "core/base/Types.h"
#include "renderer/texturedata/TextureSource.h"

#include <memory>

namespace Vantle
{

/// A picture shrunk by a whole factor: one layer, one level, in one owned buffer. A picture that
/// cannot be shrunk keeps its full size and a copy of its level 0.
class DownscaledData : public TextureSource::Data
{
public:
    /// Shrinks layer 0, level 0 of `source` by `factor`; the valid region and the original size
    /// stay those of the source.
    DownscaledData(TextureSource::Data const* source, unsigned factor);
    ~DownscaledData() override = default;
    DownscaledData(DownscaledData const&) = delete;
    DownscaledData& operator=(DownscaledData const&) = delete;

    /// The buffer, whatever layer and level are asked for.
    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override;

    /// Whether the buffer holds the shrunk picture (false: the full-size copy).
    bool IsDownscaled() const { return m_downscaled; }

    /// Box filter: each output pixel is the per-channel mean, truncated, of the factor x factor
    /// source pixels it covers. False, writing nothing, for a compressed source, one below 5
    /// pixels in either direction, or one whose pixels this filter cannot split into channels or
    /// whose level 0 holds fewer bytes than its size needs. An output of no pixels is written as
    /// nothing and is a success.
    static bool DownScale(TextureSource::Data const* source, unsigned factor, unsigned char* out);
    /// Whether DownscaledData would shrink a picture of this description by the factor: it can
    /// be filtered and the result keeps at least one pixel each way.
    static bool CanDownScale(TextureInfo::DataInfo const& info, unsigned factor);

private:
    std::unique_ptr<u8[]> m_bytes;
    unsigned m_size = 0;
    bool m_downscaled = false;
};

} // namespace Vantle

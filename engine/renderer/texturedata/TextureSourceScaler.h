#pragma once

#include "renderer/texturedata/TextureResizeTransform.h"

namespace Vantle
{

/// Resamples its base's picture to another size with TextureLayerScaler
/// (validRegion and original size unchanged). A base that
/// already has the target size is passed through.
class TextureSourceScaler : public TextureResizeTransform
{
public:
    TextureSourceScaler(SmartPtr<TextureSource> const& base, ResizeMethod method);

protected:
    bool FillResized(Data const* raw, TextureDataBuffer& result) override;
};

} // namespace Vantle

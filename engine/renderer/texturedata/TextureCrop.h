#pragma once

#include "renderer/texturedata/TextureResizeTransform.h"

namespace Vantle
{

/// Places its base's picture in the top-left corner of a buffer of another size
/// (cut or padded with zeros on the right and at the bottom). A base that
/// already has the target size is passed through.
class TextureCrop : public TextureResizeTransform
{
public:
    TextureCrop(SmartPtr<TextureSource> const& base, ResizeMethod method);

protected:
    bool FillResized(Data const* raw, TextureDataBuffer& result) override;
};

} // namespace Vantle

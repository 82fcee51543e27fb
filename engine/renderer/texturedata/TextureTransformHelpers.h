#pragma once

#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

/// Steps shared by the crop and scale transforms.
namespace TextureTransformHelpers
{

/// Resize methods of both transforms (same values as their ResizeMethod enums).
enum ResizeRule : unsigned
{
    RESIZE_RULE_NEXT_POW2 = 0,
    RESIZE_RULE_PREVIOUS_POW2 = 1,
    RESIZE_RULE_EXPLICIT = 2,
};

/// The size a block of width x height is resized to; false when it does not fit 16 bits.
bool GetTargetSize(unsigned rule, unsigned width, unsigned height, unsigned explicitWidth, unsigned explicitHeight,
                   unsigned& targetWidth, unsigned& targetHeight);

/// `block` itself when raw; else a decoded block of the same channels, held by `rawLock`
/// through a converter over `base`. Null when it cannot be decoded or its pixels are
/// not whole bytes.
TextureSource::Data const* LockRaw(SmartPtr<TextureSource> const& base, TextureSource::Data const* block,
                                   TextureSource::AutoLock& rawLock);

} // namespace TextureTransformHelpers

} // namespace Vantle

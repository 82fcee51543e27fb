#pragma once

#include "core/text/AsciiString.h"
#include "renderer/Texture.h"

namespace Vantle
{
namespace QuoinUI
{

/// The key of the UI manager's texture cache: one file loaded with different flags is two entries.
struct UITextureLoadParams
{
    /// Normalised.
    AsciiString m_path;
    Texture::Pow2RescaleMethod m_method = Texture::POW2_PAD;
    /// Handed to `Texture2D::Load`.
    bool m_first = false;
    bool m_wrap = false;

    /// By rescale method, then the first flag, then the wrap flag (false first), then the path
    /// ignoring case.
    bool operator<(UITextureLoadParams const& other) const
    {
        if (m_method != other.m_method)
            return m_method < other.m_method;
        if (m_first != other.m_first)
            return !m_first;
        if (m_wrap != other.m_wrap)
            return !m_wrap;
        return m_path.CompareI(other.m_path) < 0;
    }
};

} // namespace QuoinUI
} // namespace Vantle

#pragma once

#include "core/math/Colour.h"
#include "renderer/2D/VertBatchBuffer.h"

namespace Vantle
{

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
} // namespace Clipping
} // namespace QuoinUI

/// The vertex fan of a UI convex hull in one colour, rebuilt when its owner says the hull or the
/// colour changed.
class UIVertexBufferHandler
{
public:
    UIVertexBufferHandler();

    /// Fills the buffer with the hull's vertices, last first, each colour channel multiplied by
    /// the colour's channel / 255; empty when the hull is not valid or the colour is fully
    /// transparent. Either way no update is needed afterwards.
    void UpdateFromHull(const QuoinUI::Clipping::UIConvexHull& hull, const Colour& colour);

    const VertBatchBuffer& GetBuffer() const { return m_buffer; }
    /// Set by the owner when the hull or the colour changed.
    bool IsUpdateNeeded() const { return m_updateNeeded != 0; }
    void SetUpdateNeeded(bool needed) { m_updateNeeded = needed ? 1 : 0; }

private:
    VertBatchBuffer m_buffer;
    int m_updateNeeded;
};

} // namespace Vantle

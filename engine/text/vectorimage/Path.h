#pragma once

#include "text/vectorimage/BasicRenderable.h"
#include "text/vectorimage/PathCommandQueue.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// A general path of moves, lines, curves and arcs.
class Path : public BasicRenderable
{
public:
    explicit Path(Document* document) : BasicRenderable(document) {}

    /// The reader fills the path through this.
    PathCommandQueue& GetCommands() { return m_commands; }
    PathCommandQueue const& GetCommands() const { return m_commands; }

    VantleRectangleT<float> GetBounds() const override { return m_commands.GetBounds(); }
    bool IsOfType(int type) const override { return type == RENDERABLETYPE_PATH; }
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;

private:
    PathCommandQueue m_commands;
};

} // namespace VectorImageDOM
} // namespace Vantle

#pragma once

#include "core/math/Vector2.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

namespace Vantle
{

/// A regular grid over the component's rectangle with the texture stretched across it, whose
/// points an expanding ring pushes outwards: a shock-wave ripple that grows from a fixed point
/// and starts again every few seconds.
class ComponentDistortionMesh : public ComponentTriangleList
{
public:
    /// The ripple: a ring of the given width whose radius grows at the given speed.
    struct DistortionSource
    {
        _Vector2<float> m_centre = _Vector2<float>(0.5f, 0.5f);
        /// Growth of the radius, units per second.
        float m_speed = 250.0f;
        /// Twice the largest displacement.
        float m_amplitude = 15.0f;
        /// Seconds after which the ring starts again.
        float m_lifetime = 5.0f;
        float m_width = 200.0f;
        float m_age = 0.0f;
        float m_radius = 0.0f;
    };

    /// The type record "ComponentDistortionMesh" (parent ComponentTriangleList).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentDistortionMesh();
    ~ComponentDistortionMesh() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Ages the ripple and marks the grid for rebuilding.
    void Update(float seconds) override;
    /// The grid's cells, two triangles each, every point off the left edge displaced.
    void AddTriangles(TriangleList& triangles) override;
    using ComponentTriangleList::AddTriangles;

    /// Moves the vertex's x and y away from the centre when it lies within the ring.
    void ProcessDistortion(DistortionSource const& source, VertBatchVertex& vertex) const;

    DistortionSource& GetDistortionSource() { return m_source; }

private:
    PropertyMember<unsigned int> m_gridColumns;
    PropertyMember<unsigned int> m_gridRows;
    DistortionSource m_source;
};

/// Makes distortion meshes.
class ComponentDistortionMesh::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentDistortionMesh") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentDistortionMesh::GetTypeInfoStatic(); }
};

} // namespace Vantle

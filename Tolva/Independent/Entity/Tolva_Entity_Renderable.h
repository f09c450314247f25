#pragma once
// Tolva_Entity_Renderable: the renderable client entity. So far: its current
// world position, the table of live renderables and the frame steps over the
// renderable hierarchy (empty until the entity model is built).
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Tolva_Entity_Renderable : public Tolva_Entity
{
public:
    using Tolva_Entity::Tolva_Entity;

    // The entity's current (interpolated) world position.
    Tolva_Vector_3 const& GetCurrentPosition() const { return m_xCurrentPosition; }
    void SetCurrentPosition(Tolva_Vector_3 const& xPosition) { m_xCurrentPosition = xPosition; }

    static Tolva_EntityHashTable<Tolva_Entity_Renderable> s_xList;

    // Frame steps; empty until the entity model is built.
    static void UpdateRenderableBVH() {}
    static void FinishedWithRenderableBVH() {}

private:
    Tolva_Vector_3 m_xCurrentPosition{};
};

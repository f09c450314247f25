#pragma once
// Tolva_PhysicalObject_WorldObjects: the entity system's default answers
// about world objects (radial force, line of sight): the physical objects
// answer for themselves, and a server container gives its position from
// physics (the container's position); the other container questions and
// impulse blueprints keep the base answers (none).
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"

class Tolva_PhysicalObject_WorldObjects : public Tolva_Entity_WorldObjects
{
public:
    bool FindServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition) override;
    bool FindClientPhysicalObject(unsigned int uGuid, Tolva_Bounding_Box* pxLineOfSightBox) override;
    bool GetEntityPositionFromPhysics(unsigned int uGuid, Tolva_Vector_3& rxPosition) override;
    void PushPhysicalObject(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xOffset,
                            ApplyForceMsg_ImpulseData const& rxData, unsigned int uSourceGuid) override;
    // Active objects that are not destroyed, in guid order, with the guid
    // they are linked to.
    void ForEachActiveServerPhysicalObject(void (*pfnVisit)(void* pContext, unsigned int uGuid, unsigned int uLinkedGuid),
                                           void* pContext) override;
    bool ServerPhysicalObjectLOSTest(unsigned int uGuid, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
};

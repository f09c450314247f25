#pragma once
// Tolva_PhysicalObject_WorldObjects: the entity system's default answers
// about world objects (radial force, line of sight): the physical objects
// and the server containers answer for themselves (a container's position
// from physics is the container's position; a push is its radial damage).
// Impulse blueprints keep the base answer, so the blueprint system fills
// them.
//
// Threads: main thread; ForEachLOSEntity also from the workers of a threaded
// update.
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"

class Tolva_PhysicalObject_WorldObjects : public Tolva_Entity_WorldObjects
{
public:
    bool FindServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition) override;
    bool FindClientPhysicalObject(unsigned int uGuid, Tolva_Bounding_Box* pxLineOfSightBox) override;
    bool IsServerContainer(unsigned int uGuid) override;
    bool GetEntityPositionFromPhysics(unsigned int uGuid, Tolva_Vector_3& rxPosition) override;
    void PushPhysicalObject(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xOffset,
                            ApplyForceMsg_ImpulseData const& rxData, unsigned int uSourceGuid) override;
    void PushContainer(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xDirection, Tolva_Vector_3 const& xOffset,
                       ApplyForceMsg_ImpulseData const& rxData, unsigned int uSourceGuid, int iBodyHandle) override;
    // Active objects that are not destroyed, in guid order, with the guid
    // they are linked to.
    void ForEachActiveServerPhysicalObject(void (*pfnVisit)(void* pContext, unsigned int uGuid, unsigned int uLinkedGuid),
                                           void* pContext) override;
    bool ServerPhysicalObjectLOSTest(unsigned int uGuid, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    // The active objects that are not destroyed, in guid order. The order is
    // kept from walk to walk and gathered again only once objects were added
    // or removed; walks may run on several threads at once.
    void ForEachLOSEntity(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&), void* pContext) override;
    // The same walk passing over the objects of the classes pfnWanted
    // refuses without reading them (their class is kept with the order).
    void ForEachLOSEntityOfClasses(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&),
                                   bool (*pfnWanted)(void* pContext, unsigned short usClassId), void* pContext) override;

    // How many times the kept order was gathered and kept.
    static unsigned int GetLOSOrderBuilds();
    // Drops the kept order and its count.
    static void Test_Reset();
};

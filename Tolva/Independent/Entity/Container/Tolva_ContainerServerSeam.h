#pragma once
// What container parts and container events ask of the server half of a
// container (the server container entity, its instance tree and the server
// physical objects). The server half installs these when it starts; each
// unset entry makes the step that needs it do nothing, as a missing entity
// would. Tests install recording fakes.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Container_InputState;
class Tolva_ServerContainerInstance_Collection;
class Tolva_ServerEntity_Container;
class ApplyForceMsg_ImpulseData;

struct Tolva_ContainerServerSeam
{
    // Per input of the server collection with the unique id under the root,
    // the damage-overridden state at its health percentage; false when there
    // is no such instance or it is not a collection.
    bool (*m_pfnGetDamageOverrideStates)(Tolva_ServerContainerInstance_Collection* pxRoot, unsigned int uUniqueID,
                                         std::vector<unsigned int>& rxStates) = nullptr;
    // The unique id of the instance with the container hash under the
    // collection with the unique id, and its classification; false when
    // either is missing.
    bool (*m_pfnFindFromHash)(Tolva_ServerContainerInstance_Collection* pxRoot, unsigned int uCollectionID, unsigned int uHash,
                              unsigned int& ruUniqueID, unsigned int& ruClassification) = nullptr;
    // The number of inputs of the collection with the unique id; 0 when it
    // is missing or not a collection.
    unsigned int (*m_pfnGetNumInputs)(Tolva_ServerContainerInstance_Collection* pxRoot, unsigned int uUniqueID) = nullptr;

    Tolva_Vector_3 (*m_pfnGetPosition)(Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID) = nullptr;
    void (*m_pfnApplyDamage)(Tolva_ServerEntity_Container* pxEntity, float fDamage, Tolva_Vector_3 const& rxPosition, unsigned int uUniqueID,
                             bool bFlag) = nullptr;
    void (*m_pfnRestoreHealth)(Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID, bool bOption1, bool bOption2) = nullptr;
    void (*m_pfnOverrideInputState)(Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID, Tolva_Container_InputState const& rxState,
                                    bool bOverride) = nullptr;
    void (*m_pfnSendMessagesForEvent)(Tolva_ServerEntity_Container* pxEntity, int iEventIndex) = nullptr;

    // The server container of a guid (destroyed ones are not found).
    Tolva_ServerEntity_Container* (*m_pfnFindContainer)(unsigned int uGuid) = nullptr;
    // A linear push of a force part on one of the container's bodies: the
    // receiver computes the impulse from the impulse data and the distance
    // between the source and the body.
    void (*m_pfnContainerLinearImpulse)(Tolva_ServerEntity_Container* pxEntity, Tolva_Vector_3 const& rxSource,
                                        ApplyForceMsg_ImpulseData const& rxData, int iBodyHandle) = nullptr;
    // The relative positions and joint orientations of a two-body constraint
    // part's bodies as the server instance with the unique id holds them;
    // false when that instance is missing or not a two-body constraint.
    bool (*m_pfnGetConstraintRelativePosOri)(Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID, Tolva_Vector_3& rxPositionA,
                                             Tolva_Vector_3& rxPositionB, Tolva_Quat& rxOrientationA, Tolva_Quat& rxOrientationB) = nullptr;

    static Tolva_ContainerServerSeam& Get()
    {
        static Tolva_ContainerServerSeam ls_xSeam;
        return ls_xSeam;
    }
    static void Test_Reset() { Get() = Tolva_ContainerServerSeam(); }
};

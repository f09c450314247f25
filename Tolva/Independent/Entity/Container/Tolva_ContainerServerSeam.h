#pragma once
// What container parts and container events ask of the server container
// entity (the server instance tree they use directly). The server entity
// installs these; each unset entry makes the step that needs it do nothing,
// as a missing entity would. Tests install recording fakes.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Container_InputState;
class Tolva_ServerEntity_Container;
class ApplyForceMsg_ImpulseData;

struct Tolva_ContainerServerSeam
{
    // The server container entity's operations.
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

#pragma once
// ZT_Message_Actor_ClientUpdate: the payload of an actor's entity client
// update (message 168, entity classes 0x8001 and 0x8002; 276 bytes, 58
// field slots): the physical-object part, then the actor's 47 fields,
// registered with the replicated-message type so that only changed fields
// travel. Directions keep all three components in the record, but only x
// and y (facing: x and z) are fields: the sign of each z rides in a state
// bit and the receiver rebuilds z (RestoreDirection). The behaviour
// dressing parameter is not a field: it reaches a client half only when the
// record is delivered whole inside the process.
//
// Acquiring timers: one (timer, vision-timer type) pair per player slot 0
// to 3; type 4 means none.
//
// Threads: main thread (registration, filling, reading).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstddef>

class Tolva_NetMsg;
class ZT_ServerEntity_Actor;

struct ZT_Message_Actor_ClientUpdate
{
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuPayloadBytes = 276;
    static constexpr unsigned int kuFieldSlots = 58;
    static constexpr unsigned int kuActorFields = 47;
    static constexpr unsigned int kuPlayerSlots = 4;
    static constexpr unsigned int kuNoTimerType = 4;
    static constexpr unsigned int kuNoGuid = 999;

    // State bits A.
    static constexpr unsigned int kuA_IsPlayer = 1u << 0;
    static constexpr unsigned int kuA_AimZNotNegative = 1u << 1;
    static constexpr unsigned int kuA_MovementZNotNegative = 1u << 2;
    static constexpr unsigned int kuA_StanceShift = 5;               // 3 bits
    static constexpr unsigned int kuA_CouldSeeShift = 21;            // AI: 4 bits, one per player slot
    static constexpr unsigned int kuA_TraversalShift = 27;           // 5 bits
    // State bits C.
    static constexpr unsigned int kuC_CameraZNotNegative = 1u << 0;

    struct AcquiringTimer
    {
        float fTimer = 0.0f;
        unsigned int uType = kuNoTimerType;
    };

    ZT_Message_ActorPhysicalObject_ClientUpdate m_xPhysicalObject;   //   0
    Tolva_Vector_3 m_xAimDirection;                                  //  64
    Tolva_Vector_3 m_xCameraDirection;                               //  76
    Tolva_Vector_3 m_xMovementDirection;                             //  88
    Tolva_Vector_3 m_xFacingDirection;                               // 100
    unsigned int m_uMovementSpeed = 0;                               // 112
    unsigned int m_uCoverState = 0;
    unsigned int m_uDressingAnimation = 0;
    unsigned int m_uAimMoveVariant = 0;
    float m_fAimMoveAngle = 0.0f;                                    // 128
    float m_fSlopeOrPitch = 0.5f;
    unsigned int m_uStateBitsA = 0;                                  // 136
    unsigned int m_uStateBitsB = 0;
    unsigned int m_uStateBitsC = 0;
    unsigned int m_uDesignerFlags = 0;
    unsigned char m_ucControlBits = 0;                               // 152
    unsigned char m_ucVariation = 0;
    unsigned char m_ucLastKnownPositionState = 0;
    unsigned char m_ucReserved = 0;
    float m_fCommandTime = 0.0f;                                     // 156
    unsigned int m_uPlayerInfoGuid = 0;
    unsigned int m_uAlertState = 0;
    AcquiringTimer m_axAcquiringTimers[kuPlayerSlots];               // 168
    float m_fFlagPickUpTime = 0.0f;                                  // 200
    float m_fLightScale = 1.0f;
    float m_fLowVisibilityScale = 1.0f;
    float m_fAwareness = 0.0f;
    unsigned int m_uBestThreatGuid = kuNoGuid;                       // 216
    float m_fBleedOutEndTime = 0.0f;
    float m_fReviveEndTime = 0.0f;
    unsigned int m_uReviveVariation = 0;
    unsigned int m_uReviverGuid = kuNoGuid;                          // 232
    unsigned int m_uHeadLookState = 0;
    Tolva_Vector_3 m_xHeadLookDirection;                             // 240
    ZT_Equipment_SyncData m_xSyncData;                               // 252
    float m_fDressingParameter = 0.0f;                               // 268 (not a field)
    unsigned int m_uReserved = 0;                                    // 272

    // Makes the replicated type of (168, sub-id) and registers every field;
    // any other message id registers nothing and answers false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usSubID);
    // The physical-object part's fields, then the actor's; false when the
    // type refused one.
    static bool RegisterFields(Tolva_NetMsg* pxType);

    // Clamps the timer to [0, 1] and stores (timer, type) in the slot of the
    // player guid; guid 999 sets all four slots, a guid whose slot is not 0
    // to 3 changes nothing.
    void SetPlayerAcquiringTimer(float fTimer, unsigned int uPlayerGuid, unsigned int uType);
    // The pair of the guid's slot; (0, 4) when the slot is not 0 to 3.
    AcquiringTimer GetPlayerAcquiringTimer(unsigned int uPlayerGuid) const;

    // Every field from the server actor: the physical-object part, the
    // actor's own state, then the AI branch (an AI whose brain has its
    // knowledge) or the other actors' branch.
    void FillActor(ZT_ServerEntity_Actor const& rxActor);
    // A pitch wrapped to [-pi, pi), clamped to the limit and mapped to [0, 1].
    static constexpr float kfPitchLimit = 0.6632251f;
    static float MapPitch(float fPitch);

    // A unit direction from its x and y and the sign of its z.
    static Tolva_Vector_3 RestoreDirection(float fX, float fY, bool bZNotNegative);
    // The stance and traversal state carried by state bits A.
    unsigned int GetStance() const { return (m_uStateBitsA >> kuA_StanceShift) & 7u; }
    unsigned int GetTraversalState() const { return (m_uStateBitsA >> kuA_TraversalShift) & 31u; }
};
static_assert(sizeof(ZT_Message_Actor_ClientUpdate) == ZT_Message_Actor_ClientUpdate::kuPayloadBytes, "the actor update is 276 bytes");
static_assert(offsetof(ZT_Message_Actor_ClientUpdate, m_xAimDirection) == 64 &&
              offsetof(ZT_Message_Actor_ClientUpdate, m_ucControlBits) == 152 &&
              offsetof(ZT_Message_Actor_ClientUpdate, m_axAcquiringTimers) == 168 &&
              offsetof(ZT_Message_Actor_ClientUpdate, m_xSyncData) == 252,
              "the actor update's layout is the replicated type's");

#pragma once
// The game's layer sequence data: one record per kind of context move
// (codes 128-141), carried by a start-sequence message and made again on
// every machine by ZT_Animation_Layer_SequenceManager::CreateSequenceData.
// A record sets properties on its owner's client actor as the sequence
// starts (SetEarlyProperties), aims the position and orientation
// interpolators that carry the actor into place (SetInterpolationParams)
// and, for some kinds, cleans up at the finish.
//
// Stream form: the engine base's part (PosAndDir: two version bytes, the
// position, the direction; Base: one version byte), then per level of the
// hierarchy the record's own version byte and its fields. Reading accepts
// the older versions listed with each record and refuses, with a console
// line, a version newer than the one written, a form cut short, a value
// that is not finite and a movement speed past 4 (the reader then makes no
// record).
//
// What the records ask of the actor goes through ZT_AnimLayer_SequenceNeighbours.
//
// Threads: a record belongs to one sequence manager; its thread only.
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <cstdint>

class Tolva_RecordReader;
class ZT_Animation_Layer_SequenceManager;
class ZT_ClientEntity_Actor;

// Type codes of the game's records.
enum ZT_AnimLayer_SequenceDataType : unsigned int
{
    ZT_SEQUENCEDATA_CONTEXTSEQUENCE = 128,
    ZT_SEQUENCEDATA_MOVEMENTTRANSITION = 129,
    ZT_SEQUENCEDATA_CONTEXTSEQUENCE_DROP = 130,
    ZT_SEQUENCEDATA_AIBEHAVIOURDRESSING = 131,
    ZT_SEQUENCEDATA_CONTEXTSEQUENCE_LADDER = 132,
    ZT_SEQUENCEDATA_VEHICLEPASSENGER = 133,
    ZT_SEQUENCEDATA_CONTEXTSEQUENCE_AIMINGMOVE = 134,
    ZT_SEQUENCEDATA_EMERGE = 135,
    ZT_SEQUENCEDATA_MELEE = 136,
    ZT_SEQUENCEDATA_OBSTACLETRAVERSAL = 137,
    ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_LADDER = 138,
    ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_MELEE = 139,
    ZT_SEQUENCEDATA_OBJECTINTERACT = 140,
    ZT_SEQUENCEDATA_CARRYBODY = 141,
};

namespace ZT_AnimLayer_SequenceData
{
constexpr unsigned int kuNoGuid = 999;
// ZT_MovementSpeed: 0 idle .. 3 fast; 4 in a record leaves the actor's speed alone.
constexpr uint8_t kuSpeedUnchanged = 4;
// The blueprint type of context-move offsets.
unsigned int ContextMovesType();
// The standard matrix-to-quaternion conversion, normalised; false for a
// matrix that is not finite or too far from a rotation to give a direction.
bool QuatFromMatrix(Tolva_Matrix_3x3 const& rxMatrix, Tolva_Quat& rxOut);
// The orientation facing along the direction flattened to the horizontal
// plane (the identity for a vertical or zero direction).
Tolva_Quat FacingOf(Tolva_Vector_3 const& rxDirection);
}   // namespace ZT_AnimLayer_SequenceData

// ---------------------------------------------------------------------------
// Position-and-direction records.

class ZT_AnimLayer_SequenceData_ContextSequence : public Tolva_AnimLayer_SequenceData_PosAndDir
{
public:
    static constexpr uint8_t kuVersion = 0;
    explicit ZT_AnimLayer_SequenceData_ContextSequence(unsigned int uType = ZT_SEQUENCEDATA_CONTEXTSEQUENCE)
        : Tolva_AnimLayer_SequenceData_PosAndDir(uType)
    {
    }
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    unsigned int m_uContextMoveBlueprint = 0;

protected:
    // The four offsets of the context-move blueprint (forward, side, back,
    // height); false without the blueprint.
    bool ReadOffsets(float& rfForward, float& rfSide, float& rfBack, float& rfHeight) const;
    // The target: P + side * s - (back - forward) * d, raised by the height.
    Tolva_Vector_3 TargetFrom(Tolva_Vector_3 const& rxP, float fForward, float fSide, float fBack, float fHeight) const;
};

class ZT_AnimLayer_SequenceData_ContextSequence_Drop : public ZT_AnimLayer_SequenceData_ContextSequence
{
public:
    ZT_AnimLayer_SequenceData_ContextSequence_Drop() : ZT_AnimLayer_SequenceData_ContextSequence(ZT_SEQUENCEDATA_CONTEXTSEQUENCE_DROP) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;

    bool m_bDrop = true;
};

class ZT_AnimLayer_SequenceData_ContextSequence_Ladder : public ZT_AnimLayer_SequenceData_ContextSequence
{
public:
    ZT_AnimLayer_SequenceData_ContextSequence_Ladder() : ZT_AnimLayer_SequenceData_ContextSequence(ZT_SEQUENCEDATA_CONTEXTSEQUENCE_LADDER) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;

    bool m_bLadder = false;
    int m_iLadderType = 0;   // ZT_LADDER_TYPE
    int m_iLadderValue = 1;
};

class ZT_AnimLayer_SequenceData_ContextSequence_AimingMove : public ZT_AnimLayer_SequenceData_ContextSequence
{
public:
    // The blueprint of the side-step distances and its parameters.
    static constexpr unsigned int kuSideStepBlueprint = 0x5D66D584u;
    static constexpr unsigned int kuSidestepDistanceLeft = 0x4B7FAD9Fu;
    static constexpr unsigned int kuSidestepDistanceRight = 0x24CC6784u;
    static constexpr unsigned int kuSidestep3DistanceLeft = 0x89EFE136u;
    static constexpr unsigned int kuSidestep3DistanceRight = 0xED00DB5Bu;
    static constexpr float kfDefaultLeft = 0.992f;
    static constexpr float kfDefaultRight = 0.422f;

    ZT_AnimLayer_SequenceData_ContextSequence_AimingMove() : ZT_AnimLayer_SequenceData_ContextSequence(ZT_SEQUENCEDATA_CONTEXTSEQUENCE_AIMINGMOVE) {}
    // The server actor's aim move: its kind and the actor it targets.
    ZT_AnimLayer_SequenceData_ContextSequence_AimingMove(unsigned int uMoveType, unsigned int uActorGuid)
        : ZT_AnimLayer_SequenceData_ContextSequence(ZT_SEQUENCEDATA_CONTEXTSEQUENCE_AIMINGMOVE),
          m_uMoveType(uMoveType & 0xFFu),
          m_uActorGuid(uActorGuid)
    {
    }
    void SetInterpolationParams(Tolva_Vector_3 const& rxTarget, Tolva_Vector_3 const& rxSideStep, unsigned int uSideStepType, float fSide)
    {
        m_xTargetPosition = rxTarget;
        m_xSideStep = rxSideStep;
        m_uSideStepType = uSideStepType & 0xFFu;
        m_fSide = fSide;
    }
    // The turn into a cover point the server actor's brain knows: kept with
    // the record on the machine that made it (not in the stream form).
    void SetCoverInterpolation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uKind, float fAngle)
    {
        m_bCoverInterpolation = true;
        m_xCoverPosition = rxPosition;
        m_xCoverOrientation = rxOrientation;
        m_uInterpolationKind = uKind;
        m_fAngle = fAngle;
    }
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void Finish(unsigned int uOwnerGuid) override;
    void OnExitAnimState(unsigned int uOwnerGuid) override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    unsigned int m_uMoveType = 0;     // the aim move kind (a byte)
    unsigned int m_uActorGuid = 999;  // the target actor
    Tolva_Vector_3 m_xTargetPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xSideStep{0.0f, 0.0f, 0.0f};
    unsigned int m_uSideStepType = 0;   // ZT_ACTOR_AIM_MOVE_SIDESTEP_TYPE (a byte)
    float m_fSide = 0.0f;               // negative for left
    bool m_bCoverInterpolation = false;
    Tolva_Vector_3 m_xCoverPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xCoverOrientation;
    unsigned int m_uInterpolationKind = 0;
    float m_fAngle = 0.0f;
};

class ZT_AnimLayer_SequenceData_ObjectInteract : public ZT_AnimLayer_SequenceData_ContextSequence
{
public:
    ZT_AnimLayer_SequenceData_ObjectInteract() : ZT_AnimLayer_SequenceData_ContextSequence(ZT_SEQUENCEDATA_OBJECTINTERACT) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    int m_iInteractionKind = 0;
    unsigned int m_uObjectGuid = 999;
};

class ZT_AnimLayer_SequenceData_Emerge : public Tolva_AnimLayer_SequenceData_PosAndDir
{
public:
    ZT_AnimLayer_SequenceData_Emerge() : Tolva_AnimLayer_SequenceData_PosAndDir(ZT_SEQUENCEDATA_EMERGE) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    int m_iAimingState = 0;   // ZT_EAIMINGSTATE
};

class ZT_AnimLayer_SequenceData_Melee : public Tolva_AnimLayer_SequenceData_PosAndDir
{
public:
    ZT_AnimLayer_SequenceData_Melee() : Tolva_AnimLayer_SequenceData_PosAndDir(ZT_SEQUENCEDATA_MELEE) {}
    void SetMeleeParams(int iVariant, int iType, bool bFlag)
    {
        m_iMeleeVariant = iVariant;
        m_iMeleeType = iType;
        m_bMeleeFlag = bFlag;
    }
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    int m_iMeleeType = 2;      // ZT_ACTOR_MELEE_TYPE
    int m_iMeleeVariant = 0;   // ZT_ACTOR_MELEE_VARIANT
    bool m_bMeleeFlag = false;
};

class ZT_AnimLayer_SequenceData_CarryBody : public Tolva_AnimLayer_SequenceData_PosAndDir
{
public:
    static constexpr uint8_t kuVersion = 2;
    ZT_AnimLayer_SequenceData_CarryBody() : Tolva_AnimLayer_SequenceData_PosAndDir(ZT_SEQUENCEDATA_CARRYBODY) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    bool m_abFlags[8] = {};
    int m_iCarryValue = 2;
    unsigned int m_uBodyGuid = 999;
};

class ZT_AnimLayer_SequenceData_ObstacleTraversal : public Tolva_AnimLayer_SequenceData_PosAndDir
{
public:
    static constexpr uint8_t kuVersion = 1;
    explicit ZT_AnimLayer_SequenceData_ObstacleTraversal(unsigned int uType = ZT_SEQUENCEDATA_OBSTACLETRAVERSAL)
        : Tolva_AnimLayer_SequenceData_PosAndDir(uType)
    {
    }
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;
    // A traversal chaining into the next: the early properties again and the
    // record's pose as the manager's pending target.
    virtual void OnTraversalContinuation(unsigned int uOwnerGuid, ZT_Animation_Layer_SequenceManager* pxManager) const;

    uint8_t m_uTraversalState = 0;   // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
    unsigned int m_uAttractorID = 0;   // 0: none
    uint8_t m_uMovementSpeed = ZT_AnimLayer_SequenceData::kuSpeedUnchanged;

protected:
    void ApplyTraversalProperties(unsigned int uOwnerGuid) const;
};

class ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder : public ZT_AnimLayer_SequenceData_ObstacleTraversal
{
public:
    ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder() : ZT_AnimLayer_SequenceData_ObstacleTraversal(ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_LADDER) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    void OnTraversalContinuation(unsigned int uOwnerGuid, ZT_Animation_Layer_SequenceManager* pxManager) const override;

    unsigned int m_auLadderWords[2] = {0, 0};
    int m_iLadderType = 0;
};

class ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee : public ZT_AnimLayer_SequenceData_ObstacleTraversal
{
public:
    explicit ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee(int iMeleeType = 7)
        : ZT_AnimLayer_SequenceData_ObstacleTraversal(ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_MELEE), m_iMeleeType(iMeleeType)
    {
    }
    void SetMeleeParams(int iVariant, int iType, bool bFlag)
    {
        m_iMeleeVariant = iVariant;
        m_iMeleeType = iType;
        m_bMeleeFlag = bFlag;
    }
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    void OnTraversalContinuation(unsigned int uOwnerGuid, ZT_Animation_Layer_SequenceManager* pxManager) const override;

    int m_iMeleeType = 7;
    int m_iMeleeVariant = 0;
    bool m_bMeleeFlag = false;
    unsigned int m_uPartnerGuid = 999;
};

// ---------------------------------------------------------------------------
// Records on the engine base.

class ZT_AnimLayer_SequenceData_MovementTransition : public Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr uint8_t kuVersion = 2;
    ZT_AnimLayer_SequenceData_MovementTransition() : Tolva_AnimLayer_SequenceData_Base(ZT_SEQUENCEDATA_MOVEMENTTRANSITION) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void Finish(unsigned int uOwnerGuid) override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration) override;

    Tolva_Quat m_xFinalOrientation;
    Tolva_Vector_3 m_xFinalPosition{0.0f, 0.0f, 0.0f};
    float m_fTransitionValue = 0.0f;
    uint8_t m_uMovementSpeed = ZT_AnimLayer_SequenceData::kuSpeedUnchanged;
    bool m_bTransitionFlag = false;
    bool m_bSecondTransitionFlag = false;
};

class ZT_AnimLayer_SequenceData_AIBehaviourDressing : public Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr unsigned int kuType = ZT_SEQUENCEDATA_AIBEHAVIOURDRESSING;
    static constexpr uint8_t kuVersion = 1;
    // The dressing animation that also sets the actor's dressing flag.
    static constexpr int kiFlaggedAnimation = 15;
    ZT_AnimLayer_SequenceData_AIBehaviourDressing() : Tolva_AnimLayer_SequenceData_Base(kuType) {}
    ZT_AnimLayer_SequenceData_AIBehaviourDressing(int iAnimation, float fValue)
        : Tolva_AnimLayer_SequenceData_Base(kuType), m_iAnimation(iAnimation & 0xFF), m_fValue(fValue)
    {
    }
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;

    int m_iAnimation = 0;   // ZT_AI_BEHAVIOUR_DRESSING_ANIMATION (a byte)
    float m_fValue = 0.0f;
};

class ZT_AnimLayer_SequenceData_VehiclePassenger : public Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr uint8_t kuVersion = 1;
    ZT_AnimLayer_SequenceData_VehiclePassenger() : Tolva_AnimLayer_SequenceData_Base(ZT_SEQUENCEDATA_VEHICLEPASSENGER) {}
    void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const override;
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;
    // The actor's passenger word with the two fields in its low 12 bits.
    static unsigned int MergePassengerWord(unsigned int uWord, uint8_t uFirst, uint8_t uSecond)
    {
        return (uWord & ~0xFFFu) | (uFirst & 63u) | (static_cast<unsigned int>(uSecond & 63u) << 6);
    }

    uint8_t m_uFirstField = 255;
    uint8_t m_uSecondField = 255;
    unsigned int m_uVehicleGuid = 999;
};

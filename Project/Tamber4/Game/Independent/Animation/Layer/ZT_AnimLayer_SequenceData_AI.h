#pragma once
// The sequence data the AI's requests to an actor's layers carry (message
// 230 through the brains' queue): a context sequence (kind 128: where, which
// way and its value), a behaviour dressing (kind 131: the animation and its
// value) and an aiming move (kind 134: the move, the actor and, at a cover
// point, where and how to turn into it). The layer
// sequences that play them, and their stream forms, come with the game's
// animation layer.
//
// Threads: made on the thread that asks, owned by the queued record until
// the main thread's flush takes or frees it.
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class ZT_AnimLayer_SequenceData_ContextSequence : public Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr unsigned int kuType = 128;
    ZT_AnimLayer_SequenceData_ContextSequence(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, unsigned int uValue)
        : Tolva_AnimLayer_SequenceData_Base(kuType), m_xPosition(rxPosition), m_xDirection(rxDirection), m_uValue(uValue)
    {
    }
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection;
    unsigned int m_uValue = 0;
};

class ZT_AnimLayer_SequenceData_AIBehaviourDressing : public Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr unsigned int kuType = 131;
    ZT_AnimLayer_SequenceData_AIBehaviourDressing(int iAnimation, float fValue)
        : Tolva_AnimLayer_SequenceData_Base(kuType), m_iAnimation(iAnimation), m_fValue(fValue)
    {
    }
    int m_iAnimation = 0;
    float m_fValue = 0.0f;
};

class ZT_AnimLayer_SequenceData_ContextSequence_AimingMove : public Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr unsigned int kuType = 134;
    ZT_AnimLayer_SequenceData_ContextSequence_AimingMove(unsigned int uMoveType, unsigned int uActorGuid)
        : Tolva_AnimLayer_SequenceData_Base(kuType), m_uMoveType(uMoveType), m_uActorGuid(uActorGuid)
    {
    }
    // The turn into a cover point: its position and orientation, the
    // interpolation kind (1-3) and the angle.
    void SetCoverInterpolation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uKind, float fAngle)
    {
        m_bCoverInterpolation = true;
        m_xCoverPosition = rxPosition;
        m_xCoverOrientation = rxOrientation;
        m_uInterpolationKind = uKind;
        m_fAngle = fAngle;
    }
    unsigned int m_uMoveType = 0;
    unsigned int m_uActorGuid = 999;
    bool m_bCoverInterpolation = false;
    Tolva_Vector_3 m_xCoverPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xCoverOrientation;
    unsigned int m_uInterpolationKind = 0;
    float m_fAngle = 0.0f;
};

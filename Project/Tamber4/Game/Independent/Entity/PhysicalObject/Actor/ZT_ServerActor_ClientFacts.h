#pragma once
// What the server half's movement reads of its client half: the movement
// drivers and the ladder facts, set aside by the client half on the main
// thread (ZT_ClientEntity_Actor::SetAsideServerFacts) and read by the
// server half's worker (ZT_ServerActor_FrameNeighbours).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_ServerActor_MovementDrivers
{
    bool bBodyRig = false;
    // The engine movement system's current move: its 16 flag bits
    // (bit 1 no gravity, bits 8-11 not the animation's rotation, bits
    // 12-15 the positioning kind) and the system's pose and velocity.
    bool bMove = false;
    unsigned int uMoveFlags = 0;
    Tolva_Quat xMoveOrientation;
    Tolva_Vector_3 xMovePosition;
    Tolva_Vector_3 xMoveVelocity;
    // The layer handler's sequence manager: its positioning bit, the
    // client's two sequence-abort bytes, orientation, rotation switch (0:
    // the animation's rotation), no-gravity bit, positioning kind (0 not
    // used, 1 from velocity, 2 set directly) and its pose and velocity.
    bool bSequenceManager = false;
    bool bSequencePositions = false;
    bool bAbortRequested = false;
    Tolva_Quat xSequenceOrientation;
    unsigned int uRotationSwitch = 0;
    bool bNoGravity = false;
    int iPositioning = 0;
    Tolva_Vector_3 xSequencePosition;
    Tolva_Vector_3 xSequenceVelocity;
};

struct ZT_ServerActor_LadderFacts
{
    unsigned int uAttractor = 0;
    int iType = 0;
    Tolva_Vector_3 axRails[2];
    Tolva_Vector_3 xTargetOffset;
    float fBottomDistance = 0.0f;
    float fSingleStep = 0.0f;
    float fTopExit = 0.0f;
    float fAllowance = 0.0f;
    int iRung = 0;
    int iRungCount = 0;
    bool bGoingDown = false;
};

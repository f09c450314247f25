#pragma once
// ZT_Message_ActorPlayerCommands: what the client half of a player's actor
// tells its server half each network frame: aim and camera directions, the
// movement vector (direction times speed), position, facing, orientation,
// speed, cover, traversal, attractor, stance, aim-move type, four command
// bools, the variation byte and the equipment sync record.
//
// Two encodings:
//   0x808E bit-packed (Pack / Unpack), used when ZT_Game_Core says player
//          commands are compressed;
//   0x808D chunk stream (WriteDataToStream / ReadDataFromStream): three
//          floats per vector, four per quaternion, a bool byte, six 32-bit
//          words, four bool bytes, the variation byte, four sync words
//          (122 bytes).
// Both fit in the network's 8,192-byte message buffer; the packed form
// never passes kuMaxPackedBytes (about 90 bytes at most: every field at its
// widest), so a sender packs into a buffer of that size and saves zeroing
// the full 8 KB each frame.
//
// A received message is outside input: the readers answer false (leaving
// the message as it was) when the bytes run out or a value is out of its
// range (a non-finite vector or quaternion, a cover state above 5, a
// traversal state above 23, a stance above 3).
//
// Threads: main thread (the network's message handling).
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;

struct ZT_Message_ActorPlayerCommands
{
    static constexpr unsigned short kusMsgStream = 0x808D;
    static constexpr unsigned short kusMsgPacked = 0x808E;
    static constexpr unsigned int kuBufferBytes = 8192;
    static constexpr unsigned int kuStreamBytes = 122;
    static constexpr unsigned int kuMaxPackedBytes = 128;

    Tolva_Vector_3 m_xAimDirection;
    Tolva_Vector_3 m_xCameraDirection;
    bool m_bCameraFlag = false;
    Tolva_Vector_3 m_xMovement;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xFacingDirection;
    Tolva_Quat m_xOrientation;
    unsigned int m_uMovementSpeed = 0;     // ZT_MovementSpeed
    unsigned int m_uCoverState = 0;        // ZT_CoverState
    unsigned int m_uTraversalState = 0;    // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
    unsigned int m_uAttractorTypeHash = 0;
    unsigned int m_uStance = 2;            // ZT_ActorStance
    unsigned int m_uAimMoveType = 0;
    bool m_bFalling = false;
    bool m_bCommandsStateBit2 = false;
    bool m_bCommandsStateBit3 = false;
    bool m_bPositionSetDirectly = false;
    unsigned char m_ucVariation = 0;
    ZT_Equipment_SyncData m_xSyncData;

    void Pack(Tolva_BitPacker& rxPacker) const;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker);
    void WriteDataToStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadDataFromStream(Tolva_Chunk_Stream& rxStream);

    // A received facing direction: scaled back to unit length when its
    // squared length is off 1 by 0.00001 or more (zero stays zero).
    static Tolva_Vector_3 RenormaliseFacing(Tolva_Vector_3 const& rxFacing);

    // The ranges a received message must keep (see above).
    bool IsValid() const;
};

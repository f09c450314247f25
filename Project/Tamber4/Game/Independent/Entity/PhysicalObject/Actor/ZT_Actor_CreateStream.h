#pragma once
// ZT_Actor_CreateStream: what a server actor tells a newly created client
// half about itself. One bit-packed block (at most kuPackerBytes bytes) in a
// length-prefixed run: a u32 byte count, then the bytes; a count of 0 and no
// bytes when there is nothing to send. The physical object's own create
// data sits between the head (the player-info guid) and the body.
//
// Server:
//   Tolva_BitPacker xPacker(ZT_Actor_CreateStream::kuPackerBytes);
//   ZT_Actor_CreateStream::PackHead(xPacker, xFields);
//   WriteCreateData(xPacker);                         // the physical object's
//   ZT_Actor_CreateStream::PackBody(xPacker, xFields, xAnimSaveData);
//   ZT_Actor_CreateStream::WriteRun(rxStream, xPacker, uGuid);
//
// Client:
//   ZT_Actor_CreateStream::Run xRun;
//   if (!xRun.Read(rxStream, uGuid)) ...refuse, nothing changed...;
//   if (xRun.IsEmpty()) ...nothing more to read...;
//   Tolva_BitUnpacker xUnpacker = xRun.GetUnpacker();
//   ZT_Actor_CreateStream::Fields xFields;
//   xFields.uFlagTeams = ...this game's flag teams (0 outside flag modes)...;
//   if (!ZT_Actor_CreateStream::UnpackHead(xUnpacker, xFields)) ...
//   ...the physical object's create data from xUnpacker...
//   if (!ZT_Actor_CreateStream::UnpackBody(xUnpacker, xFields, xAnimSaveData)) ...
//
// Field forms (ZT_Compression): guid (999 in one bit), hash (0 in one bit),
// unit vector (zero in one bit, else 17 bits), int(n) sign bit (1 = not
// negative) and n - 1 bits of magnitude, uint(n), raw 32-bit float, int16
// (value + 1 in 16 bits), bool. AI float A travels only for an AI actor
// (player bit clear): both sides key it on the player bit in the stream.
//
// The unpackers answer false when the bits run out before the last field;
// the fields are then partly read and must not be applied. Directions that
// arrive off unit length (squared length off 1 by 0.00001 or more) are
// renormalised on reading.
//
// Threads: any (no state); the actor calls it on the main thread.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation_Layer_SaveData;
class Tolva_Chunk_Stream;
class Tolva_Chunk_Memory_Stream;

class ZT_Actor_CreateStream
{
public:
    static constexpr unsigned int kuPackerBytes = 1300;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxFlagTeams = 2;
    static constexpr unsigned int kuSkinHashes = 6;
    static constexpr unsigned int kuAppearanceWords = 13;
    static constexpr unsigned int kuHUDStatics = 5;
    // First flag word bits that travel: 0-3 (control state), 4 (player), 9
    // (player under AI control), 11, 12, 16 and 29.
    static constexpr unsigned int kuPlayerFlag = 1u << 4;
    static constexpr unsigned int kuPlayerUnderAIFlag = 1u << 9;
    static constexpr unsigned int kuTravellingFlags = 0x0Fu | kuPlayerFlag | kuPlayerUnderAIFlag | (1u << 11) | (1u << 12) | (1u << 16) | (1u << 29);

    struct Fields
    {
        unsigned int uPlayerInfoGuid = kuNoGuid;
        Tolva_Vector_3 xAimDirection;
        Tolva_Vector_3 xCameraDirection;   // a player's camera, an AI's aim
        Tolva_Vector_3 xMovementDirection;
        unsigned int auTemplateWords[2] = {0, 0};
        Tolva_Vector_3 xTemplatePosition;
        Tolva_Quat xTemplateOrientation;
        unsigned int uTemplateFlags = 0;   // bits 0-2
        unsigned int uFirstFlags = 0;      // kuTravellingFlags only
        bool bDeadBody = false;
        unsigned int uActorHash = 0;
        unsigned int uBoobyTrapGuid = kuNoGuid;
        unsigned int uMovementSpeed = 0;   // 3 bits
        unsigned int uStance = 0;          // 3 bits
        int iObstacleTraversalState = 0;   // [Limits: -31..31]
        unsigned int uAttractorTypeHash = 0;
        unsigned int auSkinHashes[kuSkinHashes] = {};
        float fHeartRate = 0.0f;
        unsigned int uTurretGuid = kuNoGuid;
        int iVehicleType = -1;             // [Limits: -1..15; -1 = none]
        int iPassengerSeat = -1;           // [Limits: -1..15; -1 = none]
        unsigned int uVehicleGuid = kuNoGuid;
        unsigned int auAppearanceHashes[3] = {0, 0, 0};
        unsigned int uSkinElementBlueprintHash = 0;
        unsigned int uTrapTargetGuid = kuNoGuid;
        bool bCorpseBoolA = false;
        unsigned int uCarriedBodyGuid = kuNoGuid;
        unsigned int uCarrierGuid = kuNoGuid;
        unsigned int auEnemyTypeHashes[2] = {0, 0};
        float fAIFloatA = 0.0f;            // AI actors only
        bool bCarryingFlag = false;
        // Both sides set the count (0 outside flag-based modes; at most kuMaxFlagTeams).
        unsigned int uFlagTeams = 0;
        float aafFlagStartPositions[kuMaxFlagTeams][3] = {};
        unsigned int auAppearanceWords[kuAppearanceWords] = {};
        int aiKeptIndices[2] = {-1, -1};
        bool bBeingSeen = false;
        bool bInAirlock = false;
        bool bMirroredA = false;
        unsigned int uDesignerFlags = 0;   // 5 bits
        float fCorpseSearchModifier = 1.0f;
        int iBrainAlertState = 0;          // [Limits: -7..7]
        unsigned int uBrainStateHash = 0;
        bool bMirroredG = false;
        bool abHUDStatics[kuHUDStatics] = {};
        bool bAIIncapacitated = false;
        unsigned int uRepairingVehicleGuid = kuNoGuid;
        bool abMirroredCDEF[4] = {false, false, false, false};
        int iKeptIntD = 0;
        unsigned int uKeptGuidE = kuNoGuid;
        bool bMirroredH = false;
        bool bKnockOutPending = false;

        bool IsPlayer() const { return (uFirstFlags & kuPlayerFlag) != 0; }
        bool IsPlayerUnderAIControl() const { return (uFirstFlags & kuPlayerUnderAIFlag) != 0; }
        unsigned int GetControlState() const { return uFirstFlags & 0x0Fu; }
    };

    static void PackHead(Tolva_BitPacker& rxPacker, Fields const& rxFields);
    static void PackBody(Tolva_BitPacker& rxPacker, Fields const& rxFields, Tolva_Animation_Layer_SaveData const& rxAnimSaveData);
    static bool UnpackHead(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields);
    // rxFields.uFlagTeams must be set before the call.
    static bool UnpackBody(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields, Tolva_Animation_Layer_SaveData& rxAnimSaveData);

    // The byte count and the packed bytes. A packer that overflowed writes a
    // count of 0 (console line): half a stream would be read wrongly.
    static void WriteRun(Tolva_Chunk_Memory_Stream& rxStream, Tolva_BitPacker const& rxPacker, unsigned int uGuid);

    // The run as read from a stream: its bytes copied out, the stream moved
    // past them.
    class Run
    {
    public:
        // False (console line, the stream where it was after the count) when
        // the count is missing, above kuPackerBytes, or more than the stream
        // holds.
        bool Read(Tolva_Chunk_Stream& rxStream, unsigned int uGuid);
        bool IsEmpty() const { return m_uBytes == 0; }
        unsigned int GetBytes() const { return m_uBytes; }
        Tolva_BitUnpacker GetUnpacker() const { return Tolva_BitUnpacker(m_aucBytes, m_uBytes); }

    private:
        unsigned char m_aucBytes[kuPackerBytes] = {};
        unsigned int m_uBytes = 0;
    };

private:
    static void PackIdentity(Tolva_BitPacker& rxPacker, Fields const& rxFields);
    static void PackPlacement(Tolva_BitPacker& rxPacker, Fields const& rxFields);
    static void PackLinks(Tolva_BitPacker& rxPacker, Fields const& rxFields);
    static void PackTail(Tolva_BitPacker& rxPacker, Fields const& rxFields);
    static void UnpackIdentity(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields);
    static void UnpackPlacement(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields);
    static void UnpackLinks(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields);
    static void UnpackTail(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields);
};

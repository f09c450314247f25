#pragma once
// The placement records of the multiplayer zones (kill zones, controlled
// zones) and what both kinds share: the capture-time multiplier and the
// shape taken from the zones' shared blueprint.
//
// ZT_KillZone_Params (written at version 9): u32 version, u32 zone id,
// position, time limit, level value; from 9 the infinite-lifetime and
// radius-override flags and the radius.
//
// ZT_ControlledZone_Params (written at version 8): u32 version; from 5 the
// zone id; position; up to 6 a discarded presentation block (per team [up
// to 2 two floats], a colour, a u32, two floats and a string, from 4 the
// same again; then two floats, from 4 two more, from 6 two more); from 8
// the level value; from 2 the controlling team.
//
// A version the reader does not know, or a record cut short, is refused
// with a console line and leaves the params unchanged.
//
// Threads: values only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_Entity_Server;
class Tolva_Volume_Cylinder;

namespace ZT_Zone
{
constexpr unsigned int kuNone = 999;
// Team numbers: 0 and 1 the two teams, 2 none.
constexpr int32_t kiNoTeam = 2;
// The zones' shared blueprint ("base" of its type) and its parameters.
constexpr unsigned int kuSharedBlueprintType = 0x32965D56u;
constexpr unsigned int kuSharedBlueprintName = 0x002E06D1u;
constexpr unsigned int kuParamRadius = 0x1133B65Fu;
constexpr unsigned int kuParamHeight = 0x005DDAF4u;
constexpr unsigned int kuParamContainer = 0x43378A55u;
// The container's input states while the zone is on.
constexpr unsigned int kuStateBase = 0x002E06D1u;
constexpr unsigned int kuStateActive = 0x6BDCC290u;
constexpr unsigned int kuStateTriggered = 0xA518D26Cu;
// Players are tested this far above their position (y points down).
constexpr float kfPlayerTestRaise = 0.25f;

// 0, 1, 1.4, 1.6 and 1.7 for 0 to 4 players, 1.75 for more.
float GetCaptureTimeMultiplier(unsigned int uCount);
// The shared blueprint's radius (or the given one) and height, at the
// position with no rotation; radius and height 0 without the blueprint.
void BuildCylinder(Tolva_Volume_Cylinder& rxOut, Tolva_Vector_3 const& rxPosition, bool bOverrideRadius, float fRadius);
// The shared blueprint's container hash, 0 without one.
unsigned int GetContainerHash();
// Whether the guid (not 999) is one of the list's eight.
bool ListHolds(uint32_t const (&auList)[8], unsigned int uGuid);
// The zones' 12-byte general messages (u32 kind, float time, u32 guid) for
// the class; true once registered.
bool RegisterGeneralMessage(unsigned short usMsgID, unsigned short usClassID);
// The zone's client update 168 of those bytes: sent to its client half, or
// copied into the pending threaded update (when there is one big enough).
void SendClientUpdate(Tolva_Entity_Server const& rxZone, void const* pData, unsigned int uSize);
void CreatePendingClientUpdate(Tolva_Entity_Server& rxZone, unsigned int uSize);
void FillPendingClientUpdate(Tolva_Entity_Server const& rxZone, void const* pData, unsigned int uSize);
} // namespace ZT_Zone

struct ZT_KillZone_Params
{
    static constexpr unsigned int s_uChunkVersion = 9;

    uint32_t uZoneId = 0;
    Tolva_Vector_3 xPosition;
    float fParam = 0.0f;
    float fTimeLimit = 120.0f;
    bool bInfiniteLifeTime = false;
    bool bOverrideRadius = false;
    float fRadius = 1.0f;

    // False (a console line, nothing changed) when cut short, of an unknown
    // version or holding a value that is not a number.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

struct ZT_ControlledZone_Params
{
    static constexpr unsigned int s_uChunkVersion = 8;

    uint32_t uZoneId = 0;
    Tolva_Vector_3 xPosition;
    float fParam = 0.0f;
    int32_t iControllingTeam = ZT_Zone::kiNoTeam;
    // Client only: the last team the client took note of.
    int32_t iLastNotifiedTeam = ZT_Zone::kiNoTeam;
    uint8_t uParamByte = 90;

    // As the kill zone's.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

#pragma once
// The bird flock's shared vocabulary and its two server-to-client messages.
//
//   168 ZT_Message_Flock_ClientUpdate (16 bytes): i32 flock state, vec3
//       centre at offset 4.
//   0x8152 ZT_Message_Flock_BirdsLandingLocations (116 bytes, flagged): u32
//       count (at most 4), 4 positions from offset 4, 4 quaternions from 52.
//
// Both are outside bytes: Read refuses a payload shorter than its layout
// and a landing count above 4 with a console line, leaving the message as it
// was.
//
// Threads: any (plain data).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_ServerEntity_Flock;
class ZT_ClientEntity_Flock;

enum ZT_FLOCK_STATE : int
{
    ZT_FLOCK_STATE_RESTING = 0,
    ZT_FLOCK_STATE_ASCENDING = 1,
    ZT_FLOCK_STATE_FLYING = 2,
    ZT_FLOCK_STATE_DESCENDING = 3,
    ZT_FLOCK_STATE_LANDING = 4,
    ZT_FLOCK_STATE_ALL_DEAD = 5,
    ZT_FLOCK_STATE_UNPOPULATED = 6,
};

namespace ZT_FlockData
{
constexpr unsigned short kusClassID = 0x8041;
constexpr unsigned short kusMsgClientUpdate = 168;
constexpr unsigned short kusMsgCreate = 169;
constexpr unsigned short kusMsgLandingLocations = 0x8152;
constexpr unsigned int kuBlueprintType = 0xC516C4B6u;
constexpr unsigned int kuBlueprintHash = 0xC3FFBFB2u;
constexpr unsigned int kuMaxBirds = 4;
constexpr unsigned int kuRecordVersion = 4;

// Bird states (client).
enum BirdState : unsigned int
{
    BIRD_IDLE = 0,
    BIRD_WAITING_TAKEOFF = 1,
    BIRD_TAKEOFF = 2,
    BIRD_FLYING = 3,
    BIRD_CIRCLING = 4,
    BIRD_FLOCKING = 5,
    BIRD_LANDING_ANIM = 6,
    BIRD_APPROACHING = 7,
    BIRD_DEAD = 8,
};
constexpr unsigned int kuMaxBirdState = BIRD_DEAD;
} // namespace ZT_FlockData

struct ZT_Message_Flock_ClientUpdate
{
    static constexpr unsigned int kuBytes = 16;
    int iState = ZT_FLOCK_STATE_UNPOPULATED;
    Tolva_Vector_3 xCentre;

    void FillInFlock(ZT_ServerEntity_Flock const& rxFlock);
    void FillOutFlock(ZT_ClientEntity_Flock& rxFlock) const;
    void Write(void* pBytes) const;
    // False (a console line) for a payload shorter than 16 bytes.
    bool Read(void const* pBytes, unsigned int uBytes);
    // The net description of message 168 for the class; false for any other id.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};

struct ZT_Message_Flock_BirdsLandingLocations
{
    static constexpr unsigned int kuBytes = 116;
    static constexpr unsigned int kuPositionsOffset = 4;
    static constexpr unsigned int kuOrientationsOffset = 52;
    unsigned int uCount = 0;
    Tolva_Vector_3 axPositions[ZT_FlockData::kuMaxBirds];
    Tolva_Quat axOrientations[ZT_FlockData::kuMaxBirds];

    // At most 4 entries are kept (the shorter of the two lists).
    void SetLocations(std::vector<Tolva_Vector_3> const& rxPositions, std::vector<Tolva_Quat> const& rxOrientations);
    // Appends each spot (the quaternion as a matrix) while both lists have
    // room below their reserved capacity.
    void GetLocations(std::vector<Tolva_Vector_3>& rxPositions, std::vector<Tolva_Matrix_3x3>& rxOrientations) const;
    void Write(void* pBytes) const;
    // False (a console line, nothing changed) for fewer than 116 bytes or a
    // count above 4.
    bool Read(void const* pBytes, unsigned int uBytes);
};

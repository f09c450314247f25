#pragma once
// ZT_BulletTrail_Manager: the visible trails of displayed shots. Each trail
// is a spline through the shot's path points (the first moved to the
// weapon's muzzle) with a particle effect following it; a shot that
// ricochets gets a second spline and effect from the ricochet point on.
// In tracer mode (adversarial multiplayer, or ZT.Settings.UseAMPTracersInSP)
// the effect travels along the spline at the bullet's muzzle velocity and
// the ricochet tracer waits, its age negative, until the bullet would have
// reached the ricochet point: it ages in game time (nothing while paused)
// and then starts at the ricochet point, placed where the bullet is by then.
// In co-operative play another player's shot while he is not aiming is held
// (one per player index 0-3) until his item has been in the fire state for
// 0.175 s; the hold is dropped when he is removed.
//
// 100 slots, each free (handle 0), running (an effect handle, age >= 0) or
// waiting (the effect hash to create, age < 0). A new trail takes the first
// free slot, else the oldest (its effect destroyed). Everything is made at
// Initialise: adding a trail allocates nothing.
//
//   ZT_BulletTrail_Manager::Initialise();          // player initialisation
//   ZT_BulletTrail_Manager::AddNewTrail(xTrail, true);
//   ZT_BulletTrail_Manager::Update();              // once a frame
//
// A trail of more than 32 points, or with its ricochet index past its
// points, or with a value that is not finite, is refused with a console line.
//
// Another machine's shot arrives as a trail message (0x80B6 plain, 0x80B7
// packed, ZT_EntityDamage_Message_Trail): the server passes it on to the
// other clients (ForwardTrailMessage) and a client shows it as a new trail
// unless its guid is a local player's, whose shot was shown when fired
// (ReceiveTrailMessage). A damaged message is refused with a console line.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Message;
class ZT_BulletTrail_Data;
class ZT_Vector3_Spline;
struct ZT_Ballistics_PathNode;

// What a trail needs to know of its shooter (the client actor of the guid).
struct ZT_BulletTrail_Shooter
{
    bool m_bExists = false;
    bool m_bPlayer = false;
    bool m_bLocalPlayer = false;
    int m_iPlayerIndex = -1;       // from its player info; -1 when none
    bool m_bHasEquipment = false;  // the facts below are known
    unsigned int m_uAimingStateVisible = 0;
    int m_iItemState = 16;         // the current item's state (5: firing)
    float m_fTimeInState = 0.0f;
};

// What the manager asks of systems beside it. Installable; the default reads
// the client actor table, the player infos and the shooter's hands (its
// client equipment copy 0: aiming, item state and the shown weapon's muzzle).
struct ZT_BulletTrail_Neighbours
{
    virtual ~ZT_BulletTrail_Neighbours() = default;
    virtual ZT_BulletTrail_Shooter GetShooter(unsigned int uGuid);
    // The position of the marker uMarker of the shooter's weapon percept.
    virtual bool GetMarkerPositionFromPercept(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition);
    // The guid is a local player's (his actor or player guid).
    virtual bool IsLocalPlayer(unsigned int uGuid);

    static ZT_BulletTrail_Neighbours& Get();
    // Null puts the default back.
    static void Set(ZT_BulletTrail_Neighbours* pxNeighbours);
};

class ZT_BulletTrail_Manager
{
public:
    static constexpr unsigned int kuMaxTrails = 100;
    static constexpr unsigned int kuNoSlot = kuMaxTrails;
    static constexpr unsigned int kuMaxDelayedTrails = 4;
    static constexpr unsigned int kuMuzzleMarker = 0x1A7D2u;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr int kiFireState = 5;
    static constexpr float kfCoopFireHold = 0.175f;
    static constexpr unsigned short kusEffectFlags = 15;

    static void Initialise();
    static void Shutdown();
    static bool IsInitialised();
    // Shut down, the count of trails laid zeroed and the default neighbours back.
    static void Test_Reset();
    // Refused (false, with a console line) when the trail is malformed;
    // true when it was taken (shown, held, or dropped for want of a slot or
    // with trails switched off).
    static bool AddNewTrail(ZT_BulletTrail_Data const& rxData, bool bAllowDelay);
    static void Update();

    // The trail message's identifiers, both forms.
    static bool IsTrailMessage(unsigned short usMessageID);
    // Server: a trail message goes on to every client but the shooter's
    // machine, its guid kept. False for any other message.
    static bool ForwardTrailMessage(Tolva_Message const* pxMessage);
    // Client: a trail message is read and shown unless it is a local
    // player's. True for every trail message (taken, skipped or refused),
    // false for any other.
    static bool ReceiveTrailMessage(Tolva_Message const* pxMessage);

    static void CleanUnusedPFX();
    // The first free slot, else the oldest one cleared; kuNoSlot when none.
    static unsigned int GetNewSplineIndex();
    static bool HasRicochetPoint(ZT_BulletTrail_Data const& rxData);
    static bool ShouldUseAMPTrails();
    // Copies the node positions; answers the index of the last ricochet off
    // the environment or an attachment, or uCount when there is none.
    static unsigned int ConvertNodesToPositions(ZT_Ballistics_PathNode const* pxNodes, unsigned int uCount,
                                                Tolva_Vector_3* pxPositions);

    // The slots, for the frame report and tests.
    static ZT_Vector3_Spline const* GetSpline(unsigned int uSlot);
    static unsigned int GetSlotHandle(unsigned int uSlot);
    static float GetSlotAge(unsigned int uSlot);
    static unsigned int GetNumTrailsInUse();
    // Trails given a slot since Initialise (a ricochet's second slot not counted).
    static unsigned int GetNumTrailsLaid();
    static unsigned int GetDelayedOwner(unsigned int uPlayerIndex);

private:
    static void SetFirstPointToWeaponMuzzle(ZT_BulletTrail_Data const& rxData, ZT_Vector3_Spline& rxSpline,
                                            Tolva_Vector_3& rxStart);
    static void CreateRicochetTrail(ZT_BulletTrail_Data const& rxData, float fLength, unsigned int uTrailSlot);
    // As GetNewSplineIndex, passing over uKeep.
    static unsigned int GetNewSplineIndex(unsigned int uKeep);
    static bool TryDelay(ZT_BulletTrail_Data const& rxData);
    static void UpdateDelayed();
    static void UpdateSlot(unsigned int uSlot, bool bTracers, float fGameTime);
};

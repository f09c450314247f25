#pragma once
// ZT_FrameworkForms_Neighbours: what the game's forms of the framework's
// look-at, follow-actor and play-move actions and the game's small actor
// actions read of and ask of their soldier and squad: the point a look is
// measured from, the squad mates a follower may follow, the client half's
// current move and layer sequence, the move stop message and the server
// actor's flag word. Installable; by default the built brains, actors,
// squads and network answer.
//
//   Tolva_Vector_3 xFrom;
//   ZT_FrameworkForms_Neighbours::Get().GetLookReference(rxBrain, xFrom);
//
// Threads: the brain's thread (GetLookReference from the threaded update,
// reading the client half's marker as the brain interface's marker
// positions do);
// the commands from the main thread.
#include <vector>

class Kovo_Behaviour_Movement;
class Kovo_Brain;
class Tolva_Vector_3;

namespace ZT_FrameworkForms
{
// The actor brain's one movement behaviour, which the game's movement
// actions drive instead of a child of their own (null under another brain).
Kovo_Behaviour_Movement* BrainMovement(Kovo_Brain const& rxBrain);
} // namespace ZT_FrameworkForms

class ZT_FrameworkForms_Neighbours
{
public:
    static constexpr unsigned int kuMuzzleMarker = 0x0001A7D2u;
    struct Mate
    {
        unsigned int uGuid = 999;
        bool bVIP = false;
        bool bOfficer = false;
    };

    virtual ~ZT_FrameworkForms_Neighbours() = default;

    // The owner's "Eyes" position; while its weapon aims (aiming state 1 to
    // 3) its client half's muzzle marker position one metre back along that
    // marker's forward axis ("Eyes" again without the marker).
    virtual void GetLookReference(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
    // The owner's client half's muzzle marker one metre back along the
    // marker's forward axis (false, rxOut kept, without either).
    static bool GetMuzzleReference(unsigned int uOwner, Tolva_Vector_3& rxOut);
    // The owner's squad mates with an actor brain, in squad order, the owner
    // left out; false when the owner has no squad.
    virtual bool GetSquadMates(Kovo_Brain const& rxBrain, std::vector<Mate>& raxOut) const;

    // The client half's current move is the move (false without one).
    virtual bool IsCurrentMove(unsigned int uOwner, unsigned int uMoveID) const;
    // The client's layers, in a sequence with none to follow (sequence
    // state 0xFFFF), drop their pending start and abort the sequence.
    virtual void AbortLayerSequence(unsigned int uOwner);
    // Move message 200 (the move, not ignored by its owner) from and to the
    // owner: the move stops.
    virtual void SendStopMove(unsigned int uOwner, unsigned int uMoveID);
    // Bits set in the server actor's first flag word.
    virtual void SetActorFlags(unsigned int uOwner, unsigned int uBits);

    // Null puts the default back.
    static void Install(ZT_FrameworkForms_Neighbours* pxNeighbours);
    static ZT_FrameworkForms_Neighbours& Get();
};

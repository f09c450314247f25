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
// Not built yet (docs/ARCHITECTURE.md, the placeholder table): while the
// soldier aims, the look is measured from its muzzle marker less the
// owner's forward axis (the marker's own axes are not read here).
//
// Threads: the brain's thread (GetLookReference from the threaded update);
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
    // 3) the muzzle marker's position one metre back along the owner's forward axis.
    virtual void GetLookReference(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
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

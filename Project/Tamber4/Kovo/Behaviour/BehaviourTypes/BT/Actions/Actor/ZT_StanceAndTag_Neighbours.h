#pragma once
// ZT_StanceAndTag_Neighbours: what the set-stance, stop-movement and
// tag-enemies actions read of and ask of their soldier and the world: the
// server actor's stance, aim, flags and equipment, the client half's stance
// as its animation layers hold it, the brain's movement, the other actors
// to tag, lines of sight and the tag request. Installable; by default the
// built actors, equipment 0, brains, line-of-sight queries and network
// answer. A guid that names no actor answers the neutral value (no stance,
// nothing in hand, not aiming) and commands do nothing.
//
//   ZT_StanceAndTag_Neighbours& rxWorld = ZT_StanceAndTag_Neighbours::Get();
//   if (rxWorld.CurrentStance(uOwner) != iWanted)
//       rxWorld.SetStance(uOwner, iWanted);
//
// Not built yet (docs/ARCHITECTURE.md, the placeholder table): whether the
// client's animation layers' current state specifies a stance is answered
// by the client's stance property alone.
//
// Threads: the queries from the brain's thread; SetStance, the equipment
// and aim commands, the look and the tag request from the main thread.
#include <vector>

class Kovo_Brain;
class Tolva_Vector_3;

class ZT_StanceAndTag_Neighbours
{
public:
    static constexpr unsigned int kuStanceProperty = 0xF59BE7A6u;
    // The soldier's second flag word's bit while he holds binoculars up.
    static constexpr unsigned int kuFlag2Binoculars = 1u << 2;
    static constexpr unsigned int kuBinocularsCategory = 1;
    static constexpr unsigned int kuBinocularsSlot = 4;
    static constexpr unsigned short kusMsgTagRequest = 0x8025;

    virtual ~ZT_StanceAndTag_Neighbours() = default;

    // Stance (ZT_ActorStance; -1 without an actor).
    virtual int CurrentStance(unsigned int uOwner) const;
    virtual void SetStance(unsigned int uOwner, int iStance);
    virtual bool HasClientActor(unsigned int uOwner) const;
    // The client half's stance property; false when it gives none.
    virtual bool ClientStance(unsigned int uOwner, int& riStance) const;
    // The current state of the client's animation layers lists the stance
    // property with this value (false without a client or its layers).
    virtual bool AnimationHoldsStance(unsigned int uOwner, int iStance) const;

    // The brain's movement behaviour asked to stop; true once it has
    // (true for a brain without one).
    virtual bool StopMovement(Kovo_Brain& rxBrain);

    // Equipment 0 (category 0, busy and not aiming without it).
    virtual unsigned int CurrentCategory(unsigned int uOwner) const;
    virtual bool IsCurrentIdle(unsigned int uOwner) const;
    virtual unsigned int CurrentAimingState(unsigned int uOwner) const;
    virtual void SwapOnHandToSlot(unsigned int uOwner, unsigned int uSlot);
    virtual void SwapToLastUsedWeapon(unsigned int uOwner);
    // The soldier.
    virtual void SetBinoculars(unsigned int uOwner, bool bUp);
    virtual void SetAimingState(unsigned int uOwner, int iState);
    virtual bool GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;

    // The guids of the active, untagged AI actors of another allegiance
    // than the owner's, in the server list's order, the owner left out.
    virtual void CollectTagCandidates(unsigned int uOwner, std::vector<unsigned int>& rauOut) const;
    // The actor exists, is active and is not tagged yet.
    virtual bool IsTaggable(unsigned int uGuid) const;
    // Static geometry lies on the segment from the start along the unit
    // direction for the length (the owner ignored).
    virtual bool IsSightBlocked(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                unsigned int uIgnore) const;
    // The brain looks along the direction (not forced, context 4).
    virtual void LookAlong(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    // The tag request for the target on behalf of the tagger; false when
    // the message could not be made.
    virtual bool SendTagRequest(unsigned int uTarget, unsigned int uTagger);

    // Null puts the default back.
    static void Install(ZT_StanceAndTag_Neighbours* pxNeighbours);
    static ZT_StanceAndTag_Neighbours& Get();
};

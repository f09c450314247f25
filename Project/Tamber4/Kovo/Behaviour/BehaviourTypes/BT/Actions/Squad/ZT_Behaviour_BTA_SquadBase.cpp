/*
 * Ties a squad action to its squad's single tracked-behaviour slot. Activating or unpausing takes
 * the slot; deactivating, pausing or destruction gives it up. The squad is looked up afresh in
 * each operation, so a squad that is gone shows up as null and not as a stale pointer. Loading
 * reads the action base record, then sizes the collections, and takes the slot again last.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

ZT_Behaviour_BTA_SquadBase::~ZT_Behaviour_BTA_SquadBase() { Untrack(); }

ZT_ServerEntity_Squad* ZT_Behaviour_BTA_SquadBase::FindSquad() const
{
    return ZT_ServerEntity_Squad::FindSquad(GetBrain().GetOwnerGuid());
}

bool ZT_Behaviour_BTA_SquadBase::IsTracked() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    return pxSquad && pxSquad->GetCurrentTrackedBehaviour() == this;
}

void ZT_Behaviour_BTA_SquadBase::Untrack()
{
    ZT_ServerEntity_Squad* const pxSquad = FindSquad();
    // Another node may have taken the slot since; clearing it without this test would drop that
    // node's tracking.
    if (pxSquad && pxSquad->GetCurrentTrackedBehaviour() == this)
        pxSquad->SetTrackedBehaviour(nullptr);
}

bool ZT_Behaviour_BTA_SquadBase::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    if (ZT_ServerEntity_Squad* const pxSquad = FindSquad())
    {
        // Emptied and given room before the node is tracked, so the squad's hooks don't meet
        // entries of an earlier run.
        ClearCollections();
        ReserveCollections(pxSquad->GetPeakMemberCount());
        pxSquad->SetTrackedBehaviour(this);
    }
    else
        Finish(true);
    return bActivated;
}

void ZT_Behaviour_BTA_SquadBase::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    Untrack();
}

void ZT_Behaviour_BTA_SquadBase::Pause()
{
    Kovo_Behaviour_BTA_Base::Pause();
    Untrack();
}

void ZT_Behaviour_BTA_SquadBase::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    if (ZT_ServerEntity_Squad* const pxSquad = FindSquad())
        pxSquad->SetTrackedBehaviour(this);
}

void ZT_Behaviour_BTA_SquadBase::OnMemberAdded(unsigned int)
{
    if (ZT_ServerEntity_Squad const* const pxSquad = FindSquad())
        ReserveCollections(pxSquad->GetPeakMemberCount());
}

bool ZT_Behaviour_BTA_SquadBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The stop flag is dropped here. An action with fields after the block calls ReadSquadBlock
    // itself, to know whether to read on.
    bool bStop = false;
    return ReadSquadBlock(rxStream, bStop);
}

bool ZT_Behaviour_BTA_SquadBase::ReadSquadBlock(Tolva_Chunk_Stream& rxStream, bool& rbStop)
{
    rbStop = false;
    // Peeked, not read: in an old block this word already belongs to the base record. The cast
    // makes a negative word huge, so -1 is taken as a marker above 1000 and not as an old block.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < kuBlockMarker)
        return Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
    unsigned int uMarker = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uMarker))
            return false;
    }
    if (uMarker > kuBlockMarker)
    {
        Tolva_CommandConsole::Printf("Squad action record: block marker %u is not read (at most %u)", uMarker, kuBlockMarker);
        rbStop = true;
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    unsigned int uHint = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uHint))
            return false;
    }
    ClearCollections();
    ZT_ServerEntity_Squad* const pxSquad = FindSquad();
    // Members are read before the squad's brain, its peak only after it.
    unsigned int const uCap = pxSquad ? std::max(pxSquad->GetPeakMemberCount(), pxSquad->GetNumMembers())
                                      : ZT_ServerEntity_Squad::kuPoolSize;
    // With a peak of 0 and 4 members already read, a hint of 6 is cut to 4.
    if (uHint > uCap)
        Tolva_CommandConsole::Printf("Squad action record: capacity hint %u cut to %u", uHint, uCap);
    ReserveCollections(std::min(uHint, uCap));
    // Asked after the base record has been read, not before.
    if (pxSquad && IsActive() && !IsFinished() && !HasFailed())
        pxSquad->SetTrackedBehaviour(this);
    return true;
}

void ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuBlockMarker;
    Kovo_Behaviour_BTA_Base::WriteToChunkStream(rxStream);
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // Written as 0 without a squad, so the layout stays the same.
    rxStream << (pxSquad ? pxSquad->GetStrength() : 0u);
}

/*
 * Keeps the list of squad members whose own defence has ended and closes the squad's defence from
 * it. Members' actions add and remove guids, a death removes one, and Update compares the list's
 * length with the squad's strength. When they match and nobody is reacting, the best threat's
 * detection and cool-down decide between de-escalating, ending and waiting. The list is saved with
 * the node, and loading widens the room to fit what was saved.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_Behaviour_BTA_SquadLocationDefend_Local
{
namespace
{
constexpr char const* kszWhat = "Squad defend";

bool Refuse(unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("%s record (version %u): cut short", kszWhat, uVersion);
    return false;
}
} // namespace
} // namespace ZT_Behaviour_BTA_SquadLocationDefend_Local

namespace SquadDefendLocal = ZT_Behaviour_BTA_SquadLocationDefend_Local;

void ZT_Behaviour_BTA_SquadLocationDefend::SetMemberFinished(unsigned int uGuid)
{
    // Room is 0 until an activation or a load reserves some, so a guid reported before that is
    // dropped without a message.
    if (m_auFinished.size() < m_uRoom)
        ZT_SquadTally::AppendUnique(m_auFinished, uGuid);
}

void ZT_Behaviour_BTA_SquadLocationDefend::SetMemberNotFinished(unsigned int uGuid) { ZT_SquadTally::Remove(m_auFinished, uGuid); }

bool ZT_Behaviour_BTA_SquadLocationDefend::AreAllMembersFinished() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // Compares counts, not guids. It holds because a guid is added once and a dead member's is
    // taken off.
    return pxSquad && m_auFinished.size() == pxSquad->GetStrength();
}

// Say three of four have finished and one of the three dies. Left on the list, it would give 3
// against a strength of 3 while the fourth still defends.
void ZT_Behaviour_BTA_SquadLocationDefend::OnMemberDeath(unsigned int uGuid) { ZT_SquadTally::Remove(m_auFinished, uGuid); }

void ZT_Behaviour_BTA_SquadLocationDefend::ReserveCollections(unsigned int uCount)
{
    // Room grows but does not shrink, so a smaller count passed later leaves the limit of
    // SetMemberFinished where it was.
    m_uRoom = std::max(m_uRoom, uCount);
    m_auFinished.reserve(m_uRoom);
}

void ZT_Behaviour_BTA_SquadLocationDefend::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_SquadBase::Update(fTimeStep);
    ZT_ServerEntity_Squad* const pxSquad = FindSquad();
    if (!pxSquad || !AreAllMembersFinished() || ZT_SquadTally::AnyMemberReacting(*pxSquad))
        return;
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(pxSquad->GetBestThreatGuid());
    // A threat without vision knowledge counts as undetected. The negated comparison puts a ratio
    // that is not a number on the same side.
    if (!pxVision || !(pxVision->GetRelocationData().m_fDetectionRatio > 0.0f))
    {
        pxSquad->DeescalateSquad(true);
        Finish(false);
        return;
    }
    // Still detected: wait while it may cool down; prevented, end as it is.
    if (!(pxVision->GetRelocationData().m_fCoolDownRate > 0.0f))
        Finish(false);
}

bool ZT_Behaviour_BTA_SquadLocationDefend::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        // This reader covers the version word alone; the squad-base block is then read from the
        // stream itself.
        if (!xIn.Read(uVersion))
            return SquadDefendLocal::Refuse(uVersion);
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("%s record: version %u is not read (at most %u)", SquadDefendLocal::kszWhat, uVersion,
                                     kuRecordVersion);
        // True, not false: a newer record is passed over and not reported as damaged.
        return true;
    }
    bool bStop = false;
    if (!ReadSquadBlock(rxStream, bStop))
        return SquadDefendLocal::Refuse(uVersion);
    // After a newer marker the layout of what follows is unknown, so the list is left unread.
    if (bStop || uVersion < 2)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uHint = 0;
    if (!xIn.Read(uHint))
        return SquadDefendLocal::Refuse(uVersion);
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    unsigned int const uCap = pxSquad ? std::max(pxSquad->GetPeakMemberCount(), pxSquad->GetNumMembers())
                                      : ZT_ServerEntity_Squad::kuPoolSize;
    if (uHint > uCap)
        Tolva_CommandConsole::Printf("%s record: capacity hint %u cut to %u", SquadDefendLocal::kszWhat, uHint, uCap);
    ReserveCollections(std::min(uHint, uCap));
    if (!ZT_SquadTally::ReadGuids(xIn, m_auFinished, SquadDefendLocal::kszWhat))
        return SquadDefendLocal::Refuse(uVersion);
    // The saved list is kept whole, whatever room the hint gave.
    m_uRoom = std::max(m_uRoom, static_cast<unsigned int>(m_auFinished.size()));
    if (uVersion == 2 && !xIn.Skip(12))
        return SquadDefendLocal::Refuse(uVersion);
    return true;
}

void ZT_Behaviour_BTA_SquadLocationDefend::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(rxStream);
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // A second hint, apart from the one in the squad-base block; the read takes both, in this
    // order.
    rxStream << (pxSquad ? pxSquad->GetStrength() : 0u);
    ZT_SquadTally::WriteGuids(rxStream, m_auFinished);
}

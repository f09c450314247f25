/*
 * Coordinates a squad's advance by keeping two guid lists, members in position and members waiting
 * for a command. Members report through SetIsInPosition and IsWaitingForCommand; when the two
 * lists together match the squad's strength, a commander is picked and the spread angle around it
 * is worked out. Update then checks whether the advance is over, which needs the whole squad in
 * position and no recent contact with the enemy. The lists, commander and angle are also saved and
 * loaded, with older record layouts skipped over field by field.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_Behaviour_BTA_SquadAdvance_Local
{
namespace
{
constexpr char const* kszWhat = "Squad advance";

// Returns false so that a failing read can report and return in one statement. If the version word
// itself could not be read, the version printed is the caller's initial 0.
bool Refuse(unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("%s record (version %u): cut short, a count past its bytes or an angle not finite", kszWhat, uVersion);
    return false;
}

// Both ends are included: a field held from 1 to 9 is present in version 9 and gone in version 10.
bool Holds(unsigned int uVersion, unsigned int uFirst, unsigned int uLast) { return uVersion >= uFirst && uVersion <= uLast; }
} // namespace
} // namespace ZT_Behaviour_BTA_SquadAdvance_Local

namespace SquadAdvanceLocal = ZT_Behaviour_BTA_SquadAdvance_Local;

bool ZT_Behaviour_BTA_SquadAdvance::Activate()
{
    if (!ZT_Behaviour_BTA_SquadBase::Activate())
        return false;
    // Lists left from an earlier run would count towards the strength, so they are emptied.
    // Without a squad the node finishes at once, yet activation still reports success.
    if (FindSquad())
        ClearCollections();
    else
        Finish(true);
    return true;
}

void ZT_Behaviour_BTA_SquadAdvance::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_SquadBase::Update(fTimeStep);
    // Checked on each update and not just on a report, because awareness and the time since the
    // last detection change without any member reporting.
    CheckIfAdvancementComplete();
}

void ZT_Behaviour_BTA_SquadAdvance::ReserveCollections(unsigned int uCount)
{
    // Either list may come to hold the whole squad, so both get the full count.
    m_auInPosition.reserve(uCount);
    m_auWaiting.reserve(uCount);
}

void ZT_Behaviour_BTA_SquadAdvance::ClearCollections()
{
    m_auInPosition.clear();
    m_auWaiting.clear();
}

void ZT_Behaviour_BTA_SquadAdvance::SetIsInPosition(unsigned int uGuid, bool bInPosition)
{
    if (!bInPosition)
    {
        // The member is not moved to the waiting list, so it drops out of this list's count until
        // it reports again.
        ZT_SquadTally::Remove(m_auInPosition, uGuid);
        return;
    }
    if (ZT_SquadTally::AppendUnique(m_auInPosition, uGuid) && CanIssueCommand())
        SelectCommander();
    ZT_SquadTally::Remove(m_auWaiting, uGuid);
}

// Asking also registers the member as waiting. The answer is true while reports are incomplete or
// a commander is set, and false once everyone has reported and none could be chosen. A lone member
// with no commander set gets false at once, since a commander needs a strength of at least 2.
bool ZT_Behaviour_BTA_SquadAdvance::IsWaitingForCommand(unsigned int uGuid)
{
    if (ZT_SquadTally::AppendUnique(m_auWaiting, uGuid) && CanIssueCommand())
        SelectCommander();
    return !CanIssueCommand() || m_uCommanderGuid != kuNoGuid;
}

bool ZT_Behaviour_BTA_SquadAdvance::CanIssueCommand() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // The match is exact: with strength 5, three waiting and two in position pass, while three and
    // one do not.
    return pxSquad && m_auWaiting.size() + m_auInPosition.size() == pxSquad->GetStrength();
}

void ZT_Behaviour_BTA_SquadAdvance::OnMemberLeftBehaviour(unsigned int uGuid)
{
    // Clearing the guid lets CanChooseCommander pass again. No successor is picked here; that
    // waits for a later report.
    if (uGuid == m_uCommanderGuid)
        m_uCommanderGuid = kuNoGuid;
    ZT_SquadTally::Remove(m_auInPosition, uGuid);
    ZT_SquadTally::Remove(m_auWaiting, uGuid);
}

Tolva_Vector_3 ZT_Behaviour_BTA_SquadAdvance::GetAdvancePosition() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // Without a squad this is just a default-built vector, so SelectCommander checks the squad
    // through CanChooseCommander before using it.
    return pxSquad ? pxSquad->GetSquadBestThreatPosition() : Tolva_Vector_3();
}

bool ZT_Behaviour_BTA_SquadAdvance::CanChooseCommander() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // A commander already set is kept, so repeated calls do not replace it.
    if (m_auWaiting.empty() || m_uCommanderGuid != kuNoGuid || !pxSquad || pxSquad->GetStrength() < 2)
        return false;
    // One grunt with a brain is enough. This only permits the choice; the scoring in
    // SelectCommander does not look at enemy type.
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
        if (ZT_ServerEntity_Actor const* const pxActor = ZT_SquadTally::ActorOf(pxSquad->GetMember(u));
            pxActor && pxActor->GetProjectBrain() && pxActor->GetEnemyType() == ZT_ENEMY_TYPE_GRUNT)
            return true;
    return false;
}

void ZT_Behaviour_BTA_SquadAdvance::SelectCommander()
{
    if (!CanChooseCommander())
        return;
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    Tolva_Vector_3 const xAdvance = GetAdvancePosition();
    // High enough for any ordinary squared distance to beat. If every member is skipped, the
    // commander stays kuNoGuid.
    float fBest = 1e30f;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_SquadTally::ActorOf(pxSquad->GetMember(u));
        Kovo_Project_Brain const* const pxBrain = ZT_SquadTally::BrainOf(pxActor);
        if (!pxBrain || ZT_SquadTally::IsReacting(*pxBrain))
            continue;
        float fScore = (pxActor->GetPosition() - xAdvance).MagnitudeSqd();
        // The penalty is added to a squared distance, so it is in squared units too. A member 10
        // units away but out of position scores 100 plus the penalty, and loses to one in position
        // 12 units away (144) once the penalty exceeds 44.
        if (!ZT_SquadTally::Contains(m_auInPosition, pxActor->GetGuid()))
            fScore += kfOutOfPositionPenaltySq;
        // The strict comparison gives a tie to the earlier member in squad order.
        if (fScore < fBest)
        {
            fBest = fScore;
            m_uCommanderGuid = pxActor->GetGuid();
        }
    }
    ComputeSpreadAngle(xAdvance);
}

void ZT_Behaviour_BTA_SquadAdvance::ComputeSpreadAngle(Tolva_Vector_3 const& rxAdvance)
{
    ZT_ServerEntity_Actor const* const pxCommander = ZT_ServerEntity_Actor::FindActor(m_uCommanderGuid);
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // Returning here leaves the previous angle in place, as the reset comes later.
    if (!pxCommander || !pxSquad)
        return;
    Tolva_Vector_3 xAhead = rxAdvance - pxCommander->GetPosition();
    xAhead.Normalise();
    // Starting both limits at 0 keeps the lower one from exceeding the upper, which std::clamp
    // requires.
    float fMin = 0.0f, fMax = 0.0f;
    m_fSpreadAngle = 0.0f;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_SquadTally::ActorOf(pxSquad->GetMember(u));
        // The commander is left out because the vector to itself has no length and so no
        // direction.
        if (!pxActor || pxActor == pxCommander)
            continue;
        Tolva_Vector_3 xTo = pxActor->GetPosition() - pxCommander->GetPosition();
        xTo.Normalise();
        float const fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xAhead, xTo);
        fMin = std::min(fMin, fAngle);
        fMax = std::max(fMax, fAngle);
        // A running sum held within the extremes seen so far, so member order matters. Angles 0.5,
        // -0.2, 0.4 give 0.5, 0.3, then 0.7 cut to 0.5; the order 0.5, 0.4, -0.2 ends at 0.3.
        m_fSpreadAngle = std::clamp(m_fSpreadAngle + fAngle, fMin, fMax);
    }
}

void ZT_Behaviour_BTA_SquadAdvance::CheckIfAdvancementComplete()
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad || m_auInPosition.size() != pxSquad->GetStrength())
        return;
    // A single aware member is enough to keep the advance going.
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
        if (Kovo_Project_Brain const* const pxBrain = ZT_SquadTally::BrainOf(ZT_SquadTally::ActorOf(pxSquad->GetMember(u)));
            pxBrain && pxBrain->IsAwareOf(kuNoGuid, 0.0f))
            return;
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(pxSquad->GetBestThreatGuid());
    // A detection exactly kfDetectedWithin ago still holds the node open. With no vision knowledge
    // for the best threat, there is nothing to wait for.
    if (pxVision && Tolva_Timers::GetLocalScaledTime() - pxVision->GetRelocationData().m_fLatestDetectionTime <= kfDetectedWithin)
        return;
    Finish(false);
}

bool ZT_Behaviour_BTA_SquadAdvance::ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using SquadAdvanceLocal::Holds;
    // Counts the obsolete words at the front of the fields: version 1 skips 2 words (8 bytes),
    // version 6 skips 5 (20 bytes), versions 10 and 11 skip 1, and later ones none.
    unsigned int const uSkipped = (Holds(uVersion, 1, 11) ? 1u : 0u) + (Holds(uVersion, 1, 9) ? 1u : 0u) +
                                  (Holds(uVersion, 2, 9) ? 1u : 0u) + (Holds(uVersion, 3, 9) ? 1u : 0u) + (Holds(uVersion, 6, 9) ? 1u : 0u);
    if (!rxIn.Skip(uSkipped * 4u))
        return false;
    if (uVersion >= 3 && !rxIn.Read(m_uCommanderGuid))
        return false;
    if (Holds(uVersion, 4, 8) && !rxIn.Skip(1))
        return false;
    // A NaN or infinite angle is refused, so that it cannot enter later angle arithmetic.
    if (uVersion >= 9 && (!rxIn.Read(m_fSpreadAngle) || !std::isfinite(m_fSpreadAngle)))
        return false;
    char const* const szWhat = SquadAdvanceLocal::kszWhat;
    // Versions 1 and 2 carry two obsolete guid lists and versions 3 to 9 carry three. They must be
    // stepped over to reach what follows.
    unsigned int const uObsoleteVectors = Holds(uVersion, 1, 9) ? (uVersion >= 3 ? 3u : 2u) : 0u;
    for (unsigned int u = 0; u < uObsoleteVectors; ++u)
        if (!ZT_SquadTally::SkipGuids(rxIn, szWhat))
            return false;
    // Version 6 has two obsolete tables, version 7 has three, and versions 8 and 9 have one.
    unsigned int const uObsoleteTables = (Holds(uVersion, 6, 7) ? 2u : 0u) + (Holds(uVersion, 7, 9) ? 1u : 0u);
    for (unsigned int u = 0; u < uObsoleteTables; ++u)
        if (!ZT_SquadTally::SkipPairs(rxIn, szWhat))
            return false;
    // Older records hold neither list, so both stay as they were.
    if (uVersion < 10)
        return true;
    return ZT_SquadTally::ReadGuids(rxIn, m_auInPosition, szWhat) && ZT_SquadTally::ReadGuids(rxIn, m_auWaiting, szWhat);
}

bool ZT_Behaviour_BTA_SquadAdvance::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader covers only the version word, because ReadSquadBlock takes the stream itself
        // next; a second reader picks up the fields after it.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return SquadAdvanceLocal::Refuse(uVersion);
    }
    // A newer record is reported and returns true with nothing after its version word read.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("%s record: version %u is not read (at most %u)", SquadAdvanceLocal::kszWhat, uVersion, kuRecordVersion);
        return true;
    }
    bool bStop = false;
    if (!ReadSquadBlock(rxStream, bStop))
        return SquadAdvanceLocal::Refuse(uVersion);
    // The squad block can end the read early, and this class's fields are then left unread.
    if (bStop)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return ReadFields(xIn, uVersion) || SquadAdvanceLocal::Refuse(uVersion);
}

void ZT_Behaviour_BTA_SquadAdvance::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(rxStream);
    // The order must match what ReadFields expects for the current version: commander, angle,
    // in-position list, waiting list. A change to the layout needs a higher kuRecordVersion and a
    // matching version test there.
    rxStream << m_uCommanderGuid << m_fSpreadAngle;
    ZT_SquadTally::WriteGuids(rxStream, m_auInPosition);
    ZT_SquadTally::WriteGuids(rxStream, m_auWaiting);
}

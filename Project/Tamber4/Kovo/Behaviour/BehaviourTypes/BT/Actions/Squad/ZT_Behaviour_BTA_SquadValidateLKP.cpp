/*
 * Has a squad check the LKP of its best threat. SelectRoles ranks the members and names a
 * validator, with a commander as well when the top one stands far off. Members report through
 * RegisterNPCReady, and the report that completes the squad marks the LKP as validated, may
 * de-escalate squads with nobody awake nearby, and finishes. Update finishes early when the threat
 * is detected again or its vision record is gone. Roles and reports belong together: Reset clears
 * both, and SelectRoles counts on that having been done.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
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

#include <atomic>

namespace ZT_Behaviour_BTA_SquadValidateLKP_Local
{
namespace
{
// Validations every squad started (the world report's count).
std::atomic<unsigned int> s_uValidationsStarted{0};
constexpr char const* kszWhat = "Squad validation";

bool Refuse(unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("%s record (version %u): cut short", kszWhat, uVersion);
    return false;
}

ZT_Knowledge_Vision* FindThreatVision(ZT_ServerEntity_Squad const* pxSquad)
{
    return ZT_Knowledge_Vision::Find(pxSquad ? pxSquad->GetBestThreatGuid() : ZT_Behaviour_BTA_SquadBase::kuNoGuid);
}

// A member that is awake and near: active, alive, with a brain that is not
// reacting, recorded within range of the position.
bool IsAwakeNear(ZT_SquadMember const& rxMember, Tolva_Vector_3 const& rxAt, float fRangeSq)
{
    ZT_ServerEntity_Actor const* const pxActor = rxMember.GetActor();
    Kovo_Project_Brain const* const pxBrain = ZT_SquadTally::BrainOf(pxActor);
    return pxBrain && pxActor->IsEntityActive() && pxActor->GetHealth() > 0.0f && !ZT_SquadTally::IsReacting(*pxBrain) &&
           (rxMember.GetLastPosition() - rxAt).MagnitudeSqd() <= fRangeSq;
}
} // namespace
} // namespace ZT_Behaviour_BTA_SquadValidateLKP_Local

namespace SquadValidateLocal = ZT_Behaviour_BTA_SquadValidateLKP_Local;

// Officers come before elites and elites before the rest; the last two groups go by distance,
// nearest first. An officer at 400, an elite at 100 and a plain member at 25 (squared) rank in
// that order. Between two officers distance plays no part: the left one wins if it prefers to
// investigate, so two that both prefer each rank before the other, which std::sort does not allow.
bool ZT_Behaviour_BTA_SquadValidateLKP::ActorDist::operator<(ActorDist const& rxOther) const
{
    bool const bOfficer = ucEnemyType == ZT_ENEMY_TYPE_OFFICER;
    bool const bOtherOfficer = rxOther.ucEnemyType == ZT_ENEMY_TYPE_OFFICER;
    if (bOfficer || bOtherOfficer)
        return bOfficer && (!bOtherOfficer || bPrefersToInvestigate);
    bool const bElite = ucEnemyType == ZT_ENEMY_TYPE_ELITE;
    bool const bOtherElite = rxOther.ucEnemyType == ZT_ENEMY_TYPE_ELITE;
    if (bElite != bOtherElite)
        return bElite;
    return fDistanceSq < rxOther.fDistanceSq;
}

void ZT_Behaviour_BTA_SquadValidateLKP::Reset()
{
    m_uValidatorGuid = kuNoGuid;
    m_uCommanderGuid = kuNoGuid;
    m_bCommandPending = false;
    m_auReady.clear();
}

void ZT_Behaviour_BTA_SquadValidateLKP::SelectRoles()
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad)
        return;
    Tolva_Vector_3 const xThreat = pxSquad->GetSquadBestThreatPosition();
    ZT_SquadTally_Neighbours const& rxNeighbours = ZT_SquadTally_Neighbours::Get();
    std::vector<ActorDist> axRanked;
    axRanked.reserve(pxSquad->GetNumMembers());
    bool bAnyNotElite = false;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
        ZT_ServerEntity_Actor const* const pxActor = ZT_SquadTally::ActorOf(pxMember);
        if (!pxActor)
            continue;
        ActorDist const xEntry{pxMember->GetActorGuid(), (pxMember->GetLastPosition() - xThreat).MagnitudeSqd(), pxActor->GetEnemyType(),
                               rxNeighbours.PrefersToInvestigate(*pxActor)};
        bAnyNotElite = bAnyNotElite || xEntry.ucEnemyType != ZT_ENEMY_TYPE_ELITE;
        // Before the first entry that does not rank before it (a lower bound
        // written out: the order is not a strict one between officers).
        std::size_t uLow = 0, uHigh = axRanked.size();
        // Between officers the order of arrival decides the rest: one that prefers to investigate
        // stays ahead of later officers, while one that does not lets the next officer in before
        // it. At equal distance within the other kinds, the later member goes first.
        while (uLow < uHigh)
        {
            std::size_t const uMid = (uLow + uHigh) / 2;
            if (axRanked[uMid] < xEntry)
                uLow = uMid + 1;
            else
                uHigh = uMid;
        }
        axRanked.insert(axRanked.begin() + static_cast<std::ptrdiff_t>(uLow), xEntry);
    }
    if (axRanked.empty())
        return;
    // The first-ranked member commands from afar and the second validates. Within the distance,
    // alone, or in a squad made up of elites, the first validates itself and the commander stays
    // at the kuNoGuid set by Reset.
    if (bAnyNotElite && axRanked.size() > 1 && axRanked[0].fDistanceSq > kfCommandDistanceSq)
    {
        m_uCommanderGuid = axRanked[0].uGuid;
        m_uValidatorGuid = axRanked[1].uGuid;
        m_bCommandPending = true;
    }
    else
        m_uValidatorGuid = axRanked[0].uGuid;
}

bool ZT_Behaviour_BTA_SquadValidateLKP::Activate()
{
    // A missing squad fails the activation before anything is reset or counted, so the counter
    // holds just the validations that found their squad.
    if (!ZT_Behaviour_BTA_SquadBase::Activate() || !FindSquad())
        return false;
    Reset();
    SelectRoles();
    ZT_LockSpace::RemoveLocksOfType(kuLockTypeValidate);
    SquadValidateLocal::s_uValidationsStarted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

unsigned int ZT_Behaviour_BTA_SquadValidateLKP::GetNumValidationsStarted() { return SquadValidateLocal::s_uValidationsStarted.load(std::memory_order_relaxed); }

void ZT_Behaviour_BTA_SquadValidateLKP::Deactivate()
{
    ZT_Behaviour_BTA_SquadBase::Deactivate();
    if (ZT_Knowledge_Vision* const pxVision = SquadValidateLocal::FindThreatVision(FindSquad()))
        pxVision->GetRelocationData().m_uAssociatedGuid = kuNoGuid;
}

// Compares sizes and not guids, so the list must hold each member once and lose the dead: a member
// reporting twice in a squad of three would otherwise stand for two.
bool ZT_Behaviour_BTA_SquadValidateLKP::AreAllNPCsReady() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    return pxSquad && m_auReady.size() == pxSquad->GetStrength();
}

void ZT_Behaviour_BTA_SquadValidateLKP::DeescalateDistantSquads(Tolva_Vector_3 const& rxLKP) const
{
    ZT_ServerEntity_Squad const* const pxOwn = FindSquad();
    ZT_ServerEntity_Squad::GetList().ForEach([pxOwn, &rxLKP](ZT_ServerEntity_Squad* pxSquad) {
        if (pxSquad == pxOwn)
            return;
        // One awake member near the position spares its squad, as the return leaves the lambda and
        // ForEach goes on with the next. A squad with no members is de-escalated too.
        for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
            if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
                pxMember && SquadValidateLocal::IsAwakeNear(*pxMember, rxLKP, kfAwakeRangeSq))
                return;
        pxSquad->DeescalateSquad(false);
    });
}

void ZT_Behaviour_BTA_SquadValidateLKP::RegisterNPCReady(unsigned int uGuid)
{
    ZT_SquadTally::AppendUnique(m_auReady, uGuid);
    if (!AreAllNPCsReady())
        return;
    if (ZT_Knowledge_Vision* const pxVision = SquadValidateLocal::FindThreatVision(FindSquad()))
    {
        ZT_Knowledge_RelocationData& rxRecord = pxVision->GetRelocationData();
        // Copied before SetHasValidatedLKP so that the test below sees the state the record had on
        // arrival.
        ZT_LKP_VALIDATION_STATE const eState = rxRecord.m_eState;
        rxRecord.SetHasValidatedLKP();
        if (eState == LKP_STATE_TRIANGULATED && rxRecord.m_fCoolDownRate > 0.0f)
            DeescalateDistantSquads(rxRecord.m_xLKP);
    }
    Finish(false);
}

void ZT_Behaviour_BTA_SquadValidateLKP::OnMemberDeath(unsigned int uGuid)
{
    if (uGuid != m_uValidatorGuid)
    {
        ZT_SquadTally::Remove(m_auReady, uGuid);
        return;
    }
    // A new validator means a new start: the reports are dropped with the roles, so members have
    // to report ready again.
    Reset();
    SelectRoles();
}

void ZT_Behaviour_BTA_SquadValidateLKP::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_SquadBase::Update(fTimeStep);
    ZT_Knowledge_Vision* const pxVision = SquadValidateLocal::FindThreatVision(FindSquad());
    // The node runs on while the last detection is at least kfRedetectedWithin old; a newer one,
    // or no vision record, ends it with true, where a completed validation passes false.
    if (pxVision && Tolva_Timers::GetLocalScaledTime() - pxVision->GetRelocationData().m_fLatestDetectionTime >= kfRedetectedWithin)
        return;
    Finish(true);
}

bool ZT_Behaviour_BTA_SquadValidateLKP::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return SquadValidateLocal::Refuse(uVersion);
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("%s record: version %u is not read (at most %u)", SquadValidateLocal::kszWhat, uVersion, kuRecordVersion);
        return true;
    }
    bool bStop = false;
    if (!ReadSquadBlock(rxStream, bStop))
        return SquadValidateLocal::Refuse(uVersion);
    if (bStop || uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_uValidatorGuid))
        return SquadValidateLocal::Refuse(uVersion);
    // After the validator, version 1 holds 1 and then 4 bytes that are skipped, version 2 the 1
    // byte, version 3 that byte and then the commander with its flag, version 4 just the latter
    // two; the ready guids close each. Versions 1 and 2 leave the commander fields as they were.
    if (uVersion < 4 && !xIn.Skip(1))
        return SquadValidateLocal::Refuse(uVersion);
    if ((uVersion == 3 || uVersion == 4) && (!xIn.Read(m_uCommanderGuid) || !xIn.ReadBool(m_bCommandPending)))
        return SquadValidateLocal::Refuse(uVersion);
    if (uVersion == 1 && !xIn.Skip(4))
        return SquadValidateLocal::Refuse(uVersion);
    return ZT_SquadTally::ReadGuids(xIn, m_auReady, SquadValidateLocal::kszWhat) || SquadValidateLocal::Refuse(uVersion);
}

void ZT_Behaviour_BTA_SquadValidateLKP::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(rxStream);
    // The order has to stay that of the version 4 path in ReadFromChunkStream.
    rxStream << m_uValidatorGuid << m_uCommanderGuid << m_bCommandPending;
    ZT_SquadTally::WriteGuids(rxStream, m_auReady);
}

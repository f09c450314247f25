/*
 * Keeps investigations in a table by identifier and, beside it, a map from soldier to identifier;
 * a lookup by soldier goes through both, so the two have to agree. Sound ids queue up until Update
 * matches them with what was heard, filters the listeners and passes them to AddInvestigationData,
 * which updates the soldier's own investigation, joins one at the same spot or makes a new one.
 * Soldiers leave through RemoveInvestigatingActor on the data, and the clearing step erases
 * investigations left empty.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include <algorithm>
#include <cmath>

namespace ZT_Investigation_Manager_Local
{
namespace
{
constexpr unsigned int kuCauseDeadBody = 10;
constexpr unsigned int kuCauseDeadOfficer = 11;
constexpr unsigned int kuCauseLoudNoise = 14;
constexpr unsigned int kuCauseContainerReaction = 19;
constexpr unsigned int kuCauseRefocusNoise = 20;
constexpr unsigned int kuCauseTNT = 21;
constexpr unsigned int kuCauseMissingAlly = 23;
constexpr unsigned int kuCause1001E = 25;
constexpr unsigned int kuCause10020 = 26;
constexpr unsigned int kuStateNone = 0;
constexpr unsigned int kuStateUnvalidated = 1;
constexpr unsigned int kuStateValidated = 2;
constexpr unsigned int kuGoalTypeNoInvestigations = 29;

// Squared distances are compared with squared limits, which spares the root:
// kfSearchPositionNearSq of 100 is 10 units, kfSearchSquadRangeSq of 6400 is 80.
float DistanceSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return fX * fX + fY * fY + fZ * fZ;
}

bool LiveActor(ZT_InvestigationActorFacts const& rxFacts) { return rxFacts.bAlive && rxFacts.iStance != 3; }
} // namespace
} // namespace ZT_Investigation_Manager_Local

// The order matters: sounds and bodies come first so that the frame's new investigations are
// there, and clearing runs before propagation so that recruiting starts from what is left.
void ZT_Investigation_Manager::Update()
{
    HandleNewSounds();
    HandleBodies();
    HandleOrphanedInvestigationClearing();
    HandlePropagation();
}

// The identifier counter runs on, so identifiers from before a reset do not come back. The sound
// flag stays too: if it is set, the next clearing pass finds the table empty and tells the clients
// that the sound investigation is over.
void ZT_Investigation_Manager::Reset()
{
    m_xInvestigations.clear();
    m_xSoldierMap.clear();
    m_xDeadBodies.clear();
    m_xRevisits.clear();
    m_axSearchPositions.clear();
    m_auCombatMinor.clear();
}

// An id is queued once, as a second copy would make HandleNewSounds handle each of its listeners
// twice.
void ZT_Investigation_Manager::RegisterNewSound(unsigned int uSoundID)
{
    if (std::find(m_auNewSounds.begin(), m_auNewSounds.end(), uSoundID) == m_auNewSounds.end())
        m_auNewSounds.push_back(uSoundID);
}

ZT_InvestigationData* ZT_Investigation_Manager::FindInvestigation(unsigned int uIdentifier)
{
    auto const xIt = m_xInvestigations.find(uIdentifier);
    return xIt == m_xInvestigations.end() ? nullptr : &xIt->second;
}

// Null also when the soldier is mapped to an identifier that has no table entry, a case
// IsInvestigating does not notice as it looks at the map alone.
ZT_InvestigationData* ZT_Investigation_Manager::FindActorInvestigatingData(unsigned int uSoldier)
{
    auto const xIt = m_xSoldierMap.find(uSoldier);
    return xIt == m_xSoldierMap.end() ? nullptr : FindInvestigation(xIt->second);
}

ZT_InvestigationData const* ZT_Investigation_Manager::FindActorInvestigatingData(unsigned int uSoldier) const
{
    return const_cast<ZT_Investigation_Manager*>(this)->FindActorInvestigatingData(uSoldier);
}

Tolva_Vector_3 ZT_Investigation_Manager::GetInvestigationPosition(unsigned int uSoldier) const
{
    ZT_InvestigationData const* const pxData = FindActorInvestigatingData(uSoldier);
    // A soldier without an investigation gets the zero vector, which looks like a real place at
    // the origin; IsInvestigating tells the two apart.
    return pxData ? pxData->GetPosition() : Tolva_Vector_3{};
}

bool ZT_Investigation_Manager::CanActorInvestigate(unsigned int uSoldier) const
{
    ZT_InvestigationActorFacts xFacts;
    return World().GetActor(uSoldier, xFacts) && xFacts.iVehicleType == 63;
}

bool ZT_Investigation_Manager::ShouldConsiderActorForRegistration(unsigned int uSoldier, unsigned int uCause,
                                                                  unsigned int uSoundType) const
{
    using namespace ZT_Investigation_Manager_Local;
    ZT_Investigation_World const& rxWorld = World();
    ZT_InvestigationActorFacts xFacts;
    if (!rxWorld.GetActor(uSoldier, xFacts) || !xFacts.bBrain || !LiveActor(xFacts) || xFacts.iMeleeState != 0 ||
        xFacts.bPlayer || (xFacts.uStateFlags & 0x10000u) || xFacts.uAllegiance != kuAxisAllegiance)
        return false;
    unsigned int const uState = xFacts.uBestThreatLKPState;
    // State 1 and goal type 29 refuse every cause. States 0 and 2 let every cause on; in any other
    // state, such as 3, only causes 21 and 25 get through.
    if (uState == kuStateUnvalidated || xFacts.uSquadGoalType == kuGoalTypeNoInvestigations)
        return false;
    if (uState != kuStateNone && uState != kuStateValidated && uCause != kuCauseTNT && uCause != kuCause1001E)
        return false;
    if (uSoundType == 0x10021u || uSoundType == 0x10022u)
    {
        ZT_InvestigationData const* const pxCurrent = FindActorInvestigatingData(uSoldier);
        // For these two sound types a soldier whose investigation had an event less than 3 seconds
        // ago is passed over: with the last event at 100, a sound at 102.5 is refused and one at
        // 103 goes through.
        if (pxCurrent && rxWorld.Now() - pxCurrent->GetLastEventTime() < kfRecentEvent)
            return false;
    }
    return true;
}

ZT_InvestigationData::EscalationType ZT_Investigation_Manager::DetermineEscalationType(unsigned int uCause, unsigned int uTarget,
                                                                                       unsigned int uSoldier) const
{
    using namespace ZT_Investigation_Manager_Local;
    typedef ZT_InvestigationData D;
    ZT_Investigation_World const& rxWorld = World();
    if (rxWorld.GetKnownLKPState(uSoldier, uTarget) == kuStateValidated && uCause != kuCauseTNT && uCause != kuCause1001E)
        return D::INVESTIGATION_ESCALATION_SEARCH;
    ZT_InvestigationData const* const pxCurrent = FindActorInvestigatingData(uSoldier);
    if (pxCurrent && pxCurrent->IsSearchingForAlly())
        return D::INVESTIGATION_ESCALATION_SEARCH;
    switch (uCause)
    {
    case kuCauseDeadBody:
    case kuCauseDeadOfficer:
    case kuCauseMissingAlly: return D::INVESTIGATION_ESCALATION_SEARCH;
    case 13:
    case 15:
    case 17:
    case kuCauseContainerReaction:
    case kuCauseRefocusNoise: return rxWorld.IsSurvival() ? D::INVESTIGATION_ESCALATION_SEARCH : D::INVESTIGATION_ESCALATION_INDIVIDUAL;
    case kuCauseLoudNoise:
        // The first loud noise gives ALERTED; another one, when the soldier is a member of an
        // investigation already at ALERTED, gives SEARCH.
        return pxCurrent && pxCurrent->FindInvestigator(uSoldier) && pxCurrent->GetEscalation() == D::INVESTIGATION_ESCALATION_ALERTED
                   ? D::INVESTIGATION_ESCALATION_SEARCH
                   : D::INVESTIGATION_ESCALATION_ALERTED;
    case kuCauseTNT:
    case kuCause1001E: return D::INVESTIGATION_ESCALATION_ALERTED;
    case kuCause10020: return D::INVESTIGATION_ESCALATION_NONE;
    default: return D::INVESTIGATION_ESCALATION_INDIVIDUAL;
    }
}

void ZT_Investigation_Manager::AddInvestigationData(unsigned int uSoldier, unsigned int uTarget, Tolva_Vector_3 const& rxPosition,
                                                    unsigned int uCause, bool bRefocus, unsigned int uSoundType, float fTime)
{
    using namespace ZT_Investigation_Manager_Local;
    if (!CanActorInvestigate(uSoldier))
        return;
    ZT_Investigation_World& rxWorld = World();
    ZT_InvestigationData* pxData = FindActorInvestigatingData(uSoldier);
    // A soldier with no investigation first tries to join one within a unit of the spot, so
    // several soldiers drawn to one place share it. The map runs in ascending identifiers, so the
    // lowest match is taken, not the nearest.
    if (!pxData)
    {
        rxWorld.NotifyActor(uSoldier, ZT_Investigation_World::ON_SUSPICIOUS);
        for (auto& rxPair : m_xInvestigations)
            if (DistanceSq(rxPair.second.GetPosition(), rxPosition) <= kfSameSpotSq)
            {
                pxData = &rxPair.second;
                pxData->AddNPCToInvestigation(uSoldier, true);
                break;
            }
    }
    Tolva_Vector_3 xDirection{};
    ZT_InvestigationActorFacts xTarget;
    if (uCause == kuCauseRefocusNoise && rxWorld.GetActor(uTarget, xTarget))
        xDirection = xTarget.xCameraDirection;
    ZT_InvestigationData::EscalationType const eEscalation = DetermineEscalationType(uCause, uTarget, uSoldier);
    // Zero or less stands for now; HandleNewSound passes 0.0f.
    float const fAt = fTime > 0.0f ? fTime : rxWorld.Now();
    bool const bDeadBody = uCause == kuCauseDeadBody || uCause == kuCauseDeadOfficer;
    if (pxData)
    {
        pxData->UpdateInvestigation(rxPosition, uSoldier, uTarget, eEscalation, uCause, bRefocus, xDirection, fAt);
        if (bDeadBody && pxData->GetCause() != kuCauseDeadBody && pxData->GetCause() != kuCauseDeadOfficer)
            SendAIInvestigatingDeadBodyMessage(true);
    }
    else
        CreateInvestigation(uSoldier, uTarget, rxPosition, uCause, bRefocus, uSoundType, fAt, xDirection, eEscalation);
    if (uCause != kuCauseContainerReaction)
        rxWorld.ReportDetectionToHUD(uCause);
}

void ZT_Investigation_Manager::CreateInvestigation(unsigned int uSoldier, unsigned int uTarget, Tolva_Vector_3 const& rxPosition,
                                                   unsigned int uCause, bool bRefocus, unsigned int uSoundType, float fTime,
                                                   Tolva_Vector_3 const& rxDirection,
                                                   ZT_InvestigationData::EscalationType eEscalation)
{
    using namespace ZT_Investigation_Manager_Local;
    // The identifier is taken before the first soldier is mapped to it.
    unsigned int const uIdentifier = m_uIdentifierCounter;
    // The data is built inside the map node and not moved there, and it gets the manager itself so
    // that the first soldier can be mapped meanwhile. The tuples hold references, valid until the
    // end of this statement.
    auto const xPlaced = m_xInvestigations.emplace(
        std::piecewise_construct, std::forward_as_tuple(uIdentifier),
        std::forward_as_tuple(*this, rxPosition, uTarget, uSoldier, eEscalation, uCause, bRefocus, uSoundType, fTime, rxDirection));
    if (!xPlaced.second)
        return;
    // A first soldier that refused to join (in combat, or no reaction to
    // take) leaves nobody to investigate: kept, it would be cleared this
    // frame and made again the next, each time telling the clients.
    if (xPlaced.first->second.GetInvestigators().empty())
    {
        m_xInvestigations.erase(xPlaced.first);
        return;
    }
    ++m_uNumCreated;
    if (uCause == kuCauseDeadBody || uCause == kuCauseDeadOfficer)
        SendAIInvestigatingDeadBodyMessage(true);
}

// A soldier with a brain is triggered directly, but not in combat, and the result tells whether
// the reaction was taken; bForce does not reach that call. Anyone else is sent the message, and
// true then says nothing about the outcome.
bool ZT_Investigation_Manager::TriggerInvestigationReaction(unsigned int uSoldier, unsigned int uReaction, bool bForce)
{
    ZT_Investigation_World& rxWorld = World();
    ZT_InvestigationActorFacts xFacts;
    if (rxWorld.GetActor(uSoldier, xFacts) && xFacts.bBrain)
        return !xFacts.bInCombat && rxWorld.TriggerBrainReaction(uSoldier, uReaction, false);
    rxWorld.SendTriggerAIReaction(uSoldier, uReaction, bForce);
    return true;
}

bool ZT_Investigation_Manager::CanUpdateInvestigationPositionWithoutReacting(unsigned int uSoldier) const
{
    ZT_Investigation_World const& rxWorld = World();
    ZT_InvestigationActorFacts xFacts;
    if (!rxWorld.GetActor(uSoldier, xFacts) || !xFacts.bBrain)
        return true;
    unsigned int const uCurrent = xFacts.uRunningReaction;
    // Has to come before the loop: FindMappedReaction gives 0 for an event without a reaction, and
    // a soldier running nothing would match it.
    if (uCurrent == 0)
        return false;
    for (unsigned int const uEvent : {ZT_InvestigationData::kuReactionInvestigate, kuReactionSearch, kuReactionSearch2})
        if (rxWorld.FindMappedReaction(uSoldier, uEvent) == uCurrent)
            return true;
    return false;
}

// The clearing step also calls this with kuNoGuid, to reach the lock release at the end. That
// release waits until no soldier is mapped to any investigation.
void ZT_Investigation_Manager::InvestigationFinished(unsigned int uSoldier)
{
    World().NotifyActor(uSoldier, ZT_Investigation_World::ON_SUSPICIOUS_FINISHED);
    if (ZT_InvestigationData* const pxData = FindActorInvestigatingData(uSoldier))
        pxData->RemoveInvestigatingActor(uSoldier);
    if (m_xSoldierMap.empty())
        World().RemoveLocksOfType(1);
}

void ZT_Investigation_Manager::ClearAssociatedInvestigationData(unsigned int uSoldier)
{
    if (ZT_InvestigationData* const pxData = FindActorInvestigatingData(uSoldier))
        pxData->RemoveInvestigatingActor(uSoldier);
}

void ZT_Investigation_Manager::InvestigationFailed(unsigned int uSoldier)
{
    // The identifier is read before InvestigationFinished, which may unmap the soldier. bMapped is
    // kept apart because 0 is a real identifier: the counter starts there.
    auto const xIt = m_xSoldierMap.find(uSoldier);
    unsigned int const uIdentifier = xIt == m_xSoldierMap.end() ? 0u : xIt->second;
    bool const bMapped = xIt != m_xSoldierMap.end();
    InvestigationFinished(uSoldier);
    if (ZT_InvestigationData* const pxData = bMapped ? FindInvestigation(uIdentifier) : nullptr)
        pxData->AssignMostAppropriateInvestigator();
}

void ZT_Investigation_Manager::DelegateDeadBodyInvestigation(unsigned int uFirst, unsigned int uSecond)
{
    ZT_InvestigationActorFacts xSecond;
    if (!World().GetActor(uSecond, xSecond))
        return;
    // The first value is the finder handing over (a search light): its
    // investigation is found through the soldier map, not by identifier.
    ZT_InvestigationData* const pxData = FindActorInvestigatingData(uFirst);
    if (!pxData)
        return;
    // The second joins before the first leaves, so the handover itself does not empty the
    // investigation. If the join is refused the first still leaves, and an investigation left
    // empty goes in the next clearing pass.
    pxData->AddNPCToInvestigation(uSecond, true);
    pxData->RemoveInvestigatingActor(uFirst);
}

void ZT_Investigation_Manager::HandleNewSounds()
{
    if (m_auNewSounds.empty())
        return;
    m_axHeardScratch.clear();
    World().GetHeardSounds(m_axHeardScratch);
    // One sound can have several listeners, and each of their entries is handled. Nothing called
    // from here may register a sound or refill the scratch list, as both are being walked. An id
    // nobody heard is dropped with the rest afterwards.
    for (unsigned int const uSoundID : m_auNewSounds)
        for (ZT_InvestigationHeardSound const& rxSound : m_axHeardScratch)
            if (rxSound.uSoundID == uSoundID)
                HandleNewSound(rxSound);
    m_auNewSounds.clear();
}

void ZT_Investigation_Manager::HandleNewSound(ZT_InvestigationHeardSound const& rxSound)
{
    unsigned int const uType = rxSound.uType;
    unsigned int const uCause = World().GetCauseOfSoundType(uType);
    if (!ShouldConsiderActorForRegistration(rxSound.uListener, uCause, uType))
        return;
    bool const bRefocus = uType == 0x10001u || uType == 0x10013u;
    AddInvestigationData(rxSound.uListener, rxSound.uSource, rxSound.xPosition, uCause, bRefocus, uType, 0.0f);
    bool bAccepted = false;
    if (uType == 0x10018u)
        bAccepted = TriggerInvestigationReaction(rxSound.uListener, ZT_InvestigationData::kuReactionTNT, true);
    else if (uType == 4u || uType == 0x1000Bu || uType == 0x1000Du || uType == 0x1000Fu || uType == 0x1001Bu)
        bAccepted = TriggerInvestigationReaction(rxSound.uListener, kuReactionSoundForced, true);
    else
        bAccepted = TriggerInvestigationReaction(rxSound.uListener, ZT_InvestigationData::kuReactionInvestigate, false);
    // A refused reaction still counts when the soldier is already running one of the investigating
    // reactions, as the new sound then needs no fresh one.
    if (bAccepted || CanUpdateInvestigationPositionWithoutReacting(rxSound.uListener))
    {
        // Sent before the flag is set: the sender compares against the flag and would stay silent
        // if it were already true.
        SendAIInvestigatingSoundMessage(true);
        m_bInvestigatingSound = true;
        SendAIDistractedMessage(rxSound.uSource, uType);
    }
}

void ZT_Investigation_Manager::HandleOrphanedInvestigationClearing()
{
    for (auto xIt = m_xInvestigations.begin(); xIt != m_xInvestigations.end();)
    {
        ZT_InvestigationData& rxData = xIt->second;
        bool bErase = rxData.GetInvestigators().empty();
        if (!bErase)
        {
            // The guids are copied first because RemoveInvestigatingActor takes entries out of the
            // very map this loop would be walking.
            m_auGuidScratch.clear();
            for (auto const& rxPair : rxData.GetInvestigators())
                m_auGuidScratch.push_back(rxPair.first);
            for (unsigned int const uSoldier : m_auGuidScratch)
                if (!KeepInvestigator(uSoldier, xIt->first))
                    rxData.RemoveInvestigatingActor(uSoldier);
            bErase = rxData.GetInvestigators().empty();
        }
        if (!bErase)
        {
            ++xIt;
            continue;
        }
        xIt = m_xInvestigations.erase(xIt);
        InvestigationFinished(kuNoGuid);
    }
    if (m_xInvestigations.empty())
    {
        SendAIInvestigatingSoundMessage(false);
        m_bInvestigatingSound = false;
    }
    DropStaleRevisits();
}

// More than a test: an idle soldier mapped to this investigation is given the keep-investigating
// reaction, and stays whether or not it is taken. A live one with a running reaction, without a
// brain or of enemy type 1 stays without a look at the map.
bool ZT_Investigation_Manager::KeepInvestigator(unsigned int uSoldier, unsigned int uIdentifier)
{
    using namespace ZT_Investigation_Manager_Local;
    ZT_InvestigationActorFacts xFacts;
    if (!World().GetActor(uSoldier, xFacts) || !LiveActor(xFacts))
        return false;
    if (!xFacts.bBrain || xFacts.uRunningReaction != 0 || xFacts.uEnemyType == 1)
        return true;
    auto const xIt = m_xSoldierMap.find(uSoldier);
    if (xIt == m_xSoldierMap.end() || xIt->second != uIdentifier)
        return false;
    TriggerInvestigationReaction(uSoldier, kuReactionKeepInvestigating, false);
    return true;
}

void ZT_Investigation_Manager::HandlePropagation()
{
    m_auSoldierScratch.clear();
    // The soldiers are listed beforehand, as recruiting changes the map. Those who join during
    // this pass do not recruit others until the next one, and a soldier who lost his investigation
    // meanwhile fails the lookup below.
    for (auto const& rxPair : m_xSoldierMap)
        m_auSoldierScratch.push_back(rxPair.first);
    for (unsigned int const uSoldier : m_auSoldierScratch)
    {
        ZT_InvestigationData* const pxData = FindActorInvestigatingData(uSoldier);
        if (pxData && pxData->CanPropagate(uSoldier))
            PropagateInvestigation(*pxData, uSoldier, false);
    }
}

void ZT_Investigation_Manager::PropagateInvestigation(ZT_InvestigationData& rxInvestigation, unsigned int uSoldier, bool bForce)
{
    using namespace ZT_Investigation_Manager_Local;
    ZT_Investigation_World& rxWorld = World();
    ZT_InvestigationActorFacts xSoldier;
    if (!rxWorld.GetActor(uSoldier, xSoldier))
        return;
    float const fHalf = rxWorld.GetTuning(kuPropagationBoxParam, 10.0f);
    float const fP = rxWorld.GetTuning(kuPropagationRadiusParam, 4.0f);
    // The reach is the square of the parameter, squared once more to compare with DistanceSq: the
    // default 4 gives 16 units, so 256. With the default box of 10 to each side, the box is then
    // the tighter limit along an axis.
    float const fRadiusSq = fP * fP * fP * fP;
    Tolva_Vector_3 const xMin{xSoldier.xPosition.x - fHalf, xSoldier.xPosition.y - fHalf, xSoldier.xPosition.z - fHalf};
    Tolva_Vector_3 const xMax{xSoldier.xPosition.x + fHalf, xSoldier.xPosition.y + fHalf, xSoldier.xPosition.z + fHalf};
    // The list is a member shared by all calls, so a join below must not lead back into this
    // method while the loop runs.
    std::vector<unsigned int>& auNear = m_auNearScratch;
    auNear.clear();
    rxWorld.FindActorsInBox(xMin, xMax, auNear);
    unsigned int const uIdentifier = rxInvestigation.GetIdentifier();
    for (unsigned int const uGuid : auNear)
    {
        // The join below may end the investigation's table entry: look it up again.
        ZT_InvestigationData* const pxData = FindInvestigation(uIdentifier);
        if (!pxData)
            return;
        if (uGuid == uSoldier)
            continue;
        ZT_InvestigationData::ZT_ActorInvestigation const* const pxMember = pxData->FindInvestigator(uGuid);
        if (pxMember && !(bForce && pxMember->bLeft))
            continue;
        if (!ShouldConsiderActorForRegistration(uGuid, pxData->GetCause(), pxData->GetSoundType()))
            continue;
        ZT_InvestigationActorFacts xOther;
        if (!rxWorld.GetActor(uGuid, xOther))
            continue;
        // Being near or in sight is enough. Sight is asked only when the world has its data, so
        // without that data distance alone decides.
        if (DistanceSq(xOther.xPosition, xSoldier.xPosition) < fRadiusSq || (rxWorld.HasLOFData() && rxWorld.CanSeeWP(uSoldier, uGuid)))
            pxData->AddNPCToInvestigation(uGuid, bForce);
    }
}

void ZT_Investigation_Manager::SetSearchInvestigationPosition(Tolva_Vector_3 const& rxPosition)
{
    using namespace ZT_Investigation_Manager_Local;
    for (SearchInvestigationPosition const& rxExisting : m_axSearchPositions)
        if (DistanceSq(rxExisting.xPosition, rxPosition) < kfSearchPositionNearSq)
            return;
    if (m_axSearchPositions.size() >= kuMaxSearchPositions)
        return;
    SearchInvestigationPosition xNew;
    xNew.xPosition = rxPosition;
    xNew.axSquads.reserve(16);
    std::vector<ZT_InvestigationSquadFacts> axSquads;
    World().GetSquads(axSquads);
    for (ZT_InvestigationSquadFacts const& rxSquad : axSquads)
    {
        float const fDistanceSq = DistanceSq(rxSquad.xPosition, rxPosition);
        if (!rxSquad.bActive || rxSquad.uNumMembers == 0 || fDistanceSq >= kfSearchSquadRangeSq)
            continue;
        // Inserting in place keeps the list ascending by distance, which the selection below
        // depends on; equal distances stay in GetSquads order.
        auto const xAt = std::upper_bound(xNew.axSquads.begin(), xNew.axSquads.end(), fDistanceSq,
                                          [](float fA, SearchInvestigationSquad const& rxB) { return fA < rxB.fDistanceSq; });
        xNew.axSquads.insert(xAt, SearchInvestigationSquad{rxSquad.uGuid, fDistanceSq});
    }
    // Nearest first while the members stay at most five, a squad joining
    // only while at most three are in.
    unsigned int uTotal = 0;
    size_t uKept = 0;
    for (SearchInvestigationSquad const& rxSquad : xNew.axSquads)
    {
        unsigned int uMembers = 0;
        for (ZT_InvestigationSquadFacts const& rxFacts : axSquads)
            if (rxFacts.uGuid == rxSquad.uSquadGuid)
                uMembers = rxFacts.uNumMembers;
        // Squads of 2, 2 and 1 give totals of 2 and 4, and the third is shut out as 4 is over 3;
        // squads of 3 and 2 fill the five. The first squad that does not fit ends the choice, so a
        // nearest squad of six leaves the place with none.
        if (uTotal > 3 || uTotal + uMembers > kuMaxSearchMembers)
            break;
        uTotal += uMembers;
        ++uKept;
    }
    xNew.axSquads.resize(uKept);
    m_axSearchPositions.push_back(std::move(xNew));
}

// Takes the place nearest to the squad among those it was chosen for. The distances date from when
// each place was stored, not from now. rxPosition stays untouched on false.
bool ZT_Investigation_Manager::GetInvestigationPositionForSquad(unsigned int uSquad, Tolva_Vector_3& rxPosition) const
{
    bool bFound = false;
    float fBestSq = 0.0f;
    for (SearchInvestigationPosition const& rxPosition2 : m_axSearchPositions)
        for (SearchInvestigationSquad const& rxSquad : rxPosition2.axSquads)
            if (rxSquad.uSquadGuid == uSquad && (!bFound || rxSquad.fDistanceSq < fBestSq))
            {
                bFound = true;
                fBestSq = rxSquad.fDistanceSq;
                rxPosition = rxPosition2.xPosition;
            }
    return bFound;
}

void ZT_Investigation_Manager::RegisterCombatMinorReaction(unsigned int uSoldier, bool bAdd)
{
    auto const xIt = std::find(m_auCombatMinor.begin(), m_auCombatMinor.end(), uSoldier);
    if (!bAdd)
    {
        if (xIt != m_auCombatMinor.end())
            m_auCombatMinor.erase(xIt);
        return;
    }
    if (xIt == m_auCombatMinor.end() && m_auCombatMinor.size() < kuMaxCombatMinor)
        m_auCombatMinor.push_back(uSoldier);
}

void ZT_Investigation_Manager::OnPlayerConnected()
{
    // Sent whatever the remembered flag: the new client knows nothing yet.
    bool const bOn = !m_xInvestigations.empty();
    unsigned char const ucOn = bOn ? 1 : 0;
    World().SendToAllClients(kusMsgInvestigatingSound, &ucOn, 1);
    // The flag takes the value just sent, so the next change is measured against what the clients
    // were told.
    m_bInvestigatingSound = bOn;
}

// Sends only a change and leaves the flag alone; callers set it after the call.
void ZT_Investigation_Manager::SendAIInvestigatingSoundMessage(bool bOn)
{
    if (bOn == m_bInvestigatingSound)
        return;
    unsigned char const ucOn = bOn ? 1 : 0;
    World().SendToAllClients(kusMsgInvestigatingSound, &ucOn, 1);
}

void ZT_Investigation_Manager::SendAIInvestigatingDeadBodyMessage(bool bOn)
{
    unsigned char const ucOn = bOn ? 1 : 0;
    World().SendToAllClients(kusMsgInvestigatingDeadBody, &ucOn, 1);
}

// Only the two types that HandleNewSound marks as refocus are reported, and only when the source
// has a player info.
void ZT_Investigation_Manager::SendAIDistractedMessage(unsigned int uSource, unsigned int uSoundType)
{
    if (uSoundType != 0x10001u && uSoundType != 0x10013u)
        return;
    ZT_InvestigationActorFacts xSource;
    if (!World().GetActor(uSource, xSource) || xSource.uPlayerInfoGuid == kuNoGuid)
        return;
    World().SendToPlayerInfo(xSource.uPlayerInfoGuid, kusMsgDistracted, &uSoundType, sizeof uSoundType);
}

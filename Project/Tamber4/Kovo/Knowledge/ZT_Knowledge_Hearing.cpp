/*
 * Remembers, for each listener guid, a short list of heard sounds and answers which of them
 * matters. Update ages the lists, then passes the agent's heard records to HandleHeard, which
 * picks the handling by sound type: filing the sound, registering a detection on the source's
 * vision knowledge, and asking for reactions or barks. The Propagate methods hand a listener's
 * latest sound to others, and the queries share Best. The neighbours object is the replaceable
 * link to brains, squads and navigation. The agent belongs to one AI session, so Initialise must
 * run again after a new session starts.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <new>

namespace ZT_Knowledge_Hearing_Local
{
namespace
{
typedef ZT_Knowledge_Hearing::SoundData SoundData;
typedef ZT_Agent_CanHear::HeardRecord HeardRecord;

ZT_Knowledge_HearingNeighbours s_xNeutral;
// Never null: Install puts the neutral object back when it is given null, so N() can dereference
// without a test.
ZT_Knowledge_HearingNeighbours* s_pxNeighbours = &s_xNeutral;

ZT_Knowledge_HearingNeighbours& N() { return *s_pxNeighbours; }
// Sound times and arrival times are compared on this clock, so times passed in from outside must
// come from it too.
float Now() { return Tolva_Timers::GetLocalScaledTime(); }

ZT_ProxyEntityData const* Proxy(unsigned int uGuid) { return ZT_Collection_ProxyEntityTable::Get().Find(uGuid); }

// A result other than null also proves that the proxy record exists. HandleRangedShot relies on
// this and tests only the settings before it uses the listener.
ZT_Knowledge_Settings const* SettingsOf(ZT_ProxyEntityData const* pxRecord)
{
    return pxRecord && pxRecord->m_pxKnowledgeSystem ? &pxRecord->m_pxKnowledgeSystem->GetSettings() : nullptr;
}

// The actor of the player nearest to the position (999 without players).
unsigned int NearestPlayer(Tolva_Vector_3 const& rxPosition)
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    float fBest = 1e30f;
    unsigned int uBest = ZT_Knowledge_Hearing::kuNoGuid;
    for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
    {
        ZT_ProxyEntityData const& rxRecord = *rxTable.GetRecord(u);
        if (!rxRecord.IsPlayer())
            continue;
        // Squared distances sort the same way as true ones, so no root is needed. The strict
        // comparison leaves a tie with the earlier record in the table.
        float const fDistanceSq = (rxRecord.m_xPosition - rxPosition).MagnitudeSqd();
        if (fDistanceSq < fBest)
        {
            fBest = fDistanceSq;
            uBest = rxRecord.m_uGuid;
        }
    }
    return uBest;
}

bool HasVisionKnowledge(unsigned int uGuid) { return ZT_Knowledge_Vision::Find(uGuid) != nullptr; }

void ReportRecordFault(char const* szWhat) { Tolva_CommandConsole::Printf("Hearing: save record refused: %s", szWhat); }

// The filters share one signature so that Best can take any of them as a function pointer. The
// middle argument is the type or the allegiance to compare with, depending on the filter.
bool KeepAny(SoundData const&, unsigned int, unsigned int) { return true; }
bool KeepType(SoundData const& rxSound, unsigned int uType, unsigned int) { return rxSound.uType == uType; }
bool KeepEnemy(SoundData const& rxSound, unsigned int uAllegiance, unsigned int)
{
    // A source that can no longer be found has no allegiance to compare, so its sound is not
    // counted as an enemy's.
    ZT_ServerEntity_PhysicalObject const* const pxSource = ZT_ServerEntity_PhysicalObject::Find(rxSound.uSourceGuid);
    return pxSource && pxSource->GetAllegianceID() != uAllegiance;
}
bool KeepFriendlyGunfire(SoundData const& rxSound, unsigned int uAllegiance, unsigned int)
{
    // These are the two types that HandleHeard sends to HandleRangedShot as gunfire; a new gunfire
    // type has to be added in both places.
    if (rxSound.uType != 2 && rxSound.uType != 0x10002)
        return false;
    ZT_ServerEntity_PhysicalObject const* const pxSource = ZT_ServerEntity_PhysicalObject::Find(rxSound.uSourceGuid);
    return pxSource && pxSource->GetAllegianceID() == uAllegiance;
}
} // namespace
} // namespace ZT_Knowledge_Hearing_Local

// ---- Neighbours ----------------------------------------------------------------

void ZT_Knowledge_HearingNeighbours::TriggerReaction(unsigned int uListener, unsigned int uReaction, bool bForced)
{
    if (Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(uListener))
        pxBrain->TriggerAIReaction(uReaction, bForced);
}

void ZT_Knowledge_HearingNeighbours::FlinchReaction(unsigned int uListener, Tolva_Vector_3 const& rxSoundPosition,
                                                    Tolva_Vector_3 const& rxSourcePosition)
{
    Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(uListener);
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uListener);
    // The second argument is an offset from the listener to the source, not a place in the world:
    // an actor at (10, 0, 0) and a source at (4, 0, 3) give (-6, 0, 3). It is not normalised.
    if (pxBrain && pxActor)
        pxBrain->AttemptBehaviourDressingFlinchReaction(rxSoundPosition, rxSourcePosition - pxActor->GetPosition());
}

unsigned int ZT_Knowledge_HearingNeighbours::GetCurrentReaction(unsigned int uListener)
{
    // The event the current reaction was started for: what the sounds trigger.
    Kovo_Project_Brain const* const pxBrain = ZT_AIReaction_FindBrain(uListener);
    unsigned int const uCurrent = pxBrain ? pxBrain->GetReactionMap().GetCurrentReactionID() : 0u;
    // Without a brain uCurrent is 0, so the brain pointer is followed only when there is one.
    return uCurrent == 0 ? 0u : pxBrain->GetReactionMap().FindReactionEventID(uCurrent);
}

void ZT_Knowledge_HearingNeighbours::Install(ZT_Knowledge_HearingNeighbours* pxNeighbours)
{
    using namespace ZT_Knowledge_Hearing_Local;
    // The pointer is kept but not owned. An installed object must stay alive until another one, or
    // null, is installed.
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

ZT_Knowledge_HearingNeighbours& ZT_Knowledge_HearingNeighbours::Get() { return ZT_Knowledge_Hearing_Local::N(); }

unsigned int ZT_Knowledge_HearingNeighbours::GetPlayerGuidFromSourceGuid(unsigned int uGuid)
{
    // A container's sound is its owner's; any other source is its own.
    if (uGuid == ZT_Knowledge_Hearing::kuNoGuid)
        return uGuid;
    // When the container has no owner and the lookup gives kuNoGuid, RegisterSoundInternally drops
    // the sound.
    return ZT_ServerEntity_Container::Find(uGuid) ? GetContainerOwner(uGuid) : uGuid;
}

void ZT_Knowledge_HearingNeighbours::ResolvePosition(Tolva_Vector_3& rxPosition)
{
    Tolva_AI_Navigation_System::ResolveToValidPosition(rxPosition, Tolva_Navigation::s_xDefaultTestParams, 0xFFFF);
}

unsigned int ZT_Knowledge_HearingNeighbours::GetSquadGuid(unsigned int uGuid)
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Knowledge_Hearing_Local::Proxy(uGuid);
    return pxRecord ? pxRecord->m_uSquadGuid : ZT_Knowledge_Hearing::kuNoGuid;
}

unsigned int ZT_Knowledge_HearingNeighbours::GetDestroyedVehicleContainer(unsigned int uVehicle)
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicle);
    // HandleExplosion compares this result with ZT_Knowledge_Hearing::kuNoGuid, so the two
    // constants have to hold the same value.
    return pxVehicle ? pxVehicle->GetSaved().uDestroyedContainerGuid : ZT_ServerEntity_Vehicle::kuNoGuid;
}

bool ZT_Knowledge_HearingNeighbours::IsVehicle(unsigned int uGuid) { return ZT_ServerEntity_Vehicle::Find(uGuid) != nullptr; }

bool ZT_Knowledge_HearingNeighbours::HasWaypointLineOfFire() { return ZT_WaypointLOFData::FindLoaded() != nullptr; }

bool ZT_Knowledge_HearingNeighbours::CanSeeWP(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo)
{
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    if (!pxLOF)
        return false;
    unsigned int const uFrom = Tolva_AI_Navigation_System::GetNearestWaypointID(rxFrom, Tolva_Navigation::s_xDefaultTestParams);
    unsigned int const uTo = Tolva_AI_Navigation_System::GetNearestWaypointID(rxTo, Tolva_Navigation::s_xDefaultTestParams);
    // Sight is judged between the nearest waypoints, not between the exact points. A point with no
    // waypoint near it (0xFFFF) sees nothing and must not reach the table as an index.
    return uFrom != 0xFFFF && uTo != 0xFFFF && pxLOF->GetCanSeeWP(uFrom, uTo);
}

bool ZT_Knowledge_HearingNeighbours::IsInCombat(unsigned int uListener)
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Knowledge_Hearing_Local::Proxy(uListener);
    return pxRecord && (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagInCombat) != 0;
}

unsigned int ZT_Knowledge_HearingNeighbours::GetBestThreatLKPState(unsigned int uListener)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uListener);
    ZT_ServerEntity_Actor const* const pxActor = pxObject ? pxObject->GetAIActor() : nullptr;
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    // The answer is about the listener's best threat, whoever made the sound. A listener that is
    // no AI actor, or has no brain, yields 0.
    return pxBrain ? pxBrain->GetKnownLKPState(pxBrain->GetBestThreatGuid(true)) : 0u;
}

void ZT_Knowledge_HearingNeighbours::OnSoundHeard(unsigned int uListener)
{
    ZT_ServerEntity_PhysicalObject* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uListener);
    if (ZT_ServerEntity_Actor* const pxActor = pxObject ? pxObject->GetAIActor() : nullptr)
        pxActor->OnSoundHeard();
}

// ---- Life cycle ------------------------------------------------------------------

ZT_Knowledge_Hearing& ZT_Knowledge_Hearing::Get()
{
    static ZT_Knowledge_Hearing s_xHearing;
    return s_xHearing;
}

void ZT_Knowledge_Hearing::Initialise()
{
    // A job made under an ended AI session went with that session's lists.
    if (m_pxAgent && m_uAgentSession != Kovo_Project_System::GetSession())
        m_pxAgent = nullptr;
    // Above, only the pointer is cleared, as a delete would free the job a second time. A further
    // call in the same session stops here and so makes no second job.
    if (m_pxAgent)
        return;
    m_pxAgent = new (std::nothrow) ZT_Agent_CanHear();
    m_uAgentSession = Kovo_Project_System::GetSession();
    // Once added, the job belongs to the AI system; if it is refused it is still ours and must be
    // deleted. With no job the class goes on ageing its lists but takes in no heard records.
    if (m_pxAgent && !Kovo_Project_System::AddAgent(m_pxAgent))
    {
        delete m_pxAgent;
        m_pxAgent = nullptr;
    }
}

void ZT_Knowledge_Hearing::InitialiseFromBlueprints()
{
    Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningName);
    if (!pxTuning)
        return;
    // The ranges are squared once here because propagation compares squared distances: 25 becomes
    // 625 and 15 becomes 225. Without the blueprint the present ranges stay.
    float const fRange = pxTuning->GetParameterAsFloat(kuPropagationRangeParam, 25.0f);
    float const fClose = pxTuning->GetParameterAsFloat(kuClosePropagationRangeParam, 15.0f);
    m_fPropagationRangeSq = fRange * fRange;
    m_fClosePropagationRangeSq = fClose * fClose;
}

void ZT_Knowledge_Hearing::InitialiseCanHearAgent()
{
    if (m_pxAgent && m_uAgentSession == Kovo_Project_System::GetSession())
        m_pxAgent->Initialise();
}

void ZT_Knowledge_Hearing::Shutdown()
{
    // The AI system's shut-down deletes the jobs still in its lists.
    if (m_pxAgent && m_uAgentSession == Kovo_Project_System::GetSession() && !Kovo_Project_System::IsProcessingQueue())
        Kovo_Project_System::RemoveAgent(m_pxAgent);
    // The pointer is dropped even when the job stays in its list, as it does while the queue is
    // being processed, so no later call here can reach a job the AI system has deleted.
    m_pxAgent = nullptr;
    m_xLists.clear();
    m_auIgnoredExplosionSources.clear();
}

void ZT_Knowledge_Hearing::Reset()
{
    m_xLists.clear();
    m_auIgnoredExplosionSources.clear();
    // This is room made in advance, not a limit: HandleExplosion may push past it, at the price of
    // an allocation.
    m_auIgnoredExplosionSources.reserve(kuMaxIgnoredSources);
    if (m_pxAgent && m_uAgentSession == Kovo_Project_System::GetSession())
        m_pxAgent->Reset();
}

// ---- Remembering -------------------------------------------------------------------

ZT_Knowledge_Hearing::SoundList* ZT_Knowledge_Hearing::ListFor(unsigned int uGuid)
{
    // find is used rather than the index operator, which would create an empty list for each guid
    // asked about.
    auto const it = m_xLists.find(uGuid);
    return it == m_xLists.end() ? nullptr : &it->second;
}

void ZT_Knowledge_Hearing::RegisterSoundInternally(unsigned int uSource, unsigned int uEmitter, unsigned int uListener,
                                                   Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxPerceived,
                                                   unsigned int uType, unsigned int uSoundID, float fTime, float fDistanceSq)
{
    using namespace ZT_Knowledge_Hearing_Local;
    ZT_Knowledge_HearingNeighbours& rxN = N();
    // Tested before the list is touched, so a sound without a usable source leaves no empty entry
    // behind in m_xLists.
    if (rxN.GetPlayerGuidFromSourceGuid(uSource) == kuNoGuid)
        return;
    SoundList& rxList = m_xLists[uListener];
    // Lists are held to kuMaxSounds below, so after this reserve adding a sound never moves the
    // others.
    if (rxList.capacity() < kuMaxSounds)
        rxList.reserve(kuMaxSounds);
    float const fNow = Now();
    // A time of 0 stands for now, which is what the HandleHeard paths pass. Propagation passes the
    // sound's first time instead, so a sound does not become newer by being handed on.
    float const fAt = fTime > 0.0f ? fTime : fNow;
    // The delay grows with the square of the distance: 3 metres add 9 times the constant and 6
    // metres add 36 times. A distance of 0 means the sound arrives at its own time.
    float const fArrival = fAt + kfArrivalPerSquareMetre * fDistanceSq;
    auto const it = std::find_if(rxList.begin(), rxList.end(), [uType](SoundData const& rx) { return rx.uType == uType; });
    // A list holds one sound per type. With one stored for time 10 and arriving at 10.4, another
    // of time 10.2 heard at 10.2 overwrites it, while one of time 9 is ignored. The entry keeps
    // its place, so list order is not always time order.
    if (it != rxList.end())
    {
        // A later sound replaces one still on its way or already arrived.
        if (fAt > it->fTime && (fAt < it->fArrivalTime || it->fArrivalTime <= fNow))
        {
            it->uSourceGuid = uSource;
            it->uEmitterGuid = uEmitter;
            it->xPosition = rxPosition;
            it->xPerceivedPosition = rxPerceived;
            it->uSoundID = uSoundID;
            it->fTime = fAt;
            it->fArrivalTime = fArrival;
        }
    }
    else if (rxList.size() < kuMaxSounds)
    {
        // A type that is new to a full list is not stored and starts none of the reactions in this
        // branch, though the steps after it still run.
        SoundData xSound;
        xSound.uSourceGuid = uSource;
        xSound.uEmitterGuid = uEmitter;
        xSound.uListenerGuid = uListener;
        xSound.xPosition = rxPosition;
        xSound.xPerceivedPosition = rxPerceived;
        // xPosition keeps the place as given, and that is the one Best measures distances to.
        rxN.ResolvePosition(xSound.xPerceivedPosition);
        xSound.uType = uType;
        xSound.uSoundID = uSoundID;
        xSound.fTime = fAt;
        xSound.fArrivalTime = fArrival;
        rxList.push_back(xSound);
        // These reactions start only when the type enters the list. Repeats take the branch above,
        // so the same kind of sound does not trigger them again until its entry has been removed.
        if (uType == 0x10005 || uType == 0x10010)
            rxN.TriggerReaction(uListener, kuReactionGrenade, true);
        else if (uType == 0x10018)
        {
            unsigned int const uState = rxN.GetBestThreatLKPState(uListener);
            bool const bThreatKnown = uState != LKP_STATE_NONE && uState != LKP_STATE_VALIDATED;
            // Being in combat is enough. Otherwise the listener needs both a squad and a known
            // threat: with a threat state of LKP_STATE_COMBAT a squad member counts as engaged,
            // while a listener without a squad does not.
            bool const bEngaged = rxN.IsInCombat(uListener) || (rxN.GetSquadGuid(uListener) != kuNoGuid && bThreatKnown);
            if (bEngaged && rxN.GetCurrentReaction(uListener) != kuReactionTNT)
                rxN.TriggerReaction(uListener, kuReactionTNT, true);
        }
        else if (uType == 0x10019)
            rxN.TriggerReaction(uListener, kuReactionBulletSeen, true);
    }
    // This stands outside the branches, so it runs for repeats and full lists too. The test of the
    // current reaction is what keeps it from restarting each time.
    if (uType == 0x1001E && rxN.GetCurrentReaction(uListener) != kuReaction1001E)
        rxN.TriggerReaction(uListener, kuReaction1001E, true);
    rxN.OnSoundHeard(uListener);
}

void ZT_Knowledge_Hearing::RegisterSoundWithRelocationData(unsigned int uListener, unsigned int uSource,
                                                           Tolva_Vector_3 const& rxPosition, unsigned int uType,
                                                           float fDetection, float fTriangulation)
{
    ZT_ServerEntity_PhysicalObject const* const pxListener = ZT_ServerEntity_PhysicalObject::Find(uListener);
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uSource);
    // The sound itself may already be filed at this point; a dead listener or a source without
    // vision knowledge only means that no detection is added.
    if (!pxListener || pxListener->GetHealth() <= 0.0f || !pxVision)
        return;
    ZT_Knowledge_RelocationData& rxLKP = pxVision->GetRelocationData();
    rxLKP.RegisterDetection(fDetection, fTriangulation, rxPosition, uListener, GetDetectionCauseFromSoundType(uType), 0.0f);
    // The detection above goes in first, so the prediction is asked for with it registered. A
    // timer is added only when this listener has none, so a run of sounds does not pile timers up.
    if (rxLKP.m_eState != LKP_STATE_COMBAT && rxLKP.GetPredictedValidationStateForNPC(uListener) == LKP_STATE_COMBAT &&
        !pxVision->GetVisionTimer(uListener))
        pxVision->AddVisionTimer(uListener, ZT_Knowledge_Vision::TIMER_PROPAGATING);
}

void ZT_Knowledge_Hearing::RegisterInvestigationEvent(unsigned int uSoundID)
{
    ZT_Knowledge_Hearing_Local::N().RegisterNewSound(uSoundID);
}

void ZT_Knowledge_Hearing::RegisterCombatMinorReaction(unsigned int uListener)
{
    ZT_Knowledge_HearingNeighbours& rxN = ZT_Knowledge_Hearing_Local::N();
    unsigned int const uState = rxN.GetBestThreatLKPState(uListener);
    // The same two states rule out a known threat as in the test for type 0x10018. This is the one
    // reaction sent unforced; the others in this class pass true.
    if (uState != LKP_STATE_NONE && uState != LKP_STATE_VALIDATED)
        rxN.TriggerReaction(uListener, kuReactionCombatMinor, false);
}

void ZT_Knowledge_Hearing::RegisterReaction(unsigned int uListener, Tolva_Vector_3 const& rxSoundPosition,
                                            Tolva_Vector_3 const& rxSourcePosition)
{
    ZT_Knowledge_Hearing_Local::N().FlinchReaction(uListener, rxSoundPosition, rxSourcePosition);
}

void ZT_Knowledge_Hearing::PropagateNPCSoundData(unsigned int uNPC)
{
    std::vector<unsigned int> auMembers;
    ZT_Knowledge_Hearing_Local::N().GetPropagatingSquadMembers(uNPC, auMembers);
    SoundData const* const pxSound = GetMostRecentSoundForEntity(uNPC);
    ZT_ProxyEntityData const* const pxNPC = ZT_Knowledge_Hearing_Local::Proxy(uNPC);
    // An empty member list ends the whole call, so the nearby squads are not told either.
    if (auMembers.empty() || !pxSound || pxSound->fArrivalTime > ZT_Knowledge_Hearing_Local::Now() || !pxNPC)
        return;
    SoundData const xSound = *pxSound;   // the list may change below
    // The distance is the one from the NPC to the receiver, and the time is the sound's first one.
    // A sound of time 10 passed on at 12 arrives at 10 plus the distance term, which may already
    // lie in the past.
    auto const PassTo = [&](unsigned int uMember, float fDistanceSq) {
        RegisterSoundInternally(xSound.uSourceGuid, xSound.uEmitterGuid, uMember, xSound.xPosition, xSound.xPerceivedPosition,
                                xSound.uType, xSound.uSoundID, xSound.fTime, fDistanceSq);
    };
    for (unsigned int uMember : auMembers)
    {
        ZT_ProxyEntityData const* const pxMember = ZT_Knowledge_Hearing_Local::Proxy(uMember);
        // The NPC may be in its own member list and has the sound already. A member without a
        // proxy record has no position to measure from, so it is passed over.
        if (uMember != uNPC && pxMember)
            PassTo(uMember, (pxMember->m_xPosition - pxNPC->m_xPosition).MagnitudeSqd());
    }
    // Nearby squads hear only while the squad's target is worth telling of.
    ZT_Knowledge_HearingNeighbours& rxN = ZT_Knowledge_Hearing_Local::N();
    ZT_Knowledge_Vision* const pxTarget = ZT_Knowledge_Vision::Find(rxN.GetSquadTarget(uNPC));
    // The member test below may ask CanSeeWP, which needs the line-of-fire data. Without that data
    // the nearby squads hear nothing, not even those within the close range.
    if (!pxTarget || !rxN.HasWaypointLineOfFire())
        return;
    ZT_Knowledge_RelocationData& rxLKP = pxTarget->GetRelocationData();
    // Both conditions must hold to keep quiet: the knowledge is cooling down and its state is
    // validated. While either one fails, the nearby squads are still told.
    if (rxLKP.m_fCoolDownRate > 0.0f && rxLKP.m_eState == LKP_STATE_VALIDATED)
        return;
    std::vector<ZT_Knowledge_HearingNeighbours::NearbySquad> axSquads;
    rxN.GetOtherSquads(uNPC, axSquads);
    // A coarse test on the squad's position that saves looking at its members. With the default
    // range it is 625 + 10000 = 10625, about 103 metres; the exact ranges are then applied to each
    // member.
    float const fReachSq = m_fPropagationRangeSq + 10000.0f;
    float fBest = 1e30f;
    for (ZT_Knowledge_HearingNeighbours::NearbySquad const& rxSquad : axSquads)
    {
        if ((rxSquad.xPosition - pxNPC->m_xPosition).MagnitudeSqd() > fReachSq)
            continue;
        unsigned int uNearest = kuNoGuid;
        for (auto const& rxMember : rxSquad.axMembers)
        {
            float const fDistanceSq = (rxMember.second - pxNPC->m_xPosition).MagnitudeSqd();
            // With the default ranges a member at 10 metres (100, within 225) hears without a
            // sight test. One at 18 metres (324, over 225 but within 625) must also be seen
            // through the waypoints. The sight test comes last because it has to look up two
            // waypoints.
            if (fDistanceSq < fBest && (fDistanceSq <= m_fClosePropagationRangeSq ||
                                        (fDistanceSq <= m_fPropagationRangeSq && rxN.CanSeeWP(rxMember.second, pxNPC->m_xPosition))))
            {
                fBest = fDistanceSq;
                uNearest = rxMember.first;
            }
        }
        // At most one member of a squad is told here; its squad mates hear only if the sound is
        // propagated again from that member.
        if (uNearest != kuNoGuid)
            PassTo(uNearest, fBest);
    }
}

void ZT_Knowledge_Hearing::PropagateSound(unsigned int uFrom, unsigned int uTo)
{
    SoundData const* const pxSound = GetMostRecentSoundForEntity(uFrom);
    if (!pxSound || pxSound->fArrivalTime > ZT_Knowledge_Hearing_Local::Now())
        return;
    // A copy is needed because registering may overwrite or extend the very list the pointer leads
    // into, for instance when both guids are the same. The distance of 0 below lets the sound
    // arrive at its first time, with no delay.
    SoundData const xSound = *pxSound;
    RegisterSoundInternally(xSound.uSourceGuid, xSound.uEmitterGuid, uTo, xSound.xPosition, xSound.xPerceivedPosition,
                            xSound.uType, xSound.uSoundID, xSound.fTime, 0.0f);
}

// ---- The frame ------------------------------------------------------------------------

void ZT_Knowledge_Hearing::UpdateExistingSounds()
{
    float const fNow = ZT_Knowledge_Hearing_Local::Now();
    for (auto& rxPair : m_xLists)
    {
        SoundList& rxList = rxPair.second;
        // At most one sound leaves a list per call, and the last one stays however old it is.
        // Three sounds all older than a second need two calls to come down to one. Only the front
        // is looked at, so an old sound behind a younger one waits its turn.
        if (rxList.size() > 1 && fNow - rxList.front().fTime > 1.0f)
            rxList.erase(rxList.begin());
    }
}

void ZT_Knowledge_Hearing::Update()
{
    // Ageing comes first, so a place it frees can take a sound heard in this same frame. It also
    // runs when there is no agent for the current session.
    UpdateExistingSounds();
    if (!m_pxAgent || m_uAgentSession != Kovo_Project_System::GetSession())
        return;
    HandleHeardRecords(m_pxAgent->GetHeard());
}

void ZT_Knowledge_Hearing::HandleHeardRecords(std::vector<ZT_Agent_CanHear::HeardRecord> const& raxHeard)
{
    for (ZT_Agent_CanHear::HeardRecord const& rxHeard : raxHeard)
        HandleHeard(rxHeard);
}

void ZT_Knowledge_Hearing::PlayBark14(unsigned int uListener)
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Knowledge_Hearing_Local::Proxy(uListener);
    // A listener without a proxy record or without the brain flag stays silent, as does one whose
    // alert state is 2 or 3.
    if (pxRecord && (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagBrain) != 0 && pxRecord->m_uAlertState != 2 &&
        pxRecord->m_uAlertState != 3)
        ZT_Knowledge_Hearing_Local::N().PlayBark(uListener, kuBarkHeardNoise);
}

bool ZT_Knowledge_Hearing::HandleRangedShot(ZT_Agent_CanHear::HeardRecord const& rxHeard, bool bGunfire)
{
    using namespace ZT_Knowledge_Hearing_Local;
    ZT_Agent_CanHear::SoundRecord const& rxSound = rxHeard.xSound;
    ZT_ProxyEntityData const* const pxListener = Proxy(rxHeard.uListenerGuid);
    ZT_ProxyEntityData const* const pxSource = Proxy(rxSound.uSourceGuid);
    ZT_Knowledge_Settings const* const pxSettings = SettingsOf(pxListener);
    // Nothing has been registered yet, so a false result means the shot left no trace on the
    // listener.
    if (!pxSettings || !pxSource)
        return false;
    // Measured to the shooter, not to the place of the sound. The shooter's position is also what
    // the listener perceives and what the detection is given, while rxSound.xPosition is kept as
    // the sound's own place.
    float const fDistance = (pxListener->m_xPosition - pxSource->m_xPosition).Magnitude();
    Tolva_Vector_3 const xP = pxSource->m_xPosition;
    float fD = 0.0f;
    float fT = 0.0f;
    if (bGunfire)
    {
        // For gunfire both values depend on the shooter's item category and on how far away it is
        // within the range for this type.
        float const fR = ZT_Knowledge_Hearing::NormalisedDistance(fDistance, pxSettings->GetRangeForSoundType(rxSound.uType));
        fD = pxSettings->GetPerShotAlertRatio(pxSource->m_uItemCategory, fR);
        fT = pxSettings->GetPerShotTriangulation(pxSource->m_uItemCategory, fR);
    }
    else
    {
        // For bullet events the distance affects only the triangulation; the alert ratio is the
        // same at any distance.
        float const fR = ZT_Knowledge_Hearing::NormalisedDistance(fDistance, pxSettings->GetBulletEventRange());
        fD = pxSettings->GetHearBulletEventAlertRatio();
        fT = pxSettings->GetHearBulletEventTriangulation(fR);
    }
    RegisterSoundInternally(rxSound.uSourceGuid, rxSound.uEmitterGuid, rxHeard.uListenerGuid, rxSound.xPosition, xP, rxSound.uType,
                            rxSound.uSoundID, 0.0f, 0.0f);
    RegisterSoundWithRelocationData(rxHeard.uListenerGuid, rxSound.uSourceGuid, xP, rxSound.uType, fD, fT);
    // Gunfire alone causes no flinch. The flinch gets both the place of the sound and the
    // shooter's position, from which the direction to the shooter is worked out.
    if (!bGunfire)
        RegisterReaction(rxHeard.uListenerGuid, rxSound.xPosition, xP);
    return true;
}

bool ZT_Knowledge_Hearing::HandleExplosion(ZT_Agent_CanHear::HeardRecord const& rxHeard)
{
    using namespace ZT_Knowledge_Hearing_Local;
    ZT_Agent_CanHear::SoundRecord const& rxSound = rxHeard.xSound;
    ZT_Knowledge_HearingNeighbours& rxN = N();
    unsigned int const uType = rxSound.uType;
    if (uType == 4 || uType == 0x1000D)
    {
        // A destroyed vehicle's explosion is heard, and the container it leaves is noted so that
        // the container's own blast is not heard as well. If vehicle 50 leaves container 51, a
        // blast from 50 stores 51, and a later one from 51 returns false. The search before the
        // push keeps the list free of doubles when several listeners hear the same vehicle.
        if (rxN.IsVehicle(rxSound.uEmitterGuid))
        {
            unsigned int const uWreck = rxN.GetDestroyedVehicleContainer(rxSound.uEmitterGuid);
            if (uWreck != kuNoGuid && std::find(m_auIgnoredExplosionSources.begin(), m_auIgnoredExplosionSources.end(), uWreck) ==
                                          m_auIgnoredExplosionSources.end())
                m_auIgnoredExplosionSources.push_back(uWreck);
        }
        else if (std::find(m_auIgnoredExplosionSources.begin(), m_auIgnoredExplosionSources.end(), rxSound.uEmitterGuid) !=
                 m_auIgnoredExplosionSources.end())
            return false;
    }
    // The blame goes first to the owner of the emitting container, then to the sound's source. If
    // the one chosen has no vision knowledge to register a detection on, the player nearest to the
    // blast takes its place.
    unsigned int uS = rxSound.uSourceGuid;
    unsigned int const uOwner = rxN.GetContainerOwner(rxSound.uEmitterGuid);
    if (uOwner != kuNoGuid)
        uS = uOwner;
    if (!HasVisionKnowledge(uS))
        uS = NearestPlayer(rxSound.xPosition);
    ZT_Knowledge_Settings const* const pxSettings = SettingsOf(Proxy(rxHeard.uListenerGuid));
    // Missing settings only bring the alert ratio down to 0. Unlike a ranged shot, the explosion
    // is still filed, reacted to and barked at.
    float const fD = pxSettings ? pxSettings->GetPlayerExplosionAlertRatio() : 0.0f;
    RegisterSoundInternally(uS, rxSound.uEmitterGuid, rxHeard.uListenerGuid, rxSound.xPosition, rxSound.xPosition, uType,
                            rxSound.uSoundID, 0.0f, 0.0f);
    RegisterSoundWithRelocationData(rxHeard.uListenerGuid, uS, rxSound.xPosition, uType, fD, 0.0f);
    RegisterCombatMinorReaction(rxHeard.uListenerGuid);
    rxN.SetSearchInvestigationPosition(rxSound.xPosition);
    rxN.PlayBark(rxHeard.uListenerGuid, kuBarkHeardLoudNoise);
    return true;
}

void ZT_Knowledge_Hearing::HandleHeard(ZT_Agent_CanHear::HeardRecord const& rxHeard)
{
    using namespace ZT_Knowledge_Hearing_Local;
    ZT_Agent_CanHear::SoundRecord const& rxSound = rxHeard.xSound;
    ZT_Knowledge_HearingNeighbours& rxN = N();
    unsigned int const uListener = rxHeard.uListenerGuid;
    unsigned int const uType = rxSound.uType;
    Tolva_Vector_3 const& rxAt = rxSound.xPosition;
    ZT_ProxyEntityData const* const pxListener = Proxy(uListener);
    ZT_Knowledge_Settings const* const pxSettings = SettingsOf(pxListener);
    // Counts the records handed in, including those whose type falls through to the default and
    // does nothing.
    ++m_uNumHeard;
    // The zeros mean heard now and without delay. rxP is where the listener believes the sound to
    // be; rxAt stays the real place.
    auto const Register = [&](Tolva_Vector_3 const& rxP, unsigned int uSource) {
        RegisterSoundInternally(uSource, rxSound.uEmitterGuid, uListener, rxAt, rxP, uType, rxSound.uSoundID, 0.0f, 0.0f);
    };
    // Detections made through here go to the sound's own source. A branch that blames somebody
    // else has to call RegisterSoundWithRelocationData itself, as 0x1001E does.
    auto const Detect = [&](float fD, float fT, Tolva_Vector_3 const& rxX) {
        RegisterSoundWithRelocationData(uListener, rxSound.uSourceGuid, rxX, uType, fD, fT);
    };
    switch (uType)
    {
    // Both rows are handled alike except for the perceived place. The detection carries a ratio
    // and a triangulation of 0, so it brings only the cause and the position.
    case 1: case 0x10000: case 0x10014: case 0x10015: case 0x10016:
    case 0x10001: case 0x1000C: case 0x10013: case 0x10021: case 0x10022:
    {
        Tolva_Vector_3 xP = rxAt;
        bool const bAtSource = !(uType == 1 || uType == 0x10000 || uType == 0x10014 || uType == 0x10015 || uType == 0x10016);
        // For the second row the listener perceives the source itself, if that is an AI actor or a
        // player: with a sound at x = 5 and its source at x = 8, it perceives x = 8. For any other
        // source the place of the sound stands.
        if (bAtSource)
            if (ZT_ServerEntity_PhysicalObject const* pxSource = ZT_ServerEntity_PhysicalObject::Find(rxSound.uSourceGuid))
                if (pxSource->GetAIActor() || pxSource->IsPlayer())
                    xP = pxSource->GetPosition();
        Register(xP, rxSound.uSourceGuid);
        Detect(0.0f, 0.0f, xP);
        RegisterInvestigationEvent(rxSound.uSoundID);
        RegisterCombatMinorReaction(uListener);
        PlayBark14(uListener);
        return;
    }
    case 2: case 0x10002: HandleRangedShot(rxHeard, true); return;
    case 0x10007: case 0x10008: HandleRangedShot(rxHeard, false); return;
    case 4: case 0x1000D: case 0x1001B: case 0x1001F: HandleExplosion(rxHeard); return;
    case 0x1000B: case 0x1000F:
        Register(rxAt, rxSound.uSourceGuid);
        Detect(pxSettings ? pxSettings->GetPlayerExplosionAlertRatio() : 0.0f, 0.0f, rxAt);
        RegisterCombatMinorReaction(uListener);
        rxN.PlayBark(uListener, kuBarkHeardLoudNoise);
        return;
    case 0x10006:
    {
        ZT_ProxyEntityData const* const pxSource = Proxy(rxSound.uSourceGuid);
        if (!pxSettings || !pxSource)
            return;
        Register(pxSource->m_xPosition, rxSound.uSourceGuid);
        Detect(pxSettings->GetScreamAlertRatio(), 0.0f, rxAt);
        // The listener perceives the source's position, yet the detection is given the place of
        // the sound. The emitter does not bark at its own noise.
        if (rxSound.uEmitterGuid != uListener)
            rxN.PlayBark(uListener, kuBarkHeardLoudNoise);
        return;
    }
    case 0x1000A:
        if (!pxSettings)
            return;
        Register(rxAt, rxSound.uSourceGuid);
        Detect(pxSettings->GetLoudMeleeAlertRatio(), pxSettings->GetLoudMeleeTriangulation(), rxAt);
        RegisterInvestigationEvent(rxSound.uSoundID);
        return;
    case 0x1000E:
    {
        ZT_ProxyEntityData const* const pxSource = Proxy(rxSound.uSourceGuid);
        if (!pxSettings || !pxSource)
            return;
        Register(pxSource->m_xPosition, rxSound.uSourceGuid);
        Detect(pxSettings->GetDeadEnemyAlertRatio(), 0.0f, rxAt);
        // The body is the emitter here, while the detection and the filed sound belong to the
        // source.
        rxN.SetDeadBodySpotted(rxSound.uEmitterGuid, uListener, rxAt);
        return;
    }
    case 0x10005: case 0x10010: case 0x10018: case 0x10020:
        if (!pxSettings)
            return;
        Register(rxAt, rxSound.uSourceGuid);
        // The ratio is small but not 0. The stronger answer to 0x10005, 0x10010 and 0x10018 is the
        // reaction that RegisterSoundInternally starts when the type enters the list.
        Detect(0.01f, 0.0f, rxAt);
        if (uType == 0x10018 || uType == 0x10020)
            RegisterInvestigationEvent(rxSound.uSoundID);
        return;
    case 0x10019:
        if (!pxSettings)
            return;
        Register(rxAt, rxSound.uSourceGuid);
        Detect(pxSettings->GetSeeBulletEventAlertRatio(), 0.0f, rxAt);
        return;
    case 0x1001E:
    {
        if (!pxSettings)
            return;
        // The sound's own source is set aside and the nearest player is blamed in both calls, so
        // the filed sound and the detection agree. Without players the guid is kuNoGuid and
        // RegisterSoundInternally drops the sound, its reaction included.
        unsigned int const uPlayer = NearestPlayer(rxAt);
        Register(rxAt, uPlayer);
        RegisterSoundWithRelocationData(uListener, uPlayer, rxAt, uType, 0.01f, 0.0f);
        RegisterInvestigationEvent(rxSound.uSoundID);
        return;
    }
    // Only a bark: nothing is filed, so no query will ever return this type from here.
    case 0x10012: rxN.PlayBark(uListener, kuBarkHeardLoudNoise); return;
    default: return;
    }
}

// ---- Queries ----------------------------------------------------------------------------

ZT_Knowledge_Hearing::SoundList const* ZT_Knowledge_Hearing::GetSoundListForEntity(unsigned int uGuid) const
{
    // The empty test comes first to spare the squad lookup when there is nothing to find.
    return m_xLists.empty() ? nullptr : GetSoundListForEntity(uGuid, ZT_Knowledge_Hearing_Local::N().GetSquadGuid(uGuid));
}

ZT_Knowledge_Hearing::SoundList const* ZT_Knowledge_Hearing::GetSoundListForEntity(unsigned int uGuid, unsigned int uSquad) const
{
    if (m_xLists.empty())
        return nullptr;
    // A list kept under the squad's guid hides the entity's own, even when it is empty. The
    // entity's list is used only when the squad has none.
    if (uSquad != kuNoGuid)
    {
        auto const it = m_xLists.find(uSquad);
        if (it != m_xLists.end())
            return &it->second;
    }
    auto const it = m_xLists.find(uGuid);
    return it == m_xLists.end() ? nullptr : &it->second;
}

ZT_Knowledge_Hearing::SoundData const* ZT_Knowledge_Hearing::Best(unsigned int uGuid,
                                                                  bool (*pfnKeep)(SoundData const&, unsigned int, unsigned int),
                                                                  unsigned int uValue, bool bNearest) const
{
    SoundList const* const paxList = GetSoundListForEntity(uGuid);
    if (!paxList)
        return nullptr;
    float const fNow = ZT_Knowledge_Hearing_Local::Now();
    Tolva_Vector_3 xFrom;
    if (bNearest)
    {
        ZT_ServerEntity_PhysicalObject const* const pxEntity = ZT_ServerEntity_PhysicalObject::Find(uGuid);
        if (!pxEntity)
            return nullptr;
        xFrom = pxEntity->GetPosition();
    }
    SoundData const* pxBest = nullptr;
    // The start value has to lose to any real candidate: a huge distance when the nearest is
    // wanted, 0 when the latest is. A sound whose time is 0 or less is therefore never the most
    // recent.
    float fBest = bNearest ? 1e30f : 0.0f;
    for (SoundData const& rxSound : *paxList)
    {
        if (!pfnKeep(rxSound, uValue, 0))
            continue;
        if (bNearest)
        {
            // In this mode times are not looked at, so a sound still on its way can be chosen. The
            // most recent mode below takes only sounds that have both been made and arrived.
            float const fDistanceSq = (rxSound.xPosition - xFrom).MagnitudeSqd();
            if (fDistanceSq < fBest)
            {
                fBest = fDistanceSq;
                pxBest = &rxSound;
            }
        }
        else if (rxSound.fTime > fBest && rxSound.fTime <= fNow && rxSound.fArrivalTime <= fNow)
        {
            fBest = rxSound.fTime;
            pxBest = &rxSound;
        }
    }
    // The pointer leads into the stored list. Registering, ageing, loading or a reset can make it
    // stale, so callers must copy the sound before they cause any of these.
    return pxBest;
}

ZT_Knowledge_Hearing::SoundData const* ZT_Knowledge_Hearing::GetMostRecentSoundForEntity(unsigned int uGuid) const
{
    return Best(uGuid, &ZT_Knowledge_Hearing_Local::KeepAny, 0, false);
}

ZT_Knowledge_Hearing::SoundData const* ZT_Knowledge_Hearing::GetMostRecentSoundForEntityByType(unsigned int uGuid,
                                                                                               unsigned int uType) const
{
    return Best(uGuid, &ZT_Knowledge_Hearing_Local::KeepType, uType, false);
}

ZT_Knowledge_Hearing::SoundData const* ZT_Knowledge_Hearing::GetMostRecentEnemySoundForEntity(unsigned int uGuid) const
{
    // The entity is needed for its allegiance, which the filter compares with that of each source;
    // an unknown guid gets no sound.
    ZT_ServerEntity_PhysicalObject const* const pxEntity = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    return pxEntity ? Best(uGuid, &ZT_Knowledge_Hearing_Local::KeepEnemy, pxEntity->GetAllegianceID(), false) : nullptr;
}

ZT_Knowledge_Hearing::SoundData const* ZT_Knowledge_Hearing::GetNearestSoundForEntity(unsigned int uGuid) const
{
    return Best(uGuid, &ZT_Knowledge_Hearing_Local::KeepAny, 0, true);
}

ZT_Knowledge_Hearing::SoundData const* ZT_Knowledge_Hearing::GetNearestFriendlyGunfireSoundForEntity(unsigned int uGuid) const
{
    ZT_ServerEntity_PhysicalObject const* const pxEntity = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    return pxEntity ? Best(uGuid, &ZT_Knowledge_Hearing_Local::KeepFriendlyGunfire, pxEntity->GetAllegianceID(), true) : nullptr;
}

unsigned int ZT_Knowledge_Hearing::GetDetectionCauseFromSoundType(unsigned int uType)
{
    // The grouping differs from that of HandleHeard: 0x10013 is handled together with 0x10001 but
    // gives 20 instead of 13. A type added there needs its own entry here, or its detections carry
    // cause 0.
    switch (uType)
    {
    case 1: case 0x10000: case 0x10014: case 0x10015: case 0x10016: return 17;
    case 2: case 0x10002: return 2;
    case 3: case 0x10007: case 0x10008: return 8;
    case 4: case 0x1000D: case 0x1001F: return 4;
    case 0x10001: case 0x1000C: case 0x1001D: case 0x10021: case 0x10022: return 13;
    case 0x10005: case 0x10010: return 5;
    case 0x10006: case 0x1000A: return 14;
    case 0x10009: return 18;
    case 0x1000B: return 7;
    case 0x1000E: return 12;
    case 0x1000F: return 6;
    case 0x10011: return 16;
    case 0x10013: return 20;
    case 0x10018: return 21;
    case 0x10019: return 22;
    case 0x1001B: return 24;
    case 0x1001E: return 25;
    case 0x10020: return 26;
    default: return 0;
    }
}

bool ZT_Knowledge_Hearing::ShouldRegisterSoundEventWithKnowledge(unsigned int uGuid) const
{
    // RegisterSoundInternally applies the same test, so a false here means that the sound would be
    // dropped.
    return ZT_Knowledge_Hearing_Local::N().GetPlayerGuidFromSourceGuid(uGuid) != kuNoGuid;
}

// ---- Save record ---------------------------------------------------------------------------

void ZT_Knowledge_Hearing::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    float const fNow = ZT_Knowledge_Hearing_Local::Now();
    rxStream << kuRecordVersion;
    rxStream << static_cast<unsigned int>(m_xLists.size());
    for (auto const& rxPair : m_xLists)
    {
        rxStream << rxPair.first;
        rxStream << static_cast<unsigned int>(rxPair.second.size());
        for (SoundData const& rxSound : rxPair.second)
        {
            // The reader takes the fields in exactly this order. A change here needs a higher
            // kuRecordVersion and a matching branch in ReadFromChunkStream.
            rxStream << rxSound.uListenerGuid << rxSound.uSoundID << rxSound.uSourceGuid << rxSound.uEmitterGuid << rxSound.uType;
            rxStream << rxSound.xPosition.x << rxSound.xPosition.y << rxSound.xPosition.z;
            rxStream << rxSound.xPerceivedPosition.x << rxSound.xPerceivedPosition.y << rxSound.xPerceivedPosition.z;
            // The sound's time is saved as an age because the clock may stand elsewhere after a
            // load: a sound of time 98 saved at 100 is written as 2, and loading at 50 makes it
            // 48.
            rxStream << (fNow - rxSound.fTime) << rxSound.fArrivalTime;
        }
    }
    rxStream << static_cast<unsigned int>(m_auIgnoredExplosionSources.size());
    for (unsigned int uGuid : m_auIgnoredExplosionSources)
        rxStream << uGuid;
}

bool ZT_Knowledge_Hearing::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace ZT_Knowledge_Hearing_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        ReportRecordFault("cut short");
        return false;
    }
    // A newer record is reported but counts as success, and the present lists stay.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Hearing: save record version %u is newer than %u: not read", uVersion, kuRecordVersion);
        return true;
    }
    // The sound lists before version 11 have no layout this reader knows: a
    // guess would leave whatever follows the record misread.
    if (uVersion < kuOldestRecordVersion)
    {
        ReportRecordFault("a version before 11");
        return false;
    }
    bool const bEmitter = uVersion >= 12;
    bool const bArrival = uVersion >= 13;
    bool const bAge = uVersion >= 14;
    // The size of one sound, used to check counts against the bytes left: 44 bytes in version 11,
    // 48 with the emitter in version 12, and 52 with the arrival time from version 13 on. A new
    // field must be added here as well.
    unsigned int const uSoundBytes = 4 * 4 + 24 + 4 + (bEmitter ? 4 : 0) + (bArrival ? 4 : 0);
    float const fNow = Now();
    // Everything is read into locals and swapped in at the very end, so a record refused halfway
    // leaves the present memory untouched.
    std::map<unsigned int, SoundList> xLists;
    unsigned int uLists = 0;
    // A list takes at least 8 bytes, its guid and its count, so 100 lists need 800 bytes left.
    // This stops a damaged count before it can drive the loop.
    if (!rxIn.Read(uLists) || !rxIn.HasRoomFor(uLists, 8))
    {
        ReportRecordFault("a list count past the bytes left");
        return false;
    }
    for (unsigned int uList = 0; uList < uLists; ++uList)
    {
        unsigned int uListener = 0;
        unsigned int uCount = 0;
        if (!rxIn.Read(uListener) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, uSoundBytes))
        {
            ReportRecordFault("a sound count past the bytes left");
            return false;
        }
        // If a guid appears twice, both runs of sounds go into the one list, up to the same limit.
        SoundList& rxList = xLists[uListener];
        rxList.reserve(kuMaxSounds);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            SoundData xSound;
            float fTime = 0.0f;
            rxIn.Read(xSound.uListenerGuid);
            rxIn.Read(xSound.uSoundID);
            rxIn.Read(xSound.uSourceGuid);
            if (bEmitter)
                rxIn.Read(xSound.uEmitterGuid);
            rxIn.Read(xSound.uType);
            rxIn.Read(xSound.xPosition.x);
            rxIn.Read(xSound.xPosition.y);
            rxIn.Read(xSound.xPosition.z);
            rxIn.Read(xSound.xPerceivedPosition.x);
            rxIn.Read(xSound.xPerceivedPosition.y);
            rxIn.Read(xSound.xPerceivedPosition.z);
            rxIn.Read(fTime);
            // From version 14 on the stored value is an age; before that it is the time itself and
            // is taken as it stands.
            xSound.fTime = bAge ? fNow - fTime : fTime;
            // Records before version 13 have no arrival time, so their sounds count as arriving
            // when they were made.
            xSound.fArrivalTime = xSound.fTime;
            if (bArrival)
                rxIn.Read(xSound.fArrivalTime);
            // Sounds past the limit are still read in full, so the stream stays in step with the
            // next list.
            if (rxList.size() < kuMaxSounds)
                rxList.push_back(xSound);
        }
    }
    // Versions up to 14 hold four more bytes here, and they must be passed over to reach what
    // follows. Version 15 has neither these nor the ignored sources.
    if (uVersion <= 14)
        rxIn.Skip(4);
    std::vector<unsigned int> auIgnored;
    if (uVersion >= 16)
    {
        unsigned int uIgnored = 0;
        if (!rxIn.Read(uIgnored) || !rxIn.HasRoomFor(uIgnored, 4))
        {
            ReportRecordFault("an ignored-source count past the bytes left");
            return false;
        }
        // The room check above bounds this size, so a bad count cannot ask for a huge allocation.
        auIgnored.resize(uIgnored);
        for (unsigned int& ruGuid : auIgnored)
            rxIn.Read(ruGuid);
    }
    // The reads inside the loops are not checked one by one, so this test must come before the
    // swap or half-read sounds would be taken over.
    if (!rxIn.IsOk())
    {
        ReportRecordFault("cut short");
        return false;
    }
    m_xLists.swap(xLists);
    m_auIgnoredExplosionSources.swap(auIgnored);
    return true;
}

/*
 * Chooses the one target an actor's brain should care about and keeps line-of-sight agents for the
 * targets that need them. On each update the base class prunes its agents, then the actor class
 * scores every vision target and the actors in goal volumes, and the highest score becomes the
 * best knowledge. World facts are asked through the installed ZT_Knowledge_Neighbours object,
 * whose base answers come from the server entities, vision, hearing and investigations. Between
 * updates PerFrameUpdate only moves the best position along with the target's proxy. The best
 * knowledge is saved with the actor, and old records are still read past.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace ZT_Knowledge_System_Local
{
namespace
{
typedef ZT_Knowledge_Neighbours::TargetFacts TargetFacts;

ZT_Knowledge_Neighbours s_xNeutral;
// Never null, as Install puts the neutral object back for a null argument; Get and GetMutable
// dereference it without a test.
ZT_Knowledge_Neighbours* s_pxCurrent = &s_xNeutral;

constexpr float kfIncapacitatedRange = 30.0f;
constexpr float kfRange = 200.0f;
constexpr float kfFreshWindow = 30.0f;
// A saved best knowledge's bounds: a place or time past them is a damaged
// record's.
constexpr float kfFarthestSavedPlace = 1.0e6f, kfLongestSavedTime = 1.0e6f;
// Bit 4, value 16, of the owner's own proxy flags. PerFrameUpdate does nothing while it is clear.
constexpr unsigned int kuProxyAwareFlag = 1u << 4;
constexpr unsigned char kucSniper = 1;

float Distance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

// Falls in a straight line with age: 0 gives 1, 15 gives 0.5, and 30 or more gives 0.
float Fresh(float fAge) { return std::max(kfFreshWindow - fAge, 0.0f) / kfFreshWindow; }

// The score of one target from the first source that applies; rxPosition
// and rfTime take its information.
float ScoreSources(TargetFacts const& rxTarget, Tolva_Vector_3 const& rxOwn, unsigned int uPreferred, float fNow,
                   Tolva_Vector_3& rxPosition, float& rfTime)
{
    // The order of the sources is their rank, and a target with several is scored by the first
    // alone. An aware sighting starts at 1000, while a brand-new investigation right beside the
    // owner comes to 300 + 50 = 350.
    if (rxTarget.bAwareSighting)
    {
        // Being preferred counts here only for a target not visible now. UpdateBestKnowledge adds
        // 30 more to the preferred target, so an unseen one reaches 1020 + 30 = 1050, level with
        // another target in plain view, and a visible one reaches 1080.
        float fScore = rxTarget.bCouldSeeNow ? 1050.0f : (rxTarget.uGuid == uPreferred ? 1020.0f : 1000.0f);
        float const fRange = rxTarget.bIncapacitated ? kfIncapacitatedRange : kfRange;
        // The shorter range for an incapacitated target is still divided by the full 200, so it
        // also lowers the top value. At distance 10 a standing target gets 300 * 190 / 200 = 285
        // and an incapacitated one 300 * 20 / 200 = 30.
        fScore += 300.0f * std::max(fRange - Distance(rxOwn, rxTarget.xSightingPosition), 0.0f) / kfRange;
        float const fA1 = rxTarget.fLastSightingTime == 0.0f ? -1.0f : rxTarget.fLastHandledTime - rxTarget.fLastSightingTime;
        float const fA2 =
            rxTarget.fLastUnaidedSightingTime == 0.0f ? -1.0f : rxTarget.fLastHandledTime - rxTarget.fLastUnaidedSightingTime;
        fScore += 50.0f * Fresh(fA1) + 100.0f * Fresh(fA2);
        rxPosition = rxTarget.xSightingPosition;
        rfTime = rxTarget.fLastSightingTime;
        return fScore;
    }
    if (rxTarget.bInvestigation)
    {
        // Set before the score, which measures its distance from rxPosition. At distance 100 and
        // 15 old, the score is 150 + 25 = 175.
        rxPosition = rxTarget.xInvestigationPosition;
        rfTime = rxTarget.fInvestigationTime;
        return 300.0f * std::max(kfRange - Distance(rxOwn, rxPosition), 0.0f) / kfRange +
               50.0f * Fresh(fNow - rxTarget.fInvestigationTime);
    }
    if (rxTarget.bTimer)
    {
        ZT_ProxyEntityData const* const pxProxy = ZT_Collection_ProxyEntityTable::Get().Find(rxTarget.uGuid);
        rxPosition = pxProxy ? pxProxy->m_xPosition : Tolva_Vector_3();
        rfTime = fNow;
        // The score falls as the timer fills: progress 0 gives 50, 0.5 gives 25, and from 0.9 on
        // it stays at 5. The floor keeps it above 0, and a score of 0 cannot win.
        return 50.0f * std::max(1.0f - rxTarget.fTimerProgress, 0.1f);
    }
    if (rxTarget.bHeard)
    {
        rxPosition = rxTarget.xSoundPosition;
        rfTime = rxTarget.fSoundTime;
        // The added 0.1 keeps a heard target eligible when both other parts have run out: a sound
        // 250 away and 40 old scores exactly 0.1.
        return 300.0f * std::max(kfRange - Distance(rxOwn, rxPosition), 0.0f) / kfRange +
               50.0f * Fresh(fNow - rxTarget.fSoundTime) + 0.1f;
    }
    // Zero stands for "nothing known". The caller takes only scores above 0, though it may still
    // lift the previous best from here.
    return 0.0f;
}
} // namespace
} // namespace ZT_Knowledge_System_Local

// ---- Neighbours ------------------------------------------------------------------

void ZT_Knowledge_Neighbours::Install(ZT_Knowledge_Neighbours* pxNeighbours)
{
    using namespace ZT_Knowledge_System_Local;
    // Only the pointer is kept, so the installed object must outlive its use here; installing null
    // goes back to the neutral one.
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

namespace ZT_Knowledge_System_Local
{
namespace
{
// The class test must come before the static_cast, since the lookup covers every physical object
// and not just actors.
ZT_ServerEntity_Actor const* FindActor(unsigned int uGuid)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    return pxObject && pxObject->IsBaseOrDerivativeOf(ZT_ServerEntity_Actor::kusClassID)
               ? static_cast<ZT_ServerEntity_Actor const*>(pxObject)
               : nullptr;
}
} // namespace
} // namespace ZT_Knowledge_System_Local

bool ZT_Knowledge_Neighbours::GetOwnActor(unsigned int uGuid, unsigned int& ruAllegiance, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Knowledge_System_Local::FindActor(uGuid);
    if (!pxActor)
        return false;
    ruAllegiance = pxActor->GetAllegianceID();
    rxPosition = pxActor->GetPosition();
    return true;
}

unsigned int ZT_Knowledge_Neighbours::GetNumVisionTargets() const { return ZT_Knowledge_Vision::GetNumTargets(); }

bool ZT_Knowledge_Neighbours::IsVisionTarget(unsigned int uGuid) const { return ZT_Knowledge_Vision::Find(uGuid) != nullptr; }

bool ZT_Knowledge_Neighbours::GetVisionTarget(unsigned int uIndex, unsigned int uObserverGuid, TargetFacts& rxFacts) const
{
    // Held until the function returns, because the record, its sighting and its timer are read
    // through pointers into the shared vision collection.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::GetTarget(uIndex);
    if (!pxRecord)
        return false;
    rxFacts = TargetFacts();
    rxFacts.uGuid = pxRecord->GetTargetGuid();
    // A target that is not an actor keeps bActor false and is still answered; UpdateBestKnowledge
    // then passes it over.
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_Knowledge_System_Local::FindActor(rxFacts.uGuid))
    {
        rxFacts.bActor = true;
        rxFacts.bActive = pxActor->IsEntityActive();
        rxFacts.bPlayer = pxActor->IsPlayer();
        rxFacts.fHealth = pxActor->GetHealth();
        rxFacts.uAllegiance = pxActor->GetAllegianceID();
        // Incapacitated alone only shortens the scoring range. Together with bDowned it takes the
        // target out of the choice altogether.
        rxFacts.bIncapacitated = pxActor->GetCurrentStance() == 3;
        rxFacts.bDowned = (pxActor->GetFlags() & ZT_ServerEntity_Actor::kuFlagDowned) != 0;
    }
    if (ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uObserverGuid))
    {
        rxFacts.bAwareSighting = pxSighting->WasAwareOfTarget(1e30f);
        rxFacts.bCouldSeeNow = pxSighting->CouldSeeTarget(0.0f);
        rxFacts.xSightingPosition = pxSighting->xPosition;
        rxFacts.fLastSightingTime = pxSighting->fLastSightingTime;
        rxFacts.fLastUnaidedSightingTime = pxSighting->fLastUnaidedSightingTime;
        rxFacts.fLastHandledTime = pxSighting->fLastHandledTime;
    }
    // Timers of other types leave bTimer false, so they give the target no score.
    if (ZT_Knowledge_Vision::VisionTimer const* const pxTimer = pxRecord->GetVisionTimer(uObserverGuid);
        pxTimer && (pxTimer->eType == ZT_Knowledge_Vision::TIMER_ROUSING || pxTimer->eType == ZT_Knowledge_Vision::TIMER_ACQUIRING))
    {
        rxFacts.bTimer = true;
        rxFacts.fTimerProgress = pxTimer->fProgress;
    }
    rxFacts.uLKPValidationState = static_cast<unsigned int>(pxRecord->GetRelocationData().m_eState);
    // The observer's own investigation, when it is of this very target.
    if (ZT_InvestigationData const* const pxInvestigation =
            Kovo_Project_System::GetInvestigationManager().FindActorInvestigatingData(uObserverGuid);
        pxInvestigation && pxInvestigation->GetTargetGuid() == rxFacts.uGuid)
    {
        rxFacts.bInvestigation = true;
        rxFacts.xInvestigationPosition = pxInvestigation->GetPosition();
        rxFacts.fInvestigationTime = pxInvestigation->GetLastEventTime();
    }
    // The most recent sound this observer has heard from this very target.
    if (ZT_Knowledge_Hearing::SoundList const* const paxSounds = ZT_Knowledge_Hearing::Get().GetSoundListForEntity(uObserverGuid))
    {
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        // Keeps the newest sound from this target; on equal times the earlier entry in the list
        // stays. Both times must have been reached: a sound made at 10.0 that arrives at 10.5 is
        // not yet heard at 10.2.
        for (ZT_Knowledge_Hearing::SoundData const& rxSound : *paxSounds)
            if (rxSound.uSourceGuid == rxFacts.uGuid && rxSound.fTime <= fNow && rxSound.fArrivalTime <= fNow &&
                (!rxFacts.bHeard || rxSound.fTime > rxFacts.fSoundTime))
            {
                rxFacts.bHeard = true;
                rxFacts.xSoundPosition = rxSound.xPerceivedPosition;
                rxFacts.fSoundTime = rxSound.fTime;
            }
    }
    return true;
}

bool ZT_Knowledge_Neighbours::FindPhysicalObjectClass(unsigned int uGuid, unsigned short& rusClass) const
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return false;
    rusClass = pxObject->GetClassID();
    return true;
}

// rbPlayer is written in every case and is false when the guid is no actor, so callers can test it
// after the return value.
bool ZT_Knowledge_Neighbours::IsActor(unsigned int uGuid, bool& rbPlayer) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Knowledge_System_Local::FindActor(uGuid);
    rbPlayer = pxActor && pxActor->IsPlayer();
    return pxActor != nullptr;
}

// rxPosition is written only when the object exists. In these base answers rbVector and the return
// value agree, but callers test both.
bool ZT_Knowledge_Neighbours::GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbVector) const
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    rbVector = pxObject != nullptr;
    if (pxObject)
        rxPosition = pxObject->GetPosition();
    return pxObject != nullptr;
}

// Leaves rxPosition alone when the guid is no actor; GetClassificationAndPositions relies on this
// for its fallback.
bool ZT_Knowledge_Neighbours::GetEyesPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Knowledge_System_Local::FindActor(uGuid);
    if (pxActor)
        pxActor->GetEyesPosition(rxPosition);
    return pxActor != nullptr;
}

ZT_Knowledge_Neighbours const& ZT_Knowledge_Neighbours::Get() { return *ZT_Knowledge_System_Local::s_pxCurrent; }
ZT_Knowledge_Neighbours& ZT_Knowledge_Neighbours::GetMutable() { return *ZT_Knowledge_System_Local::s_pxCurrent; }

// ---- Base ------------------------------------------------------------------------

bool ZT_Knowledge_System::TargetPriority::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return xIn.Read(iFirst) && xIn.Read(iSecond) && xIn.Read(uThird) && xIn.Read(uFourth);
}

// The session is noted so that agent pointers can later be told apart from those of a system that
// has since ended. The brain is held by reference and must outlive this object.
ZT_Knowledge_System::ZT_Knowledge_System(Kovo_Brain& rxBrain)
    : m_rxBrain(rxBrain), m_uAgentSession(Kovo_Project_System::GetSession())
{
}

ZT_Knowledge_System::~ZT_Knowledge_System() { RemoveAllAgents(); }

unsigned int ZT_Knowledge_System::GetOwnerGuid() const { return m_rxBrain.GetOwnerGuid(); }

void ZT_Knowledge_System::InitialiseFromBlueprint(Tolva_Blueprint const* pxBlueprint)
{
    // The brain passes its owner's blueprint: the settings find the vision
    // and hearing blueprints through it.
    m_xSettings.SetupBlueprints(pxBlueprint);
}

void ZT_Knowledge_System::Update(float)
{
    PruneAgents();
}

// The destructor makes the same call again, which finds an empty list and does nothing.
void ZT_Knowledge_System::Shutdown() { RemoveAllAgents(); }

void ZT_Knowledge_System::ShutdownStatic() { ZT_Knowledge_Vision::Shutdown(); }

// Must run before any pointer in m_apxLOSAgents is followed. When the session has changed, the
// pointers are dropped without being followed or passed to RemoveAgent, since they belong to the
// earlier session. It is const because GetLOSAgent, itself const, needs it too.
void ZT_Knowledge_System::ForgetJobsOfAnEndedSystem() const
{
    unsigned int const uSession = Kovo_Project_System::GetSession();
    if (uSession == m_uAgentSession)
        return;
    m_apxLOSAgents.clear();
    m_uAgentSession = uSession;
}

// Agents are handed back to the system before the list forgets them, as this list is how the class
// finds them again.
void ZT_Knowledge_System::RemoveAllAgents()
{
    ForgetJobsOfAnEndedSystem();
    for (ZT_Agent_LOS* pxAgent : m_apxLOSAgents)
        Kovo_Project_System::RemoveAgent(pxAgent);
    m_apxLOSAgents.clear();
}

void ZT_Knowledge_System::PruneAgents()
{
    ForgetJobsOfAnEndedSystem();
    ZT_Knowledge_Neighbours const& rxNeighbours = ZT_Knowledge_Neighbours::Get();
    // The predicate also does the removal from the system. That works because remove_if applies it
    // exactly once to each element; the erase below then drops only the leftover tail.
    auto const itEnd = std::remove_if(m_apxLOSAgents.begin(), m_apxLOSAgents.end(), [&](ZT_Agent_LOS* pxAgent) {
        unsigned int const uTarget = pxAgent->GetTargetGuid();
        // KeepAgent lets a derived class hold an agent whose target vision does not list, such as
        // a best target found in a goal volume.
        if (rxNeighbours.IsVisionTarget(uTarget) || KeepAgent(uTarget))
            return false;
        Kovo_Project_System::RemoveAgent(pxAgent);
        return true;
    });
    m_apxLOSAgents.erase(itEnd, m_apxLOSAgents.end());
}

void ZT_Knowledge_System::CreateLOSAgent(unsigned int uTargetGuid)
{
    // Keeps one agent per target, and also clears out pointers of an ended session before a new
    // one is added.
    if (GetLOSAgent(uTargetGuid))
        return;
    unsigned int const uOwner = GetOwnerGuid();
    unsigned short usClass = 0;
    // The agent is built with the owner's class, not the target's, so an owner with no physical
    // object gets no agent.
    if (!ZT_Knowledge_Neighbours::Get().FindPhysicalObjectClass(uOwner, usClass))
        return;
    ZT_Agent_LOS* const pxAgent = new (std::nothrow) ZT_Agent_LOS(usClass);
    if (!pxAgent)
        return;
    // The guids are set before the agent is added, so the system never holds one without an owner
    // and target. This class does not delete the agent; it gives it up through RemoveAgent.
    pxAgent->SetGuids(uOwner, uTargetGuid);
    Kovo_Project_System::AddAgent(pxAgent);
    m_apxLOSAgents.push_back(pxAgent);
}

ZT_Agent_LOS* ZT_Knowledge_System::GetLOSAgent(unsigned int uTargetGuid) const
{
    ForgetJobsOfAnEndedSystem();
    for (ZT_Agent_LOS* pxAgent : m_apxLOSAgents)
        if (pxAgent->GetTargetGuid() == uTargetGuid)
            return pxAgent;
    return nullptr;
}

// Base record: u32 1. A version-0 record carries one more word.
void ZT_Knowledge_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << kuRecordVersion; }

bool ZT_Knowledge_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // Any version other than 0 is accepted with nothing more read; version 0 also needs its extra
    // four bytes to be there.
    return uVersion != 0 || xIn.Skip(4);
}

// ---- Actor -------------------------------------------------------------------------

bool ZT_Knowledge_System_Actor::KeepAgent(unsigned int uTargetGuid) const
{
    // Non-player actors get their agent from UpdateBestKnowledge, so it is kept for as long as
    // they are the best target, listed by vision or not.
    bool bPlayer = false;
    return uTargetGuid == m_uBestGuid && ZT_Knowledge_Neighbours::Get().IsActor(uTargetGuid, bPlayer) && !bPlayer;
}

void ZT_Knowledge_System_Actor::Update(float fTimeStep)
{
    // Pruning comes first and so still goes by the last pass's best guid. The agent of a target
    // that loses its place below is looked at again on the next update.
    ZT_Knowledge_System::Update(fTimeStep);
    UpdateBestKnowledge();
}

// Rebuilds the best knowledge from nothing on each pass: a scripted target ends the search at
// once, otherwise vision targets are scored first and goal volumes must beat that score.
// Afterwards the squad is told which volume to remember, and a change of target creates an agent
// if needed and asks for a behaviour update.
void ZT_Knowledge_System_Actor::UpdateBestKnowledge()
{
    using namespace ZT_Knowledge_System_Local;
    ZT_Knowledge_Neighbours& rxNeighbours = ZT_Knowledge_Neighbours::GetMutable();
    unsigned int const uOwner = GetOwnerGuid();
    // Saved before the reset below, as the old guid earns a bonus and the old position may be used
    // again.
    unsigned int const uPrevious = m_uBestGuid;
    Tolva_Vector_3 const xPreviousPosition = m_xBestPosition;
    m_uBestGuid = kuNoGuid;
    m_xBestPosition = Tolva_Vector_3();
    m_fBestTime = 0.0f;
    m_bBestFromGoalVolume = false;
    m_fBestScore = 0.0f;

    ZT_Knowledge_Neighbours::SquadFacts xSquad;
    bool const bSquad = rxNeighbours.GetSquad(uOwner, xSquad) && xSquad.bExists;
    unsigned int uPreferred = kuNoGuid;
    if (bSquad)
    {
        // The squad's focus target counts only with two or more players; otherwise no target is
        // preferred.
        uPreferred = rxNeighbours.GetNumPlayers() >= 2 ? xSquad.uFocusTarget : kuNoGuid;
        if (xSquad.uScriptedTarget != kuNoGuid)
        {
            // A scripted target is the best whatever is known, with the
            // position it answers (none when it is gone).
            m_uBestGuid = xSquad.uScriptedTarget;
            Tolva_Vector_3 xPosition;
            bool bVector = false;
            if (rxNeighbours.GetEntityPosition(m_uBestGuid, xPosition, bVector) && bVector)
                m_xBestPosition = xPosition;
            // Leaves the score and time at the 0 set above and the squad's remembered volume as it
            // was.
            return;
        }
    }

    unsigned int uOwnAllegiance = 0;
    Tolva_Vector_3 xOwn;
    bool const bOwnActor = rxNeighbours.GetOwnActor(uOwner, uOwnAllegiance, xOwn);
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    float fBest = 0.0f;
    // Without an own actor there is no position to measure from, so no target is scored. The goal
    // volume pass makes the same check for itself.
    unsigned int const uTargets = bOwnActor ? rxNeighbours.GetNumVisionTargets() : 0u;
    for (unsigned int u = 0; u < uTargets; ++u)
    {
        TargetFacts xTarget;
        // An index may have no record by the time it is asked for, so the loop goes on instead of
        // stopping.
        if (!rxNeighbours.GetVisionTarget(u, uOwner, xTarget))
            continue;
        if (!xTarget.bActor || !xTarget.bActive || xTarget.fHealth <= 0.0f || xTarget.uAllegiance == uOwnAllegiance ||
            (xTarget.bIncapacitated && xTarget.bDowned))
            continue;
        Tolva_Vector_3 xPosition;
        float fTime = 0.0f;
        float fScore = ScoreSources(xTarget, xOwn, uPreferred, fNow, xPosition, fTime);
        if (xTarget.uGuid == uPreferred)
            fScore += 30.0f;
        // Holding on to the previous best stops the choice flickering between near equals: scored
        // 1100 it counts as 1120, so a rival at 1115 does not replace it. With no source left but
        // a validation state other than 0, it gets 0.1 at its old position and so stays best only
        // while nothing stronger scores.
        if (xTarget.uGuid == uPrevious)
        {
            if (fScore > 0.0f)
                fScore += 20.0f;
            else if (xTarget.uLKPValidationState != 0)
            {
                fScore += 0.1f;
                xPosition = xPreviousPosition;
            }
        }
        // Strictly greater, so a score of 0 never wins and a tie stays with the lower index.
        if (fScore > fBest)
        {
            fBest = fScore;
            m_uBestGuid = xTarget.uGuid;
            m_xBestPosition = xPosition;
            m_fBestTime = fTime;
        }
    }

    // Goal volumes: the one the squad remembers first, then every active one
    // that holds the brain's actor.
    unsigned int uVolumeUsed = kuNoGuid;
    unsigned int const uRemembered = bSquad ? xSquad.uGoalVolumeGuid : kuNoGuid;
    // The remembered volume is tried without the active and containment tests made below. If it
    // improves the best, no other volume is asked.
    if (uRemembered != kuNoGuid && UpdateBestKnowledgeInGoalVolume(uRemembered, fBest, uPrevious))
        uVolumeUsed = uRemembered;
    else
    {
        // fBest is passed by reference and rises with each success, so a later volume must beat
        // the earlier ones. uVolumeUsed therefore ends as the volume that holds the final best.
        unsigned int const uVolumes = rxNeighbours.GetNumGoalVolumes();
        for (unsigned int u = 0; u < uVolumes; ++u)
        {
            unsigned int uVolume = kuNoGuid;
            bool bActive = false, bContains = false;
            if (rxNeighbours.GetGoalVolume(u, uOwner, uVolume, bActive, bContains) && bActive && bContains &&
                UpdateBestKnowledgeInGoalVolume(uVolume, fBest, uPrevious))
                uVolumeUsed = uVolume;
        }
    }
    m_fBestScore = fBest;
    if (bSquad)
    {
        bool bPlayer = false;
        // A volume is remembered only when it supplied the best target and that target is a
        // non-player actor. Otherwise the squad's memory is cleared.
        bool const bKeep = uVolumeUsed != kuNoGuid && rxNeighbours.IsActor(m_uBestGuid, bPlayer) && !bPlayer;
        rxNeighbours.SetSquadGoalVolume(uOwner, bKeep ? uVolumeUsed : kuNoGuid);
    }

    if (m_uBestGuid != uPrevious)
    {
        // Players get their jobs through vision's requests.
        bool bPlayer = false;
        if (m_uBestGuid != kuNoGuid && rxNeighbours.IsActor(m_uBestGuid, bPlayer) && !bPlayer)
            CreateLOSAgent(m_uBestGuid);
        // Also reached when the best target has become none, so the brain reacts to losing a
        // target as well as to gaining one.
        GetBrain().RequestBehaviourUpdate();
    }
}

// True only when an actor here beats rfBestScore; the score and the best knowledge are then
// replaced together. On false neither is touched, so the caller can try volume after volume.
bool ZT_Knowledge_System_Actor::UpdateBestKnowledgeInGoalVolume(unsigned int uVolumeGuid, float& rfBestScore,
                                                                unsigned int uPreviousBest)
{
    using namespace ZT_Knowledge_System_Local;
    ZT_Knowledge_Neighbours const& rxNeighbours = ZT_Knowledge_Neighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    ZT_ProxyEntityData const* const pxOwn = ZT_Collection_ProxyEntityTable::Get().Find(uOwner);
    unsigned int uOwnAllegiance = 0;
    Tolva_Vector_3 xOwn;
    if (!rxNeighbours.GetOwnActor(uOwner, uOwnAllegiance, xOwn))
        return false;
    // The proxy's allegiance and position take the place of the entity's when there is a proxy,
    // but an owner with no actor has already failed above.
    if (pxOwn)
    {
        uOwnAllegiance = pxOwn->m_uAllegiance;
        xOwn = pxOwn->m_xPosition;
    }
    ZT_Knowledge_Neighbours::GoalVolumeActor axActors[kuMaxGoalVolumeActors];
    unsigned int uCount = 0;
    if (!rxNeighbours.GetGoalVolumeActors(uVolumeGuid, uOwner, axActors, kuMaxGoalVolumeActors, uCount))
        return false;
    bool bPreviousIsPlayer = false;
    bool const bPreviousActor = rxNeighbours.IsActor(uPreviousBest, bPreviousIsPlayer);
    // The cover bonus is left out while the previous best was a player.
    bool const bSkipCover = bPreviousActor && bPreviousIsPlayer;
    float fVolumeBest = 0.0f;
    unsigned int uFound = kuNoGuid;
    Tolva_Vector_3 xFound;
    // The min keeps the loop inside the array even if an installed neighbours object answers a
    // larger count.
    for (unsigned int u = 0; u < std::min(uCount, kuMaxGoalVolumeActors); ++u)
    {
        ZT_Knowledge_Neighbours::GoalVolumeActor const& rxActor = axActors[u];
        if (!rxActor.bHasProjectBrain || !rxActor.bActive || rxActor.fHealth <= 0.0f || rxActor.bPlayer ||
            rxActor.uAllegiance == uOwnAllegiance || !rxActor.bInside)
            continue;
        // Gives 1440 at distance 0, 1290 at 100 and 1140 from 200 on. The slope of 1.5 equals the
        // sightings' 300 / 200, so distance weighs the same in both. Cover and being the previous
        // best can add 20 each, for a top of 1480.
        float fScore = 1140.0f + 1.5f * std::max(kfRange - Distance(xOwn, rxActor.xPosition), 0.0f);
        if (!bSkipCover && rxActor.bCoverAnswers)
            fScore += 20.0f;
        if (rxActor.uGuid == uPreviousBest)
            fScore += 20.0f;
        if (fScore > fVolumeBest)
        {
            fVolumeBest = fScore;
            uFound = rxActor.uGuid;
            xFound = rxActor.xPosition;
        }
    }
    // A tie with the score so far keeps the earlier choice.
    if (uFound == kuNoGuid || fVolumeBest <= rfBestScore)
        return false;
    rfBestScore = fVolumeBest;
    m_uBestGuid = uFound;
    m_xBestPosition = xFound;
    m_fBestTime = Tolva_Timers::GetLocalScaledTime();
    m_bBestFromGoalVolume = true;
    return true;
}

// Follows the target chosen by UpdateBestKnowledge and never changes which one it is. The owner's
// proxy, its aware flag and the target's proxy are all needed; if one is missing, the last
// position and time stand.
void ZT_Knowledge_System_Actor::PerFrameUpdate(float)
{
    using namespace ZT_Knowledge_System_Local;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxOwn = rxTable.Find(GetOwnerGuid());
    ZT_ProxyEntityData const* const pxTarget = m_uBestGuid != kuNoGuid ? rxTable.Find(m_uBestGuid) : nullptr;
    if (!pxOwn || !(pxOwn->m_uFlags & kuProxyAwareFlag) || !pxTarget)
        return;
    m_fBestTime = Tolva_Timers::GetLocalScaledTime();
    if (pxOwn->m_ucEnemyType == kucSniper)
    {
        unsigned int uView = 0;
        // The bounds test must come before the array access. The first active viewpoint is taken:
        // with 0 and 1 inactive and 2 active, it is 2. With none active the code falls back to
        // viewpoint 0.
        while (uView < ZT_ProxyEntityData::kuNumViewpoints && !pxTarget->m_axViewpoints[uView].m_bActive)
            ++uView;
        m_xBestPosition = pxTarget->m_axViewpoints[uView < ZT_ProxyEntityData::kuNumViewpoints ? uView : 0].m_xPosition;
    }
    else
        m_xBestPosition = pxTarget->m_xChestPosition;
}

unsigned int ZT_Knowledge_System_Actor::GetResolvedGuid(unsigned int uGuid) const
{
    unsigned int uActor = kuNoGuid;
    // Only guids from 1000 to 99999, both included, are looked up as player infos. Others, and
    // those the lookup does not know, come back unchanged.
    if (uGuid >= 1000 && uGuid <= 99999 && ZT_Knowledge_Neighbours::Get().GetPlayerInfoActor(uGuid, uActor))
        return uActor;
    return uGuid;
}

bool ZT_Knowledge_System_Actor::GetClassificationAndPositions(unsigned int uGuid, unsigned int& ruClass, Tolva_Vector_3& rxPosition,
                                                              Tolva_Vector_3& rxEyePosition, Tolva_Vector_3& rxDirection,
                                                              float& rfDistance) const
{
    ZT_Knowledge_Neighbours const& rxNeighbours = ZT_Knowledge_Neighbours::Get();
    unsigned int uOwnAllegiance = 0;
    Tolva_Vector_3 xOwn;
    rxNeighbours.GetOwnActor(GetOwnerGuid(), uOwnAllegiance, xOwn);
    // Cleared before the lookups, so a false return leaves the outputs at zero values and not at
    // the caller's old ones.
    ruClass = 0;
    rxPosition = rxEyePosition = rxDirection = Tolva_Vector_3();
    rfDistance = 0.0f;
    unsigned short usClass = 0;
    Tolva_Vector_3 xAt;
    bool bVector = false;
    if (!rxNeighbours.FindPhysicalObjectClass(uGuid, usClass) || !rxNeighbours.GetEntityPosition(uGuid, xAt, bVector))
        return false;
    ruClass = usClass;
    if (bVector)
        rxPosition = xAt;
    Tolva_Vector_3 const xTo(rxPosition.x - xOwn.x, rxPosition.y - xOwn.y, rxPosition.z - xOwn.z);
    rfDistance = std::sqrt(xTo.x * xTo.x + xTo.y * xTo.y + xTo.z * xTo.z);
    // At distance 0 the direction keeps its default, which avoids dividing by zero. An offset of
    // (3, 0, 4) gives distance 5 and direction (0.6, 0, 0.8).
    if (rfDistance > 0.0f)
        rxDirection = Tolva_Vector_3(xTo.x / rfDistance, xTo.y / rfDistance, xTo.z / rfDistance);
    // Must come before the eyes call, which writes only for actors; any other object keeps its
    // plain position as its eye position.
    rxEyePosition = rxPosition;
    rxNeighbours.GetEyesPosition(uGuid, rxEyePosition);
    return true;
}

// Version 2: the best knowledge (guid, position, the time since it was
// found, as the local clock does not come back with a save, from a goal
// volume, its score), the second best and the secondary threat.
void ZT_Knowledge_System_Actor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Knowledge_System_Local;
    // Never a value the reader refuses: out of range is held at the bound,
    // not a number is 0.
    auto const Bounded = [](float f, float fBound) { return std::isfinite(f) ? std::clamp(f, -fBound, fBound) : 0.0f; };
    // A coordinate of 2.0e6 is written as 1.0e6, the furthest ReadBestKnowledge accepts.
    Tolva_Vector_3 const xPosition(Bounded(m_xBestPosition.x, kfFarthestSavedPlace), Bounded(m_xBestPosition.y, kfFarthestSavedPlace),
                                   Bounded(m_xBestPosition.z, kfFarthestSavedPlace));
    // Found at 470 and saved at 500 is written as 30; loaded when the clock shows 5, it becomes
    // -25, which is again 30 ago.
    float const fSince = Bounded(Tolva_Timers::GetLocalScaledTime() - m_fBestTime, kfLongestSavedTime);
    float const fScore = std::isfinite(m_fBestScore) ? m_fBestScore : 0.0f;
    rxStream << kuActorRecordVersion;
    // ReadBestKnowledge takes these fields in this same order, so a change here needs the same
    // change there and a new version.
    rxStream << m_uBestGuid << xPosition << fSince << m_bBestFromGoalVolume << fScore << m_uSecondGuid << m_uSecondaryThreat;
}

// Everything is read into locals and checked before any member is set, so a short or refused
// record leaves the present knowledge whole.
bool ZT_Knowledge_System_Actor::ReadBestKnowledge(Tolva_RecordReader& rxIn)
{
    using namespace ZT_Knowledge_System_Local;
    unsigned int auGuids[3] = {};
    Tolva_Vector_3 xPosition;
    float fSince = 0.0f, fScore = 0.0f;
    bool bFromGoalVolume = false;
    if (!rxIn.Read(auGuids[0]) || !rxIn.Read(xPosition) || !rxIn.Read(fSince) || !rxIn.ReadBool(bFromGoalVolume) || !rxIn.Read(fScore) ||
        !rxIn.Read(auGuids[1]) || !rxIn.Read(auGuids[2]))
    {
        Tolva_CommandConsole::Printf("Knowledge %u: record cut short before its best knowledge\n", GetOwnerGuid());
        return false;
    }
    // A time that is not a number fails the comparison and is refused too. The score has no bound
    // and need only be finite, as the writer also has it.
    bool const bInRange = Tolva_RecordValues::IsVectorWithin(xPosition, kfFarthestSavedPlace) &&
                          std::fabs(fSince) <= kfLongestSavedTime && std::isfinite(fScore);
    if (!bInRange)
    {
        Tolva_CommandConsole::Printf("Knowledge %u: record refused: its best knowledge's place, time or score is out of range\n",
                                     GetOwnerGuid());
        return false;
    }
    m_uBestGuid = auGuids[0];
    m_xBestPosition = xPosition;
    m_fBestTime = Tolva_Timers::GetLocalScaledTime() - fSince;
    m_bBestFromGoalVolume = bFromGoalVolume;
    m_fBestScore = fScore;
    m_uSecondGuid = auGuids[1];
    m_uSecondaryThreat = auGuids[2];
    return true;
}

// Version 0 (old saves): bool any; then bool knowledge (a ZT_Knowledge
// record, read and given back) or, when false, bool hearing (a hearing
// record) and bool knowledge as before; then a TargetPriority record.
bool ZT_Knowledge_System_Actor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion == kuActorRecordVersion)
        return ReadBestKnowledge(xIn);
    // A version that is neither current nor 0 counts as read after its version word alone, and the
    // best knowledge stays as it is.
    if (uVersion != 0)
        return true;
    bool bAny = false;
    if (!xIn.ReadBool(bAny))
        return false;
    // The record ends here when the flag is false, with no TargetPriority after it.
    if (!bAny)
        return true;
    bool bKnowledge = false;
    if (!xIn.ReadBool(bKnowledge))
        return false;
    if (!bKnowledge)
    {
        bool bHearing = false;
        if (!xIn.ReadBool(bHearing))
            return false;
        if (bHearing)
        {
            // The old hearing sense reads its part and goes.
            ZT_Sense_Hearing_Actor xHearing(*this);
            if (!xHearing.ReadFromChunkStream(rxStream))
                return false;
        }
        if (!xIn.ReadBool(bKnowledge))
            return false;
    }
    if (bKnowledge)
    {
        ZT_Knowledge* pxRecord = Kovo_Knowledge_System<ZT_Knowledge>::CreateKnowledge();
        ZT_Knowledge xScratch;
        // An exhausted pool still reads the record past (into a scratch copy).
        bool const bRead = (pxRecord ? *pxRecord : xScratch).ReadFromChunkStream(rxStream);
        // Given back before the result is tested, so a failed read does not keep the pool's
        // record.
        Kovo_Knowledge_System<ZT_Knowledge>::DestroyKnowledge(pxRecord);
        if (!bRead)
            return false;
    }
    // Read only to move the stream past it. The values are dropped, but a short record still fails
    // the load.
    TargetPriority xDiscarded;
    return xDiscarded.ReadFromChunkStream(rxStream);
}

// ---- Search light ------------------------------------------------------------------

void ZT_Knowledge_System_SearchLight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // One zero word goes ahead of the base record. The reader takes it off again without looking
    // at its value, so both must keep it for the base version to line up.
    rxStream << 0u;
    ZT_Knowledge_System::WriteToChunkStream(rxStream);
}

bool ZT_Knowledge_System_SearchLight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uIgnored = 0;
    return xIn.Read(uIgnored) && ZT_Knowledge_System::ReadFromChunkStream(rxStream);
}

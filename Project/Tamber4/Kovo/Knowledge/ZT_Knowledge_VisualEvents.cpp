/*
 * Lets actors notice visual events such as hits, bullet impacts and explosions, and answers
 * questions about who has seen whom. Registering an event filters the actors down to candidates by
 * distance and viewing cone, and stores a test in a shared list. Each update pass then steps every
 * stored test by one candidate, checks that candidate's line of sight and passes what it perceives
 * to the hearing code as a sound. Tests reach actors, light and rays through a replaceable
 * neighbours object. The queries at the end do not use the test list: they read sightings, timers
 * and relocation data while holding the collection's read gate.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_VisualEvents.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_Knowledge_VisualEvents_Local
{
namespace
{
typedef ZT_Knowledge_Vision::VisualEventTest Test;

ZT_VisualEventNeighbours s_xNeutral;
// Never null: it starts at the neutral object and Install puts that back when given null, so Get
// can dereference it unchecked.
ZT_VisualEventNeighbours* s_pxNeighbours = &s_xNeutral;
// Newest test first, because registration inserts at the front.
std::vector<Test> s_axTests;

// Null when the guid has no proxy record or the record has no knowledge system, so callers need a
// fallback.
ZT_Knowledge_Settings const* SettingsOf(unsigned int uGuid)
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uGuid);
    return pxRecord && pxRecord->m_pxKnowledgeSystem ? &pxRecord->m_pxKnowledgeSystem->GetSettings() : nullptr;
}

void Fill(ZT_VisualEventNeighbours::Actor& rxOut, ZT_ServerEntity_Actor const& rxActor)
{
    rxOut.uGuid = rxActor.GetGuid();
    rxOut.uAllegiance = rxActor.GetAllegianceID();
    rxOut.xPosition = rxActor.GetPosition();
    // Column 2 of the orientation serves as the facing direction in the cone test at registration.
    rxOut.xForward = rxActor.GetOrientation().GetColumn(2);
    rxActor.GetEyesPosition(rxOut.xEyes);
    rxOut.fHealth = rxActor.GetHealth();
    rxOut.bActive = rxActor.IsEntityActive();
    rxOut.bBrain = rxActor.GetBrain() != nullptr;
    Tolva_Blueprint const* const pxBlueprint = rxActor.GetBlueprint();
    // An actor without a blueprint, or whose blueprint lacks the switch, is not excluded.
    rxOut.bExcluded = pxBlueprint && pxBlueprint->GetParameterAsBool(Test::kuExcludeSwitch, false);
}

// A target without a proxy record counts as not being a player, so the player queries skip it.
bool IsPlayerTarget(ZT_Knowledge_Vision const& rxTarget)
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(rxTarget.GetTargetGuid());
    return pxRecord && pxRecord->IsPlayer();
}
} // namespace
} // namespace ZT_Knowledge_VisualEvents_Local

// ---- Neighbours ------------------------------------------------------------------

void ZT_VisualEventNeighbours::Install(ZT_VisualEventNeighbours* pxNeighbours)
{
    using namespace ZT_Knowledge_VisualEvents_Local;
    // The pointer is borrowed and nothing here deletes it, so an installed object must stay alive
    // until another one, or null, is installed.
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

ZT_VisualEventNeighbours& ZT_VisualEventNeighbours::Get() { return *ZT_Knowledge_VisualEvents_Local::s_pxNeighbours; }

// Replaces the vector's contents with a snapshot of the whole server list. Dead, inactive and
// excluded actors are in it too; filtering is left to the caller.
void ZT_VisualEventNeighbours::GetActors(std::vector<Actor>& raxActors)
{
    raxActors.clear();
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor const* pxActor) {
        Actor xActor;
        ZT_Knowledge_VisualEvents_Local::Fill(xActor, *pxActor);
        raxActors.push_back(xActor);
    });
}

// On false the output is left untouched, so it must not be read.
bool ZT_VisualEventNeighbours::FindActor(unsigned int uGuid, Actor& rxActor)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uGuid, true);
    if (!pxActor)
        return false;
    ZT_Knowledge_VisualEvents_Local::Fill(rxActor, *pxActor);
    return true;
}

bool ZT_VisualEventNeighbours::RefreshLightValue(unsigned int uGuid, float& rfLight)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // The value is updated before it is read, so the result does not depend on an earlier refresh.
    pxActor->UpdateLightValue();
    rfLight = pxActor->GetLightValue();
    return true;
}

bool ZT_VisualEventNeighbours::IsViewClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                           unsigned int uIgnore)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnore, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // Only a hit short of the full length blocks the view; one at exactly fLength still counts as
    // clear.
    return !(xHit.fHitDistance < fLength);
}

// ---- Tests ---------------------------------------------------------------------------

void ZT_Knowledge_Vision::RegisterVisualEventTest(unsigned int uEventGuid, unsigned int uInstigatorGuid,
                                                  Tolva_Vector_3 const& rxPosition, unsigned int uKind)
{
    using namespace ZT_Knowledge_VisualEvents_Local;
    ZT_VisualEventNeighbours& rxN = ZT_VisualEventNeighbours::Get();
    Test xTest;
    xTest.uEventGuid = uEventGuid;
    xTest.uInstigatorGuid = uInstigatorGuid;
    xTest.xEventPosition = rxPosition;
    xTest.uKind = uKind;
    float fLight = 1.0f;
    // Only kinds 0 and 1 depend on light, read from the actor the event happened to. A light of
    // 0.4 gives a factor of 0.6, 0.1 is raised from 0.15 to 0.25, and 0.8 is capped at 1. This has
    // to come before the candidate loop, because GetDistanceForTest reads the factor.
    if (uKind <= 1 && rxN.RefreshLightValue(uEventGuid, fLight))
        xTest.fLightFactor = std::clamp(1.5f * fLight, 0.25f, 1.0f);
    ZT_VisualEventNeighbours::Actor xInstigator;
    // With an unknown instigator the test is still stored, but without candidates, and the next
    // update pass drops it.
    if (rxN.FindActor(uInstigatorGuid, xInstigator))
    {
        xTest.xInstigatorPosition = xInstigator.xPosition;
        std::vector<ZT_VisualEventNeighbours::Actor> axActors;
        rxN.GetActors(axActors);
        xTest.auCandidates.reserve(axActors.size());
        for (ZT_VisualEventNeighbours::Actor const& rxActor : axActors)
        {
            // Sharing the instigator's allegiance rules an actor out, which also removes the
            // instigator itself.
            if (rxActor.uGuid == uEventGuid || !rxActor.bActive || rxActor.fHealth <= 0.0f ||
                rxActor.uAllegiance == xInstigator.uAllegiance || rxActor.bExcluded)
                continue;
            Tolva_Vector_3 const xTo = rxPosition - rxActor.xPosition;
            float const fDistance = xTo.Magnitude();
            // An actor without settings gets a distance of 0 and so drops out here unless it
            // stands exactly on the event.
            if (fDistance > xTest.GetDistanceForTest(uKind, rxActor.uGuid))
                continue;
            // Guards the division when the actor stands exactly on the event.
            Tolva_Vector_3 const xU = fDistance > 0.0f ? xTo * (1.0f / fDistance) : Tolva_Vector_3();
            // The setting is in degrees and is measured from the facing direction to one side: 60
            // gives a cosine of 0.5, so the accepted cone is 120 degrees wide.
            float const fCos = std::cos(xTest.GetAngleForTest(uKind, rxActor.uGuid) * 0.017453292f);
            if (xU.Dot(rxActor.xForward) >= fCos)
                xTest.auCandidates.push_back(rxActor.uGuid);
        }
    }
    s_axTests.insert(s_axTests.begin(), std::move(xTest));
}

// Largest distance at which this candidate can notice the event. Light scales it for kinds 0 and 1
// only: a hit distance of 20 with a factor of 0.6 gives 12. Missing settings or an unknown kind
// give 0.
float ZT_Knowledge_Vision::VisualEventTest::GetDistanceForTest(unsigned int uTestKind, unsigned int uCandidate) const
{
    ZT_Knowledge_Settings const* const pxSettings = ZT_Knowledge_VisualEvents_Local::SettingsOf(uCandidate);
    if (!pxSettings)
        return 0.0f;
    switch (uTestKind)
    {
    case 0:
    case 1: return pxSettings->GetMinorVisionEventEnemyHitDistance() * fLightFactor;
    case 2: return pxSettings->GetMinorVisionEventEnemyBulletImpactDistance();
    case 3: return pxSettings->GetMinorVisionEventEnemyExplosionDistance();
    case 4: return pxSettings->GetMinorVisionEventEnemyExplosionLargeDistance();
    case 5: return pxSettings->GetMinorVisionEventGrenadeDistance();
    case 6: return pxSettings->GetMinorVisionEventTNTDistance();
    default: return 0.0f;
    }
}

// Degrees, which the caller converts to radians. The kind numbers must stay in step with
// GetDistanceForTest, since registration combines both results for one kind.
float ZT_Knowledge_Vision::VisualEventTest::GetAngleForTest(unsigned int uTestKind, unsigned int uCandidate) const
{
    ZT_Knowledge_Settings const* const pxSettings = ZT_Knowledge_VisualEvents_Local::SettingsOf(uCandidate);
    if (!pxSettings)
        return 0.0f;
    switch (uTestKind)
    {
    case 0:
    case 1: return pxSettings->GetMinorVisionEventEnemyHitAngle();
    case 2: return pxSettings->GetMinorVisionEventEnemyBulletImpactAngle();
    case 3: return pxSettings->GetMinorVisionEventEnemyExplosionAngle();
    case 4: return pxSettings->GetMinorVisionEventEnemyExplosionLargeAngle();
    case 5: return pxSettings->GetMinorVisionEventGrenadeAngle();
    case 6: return pxSettings->GetMinorVisionEventTNTAngle();
    default: return 0.0f;
    }
}

// Handles one candidate and returns true once none are left, so at most one ray is cast per call.
// Three candidates take three calls, returning false, false and true. A candidate is removed
// before it is checked, so one that fails is not tried again.
bool ZT_Knowledge_Vision::VisualEventTest::Update()
{
    using namespace ZT_Knowledge_VisualEvents_Local;
    if (auCandidates.empty())
        return true;
    unsigned int const uCandidate = auCandidates.back();
    auCandidates.pop_back();
    ZT_VisualEventNeighbours& rxN = ZT_VisualEventNeighbours::Get();
    ZT_VisualEventNeighbours::Actor xActor;
    // Checked again because the actor may have died, gone inactive or disappeared since
    // registration. The need for a brain is tested only here.
    if (!rxN.FindActor(uCandidate, xActor) || !xActor.bBrain || !xActor.bActive || xActor.fHealth <= 0.0f)
        return auCandidates.empty();
    // Measured from the eyes, whereas registration measured from the actor's position.
    Tolva_Vector_3 const xTo = xEventPosition - xActor.xEyes;
    float const fDistance = xTo.Magnitude();
    // An event nearer than the margin would make a ray of negative length:
    // nothing can stand between, so the view is clear.
    bool const bClear = fDistance <= kfShortOfEvent ||
                        rxN.IsViewClear(xActor.xEyes, xTo * (1.0f / fDistance), fDistance - kfShortOfEvent, uCandidate);
    if (!bClear)
        return auCandidates.empty();
    // The instigator's position is the one stored at registration, not where it is now. These
    // defaults stand for kinds 1 and 3, which have no case below.
    Tolva_Vector_3 xPerceived = xInstigatorPosition;
    float fAlert = 0.2f;
    float fTriangulation = 0.0f;
    unsigned int uType = 4;
    ZT_Knowledge_Settings const* const pxSettings = SettingsOf(uCandidate);
    switch (uKind)
    {
    case 0:
    {
        uType = 0x10006;
        ZT_VisualEventNeighbours::Actor xVictim;
        // Health is read at this step, so a victim that dies after the event was registered still
        // triggers the dialogue.
        if (rxN.FindActor(uEventGuid, xVictim) && xVictim.fHealth <= 0.0f)
            rxN.PlayCasualtyDialogue(uEventGuid, uCandidate);
        if (pxSettings)
        {
            fAlert = pxSettings->GetScreamAlertRatio();
            // Triangulation depends on how far the observer is from the instigator, scaled by the
            // scream range, and not on its distance to the victim.
            float const fX = ZT_Knowledge_Hearing::NormalisedDistance((xActor.xPosition - xInstigatorPosition).Magnitude(),
                                                                      pxSettings->GetScreamRange());
            fTriangulation = pxSettings->GetScreamTriangulation(fX);
        }
        // For a hit, the observer places the source at the victim and not at the instigator.
        xPerceived = xEventPosition;
        break;
    }
    case 2:
    {
        uType = 0x10007;
        ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
        ZT_ProxyEntityData const* const pxMine = rxTable.Find(uCandidate);
        ZT_ProxyEntityData const* const pxTheirs = rxTable.Find(uInstigatorGuid);
        // If either proxy record or the settings are missing, the default alert of 0.2 and
        // triangulation of 0 are used. The distance here comes from the current proxy positions,
        // not from the position stored at registration.
        if (pxSettings && pxMine && pxTheirs)
        {
            fAlert = pxSettings->GetSeeBulletEventAlertRatio();
            float const fX = ZT_Knowledge_Hearing::NormalisedDistance((pxMine->m_xPosition - pxTheirs->m_xPosition).Magnitude(),
                                                                      pxSettings->GetBulletEventRange());
            fTriangulation = pxSettings->GetSeeBulletEventTriangulation(fX);
        }
        break;
    }
    case 4: uType = 0x1000D; break;
    case 5: uType = 0x10005; break;
    case 6: uType = 0x10018; break;
    default: break;
    }
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    // Reached for every kind once the view is clear. Each candidate gets a sound ID of its own,
    // even for the same event.
    rxHearing.RegisterSoundInternally(uInstigatorGuid, uInstigatorGuid, uCandidate, xEventPosition, xPerceived, uType,
                                      Kovo_Project_System::TakeUniqueSoundID(), 0.0f, 0.0f);
    // Only kinds 0 and 2 go on to relocation data, so the alert and triangulation values have no
    // effect for the others.
    if (uKind == 0 || uKind == 2)
        rxHearing.RegisterSoundWithRelocationData(uCandidate, uInstigatorGuid, xPerceived, uType, fAlert, fTriangulation);
    return auCandidates.empty();
}

// Gives each waiting test one step and discards those that finish.
void ZT_Knowledge_Vision::UpdateVisualEventTests()
{
    using namespace ZT_Knowledge_VisualEvents_Local;
    // A step may register another test (at the front): step the ones there
    // now, by value, and keep the order.
    std::vector<Test> axStepped;
    axStepped.swap(s_axTests);
    std::vector<Test> axKept;
    for (Test& rxTest : axStepped)
        if (!rxTest.Update())
            axKept.push_back(std::move(rxTest));
    // Unfinished tests go behind those registered during the pass, which keeps the newest first.
    // With C, B, A waiting, B finishing and D registered meanwhile, the list becomes D, C, A.
    s_axTests.insert(s_axTests.end(), std::make_move_iterator(axKept.begin()), std::make_move_iterator(axKept.end()));
}

void ZT_Knowledge_Vision::ClearVisualEventTests() { ZT_Knowledge_VisualEvents_Local::s_axTests.clear(); }

unsigned int ZT_Knowledge_Vision::GetNumVisualEventTests()
{
    return static_cast<unsigned int>(ZT_Knowledge_VisualEvents_Local::s_axTests.size());
}

// Index 0 is the newest test, and an index past the end gives null. The pointer leads into the
// list itself, so registering, updating or clearing tests can invalidate it.
ZT_Knowledge_Vision::VisualEventTest const* ZT_Knowledge_Vision::GetVisualEventTest(unsigned int uIndex)
{
    using namespace ZT_Knowledge_VisualEvents_Local;
    return uIndex < s_axTests.size() ? &s_axTests[uIndex] : nullptr;
}

// ---- Queries ---------------------------------------------------------------------------

bool ZT_Knowledge_Vision::CanAISeePlayer(unsigned int uObserverGuid, bool bIgnoreRousingAndAcquiring)
{
    // Held until return, so it covers the target walk as well as the reads of sightings and
    // timers.
    Tolva_ReaderGate::ReadScope const xRead(GetCollectionGate(), false);
    for (unsigned int u = 0; u < GetNumTargets(); ++u)
    {
        ZT_Knowledge_Vision const& rxTarget = *GetTarget(u);
        if (!ZT_Knowledge_VisualEvents_Local::IsPlayerTarget(rxTarget))
            continue;
        // The exact comparison asks whether the last handled sighting was itself unaided. With
        // both times at 12.5 it passes; unaided at 12.5 but handled at 13.0 does not, and the
        // observer's timer decides instead.
        if (SightingKnowledge const* pxSighting = rxTarget.GetSighting(uObserverGuid))
            if (pxSighting->fLastUnaidedSightingTime > 0.0f && pxSighting->fLastUnaidedSightingTime == pxSighting->fLastHandledTime)
                return true;
        auto const it = rxTarget.m_xTimers.find(uObserverGuid);
        if (it == rxTarget.m_xTimers.end())
            continue;
        ZT_VISION_TIMER_TYPE const eType = it->second.eType;
        // With the flag set, only reacquiring and propagating timers count as seeing. Without it,
        // a timer of whatever type is enough.
        if (eType == TIMER_REACQUIRING || eType == TIMER_PROPAGATING || !bIgnoreRousingAndAcquiring)
            return true;
    }
    return false;
}

// Shared walk for the two queries below; the caller's test decides which sightings count.
template <class TSightingTest>
bool ZT_Knowledge_Vision::AnyPlayerTargetTimedOrSighted(TSightingTest const& rxTest)
{
    Tolva_ReaderGate::ReadScope const xRead(GetCollectionGate(), false);
    for (unsigned int u = 0; u < GetNumTargets(); ++u)
    {
        ZT_Knowledge_Vision const& rxTarget = *GetTarget(u);
        if (!ZT_Knowledge_VisualEvents_Local::IsPlayerTarget(rxTarget))
            continue;
        // One timer from whichever observer settles the answer before a sighting is looked at.
        if (!rxTarget.m_xTimers.empty())
            return true;
        // Observers and pool entries are matched by index. A slot holding kuNoGuid has no
        // observer, so its pool entry must be skipped.
        for (unsigned int v = 0; v < kuMaxSightings; ++v)
            if (rxTarget.m_auSightingObservers[v] != kuNoGuid && rxTest(rxTarget.m_axSightingPool[v]))
                return true;
    }
    return false;
}

// Unlike CanAISeePlayer, this accepts every timer type and every observer.
bool ZT_Knowledge_Vision::CanAnyAISeePlayer()
{
    // Seen unaided in the sighting last handled.
    return AnyPlayerTargetTimedOrSighted([](SightingKnowledge const& rxSighting) {
        return rxSighting.fLastUnaidedSightingTime > 0.0f && rxSighting.fLastUnaidedSightingTime == rxSighting.fLastHandledTime;
    });
}

// Also counts aided sightings. Handled at 10.0 and last seen at 9.4 gives 0.6 and passes, while
// last seen at 8.5 gives 1.5 and fails. A negative gap, where the sighting is later than the
// handling, fails too.
bool ZT_Knowledge_Vision::IsAnyAIAwareOfPlayer()
{
    // Seen at most a second before the sighting was last handled.
    return AnyPlayerTargetTimedOrSighted([](SightingKnowledge const& rxSighting) {
        float const fSince = rxSighting.fLastHandledTime - rxSighting.fLastSightingTime;
        return rxSighting.fLastSightingTime > 0.0f && fSince >= 0.0f && fSince <= 1.0f;
    });
}

// Works for targets of every sort, not just players, and ignores timers. An unknown guid gives
// false.
bool ZT_Knowledge_Vision::IsTargetSeenByAnyObserver(unsigned int uTargetGuid)
{
    Tolva_ReaderGate::ReadScope const xRead(GetCollectionGate(), false);
    ZT_Knowledge_Vision const* const pxTarget = Find(uTargetGuid);
    if (!pxTarget)
        return false;
    for (unsigned int v = 0; v < kuMaxSightings; ++v)
    {
        SightingKnowledge const& rxSighting = pxTarget->m_axSightingPool[v];
        // Age is not considered: an occupied slot with both times above zero counts however old
        // the sighting is.
        if (pxTarget->m_auSightingObservers[v] != kuNoGuid && rxSighting.fLastSightingTime > 0.0f &&
            rxSighting.fLastUnaidedSightingTime > 0.0f)
            return true;
    }
    return false;
}

bool ZT_Knowledge_Vision::IsAnyPlayerLKPStateEqualOrAbove(unsigned int uState)
{
    Tolva_ReaderGate::ReadScope const xRead(GetCollectionGate(), false);
    for (unsigned int u = 0; u < GetNumTargets(); ++u)
    {
        ZT_Knowledge_Vision& rxTarget = *GetTarget(u);
        // States are compared as numbers, so the answer relies on the enum's values rising in
        // order.
        if (ZT_Knowledge_VisualEvents_Local::IsPlayerTarget(rxTarget) && rxTarget.GetRelocationData().m_eState >= uState)
            return true;
    }
    return false;
}

// Covers every target, players or not, and is true when there are none. A single detection ratio
// above zero makes it false.
bool ZT_Knowledge_Vision::AreAllLKPsValidated()
{
    Tolva_ReaderGate::ReadScope const xRead(GetCollectionGate(), false);
    for (unsigned int u = 0; u < GetNumTargets(); ++u)
        if (GetTarget(u)->GetRelocationData().m_fDetectionRatio > 0.0f)
            return false;
    return true;
}

/*
 * Moves each bird flock through a cycle of resting, climbing, circling, descending and landing.
 * The state and the centre live in the server flock entity, found by guid at every use. Execute
 * feeds the queued stimuli to React, steps every flock, then looks for actors close by; a Takeoff
 * from any of these restarts the cycle. What must wait for the main thread is left in two flags on
 * the flock, m_bNeedsEntity and m_bAlarm, which Update picks up. The y axis points down
 * throughout, so a height is subtracted.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Birds.h"

#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_Agent_Birds_Local
{
namespace
{

constexpr unsigned int kuBirdsSeedX = 0x5EEDB1D5u;
constexpr unsigned int kuBirdsSeedY = 0x0F10C4E5u;
// Squared distance, so 1e-6 means within 0.001 of the target.
constexpr float kfArrivedSqd = 1e-6f;
constexpr float kfRaise = 0.1f;

// A direction turned about the vertical (y) by fAngle radians.
Tolva_Vector_3 BirdsTurnedAboutVertical(Tolva_Vector_3 const& rxDirection, float fAngle)
{
    float const fCos = std::cos(fAngle);
    float const fSin = std::sin(fAngle);
    // y is carried over unchanged, so a turned direction climbs as steeply as the one it came
    // from. Turning (0.5, -0.866, 0) by 45° gives about (0.354, -0.866, 0.354).
    return Tolva_Vector_3(rxDirection.x * fCos - rxDirection.z * fSin, rxDirection.y, rxDirection.x * fSin + rxDirection.z * fCos);
}

// Base range and multiplier of each stimulus for the birds.
struct BirdsHearing
{
    float fBaseRange;
    unsigned int uMultiplier; // ZT_DIFFICULTY_AI_MULTIPLIER; count: none
};
// Execute indexes this table with ucStimulus, so the rows must stay in stimulus order: row 3 is
// the 10 m of stimulus 3, row 5 the 25 m of stimulus 5.
constexpr BirdsHearing kaxBirdsHearing[ZT_STIMULUS_COUNT] = {
    {100.0f, ZT_DIFFICULTY_AI_HEARING_GUNFIRE},   {100.0f, ZT_DIFFICULTY_AI_HEARING_SNIPER_GUNFIRE},
    {100.0f, ZT_DIFFICULTY_AI_HEARING_GUNFIRE},   {10.0f, ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS},
    {10.0f, ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS},  {25.0f, ZT_DIFFICULTY_AI_MULTIPLIER_COUNT},
    {7.5f, ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS},
};

void BirdsWriteVector(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxVector)
{
    rxStream << rxVector.x << rxVector.y << rxVector.z;
}

bool BirdsReadVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxVector)
{
    // Read into a local first, so that a failed read leaves rxVector as it was.
    float afValues[3] = {};
    if (!rxIn.Read(afValues))
        return false;
    rxVector = Tolva_Vector_3(afValues[0], afValues[1], afValues[2]);
    return true;
}
} // namespace
} // namespace ZT_Agent_Birds_Local

// ---- Flock -----------------------------------------------------------------

ZT_ServerEntity_Flock* ZT_Agent_Birds::Flock::FindOrMakeEntity(bool bMainThread)
{
    if (ZT_ServerEntity_Flock* const pxEntity = ZT_ServerEntity_Flock::Find(m_uFlockGuid))
    {
        m_bNeedsEntity = false;
        return pxEntity;
    }
    // Entities are made on the main thread: a worker leaves it to Update.
    m_bNeedsEntity = true;
    // The flag stays set on this path; it is what makes Update call MakeEntity after the worker's
    // pass.
    if (!bMainThread)
        return nullptr;
    MakeEntity();
    // Looked up again because MakeEntity may have made nothing, in which case this is null and the
    // caller skips its step.
    return ZT_ServerEntity_Flock::Find(m_uFlockGuid);
}

void ZT_Agent_Birds::Flock::MakeEntity()
{
    ZT_Wildlife_Neighbours& rxWorld = ZT_Wildlife_Neighbours::Get();
    // Cleared before the tests below. If no entity comes of this call, the flock's next step finds
    // none again and sets the flag again, so the attempt repeats.
    m_bNeedsEntity = false;
    if (ZT_ServerEntity_Flock::Find(m_uFlockGuid) || rxWorld.WasDestroyedRecently(m_uFlockGuid))
        return;
    unsigned int const uGuid = rxWorld.CreateFlockEntity();
    // 999 is also the starting value of both guids and stands for no entity here: the old guid is
    // then kept.
    if (uGuid != 999)
        m_uFlockGuid = uGuid;
}

void ZT_Agent_Birds::Flock::Update(bool bMainThread)
{
    ZT_ServerEntity_Flock* const pxEntity = FindOrMakeEntity(bMainThread);
    if (!pxEntity)
        return;
    // m_xPosition is the flock's own copy of the centre. Takeoff, CheckNearbyActors and the alarm
    // sound use it, so it is refreshed before the state is stepped.
    m_xPosition = pxEntity->GetCentre();
    StepState(*pxEntity);
}

void ZT_Agent_Birds::Flock::StepState(ZT_ServerEntity_Flock& rxEntity)
{
    ZT_Wildlife_Neighbours& rxWorld = ZT_Wildlife_Neighbours::Get();
    switch (rxEntity.GetFlockState())
    {
    case ZT_FLOCK_STATE_RESTING:
    {
        unsigned int const uDead = rxWorld.GetNumDeadBirds(rxEntity);
        // Any change in the number of dead birds scares a resting flock up, with the alarm set.
        // The new count is stored first, so that the same death does not cause a second take-off.
        if (uDead != m_uDeadBirdCount)
        {
            m_uDeadBirdCount = uDead;
            Takeoff(rxEntity, rxEntity.GetCentre(), true);
        }
        break;
    }
    case ZT_FLOCK_STATE_ASCENDING:
        // Dropped during the climb so that StepDescending generates new spots for the next
        // landing.
        rxEntity.ClearLandingSpotsGenerated();
        AscendOrDescend(true, rxEntity);
        break;
    case ZT_FLOCK_STATE_FLYING:
        StepFlying(rxEntity);
        break;
    case ZT_FLOCK_STATE_DESCENDING:
        StepDescending(rxEntity);
        break;
    case ZT_FLOCK_STATE_LANDING:
        if (rxWorld.AllBirdsIdle(rxEntity))
        {
            rxEntity.ClearLandingSpotsGenerated();
            // Counting here takes in the birds that died in the air; otherwise the first resting
            // step would see a changed count and send the flock straight up again.
            m_uDeadBirdCount = rxWorld.GetNumDeadBirds(rxEntity);
            m_fFlyingTimer = kfFlyingTime;
            SwitchToState(rxEntity, ZT_FLOCK_STATE_RESTING);
        }
        break;
    case ZT_FLOCK_STATE_UNPOPULATED:
        PopulateFlock(rxEntity);
        SwitchToState(rxEntity, ZT_FLOCK_STATE_RESTING);
        break;
    default:
        break;
    }
}

void ZT_Agent_Birds::Flock::StepFlying(ZT_ServerEntity_Flock& rxEntity)
{
    // The timer goes on falling below zero while the descent is held back, so the flock starts
    // down on the first step after the hunt ends.
    m_fFlyingTimer -= ZT_Wildlife_Neighbours::Get().GetFrameTime();
    // While a player is being hunted the birds keep circling.
    if (m_fFlyingTimer <= 0.0f && !ZT_Wildlife_Neighbours::Get().IsAnyPlayerLKPStateEqualOrAbove(4))
        SwitchToState(rxEntity, ZT_FLOCK_STATE_DESCENDING);
}

void ZT_Agent_Birds::Flock::StepDescending(ZT_ServerEntity_Flock& rxEntity)
{
    // Generated once a descent, not at each step. One spot is asked for per entry in the entity's
    // bird positions; if the nest is not found, the lists are handed over empty.
    if (!rxEntity.AreLandingSpotsGenerated())
    {
        std::vector<Tolva_Vector_3> axPositions;
        std::vector<Tolva_Quat> axOrientations;
        if (ZT_ServerEntity_BirdsNest const* const pxNest = ZT_ServerEntity_BirdsNest::Find(m_uNestGuid))
            pxNest->GeneratePositions(static_cast<unsigned int>(rxEntity.GetBirdPositions().size()), axPositions, axOrientations,
                                      m_pxOwner->GetRandom());
        rxEntity.SetLandingSpots(axPositions, axOrientations);
    }
    AscendOrDescend(false, rxEntity);
}

// Between 30 and 60 seconds: a draw of 0.5 gives 30 + 30 * 0.5 = 45.
float ZT_Agent_Birds::Flock::NewFlyingTime() { return kfFlyingTime + kfFlyingTime * m_pxOwner->GetRandom().GetUnitFloat(); }

void ZT_Agent_Birds::Flock::SwitchToState(ZT_ServerEntity_Flock& rxEntity, int iState)
{
    // The nest is freed only on the way out of RESTING. The old state is read from the entity, so
    // this test has to come before SetFlockState.
    if (rxEntity.GetFlockState() == ZT_FLOCK_STATE_RESTING && iState != ZT_FLOCK_STATE_RESTING)
        ReleaseNest();
    rxEntity.SetFlockState(iState);
}

void ZT_Agent_Birds::Flock::ReleaseNest()
{
    // Only the nest's occupied mark changes. m_uNestGuid is kept, because StepDescending uses it
    // to find the nest to come back to.
    if (ZT_ServerEntity_BirdsNest* const pxNest = ZT_ServerEntity_BirdsNest::Find(m_uNestGuid))
        pxNest->SetOccupied(false);
}

// Takes the first free preferred nest it meets, otherwise a random one of the other free nests, or
// null when all are taken. It does not mark the nest; PopulateFlock does that.
ZT_ServerEntity_BirdsNest* ZT_Agent_Birds::Flock::FindValidNest()
{
    std::vector<ZT_ServerEntity_BirdsNest*> apxFree;
    ZT_ServerEntity_BirdsNest* pxPreferred = nullptr;
    ZT_ServerEntity_BirdsNest::GetList().ForEach([&](ZT_ServerEntity_BirdsNest* pxNest) {
        // The walk cannot be stopped from inside the lambda, so once a preferred nest is found the
        // remaining calls return at once.
        if (pxPreferred || Tolva_EntityHashTable<ZT_ServerEntity_BirdsNest>::IsSkipped(pxNest) || pxNest->IsOccupied())
            return;
        if (pxNest->IsPreferred())
            pxPreferred = pxNest;
        else
            apxFree.push_back(pxNest);
    });
    if (pxPreferred)
        return pxPreferred;
    if (apxFree.empty())
        return nullptr;
    return apxFree[m_pxOwner->GetRandom().GetIntBelow(static_cast<unsigned int>(apxFree.size()))];
}

void ZT_Agent_Birds::Flock::PopulateFlock(ZT_ServerEntity_Flock& rxEntity)
{
    // Drawn before the nest search, so this draw is used up even when no nest is free.
    unsigned int const uDraw = m_pxOwner->GetRandom().Step();
    ZT_ServerEntity_BirdsNest* const pxNest = FindValidNest();
    if (!pxNest)
        return;
    m_uNestGuid = pxNest->GetGuid();
    // Marked at once, so that the next flock's FindValidNest passes this nest over.
    pxNest->SetOccupied(true);
    std::vector<Tolva_Vector_3> axPositions;
    std::vector<Tolva_Quat> axOrientations;
    // Two to four birds: a draw of 7 gives 2 + 7 % 3 = 3.
    pxNest->GeneratePositions(2 + uDraw % 3, axPositions, axOrientations, m_pxOwner->GetRandom());
    rxEntity.SetBirds(axPositions, axOrientations);
    Tolva_Vector_3 const xRoot = pxNest->GetRootPosition();
    // A root at exactly the origin counts as not set; the first bird's position then serves as the
    // centre.
    if (xRoot.MagnitudeSqd() != 0.0f)
        rxEntity.SetCentre(xRoot);
    else if (!axPositions.empty())
        rxEntity.SetCentre(axPositions.front());
    m_xPosition = rxEntity.GetCentre();
}

Tolva_Vector_3 ZT_Agent_Birds::Flock::ChooseTakeoffDirection(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxAway) const
{
    using namespace ZT_Agent_Birds_Local;
    constexpr float kfQuarter = 0.78539816f;
    // rxAway must be a horizontal unit vector for the climb to be 60°. Away along x gives (1,
    // -1.732, 0), of length 2, which normalises to (0.5, -0.866, 0).
    Tolva_Vector_3 xD0(rxAway.x, -std::sqrt(3.0f), rxAway.z);
    xD0.Normalise();
    Tolva_Vector_3 const axCandidates[] = {xD0,
                                           BirdsTurnedAboutVertical(xD0, kfQuarter),
                                           BirdsTurnedAboutVertical(xD0, -kfQuarter),
                                           Tolva_Vector_3(0.0f, -1.0f, 0.0f),
                                           BirdsTurnedAboutVertical(xD0, 3.0f * kfQuarter),
                                           BirdsTurnedAboutVertical(xD0, -3.0f * kfQuarter)};
    // The order is the order of preference: the first clear ray wins, so directions leading away
    // from the threat are tried before those that turn back towards it.
    for (Tolva_Vector_3 const& rxCandidate : axCandidates)
        if (ZT_Wildlife_Neighbours::Get().IsRayClear(rxOrigin, rxCandidate, kfFlightLength, m_uFlockGuid))
            return rxCandidate;
    return xD0;
}

void ZT_Agent_Birds::Flock::Takeoff(ZT_ServerEntity_Flock& rxEntity, Tolva_Vector_3 const& rxThreat, bool bAlarm)
{
    using namespace ZT_Agent_Birds_Local;
    // y is left out, so the height of the threat has no effect on the direction.
    Tolva_Vector_3 xAway(m_xPosition.x - rxThreat.x, 0.0f, m_xPosition.z - rxThreat.z);
    xAway.Normalise();
    ZT_ServerEntity_BirdsNest const* const pxNest = ZT_ServerEntity_BirdsNest::Find(m_uNestGuid);
    Tolva_Vector_3 xOrigin = pxNest ? pxNest->GetRootPosition() : m_xPosition;
    // The flight point and the approach point are both measured from this raised origin. With a
    // root at y = 5 the origin is at 4.9 and the approach point at -5.1.
    xOrigin.y -= kfRaise;
    Tolva_Vector_3 const xDirection = ChooseTakeoffDirection(xOrigin, xAway);
    m_xFlightPoint = xOrigin + xDirection * kfFlightLength;
    m_xLandingApproachPoint = Tolva_Vector_3(xOrigin.x, xOrigin.y - kfLandingApproachHeight, xOrigin.z);
    m_xFlightDirection = xDirection;
    // For a resting flock this also frees the nest, through ReleaseNest.
    SwitchToState(rxEntity, ZT_FLOCK_STATE_ASCENDING);
    // Only noted here, since Takeoff also runs on the worker; Update turns it into a sound.
    m_bAlarm = bAlarm;
    ++m_pxOwner->m_uTakeoffs;
}

// Moves the centre in a straight line at constant speed and changes the state on arrival. At 8 m/s
// a 75 m climb takes about 9.4 seconds.
void ZT_Agent_Birds::Flock::AscendOrDescend(bool bAscend, ZT_ServerEntity_Flock& rxEntity)
{
    using namespace ZT_Agent_Birds_Local;
    Tolva_Vector_3 const& rxTarget = bAscend ? m_xFlightPoint : m_xLandingApproachPoint;
    Tolva_Vector_3 const xCentre = rxEntity.GetCentre();
    Tolva_Vector_3 xToTarget = rxTarget - xCentre;
    float const fRemaining = xToTarget.Magnitude();
    float const fStep = (bAscend ? kfAscendSpeed : kfDescendSpeed) * ZT_Wildlife_Neighbours::Get().GetFrameTime();
    // A step that would reach or pass the target lands exactly on it, so the centre never
    // overshoots. The distance test also keeps a near-zero fRemaining out of the division below,
    // even when the frame time is zero.
    if (xToTarget.MagnitudeSqd() < kfArrivedSqd || fStep >= fRemaining)
    {
        rxEntity.SetCentre(rxTarget);
        m_xPosition = rxTarget;
        // Only the end of a climb draws a new circling time; StepState sets the timer again when
        // the flock has landed.
        if (bAscend)
            m_fFlyingTimer = NewFlyingTime();
        SwitchToState(rxEntity, bAscend ? ZT_FLOCK_STATE_FLYING : ZT_FLOCK_STATE_LANDING);
        return;
    }
    xToTarget *= fStep / fRemaining;
    rxEntity.SetCentre(xCentre + xToTarget);
    m_xPosition = rxEntity.GetCentre();
}

// What a stimulus does depends on the state. While climbing, descending or in any state without a
// case here it is ignored, so a take-off under way is not restarted.
void ZT_Agent_Birds::Flock::React(ZT_StimulusEvent const& rxStimulus)
{
    ZT_ServerEntity_Flock* const pxEntity = ZT_ServerEntity_Flock::Find(m_uFlockGuid);
    if (!pxEntity)
        return;
    switch (pxEntity->GetFlockState())
    {
    case ZT_FLOCK_STATE_LANDING:
        if (ZT_Wildlife_Neighbours::Get().AnyBirdLanded(*pxEntity))
            Takeoff(*pxEntity, rxStimulus.xPosition, rxStimulus.bAlarm);
        break;
    case ZT_FLOCK_STATE_FLYING:
        if (rxStimulus.ucStimulus == ZT_STIMULUS_0 || rxStimulus.ucStimulus == ZT_STIMULUS_2)
            m_fFlyingTimer = NewFlyingTime();
        break;
    case ZT_FLOCK_STATE_RESTING:
        Takeoff(*pxEntity, rxStimulus.xPosition, rxStimulus.bAlarm);
        break;
    default:
        break;
    }
}

bool ZT_Agent_Birds::Flock::AllBirdsDead()
{
    ZT_ServerEntity_Flock* const pxEntity = ZT_ServerEntity_Flock::Find(m_uFlockGuid);
    // False also when the entity is missing, so a caller that needs the entity has to look it up
    // itself, as ReactAtRange does.
    return pxEntity && ZT_Wildlife_Neighbours::Get().AllBirdsDead(*pxEntity);
}

Tolva_Vector_3 ZT_Agent_Birds::Flock::GetNearestPositionTo(Tolva_Vector_3 const& rxPosition)
{
    ZT_ServerEntity_Flock* const pxEntity = ZT_ServerEntity_Flock::Find(m_uFlockGuid);
    // Without an entity the result is the origin, which cannot be told from a real position;
    // ReactAtRange checks for the entity before it calls this.
    return pxEntity ? ZT_Wildlife_Neighbours::Get().GetNearestBird(*pxEntity, rxPosition) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void ZT_Agent_Birds::Flock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Agent_Birds_Local;
    // ReadFromChunkStream reads the fields in this same order, so a change here needs a new
    // version number and a matching branch there.
    rxStream << kuFlockRecordVersion << m_uFlockGuid << m_uNestGuid;
    BirdsWriteVector(rxStream, m_xPosition);
    BirdsWriteVector(rxStream, m_xFlightPoint);
    BirdsWriteVector(rxStream, m_xLandingApproachPoint);
    rxStream << m_bAlarm;
}

bool ZT_Agent_Birds::Flock::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace ZT_Agent_Birds_Local;
    unsigned int uVersion = 0;
    // Everything is read into locals and copied to the members only at the end, so a record that
    // fails halfway changes nothing in this flock.
    unsigned int auGuids[2] = {};
    Tolva_Vector_3 axPoints[3];
    if (!rxIn.Read(uVersion) || uVersion > kuFlockRecordVersion || !rxIn.Read(auGuids) || !BirdsReadVector(rxIn, axPoints[0]))
        return false;
    if (uVersion < 2)
    {
        // Old records kept the birds' places: (position, u32) pairs.
        unsigned int uPairs = 0;
        // Each pair is 12 bytes of position and 4 of u32, so 3 pairs skip 48 bytes. The room is
        // checked before the multiplication, so a damaged count is refused first.
        if (!rxIn.Read(uPairs) || !rxIn.HasRoomFor(uPairs, 16) || !rxIn.Skip(uPairs * 16))
            return false;
    }
    bool bAlarm = false;
    if (!BirdsReadVector(rxIn, axPoints[1]) || !BirdsReadVector(rxIn, axPoints[2]) || (uVersion >= 2 && !rxIn.ReadBool(bAlarm)))
        return false;
    m_uFlockGuid = auGuids[0];
    m_uNestGuid = auGuids[1];
    m_xPosition = axPoints[0];
    m_xFlightPoint = axPoints[1];
    m_xLandingApproachPoint = axPoints[2];
    m_bAlarm = bAlarm;
    return true;
}

// ---- The job ---------------------------------------------------------------

ZT_Agent_Birds::ZT_Agent_Birds()
{
    using namespace ZT_Agent_Birds_Local;
    m_axFlocks.reserve(kuMaxFlocks);
    // The seeds are fixed, so every new job starts with the same sequence of draws. Reset does not
    // seed again.
    m_xRandom.Seed(kuBirdsSeedX, kuBirdsSeedY);
}

void ZT_Agent_Birds::AddStimulus(unsigned int uSoundType, Tolva_Vector_3 const& rxPosition, bool bAlarm, float fStrength)
{
    ZT_StimulusEvent xStimulus;
    // A sound for which MakeStimulus returns false is dropped here and never reaches the flocks.
    if (ZT_Wildlife::MakeStimulus(uSoundType, rxPosition, bAlarm, fStrength, xStimulus))
        m_axStimuli.push_back(xStimulus);
}

bool ZT_Agent_Birds::AddFlock()
{
    if (m_axFlocks.size() >= kuMaxFlocks)
        return false;
    // The flock keeps a bare pointer to this job for its draws and the take-off count, so the job
    // must outlive it.
    m_axFlocks.push_back(std::make_unique<Flock>(*this));
    return true;
}

void ZT_Agent_Birds::Initialise()
{
    if (!m_axFlocks.empty())
        return;
    unsigned int uPreferred = 0;
    unsigned int uOther = 0;
    ZT_ServerEntity_BirdsNest::GetList().ForEach([&](ZT_ServerEntity_BirdsNest* pxNest) {
        if (!Tolva_EntityHashTable<ZT_ServerEntity_BirdsNest>::IsSkipped(pxNest))
            ++(pxNest->IsPreferred() ? uPreferred : uOther);
    });
    // The number of flocks is drawn between uAtLeast and uEnough, both included. With 3 preferred
    // and 5 other nests that is max(8 / 2, 3) = 4 up to 8. With no nests both are 0, the modulus
    // is 1 and no flock is made.
    unsigned int const uEnough = std::min(uPreferred + uOther, kuMaxFlocks);
    unsigned int const uAtLeast = std::min(std::max(uEnough / 2, uPreferred), uEnough);
    unsigned int const uFlocks = uAtLeast + m_xRandom.Step() % (uEnough - uAtLeast + 1);
    // Each flock is stepped as soon as it is added, so a nest it claims in that step is already
    // taken when the next one searches.
    for (unsigned int u = 0; u < uFlocks && AddFlock(); ++u)
        m_axFlocks.back()->Update(true);
}

void ZT_Agent_Birds::Reset()
{
    // The nests must be freed before the clear, because the flocks hold the only nest guids.
    for (std::unique_ptr<Flock> const& rxFlock : m_axFlocks)
        rxFlock->ReleaseNest();
    m_axFlocks.clear();
    m_axStimuli.clear();
    m_axDraining.clear();
    m_uTakeoffs = 0;
    m_uAlarms = 0;
}

void ZT_Agent_Birds::ReactAtRange(ZT_StimulusEvent const& rxStimulus, float fBaseRange, float fMultiplier)
{
    for (std::unique_ptr<Flock> const& rxFlock : m_axFlocks)
    {
        if (rxFlock->AllBirdsDead())
            continue;
        ZT_ServerEntity_Flock* const pxEntity = ZT_ServerEntity_Flock::Find(rxFlock->GetFlockGuid());
        if (!pxEntity)
            continue;
        // Strength scales the distance directly: a 100 m range with multiplier 1 and strength 0.5
        // is heard within 50 m. The test below is strict, so a strength of 0 is heard by no flock.
        float const fRange =
            ZT_Wildlife_Neighbours::Get().GetFlockRange(*pxEntity, rxStimulus.ucStimulus, fBaseRange) * fMultiplier * rxStimulus.fStrength;
        Tolva_Vector_3 const xNearest = rxFlock->GetNearestPositionTo(rxStimulus.xPosition);
        if ((xNearest - rxStimulus.xPosition).MagnitudeSqd() < fRange * fRange)
            rxFlock->React(rxStimulus);
    }
}

void ZT_Agent_Birds::CheckNearbyActors(Flock& rxFlock)
{
    ZT_Wildlife_Neighbours& rxWorld = ZT_Wildlife_Neighbours::Get();
    ZT_ServerEntity_Flock* const pxEntity = ZT_ServerEntity_Flock::Find(rxFlock.GetFlockGuid());
    Tolva_Bounding_Box xBounds;
    if (!pxEntity || !rxWorld.AllBirdsIdle(*pxEntity) || !rxWorld.GetClientFlockBounds(*pxEntity, xBounds))
        return;
    // The widened box only gathers candidates; an actor must also be within kfActorRange of the
    // flock's position to count.
    xBounds.minX -= kfBoundsMargin;
    xBounds.minY -= kfBoundsMargin;
    xBounds.minZ -= kfBoundsMargin;
    xBounds.maxX += kfBoundsMargin;
    xBounds.maxY += kfBoundsMargin;
    xBounds.maxZ += kfBoundsMargin;
    m_axNearbyActors.clear();
    rxWorld.QueryActors(xBounds, m_axNearbyActors);
    ZT_Wildlife_Neighbours::ActorView const* pxFound = nullptr;
    // A later match replaces an earlier one, so the flock flees the last actor in range, not the
    // nearest. pxFound points into m_axNearbyActors, which must stay unchanged until Takeoff has
    // returned.
    for (ZT_Wildlife_Neighbours::ActorView const& rxActor : m_axNearbyActors)
        if ((rxActor.xPosition - rxFlock.GetPosition()).MagnitudeSqd() <= kfActorRange * kfActorRange)
            pxFound = &rxActor;
    // Only a player sets off the alarm; other actors make the flock leave without it.
    if (pxFound)
        rxFlock.Takeoff(*pxEntity, pxFound->xPosition, pxFound->bPlayer);
}

void ZT_Agent_Birds::Execute()
{
    using namespace ZT_Agent_Birds_Local;
    // Swapping empties the queue without copying, and both vectors keep their memory for the next
    // frame.
    m_axDraining.swap(m_axStimuli);
    for (ZT_StimulusEvent const& rxStimulus : m_axDraining)
    {
        BirdsHearing const& rxHearing = kaxBirdsHearing[rxStimulus.ucStimulus];
        ReactAtRange(rxStimulus, rxHearing.fBaseRange, ZT_Wildlife::GetHearingMultiplier(rxStimulus.ucStimulus));
    }
    m_axDraining.clear();
    for (std::unique_ptr<Flock> const& rxFlock : m_axFlocks)
    {
        // The stimuli come first, so a flock they startle already climbs in this pass.
        // CheckNearbyActors follows the step and so sees the state and position it left.
        rxFlock->Update(false);
        CheckNearbyActors(*rxFlock);
    }
}

void ZT_Agent_Birds::Update()
{
    for (std::unique_ptr<Flock> const& rxFlock : m_axFlocks)
    {
        // The entity comes before the alarm, so that the sound is registered under the new guid if
        // there is one.
        if (rxFlock->NeedsEntity())
            rxFlock->MakeEntity();
        // TakeAlarm clears the flag as it reads it, so one alarm gives one sound.
        if (rxFlock->TakeAlarm())
        {
            ZT_Wildlife_Neighbours::Get().RegisterSound(rxFlock->GetFlockGuid(), rxFlock->GetPosition(), kuAlarmSound, kfAlarmRadius);
            ++m_uAlarms;
        }
    }
}

void ZT_Agent_Birds::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << static_cast<unsigned int>(m_axFlocks.size());
    for (std::unique_ptr<Flock> const& rxFlock : m_axFlocks)
        rxFlock->WriteToChunkStream(rxStream);
    ZT_Wildlife::WriteStimuli(rxStream, m_axStimuli);
}

bool ZT_Agent_Birds::ReadFlocks(Tolva_RecordReader& rxIn, std::vector<std::unique_ptr<Flock>>& rxOut)
{
    // Version, two guids, three positions and the alarm: 4 + 8 + 36 + 1 = 49 bytes. Older records
    // are longer because of their pair count, so this lower bound holds for them too.
    constexpr unsigned int kuSmallestFlock = 49; // a version 2 record
    unsigned int uFlocks = 0;
    if (!rxIn.Read(uFlocks))
        return false;
    if (uFlocks > kuMaxFlocks || !rxIn.HasRoomFor(uFlocks, kuSmallestFlock))
    {
        Tolva_CommandConsole::Printf("Birds: record holds %u flocks (at most %u, or more than its bytes): refused\n", uFlocks,
                                     kuMaxFlocks);
        return false;
    }
    // This vector replaces m_axFlocks whole, so it gets the same capacity as the constructor
    // reserves.
    rxOut.reserve(kuMaxFlocks);
    for (unsigned int u = 0; u < uFlocks; ++u)
    {
        rxOut.push_back(std::make_unique<Flock>(*this));
        if (!rxOut.back()->ReadFromChunkStream(rxIn))
        {
            Tolva_CommandConsole::Printf("Birds: flock %u of the record is damaged: refused\n", u);
            return false;
        }
    }
    return true;
}

bool ZT_Agent_Birds::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Birds: record cut short before its version\n");
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Birds: record version %u is newer than %u; nothing read\n", uVersion, kuRecordVersion);
        // True although nothing was read: a newer record is not an error, and the job keeps its
        // flocks and stimuli.
        return true;
    }
    std::vector<std::unique_ptr<Flock>> axFlocks;
    std::vector<ZT_StimulusEvent> axStimuli;
    if (!ReadFlocks(rxIn, axFlocks) || !ZT_Wildlife::ReadStimuli(rxIn, axStimuli, uVersion >= 1, "Birds"))
        return false;
    // Swapped only after both parts were read, so a refused record leaves the job as it was. The
    // old flocks are destroyed with the local vector on return.
    m_axFlocks.swap(axFlocks);
    m_axStimuli.swap(axStimuli);
    return true;
}

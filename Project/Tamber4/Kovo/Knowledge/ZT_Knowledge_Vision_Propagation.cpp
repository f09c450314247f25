// Vision propagation: how one observer's sighting of a target reaches its
// squad, nearby squads and vehicles, a search light's operator and a
// vehicle's passengers, nearby squads and vehicles in a box after a shot,
// and the promotion of knowledge to vision.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ZT_Knowledge_VisionPropagation_Local
{
constexpr unsigned short kusPropagationActorClass = 0x8001;
constexpr unsigned short kusPropagationSearchLightClass = 0x8029;
// An actor whose squad guid is 999 belongs to no squad: its sighting is shared with no squad, the
// shot's walk gathers none for it, and a promotion updates the observer alone.
constexpr unsigned int kuPropagationNoSquad = 999;
// Read only by the promotion, where a member carrying this bit can be passed over.
constexpr unsigned int kuPropagationFlagAware = 1u << 4;
// The nearby-squads tuning.
constexpr unsigned int kuNearbyTuning = 0xA29D2B5Du;
constexpr unsigned int kuSureSightAfterShot = 0xD9C16193u;
constexpr unsigned int kuSureSight = 0x29C26F72u;
constexpr unsigned int kuDelayFactor = 0x662F37ABu;
constexpr float kfDefaultSureSight = 40.0f;
// The factor is squared before use because it multiplies a squared distance, so the delay grows
// with the square of the distance.
constexpr float kfDefaultDelayFactor = 0.04f;
constexpr float kfDefaultDelayMax = 4.0f;
// Squads whose centre lies within the radius plus 100 m (squared) qualify.
constexpr float kfSquadCentreMargin = 10000.0f;

// The defaults stand in when the blueprint is absent. The sure sight is the distance within which
// a squad member needs no line of fire test to count as near the observer.
struct NearbyTuning
{
    float fSureSight = kfDefaultSureSight;
    float fDelayFactor = kfDefaultDelayFactor;
    float fDelayMax = kfDefaultDelayMax;
};

// An observer that is no actor with a brain keeps the default sure sight of 40 even when the
// blueprint exists, but still gets the blueprint's delay values. The choice between the two sure
// sight parameters rests on whether the brain has fired.
static NearbyTuning ReadNearbyTuning(bool bActorWithBrain, bool bFiredShot)
{
    NearbyTuning xTuning;
    Tolva_Blueprint const* const pxTuning =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Knowledge_Settings::kuSettingsType, kuNearbyTuning);
    if (!pxTuning)
        return xTuning;
    if (bActorWithBrain)
        xTuning.fSureSight = pxTuning->GetParameterAsFloat(bFiredShot ? kuSureSightAfterShot : kuSureSight, kfDefaultSureSight);
    xTuning.fDelayFactor = pxTuning->GetParameterAsFloat(kuDelayFactor, kfDefaultDelayFactor);
    xTuning.fDelayMax = pxTuning->GetParameterAsFloat(Tolva_GetHashID("PropagationTimeMax"), kfDefaultDelayMax);
    return xTuning;
}

// The shot box's tuning in the "Vision" blueprint: half width, half height
// and the margin added to half the shot's length.
constexpr unsigned int kuBoxHalfWidth = 0x64112E42u;
constexpr unsigned int kuBoxHalfHeight = 0x0445A02Bu;
constexpr unsigned int kuBoxLengthMargin = 0x0B1B49EAu;
// Half sizes: by default the box is 50 wide and 40 high.
constexpr float kfDefaultBoxHalfWidth = 25.0f;
constexpr float kfDefaultBoxHalfHeight = 20.0f;
constexpr float kfDefaultBoxLengthMargin = 15.0f;

// The axis-aligned box enclosing the box from rxFrom to rxTo: centred
// halfway, its length along the line (half the distance plus the margin),
// its width across it on the ground and its height up (-y).
static Tolva_Bounding_Box EnclosingShotBox(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo)
{
    float fHalfWidth = kfDefaultBoxHalfWidth;
    float fHalfHeight = kfDefaultBoxHalfHeight;
    float fMargin = kfDefaultBoxLengthMargin;
    if (Tolva_Blueprint const* const pxVision =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Knowledge_Settings::kuSettingsType, Tolva_GetHashID("Vision")))
    {
        fHalfWidth = pxVision->GetParameterAsFloat(kuBoxHalfWidth, kfDefaultBoxHalfWidth);
        fHalfHeight = pxVision->GetParameterAsFloat(kuBoxHalfHeight, kfDefaultBoxHalfHeight);
        fMargin = pxVision->GetParameterAsFloat(kuBoxLengthMargin, kfDefaultBoxLengthMargin);
    }
    Tolva_Vector_3 const xCentre = (rxFrom + rxTo) * 0.5f;
    Tolva_Vector_3 xForward = rxTo - rxFrom;
    // Taken before xForward is normalised, while its magnitude is still the shot's length. A shot
    // of 60 gives 30 + 15 = 45 each way from the centre, so the box reaches 15 past both ends.
    float const fHalfLength = xForward.Magnitude() * 0.5f + fMargin;
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    // When both points coincide there is no direction to normalise, so an arbitrary one along z is
    // used; the half length is then just the margin.
    if (xForward.MagnitudeSqd() == 0.0f)
        xForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xForward.Normalise();
    Tolva_Vector_3 xSide = xForward.Cross(xDown);
    if (xSide.MagnitudeSqd() < 1e-8f)
        xSide = Tolva_Vector_3(1.0f, 0.0f, 0.0f);   // a shot straight up or down
    xSide.Normalise();
    // Both inputs are unit length and at right angles, so this needs no normalising of its own.
    Tolva_Vector_3 const xUp = xSide.Cross(xForward);
    // Projects the turned box onto one world axis; the absolute values make the signs of the three
    // directions irrelevant. With the defaults, a shot of 60 along z gives half sizes of 25, 20
    // and 45. The same shot at 45 degrees on the ground gives about 49.5 on both x and z, as the
    // corners must fit too.
    auto const Extent = [&](float fForward, float fSide, float fUp) {
        return std::fabs(fForward) * fHalfLength + std::fabs(fSide) * fHalfWidth + std::fabs(fUp) * fHalfHeight;
    };
    Tolva_Vector_3 const xHalf(Extent(xForward.x, xSide.x, xUp.x), Extent(xForward.y, xSide.y, xUp.y),
                               Extent(xForward.z, xSide.z, xUp.z));
    return Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf);
}

// Whether the observer sees the target now: handled no later than seen.
static bool IsSeeingNow(ZT_Knowledge_Vision::SightingKnowledge const& rxSighting)
{
    // Equal times count as seeing: seen at 12.0 and handled at 12.0 is true, handled at 12.5 is
    // false. Two zero times also give true, so callers that need a real sighting have to test for
    // 0 themselves.
    return !(rxSighting.fLastHandledTime > rxSighting.fLastSightingTime);
}
} // namespace ZT_Knowledge_VisionPropagation_Local

using namespace ZT_Knowledge_VisionPropagation_Local;

// The observer's class picks the route. An actor informs its squad and then its own brain, a
// search light informs its operator in its place, and an observer with no table record or of
// another class only has its own propagation run.
void ZT_Knowledge_Vision::PropagateSighting(unsigned int uObserverGuid, SightingKnowledge const& rxSighting)
{
    ZT_Knowledge_VisionNeighbours& rxNeighbours = ZT_Knowledge_VisionNeighbours::Get();
    // Copied first, because the calls below write sightings of this same target and rxSighting is
    // only a reference.
    Tolva_Vector_3 const xPosition = rxSighting.xPosition;
    float const fTime = rxSighting.fLastSightingTime;
    ZT_ProxyEntityData const* const pxObserver = ZT_Collection_ProxyEntityTable::Get().Find(uObserverGuid);
    if (!pxObserver)
    {
        rxNeighbours.PerformPropagation(m_uTargetGuid, uObserverGuid, xPosition, fTime);
        return;
    }
    if (pxObserver->m_usClassID == kusPropagationActorClass)
    {
        // The due time equals the sighting time, so the observer's own squad gets the news with no
        // delay.
        if (pxObserver->m_uSquadGuid != kuPropagationNoSquad)
            PropagateVisionToSquad(pxObserver->m_uSquadGuid, fTime, fTime, xPosition);
        rxNeighbours.PerformPropagation(m_uTargetGuid, uObserverGuid, xPosition, fTime);
    }
    else if (pxObserver->m_usClassID == kusPropagationSearchLightClass)
    {
        // A light without an operator passes nothing on. With one, the operator's sighting is
        // written before its brain is asked to propagate.
        unsigned int const uOperator = rxNeighbours.GetSearchLightOperator(uObserverGuid);
        if (uOperator != kuNoGuid)
        {
            PropagateVisionToOperator(uOperator, fTime, xPosition);
            rxNeighbours.PerformPropagation(m_uTargetGuid, uOperator, xPosition, fTime);
        }
    }
    else
        rxNeighbours.PerformPropagation(m_uTargetGuid, uObserverGuid, xPosition, fTime);
}

// Members receive buffered data with a due time, not a direct sighting, which is how callers can
// delay the news. The sighting time stays the observer's own even when the due time lies later.
void ZT_Knowledge_Vision::PropagateVisionToSquad(unsigned int uSquadGuid, float fSightingTime, float fDueTime,
                                                 Tolva_Vector_3 const& rxPosition)
{
    unsigned int auMembers[kuMaxPropagationMembers];
    // The count is clamped to the array's size, so the loop stays inside it even if the reported
    // number is larger.
    unsigned int const uMembers = std::min(
        ZT_Knowledge_VisionNeighbours::Get().GetSquadMembers(uSquadGuid, auMembers, kuMaxPropagationMembers),
        kuMaxPropagationMembers);
    for (unsigned int u = 0; u < uMembers; ++u)
    {
        // A member already known to the target takes the data only if it has seen the target
        // before and that sighting has since been handled. Seen at 10 and handled at 11, it is
        // given the data; seen at 10 and handled at 10, it still sees the target and keeps its
        // own. A sighting time of 0 also leaves the record alone.
        SightingKnowledge* pxSighting = GetSighting(auMembers[u]);
        if (!pxSighting)
        {
            // A member new to the target: a fresh sighting (pool permitting)
            // holding only the buffered data.
            pxSighting = AllocateSightingKnowledge(auMembers[u]);
            if (pxSighting)
                pxSighting->SetBufferedData(rxPosition, fSightingTime, fDueTime);
        }
        else if (pxSighting->fLastSightingTime > 0.0f && pxSighting->fLastHandledTime > pxSighting->fLastSightingTime)
            pxSighting->SetBufferedData(rxPosition, fSightingTime, fDueTime);
    }
}

void ZT_Knowledge_Vision::PropagateVisionToOperator(unsigned int uOperatorGuid, float fTime, Tolva_Vector_3 const& rxPosition)
{
    // An operator that sees the target now keeps its own sighting, and so does one whose record
    // has a sighting time of 0. Only an operator with no record, or with a sighting already
    // handled, is updated.
    if (SightingKnowledge const* pxSighting = GetSighting(uOperatorGuid);
        pxSighting && (pxSighting->fLastSightingTime == 0.0f || IsSeeingNow(*pxSighting)))
        return;
    UpdateSighting(uOperatorGuid, rxPosition, true, false, false, fTime);
}

// Hands the vehicle's own sighting to everyone aboard who isn't seeing the target now. A vehicle
// without a sighting of this target passes nothing on.
void ZT_Knowledge_Vision::PropagateVisionToPassengers(unsigned int uVehicleGuid)
{
    SightingKnowledge const* const pxVehicle = GetSighting(uVehicleGuid);
    if (!pxVehicle)
        return;
    // Copied before the loop, since UpdateSighting writes to the same set of sightings that
    // pxVehicle points into.
    Tolva_Vector_3 const xPosition = pxVehicle->xPosition;
    float const fTime = pxVehicle->fLastSightingTime;
    unsigned int auPassengers[kuMaxPropagationMembers];
    unsigned int const uPassengers = std::min(
        ZT_Knowledge_VisionNeighbours::Get().GetPassengers(uVehicleGuid, auPassengers, kuMaxPropagationMembers),
        kuMaxPropagationMembers);
    for (unsigned int u = 0; u < uPassengers; ++u)
    {
        // A passenger slot may hold no guid; it must be skipped or a sighting would be made for
        // nobody.
        if (auPassengers[u] == kuNoGuid)
            continue;
        SightingKnowledge const* const pxSighting = GetSighting(auPassengers[u]);
        if (!pxSighting || !IsSeeingNow(*pxSighting))
            UpdateSighting(auPassengers[u], xPosition, true, false, false, fTime);
    }
}

// Works in two passes, squads first and vehicles second. The radius arrives already squared and is
// compared with squared distances throughout, so a caller meaning 50 has to pass 2500.
void ZT_Knowledge_Vision::PropagateVisionToNearbySquadsAsRadial(unsigned int uObserverGuid, float fSquaredRadius)
{
    SightingKnowledge const* const pxSighting = GetSighting(uObserverGuid);
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxObserver = rxTable.Find(uObserverGuid);
    if (!pxSighting || pxSighting->fLastSightingTime == 0.0f || !pxObserver)
        return;
    ZT_Knowledge_VisionNeighbours const& rxNeighbours = ZT_Knowledge_VisionNeighbours::Get();
    Tolva_Vector_3 const xSeenAt = pxSighting->xPosition;
    float const fTime = pxSighting->fLastSightingTime;
    bool const bActor = pxObserver->m_usClassID == kusPropagationActorClass;
    // An observer that is no actor stands as its own squad, which lets the vehicle pass skip the
    // observer itself.
    unsigned int const uOwnSquad = bActor ? pxObserver->m_uSquadGuid : uObserverGuid;
    // An observer without an actor brain answers 4, so the shortcut below then matches only squads
    // whose highest known state is also 4.
    unsigned char const ucKnown = rxNeighbours.GetBrainKnownLKPState(uObserverGuid, m_uTargetGuid);
    Tolva_Vector_3 const xP = pxObserver->m_xPosition;
    bool const bBrain = bActor && (pxObserver->m_uFlags & ZT_ProxyEntityData::kuFlagBrain);
    NearbyTuning const xTuning = ReadNearbyTuning(bBrain, bBrain && rxNeighbours.HasBrainFiredShot(uObserverGuid));
    float const fSureSightSqd = xTuning.fSureSight * xTuning.fSureSight;
    // Read once before the loop, so all squads are judged by the same state whatever the loop
    // writes.
    bool const bNothingBuffered = GetRelocationData().m_axBuffered.empty();

    unsigned int const uSquads = rxNeighbours.GetNumSquads();
    for (unsigned int uIndex = 0; uIndex < uSquads; ++uIndex)
    {
        ZT_Knowledge_VisionNeighbours::SquadView xSquad;
        if (!rxNeighbours.GetSquad(uIndex, m_uTargetGuid, xSquad) || xSquad.uGuid == uOwnSquad || !xSquad.bActive ||
            xSquad.uAllegiance != pxObserver->m_uAllegiance)
            continue;
        unsigned int auMembers[kuMaxPropagationMembers];
        unsigned int const uMembers =
            std::min(rxNeighbours.GetSquadMembers(xSquad.uGuid, auMembers, kuMaxPropagationMembers), kuMaxPropagationMembers);
        if (uMembers == 0)
            continue;
        // A squad that knows exactly as much as the observer is told at once, whatever its
        // distance: no radius, line of fire or delay applies.
        if (bNothingBuffered && ucKnown == xSquad.ucHighestKnownState)
        {
            PropagateVisionToSquad(xSquad.uGuid, fTime, fTime, xSeenAt);
            continue;
        }
        // A cheap test on the centre before members are looked at one by one. The margin is added
        // to the square, so a radius of 50 gives 2500 + 10000, a reach of about 112 for the
        // centre.
        if (!((xSquad.xCentre - xP).MagnitudeSqd() < fSquaredRadius + kfSquadCentreMargin))
            continue;
        // Infinity means that no member has qualified yet; a squad still at infinity after the
        // loop isn't told.
        float fNearest = std::numeric_limits<float>::infinity();
        for (unsigned int u = 0; u < uMembers; ++u)
        {
            ZT_ProxyEntityData const* const pxMember = rxTable.Find(auMembers[u]);
            if (!pxMember)
                continue;
            float const fDistanceSqd = (pxMember->m_xPosition - xP).MagnitudeSqd();
            // Members that can't improve on the nearest are dropped here, before the line of fire
            // query is spent on them.
            if (fDistanceSqd > fSquaredRadius || fDistanceSqd >= fNearest)
                continue;
            // With the default sure sight of 40, a member up to 1600 squared counts without a
            // query; farther ones must see the observer, not the target.
            if (fDistanceSqd <= fSureSightSqd || rxNeighbours.CanSeeByLineOfFire(auMembers[u], uObserverGuid))
                fNearest = fDistanceSqd;
        }
        if (fNearest == std::numeric_limits<float>::infinity())
            continue;
        // With the defaults, a nearest member at 25 gives 0.0016 * 625 = 1 second and one at 50
        // gives 4, the maximum, which also holds for anything farther.
        float const fDelay = std::min(xTuning.fDelayFactor * xTuning.fDelayFactor * fNearest, xTuning.fDelayMax);
        PropagateVisionToSquad(xSquad.uGuid, fTime, fTime + fDelay, xSeenAt);
    }

    // Vehicles get a direct sighting with no delay and no line of fire test; being usable, of the
    // same allegiance and within the radius is enough.
    unsigned int const uVehicles = rxNeighbours.GetNumVehicles();
    for (unsigned int uIndex = 0; uIndex < uVehicles; ++uIndex)
    {
        ZT_Knowledge_VisionNeighbours::VehicleView xVehicle;
        if (rxNeighbours.GetVehicle(uIndex, xVehicle) && xVehicle.bUsable && xVehicle.uGuid != uOwnSquad &&
            xVehicle.uAllegiance == pxObserver->m_uAllegiance && (xVehicle.xPosition - xP).MagnitudeSqd() <= fSquaredRadius)
            UpdateSighting(xVehicle.uGuid, xSeenAt, true, false, false, fTime);
    }
}

// Returns false, having done nothing, when the observer has no sighting of this target. Otherwise
// the observer is marked through Propagated before the others are told.
bool ZT_Knowledge_Vision::PropagateShot(unsigned int uObserverGuid)
{
    if (!GetSighting(uObserverGuid))
        return false;
    Propagated(uObserverGuid);
    PropagateVisionToNearbySquadsAsBoundingVolume(uObserverGuid);
    return true;
}

// Tells the squads and vehicles found in a box around the line from the observer to where it saw
// the target. One member in the box is enough for its whole squad, and the news is due at once.
void ZT_Knowledge_Vision::PropagateVisionToNearbySquadsAsBoundingVolume(unsigned int uObserverGuid)
{
    SightingKnowledge const* const pxSighting = GetSighting(uObserverGuid);
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxObserver = rxTable.Find(uObserverGuid);
    if (!pxSighting || !pxObserver)
        return;
    Tolva_Vector_3 const xSeenAt = pxSighting->xPosition;
    float const fTime = pxSighting->fLastSightingTime;
    unsigned int const uOwnSquad = pxObserver->m_usClassID == kusPropagationActorClass ? pxObserver->m_uSquadGuid : uObserverGuid;
    ZT_Knowledge_VisionNeighbours const& rxNeighbours = ZT_Knowledge_VisionNeighbours::Get();
    // Collected up front so that the walk can recognise a vehicle by its guid alone.
    std::vector<unsigned int> auKnownVehicles;
    for (unsigned int uIndex = 0; uIndex < rxNeighbours.GetNumVehicles(); ++uIndex)
        if (ZT_Knowledge_VisionNeighbours::VehicleView xVehicle; rxNeighbours.GetVehicle(uIndex, xVehicle))
            auKnownVehicles.push_back(xVehicle.uGuid);
    // The walk only gathers: sightings are written once it is over.
    std::vector<unsigned int> auSquads;
    std::vector<unsigned int> auVehicles;
    Tolva_Entity_System::GetLineOfSightBVH().QueryBox(
        EnclosingShotBox(pxObserver->m_xPosition, xSeenAt), [&](Tolva_Entity_Renderable& rxEntity) {
            unsigned int const uGuid = rxEntity.GetGuid();
            if (std::find(auKnownVehicles.begin(), auKnownVehicles.end(), uGuid) != auKnownVehicles.end())
            {
                // The same vehicle may be met more than once in the walk, and so may a squad
                // through its several members; the searches keep each in its list once.
                if (uGuid != uObserverGuid && std::find(auVehicles.begin(), auVehicles.end(), uGuid) == auVehicles.end())
                    auVehicles.push_back(uGuid);
                return;
            }
            ZT_ProxyEntityData const* const pxRecord = rxTable.Find(uGuid);
            if (!pxRecord || pxRecord->m_usClassID != kusPropagationActorClass)
                return;
            // Actors without a squad are passed over, as are those of the observer's own squad.
            unsigned int const uSquad = pxRecord->m_uSquadGuid;
            if (uSquad != kuPropagationNoSquad && uSquad != uOwnSquad &&
                std::find(auSquads.begin(), auSquads.end(), uSquad) == auSquads.end())
                auSquads.push_back(uSquad);
        });
    for (unsigned int const uSquad : auSquads)
        PropagateVisionToSquad(uSquad, fTime, fTime, xSeenAt);
    for (unsigned int const uVehicle : auVehicles)
        UpdateSighting(uVehicle, xSeenAt, true, false, false, fTime);
}

// Writes go to the record found for uTargetGuid, not to this object. An observer in a squad
// promotes its members; one without a squad, or that is no actor, promotes only itself. A target
// without a record changes nothing.
void ZT_Knowledge_Vision::PromoteKnowledgeToVision(Tolva_Vector_3 const& rxPosition, unsigned int uTargetGuid,
                                                   unsigned int uObserverGuid)
{
    ZT_Knowledge_Vision* const pxRecord = Find(uTargetGuid);
    if (!pxRecord)
        return;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxObserver = rxTable.Find(uObserverGuid);
    unsigned int const uSquad =
        pxObserver && pxObserver->m_usClassID == kusPropagationActorClass ? pxObserver->m_uSquadGuid : kuPropagationNoSquad;
    if (uSquad == kuPropagationNoSquad)
    {
        pxRecord->UpdateSighting(uObserverGuid, rxPosition, false, false, true, 0.0f);
        return;
    }
    ZT_Knowledge_VisionNeighbours const& rxNeighbours = ZT_Knowledge_VisionNeighbours::Get();
    ZT_Knowledge_RelocationData const& rxLKP = pxRecord->GetRelocationData();
    // Selective promotion needs a full triangulation ratio of exactly 1, some relocated
    // triangulation and a state beyond validated, or else survival rules, which suffice alone.
    bool const bSelective = (rxLKP.m_fTriangulationRatio == 1.0f && rxLKP.m_fRelocatedTriangulationRatio > 0.0f &&
                             rxLKP.m_eState > LKP_STATE_VALIDATED) ||
                            ZT_Settings::GetGameModeRules().IsSurvival();
    // True when the observer's brain has an alert target other than this one; an observer without
    // a brain gives false.
    bool const bKeepAware = rxNeighbours.IsBrainBestThreatOther(uObserverGuid, uTargetGuid);
    unsigned int auMembers[kuMaxPropagationMembers];
    unsigned int const uMembers =
        std::min(rxNeighbours.GetSquadMembers(uSquad, auMembers, kuMaxPropagationMembers), kuMaxPropagationMembers);
    for (unsigned int u = 0; u < uMembers; ++u)
    {
        // When selective, members already flagged aware and those without a table record are left
        // out, unless the observer's alert target is another, in which case the whole squad is
        // updated. The observer gets no exemption and is tested like the rest.
        if (bSelective && !bKeepAware)
        {
            ZT_ProxyEntityData const* const pxMember = rxTable.Find(auMembers[u]);
            if (!pxMember || (pxMember->m_uFlags & kuPropagationFlagAware))
                continue;
        }
        pxRecord->UpdateSighting(auMembers[u], rxPosition, false, false, true, 0.0f);
    }
}

// Answers from the loaded waypoint data, with the member as the one looking and the observer as
// the one seen. With no data loaded it is false, so in the radial propagation only members within
// the sure sight distance then count.
bool ZT_Knowledge_VisionNeighbours::CanSeeByLineOfFire(unsigned int uMemberGuid, unsigned int uObserverGuid) const
{
    ZT_WaypointLOFData const* const pxData = ZT_WaypointLOFData::FindLoaded();
    if (!pxData)
        return false;
    auto const* const pxMember = dynamic_cast<Tolva_ServerEntity_PhysicalObject const*>(Tolva_Entity_Server::s_xList.FindEntity(uMemberGuid, true));
    auto const* const pxObserver =
        dynamic_cast<Tolva_ServerEntity_PhysicalObject const*>(Tolva_Entity_Server::s_xList.FindEntity(uObserverGuid, true));
    return pxData->GetCanSeeWP(pxMember, pxObserver);
}

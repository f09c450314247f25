/*
 * Adds the game's rules to the engine's waypoint navigation: extra search types, body and blocker
 * weights, markup volume costs and waypoint scores. Level data enters through the readers that
 * InitialiseThis registers; each one parses into local storage and replaces or extends the live
 * data only when its whole part was read. Attractor records, markup volumes and the shared test
 * parameters are static, so the static queries reach them without a system object, while the time
 * of the last decay belongs to the instance. Weight changes and scores go through the engine's
 * waypoint getters, and questions about volume entities go through the installed
 * ZT_Navigation_Neighbours.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_CollectionHelper_Serialisation.h"
#include "Tolva/Independent/Core/Maths/Tolva_QuadAABB.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

// The object comes from plain new and is not kept here, so the caller has to own it.
Tolva_AI_Navigation_System* Tolva_AI_Navigation_System::Project_CreateSystem()
{
    return new ZT_Navigation_System;
}

namespace ZT_Navigation_System_Local
{
namespace
{
ZT_Navigation_Neighbours s_xNeutralNeighbours;
ZT_Navigation_Neighbours* s_pxNeighbours = &s_xNeutralNeighbours;

// Eleven names and a closing null for readers that walk to the end. The last name has index 10,
// which matches the mask 1024 (1 << 10) from GetAIConnectionFlagLastMask, so adding a name means
// changing that mask too.
char const* const s_azZTAIConnectionFlagsStrings[] = {"Blocked",     "Fall",       "LongFall",   "Restrictive",
                                                      "Jump",        "Block Human", "Block Dog", "GS2",
                                                      "No Humanoid", "Context Sensitive Move",   "Ladder",
                                                      nullptr};

bool ValidWaypoint(unsigned int uWaypoint)
{
    return Tolva_AI_Navigation_System::GetWaypoint(uWaypoint) != nullptr;
}

bool ActorUsable(Tolva_ServerEntity_PhysicalObject const* pxActor)
{
    return pxActor && pxActor->IsEntityActive();
}
} // namespace
} // namespace ZT_Navigation_System_Local
using namespace ZT_Navigation_System_Local;

ZT_Navigation_Neighbours& ZT_Navigation_Neighbours::Get()
{
    return *s_pxNeighbours;
}

bool ZT_Navigation_Neighbours::WaypointHasCover(unsigned int uWaypoint)
{
    return Kovo_Project_System::WaypointHasCover(uWaypoint);
}

// The pointer is kept, not owned: an installed object must outlive its use or be taken out with
// Install(nullptr). Because null is swapped for the neutral object here, Get can dereference
// without a check.
void ZT_Navigation_Neighbours::Install(ZT_Navigation_Neighbours* pxNeighbours)
{
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xNeutralNeighbours;
}

// ---------------------------------------------------------------------------
// Attractor waypoint records

Tolva_Blueprint const* ZT_AttractorWaypointData::GetBlueprintFromWPIndex(uint32_t uLookUpID) const
{
    if (uLookUpID == kuNone)
        return nullptr;
    // Looks in the map itself instead of using FindMove, so the blueprint hash is handed to the
    // blueprint system even when it is 0.
    auto const it = m_xRecords.find(uLookUpID);
    return it == m_xRecords.end() ? nullptr : Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, it->second.uBlueprintHash);
}

bool ZT_AttractorWaypointData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    int32_t iCount = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Attractor waypoint data: cut short; records kept");
        return false;
    }
    // A version above the newest known one counts as success: nothing more is read and the present
    // records stay. Returning false here would report a newer record as a damaged one.
    if (uVersion > kuNewestVersion)
        return true;
    // The smallest record is the waypoint index and the blueprint hash.
    if (!xIn.Read(iCount) || iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 6))
    {
        Tolva_CommandConsole::Printf("Attractor waypoint data: record count does not fit the record; records kept");
        return false;
    }
    // Sized only after the count was checked against the bytes left at 6 bytes a record (2 for the
    // index, 4 for the hash), so a damaged count cannot ask for a huge allocation.
    std::vector<ZT_AttractorWaypointRecord> xRead(static_cast<size_t>(iCount));
    for (ZT_AttractorWaypointRecord& rxRecord : xRead)
    {
        // The results of the reads in this loop are dropped on purpose; the IsOk check after the
        // loop decides for all records at once.
        xIn.Read(rxRecord.usWaypointIndex) && xIn.Read(rxRecord.uBlueprintHash);
        // Each version appended a field, so the tests must stay in this order to match the byte
        // layout. A field that is too new for the record keeps its struct default: a version 4
        // record leaves uAttractorID at 0.
        if (uVersion >= 1)
            xIn.Read(rxRecord.iMoveType);
        if (uVersion >= 2)
            xIn.Read(rxRecord.uLookUpID);
        if (uVersion >= 3)
            xIn.Read(rxRecord.xMovePosition);
        if (uVersion >= 4)
            xIn.Read(rxRecord.xMoveNormal);
        if (uVersion >= 5)
            xIn.Read(rxRecord.uAttractorID);
    }
    // Nothing has touched m_xRecords up to this point, so a cut-short stream cannot leave it half
    // updated. After success the new records are merged in, and older ones with other keys remain.
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Attractor waypoint data: cut short; records kept");
        return false;
    }
    // A key met again replaces the older record.
    for (ZT_AttractorWaypointRecord const& rxRecord : xRead)
        Insert(rxRecord);
    return true;
}

// The fields must go out in the order ReadFromChunkStream takes them in at the newest version. A
// new field therefore needs a higher kuNewestVersion, a version test in the reader and a place at
// the end of this line of output.
void ZT_AttractorWaypointData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    std::vector<uint32_t> xKeys;
    for (auto const& rxEntry : m_xRecords)
        xKeys.push_back(rxEntry.first);
    // An unordered_map has no fixed order, so the keys are sorted to give the same bytes for the
    // same records.
    std::sort(xKeys.begin(), xKeys.end());
    rxStream << kuNewestVersion << static_cast<int>(xKeys.size());
    for (uint32_t const uKey : xKeys)
    {
        ZT_AttractorWaypointRecord const& r = m_xRecords.at(uKey);
        rxStream << r.usWaypointIndex << r.uBlueprintHash << r.iMoveType << r.uLookUpID << r.xMovePosition.x << r.xMovePosition.y
                 << r.xMovePosition.z << r.xMoveNormal.x << r.xMoveNormal.y << r.xMoveNormal.z << r.uAttractorID;
    }
}

// Finds the record behind the four move getters. A record whose blueprint hash is 0 is treated as
// missing, so its move type, position, normal and attractor id are not handed out. The pointer
// leads into the map and is good only until that record is erased, so it should not be stored.
ZT_AttractorWaypointRecord const* ZT_AttractorWaypointData::FindMove(uint32_t uLookUpID) const
{
    if (uLookUpID == kuNone)
        return nullptr;
    auto const it = m_xRecords.find(uLookUpID);
    return it != m_xRecords.end() && it->second.uBlueprintHash != 0 ? &it->second : nullptr;
}

int32_t ZT_AttractorWaypointData::GetMoveTypeFromWPLookUpID(uint32_t uLookUpID) const
{
    ZT_AttractorWaypointRecord const* const pxRecord = FindMove(uLookUpID);
    // A result of 0 can mean no record or a record whose move type is 0; the caller cannot tell
    // them apart from this value.
    return pxRecord ? pxRecord->iMoveType : 0;
}

Tolva_Vector_3 ZT_AttractorWaypointData::GetMovePosFromWPLookUpID(uint32_t uLookUpID) const
{
    ZT_AttractorWaypointRecord const* const pxRecord = FindMove(uLookUpID);
    return pxRecord ? pxRecord->xMovePosition : Tolva_Vector_3();
}

Tolva_Vector_3 ZT_AttractorWaypointData::GetMoveNormalFromWPLookUpID(uint32_t uLookUpID) const
{
    ZT_AttractorWaypointRecord const* const pxRecord = FindMove(uLookUpID);
    return pxRecord ? pxRecord->xMoveNormal : Tolva_Vector_3();
}

uint32_t ZT_AttractorWaypointData::GetAttractorIDFromWPLookUpID(uint32_t uLookUpID) const
{
    ZT_AttractorWaypointRecord const* const pxRecord = FindMove(uLookUpID);
    return pxRecord ? pxRecord->uAttractorID : 0u;
}

// ---------------------------------------------------------------------------
// The system

ZT_Navigation_System::ZT_Navigation_System()
{
    SetMaxFloorHeightMetric(0.25f);
    SetWaypointWeightFactor(0.0f);
    // These parameters are static and may still hold values from an earlier system, so they go
    // back to their defaults before the game's values are set. Test_Reset also restores the
    // defaults, and after it the game's values return only when another system is constructed.
    s_xTestParams = Tolva_Navigation::ZT_TestParams();
    s_xTestParams.m_usExcludedLinkFlags = 3;
    s_xTestParams.m_fRadiusMargin = 0.3f;
    s_xTestParams.m_fVerticalTolerance = 2.0f;
    s_xTestParams.m_bRequireUnblockedLink = true;
    s_xTestParams.m_bRefuseNearestFallback = false;
    s_xTestParams.m_fMovementBlockThreshold = 0.5f;
}

ZT_Navigation_System* ZT_Navigation_System::Get()
{
    // The cast gives null both for no system and for a system of another class, so callers have to
    // test the result, as UpdateWaypointWeights does.
    return dynamic_cast<ZT_Navigation_System*>(GetThis());
}

char const* const* ZT_Navigation_System::GetAIConnectionFlagStrings() const
{
    return s_azZTAIConnectionFlagsStrings;
}

// The base class is set up first, then the game adds its part. The engine's default parameters
// changed here are separate from s_xTestParams; ModifyWaypointWeightsForBody uses them to find its
// starting waypoint.
void ZT_Navigation_System::InitialiseThis()
{
    Tolva_AI_Navigation_System::InitialiseThis();
    Tolva_Navigation::s_xDefaultTestParams.m_fRadiusMargin = 0.3f;
    Tolva_Navigation::s_xDefaultTestParams.m_fVerticalTolerance = 2.0f;
    InstallChunkReaders();
}

void ZT_Navigation_System::ResetThis()
{
    Tolva_AI_Navigation_System::ResetThis();
    // Only the attractor records are dropped. The markup volume table and tree stay until the next
    // good read replaces them.
    s_xAttractorWaypointData.DestroyLookupData();
    // UpdateWaypointWeights measures from this value, so after a reset the first decay comes once
    // the local scaled time is above 20.
    m_fLastDecayTime = 0.0f;
}

void ZT_Navigation_System::Test_Reset()
{
    s_xAttractorWaypointData.DestroyLookupData();
    s_xTestParams = Tolva_Navigation::ZT_TestParams();
    s_xMarkupVolumeLookupTable.clear();
    s_xMarkupVolumeData = Tolva_StaticBVH();
}

void ZT_Navigation_System::ShutdownThis()
{
    Tolva_AI_Navigation_System::ShutdownThis();
    s_xAttractorWaypointData.DestroyLookupData();
    // Empty readers replace the ones set by InstallChunkReaders, so later chunk loads no longer
    // write into this system's static data.
    ZT_Chunk_Navigation::SetReaders(ZT_Chunk_Navigation::Readers{});
}

Tolva_Navigation::NavigationFunctorParams* ZT_Navigation_System::CreateNavigationFunctorParams(int iType)
{
    using namespace Tolva_Navigation;
    // The block of parameters is allocated with new and handed over, so the caller has to release
    // it.
    switch (iType)
    {
    case 1000: return new ZTFromToWithThreatLOFNFParams(iType);
    case 1001: return new ZT_BreadthFirst_WithLOFAtRange_NFParams(iType);
    case 1002: return new ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams(iType);
    case 1003: return new ZT_BreadthFirst_InMarkupVolume_NFParams(iType);
    case 1004: return new ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams(iType);
    default: return Tolva_AI_Navigation_System::CreateNavigationFunctorParams(iType);
    }
}

unsigned int ZT_Navigation_System::DetermineLargestNavigationFunctorSize() const
{
    using namespace Tolva_Navigation;
    // The answer is the largest entry of this list and at least 264. The engine's own answer is an
    // entry, so the result never drops below what the engine asks for. A new functor type that is
    // bigger than all of these needs its own entry, or the answer will be too small for it.
    std::size_t const auSizes[] = {
        264u, Tolva_AI_Navigation_System::DetermineLargestNavigationFunctorSize(), sizeof(ZTFromToWithThreatLOFDataPathFindFunctor),
        sizeof(ZT_SimpleAverageLOF_FromToPathFindFunctor), sizeof(ZT_CircleAwayFromInRangePathFindFunctor), sizeof(ZT_NoisyRefineFunctor),
        sizeof(ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor), sizeof(ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor),
        sizeof(ZT_BreadthFirst_Cover_Functor), sizeof(ZT_InDirection_AwayFromSpline_Functor),
        sizeof(ZT_BreadthFirst_Investigation_Functor), sizeof(ZT_BreadthFirst_InMarkupVolume_Functor)};
    return static_cast<unsigned int>(*std::max_element(std::begin(auSizes), std::end(auSizes)));
}

// Builds the functor inside memory the caller supplies, so pBlock must be large enough and
// suitably aligned for the chosen type.
Tolva_Navigation::NavigationFunctor* ZT_Navigation_System::CreateNavigationFunctorHere(int iType, void* pBlock)
{
    using namespace Tolva_Navigation;
    switch (iType)
    {
    case 2001: return ConstructInBlock<ZTFromToWithThreatLOFDataPathFindFunctor>(pBlock);
    case 2003: return ConstructInBlock<ZT_BreadthFirst_PositionSelector_Functor>(pBlock);
    case 2004: return ConstructInBlock<ZT_BreadthFirst_WithLOFAtRange_Functor>(pBlock);
    case 2005: return ConstructInBlock<ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor>(pBlock);
    case 2006: return ConstructInBlock<ZT_BreadthFirst_InMarkupVolume_Functor>(pBlock);
    case 2007: return ConstructInBlock<ZT_SimpleAverageLOF_FromToPathFindFunctor>(pBlock);
    case 2008: return ConstructInBlock<ZTFromToIgnoreVaultLinks>(pBlock);
    case 2009: return ConstructInBlock<ZT_Noisy_FromToPathFindFunctor>(pBlock);
    case 2010: return ConstructInBlock<ZT_NoisyRefineFunctor>(pBlock);
    case 2011: return ConstructInBlock<ZT_FromToPathFindFunctor>(pBlock);
    case 2012: return ConstructInBlock<ZT_BreadthFirst_Investigation_Functor>(pBlock);
    case 2013: return ConstructInBlock<ZT_CircleAwayFromInRangePathFindFunctor>(pBlock);
    case 2014: return ConstructInBlock<ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor>(pBlock);
    case 2015: return ConstructInBlock<ZT_BreadthFirst_Cover_Functor>(pBlock);
    case 2016: return ConstructInBlock<ZT_InDirection_AwayFromSpline_Functor>(pBlock);
    default: return Tolva_AI_Navigation_System::CreateNavigationFunctorHere(iType, pBlock);
    }
}

// ---------------------------------------------------------------------------
// Weights

void ZT_Navigation_System::ChangeWeight(unsigned int uWaypoint, bool bAdd)
{
    unsigned int const uWeight = GetWaypointWeight(uWaypoint);
    // The amount is limited to the room left below 255 so that adding cannot overflow: a weight of
    // 100 gains the full 20, a weight of 240 gains 15 and stops at 255.
    unsigned int const uAmount = std::min<unsigned int>(s_ucWaypointWeightForBody, 255u - uWeight);
    // On removal a weight smaller than the amount is cleared instead of reduced, which avoids
    // going below zero. A body's weight of 20 that has decayed to 17 ends at 0.
    if (bAdd)
        AddWaypointWeight(uWaypoint, uAmount);
    else if (uWeight < uAmount)
        ResetWaypointWeight(uWaypoint);
    else
        RemoveWaypointWeight(uWaypoint, uAmount);
}

// Walks the links from the nearest waypoint with a last-in, first-out stack. The weights are not
// read when choosing the way, so an add and a remove from the same start over unchanged links
// visit the same waypoints.
void ZT_Navigation_System::ModifyWaypointWeightsForBody(Tolva_Vector_3 const& xPosition, bool bAdd)
{
    uint16_t const usStart = GetNearestWaypointID(xPosition, Tolva_Navigation::s_xDefaultTestParams);
    if (usStart == Tolva_Navigation::kusNoWaypoint)
        return;
    // Holds the path distance of each waypoint met and also marks it as met. A waypoint enters the
    // map before it is pushed and is pushed at most once, so its weight changes at most once per
    // call.
    std::unordered_map<uint16_t, float> xDistances{{usStart, 0.0f}};
    uint16_t ausStack[kuBodyFillStack];
    unsigned int uDepth = 0;
    ausStack[uDepth++] = usStart;
    while (uDepth)
    {
        uint16_t const usCurrent = ausStack[--uDepth];
        Tolva_AI_NavVertex const* const pxCurrent = GetWaypoint(usCurrent);
        if (!pxCurrent)
            continue;
        // The weight changes before the distance test, so the first waypoint at or past 2.5 m
        // still gets it and only its links are left alone. On a chain with 1 m steps the waypoints
        // at 0, 1, 2 and 3 m are changed and the one at 4 m is not.
        ChangeWeight(usCurrent, bAdd);
        float const fDistance = xDistances[usCurrent];
        if (fDistance >= kfBodyFillDistance)
            continue;
        for (unsigned int uLink = 0; uLink < pxCurrent->m_ucNumConnections; ++uLink)
        {
            uint16_t const usNext = pxCurrent->m_pxConnections[uLink].m_usTarget;
            Tolva_AI_NavVertex const* const pxNext = GetWaypoint(usNext);
            if (!pxNext)
                continue;
            float const fNext = fDistance + (pxNext->GetPosition() - pxCurrent->GetPosition()).Magnitude();
            auto const it = xDistances.find(usNext);
            if (it != xDistances.end())
            {
                // A shorter path helps only while the waypoint still waits on the stack, because
                // its distance is read when it is popped. Once popped, it is not walked again.
                it->second = std::min(it->second, fNext);
                continue;
            }
            // The waypoint is recorded even when the stack is full. One dropped for lack of room
            // therefore stays unchanged for the rest of the call, even if another link leads to
            // it.
            xDistances.emplace(usNext, fNext);
            if (uDepth < kuBodyFillStack)
                ausStack[uDepth++] = usNext;
        }
    }
}

// Works by position alone, without links, so a waypoint in the box counts even when no path joins
// it to the blocker. The box is a cube: a waypoint at its corner, about 3.46 m away, still counts.
void ZT_Navigation_System::ModifyWaypointWeightsForBlocker(Tolva_Vector_3 const& xPosition, bool bAdd)
{
    Tolva_Bounding_Box const xBox(xPosition.x - kfBlockerHalfSize, xPosition.x + kfBlockerHalfSize, xPosition.y - kfBlockerHalfSize,
                                  xPosition.y + kfBlockerHalfSize, xPosition.z - kfBlockerHalfSize, xPosition.z + kfBlockerHalfSize);
    std::vector<unsigned int> xHits;
    GetWaypointTree().TestAABB(xBox, [&](unsigned int uItem) {
        Tolva_AI_NavVertex const* const pxWaypoint = GetWaypoint(uItem);
        if (!pxWaypoint)
            return;
        Tolva_Vector_3 const p = pxWaypoint->GetPosition();
        // The tree only proposes candidates; this test on the waypoint's own position decides. The
        // limits are inclusive, so an offset of exactly 2 m on an axis is in.
        if (p.x >= xBox.minX && p.x <= xBox.maxX && p.y >= xBox.minY && p.y <= xBox.maxY && p.z >= xBox.minZ && p.z <= xBox.maxZ)
            xHits.push_back(uItem);
    });
    std::sort(xHits.begin(), xHits.end());
    // Sorting brings repeats together so that unique can drop them. Without this a waypoint
    // reported twice by the tree would gain 40 instead of 20.
    xHits.erase(std::unique(xHits.begin(), xHits.end()), xHits.end());
    for (unsigned int const uWaypoint : xHits)
        ChangeWeight(uWaypoint, bAdd);
}

void ZT_Navigation_System::UpdateWaypointWeights()
{
    ZT_Navigation_System* const pxThis = Get();
    if (!pxThis)
        return;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // The interval must be exceeded, not just reached.
    if (fNow - pxThis->m_fLastDecayTime <= kfDecayInterval)
        return;
    // The next interval starts from now and missed ones are not made up: after a gap of 45 s a
    // weight still drops by 1. A weight of 20 left alone therefore needs twenty decays, more than
    // 400 s, to fade outside wave play.
    pxThis->m_fLastDecayTime = fNow;
    bool const bWaves = ZT_Settings::GetGameModeRules().IsWavePlay();
    for (unsigned int u = 0; u < GetNumWaypoints(); ++u)
    {
        if (GetWaypointWeight(u) == 0)
            continue;
        if (bWaves)
            ResetWaypointWeight(u);
        else
            RemoveWaypointWeight(u, 1);
    }
}

unsigned int ZT_Navigation_System::CountWeightedWaypoints()
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < GetNumWaypoints(); ++u)
        uCount += GetWaypointWeight(u) != 0 ? 1u : 0u;
    return uCount;
}

// ---------------------------------------------------------------------------
// Markup volumes

float ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(MarkupVolumePointFunctor& rxFunctor)
{
    // A leaf number from the tree is an index into the guid table, and the box shrunk to a single
    // point finds the leaves whose bounds hold it. The volume itself is then asked, since its
    // bounds can be larger than its shape.
    Tolva_Vector_3 const& p = rxFunctor.xPosition;
    ZT_Navigation_Neighbours& rxNeighbours = ZT_Navigation_Neighbours::Get();
    s_xMarkupVolumeData.TestAABB(Tolva_Bounding_Box(p, p), [&](unsigned int uLeaf) {
        if (uLeaf >= s_xMarkupVolumeLookupTable.size() || s_xMarkupVolumeLookupTable[uLeaf] == kuNoVolume)
            return;
        unsigned int const uGuid = s_xMarkupVolumeLookupTable[uLeaf];
        ZT_Navigation_Neighbours::MarkupVolume xVolume;
        if (!rxNeighbours.GetMarkupVolume(uGuid, xVolume) || !rxNeighbours.MarkupVolumeContains(uGuid, p))
            return;
        // The cost is multiplied onto the value the caller passed in, so a functor must start at 1
        // and be set back before reuse. A point inside two volumes with multipliers 2 and 3 ends
        // at 6.
        rxFunctor.fCost *= xVolume.bVisibilityCost ? xVolume.fMultiplier : 1.0f;
        // Set for a volume whose cost is off as well. With overlapping volumes the last one
        // visited stays, so the guid depends on the order of the tree.
        rxFunctor.uGuid = uGuid;
    });
    return rxFunctor.fCost;
}

namespace ZT_Navigation_System_Local
{
namespace
{
// Collects the cost while the tree walks the ray. TestItem leaves fHitDistance as it is, so every
// volume met within the length counts, not just the nearest. pxTable must be set before the walk,
// because TestItem dereferences it unchecked.
struct MarkupVolumeRayFunctor
{
    Tolva_Ray xRay;
    float fHitDistance = 0.0f;
    float fCost = 1.0f;
    Tolva_Vector_3 xStart;
    Tolva_Vector_3 xDirection;
    std::vector<uint32_t> const* pxTable = nullptr;
    void TestItem(unsigned int uLeaf)
    {
        if (uLeaf >= pxTable->size() || (*pxTable)[uLeaf] == ZT_Navigation_System::kuNoVolume)
            return;
        unsigned int const uGuid = (*pxTable)[uLeaf];
        ZT_Navigation_Neighbours& rxNeighbours = ZT_Navigation_Neighbours::Get();
        ZT_Navigation_Neighbours::MarkupVolume xVolume;
        float fT = 0.0f;
        // fT is a ray parameter and equals a distance only when xDirection has length 1, so
        // callers should pass a unit direction if fLength is meant as a distance. A hit at exactly
        // fLength still counts.
        if (!rxNeighbours.GetMarkupVolume(uGuid, xVolume) || !rxNeighbours.MarkupVolumeRayHit(uGuid, xStart, xDirection, fT) ||
            fT > fHitDistance)
            return;
        fCost *= xVolume.bVisibilityCost ? xVolume.fMultiplier : 1.0f;
    }
};
} // namespace
} // namespace ZT_Navigation_System_Local
using namespace ZT_Navigation_System_Local;

float ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fLength)
{
    MarkupVolumeRayFunctor xFunctor;
    xFunctor.xRay = Tolva_Ray(xStart, xDirection);
    xFunctor.fHitDistance = fLength;
    xFunctor.xStart = xStart;
    xFunctor.xDirection = xDirection;
    xFunctor.pxTable = &s_xMarkupVolumeLookupTable;
    s_xMarkupVolumeData.TestRay(xFunctor);
    // Each call starts from a fresh cost of 1, so a ray that meets no volume returns 1.
    return xFunctor.fCost;
}

// The guid table comes first in the stream and the tree follows, so the two reads cannot be
// swapped.
bool ZT_Navigation_System::ReadMarkupVolumeDataFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_Collection_Vector<unsigned int> xGuids;
    if (!Tolva_CollectionHelper_Serialisation::Read(xIn, xGuids))
    {
        Tolva_CommandConsole::Printf("Markup volume data: guid table damaged; volumes kept");
        return false;
    }
    Tolva_StaticBVH xTree;
    if (!xTree.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Markup volume data: volume tree damaged; volumes kept");
        return false;
    }
    // Table and tree are replaced together, after both were read. Leaf numbers make sense only
    // with the table of the same record, so keeping a new table beside an old tree would assign
    // leaves to the wrong volumes.
    s_xMarkupVolumeLookupTable.assign(xGuids.begin(), xGuids.end());
    s_xMarkupVolumeData = xTree;
    return true;
}

// ---------------------------------------------------------------------------
// Scores

unsigned int ZT_Navigation_System::GetWaypointLOFToThreatScore(Tolva_ServerEntity_PhysicalObject const* pxThreat, unsigned int uWaypoint,
                                                               unsigned int uScore)
{
    return ActorUsable(pxThreat) ? GetWaypointLOFToPositionScore(pxThreat->GetPosition(), uWaypoint, uScore) : 0u;
}

// Gives the full score or nothing: the position has to be nearer than the smallest line-of-fire
// value stored for its direction from the waypoint. With a value of 10, a position 9 away scores
// and one exactly 10 away does not. Without line-of-fire data the result is 0.
unsigned int ZT_Navigation_System::GetWaypointLOFToPositionScore(Tolva_Vector_3 const& xPosition, unsigned int uWaypoint, unsigned int uScore)
{
    Tolva_AI_NavVertex const* const pxWaypoint = GetWaypoint(uWaypoint);
    Tolva_AI_LOFData const* const pxLOF = GetLOFData();
    if (!pxWaypoint || !pxLOF)
        return 0;
    Tolva_Vector_3 const xOffset = xPosition - pxWaypoint->GetPosition();
    float const fMin = static_cast<float>(pxLOF->GetMinLOFValue(uWaypoint, xOffset));
    return xOffset.MagnitudeSqd() < fMin * fMin ? uScore : 0u;
}

unsigned int ZT_Navigation_System::GetPreferredFightingRangeScore(Tolva_ServerEntity_PhysicalObject const* pxThreat, unsigned int uWaypoint,
                                                                  float fMin, float fMax, unsigned int uScore)
{
    Tolva_AI_NavVertex const* const pxWaypoint = GetWaypoint(uWaypoint);
    if (!pxWaypoint || !ActorUsable(pxThreat))
        return 0;
    Tolva_Vector_3 const xThreat = pxThreat->GetPosition();
    // Height is tested on its own because the range test below uses the full 3D distance and would
    // accept a threat straight above. A difference of exactly 3 passes.
    if (std::fabs(xThreat.y - pxWaypoint->GetPosition().y) > 3.0f)
        return 0;
    return GetPreferredRangeScore(xThreat, uWaypoint, fMin, fMax, uScore);
}

unsigned int ZT_Navigation_System::GetPreferredRangeScore(Tolva_Vector_3 const& xPosition, unsigned int uWaypoint, float fMin, float fMax,
                                                          unsigned int uScore)
{
    Tolva_AI_NavVertex const* const pxWaypoint = GetWaypoint(uWaypoint);
    if (!pxWaypoint)
        return 0;
    float const fDistanceSqd = (xPosition - pxWaypoint->GetPosition()).MagnitudeSqd();
    // Both ends are inclusive: with limits 5 and 15, distances of exactly 5 and 15 score. The
    // limits are squared to avoid a square root, so they must not be negative; -2 would act like
    // 2.
    return fDistanceSqd >= fMin * fMin && fDistanceSqd <= fMax * fMax ? uScore : 0u;
}

unsigned int ZT_Navigation_System::GetExposureScore(unsigned int uWaypoint, float fThreshold, unsigned int uScore)
{
    Tolva_AI_LOFData const* const pxLOF = GetLOFData();
    if (!ValidWaypoint(uWaypoint) || !pxLOF)
        return 0;
    unsigned int uSum = 0;
    // Each sector counts for at most 50, so one long open view cannot outweigh all the others.
    for (unsigned int s = 0; s < Tolva_AI_LOFData::kuNumSectors; ++s)
        uSum += std::min(pxLOF->GetMaxLOFValue(uWaypoint, s), 50u);
    float const fExposure = 0.25f * static_cast<float>(uSum);
    // The exposure is added to uScore, so the result can be above it. A capped sum of 120 gives an
    // exposure of 30: with a threshold of 25 and a score of 10 the result is 40, with a threshold
    // of 31 it is 0. Fractions are cut off.
    return fExposure < fThreshold ? 0u : uScore + static_cast<unsigned int>(fExposure);
}

unsigned int ZT_Navigation_System::GetProvidesCoverFromScore(unsigned int uWaypoint, unsigned int uThreatWaypoint, unsigned int uScore)
{
    ZT_WaypointLOFData const* const pxData = ZT_WaypointLOFData::FindInstance();
    // Missing visibility data gives 0, so an unknown view is not taken for cover. The threat's
    // waypoint goes first in the visibility query, as the one that looks.
    if (!ValidWaypoint(uWaypoint) || !pxData || !pxData->HasData() || pxData->GetCanSeeWP(uThreatWaypoint, uWaypoint))
        return 0;
    return uScore;
}

unsigned int ZT_Navigation_System::GetProximityScore(Tolva_ServerEntity_PhysicalObject const* pxActor, unsigned int uWaypoint, float fRange,
                                                     unsigned int uMaxScore)
{
    Tolva_AI_NavVertex const* const pxWaypoint = GetWaypoint(uWaypoint);
    // A range of 0 (or less) has no curve to fall along.
    if (!pxWaypoint || !pxActor || !(fRange > 0.0f))
        return 0;
    float const fDistance = (pxActor->GetPosition() - pxWaypoint->GetPosition()).Magnitude();
    float const fScore = (fRange - fDistance / fRange) * 0.5f * static_cast<float>(uMaxScore);
    // Converting a negative float to unsigned is undefined in C++, so values of zero or less are
    // answered with 0 before the cast.
    return fScore > 0.0f ? static_cast<unsigned int>(fScore) : 0u;
}

// ---------------------------------------------------------------------------
// The "navn" record's parts

void ZT_Navigation_System::InstallChunkReaders()
{
    // The three readers are matched by position: attractor records, markup volumes, line-of-fire
    // data. All take a stream and return a bool, so a swapped pair could still compile and would
    // feed one part of the record to the wrong reader.
    ZT_Chunk_Navigation::SetReaders(ZT_Chunk_Navigation::Readers{
        [](Tolva_Chunk_Stream& rxStream) { return s_xAttractorWaypointData.ReadFromChunkStream(rxStream); },
        &ZT_Navigation_System::ReadMarkupVolumeDataFromChunkStream,
        [](Tolva_Chunk_Stream& rxStream) { return ZT_WaypointLOFData::GetInstance().ReadFromChunkStream(rxStream); }});
}

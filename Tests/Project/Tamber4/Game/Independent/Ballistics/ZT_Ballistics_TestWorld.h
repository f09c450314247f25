/*
 * Replaces the line-of-sight populations with a small world along the x axis, so that ballistics
 * code can be run against known distances. The fixture installs the functions below, and tests
 * fill the wall and entity lists that those functions read on each query. A query's answer carries
 * the nearest hit so far: each function overwrites it only with something closer. Entities go
 * through the plane test or, when the query is detailed, through the detailed test and a body made
 * of slabs. The lists and the installed functions are global, so teardown has to put everything
 * back.
 */
#pragma once
// Test support for the ballistics: a line-of-sight world of walls square to
// +x (each a front face at x = d facing -x and, when thick, a back face at
// d + thickness facing +x that only a both-faces probe sees) and entities
// whose tests are the detailed test's targets; materials with surface types
// and resistance records; a node handler that records what it hears.
//
// Threads: test main thread only.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceResistance.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ZT_Ballistics_TestWorld
{
struct Wall
{
    float fDistance;
    unsigned int uMaterial;
    float fThickness = 0.0f; // 0: a single face
    // Copied into the answer on a hit. Bit 0 also makes the wall's back face visible to ordinary
    // probes.
    unsigned short usFlags = 0;
};

// An entity standing across the +x axis: its ordinary test is a plane at
// its position's x; with a body the detailed test walks the body.
struct Entity
{
    ZT_Ballistics_DetailedLOSTest::Target xTarget;
};

// The populations are plain function pointers with no context argument, so the world they read has
// to live at namespace scope.
inline std::vector<Wall> s_axWalls;
inline std::vector<Entity> s_axEntities;
// Goes up once per call of Entities, however many entities are in the list.
inline int s_iEntityQueries = 0;

// Finds the nearest wall face along the ray. On entry fHitDistance is the farthest distance
// accepted, so the caller must set it beforehand; on a hit it becomes the new nearest. Only x is
// used, so walls have no edges in y or z.
inline bool WallFaces(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    bool bHit = false;
    bool const bBothFaces = (pxQuery->ucOptions & Tolva_LOS_InputData::kucOptionBothFaces) != 0;
    // A ray parallel to the walls meets none, and the division below would be by zero.
    if (pxQuery->direction.x == 0.0f)
        return false;
    for (Wall const& rxWall : s_axWalls)
    {
        struct Face
        {
            float x;
            float fNormal;
        };
        // A wall at 10 with thickness 0.5 has faces at 10, facing -x, and at 10.5, facing +x.
        // Without thickness only the first is used.
        Face axFaces[2] = {{rxWall.fDistance, -1.0f}, {rxWall.fDistance + rxWall.fThickness, 1.0f}};
        unsigned int const uFaces = rxWall.fThickness > 0.0f ? 2u : 1u;
        for (unsigned int f = 0; f < uFaces; ++f)
        {
            // A face is a front when its normal opposes the ray, so a ray towards -x sees the far
            // face as the front.
            bool const bFront = axFaces[f].fNormal * pxQuery->direction.x < 0.0f;
            if (!bFront && !bBothFaces && !(rxWall.usFlags & 1u))
                continue;
            // With a unit direction this is the distance along the ray, not along x: from x = 2
            // with direction x of 0.8, a face at 10 is at 8 / 0.8 = 10.
            float const t = (axFaces[f].x - pxQuery->origin.x) / pxQuery->direction.x;
            // A start exactly on a face counts as a hit at 0. The comparison is strict, so of two
            // faces at one distance the first tested is kept.
            if (t >= 0.0f && t < pxAnswer->fHitDistance)
            {
                pxAnswer->fHitDistance = t;
                pxAnswer->normal = Tolva_Vector_3(axFaces[f].fNormal, 0.0f, 0.0f);
                pxAnswer->uSurfaceID = rxWall.uMaterial;
                pxAnswer->uSurfaceFlags = rxWall.usFlags;
                // A wall is no entity, so a guid left by a farther entity hit must be cleared.
                pxAnswer->uHitGuid = 0;
                bHit = true;
            }
        }
    }
    return bHit;
}

inline bool NoInstances(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }

// pEntity is the Target itself, because Entities points it there. The plane faces -x, so rays that
// do not travel towards +x miss it.
inline bool PlaneTest(void const* pEntity, Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    auto const& rxTarget = *static_cast<ZT_Ballistics_DetailedLOSTest::Target const*>(pEntity);
    if (pxQuery->direction.x <= 0.0f)
        return false;
    float const t = (rxTarget.xPosition.x - pxQuery->origin.x) / pxQuery->direction.x;
    if (t < 0.0f || !(t < pxAnswer->fHitDistance))
        return false;
    pxAnswer->fHitDistance = t;
    pxAnswer->normal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    pxAnswer->uHitGuid = rxTarget.uGuid;
    pxAnswer->aiPartIndex[0] = 0;
    pxAnswer->aiPartIndex[1] = -1;
    pxAnswer->uSurfaceID = 0;
    return true;
}

inline bool Entities(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    ++s_iEntityQueries;
    bool bHit = false;
    for (Entity& rxEntity : s_axEntities)
    {
        ZT_Ballistics_DetailedLOSTest::Target& rxTarget = rxEntity.xTarget;
        // Set again on each query because the target points at itself, and a vector that grows may
        // move its elements and leave an earlier pointer stale.
        rxTarget.pfnOrdinaryTest = &PlaneTest;
        rxTarget.pEntity = &rxTarget;
        // An ignore guid of 0 means nobody is ignored, so an entity whose guid is 0 is still
        // tested.
        if (pxQuery->uIgnoreGuid != 0 && pxQuery->uIgnoreGuid == rxTarget.uGuid)
            continue;
        // The cast relies on the caller: a query with the detailed flag must pass a
        // ZT_Ballistics_DetailedLOSTest as its answer. The call stands before "|| bHit" so that it
        // still runs after an earlier hit, as a later entity may be nearer.
        if (pxQuery->uFlags & Tolva_LOS_InputData::kuFlagDetailed)
            bHit = static_cast<ZT_Ballistics_DetailedLOSTest*>(pxAnswer)->ExecuteTest(pxQuery, rxTarget) || bHit;
        else
            bHit = PlaneTest(&rxTarget, pxQuery, pxAnswer) || bHit;
    }
    return bHit;
}

inline unsigned int AllPolys(Tolva_LOS_InputData const*, Tolva_LOS_PolyCrossing*, unsigned int) { return 0; }
inline void PolySurface(unsigned int, Tolva_Vector_3&, uint16_t&, unsigned int&) {}
inline void ForEach(Tolva_LOS::EntityVisitor, void*) {}

// A body of slabs across the +x axis: bones and attachments are x ranges.
class SlabBody : public ZT_Ballistics_DetailedLOSTest::Body
{
public:
    struct Slab
    {
        float fFrom, fTo;
        int iBone; // attachments: the bone they hang on
    };
    std::vector<Slab> m_axBones, m_axAttachments;
    int m_iSkinCalls = 0;

    // Tests only the face through which the ray enters. A slab from 10 to 10.4 is hit at 10 by a
    // ray from 0 towards +x, and at a distance of 1.6 by one from 12 towards -x. A ray starting
    // inside, at 10.2, gets -0.2 and misses. rxHit is written only on a hit.
    static bool Cross(Slab const& s, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fLength,
                      RayHit& rxHit)
    {
        if (rxDirection.x == 0.0f)
            return false;
        float const fFace = rxDirection.x > 0.0f ? s.fFrom : s.fTo;
        float const t = (fFace - rxStart.x) / rxDirection.x;
        if (t < 0.0f || !(t < fLength))
            return false;
        rxHit.fDistance = t;
        rxHit.xNormal = Tolva_Vector_3(rxDirection.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
        rxHit.bMesh = false;
        return true;
    }
    unsigned int GetBoneCount() const override { return static_cast<unsigned int>(m_axBones.size()); }
    // Slabs covering 10 to 10.4 give centre 10.2 and radius 0.2 + 1 = 1.2. With no slabs the low
    // and high starting values never cross, so the result is false.
    bool GetBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override
    {
        // Around every slab.
        float fLow = 1e30f, fHigh = -1e30f;
        for (auto const* pxSlabs : {&m_axBones, &m_axAttachments})
            for (Slab const& s : *pxSlabs)
            {
                fLow = std::min(fLow, s.fFrom);
                fHigh = std::max(fHigh, s.fTo);
            }
        rxCentre = Tolva_Vector_3((fLow + fHigh) * 0.5f, 0.0f, 0.0f);
        rfRadius = (fHigh - fLow) * 0.5f + 1.0f;
        return fHigh >= fLow;
    }
    bool TestBone(unsigned int uBone, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fLength,
                  RayHit& rxHit) const override
    {
        return Cross(m_axBones[uBone], rxStart, rxDirection, fLength, rxHit);
    }
    unsigned int GetAttachmentCount() const override { return static_cast<unsigned int>(m_axAttachments.size()); }
    int GetAttachmentBone(unsigned int a) const override { return m_axAttachments[a].iBone; }
    bool TestAttachment(unsigned int a, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection,
                        float fLength, RayHit& rxHit) const override
    {
        if (!Cross(m_axAttachments[a], rxStart, rxDirection, fLength, rxHit))
            return false;
        // The offset keeps part numbers distinct from attachment indices: attachment 0 reports
        // part 10.
        rxHit.iPart = static_cast<int>(a) + 10;
        return true;
    }
    unsigned int SetDetailedLOSSkin() override
    {
        // Setting adds one and unsetting takes one away, so m_iSkinCalls is 0 again once the calls
        // are paired.
        ++m_iSkinCalls;
        return ZT_Ballistics_DetailedLOSTest::kuAllSkins;
    }
    void UnsetDetailedLOSSkin() override { --m_iSkinCalls; }
};

struct Recorded
{
    ZT_Ballistics_PathNode xNode;
    bool bLast;
    unsigned int uIndex;
    Tolva_Vector_3 xPosition;
};

// Copies each node together with the arguments it came with, so a test can inspect the whole path
// after the run. The start and end counters show whether the handling calls were paired.
class RecordingHandler : public ZT_Ballistics_NodeHandler
{
public:
    void StartHandling() override { ++m_iStarts; }
    void HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex,
                    Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const&) override
    {
        m_xNodes.push_back({rxNode, bLast, uIndex, rxPosition});
    }
    void EndHandling() override { ++m_iEnds; }
    std::vector<unsigned short> Types() const
    {
        std::vector<unsigned short> x;
        for (Recorded const& r : m_xNodes)
            x.push_back(r.xNode.m_usType);
        return x;
    }
    std::vector<Recorded> m_xNodes;
    int m_iStarts = 0;
    int m_iEnds = 0;
};

// Installs the world; materials 1.. get the surface types given.
class Fixture : public testing::Test
{
protected:
    void SetUp() override
    {
        s_axWalls.clear();
        s_axEntities.clear();
        s_iEntityQueries = 0;
        // From here on, line-of-sight queries see only the lists above. The lists are cleared
        // first so that no earlier world shows through.
        Tolva_LOS::s_xPopulations = {&WallFaces, &NoInstances, &Entities, &AllPolys, &PolySurface, &ForEach, nullptr};
        ZT_Settings::Test_Reset();
        Tolva_MaterialResponse_System::Test_Reset();
    }
    void TearDown() override
    {
        // The engine's populations are restored so that tests outside this fixture do not query
        // these lists.
        Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations;
        ZT_Ballistics_Neighbours::Set(nullptr);
        ZT_Ballistics_SurfaceResistance::ShutdownStatic();
        Tolva_MaterialResponse_System::Test_Reset();
        ZT_Settings::Test_Reset();
        s_axWalls.clear();
        s_axEntities.clear();
    }
    // A material of that hash whose surface type has the record.
    static void Surface(unsigned int uMaterial, unsigned int uSurfaceType, ZT_Ballistics_SurfaceResistance::Values const& rxValues)
    {
        bool bExisted = false;
        Tolva_MaterialResponse* pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(uMaterial, bExisted);
        // ASSERT needs a void function and leaves only this helper, so the calling test carries on
        // after a failure.
        ASSERT_NE(nullptr, pxMaterial);
        pxMaterial->m_uSurfaceType = uSurfaceType;
        ZT_Ballistics_SurfaceResistance::Test_Insert(uSurfaceType, ZT_Ballistics_SurfaceResistance::Test_Make(rxValues));
    }
};
} // namespace ZT_Ballistics_TestWorld

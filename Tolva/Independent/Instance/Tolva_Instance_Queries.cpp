// The instance system's line-of-sight and spatial queries: walks of the
// instance hierarchy (and of the line-of-sight meshes' own hierarchies) that
// read loaded data only, each keeping its state in its own functor.
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"


namespace Tolva_Instance_Queries_Local
{
namespace
{
constexpr uint32_t kuTemplateSways = 1u << 0;
constexpr uint32_t kuTemplateRestrictsAIVision = 1u << 4;
constexpr uint32_t kuInstanceCastsNoLocalShadow = 1u << 25;
constexpr uint16_t kuPolygonTwoSided = 1u << 0;
constexpr unsigned char kuOptionBothFaces = 1u << 3;
constexpr uint16_t kuTriangle = 0xFFFFu;

using System = Tolva_Instance_System;

uint32_t RenderGroup(uint32_t uInstanceFlags)
{
    return uInstanceFlags >> 27;
}

Tolva_Instance_Template const& TemplateOf(Tolva_Instance const& rxInstance)
{
    return System::s_xTemplates[rxInstance.m_uFlags & System::kuTemplateIndexMask];
}

bool IsShown(Tolva_Instance const& rxInstance)
{
    return System::IsRenderGroupVisible(RenderGroup(rxInstance.m_uFlags));
}

Tolva_Vector_3 PositionOf(Tolva_Instance const& rxInstance)
{
    return {rxInstance.m_afPosition[0], rxInstance.m_afPosition[1], rxInstance.m_afPosition[2]};
}

// An instance's placement: the columns of its 3 x 3 part (its local axes in
// world space) and each column over its squared length, which with
// orthogonal columns are the rows of the inverse.
struct Placement
{
    Tolva_Vector_3 axColumn[3];
    Tolva_Vector_3 axInverseRow[3];
    Tolva_Vector_3 xPosition;

    // False for a column of length 0 (no inverse).
    bool Set(Tolva_Instance const& rxInstance)
    {
        for (int iColumn = 0; iColumn < 3; ++iColumn)
        {
            for (int iRow = 0; iRow < 3; ++iRow)
                axColumn[iColumn][iRow] = rxInstance.m_afTransform[iRow][iColumn];
            float const fLengthSqd = axColumn[iColumn].MagnitudeSqd();
            if (!(fLengthSqd > 0.0f))
                return false;
            axInverseRow[iColumn] = axColumn[iColumn] * (1.0f / fLengthSqd);
        }
        xPosition = PositionOf(rxInstance);
        return true;
    }
    Tolva_Vector_3 ToTemplate(Tolva_Vector_3 const& xWorld) const
    {
        return {axInverseRow[0].Dot(xWorld), axInverseRow[1].Dot(xWorld), axInverseRow[2].Dot(xWorld)};
    }
    // A template-space normal in world space: the inverse transpose keeps it
    // square to the surface under a scale that differs per axis.
    Tolva_Vector_3 NormalToWorld(Tolva_Vector_3 const& xNormal) const
    {
        return axInverseRow[0] * xNormal.x + axInverseRow[1] * xNormal.y + axInverseRow[2] * xNormal.z;
    }
};

bool RestrictsAIVision(uint32_t uInstance)
{
    Tolva_Instance const& rxInstance = System::s_xInstances[uInstance];
    return IsShown(rxInstance) && (TemplateOf(rxInstance).m_uFlags & kuTemplateRestrictsAIVision);
}

Tolva_Vector_3 Vertex(Tolva_Instance_LOSMesh const& rxMesh, uint16_t uIndex)
{
    float const* const pf = &rxMesh.m_xVertices[uIndex * 3u];
    return {pf[0], pf[1], pf[2]};
}

// The line-of-sight mesh the instance's template names, or null when it has
// none or its hierarchy is empty.
Tolva_Instance_LOSMesh const* MeshOf(Tolva_Instance const& rxInstance)
{
    uint32_t const uMesh = TemplateOf(rxInstance).m_uLOSMesh;
    if (uMesh >= System::s_xLOSMeshes.size() || System::s_xLOSMeshes[uMesh].m_xBVH.IsEmpty())
        return nullptr;
    return &System::s_xLOSMeshes[uMesh];
}

// The polygons of one mesh against a ray in template space.
struct PolygonRayTest
{
    Tolva_Ray xRay;
    float fHitDistance;
    Tolva_Instance_LOSMesh const& rxMesh;
    Tolva_LOS_InputData const& rxQuery;
    uint32_t uHitPolygon = 0xFFFFFFFFu;

    void TestItem(unsigned int uPolygon)
    {
        uint16_t const uFlags = rxMesh.m_xPolygonFlags[uPolygon];
        if ((rxQuery.uIncludeMask != 0xFFFFFFFFu && !(rxQuery.uIncludeMask & uFlags)) || (rxQuery.uExcludeMask & uFlags))
            return;
        bool const bTwoSided = (uFlags & kuPolygonTwoSided) || (rxQuery.ucOptions & kuOptionBothFaces);
        uint16_t const* const pu = rxMesh.m_xPolygons[uPolygon].m_ausVertices;
        if (TestTriangle(pu[0], pu[1], pu[2], bTwoSided) || (pu[3] != kuTriangle && TestTriangle(pu[2], pu[3], pu[0], bTwoSided)))
            uHitPolygon = uPolygon;
    }
    // Takes a hit nearer than the current one.
    bool TestTriangle(uint16_t a, uint16_t b, uint16_t c, bool bTwoSided)
    {
        bool bFront = false;
        float const t = Tolva_Maths::RayIntersectsTri(xRay.origin, xRay.direction, Vertex(rxMesh, a), Vertex(rxMesh, b),
                                                      Vertex(rxMesh, c), bFront);
        // kfNoHit is a miss even when the answer takes any distance.
        if (!(t >= 0.0f && t < fHitDistance && t < Tolva_Maths::kfNoHit) || !(bFront || bTwoSided))
            return false;
        fHitDistance = t;
        return true;
    }
};

// The instances of the hierarchy against a world-space ray; each met
// instance's mesh is walked with the ray brought into template space (the
// ray parameter is the same in both spaces).
struct InstanceRayTest
{
    Tolva_Ray xRay;
    float fHitDistance;
    Tolva_LOS_InputData const& rxQuery;
    bool bShadows = false;
    bool bIncludeNonCasters = true;
    uint32_t uHitInstance = 0xFFFFFFFFu;
    uint32_t uHitPolygon = 0;

    void TestItem(unsigned int uInstance)
    {
        if (bShadows && uHitInstance != 0xFFFFFFFFu)
            return;
        Tolva_Instance const& rxInstance = System::s_xInstances[uInstance];
        if (!IsShown(rxInstance) || (!bIncludeNonCasters && (rxInstance.m_uFlags & kuInstanceCastsNoLocalShadow)))
            return;
        Tolva_Instance_LOSMesh const* const pxMesh = MeshOf(rxInstance);
        Placement xPlacement;
        if (!pxMesh || !xPlacement.Set(rxInstance))
            return;
        PolygonRayTest xTest{Tolva_Ray(xPlacement.ToTemplate(xRay.origin - xPlacement.xPosition),
                                       xPlacement.ToTemplate(xRay.direction)),
                             fHitDistance, *pxMesh, rxQuery};
        pxMesh->m_xBVH.TestRay(xTest);
        if (xTest.uHitPolygon == 0xFFFFFFFFu)
            return;
        uHitInstance = uInstance;
        uHitPolygon = xTest.uHitPolygon;
        // A shadow ray needs no nearer hit: 0 prunes the rest of the walk.
        fHitDistance = bShadows ? 0.0f : xTest.fHitDistance;
    }
};

// The interaction sound nearest a point within a starting distance.
struct SoundSearch
{
    Tolva_Vector_3 xPoint;
    float fBestDistanceSqd;
    uint32_t uSound = 0;

    void operator()(unsigned int uInstance)
    {
        Tolva_Instance const& rxInstance = System::s_xInstances[uInstance];
        Tolva_Instance_Template const& rxTemplate = TemplateOf(rxInstance);
        if (!(rxTemplate.m_uFlags & kuTemplateSways) || !rxTemplate.m_uInteractionSound)
            return;
        float const fDistanceSqd = (PositionOf(rxInstance) - xPoint).MagnitudeSqd();
        if (fDistanceSqd < fBestDistanceSqd)
        {
            fBestDistanceSqd = fDistanceSqd;
            uSound = rxTemplate.m_uInteractionSound;
        }
    }
};

uint32_t FindSound(Tolva_Bounding_Box const& xBox, Tolva_Vector_3 const& xPoint, float fBestDistanceSqd)
{
    Tolva_ReaderGate::ReadScope const xRead(System::GetQueryGate(), true);
    if (!xRead || System::s_xInstances.empty())
        return 0;
    SoundSearch xSearch{xPoint, fBestDistanceSqd};
    System::s_xBVH.TestAABB(xBox, xSearch);
    return xSearch.uSound;
}

// The world normal of a polygon's first triangle; for a two-sided polygon
// it faces the ray's start.
Tolva_Vector_3 HitNormal(InstanceRayTest const& rxHit)
{
    Tolva_Instance const& rxInstance = System::s_xInstances[rxHit.uHitInstance];
    Tolva_Instance_LOSMesh const& rxMesh = *MeshOf(rxInstance);
    uint16_t const* const pu = rxMesh.m_xPolygons[rxHit.uHitPolygon].m_ausVertices;
    Tolva_Vector_3 const a = Vertex(rxMesh, pu[0]);
    Placement xPlacement;
    xPlacement.Set(rxInstance);
    Tolva_Vector_3 xNormal = xPlacement.NormalToWorld((Vertex(rxMesh, pu[1]) - a).Cross(Vertex(rxMesh, pu[2]) - a));
    xNormal.Normalise();
    if ((rxMesh.m_xPolygonFlags[rxHit.uHitPolygon] & kuPolygonTwoSided) && xNormal.Dot(rxHit.xRay.direction) > 0.0f)
        xNormal = -xNormal;
    return xNormal;
}

// The walk behind both line-of-sight queries: rxOnHit sees the nearest hit
// (the first, for shadows); false when nothing was hit.
template <class OnHit>
bool WalkRay(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer, bool bShadows, bool bIncludeNonCasters,
             OnHit&& rxOnHit)
{
    if (!pxQuery || !pxAnswer)
        return false;
    Tolva_ReaderGate::ReadScope const xRead(System::GetQueryGate(), true);
    if (!xRead || System::s_xInstances.empty())
        return false;
    InstanceRayTest xTest{Tolva_Ray(pxQuery->origin, pxQuery->direction), pxAnswer->fHitDistance, *pxQuery};
    xTest.bShadows = bShadows;
    xTest.bIncludeNonCasters = bIncludeNonCasters;
    System::s_xBVH.TestRay(xTest);
    if (xTest.uHitInstance == 0xFFFFFFFFu)
        return false;
    rxOnHit(xTest);
    return true;
}
} // namespace
} // namespace Tolva_Instance_Queries_Local

Tolva_ReaderGate& Tolva_Instance_System::GetQueryGate()
{
    // Built on first use: Reset may run before this file's statics exist.
    static Tolva_ReaderGate ls_xGate;
    return ls_xGate;
}

bool Tolva_Instance_System::TestLOS(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    using namespace Tolva_Instance_Queries_Local;
    return WalkRay(pxQuery, pxAnswer, false, true, [pxAnswer](InstanceRayTest const& rxHit) {
        Tolva_Instance_LOSMesh const& rxMesh = *MeshOf(s_xInstances[rxHit.uHitInstance]);
        pxAnswer->fHitDistance = rxHit.fHitDistance;
        pxAnswer->uSurfaceFlags = rxMesh.m_xPolygonFlags[rxHit.uHitPolygon];
        pxAnswer->uSurfaceID = rxMesh.m_xPolygons[rxHit.uHitPolygon].m_uSurface;
        pxAnswer->normal = HitNormal(rxHit);
    });
}

bool Tolva_Instance_System::TestLOSForShadows(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer,
                                              bool bIncludeNonCasters)
{
    using namespace Tolva_Instance_Queries_Local;
    return WalkRay(pxQuery, pxAnswer, true, bIncludeNonCasters,
                   [pxAnswer](InstanceRayTest const&) { pxAnswer->fHitDistance = 0.0f; });
}

uint32_t Tolva_Instance_System::GetSoundEventFromClosestInteractiveInstance(const Tolva_Vector_3& xPoint)
{
    Tolva_Vector_3 const xReach(2.0f, 2.0f, 2.0f);
    return Tolva_Instance_Queries_Local::FindSound(Tolva_Bounding_Box(xPoint - xReach, xPoint + xReach), xPoint, 4.0f);
}

uint32_t Tolva_Instance_System::GetSoundEventFromClosestInteractiveInstance(const Tolva_Bounding_Box& xBox)
{
    float const fHalfDiagonal = 0.5f * xBox.GetSize().Magnitude();
    return Tolva_Instance_Queries_Local::FindSound(xBox, xBox.GetCentre(), fHalfDiagonal * fHalfDiagonal);
}

uint32_t Tolva_Instance_System::GetNumAIVisionRestrictionInstancesPointIsInside(const Tolva_Vector_3& xPoint)
{
    using namespace Tolva_Instance_Queries_Local;
    Tolva_ReaderGate::ReadScope const xRead(GetQueryGate(), true);
    if (!xRead)
        return 0;
    uint32_t uCount = 0;
    s_xBVH.TestAABB(Tolva_Bounding_Box(xPoint, xPoint), [&uCount](unsigned int uInstance) {
        uCount += RestrictsAIVision(uInstance) ? 1u : 0u;
    });
    return uCount;
}

bool Tolva_Instance_System::DoesLineSegmentIntersectAIVisionRestriction(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xEnd)
{
    using namespace Tolva_Instance_Queries_Local;
    // Leaf boxes only: the first restricting instance met ends the walk.
    struct Walk
    {
        Tolva_Ray xRay;
        float fHitDistance;
        bool bHit = false;
        void TestItem(unsigned int uInstance)
        {
            if (!bHit && RestrictsAIVision(uInstance))
            {
                bHit = true;
                fHitDistance = 0.0f;
            }
        }
    };
    Tolva_ReaderGate::ReadScope const xRead(System::GetQueryGate(), true);
    if (!xRead)
        return false;
    Tolva_Vector_3 xDirection = xEnd - xStart;
    float const fLength = xDirection.Normalise();
    Walk xWalk{Tolva_Ray(xStart, xDirection), fLength};
    s_xBVH.TestRay(xWalk);
    return xWalk.bHit;
}

bool Tolva_Instance_System::DoesInstanceRestrictAIVision(uint32_t uInstance)
{
    using namespace Tolva_Instance_Queries_Local;
    Tolva_ReaderGate::ReadScope const xRead(System::GetQueryGate(), true);
    return xRead && uInstance < s_xInstances.size() && RestrictsAIVision(uInstance);
}

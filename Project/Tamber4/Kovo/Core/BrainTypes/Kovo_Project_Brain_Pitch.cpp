// The actor brain's pitch look-ahead: the slope from an AI actor to the
// walkable surface under the point a little way along the path it follows.
//
// Threads: UpdateLookAheadForPitch runs in the actor's threaded update, on
// the actor's worker; it writes only this brain's pitch and this brain's own
// environment cache (whose nodes come from the physics' locked pools).
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include <atomic>
#include <cmath>

namespace Kovo_Project_Brain_Pitch_Local
{
namespace
{
constexpr float kfNoSurface = 1e30f;
// The cached region reaches this far past the searched box, so a walking
// actor refills its cache every few metres rather than every frame.
constexpr float kfCacheMargin = 1.0f;
std::atomic<unsigned int> s_uPitchUpdates{0};
} // namespace
} // namespace Kovo_Project_Brain_Pitch_Local

float Kovo_Project_Brain::PitchToPoint(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxPoint)
{
    Tolva_Vector_3 const xTo = rxPoint - rxFrom;
    float const fAcross = std::sqrt(xTo.x * xTo.x + xTo.z * xTo.z);
    if (!std::isfinite(fAcross) || !std::isfinite(xTo.y) || !(fAcross > 1e-6f))
        return 0.0f;
    // The world's up is -y: a point above the actor is up the slope.
    return std::atan2(-xTo.y, fAcross);
}

bool Kovo_Project_Brain::FindNearestFlaggedSurfacePoint(Tolva_Physics_EnvironmentCache const& rxCache, Tolva_Vector_3 const& rxPoint,
                                                        unsigned int uFlags, Tolva_Vector_3& rxNearest)
{
    using Env = Tolva_Physics_Environment;
    float fBest = Kovo_Project_Brain_Pitch_Local::kfNoSurface;
    for (Tolva_Physics_EnvironmentCache_Face const* pxFace = rxCache.GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        unsigned int const uFace = pxFace->m_uFace;
        if (!Env::FaceExists(uFace) || (Env::GetFaceFlags(uFace) & uFlags) == 0)
            continue;
        Tolva_Vector_3 xCorners[3];
        for (unsigned int u = 0; u < 3; ++u)
        {
            float const* const pfCorner = Env::GetFaceVertex(uFace, u);
            xCorners[u] = Tolva_Vector_3(pfCorner[0], pfCorner[1], pfCorner[2]);
        }
        Tolva_Vector_3 xOnFace;
        Tolva_Maths::FindClosestPointOnTriangle(rxPoint, xCorners[0], xCorners[1], xCorners[2], xOnFace);
        float const fDistance = (xOnFace - rxPoint).Magnitude();
        if (fDistance < fBest)
        {
            fBest = fDistance;
            rxNearest = xOnFace;
        }
    }
    return fBest < Kovo_Project_Brain_Pitch_Local::kfNoSurface;
}

void Kovo_Project_Brain::UpdatePitchOverSurface(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxAhead)
{
    using namespace Kovo_Project_Brain_Pitch_Local;
    if (!m_pxPitchCache)
    {
        m_pxPitchCache = std::make_unique<Tolva_Physics_EnvironmentCache>();
        m_pxPitchCache->SetFacesOnly(true);
    }
    Tolva_Vector_3 const& rxHalf = GetTestParams().m_xQueryHalfSize;
    Tolva_Bounding_Box const xBox(rxAhead.x - rxHalf.x, rxAhead.x + rxHalf.x, rxAhead.y - rxHalf.y, rxAhead.y + rxHalf.y,
                                  rxAhead.z - rxHalf.z, rxAhead.z + rxHalf.z);
    // Faces flagged 4 stay out of the cache (its default filter).
    m_pxPitchCache->Update(xBox, kfCacheMargin);
    Tolva_Vector_3 xSurface;
    m_fPitchLookAhead = FindNearestFlaggedSurfacePoint(*m_pxPitchCache, rxAhead, kuPitchSurfaceFlag, xSurface)
                            ? PitchToPoint(rxFrom, xSurface)
                            : 0.0f;
    s_uPitchUpdates.fetch_add(1, std::memory_order_relaxed);
}

void Kovo_Project_Brain::UpdateLookAheadForPitch(ZT_ServerEntity_Actor const& rxActor)
{
    ZT_Behaviour_Movement const* const pxMovement = GetMovementBehaviour();
    Tolva_Navigation::PathElt const* const pxFrom = pxMovement && pxMovement->IsTraversing() ? pxMovement->GetCurrentPathPoint() : nullptr;
    Tolva_Vector_3 const& rxPosition = rxActor.GetPosition();
    Tolva_Vector_3 xAhead;
    bool bEnd = false;
    if (!pxFrom ||
        !Tolva_Navigation::GetNearestPositionOnPath(pxFrom, rxPosition, PitchLookAheadDistance(rxActor.GetMovementSpeed()), xAhead, bEnd))
    {
        m_fPitchLookAhead = 0.0f;
        return;
    }
    UpdatePitchOverSurface(rxPosition, xAhead);
}

unsigned int Kovo_Project_Brain::GetNumPitchUpdates()
{
    return Kovo_Project_Brain_Pitch_Local::s_uPitchUpdates.load(std::memory_order_relaxed);
}

void Kovo_Project_Brain::Test_ResetPitchUpdates() { Kovo_Project_Brain_Pitch_Local::s_uPitchUpdates.store(0, std::memory_order_relaxed); }

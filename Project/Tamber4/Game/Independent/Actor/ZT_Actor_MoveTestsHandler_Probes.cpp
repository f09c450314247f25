// The move-tests handler's world probes: the neutral answers, the handler's
// per-actor state and the two shared probes every test builds on.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <atomic>

namespace ZT_Actor_MoveTestsHandler_Probes_Local
{
// Supplies the world queries behind the movement tests and the per-actor state those tests read.
// The base class gives neutral answers that a derived probe object can override, and Get returns
// the installed object or, without one, the engine's default. The handler keeps a copied actor
// frame and a probe direction with its matching orientation. Its two shared probes, a distance
// along a line and a free-volume check, build a filter from that state or from their arguments and
// query whatever Get returns.
std::atomic<ZT_Actor_MoveTestsHandler_Probes const*> s_pxInstalled{nullptr};
}  // namespace ZT_Actor_MoveTestsHandler_Probes_Local

typedef ZT_Actor_MoveTestsHandler_Probes Probes;

Probes::Hit Probes::Sweep(Box const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDisplacement,
                          Filter const&) const
{
    Hit xHit;
    xHit.fDistance = rxDisplacement.Magnitude();
    // The full distance and end point are filled in even though nothing is met, because callers
    // such as CanMoveInDir use the point without checking for a hit.
    xHit.xPoint = rxFrom + rxDisplacement;
    return xHit;
}

bool Probes::IsBoxFree(Box const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, Filter const&) const
{
    return true;
}

void Probes::GatherTriangles(Tolva_Vector_3 const&, Box const&, float, std::vector<Triangle>& raxOut) const
{
    // Emptied so that a vector the caller reuses does not keep triangles from an earlier query.
    raxOut.clear();
}

bool Probes::GetBox(uint32_t, Box&) const
{
    // Knowing no boxes makes the tests that need one refuse: CanMoveInDir answers idle, and
    // IsVolumeFree and CanAIStand answer false.
    return false;
}

void Probes::GetAirlocks(std::vector<Airlock>& raxOut) const
{
    raxOut.clear();
}

bool Probes::BoxMeetsDamageVolume(Box const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&) const
{
    return false;
}

uint32_t Probes::FirstEntityAbove(Tolva_Vector_3 const&, uint32_t) const
{
    return 999;
}

bool Probes::IsServerVehicle(uint32_t) const
{
    return false;
}

int Probes::GetPlayerBodyHandles(int32_t[4]) const
{
    // The array is not written, so callers must go by the count or preset the entries, as
    // CanAIStand does with -1.
    return 0;
}

bool Probes::IsCoopSurvival() const
{
    return ZT_Settings::IsCoop() && ZT_Settings::GetGameModeRules().IsSurvival();
}

Probes const& Probes::Get()
{
    using namespace ZT_Actor_MoveTestsHandler_Probes_Local;
    // The acquire pairs with the release in Install: a thread that sees the new pointer also sees
    // the object as it was set up before installation.
    Probes const* pxProbes = s_pxInstalled.load(std::memory_order_acquire);
    return pxProbes ? *pxProbes : ZT_Actor_MoveTestsHandler_EngineProbes::GetDefault();
}

void Probes::Install(Probes const* pxProbes)
{
    // Only the pointer is kept, so the object must outlive its installation; null brings back the
    // engine's probes.
    ZT_Actor_MoveTestsHandler_Probes_Local::s_pxInstalled.store(pxProbes, std::memory_order_release);
}

// -- The handler's per-actor state.

ZT_Actor_MoveTestsHandler::ZT_Actor_MoveTestsHandler()
{
    // Going through the setter gives the orientation a value that matches the initial direction.
    SetProbeDirection(m_xProbeDirection);
}

void ZT_Actor_MoveTestsHandler::SetActorFrame(ActorFrame const& rxFrame)
{
    m_xFrame = rxFrame;
}

void ZT_Actor_MoveTestsHandler::SetProbeDirection(Tolva_Vector_3 const& rxDirection)
{
    m_xProbeDirection = rxDirection;
    // Direction and orientation must change together, so set the direction through this method
    // rather than directly.
    Tolva_Maths::OrientationFromDirection(m_xProbeOrientation, rxDirection);
}

ZT_Actor_MoveTestsHandler_Probes const& ZT_Actor_MoveTestsHandler::Probes() const
{
    return ZT_Actor_MoveTestsHandler_Probes::Get();
}

float ZT_Actor_MoveTestsHandler::DistanceToObject(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fMaxDistance,
                                                  Tolva_Vector_3* pxNormal, bool bIgnoreDynamicHits) const
{
    return DistanceToObjectStatic(rxStart, rxDirection, fMaxDistance, m_usExtraFaceFlags, m_xFrame.iOwnHandle, pxNormal,
                                  bIgnoreDynamicHits);
}

float ZT_Actor_MoveTestsHandler::DistanceToObjectStatic(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection,
                                                        float fMaxDistance, uint16_t usExtraFaceFlags, int iIgnoreHandle,
                                                        Tolva_Vector_3* pxNormal, bool bIgnoreDynamicHits)
{
    // A tiny box, 0.002 wide, rather than a pure line.
    static ZT_Actor_MoveTestsHandler_Probes::Box const kxPoint{{-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}};
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | usExtraFaceFlags);
    xFilter.iIgnoreHandle = iIgnoreHandle;
    xFilter.bExternal = true;
    ZT_Actor_MoveTestsHandler_Probes::Hit const xHit =
        ZT_Actor_MoveTestsHandler_Probes::Get().Sweep(kxPoint, Tolva_Matrix_3x3(), rxStart, rxDirection * fMaxDistance, xFilter);
    // 999 means nothing in the way. It is also returned for hits that do not count as obstacles,
    // and in those cases pxNormal is not written, so callers must check the distance before using
    // the normal.
    if (!xHit.bHit)
        return 999.0f;
    typedef ZT_Actor_MoveTestsHandler_Probes P;
    switch (xHit.eKind)
    {
    case P::HIT_ENVIRONMENT:
        // With no extra flags this never applies, and an environment hit counts as an obstacle.
        if (xHit.usFaceFlags & usExtraFaceFlags)
            return 999.0f;
        break;
    case P::HIT_LOOSE_BODY:
        return 999.0f;
    case P::HIT_PHYSICS_OBJECT:
        // The same bit must be in all three values. With 0x2000 set in both the extra flags and
        // usPassableFor, a physics object is passed over, but a container still blocks because its
        // mask below lacks that bit.
        if (bIgnoreDynamicHits || (xHit.usPassableFor & usExtraFaceFlags & (0x400u | 0x4000u | 0x2000u)))
            return 999.0f;
        break;
    case P::HIT_CONTAINER:
        if (bIgnoreDynamicHits || (xHit.usPassableFor & usExtraFaceFlags & (0x400u | 0x4000u)))
            return 999.0f;
        break;
    default:
        break;
    }
    if (pxNormal)
        *pxNormal = xHit.xNormal;
    return xHit.fDistance;
}

bool ZT_Actor_MoveTestsHandler::IsVolumeFree(unsigned int uBoxHash, Tolva_Vector_3 const& rxPosition,
                                             Tolva_Matrix_3x3 const& rxOrientation, bool bCollideActors) const
{
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;
    // An unknown box counts as not free, so a missing volume refuses the move instead of allowing
    // it.
    if (!Probes().GetBox(uBoxHash, xBox))
        return false;
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bActors = bCollideActors;
    xFilter.bExternal = bCollideActors;
    xFilter.iProxyKind = 2;
    return Probes().IsBoxFree(xBox, rxOrientation, rxPosition, xFilter);
}

// The move-tests handler's movement limit by a swept box, trap placement
// and the AI's stand test. Heights are y down.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <cmath>

// Answers placement questions by sweeping boxes and lines through the installed world probes: how
// fast the actor may move in a direction, where and how a trap would lie, whether an AI fits on a
// spot, and whether a vehicle is above a position. The movement and trap tests read the actor's
// state from m_xFrame, so that must be set first. Both CanPlaceTrap overloads work out a target
// point and leave the rest to CanPlaceTrapInternal. The AI and vehicle tests first drop their
// position to the ground with GroundBelow.
typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes Probes;

namespace ZT_Actor_MoveTestsHandler_Placement_Local
{
Tolva_Vector_3 const kxDown(0.0f, 1.0f, 0.0f);
// A box without size turns a box sweep into a line of sight.
Probes::Box const kxRay{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

inline Tolva_Vector_3 Raised(Tolva_Vector_3 const& rxPoint, float fHeight)
{
    // With y down, subtracting the height moves the point up.
    return Tolva_Vector_3(rxPoint.x, rxPoint.y - fHeight, rxPoint.z);
}

// A downward line of sight for a trap: environment, physics objects and
// lifts; only faces with the flag 2 let it through.
inline Probes::Hit TrapRay(Tolva_Vector_3 const& rxPoint, float fLength)
{
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = 2;
    xFilter.bDynamic = true;
    xFilter.bExternal = true;
    // The line starts 0.5 above the point, so a length of 0.75 reaches 0.25 below it and 1.15
    // reaches 0.65 below.
    return Probes::Get().Sweep(kxRay, Tolva_Matrix_3x3(), Raised(rxPoint, 0.5f), kxDown * fLength, xFilter);
}

// The ground below a point: a line of sight from 0.2 above it, 2 down.
inline Tolva_Vector_3 GroundBelow(Tolva_Vector_3 const& rxPosition)
{
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = 0;
    xFilter.bStatic = false;
    Probes::Hit const xHit = Probes::Get().Sweep(kxRay, Tolva_Matrix_3x3(), Raised(rxPosition, 0.2f), kxDown * 2.0f, xFilter);
    // With no ground in reach the position comes back unchanged, so callers carry on with the
    // point they were given.
    return xHit.bHit ? xHit.xPoint : rxPosition;
}
}  // namespace ZT_Actor_MoveTestsHandler_Placement_Local

unsigned int Handler::CanMoveInDir(Tolva_Vector_3 const& rxDirection, unsigned int uSpeed, Tolva_Vector_3* pxSlide, float fReach) const
{
    using namespace ZT_Actor_MoveTestsHandler_Placement_Local;
    Probes::Box xBody;
    // Without a body or a known body box nothing can be swept, and the answer is that the actor
    // may not move.
    if (!m_xFrame.bHasBody || !Probes().GetBox(m_xFrame.uBodyBoxHash, xBody))
        return ZT_MOVEMENTSPEED_IDLE;
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bExternal = true;
    xFilter.bStopAtFirst = false;   // slides along what it meets
    xFilter.iProxyKind = m_xFrame.eStance == ZT_ACTORSTANCE_PRONE ? 0 : 2;
    xFilter.uGroups = m_xFrame.uCollisionGroups;
    xFilter.uGroupsToCollideWith = ~0x7Eu;
    Tolva_Vector_3 const xFrom = Raised(m_xFrame.xPosition, s_xTuning.fAllowanceFromMetric);
    Probes::Hit const xHit = Probes().Sweep(xBody, m_xFrame.xOrientation, xFrom, rxDirection * fReach, xFilter);
    // Subtracting the raised start cancels the lift, so the classification receives only the way
    // the box travelled.
    return ClassifyMoveInDirection(xHit.bHit, xHit.xPoint - xFrom, rxDirection, uSpeed, pxSlide);
}

bool Handler::CanPlaceTrap(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, unsigned int uCategory, float fDistance) const
{
    return CanPlaceTrapInternal(rxPosition, rxOrientation, uCategory, m_xFrame.xPosition + m_xFrame.xCameraForward * fDistance);
}

bool Handler::CanPlaceTrap(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, unsigned int uCategory,
                           Tolva_Vector_3 const& rxOffset) const
{
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, m_xFrame.xActorForward);
    // The offset is given in the actor's own axes and turns with its forward direction, unlike the
    // other overload, which follows the camera.
    return CanPlaceTrapInternal(rxPosition, rxOrientation, uCategory, m_xFrame.xPosition + xFrame.Transform(rxOffset));
}

bool Handler::CanPlaceTrapInternal(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, unsigned int uCategory,
                                   Tolva_Vector_3 const& rxPoint) const
{
    using namespace ZT_Actor_MoveTestsHandler_Placement_Local;
    float const fLength = m_xFrame.uGroundType == 2 ? 1.15f : 0.75f;
    Probes::Hit const xCentre = TrapRay(rxPoint, fLength);
    // An upward-facing surface has a negative y here, so walls and ceilings are refused.
    if (!xCentre.bHit || !(xCentre.xNormal.y < 0.0f))
        return false;
    Tolva_Vector_3 xPosition = xCentre.xPoint;
    Tolva_Vector_3 xNormal = xCentre.xNormal;
    // A tripwire mine keeps the centre hit alone; other categories also need ground at three
    // points around it.
    if (uCategory != ZT_ITEMCATEGORY_TRIPWIRE_MINE)
    {
        // Three more at 0.15 around it, the first along the camera.
        Tolva_Vector_3 axHit[3];
        Tolva_Vector_3 const xUp(0.0f, -1.0f, 0.0f);
        for (int i = 0; i < 3; ++i)
        {
            // A third of a turn per step: 0, 120 and 240 degrees.
            float const fAngle = static_cast<float>(i) * 2.0943951f;
            Tolva_Vector_3 const xAround = m_xFrame.xCameraForward * std::cos(fAngle) + xUp.Cross(m_xFrame.xCameraForward) * std::sin(fAngle);
            Probes::Hit const xHit = TrapRay(rxPoint + xAround * 0.15f, fLength);
            // One missing or non-upward hit refuses the whole placement, which keeps traps off
            // ledges.
            if (!xHit.bHit || !(xHit.xNormal.y < 0.0f))
                return false;
            axHit[i] = xHit.xPoint;
        }
        float const fMeanY = (axHit[0].y + axHit[1].y + axHit[2].y) / 3.0f;
        // For example, outer hits at y 1.00, 1.02 and 1.04 have a mean of 1.02. A centre at 1.10
        // is lifted to 1.02 and takes the normal of the plane through the three; a centre at 1.00
        // keeps its own height and normal.
        if (xPosition.y > fMeanY)   // the centre lies lower: sits in a dip
        {
            xPosition.y = fMeanY;
            Tolva_Vector_3 xPlane = (axHit[1] - axHit[0]).Cross(axHit[2] - axHit[0]);
            xPlane.Normalise();
            // The cross product may point either way, so it is turned to face up, as the slope
            // test below expects.
            if (xPlane.y > 0.0f)
                xPlane = -xPlane;
            xNormal = xPlane;
        }
    }
    if (xNormal.y > -0.70710678f)
    {
        // Steeper than 45 degrees: mirrored about 45 degrees.
        float const fY = xNormal.y;
        Tolva_Vector_3 xFlat(xNormal.x, 0.0f, xNormal.z);
        xFlat.Normalise();
        // A normal with y -0.5, a 60 degree slope, gets a flat part of 0.5 and a y of -0.866, a 30
        // degree slope. The length stays 1, and the max keeps rounding from putting a negative
        // number under the root.
        xNormal = xFlat * std::fabs(fY) + Tolva_Vector_3(0.0f, -std::sqrt(std::max(1.0f - fY * fY, 0.0f)), 0.0f);
    }
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromNormalAndDirection(xFrame, xNormal, m_xFrame.xCameraForward);
    // The outputs are written only here, so a refused placement leaves the caller's position and
    // orientation untouched.
    rxPosition = xPosition;
    rxOrientation = Tolva_Quat(xFrame);
    return true;
}

bool Handler::CanAIStand(Tolva_Vector_3 const& rxPosition)
{
    using namespace ZT_Actor_MoveTestsHandler_Placement_Local;
    ZT_Actor_MoveTestsHandler_Probes const& rxProbes = ZT_Actor_MoveTestsHandler_Probes::Get();
    Probes::Box xBox;
    Probes::Box xRequired;
    if (!rxProbes.GetBox(kuAIStandTestBox, xBox) || !rxProbes.GetBox(kuAIStandRequiredBox, xRequired))
        return false;
    Tolva_Vector_3 const xStand = GroundBelow(rxPosition);
    float const fHalf = 0.5f * s_xTuning.fAllowanceFromMetric;
    // The sides are drawn in by half the allowance, and the bottom is set 0.5 above the ground, so
    // low obstacles and uneven ground do not refuse the spot.
    Probes::Box const xSpace{{xBox.xMin.x + fHalf, xBox.xMin.y, xBox.xMin.z + fHalf}, {xBox.xMax.x - fHalf, -0.5f, xBox.xMax.z - fHalf}};
    int32_t aiPlayers[4] = {-1, -1, -1, -1};
    int const iPlayers = rxProbes.GetPlayerBodyHandles(aiPlayers);
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.bActors = true;
    xFilter.uGroups = 4;
    xFilter.uGroupsToCollideWith = ~0x9BCu;
    // The players' own bodies should not block the spot; -1 fills a slot when there are fewer
    // players.
    xFilter.iIgnoreHandle = iPlayers > 0 ? aiPlayers[0] : -1;
    xFilter.iSecondIgnoreHandle = iPlayers > 1 ? aiPlayers[1] : -1;
    if (rxProbes.IsBoxFree(xSpace, Tolva_Matrix_3x3(), xStand, xFilter))
        return true;
    if (!rxProbes.IsCoopSurvival())
        return false;
    // The filter has two ignore slots for up to four players, so co-op survival gets a second test
    // with the third and fourth handles in place of the first two. Either test passing is enough.
    xFilter.iIgnoreHandle = iPlayers > 2 ? aiPlayers[2] : -1;
    xFilter.iSecondIgnoreHandle = iPlayers > 3 ? aiPlayers[3] : -1;
    return rxProbes.IsBoxFree(xSpace, Tolva_Matrix_3x3(), xStand, xFilter);
}

bool Handler::IsPositionUnderVehicle(Tolva_Vector_3 const& rxPosition, unsigned int uIgnoreGuid)
{
    using namespace ZT_Actor_MoveTestsHandler_Placement_Local;
    ZT_Actor_MoveTestsHandler_Probes const& rxProbes = ZT_Actor_MoveTestsHandler_Probes::Get();
    // Starting 0.1 above the ground found keeps the upward search clear of the ground itself.
    uint32_t const uAbove = rxProbes.FirstEntityAbove(Raised(GroundBelow(rxPosition), 0.1f), uIgnoreGuid);
    return uAbove != 999 && rxProbes.IsServerVehicle(uAbove);
}

// The move-tests handler's cover tests: the wall the actor shelters at, the
// ends of that wall (corners) and the emerge position beyond them, the
// window or low wall ahead, and the cover state they give. Left and right
// are as seen facing the wall: with N the wall's normal (towards the
// actor) the frame facing the wall has its right axis (-N.z, 0, N.x).
// Heights are y down.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <cmath>
#include <vector>

// Decides, on each call, which cover state a crouching actor gets and where it may emerge, from
// box and ray probes around the position in m_xFrame. UpdateCoverState drives it: FindCoverNormal
// picks the wall, UpdateCornerCoverState tests its end, and UpdateWindowCover tests what lies
// straight ahead. They share m_xCoverNormal, the probe direction, m_usExtraFaceFlags and the
// ACTIVATION_COVER slot, so the normal must be found before the corner and window tests run. The
// distance and position getters at the end read the normal and emerge position those steps left
// behind.
typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes Probes;

namespace ZT_Actor_MoveTestsHandler_Cover_Local
{
// Held in m_usExtraFaceFlags while a cover search runs. It joins the flags the box tests ignore,
// and ObjectHeight gives no height for an environment face that carries it.
constexpr uint16_t kusCoverFaceFlags = 0x4000;
// Stands for "nothing found" in distances and heights. Callers test for a hit with a less-than
// against it, so a real distance has to stay below 999.
constexpr float kfNone = 999.0f;

// Up is minus y: a point at y = 2 raised by 0.5 ends at y = 1.5.
inline Tolva_Vector_3 Raised(Tolva_Vector_3 const& rxPoint, float fHeight)
{
    return Tolva_Vector_3(rxPoint.x, rxPoint.y - fHeight, rxPoint.z);
}

// For a wall normal of (0, 0, -1) the actor faces +z and this gives (1, 0, 0). The result is level
// and is as long as the level part of the normal.
inline Tolva_Vector_3 RightOfWall(Tolva_Vector_3 const& rxNormal)
{
    return Tolva_Vector_3(-rxNormal.z, 0.0f, rxNormal.x);
}

inline Tolva_Vector_3 LeftOfWall(Tolva_Vector_3 const& rxNormal)
{
    return Tolva_Vector_3(rxNormal.z, 0.0f, -rxNormal.x);
}

inline bool IsCrouching(int eStance)
{
    return eStance == ZT_ACTORSTANCE_CROUCHING;
}
}  // namespace ZT_Actor_MoveTestsHandler_Cover_Local

void Handler::UpdateCoverState(CoverFacts const& rxFacts, CoverResult& rxResult)
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    // The result starts blank, but the old state and end-of-cover flag are copied in so that the
    // early return below hands them back as they were.
    rxResult = CoverResult();
    rxResult.uCoverState = rxFacts.uCoverState;
    rxResult.bEndOfCover = rxFacts.bEndOfCover;
    Slot& rxCover = m_axSlots[ACTIVATION_COVER];
    // Out of cover already (or on the way): the state holds until the
    // actor comes back, unless it is at a window.
    if ((rxFacts.bEmerged || rxFacts.bEmerging) && !rxFacts.bAtWindow)
    {
        rxResult.bUnchanged = true;
        // An actor that is fully out keeps its emerge move in the slot, while one still on its way
        // out gets none.
        rxCover.eMove = rxFacts.bEmerging ? MOVE_NONE : MOVE_COVER_EMERGE;
        return;
    }
    bool const bCrouching = IsCrouching(m_xFrame.eStance);
    bool const bWasAtWindow = rxFacts.bAtWindow;
    // An earlier window hold lasts only while the item is aimed and the actor crouches.
    // UpdateWindowCover can turn this on but does not turn it off.
    bool bWindow = bWasAtWindow && rxFacts.bItemAimed && bCrouching;
    bool const bAiming = rxFacts.bItemAimed || rxFacts.bItemThrowHeld;
    unsigned int const uState = rxFacts.uCoverState;
    // The states from which aiming may go on without losing cover. COVER_STATE_LOW is not among
    // them.
    bool const bHeldState = uState == COVER_STATE_END_RIGHT || uState == COVER_STATE_END_LEFT ||
                            uState == COVER_STATE_HIGH_FACING_LEFT || uState == COVER_STATE_HIGH_FACING_RIGHT;
    // Aiming stops the search unless the actor was at a window or in a held state. Starting to aim
    // from COVER_STATE_LOW therefore skips the search and gives COVER_STATE_NONE.
    bool const bSearch = !rxFacts.bUsesTurret && !rxFacts.bCoverSuppressed && !rxFacts.bCarryingBody && !rxFacts.bTraversing &&
                         (!bAiming || bHeldState || bWasAtWindow);
    unsigned int uNewState = COVER_STATE_NONE;
    if (bSearch)
    {
        // Must be set before the probes below and cleared after them, since the box tests and
        // ObjectHeight read it from the member. Left set, it would change what later probes
        // ignore.
        m_usExtraFaceFlags = kusCoverFaceFlags;
        if (!FindCoverNormal())
        {
            // With no wall found, a crouching actor with the hold flag still counts as being in
            // low cover.
            uNewState = rxFacts.bCoverHold && bCrouching ? COVER_STATE_LOW : COVER_STATE_NONE;
        }
        else if (bCrouching && rxFacts.bCoverLock)
        {
            uNewState = COVER_STATE_NONE;
        }
        else
        {
            Tolva_Vector_3 const xN = m_xCoverNormal;
            bool bCornerState = false;
            // Set when the corner allows emerging. UpdateWindowCover begins by resetting the cover
            // slot, so running it then would wipe the corner's emerge move.
            bool bSkipWindow = false;
            if (bCrouching)
                bCornerState = UpdateCornerCoverState(xN, rxFacts, bAiming, uState, rxResult, uNewState, bSkipWindow);
            if (!bSkipWindow)
            {
                // Runs for a standing actor too, because it also records the window space and
                // melee window distance. The state for a standing actor remains COVER_STATE_NONE.
                bool const bAhead = UpdateWindowCover(xN, bCrouching, rxResult, bWindow);
                if (!bCornerState)
                {
                    if (bCrouching)
                    {
                        // Something solid ahead at about window height means high cover, otherwise
                        // the wall is low. With N = (0, 0, -1) the usual cross product gives y =
                        // forward.x, so an actor facing -x is facing left.
                        if (!bAhead)
                            uNewState = COVER_STATE_LOW;
                        else
                            uNewState = m_xFrame.xActorForward.Cross(xN).y < 0.0f ? COVER_STATE_HIGH_FACING_LEFT : COVER_STATE_HIGH_FACING_RIGHT;
                    }
                    else
                    {
                        uNewState = COVER_STATE_NONE;
                    }
                }
            }
        }
        m_usExtraFaceFlags = 0;
    }
    rxResult.uCoverState = uNewState;
    rxResult.bAtWindow = bWindow;
    // True just on the update where a window hold ends, when the actor was at a window and no
    // longer is.
    rxResult.bTellNotEmerged = !bWindow && bWasAtWindow;
    // The end-of-cover flag latches: it turns on when an end state meets a window, holds while the
    // end state lasts, and clears with any other state. UpdateCornerCoverState uses it to choose
    // the camera limits.
    bool const bAtEnd = uNewState == COVER_STATE_END_RIGHT || uNewState == COVER_STATE_END_LEFT;
    if (!bAtEnd)
        rxResult.bEndOfCover = false;
    else if (bWasAtWindow || bWindow)
        rxResult.bEndOfCover = true;
}

// A crouching actor at a corner of its cover: the end state and whether it
// may emerge there (true when the actor is at a corner).
bool Handler::UpdateCornerCoverState(Tolva_Vector_3 const& xN, CoverFacts const& rxFacts, bool bAiming, unsigned int uState,
                                     CoverResult& rxResult, unsigned int& ruNewState, bool& rbSkipWindow)
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    Slot& rxCover = m_axSlots[ACTIVATION_COVER];
    bool bCornerState = false;
    // The side is the direction along the wall that the actor faces, so only the corner in front
    // of it is tested and not the one behind.
    Tolva_Vector_3 xSide = LeftOfWall(xN);
    xSide.Normalise();
    if (xSide.Dot(m_xFrame.xActorForward) < 0.0f)
        xSide = -xSide;
    bool const bAtEnd = uState == COVER_STATE_END_RIGHT || uState == COVER_STATE_END_LEFT;
    // An aiming actor has to be in an end state already; aiming does not start a new corner.
    if (rxFacts.bItemAllowsEmerge && (!bAiming || bAtEnd))
    {
        // Cleared first because the slot may hold a move from before. UpdateCornerCover reports an
        // open corner through this field, and its return value means something else.
        rxCover.eMove = MOVE_NONE;
        UpdateCornerCover(xSide, rxFacts);
        if (rxCover.eMove == MOVE_COVER_EMERGE)
        {
            bool bAllowed = false;
            if (bAiming)
            {
                // While aiming, the sides already found possible decide, and the camera angle is
                // not looked at.
                bAllowed = (rxFacts.bEmergePossibleLeft || rxFacts.bEmergePossibleRight) && rxFacts.bItemAllowsEmerge;
            }
            else
            {
                Tolva_Vector_3 const& rxCamera = m_xFrame.xCameraForward;
                // The open side is the one the corner is on: the camera is turned towards it
                // rather than back along the wall.
                bool const bOpenSide = rxCamera.Dot(xSide) > 0.0f;
                float fMinCos;
                if (rxFacts.bEndOfCover)
                    fMinCos = bOpenSide ? s_xTuning.fEmergeMinCosAngle_OpenSide_LowCover : s_xTuning.fEmergeMinCosAngle_BlindSide_LowCover;
                else
                    fMinCos = bOpenSide ? s_xTuning.fEmergeMinCosAngle_OpenSide : s_xTuning.fEmergeMinCosAngle_BlindSide;
                // The camera must look into the wall closely enough. With a limit of 0.5, a level
                // camera 45 degrees off the wall's inward direction gives about 0.71 and passes,
                // while one at 70 degrees gives about 0.34 and fails.
                bAllowed = (-xN).Dot(rxCamera) > fMinCos;
            }
            // Facing away from the wall's left means the corner ahead is the right one. The end
            // state is given even when emerging is refused; just the emerge flag differs.
            if (m_xFrame.xActorForward.Dot(LeftOfWall(xN)) < 0.0f)
            {
                ruNewState = COVER_STATE_END_RIGHT;
                rxResult.bEmergeRight = bAllowed;
            }
            else
            {
                ruNewState = COVER_STATE_END_LEFT;
                rxResult.bEmergeLeft = bAllowed;
            }
            bCornerState = true;
            rbSkipWindow = bAllowed;
        }
    }
    return bCornerState;
}

// The window or low wall ahead of the cover (false when nothing is ahead).
bool Handler::UpdateWindowCover(Tolva_Vector_3 const& xN, bool bCrouching, CoverResult& rxResult, bool& rbWindow)
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    Slot& rxCover = m_axSlots[ACTIVATION_COVER];
    // The window or low wall ahead, looked for a little to the
    // actor's right.
    rxCover = Slot();
    SetProbeDirection(-xN);
    // The probes take their start from m_xFrame.xPosition, so it is shifted for the whole test and
    // put back at the end. An early return added between the two would leave the actor's position
    // displaced.
    Tolva_Vector_3 const xKept = m_xFrame.xPosition;
    m_xFrame.xPosition += RightOfWall(xN) * s_xTuning.fAtWindowRightOffset;
    float const fA = s_xTuning.fAllowanceFromMetric;
    float fAhead = kfNone;
    Tolva_Vector_3 xObjectNormal;
    bool const bAhead = HasObjectAhead(s_xTuning.fWindowMaxHeight - fA, s_xTuning.fDistanceToEmerge, &fAhead, &xObjectNormal);
    if (bAhead)
    {
        // The boxes can find an object that the single probe missed. The distance is then 999, and
        // the emerge distance stands in for it.
        if (!(fAhead < kfNone))
            fAhead = s_xTuning.fDistanceToEmerge;
        // Over the object: its face pushed in by the allowance.
        Tolva_Vector_3 const xOver = m_xFrame.xPosition + m_xProbeDirection * fAhead - xObjectNormal * fA;
        // Sweeps down through three allowances around the window height. With a window height of
        // 1.0 and an allowance of 0.1 it starts at 1.2 and ends at 0.9, so a hit after 0.25 gives
        // a top of 0.95. A miss gives 999 and fails the next test.
        float const fTop = ObjectHeight(s_xTuning.fWindowMaxHeight + 2.0f * fA, s_xTuning.fWindowMaxHeight - fA, xOver, false);
        if (fTop <= s_xTuning.fWindowMaxHeight + 2.0f * fA)
        {
            // The opening that must be free: two allowances wide and high, standing on the
            // object's top and reaching through by the greatest window thickness. The 0.02 added
            // to the height below keeps it from touching the top itself.
            Probes::Box const xSpace{{-fA, -2.0f * fA, -fA}, {fA, 0.0f, fA + s_xTuning.fMaxAtWindowThickness}};
            Tolva_Matrix_3x3 xInto;
            Tolva_Maths::OrientationFromDirection(xInto, xObjectNormal.MagnitudeSqd() > 0.0f ? -xObjectNormal : m_xProbeDirection);
            Tolva_Vector_3 const xAt = Raised(m_xFrame.xPosition + m_xProbeDirection * fAhead, fTop + 0.02f);
            Probes::Filter xFilter;
            xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
            xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
            if (Probes().IsBoxFree(xSpace, xInto, xAt, xFilter))
            {
                rxResult.bWindowSpace = true;
                // Recorded for any free opening, before the stance and camera are checked.
                m_fMeleeWindowDistance = fAhead - s_xTuning.fMeleeCoverPosWallOffset;
                // N points at the actor, so looking into the wall gives a negative dot product; -1
                // is straight at it.
                if (bCrouching && xN.Dot(m_xFrame.xCameraForward) <= -s_xTuning.fCosineHookFacingAngle)
                {
                    Probes::Box xBeyond;
                    if (Probes().GetBox(kuWindowAimBlueprintA, xBeyond) || Probes().GetBox(kuWindowAimBlueprintB, xBeyond))
                    {
                        // The same box moved on by its reach, with 0.01 to spare. If that space is
                        // blocked, the window is still usable but aiming is limited to straight
                        // through it. The fetched box only shows that one of the two blueprints
                        // exists.
                        Tolva_Vector_3 const xFurther = xAt + xInto.GetColumn(2) * (s_xTuning.fMaxAtWindowThickness + 0.01f);
                        if (!Probes().IsBoxFree(xSpace, xInto, xFurther, xFilter))
                        {
                            rxResult.bAimLimited = true;
                            rxResult.xAimDirection = xInto.GetColumn(2);
                        }
                    }
                    rxCover.eMove = MOVE_COVER_EMERGE;
                    // Puts the actor at the in-cover distance from the wall. With the wall 0.5
                    // ahead and an in-cover distance of 0.3, it moves 0.2 towards the wall. The
                    // sideways window offset is still included here.
                    rxCover.xPosition = m_xFrame.xPosition + xN * (s_xTuning.fDistanceInCover - fAhead);
                    rxCover.xDirection = m_xProbeDirection;
                    rbWindow = true;
                }
            }
        }
    }
    m_xFrame.xPosition = xKept;
    return bAhead;
}

bool Handler::FindCoverNormal()
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    int const eStance = m_xFrame.eStance;
    if (eStance != ZT_ACTORSTANCE_STANDING && eStance != ZT_ACTORSTANCE_CROUCHING)
    {
        // A zero normal goes with every false return, so no wall from an earlier call lingers.
        m_xCoverNormal = Tolva_Vector_3();
        return false;
    }
    float const fFront = s_xTuning.fCoverDetectionDistanceFront;
    float const fCover = s_xTuning.fAllowanceForCover;
    Probes::Box const xDetection{{-fFront, -fCover, -fFront}, {fFront, fCover, fFront}};
    Tolva_Vector_3 const xCentre = Raised(m_xFrame.xPosition, s_xTuning.fCoverMinimumHeight);
    std::vector<Probes::Triangle> axTriangles;
    Probes().GatherTriangles(xCentre, xDetection, 0.5f, axTriangles);
    // Above the largest dot product of two unit vectors, so the first near wall is always taken.
    float fBestNear = 1.1f;
    float fBestFar = 1e30f;
    Tolva_Vector_3 xNear;
    Tolva_Vector_3 xFar;
    bool bNear = false;
    bool bFar = false;
    for (Probes::Triangle const& rxTriangle : axTriangles)
    {
        Tolva_Vector_3 const& rxNormal = rxTriangle.xNormal;
        // Keeps only upright faces: for a unit normal, 0.175 is a tilt of about 10 degrees from
        // vertical. The y part is then dropped so that the cover normal is level.
        if (!(std::fabs(rxNormal.y) < 0.175f))
            continue;
        Tolva_Vector_3 xWall(rxNormal.x, 0.0f, rxNormal.z);
        xWall.Normalise();
        // Skips faces whose front is turned away from the test centre.
        if ((xCentre - rxTriangle.axCorner[0]).Dot(rxNormal) <= 0.0f)
            continue;
        Tolva_Vector_3 xClosest;
        Tolva_Maths::FindClosestPointOnTriangle(m_xFrame.xPosition, rxTriangle.axCorner[0], rxTriangle.axCorner[1],
                                                rxTriangle.axCorner[2], xClosest);
        float const fJ = (xClosest - m_xFrame.xPosition).MagnitudeSqd();
        if (fJ <= s_xTuning.fDistanceToEmerge)
        {
            // Near walls: the one that faces the camera most.
            float const fFacing = xWall.Dot(m_xFrame.xCameraForward);
            // The lowest value wins, as a wall straight ahead of the camera gives -1: a wall at
            // -0.9 beats one at -0.2, whichever is closer.
            if (fFacing < fBestNear)
            {
                fBestNear = fFacing;
                xNear = xWall;
                bNear = true;
            }
        }
        else if (fJ < fBestFar)
        {
            fBestFar = fJ;
            xFar = xWall;
            bFar = true;
        }
    }
    if (!bNear && !bFar)
    {
        m_xCoverNormal = Tolva_Vector_3();
        return false;
    }
    // A near wall wins over a far one whatever their facing; the far one serves only when there is
    // no near wall.
    m_xCoverNormal = bNear ? xNear : xFar;
    return true;
}

bool Handler::UpdateCornerCover(Tolva_Vector_3 const& rxSide, CoverFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    // Cleared up front so that each false return below leaves no valid emerge position. A true
    // return means a corner was found; whether the actor may emerge there is told by the slot's
    // move.
    m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags & ~kuCheckEmergeValid);
    Probes::Box xEmergeBox;
    if (!Probes().GetBox(kuEmergeBoxBlueprint, xEmergeBox))
        return false;
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    Tolva_Vector_3 const xN = m_xCoverNormal;
    Tolva_Vector_3 const xOrigin = Raised(rxPosition, 0.5f * s_xTuning.fCoverMinimumHeight);
    float const fWall = DistanceToObject(xOrigin, -xN, s_xTuning.fCoverDetectionDistanceFront);
    if (!(fWall < kfNone))
        return false;
    // From just inside the wall, a side step along it, back towards the
    // actor: a hit is the wall's end face.
    float const fSide = s_xTuning.fDistanceToEmergeSide;
    // Going 1.1 times the wall distance puts the start a tenth past the wall's face, so the probe
    // back can meet the end face instead of running along the front.
    Tolva_Vector_3 const xProbeStart = xOrigin - xN * (1.1f * fWall) + rxSide * fSide;
    float const fBack = DistanceToObject(xProbeStart, -rxSide, fSide);
    if (!(fBack < fSide))
        return false;
    // How far the corner lies from the actor along the wall. With a side step of 1.0 and a hit
    // after 0.7 on the way back, the corner is 0.3 away.
    float const fCorner = fSide - fBack;
    float const fLateral = s_xTuning.fEmergeFromSideLateralOffset;
    Tolva_Vector_3 const xOnWall = rxPosition - xN * fWall + rxSide * fCorner;
    // In front of the wall and short of the corner, so the actor still has cover there. xCorner
    // below is the matching point past the corner, where it would lean out.
    m_xEmergePosition = xOnWall + xN * s_xTuning.fEmergeFromSideFrontalOffset - rxSide * fLateral;
    // Set before the remaining tests because GetCoverMovementRelativeDistanceToEmergePos needs a
    // valid position. The position stays usable even when the tests refuse the move.
    m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags | kuCheckEmergeValid);
    Tolva_Vector_3 const xCorner = xOnWall + rxSide * fLateral - xN * (s_xTuning.fAllowanceFromMetric * 0.25f);
    if (fWall <= s_xTuning.fDistanceToEmerge)
    {
        Slot& rxCover = m_axSlots[ACTIVATION_COVER];
        rxCover.xDirection = rxSide;
        if (!IsActionAirlockSafe(rxPosition, xCorner, -xN))
            return true;
        Probes::Filter xFilter;
        xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
        xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
        xFilter.bActors = true;
        xFilter.iProxyKind = 2;
        // Both the space past the corner and the waiting place must be free, for other actors as
        // well.
        if (!Probes().IsBoxFree(xEmergeBox, m_xProbeOrientation, xCorner, xFilter) ||
            !Probes().IsBoxFree(xEmergeBox, m_xProbeOrientation, m_xEmergePosition, xFilter))
            return true;
        float const fA = s_xTuning.fAllowanceFromMetric;
        // Probes downwards past the corner and requires ground within the minimum cover height, so
        // the actor does not emerge over a drop.
        if (!(DistanceToObject(Raised(xCorner, 2.0f * fA), Tolva_Vector_3(0.0f, 1.0f, 0.0f), s_xTuning.fCoverMinimumHeight) < kfNone))
            return true;
        float const fRelative = GetCoverMovementRelativeDistanceToEmergePos();
        // The emerge position may be up to a side step ahead, or slightly behind. With 1.0 and an
        // overshoot of 0.2, values between -0.2 and 1.0 pass.
        if (!(fRelative < fSide && -fRelative < s_xTuning.fDistanceToEmergeSideMaxOvershoot))
            return true;
        if (!(xN.Dot(rxFacts.xCurrentCameraForward) < 0.0f))
            return true;
        rxCover.eMove = MOVE_COVER_EMERGE;
        rxCover.xPosition = m_xEmergePosition;
    }
    return true;
}

// True only when both boxes, left and right of the middle, are blocked. The distance from the
// single probe can be 999 even then, so callers must check it.
bool Handler::HasObjectAhead(float fHeight, float fDistance, float* pfDistance, Tolva_Vector_3* pxNormal) const
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    float const fDepth = s_xTuning.fObjectDetectionBoxesDepth;
    Tolva_Vector_3 const xFrom = Raised(m_xFrame.xPosition, fHeight);
    Tolva_Vector_3 xNormal;
    float const fHit = DistanceToObject(xFrom, m_xProbeDirection, fDistance + fDepth, &xNormal);
    if (pfDistance)
        *pfDistance = fHit;
    if (pxNormal)
        *pxNormal = fHit < kfNone ? xNormal : Tolva_Vector_3();
    Tolva_Matrix_3x3 xFrame = m_xProbeOrientation;
    Tolva_Vector_3 xAt = xFrom + m_xProbeDirection * fDistance;
    if (fHit < kfNone && xNormal.MagnitudeSqd() > 0.0f)
    {
        // Turns the boxes to lie flat against the face that was hit and centres them on it in
        // depth. With a depth of 0.2 and a hit at 0.6 they cover 0.5 to 0.7. Without a hit they
        // start at the asked distance.
        Tolva_Maths::OrientationFromDirection(xFrame, -xNormal);
        xAt = xFrom + m_xProbeDirection * (fHit - 0.5f * fDepth);
    }
    float const fGap = 0.5f * s_xTuning.fObjectDetectionBoxesGap;
    float const fWidth = s_xTuning.fObjectDetectionBoxesWidth;
    float const fA = s_xTuning.fAllowanceFromMetric;
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    Probes::Box const xRight{{fGap, -2.0f * fA, 0.0f}, {fGap + fWidth, 0.0f, fDepth}};
    Probes::Box const xLeft{{-fGap - fWidth, -2.0f * fA, 0.0f}, {-fGap, 0.0f, fDepth}};
    // The object must span the gap between the two boxes.
    return !Probes().IsBoxFree(xRight, xFrame, xAt, xFilter) && !Probes().IsBoxFree(xLeft, xFrame, xAt, xFilter);
}

// Drops a tiny cube from fHeight down to fDepth, which is a height as well and must be the lower
// of the two. Returns the height of the top it lands on, or 999 when nothing counts.
float Handler::ObjectHeight(float fHeight, float fDepth, Tolva_Vector_3 const& rxPosition, bool bIgnoreStatic) const
{
    using namespace ZT_Actor_MoveTestsHandler_Cover_Local;
    static Probes::Box const kxCube{{-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}};
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bStatic = !bIgnoreStatic;
    Probes::Hit const xHit = Probes().Sweep(kxCube, Tolva_Matrix_3x3(), Raised(rxPosition, fHeight),
                                            Tolva_Vector_3(0.0f, fHeight - fDepth, 0.0f), xFilter);
    if (!xHit.bHit)
        return kfNone;
    switch (xHit.eKind)
    {
    case Probes::HIT_ENVIRONMENT:
        if (xHit.usFaceFlags & m_usExtraFaceFlags)
            return kfNone;
        break;
    case Probes::HIT_PHYSICS_OBJECT:
    case Probes::HIT_CONTAINER:
        // Physics objects are treated as static here, whereas a container can still give a height.
        if (bIgnoreStatic && xHit.eKind == Probes::HIT_PHYSICS_OBJECT)
            return kfNone;
        if (xHit.usPassableFor & (0x400u | 0x4000u))
            return kfNone;
        break;
    case Probes::HIT_LOOSE_BODY:
        return kfNone;
    default:
        break;
    }
    return fHeight - xHit.fDistance;
}

// Signed distance along the wall in the direction the actor faces: positive while the emerge
// position is ahead, negative once it has been passed. Without a valid position it gives 999,
// which reads as too far.
float Handler::GetCoverMovementRelativeDistanceToEmergePos() const
{
    if (!IsEmergePositionValid())
        return 999.0f;
    Tolva_Vector_3 xRight = ZT_Actor_MoveTestsHandler_Cover_Local::RightOfWall(m_xCoverNormal);
    if (m_xFrame.xActorForward.Dot(xRight) < 0.0f)
        xRight = -xRight;
    return (m_xEmergePosition - m_xFrame.xPosition).Dot(xRight);
}

float Handler::GetDistanceToEmergePos() const
{
    if (!IsEmergePositionValid())
        return 999.0f;
    return (m_xEmergePosition - m_xFrame.xPosition).Magnitude();
}

// Leaves rxOut untouched when it returns false. If both sides are set, the left one wins.
bool Handler::GetEmergedPosition(Tolva_Vector_3& rxOut, bool bEmergeLeft, bool bEmergeRight, bool bItemAllowsEmerge) const
{
    if (!IsEmergePositionValid() || !(bEmergeLeft || bEmergeRight) || !bItemAllowsEmerge)
        return false;
    Tolva_Matrix_3x3 xFacingWall;
    Tolva_Maths::OrientationFromDirection(xFacingWall, -m_xCoverNormal);
    // The offsets are given in the frame facing the wall, so they are turned into the world before
    // being added.
    rxOut = m_xEmergePosition + xFacingWall.Transform(bEmergeLeft ? s_xTuning.xEmergedLeftOffset : s_xTuning.xEmergedRightOffset);
    return true;
}

// Sweeps the whole body box towards the wall, so the result is the gap from the body's surface and
// not from the actor's position. It relies on m_xCoverNormal from the last cover search.
float Handler::GetDistanceToWall(bool bInCover, unsigned int uBodyBoxHash, Tolva_Matrix_3x3 const& rxBodyOrientation) const
{
    Probes::Box xBody;
    if (!bInCover || !Probes().GetBox(uBodyBoxHash, xBody))
        return 999.0f;
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bExternal = true;
    Probes::Hit const xHit = Probes().Sweep(xBody, rxBodyOrientation, m_xFrame.xPosition,
                                            -m_xCoverNormal * s_xTuning.fCoverDetectionDistanceFront, xFilter);
    return xHit.fDistance;
}

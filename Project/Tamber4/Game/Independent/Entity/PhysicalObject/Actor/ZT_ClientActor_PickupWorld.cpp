/*
 * Turns the state of client actors, the physics probes and the in-game front end into the plain
 * structs that the pickup search and the move tests work on, and makes the few changes to an actor
 * that follow from them. The functions keep nothing between calls: each reads the world afresh and
 * hands back copies. Where a guid is looked up, 999 counts as nobody and a missing actor gives
 * false, so the out struct is only meaningful after a true result. CheckBody ties several of them
 * together: it gathers the actor's facts and the body's candidate, runs the move tests on both,
 * then writes one flag back to the body.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PickupWorld.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

unsigned int ZT_ClientActor_PickupWorld::FirstHit(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, int iIgnoreHandle)
{
    typedef ZT_Actor_MoveTestsHandler_Probes Probes;
    Probes::Filter xFilter;
    // Faces with these flags do not stop the sweep, so they cannot hide a pickup behind them.
    xFilter.usFlagsToIgnore = kusLineOfSightIgnoreFaces;
    xFilter.iIgnoreHandle = iIgnoreHandle;
    // All five kinds are switched on because whatever is met first must be able to block the
    // sight, not only the entity looked for.
    xFilter.bStatic = xFilter.bExternal = xFilter.bActors = xFilter.bEnvironment = xFilter.bDynamic = true;
    Tolva_Matrix_3x3 const xIdentity;
    // The sweep takes a displacement, not an end point: from (1,0,0) to (4,0,0) it is given
    // (3,0,0).
    Probes::Hit const xHit = Probes::Get().Sweep(Probes::Box(), xIdentity, rxStart, rxEnd - rxStart, xFilter);
    // The environment gives the same answer as a miss, so 999 alone does not tell a clear line
    // from one blocked by the world.
    if (!xHit.bHit || xHit.eKind == Probes::HIT_ENVIRONMENT)
        return kuNoGuid;
    return xHit.uGuid;
}

Tolva_Matrix_3x3 ZT_ClientActor_PickupWorld::LyingOrientation(Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Vector_3 const xLying = ZT_Actor_MoveTestsHandler::GetBodyLyingDirection(rxOrientation);
    Tolva_Vector_3 const xUp(0.0f, 1.0f, 0.0f);
    Tolva_Matrix_3x3 xOut;
    // Up cross lying completes a right-handed set: a lying direction of (0,0,1) gives (1,0,0) here
    // and so the identity matrix, and (1,0,0) gives (0,0,-1). The columns are perpendicular and of
    // unit length only for a level, unit lying direction, as nothing is normalised here.
    xOut.SetColumn(0, xUp.Cross(xLying));
    xOut.SetColumn(1, xUp);
    xOut.SetColumn(2, xLying);
    return xOut;
}

void ZT_ClientActor_PickupWorld::GatherBodies(std::vector<ZT_PickupBody>& raxOut)
{
    // Emptied first, so a list reused from an earlier call holds only the bodies ragdolled now.
    raxOut.clear();
    // The iterator holds the list's iteration count for the walk.
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetRagdolledList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_Actor const& rxActor = *xIt.GetCurrent();
        ZT_PickupBody xBody;
        xBody.uGuid = rxActor.GetGuid();
        xBody.xPosition = rxActor.GetCurrentPosition();
        xBody.xLyingOrientation = LyingOrientation(rxActor.GetCurrentOrientation());
        xBody.bCarriesBody = rxActor.GetCarriedBodyGuid() != kuNoGuid;
        xBody.bHighPriority = (rxActor.GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleHighPriorityCorpse) != 0;
        raxOut.push_back(xBody);
    }
}

bool ZT_ClientActor_PickupWorld::GetCorpse(unsigned int uGuid, ZT_PickupCorpse& rxOut)
{
    // 999 is sorted out before the lookup, so FindActor is never asked for the no-guid value.
    ZT_ClientEntity_Actor* const pxBody = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxBody)
        return false;
    ZT_CorpseSearch_Corpse const& rxRecord = pxBody->GetCorpseSearchRecord();
    // Reset as a whole, so a field not set below has its default and not a value left from another
    // corpse. The failing path above leaves the caller's struct as it was.
    rxOut = ZT_PickupCorpse();
    rxOut.uGuid = uGuid;
    rxOut.xPosition = pxBody->GetCurrentPosition();
    rxOut.bSearched = rxRecord.bSearched;
    // The searcher is asked of the actor, while the searched mark and the progress come from the
    // search record.
    rxOut.uSearcherGuid = pxBody->GetSearcherGuid();
    rxOut.bBoobyTrapped = pxBody->GetBoobyTrapGuid() != kuNoGuid;
    rxOut.fProgress = rxRecord.fProgress;
    rxOut.fSearchModifier = rxRecord.fSearchModifier;
    rxOut.bSpecialSearch = pxBody->GetCorpseFlag();
    return true;
}

bool ZT_ClientActor_PickupWorld::GetBodyCandidate(unsigned int uGuid, ZT_Actor_MoveTestsHandler::BodyCandidate& rxOut)
{
    ZT_ClientEntity_Actor const* const pxBody = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxBody)
        return false;
    rxOut = ZT_Actor_MoveTestsHandler::BodyCandidate();
    rxOut.uGuid = uGuid;
    rxOut.bAIActor = pxBody->IsAIActor();
    rxOut.uSearcherGuid = pxBody->GetSearcherGuid();
    rxOut.bThrown = (pxBody->GetInteractionFlags() & ZT_ClientEntity_Actor::kuInteractThrown) != 0;
    rxOut.bRagdollSleeping = ZT_ClientActor_DamageNeighbours::Get().IsRagdollAsleep(*pxBody);
    rxOut.xPosition = pxBody->GetCurrentPosition();
    rxOut.xOrientation = pxBody->GetCurrentOrientation();
    // The controlling handler's object is preferred. Having no handler, or a handler without an
    // object, both fall back to the handle of the body's own physics object.
    ZT_Actor_PhysicsObjectHandler const* const pxControlling = pxBody->GetControllingPhysicsObjectHandler();
    Tolva_Physics_Object const* const pxObject = pxControlling ? pxControlling->GetPhysicsObject() : nullptr;
    rxOut.iPhysicsHandle =
        pxObject ? pxObject->GetInstanceHandle() : Tolva_Physics_Object::GetInstanceHandleOf(pxBody->GetPhysicsObjectHandle());
    return true;
}

ZT_Actor_MoveTestsHandler::BodyCheckFacts ZT_ClientActor_PickupWorld::GetBodyCheckFacts(ZT_ClientEntity_Actor const& rxActor,
                                                                                         ZT_Actor_MoveTestsHandler const& rxTests)
{
    // The variants pointer is not set here; CheckBody adds it, so another caller of this function
    // has to supply its own.
    ZT_Actor_MoveTestsHandler::BodyCheckFacts xFacts;
    xFacts.bSkipBodyChecks = rxTests.AreBodyChecksSkipped();
    xFacts.bInTraversal = rxActor.IsInTraversal();
    xFacts.bMelee = IsMeleeUnderWay(rxActor);
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // Exists is tested first, so empty hands are never asked whether they fire.
    xFacts.bFiring = rxHands.Exists() && rxHands.IsCurrentFiring(true);
    return xFacts;
}

void ZT_ClientActor_PickupWorld::CheckBody(ZT_ClientEntity_Actor& rxActor, ZT_Actor_MoveTestsHandler& rxTests, unsigned int uBody,
                                           std::vector<ZT_Actor_MoveTestsHandler::PickUpVariant> const& raxVariants)
{
    ZT_Actor_MoveTestsHandler::BodyCheckFacts xFacts = GetBodyCheckFacts(rxActor, rxTests);
    // Only the address of the caller's list is stored, so the facts are good no longer than that
    // list lives.
    xFacts.paxVariants = &raxVariants;
    ZT_Actor_MoveTestsHandler::BodyCandidate xBody;
    // A missing body still reaches the move tests, as null, so their check runs in that case too
    // instead of being skipped.
    if (!GetBodyCandidate(uBody, xBody))
        return rxTests.CheckBody(nullptr, xFacts);
    // Remembered beforehand because the check gets the candidate through a writable pointer and
    // may clear the flag in it.
    bool const bThrown = xBody.bThrown;
    rxTests.CheckBody(&xBody, xFacts);
    ZT_ClientEntity_Actor* const pxBody = ZT_ClientEntity_Actor::FindActor(uBody);
    // The candidate is a copy, so a cleared flag has to be carried to the actor by hand. Only the
    // change from thrown to not thrown is written, and the mask keeps the body's other interaction
    // flags.
    if (bThrown && !xBody.bThrown && pxBody)
        pxBody->SetInteractionFlags(pxBody->GetInteractionFlags() & ~ZT_ClientEntity_Actor::kuInteractThrown);
}

bool ZT_ClientActor_PickupWorld::IsCorpseSearchGoingOn(ZT_ClientEntity_Actor const& rxActor, ZT_ClientEntity_Actor& rxBody)
{
    unsigned int const uSearcher = rxBody.GetSearcherGuid();
    // For actor 7, a body with searcher 999 or 7 is free and one with searcher 12 is not; the
    // searched role flag rules it out whoever the searcher is. Requested items make up for either
    // on the next step.
    bool const bFree = !(rxBody.GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleCorpseSearched) &&
                       (uSearcher == kuNoGuid || uSearcher == rxActor.GetGuid());
    bool const bAvailable = bFree || rxBody.GetCorpseSearchRecord().bItemsRequested;
    return bAvailable && !ZT_ClientActor_FrameNeighbours::Get().IsContextSequenceInProgress(rxActor);
}

void ZT_ClientActor_PickupWorld::AbortCurrentMove(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Movement_System* const pxSystem = rxActor.GetMovementSystem())
        pxSystem->AbortCurrentMove(true, false);
}

void ZT_ClientActor_PickupWorld::EndInteraction(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Actor_MoveTestsHandler::EndInteraction(rxActor, 0, true);
    // Set whatever the call above did, so the state is cleared even when there was no sequence
    // left to cancel.
    rxActor.SetInteractState(0);
}

bool ZT_ClientActor_PickupWorld::IsMeleeUnderWay(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.IsMeleeUnderWay();
}

void ZT_ClientActor_PickupWorld::ReadOwnFacts(ZT_ClientEntity_Actor const& rxActor, ZT_Actor_Pickups_Neighbours::Facts& rxFacts)
{
    rxFacts.bOnTurret = rxActor.GetMountedTurret() != kuNoGuid;
    rxFacts.bDismounting = rxActor.IsDismounting();
    rxFacts.bProne = rxActor.GetStance() == static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE);
    rxFacts.bHasDefuseSystem = rxActor.GetDefuseSystem() != nullptr;
    rxFacts.bInSurvival = ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode());
    // Another player's actor reports 0, so the sound is only ever known for the local one.
    rxFacts.uSurvivalCrateSound = rxActor.IsLocalPlayer() ? rxActor.GetSurvivalCrateSound() : 0u;
    rxFacts.bPauseMenuOpen = ZT_FrontEnd_InGame::IsPauseMenuOpen();
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // The facts above do not depend on the hands and are already written. Those below keep the
    // values the caller passed in, so a Facts struct reused from an earlier call would still show
    // the old item's state.
    if (!rxHands.Exists())
        return;
    rxFacts.bReloading = rxHands.IsCurrentReloading(true);
    rxFacts.uAimingState = rxHands.CurrentAimingState();
    // Derived from the aiming state just read, so the two facts cannot disagree.
    rxFacts.bScopeOrBinoculars = rxFacts.uAimingState == static_cast<unsigned int>(ZT_AIMINGSTATE_WITH_OPTICAL);
    rxFacts.bThrowing = rxHands.IsCurrentBeingThrown(true, false, true, true);
    rxFacts.bFiring = rxHands.IsCurrentFiring(true);
    rxFacts.bCancellationRequested = rxHands.IsCancellationRequested();
    rxFacts.bUsingMedkit = rxHands.IsUsingMedkit();
    rxFacts.uOffHandState = static_cast<unsigned int>(rxHands.OffHandState());
}

bool ZT_ClientActor_PickupWorld::CheckCrateUse(ZT_Actor_MoveTestsHandler const& rxTests, ZT_PickupCrate const& rxCrate)
{
    ZT_Actor_MoveTestsHandler::CrateFacts xCrate;
    xCrate.xPosition = rxCrate.xPosition;
    xCrate.xOrientation = rxCrate.xOrientation;
    // The three bounds are passed on in the order in which TakeOver had the crate fill them.
    xCrate.fExtent1 = rxCrate.afUseBounds[0];
    xCrate.fExtent2 = rxCrate.afUseBounds[1];
    xCrate.fDepth = rxCrate.afUseBounds[2];
    // The check needs somewhere to write the use place and facing; both are dropped, as only the
    // yes or no is wanted.
    Tolva_Vector_3 xDirection, xPosition;
    return rxTests.CheckCrateUse(&xCrate, xDirection, xPosition);
}

bool ZT_ClientActor_PickupWorld::CheckSnuffBoxUse(ZT_Actor_MoveTestsHandler const& rxTests, ZT_PickupSnuffBox const& rxBox,
                                                  Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxDirection)
{
    ZT_Actor_MoveTestsHandler::SnuffBoxFacts xBox;
    xBox.xPosition = rxBox.xPosition;
    // The box's three axes become the columns of its orientation, which lets the bounds below be
    // given in the box's own space.
    for (int i = 0; i < 3; ++i)
        xBox.xOrientation.SetColumn(i, Tolva_Vector_3(rxBox.xBox.axes[i].x, rxBox.xBox.axes[i].y, rxBox.xBox.axes[i].z));
    Tolva_Vector_3 const xHalf(rxBox.xBox.halfExtents.x, rxBox.xBox.halfExtents.y, rxBox.xBox.halfExtents.z);
    // The local box is symmetric about the position: half extents of (0.2, 0.1, 0.3) give a
    // minimum of (-0.2, -0.1, -0.3) and a maximum of (0.2, 0.1, 0.3).
    xBox.xLocalMin = Tolva_Vector_3(-xHalf.x, -xHalf.y, -xHalf.z);
    xBox.xLocalMax = xHalf;
    // The move tests take the direction before the position, the reverse of this function's own
    // parameters. Both are the same type, so a swap would compile unnoticed.
    return rxTests.CheckSnuffBoxUse(&xBox, rxDirection, rxPosition);
}

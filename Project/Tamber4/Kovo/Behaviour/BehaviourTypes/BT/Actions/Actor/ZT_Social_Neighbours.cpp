/*
 * Passes the social behaviours' questions and requests on to the systems that hold the answers,
 * through one replaceable object reached by Get. Actors are looked up by guid on each call and no
 * pointer to them is kept, so a soldier that has gone yields a neutral answer such as false, zero
 * or a default. Movement calls go through the brain's movement behaviour and do the same when it
 * has none. A walk needs a path first: StartRoute or FindPathTo, then GetSearchStatus until it
 * leaves 2, then StartWalk. The routes asked for by StartRoute sit in one file-wide holder until
 * StopRoute.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

namespace ZT_Social_Neighbours_Local
{
namespace
{
ZT_Social_Neighbours s_xDefaultSocialWorld;
// Starts at the default object, so Get returns a usable world even if Install is never called.
ZT_Social_Neighbours* s_pxCurrentSocialWorld = &s_xDefaultSocialWorld;
constexpr unsigned int kuSaluteDistanceParam = 0xDC1A2914u;
constexpr unsigned int kuTurnLayer = 0x080DB171u;
constexpr unsigned int kuSaluteOfficerParam = 0x24681B05u;
// Belongs to the file and not to the installed object, so a replacement that falls back on the
// base StartRoute and StopRoute shares the same held routes.
ZT_SoldierSearches s_xSocialSearches;
} // namespace
} // namespace ZT_Social_Neighbours_Local

// Keeps only the pointer and takes no ownership: a replacement must outlive its installation, or
// be taken out with Install(nullptr) before it is destroyed.
void ZT_Social_Neighbours::Install(ZT_Social_Neighbours* pxNeighbours)
{
    using namespace ZT_Social_Neighbours_Local;
    s_pxCurrentSocialWorld = pxNeighbours ? pxNeighbours : &s_xDefaultSocialWorld;
}

ZT_Social_Neighbours& ZT_Social_Neighbours::Get() { return *ZT_Social_Neighbours_Local::s_pxCurrentSocialWorld; }

bool ZT_Social_Neighbours::GetActor(unsigned int uGuid, Actor& rxOut) const
{
    // Cleared before the look-up, so a caller that reuses the struct never sees the previous
    // actor's data after a false return.
    rxOut = Actor();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xForward = pxActor->GetOrientation().GetColumn(2);
    pxActor->GetEyesPosition(rxOut.xEyes);
    rxOut.iEnemyType = pxActor->GetEnemyType();
    // An actor without a brain still counts as found: the result is true, with bBrain false and
    // xLook left at its default. Test bBrain before using xLook.
    if (Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain())
    {
        rxOut.bBrain = true;
        pxBrain->GetLookDirection(rxOut.xLook);
    }
    return true;
}

bool ZT_Social_Neighbours::IsLineClear(unsigned int uOwner, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                       float fLength) const
{
    // Written as a negated comparison so that NaN is caught too. Zero, negative and non-finite
    // lengths count as clear without a query, for example when both ends of the line are the same
    // point.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return true;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uOwner, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // Only a hit strictly short of the end blocks the line. For a 5 m segment, a hit distance of 3
    // returns false and one of 5 returns true, so a surface exactly at the far end does not block.
    return !(xHit.fHitDistance < fLength);
}

unsigned int ZT_Social_Neighbours::GetSalutePartner(Kovo_Project_Brain const& rxBrain) const
{
    return rxBrain.GetPatrolMemory().uSalutePartner;
}

void ZT_Social_Neighbours::ClearSalutePartner(Kovo_Project_Brain& rxBrain, bool bRecord)
{
    rxBrain.ClearSalutePartner(bRecord, Tolva_Timers::GetLocalScaledTime());
}

Tolva_Vector_3 ZT_Social_Neighbours::GetLookDirection(Kovo_Project_Brain const& rxBrain) const
{
    Tolva_Vector_3 xLook;
    rxBrain.GetLookDirection(xLook);
    return xLook;
}

void ZT_Social_Neighbours::LookAt(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxPosition, bool bForce)
{
    // Takes a point in the world, where LookAlong takes a direction; both pass 4 as the second
    // parameter, but only this one lets the caller force the look.
    rxBrain.SetLookPosition(rxPosition, Kovo_Brain::SetParams{bForce, 4});
}

float ZT_Social_Neighbours::GetSaluteDistance(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Tolva_Blueprint const* const pxBlueprint = pxActor ? pxActor->GetBlueprint() : nullptr;
    // The 8 appears twice for two cases: the blueprint lacks the parameter, or there is no actor
    // or blueprint to ask. Change both together.
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(ZT_Social_Neighbours_Local::kuSaluteDistanceParam, 8.0f) : 8.0f;
}

void ZT_Social_Neighbours::StopWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchStopWork();
}

void ZT_Social_Neighbours::StopWalk(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing, bool bWithAnimation)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // Set before the stop is requested, so that the stop already has its facing. StopTraversal is
    // the same stop without touching the direction.
    pxMove->SetStopDirection(rxFacing);
    if (bWithAnimation)
        pxMove->StopPathTraversalWithAnim();
    else
        pxMove->StopPathTraversal();
}

bool ZT_Social_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // A missing server actor gives the same false as a refused animation, so the caller cannot
    // tell the two apart.
    return pxActor && pxActor->PlayAIBehaviourDressingAnimation(iAnimation, fAngle, false);
}

void ZT_Social_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

void ZT_Social_Neighbours::SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle) { rxBrain.SetAndSendAIBehaviourDressingAngleToClient(fAngle); }

bool ZT_Social_Neighbours::IsDressingActive(Kovo_Project_Brain const& rxBrain, bool& rbClient) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // Separates the two reasons for a false result: rbClient false means there is no client actor
    // to ask, rbClient true means the sequence is not active on it.
    rbClient = pxClient != nullptr;
    return pxClient && pxClient->IsSequenceActiveForAI(ZT_ServerEntity_Actor::kuDressingSequence, false);
}

bool ZT_Social_Neighbours::IsPlayingDressing(Kovo_Project_Brain const& rxBrain) const
{
    // Asks the brain and needs no client actor, unlike IsDressingActive, so the two can differ for
    // the same soldier.
    return !rxBrain.AnimSequenceIsFinished(ZT_ServerEntity_Actor::kuDressingSequence);
}

bool ZT_Social_Neighbours::IsFullBodyBusy(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    if (!pxClient)
        return false;
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(*pxClient);
    // The flinch handler may be absent; the turn layer then decides alone.
    return (pxFlinch && pxFlinch->IsPlayingFlinch()) || pxClient->IsSequenceActiveForAI(ZT_Social_Neighbours_Local::kuTurnLayer, false);
}

// ---- Conversation: no dialogue manager yet, so no soldier is in a conversation ----

bool ZT_Social_Neighbours::SetHasReacted(unsigned int uOwner) { return ZT_Dialogue_Manager::SetHasReacted(uOwner); }
bool ZT_Social_Neighbours::HasPartnerReacted(unsigned int uOwner) const { return ZT_Dialogue_Manager::HasPartnerReacted(uOwner); }
void ZT_Social_Neighbours::SetActorReady(unsigned int uOwner) { ZT_Dialogue_Manager::SetActorReady(uOwner); }
unsigned int ZT_Social_Neighbours::GetConversationPartner(unsigned int uOwner) const { return ZT_Dialogue_Manager::GetPartnerGuid(uOwner); }
bool ZT_Social_Neighbours::HasActiveConversation() const { return ZT_Dialogue_Manager::HasActiveConversation(); }
bool ZT_Social_Neighbours::IsCloseToPartner() const { return ZT_Dialogue_Manager::IsCloseToPartner(); }
bool ZT_Social_Neighbours::AreBothActorsReady() const { return ZT_Dialogue_Manager::AreBothActorsReady(); }
Tolva_Vector_3 ZT_Social_Neighbours::GetConversationPosition() const { return ZT_Dialogue_Manager::GetConversationPosition(); }
bool ZT_Social_Neighbours::HasConversationFinished() const { return ZT_Dialogue_Manager::HasConversationFinished(); }
// Takes no owner, like the reset below: it acts on the manager's one conversation, so a call made
// for one soldier ends it for the partner as well.
void ZT_Social_Neighbours::EndCurrentConversation() { ZT_Dialogue_Manager::EndCurrentConversation(); }
void ZT_Social_Neighbours::ResetCurrentConversation() { ZT_Dialogue_Manager::ResetCurrentConversation(); }

bool ZT_Social_Neighbours::SalutesOfficerAfterTalk(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Tolva_Blueprint const* const pxBlueprint = pxActor ? pxActor->GetBlueprint() : nullptr;
    return pxBlueprint && pxBlueprint->GetParameterAsBool(ZT_Social_Neighbours_Local::kuSaluteOfficerParam, false);
}

void ZT_Social_Neighbours::SetSalutePartner(Kovo_Project_Brain& rxBrain, unsigned int uPartner)
{
    // Writes the field that GetSalutePartner reads, with no check of the guid and no time
    // recorded; clearing goes through the brain instead, which is given the time.
    rxBrain.GetPatrolMemory().uSalutePartner = uPartner;
}

void ZT_Social_Neighbours::LookAlong(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::SetParams{false, 4});
}

// ---- Routes and walks -------------------------------------------------------------------------

bool ZT_Social_Neighbours::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

bool ZT_Social_Neighbours::StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    Tolva_Navigation::TestParams const& rxParams = rxBrain.GetTestParams();
    // The brain's one parameter set fills all three slots, so no part of the request runs under
    // different settings.
    return ZT_Social_Neighbours_Local::s_xSocialSearches.StartRoute(rxBrain, rxTo, rxParams, rxParams, rxParams);
}

void ZT_Social_Neighbours::StopRoute(Kovo_Project_Brain& rxBrain)
{
    // Work is stopped before the held route is let go. Without a movement behaviour this step does
    // nothing and the route is still released.
    StopWork(rxBrain);
    ZT_Social_Neighbours_Local::s_xSocialSearches.StopRoute(rxBrain);
}

int ZT_Social_Neighbours::FindPathTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // No movement behaviour reads as 0, a failed search, so a caller polling the status does not
    // wait for a result that cannot come.
    return pxMove ? pxMove->AsynchFindPathTo(rxTo, true) : 0;
}

int ZT_Social_Neighbours::GetSearchStatus(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetSearchStatus() : 0;
}

float ZT_Social_Neighbours::GetPathLength(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetPathLength(true) : 0.0f;
}

float ZT_Social_Neighbours::GetPathRemainingLength(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // Zero also stands for having no movement behaviour, so a short remaining length alone does
    // not prove arrival; HasMovement tells the cases apart.
    return pxMove ? pxMove->GetPathRemainingLength() : 0.0f;
}

bool ZT_Social_Neighbours::StartWalk(Kovo_Project_Brain& rxBrain, Walk const& rxWalk)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    // A zero vector selects the view distance: (0, 0, 0) has squared length 0 and takes the else
    // branch, while (0, 0, 1) gives 1 and becomes the stop direction. The facing is not normalised
    // here.
    if (rxWalk.xFacing.MagnitudeSqd() > 0.0f)
        pxMove->SetStopDirection(rxWalk.xFacing);
    else
        pxMove->SetStopOrientationWithViewDistance(rxWalk.fViewDistance);
    if (rxWalk.iEndStance >= 0)
        pxMove->SetEndStance(rxWalk.iEndStance);
    // Zero passes this test because it is a real speed, walking; only a negative value such as the
    // default -1 leaves the movement's own. End stance 0 is likewise applied above.
    if (rxWalk.fSpeed >= 0.0f)
        pxMove->SetSpeed(rxWalk.fSpeed);
    // Comes last so that the traversal starts with the facing, stance and speed already set.
    return pxMove->StartPathTraversal();
}

void ZT_Social_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain, bool bWithAnimation)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    if (bWithAnimation)
        pxMove->StopPathTraversalWithAnim();
    else
        pxMove->StopPathTraversal();
}

bool ZT_Social_Neighbours::IsWalking(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->GetCurrentTraverser() != nullptr;
}

bool ZT_Social_Neighbours::IsMovementFinished(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // Without a movement behaviour both this and HasMovementFailed are false, so a loop waiting
    // for either would not end; check HasMovement first.
    return pxMove && pxMove->IsFinished();
}

bool ZT_Social_Neighbours::HasMovementFailed(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->HasFailed();
}

// ---- Dead bodies: no investigation manager yet, so no soldier has a body to search ----

// The dead-body answers are the investigation manager's (ZT_Investigation_BehaviourAnswers.cpp).

// The actor brain's look position, its orientation and velocity forms, the
// aim limit and the behaviour-dressing angle and flinch.
//
// Threads: main thread (behaviours' requests, the dressing calls). The
// proxy record is read between table builds, as every main-thread reader
// does.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Kovo_Project_Brain_Look_Local
{
namespace
{
// Compared with a squared length, so the shortest usable vector is 0.001 long.
constexpr float kfNearZeroSq = 1e-6f;
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuFlattenContext = 2;

bool IsUsable(Tolva_Vector_3 const& rxVector)
{
    float const fSq = rxVector.MagnitudeSqd();
    // A NaN or infinite component makes the squared length non-finite, so such vectors are refused
    // along with near-zero ones before anything normalises them. (0.0005, 0, 0) gives 2.5e-7 and
    // is refused, while (0.01, 0, 0) gives 1e-4 and passes.
    return std::isfinite(fSq) && fSq >= kfNearZeroSq;
}

ZT_ProxyEntityData const* OwnRecord(unsigned int uOwner)
{
    return ZT_Collection_ProxyEntityTable::Get().Find(uOwner);
}

// Aiming states 1 to 3 of the actor's first equipment.
bool IsAiming(unsigned int uOwner)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The count is checked first because the aiming state is read from equipment 0.
    if (!pxActor || pxActor->GetEquipmentCount() == 0)
        return false;
    return Kovo_Project_Brain::IsAimingForLook(pxActor->GetEquipment(0).CurrentAimingState(), pxActor->GetFlags2());
}
// Whether an observer of any kind could see the target in the last vision
// frame (its vision record's frame entries).
bool AnyObserverSees(ZT_Knowledge_Vision const& rxRecord)
{
    for (unsigned int uKind = 0; uKind < 3; ++uKind)
        for (unsigned int u = 0, uCount = rxRecord.GetNumVisionData(uKind); u < uCount; ++u)
            if (ZT_Knowledge_Vision::ZT_Vision_Data const* const pxData = rxRecord.GetVisionData(uKind, u); pxData && pxData->bCanSee)
                return true;
    return false;
}
} // namespace
} // namespace Kovo_Project_Brain_Look_Local

bool Kovo_Project_BrainNeighbours::GetFirstPlayerSeenByAI(Tolva_Vector_3& rxAt) const
{
    // The read scope covers both finding a vision record and walking its entries, and ends on
    // every return path.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        // Each lookup depends on the one before, so a player without a puppet, actor or vision
        // record is passed over. The first seen player in list order wins, not the nearest.
        unsigned int const uPuppet = xIt.GetCurrent()->GetPuppetGuid();
        ZT_ServerEntity_Actor const* const pxActor = uPuppet == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_Actor::FindActor(uPuppet);
        ZT_Knowledge_Vision const* const pxRecord = pxActor ? ZT_Knowledge_Vision::Find(uPuppet) : nullptr;
        if (pxRecord && Kovo_Project_Brain_Look_Local::AnyObserverSees(*pxRecord))
        {
            rxAt = pxActor->GetPosition();
            return true;
        }
    }
    return false;
}

Tolva_Vector_3 Kovo_Project_Brain::ChooseEyePoint(ZT_ProxyEntityData const* pxRecord, bool bAiming, Tolva_Vector_3 const& rxOwnerPosition)
{
    // The fallbacks run from the owner's position without a proxy record, to the primary marker
    // while aiming, to the first active viewpoint. With no viewpoint active, the position of
    // viewpoint 0 is used all the same.
    if (!pxRecord)
        return rxOwnerPosition;
    if (bAiming)
        return pxRecord->m_xPrimaryMarkerPosition;
    ZT_ProxyEntityData::Viewpoint const* const pxViewpoints = pxRecord->m_axViewpoints;
    for (unsigned int u = 0; u < ZT_ProxyEntityData::kuNumViewpoints; ++u)
        if (pxViewpoints[u].m_bActive)
            return pxViewpoints[u].m_xPosition;
    return pxViewpoints[0].m_xPosition;
}

bool Kovo_Project_Brain::IsAimingForLook(unsigned int uAimingState, unsigned int uActorFlags2)
{
    // Binoculars are raised through the same aiming states but do not count as aiming: state 2
    // answers true without the flag and false with it.
    return uAimingState >= 1 && uAimingState <= 3 && (uActorFlags2 & ZT_StanceAndTag_Neighbours::kuFlag2Binoculars) == 0;
}

void Kovo_Project_Brain::SetLookPosition(Tolva_Vector_3 const& rxPosition, SetParams const& rxParams)
{
    using namespace Kovo_Project_Brain_Look_Local;
    unsigned int const uOwner = GetOwnerGuid();
    Tolva_Vector_3 xOwnerPosition;
    GetPosition(xOwnerPosition);
    // The direction is measured from the eye, not from the owner's position. With the eye at (0,
    // -1.6, 0), a target at (0, -1.6, 10) gives the level (0, 0, 10); measured from the origin it
    // would tilt upward.
    Tolva_Vector_3 const xEye = ChooseEyePoint(OwnRecord(uOwner), IsAiming(uOwner), xOwnerPosition);
    // A position at the eye gives no direction: SetLookDirection keeps the last.
    SetLookDirection(rxPosition - xEye, rxParams);
}

void Kovo_Project_Brain::GetOrientation(Tolva_Matrix_3x3& rxOrientation) const
{
    // The orientation follows the aim direction, not the look direction, so a look request without
    // override does not show here until the aim direction changes too.
    Tolva_Maths::OrientationFromDirection(rxOrientation, m_xAimDirection);
}

void Kovo_Project_Brain::SetOrientation(Tolva_Matrix_3x3 const& rxOrientation, SetParams const& rxParams)
{
    using namespace Kovo_Project_Brain_Look_Local;
    if (rxParams.m_uContext != kuFlattenContext)
    {
        Kovo_Brain::SetOrientation(rxOrientation, rxParams);
        return;
    }
    // Column 2 is the forward axis. Dropping its y keeps the heading and removes the pitch: (0.6,
    // -0.8, 0) becomes (0.6, 0, 0), and the rebuilt matrix stands upright.
    Tolva_Vector_3 xForward = rxOrientation.GetColumn(2);
    xForward.y = 0.0f;
    // A forward straight up or down has no heading to keep.
    if (!IsUsable(xForward))
        return;
    Tolva_Matrix_3x3 xUpright;
    Tolva_Maths::OrientationFromDirection(xUpright, xForward);
    Kovo_Brain::SetOrientation(xUpright, rxParams);
}

void Kovo_Project_Brain::SetOrientation(Tolva_Vector_3 const& rxDirection, SetParams const& rxParams)
{
    using namespace Kovo_Project_Brain_Look_Local;
    // An override skips the priority test. Without one, the request's context has to outrank the
    // context of the look already held.
    if (!rxParams.m_bOverride && !IsPosAndOriContextHigherPriority(GetLookContext(), rxParams.m_uContext))
        return;
    if (!IsUsable(rxDirection))
        return;
    m_xLookDirection = rxDirection.GetNormalised();
    // An override also snaps the aim, so GetOrientation turns at once; otherwise the new look
    // leaves the aim as it was.
    if (rxParams.m_bOverride)
        m_xAimDirection = m_xLookDirection;
    // The context is stored only once a direction has been accepted, so a refused or unusable
    // request cannot raise the bar for later ones.
    SetLookContext(rxParams.m_uContext);
}

void Kovo_Project_Brain::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFlag)
{
    Kovo_Brain::TeleportTo(rxPosition, rxOrientation, bFlag);
    // Look and aim both take the new forward, otherwise GetOrientation would still answer with the
    // direction held before the teleport. An unusable forward leaves both as they were.
    Tolva_Vector_3 const xForward = rxOrientation.GetColumn(2);
    if (Kovo_Project_Brain_Look_Local::IsUsable(xForward))
        m_xLookDirection = m_xAimDirection = xForward.GetNormalised();
}

void Kovo_Project_Brain::ResetOrientationToActorOrientation()
{
    Tolva_Matrix_3x3 xActor;
    // The base brain's orientation is the fallback for an owner whose actor cannot be found.
    Kovo_Brain::GetOrientation(xActor);
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid()))
        xActor = pxActor->GetOrientation();
    // The qualified call goes past this class's flattening, so the actor's pitch is kept even in
    // context 2. The override forces the change while handing back the context already held.
    Kovo_Brain::SetOrientation(xActor, SetParams{true, GetPosAndOriContext()});
    Tolva_Vector_3 const xForward = xActor.GetColumn(2);
    if (Kovo_Project_Brain_Look_Local::IsUsable(xForward))
        m_xLookDirection = m_xAimDirection = xForward.GetNormalised();
}

void Kovo_Project_Brain::GetVelocity(Tolva_Vector_3& rxVelocity) const
{
    Tolva_Vector_3 xAnimation;
    if (!GetAnimVelocity(xAnimation))
    {
        rxVelocity = {};
        return;
    }
    // The animation velocity is relative to the actor, so it is turned by the aim orientation: (0,
    // 0, 2) with the aim along +x becomes (2, 0, 0). Without an animation velocity the result is
    // zero.
    Tolva_Matrix_3x3 xOrientation;
    GetOrientation(xOrientation);
    rxVelocity = xOrientation.Transform(xAnimation);
}

void Kovo_Project_Brain::SetVelocity(Tolva_Vector_3 const& rxVelocity, SetParams const& rxParams)
{
    using namespace Kovo_Project_Brain_Look_Local;
    // A near-zero velocity is ignored, not taken as a request to stop, and it leaves the stored
    // context alone.
    if (!IsUsable(rxVelocity))
        return;
    // Velocity has its own context, so a strong look request does not block a movement request.
    if (!rxParams.m_bOverride && !IsPosAndOriContextHigherPriority(m_uVelocityContext, rxParams.m_uContext))
        return;
    m_uVelocityContext = rxParams.m_uContext;
    if (rxParams.m_bOverride)
        ForceMovementDirection(rxVelocity);
    else
        SetMovementDirection(rxVelocity);
}

void Kovo_Project_Brain::ForceVelocity(Tolva_Vector_3 const& rxVelocity)
{
    // Goes straight to the owner, past the context priorities and the movement direction. Without
    // an owner interface nothing happens.
    if (Kovo_Brain_OwnerInterface* const pxOwner = GetOwnerInterface())
        pxOwner->SetVelocity(rxVelocity, Tolva_Vector_3{});
}

bool Kovo_Project_Brain::HaveHitMaxAimingAngle(Tolva_Matrix_3x3 const& rxEyes, Tolva_Vector_3 const& rxLookDirection)
{
    // The flat length over the full length is the cosine of the view's pitch, so this limit is
    // about 49 degrees. A view of (0, -0.8, 0.6) gives 0.6 and counts as steep; (0, -0.6, 0.8)
    // gives 0.8 and does not.
    constexpr float kfSteepPitch = 0.656059f;
    Tolva_Vector_3 const xView = rxEyes.GetColumn(2);
    Tolva_Vector_3 xViewFlat(xView.x, 0.0f, xView.z);
    Tolva_Vector_3 xLookFlat(rxLookDirection.x, 0.0f, rxLookDirection.z);
    float const fViewLength = xView.Magnitude();
    float const fFlatLength = xViewFlat.Magnitude();
    // The comparisons are negated so that NaN lengths are refused too, and the flat vectors can
    // then be normalised without dividing by zero.
    if (!(fViewLength > 0.0f) || !(fFlatLength > 0.0f) || !Kovo_Project_Brain_Look_Local::IsUsable(xLookFlat))
        return false;
    // The world's up is -y.
    bool const bUpward = xView.y < 0.0f;
    if (!(fFlatLength / fViewLength < kfSteepPitch) || !bUpward)
        return false;
    // The dot product is the cosine between the two headings, so the limit counts as hit while the
    // look still points roughly where the eyes do.
    return xViewFlat.GetNormalised().Dot(xLookFlat.GetNormalised()) >= GetAcceptableAimOffset();
}

bool Kovo_Project_Brain::HaveHitMaxAimingAngle() const
{
    ZT_ProxyEntityData const* const pxRecord = Kovo_Project_Brain_Look_Local::OwnRecord(GetOwnerGuid());
    // Viewpoint 0 is read whether or not it is active, and it is compared with the look direction,
    // not the aim. Without a proxy record the answer is false.
    return pxRecord && HaveHitMaxAimingAngle(pxRecord->m_axViewpoints[0].m_xOrientation, m_xLookDirection);
}

float Kovo_Project_Brain::SignedHorizontalAngle(Tolva_Vector_3 const& rxFacing, Tolva_Vector_3 const& rxDirection)
{
    // Headings are measured from +z towards +x and ignore y. A vector with no horizontal part
    // gives heading 0, the same as +z.
    float const fFacing = std::atan2(rxFacing.x, rxFacing.z);
    float const fDirection = std::atan2(rxDirection.x, rxDirection.z);
    if (!std::isfinite(fFacing) || !std::isfinite(fDirection))
        return 0.0f;
    constexpr float kfPi = 3.14159265f;
    // Wraps the difference to the shorter way round: facing 170 degrees with a direction of -170
    // gives -340, which becomes 20.
    float fAngle = std::remainder(fDirection - fFacing, 2.0f * kfPi);
    // The remainder can land on exactly plus pi, which is folded to minus pi so that straight
    // behind has one value.
    if (fAngle >= kfPi)
        fAngle -= 2.0f * kfPi;
    return fAngle;
}

void Kovo_Project_Brain::SetSequenceSpecificData()
{
    // Without its actor there is no facing to measure from: angle 0.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    if (!pxActor)
    {
        SetAndSendAIBehaviourDressingAngleToClient(0.0f);
        return;
    }
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    Tolva_Vector_3 xAt;
    // Sources are tried in a fixed order and the first to answer wins: the investigation, a player
    // seen by any AI, the best threat, then the last sound heard.
    bool bFound = rxNeighbours.GetInvestigationPosition(uOwner, xAt) || rxNeighbours.GetFirstPlayerSeenByAI(xAt);
    // The threat's guid is checked before its position is taken, so a brain without a threat moves
    // on to the sound.
    if (!bFound && GetBestThreatGuid(false) != Kovo_Project_Brain_Look_Local::kuNoGuid)
    {
        xAt = GetBestThreatPosition(false);
        bFound = true;
    }
    if (!bFound)
        bFound = rxNeighbours.GetLastHeardSoundPosition(uOwner, xAt);
    float const fAngle = bFound ? SignedHorizontalAngle(pxActor->GetOrientation().GetColumn(2), xAt - pxActor->GetPosition()) : 0.0f;
    SetAndSendAIBehaviourDressingAngleToClient(fAngle);
}

void Kovo_Project_Brain::PlayAnimSequence(unsigned int uSequenceHash, int iOption)
{
    m_uLastAnimSequence = uSequenceHash;
    // The knowledge overrides go in before the base class starts the sequence, so they are in
    // place from its start.
    if (m_pxKnowledge)
        m_pxKnowledge->SetKnowledgeOverrides(uSequenceHash);
    Kovo_Brain::PlayAnimSequence(uSequenceHash, iOption);
}

void Kovo_Project_Brain::StopAnimSequence()
{
    // The overrides are cleared before SetSequenceSpecificData asks for the best threat, and the
    // new angle is sent before the base class stops the sequence. The last sequence hash is kept.
    if (m_pxKnowledge)
        m_pxKnowledge->ClearKnowledgeOverrides();
    SetSequenceSpecificData();
    Kovo_Brain::StopAnimSequence();
}

bool Kovo_Project_Brain::SetAndSendAIBehaviourDressingAngleToClient(float fAngle)
{
    // A non-finite angle is stored and sent as 0.
    m_fDressingAngle = std::isfinite(fAngle) ? fAngle : 0.0f;
    // The queued kind's four bytes: the angle.
    void* const pPayload = ::operator new(sizeof(float), std::nothrow);
    // If the allocation fails the brain still holds the new angle, and false tells the caller that
    // the client was not sent it.
    if (!pPayload)
        return false;
    std::memcpy(pPayload, &m_fDressingAngle, sizeof(float));
    unsigned int const uOwner = GetOwnerGuid();
    // The payload travels with the message; this method neither frees it nor touches it after the
    // call. The owner is given as both guids.
    return Kovo_Brain_StorageSystem::QueueMessage(kuMessageDressingAngle, uOwner, uOwner, 0u, false, pPayload);
}

bool Kovo_Project_Brain::ShouldFlinch(FlinchFacts const& rxFacts, Tolva_Vector_3 const& rxSource, Tolva_Vector_3 const& rxDirection,
                                      float& rfAngle)
{
    // Works from the gathered facts alone, without looking up the actor or changing state, so the
    // rule can be tried with made-up values.
    if (rxFacts.bBlocked || rxFacts.bMovingOffState1 || rxFacts.bPlaysStopSequence)
        return false;
    float const fDistanceSq = (rxSource - rxFacts.xPosition).MagnitudeSqd();
    // Squared distances avoid a root. The range itself is included, and the negated test refuses a
    // NaN distance.
    if (!(fDistanceSq <= kfFlinchRange * kfFlinchRange))
        return false;
    // rfAngle is written only when the flinch goes ahead.
    rfAngle = SignedHorizontalAngle(rxFacts.xFacing, rxDirection);
    return true;
}

bool Kovo_Project_Brain::AttemptBehaviourDressingFlinchReaction(Tolva_Vector_3 const& rxSource, Tolva_Vector_3 const& rxDirection)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    if (!pxActor)
        return false;
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    FlinchFacts xFacts;
    // Being carried, carrying a body, already flinching, having no health left or standing on a
    // ladder each block the reaction.
    xFacts.bBlocked = pxActor->GetCarrierGuid() != Kovo_Project_Brain_Look_Local::kuNoGuid ||
                      pxActor->GetCarriedBodyGuid() != Kovo_Project_Brain_Look_Local::kuNoGuid || rxNeighbours.IsFlinching(uOwner) ||
                      !(pxActor->GetHealth() > 0.0f) || pxActor->IsOnLadder();
    // Walking a path other than while its start sequence plays (the
    // standard traverser's state 1), or stopping with the stop sequence.
    if (ZT_Behaviour_Movement const* const pxMovement = GetMovementBehaviour())
        xFacts.bMovingOffState1 = pxMovement->IsTraversing() && pxMovement->GetStandardUpdateState() != 1;
    // A stop sequence that has not finished counts as still playing.
    xFacts.bPlaysStopSequence = !AnimSequenceIsFinished(kuStopSequence);
    xFacts.xPosition = pxActor->GetPosition();
    xFacts.xFacing = pxActor->GetOrientation().GetColumn(2);
    float fAngle = 0.0f;
    if (!ShouldFlinch(xFacts, rxSource, rxDirection, fAngle))
        return false;
    // A soldier flinching at its cover point is threatened there.
    if (m_pxCoverPeek->IsAtCoverpoint())
        m_pxCoverPeek->SetIsUnderThreat();
    // The result is the animation's own, so false can also mean that it did not play. The cover
    // behaviour has been told of the threat by then and keeps it either way.
    return pxActor->PlayAIBehaviourDressingAnimation(kiFlinchDressing, fAngle, false);
}

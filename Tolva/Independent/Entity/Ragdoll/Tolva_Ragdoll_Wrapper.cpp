/*
 * Ties each physics ragdoll to an entity guid through a fixed table of wrappers shared by the
 * whole class. Create first retires wrappers to stay within the budgets, then the constructor
 * takes a slot and makes the ragdoll, and Update copies the pose to the client entity and runs the
 * rest and fade timers. Both a finished fade and an immediate retirement end in Destroy, whose
 * delete gives back the ragdoll and the slot. The choice of whom to retire rests on visibility
 * flags that are refreshed during the same pass.
 */
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <array>

namespace Tolva_Ragdoll_Wrapper_Local
{
namespace
{
// A positive occlusion answer holds for 15 to 25 frames, so that wrappers
// tested in the same frame do not all test again in the same later frame.
constexpr uint32_t kuVisibilityFramesMin = 15;
// The remainder of a division by 11 is 0 to 10, which added to 15 gives the 15 to 25 frames.
constexpr uint32_t kuVisibilityFramesSpread = 11;
constexpr float kfMissingAge = 1e30f;

// The age rule of IsBetterToRemoveThan compares these; a missing ragdoll is
// the oldest there is.
float AgeOf(int iHandle)
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle);
    return pxRagdoll ? pxRagdoll->GetAge() : kfMissingAge;
}
} // namespace
} // namespace Tolva_Ragdoll_Wrapper_Local

Tolva_Ragdoll_Wrapper* Tolva_Ragdoll_Wrapper::s_apxHandlers[kiMaxWrappers] = {};
// An entry of -1 marks a free slot; lookups reject negative identifiers, so a free slot can never
// match.
int Tolva_Ragdoll_Wrapper::s_aiHandlerIDs[kiMaxWrappers] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int Tolva_Ragdoll_Wrapper::s_iNextHandlerID = 0;
// A permutation of all slot numbers at all times: used ones in front, free ones behind. Entries
// are only swapped, never overwritten, outside Test_Reset; a lost or doubled number would leak a
// slot or share it between two wrappers.
int Tolva_Ragdoll_Wrapper::s_aiSlotList[kiMaxWrappers] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
    60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
int Tolva_Ragdoll_Wrapper::s_iUsedSlots = 0;

int Tolva_Ragdoll_Wrapper::Create(uint32_t uEntityGuid, uint32_t uGuidToKeep, int iPriority,
                                  Tolva_Physics_Ragdoll_Description const& rxDescription, Tolva_Animation* pxAnimation,
                                  Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                  Tolva_Vector_3 const& rxImpulseForAll, Tolva_Vector_3 const& rxImpulse,
                                  Tolva_Vector_3 const& rxImpulsePoint, float fBlendTime, bool bProtected,
                                  bool bAttachment)
{
    bool bRoomMade = true;
    const unsigned int uActive = Tolva_Physics_Ragdoll_System::GetNumberOfActiveRagdolls();
    if (uActive >= kuMaxActiveRagdolls)
    {
        // Leaves 79 active at most, so the new ragdoll fits as the 80th: with 80 active one is
        // removed, with 82 three are.
        for (unsigned int u = 0; u < uActive - (kuMaxActiveRagdolls - 1); ++u)
        {
            bRoomMade = RemoveMostObsoleteRagdoll(true, true, uGuidToKeep);
            if (!bRoomMade)
                break;
        }
    }
    // Sleeping ragdolls hold slots too, so this pass may choose any wrapper and destroys it at
    // once, since a fading one would still occupy its slot.
    while (s_iUsedSlots >= kiMaxWrappers)
    {
        bRoomMade = RemoveMostObsoleteRagdoll(true, false, uGuidToKeep);
        if (!bRoomMade)
            break;
    }
    // Counted after the removals above, which may already have lowered it. With 72 not fading,
    // three passes run and the count ends at 69, leaving room for the new one. These passes only
    // start fades, so the wrappers stay in the table until Update finishes them.
    int iNotFading = s_iUsedSlots - GetNumberOfFadingRagdolls();
    if (iNotFading >= kiMaxNotFading)
    {
        for (; iNotFading >= kiMaxNotFading; --iNotFading)
            if (!RemoveMostObsoleteRagdoll(false, false, uGuidToKeep))
                return -1;
    }
    else if (!bRoomMade)
        return -1;

    Tolva_Ragdoll_Wrapper* const pxWrapper = new Tolva_Ragdoll_Wrapper(
        uEntityGuid, iPriority, rxDescription, pxAnimation, rxPosition, rxOrientation, fBlendTime, bProtected, bAttachment);
    Tolva_Physics_Ragdoll* const pxRagdoll = pxWrapper->GetPhysicsRagdollPointer();
    // Covers both a full table and a ragdoll that could not be made. The delete returns any slot
    // taken, and the entity survives because the constructor sets neither of the destroy flags.
    if (pxWrapper->m_iSlot < 0 || !pxRagdoll)
    {
        delete pxWrapper;
        return -1;
    }
    const Tolva_Vector_3 xZero;
    if (!(rxImpulseForAll == xZero))
        pxRagdoll->ApplyImpulseToAll(Tolva_AVector3(rxImpulseForAll), false);
    // A zero vector means no impulse. The local impulse needs both its strength and its point to
    // be non-zero.
    if (!(rxImpulse == xZero) && !(rxImpulsePoint == xZero))
        pxRagdoll->ApplyImpulseToNearbyNodes(Tolva_AVector3(rxImpulsePoint), Tolva_AVector3(rxImpulse));
    return pxWrapper->m_iIdentifier;
}

Tolva_Ragdoll_Wrapper::Tolva_Ragdoll_Wrapper(uint32_t uEntityGuid, int iPriority,
                                             Tolva_Physics_Ragdoll_Description const& rxDescription,
                                             Tolva_Animation* pxAnimation, Tolva_Vector_3 const& rxPosition,
                                             Tolva_Matrix_3x3 const& rxOrientation, float fBlendTime, bool bProtected,
                                             bool bAttachment)
    : m_iPriority(iPriority), m_uEntityGuid(uEntityGuid)
{
    if (s_iUsedSlots >= kiMaxWrappers)
        return;
    // The entry just past the used ones is the first free slot; raising the count moves it into
    // the used part. With 3 in use, entry 3 is taken and the count becomes 4.
    m_iSlot = s_aiSlotList[s_iUsedSlots++];
    m_iIdentifier = s_iNextHandlerID;
    // Identifiers are never reused, and -1 means none: a counter that wraps
    // past the top starts again at 0 instead of handing out negatives.
    s_iNextHandlerID = static_cast<int>(static_cast<unsigned int>(s_iNextHandlerID) + 1u);
    if (s_iNextHandlerID < 0)
        s_iNextHandlerID = 0;
    // The pointer has to be in place as soon as the slot counts as used, because the walks over
    // used slots dereference it without a null test.
    s_apxHandlers[m_iSlot] = this;
    s_aiHandlerIDs[m_iSlot] = m_iIdentifier;
    m_iRagdollHandle = Tolva_Physics_Ragdoll_System::CreateRagdoll(rxDescription, pxAnimation, rxPosition,
                                                                   rxOrientation, fBlendTime, bAttachment);
    m_ucFlags = bProtected ? (kucFlagRunTimers | kucFlagProtected) : kucFlagRunTimers;
}

// Order matters here: ragdoll first, then the slot, and the entities last, when the table no
// longer knows this wrapper. The entity calls need only the guid, which is still valid.
Tolva_Ragdoll_Wrapper::~Tolva_Ragdoll_Wrapper()
{
    if (m_iRagdollHandle != -1)
        Tolva_Physics_Ragdoll_System::DestroyRagdoll(m_iRagdollHandle);
    m_iRagdollHandle = -1;
    if (m_iSlot >= 0)
    {
        s_apxHandlers[m_iSlot] = nullptr;
        s_aiHandlerIDs[m_iSlot] = -1;
        for (int i = 0; i < s_iUsedSlots; ++i)
            if (s_aiSlotList[i] == m_iSlot)
            {
                // Swapping with the last used entry keeps the used part packed without shifting.
                // With list 0, 1, 2 all in use, freeing slot 0 gives 2, 1, 0 with two in use, and
                // slot 0 is the next one handed out. The order of the list is therefore not the
                // order of creation.
                std::swap(s_aiSlotList[i], s_aiSlotList[s_iUsedSlots - 1]);
                --s_iUsedSlots;
                break;
            }
    }
    if (m_ucFlags & kucFlagDestroyServerEntity)
        SetServerEntityAsDestroyed();
    if (m_ucFlags & kucFlagDestroyClientEntity)
        SetClientEntityAsDestroyed();
}

void Tolva_Ragdoll_Wrapper::Destroy(int iIdentifier, bool bKeepEntityFlags)
{
    Tolva_Ragdoll_Wrapper* const pxWrapper = GetRagdollWrapper(iIdentifier);
    if (!pxWrapper)
        return;
    // The destructor acts on these two flags, so clearing them first is what spares the entities.
    // Update and the retirement pass keep them, letting an entity go together with its ragdoll.
    if (!bKeepEntityFlags)
        pxWrapper->m_ucFlags &= static_cast<uint8_t>(~(kucFlagDestroyServerEntity | kucFlagDestroyClientEntity));
    delete pxWrapper;
}

Tolva_Ragdoll_Wrapper* Tolva_Ragdoll_Wrapper::GetRagdollWrapper(int iIdentifier)
{
    if (iIdentifier < 0)
        return nullptr;
    for (int i = 0; i < s_iUsedSlots; ++i)
    {
        const int iSlot = s_aiSlotList[i];
        if (s_aiHandlerIDs[iSlot] == iIdentifier)
            return s_apxHandlers[iSlot];
    }
    return nullptr;
}

int Tolva_Ragdoll_Wrapper::GetNumberOfFadingRagdolls()
{
    int iFading = 0;
    for (int i = 0; i < s_iUsedSlots; ++i)
        if (s_apxHandlers[s_aiSlotList[i]]->IsFadingOut())
            ++iFading;
    return iFading;
}

// One walk refreshes the visibility flags and keeps the best candidate so far; removal waits until
// the walk is over, because deleting a wrapper reorders the slot list. On a full tie the first one
// met stays, which is the one nearer the end of the list.
bool Tolva_Ragdoll_Wrapper::RemoveMostObsoleteRagdoll(bool bDestroyNow, bool bOnlyActive, uint32_t uGuidToKeep)
{
    if (s_iUsedSlots == 0)
        return false;
    // Each visibility test makes a camera current; the pass hands back the
    // camera that was current when it began, or the frame would go on
    // drawing through whichever camera was tried last.
    const unsigned int uCameraBefore = Tolva_Camera::GetCameraIndex();
    const int iCameras = Tolva_Camera::GetNumberOfCameras();
    Tolva_Ragdoll_Wrapper* pxCandidate = nullptr;
    for (int i = s_iUsedSlots; i-- > 0;)
    {
        Tolva_Ragdoll_Wrapper* const pxWrapper = s_apxHandlers[s_aiSlotList[i]];
        // A wrapper without an entity guid also counts as destroyed here, so it is never chosen.
        if (pxWrapper->IsClientEntityDestroyed() || (bOnlyActive && !pxWrapper->IsActive()))
            continue;
        // Flags from an earlier pass are stale, so they start clear and are set again by the first
        // active camera that sees the ragdoll.
        pxWrapper->m_ucFlags &= static_cast<uint8_t>(~(kucFlagVisible | kucFlagInFrustum));
        for (int iCamera = 0; iCamera < iCameras && iCamera < int(Tolva_Camera::kuMaxCameras); ++iCamera)
        {
            Tolva_Camera::SelectCamera(static_cast<unsigned int>(iCamera));
            if (Tolva_Camera::GetCurrentCamera().m_bActive && pxWrapper->IsVisibleFromCurrentCamera())
            {
                pxWrapper->m_ucFlags |= kucFlagVisible | kucFlagInFrustum;
                break;
            }
        }
        // Tested after the visibility update, so the spared wrapper still gets fresh flags.
        if (pxWrapper->m_uEntityGuid == uGuidToKeep && uGuidToKeep != kuNoGuid)
            continue;
        if (pxWrapper->IsBetterToRemoveThan(pxCandidate, bDestroyNow))
            pxCandidate = pxWrapper;
    }
    if (uCameraBefore != Tolva_Camera::kuNoCamera && uCameraBefore != Tolva_Camera::GetCameraIndex())
        Tolva_Camera::SelectCamera(uCameraBefore);
    if (!pxCandidate)
        return false;
    if (bDestroyNow)
        Destroy(pxCandidate->m_iIdentifier, true);
    else if (!pxCandidate->IsFadingOut())
        pxCandidate->SetAsFadingOut();
    return true;
}

void Tolva_Ragdoll_Wrapper::Test_Reset()
{
    // The destructor lowers the used count, which is what ends this loop.
    while (s_iUsedSlots > 0)
    {
        Tolva_Ragdoll_Wrapper* const pxWrapper = s_apxHandlers[s_aiSlotList[s_iUsedSlots - 1]];
        pxWrapper->m_ucFlags &= static_cast<uint8_t>(~(kucFlagDestroyServerEntity | kucFlagDestroyClientEntity));
        delete pxWrapper;
    }
    for (int i = 0; i < kiMaxWrappers; ++i)
    {
        s_apxHandlers[i] = nullptr;
        s_aiHandlerIDs[i] = -1;
        s_aiSlotList[i] = i;
    }
    s_iNextHandlerID = 0;
}

// The pose is passed on even when the timers are switched off. The fade may start and take its
// first step in the same call, since the fade part follows the rest part.
void Tolva_Ragdoll_Wrapper::Update(Tolva_Animation* pxAnimation)
{
    Tolva_Physics_Ragdoll* const pxRagdoll = GetPhysicsRagdollPointer();
    if (pxRagdoll)
    {
        if (Tolva_Entity_Renderable* const pxEntity = GetClientEntity())
        {
            Tolva_Vector_3 xPosition;
            Tolva_Matrix_3x3 xOrientation;
            pxRagdoll->GetRenderingPosition(xPosition);
            pxRagdoll->GetRenderingOrientation(xOrientation);
            pxEntity->ProcessNewPositionAndOrientationData(xPosition, Tolva_Quat(xOrientation),
                                                           Tolva_Timers::GetServerAbsoluteTime());
        }
    }
    if (!(m_ucFlags & kucFlagRunTimers))
        return;
    const float fStep = Tolva_Timers::GetGameTime();
    // Activity refills the countdown, so only unbroken rest uses it up. With an allowance of 2
    // seconds and steps of 0.5, the fade starts on the fourth resting frame. A missing ragdoll is
    // not active and so counts as resting.
    if (m_fRestAllowance >= 0.0f)
    {
        if (IsActive())
            m_fRestCountdown = m_fRestAllowance;
        else if (m_fRestCountdown >= 0.0f)
        {
            m_fRestCountdown -= fStep;
            if (m_fRestCountdown <= 0.0f)
            {
                // Below zero the countdown is spent and cannot fire again until the ragdoll has
                // been active. Waking up does not stop a fade already begun.
                m_fRestCountdown = -1.0f;
                SetAsFadingOut();
            }
        }
    }
    if (!IsFadingOut())
        return;
    m_fFadeTimer -= fStep;
    // A fade of no duration ends at once (there is no alpha between).
    if (m_fFadeTimer <= 0.0f || m_fFadeDuration <= 0.0f)
    {
        m_fFadeTimer = -1.0f;
        // Deletes this wrapper: nothing of it may be touched after.
        Destroy(m_iIdentifier, true);
        return;
    }
    // Alpha falls in a straight line: with a duration of 1 second and steps of 0.25 it is 0.75,
    // 0.5, 0.25, and the fourth step deletes the wrapper.
    if (pxAnimation)
        pxAnimation->SetAlpha(m_fFadeTimer / m_fFadeDuration, true);
}

Tolva_Entity_Renderable* Tolva_Ragdoll_Wrapper::GetClientEntity() const
{
    if (m_uEntityGuid == kuNoGuid)
        return nullptr;
    // Null as well when the entity found is not a renderable one.
    return dynamic_cast<Tolva_Entity_Renderable*>(Tolva_Entity_Client::s_xList.FindEntity(m_uEntityGuid, true));
}

Tolva_Physics_Ragdoll* Tolva_Ragdoll_Wrapper::GetPhysicsRagdollPointer() const
{
    return m_iRagdollHandle == -1 ? nullptr : Tolva_Physics_Ragdoll_System::GetRagdoll(m_iRagdollHandle);
}

bool Tolva_Ragdoll_Wrapper::IsActive() const
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = GetPhysicsRagdollPointer();
    return pxRagdoll && !pxRagdoll->IsAsleep();
}

void Tolva_Ragdoll_Wrapper::Activate()
{
    if (Tolva_Physics_Ragdoll* const pxRagdoll = GetPhysicsRagdollPointer())
        pxRagdoll->WakeUp();
}

void Tolva_Ragdoll_Wrapper::Deactivate()
{
    if (Tolva_Physics_Ragdoll* const pxRagdoll = GetPhysicsRagdollPointer())
        pxRagdoll->Sleep();
}

void Tolva_Ragdoll_Wrapper::SetAsFadingOut()
{
    // A fade in progress keeps its timer; restarting it would make the body opaque again and delay
    // its removal.
    if (!IsFadingOut())
        m_fFadeTimer = m_fFadeDuration;
}

Tolva_Bounding_Box Tolva_Ragdoll_Wrapper::GetBB() const
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = GetPhysicsRagdollPointer();
    return pxRagdoll ? pxRagdoll->GetBoundingBox() : Tolva_Bounding_Box();
}

bool Tolva_Ragdoll_Wrapper::IsClientEntityDestroyed() const
{
    // While all entities are being torn down every wrapper reports true, so the retirement pass
    // finds no candidate.
    if (Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return true;
    Tolva_Entity_Client const* const pxEntity =
        m_uEntityGuid == kuNoGuid ? nullptr : Tolva_Entity_Client::s_xList.FindEntity(m_uEntityGuid, false);
    return !pxEntity || pxEntity->IsDestroyed();
}

// Asks by guaranteed message instead of touching the server entity directly; without such an
// entity, or without a message, nothing is sent.
void Tolva_Ragdoll_Wrapper::SetServerEntityAsDestroyed() const
{
    if (m_uEntityGuid == kuNoGuid || !Tolva_Entity_Server::s_xList.FindEntity(m_uEntityGuid, true))
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Entity::kusMsgDestroy, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = m_uEntityGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void Tolva_Ragdoll_Wrapper::SetClientEntityAsDestroyed() const
{
    if (m_uEntityGuid == kuNoGuid)
        return;
    if (Tolva_Entity_Client* const pxEntity = Tolva_Entity_Client::s_xList.FindEntity(m_uEntityGuid, true))
        pxEntity->SetAsDestroyed();
}

bool Tolva_Ragdoll_Wrapper::IsVisibleFromCurrentCamera()
{
    const Tolva_Bounding_Box xBox = GetBB();
    if (xBox.IsEmpty())
        return false;
    // The frustum is tested on every call, ahead of the remembered answer, so a ragdoll that
    // leaves the view is reported at once. Only the occlusion test is skipped while the answer
    // holds.
    if (Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes.IsBoxOutside(xBox.GetCentre(), xBox.GetHalfExtents()))
        return false;
    const uint32_t uFrame = Tolva_Timers::GetFrameNumber();
    if (uFrame <= m_uVisibilityValidUntil)
        return true;
    if (!Tolva_Visibility_System::IsAABBVisible(xBox, false, false))
        return false;
    using namespace Tolva_Ragdoll_Wrapper_Local;
    const uint32_t uRandom = Tolva_Random::s_xSharedGenerator.Step() >> 1;
    // At frame 100 with a remainder of 4 the answer holds through frame 119. Negative answers are
    // not stored, so a hidden ragdoll is tested again next time.
    m_uVisibilityValidUntil = uFrame + kuVisibilityFramesMin + uRandom % kuVisibilityFramesSpread;
    return true;
}

// Compares one criterion at a time, and the first difference decides: unprotected goes before
// protected, then unseen before seen, then the fade state, then lower priority, then greater age.
// An unseen ragdoll of priority 5 is thus removed before a visible one of priority 1.
bool Tolva_Ragdoll_Wrapper::IsBetterToRemoveThan(Tolva_Ragdoll_Wrapper const* pxOther, bool bDestroyNow) const
{
    if (!pxOther)
        return true;
    const auto differs = [&](uint8_t ucFlag) { return (m_ucFlags & ucFlag) != (pxOther->m_ucFlags & ucFlag); };
    if (differs(kucFlagProtected))
        return !(m_ucFlags & kucFlagProtected);
    if (differs(kucFlagVisible))
        return !(m_ucFlags & kucFlagVisible);
    if (differs(kucFlagInFrustum))
        return !(m_ucFlags & kucFlagInFrustum);
    // For immediate destruction a body already fading is the smaller loss; when a fade is to be
    // started, one not yet fading is preferred, since starting it again would change nothing.
    if (IsFadingOut() != pxOther->IsFadingOut())
        return bDestroyNow ? IsFadingOut() : !IsFadingOut();
    if (m_iPriority != pxOther->m_iPriority)
        return m_iPriority < pxOther->m_iPriority;
    using namespace Tolva_Ragdoll_Wrapper_Local;
    const float fAge = AgeOf(m_iRagdollHandle), fOtherAge = AgeOf(pxOther->m_iRagdollHandle);
    if (fAge == kfMissingAge && fOtherAge == kfMissingAge)
        return false;
    return fAge > fOtherAge;
}

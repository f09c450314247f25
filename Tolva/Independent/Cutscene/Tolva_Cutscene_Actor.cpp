/*
 * Runs one cutscene actor through its life and transfers its record. Initialise resets the pose
 * and track cursor, Update moves the cursor, samples the current track and then hands the actor to
 * the installed playback and its attachments, and Finish undoes what playback set up. Position,
 * orientation, current track and track time are the state these steps share, so each step relies
 * on the one before it. Track and attachment slots may be null, and the code tests for that before
 * using one.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor_Camera.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <cmath>

namespace Tolva_Cutscene_Actor_Local
{
namespace
{
// The target name given to a camera whose record predates stored target names, when no camera
// target actor has been read before it.
constexpr char kszDefaultTarget[] = "Camera Target";
} // namespace
} // namespace Tolva_Cutscene_Actor_Local

Tolva_Cutscene_Actor::Tolva_Cutscene_Actor(int iKind) : m_iKind(iKind)
{
    // Set here because camera records before version 13 hold no field of view, and Transfer then
    // leaves this value in place.
    if (iKind == KIND_CAMERA)
        m_fFieldOfView = Tolva_Cutscene::Project_GetDefaultInitialFOV();
}

// The attachments let go of the body before it goes.
Tolva_Cutscene_Actor::~Tolva_Cutscene_Actor()
{
    m_xAttachments.clear();
    FinishFace();
    m_pxBody.reset();
    FinishCollisionBody();
}

void Tolva_Cutscene_Actor::Initialise()
{
    // The cursor is reset first because GetNextTrack, used below, works from m_iCurrentTrack.
    m_iCurrentTrack = 0;
    m_fTrackTime = 0.0f;
    // A far-off placeholder. A hierarchy actor with a first track replaces it a few lines below;
    // other actors with tracks do so at their first Update.
    m_afPosition[0] = m_afPosition[1] = m_afPosition[2] = -1e30f;
    m_xOrientation.SetIdentity();
    // A hierarchy actor's model flag bit 1 starts it hidden.
    m_bHidden = m_iKind == KIND_HIERARCHY && (m_uHierarchyFlags & kuModelFlagStartsHidden) != 0;
    m_fAlpha = 1.0f;
    HideEntityToReplace(true);
    if (m_iKind == KIND_HIERARCHY && !m_xTracks.empty() && m_xTracks.front())
    {
        m_xTracks.front()->GetPositionFromTime(0.0f, m_afPosition, GetNextTrack());
        m_xTracks.front()->GetOrientationFromTime(0.0f, &m_xOrientation, GetNextTrack());
    }
    // Runs after the start pose is set, so playback and then the attachments begin from the pose
    // at time 0.
    Tolva_Cutscene_Playback::Get().InitialiseActor(*this);
    InitialiseAttachments();
}

// The order matters: track time, then position and orientation, then the collision body, so the
// body follows this frame's pose and not the last one. Playback and the attachments come last for
// the same reason.
void Tolva_Cutscene_Actor::Update(float fDeltaTime)
{
    // The entity stood in for may have come into being since.
    if (m_bHidePending)
        HideEntityToReplace(true);
    // An attached actor does not follow its tracks, so its placement is left to whoever attached
    // it.
    if (!m_xTracks.empty() && !m_bAttached)
    {
        // With this control flag the time is set from outside through the cursor, and Update only
        // samples the track at the time it finds.
        if (!(m_uControlFlags & kuControlExternalTrack))
            SetTrackTime(m_fTrackTime + fDeltaTime);
        if (Tolva_Cutscene_Track const* const pxTrack = m_xTracks[static_cast<size_t>(m_iCurrentTrack)].get())
            pxTrack->GetPositionFromTime(m_fTrackTime, m_afPosition, GetNextTrack());
        if (m_iKind == KIND_HIERARCHY)
            UpdateOrientation();
    }
    // Also done for an attached actor, whose body still has to follow it; an actor without tracks
    // is left out.
    if (!m_xTracks.empty())
        UpdateCollisionBody();
    Tolva_Cutscene_Playback::Get().UpdateActor(*this, fDeltaTime);
    UpdateAttachments(fDeltaTime);
}

void Tolva_Cutscene_Actor::InitialiseAttachments()
{
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment)
        {
            // The owner is set before Initialise so that the attachment can reach its actor while
            // starting.
            rxAttachment->SetActor(this);
            rxAttachment->Initialise();
        }
}

void Tolva_Cutscene_Actor::UpdateAttachments(float fDeltaTime)
{
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment)
            rxAttachment->Update(fDeltaTime);
}

void Tolva_Cutscene_Actor::Finish()
{
    // Undoes the hiding that Initialise asked for.
    HideEntityToReplace(false);
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment)
            rxAttachment->Finish();
    FinishBody();
    FinishCollisionBody();
}

Tolva_Cutscene_Attachment* Tolva_Cutscene_Actor::FindAttachment(unsigned int uIdentifier) const
{
    // Identifier 0 means no attachment, so it never matches, even if an attachment carries it.
    // With duplicates the first in the list is found.
    if (uIdentifier == 0)
        return nullptr;
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment && rxAttachment->GetIdentifier() == uIdentifier)
            return rxAttachment.get();
    return nullptr;
}

void Tolva_Cutscene_Actor::ActivateAttachment(unsigned int uIdentifier, bool bActive)
{
    if (Tolva_Cutscene_Attachment* const pxAttachment = FindAttachment(uIdentifier))
        pxAttachment->Activate(bActive);
}

void Tolva_Cutscene_Actor::SetContainerState(unsigned int uIdentifier, unsigned int uIndex, unsigned int uValue)
{
    Tolva_Cutscene_Attachment* const pxAttachment = FindAttachment(uIdentifier);
    // Other kinds of attachment, and unknown identifiers, are ignored.
    if (pxAttachment && pxAttachment->GetKind() == Tolva_Cutscene_Attachment::KIND_CONTAINER)
        pxAttachment->SetContainerState(uIndex, uValue);
}

// Lasts only until the next Update for an actor that has tracks and is not attached: the track
// then overwrites the position and, for a hierarchy actor, the orientation.
void Tolva_Cutscene_Actor::SetPlacement(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    m_afPosition[0] = rxPosition.x;
    m_afPosition[1] = rxPosition.y;
    m_afPosition[2] = rxPosition.z;
    m_xOrientation = rxOrientation;
}

// Gives the track sampling its follower; null on the last track or when the next slot is empty.
Tolva_Cutscene_Track const* Tolva_Cutscene_Actor::GetNextTrack() const
{
    size_t const uNext = static_cast<size_t>(m_iCurrentTrack) + 1;
    return uNext < m_xTracks.size() ? m_xTracks[uNext].get() : nullptr;
}

// Without tracks it returns false and leaves rxBox untouched. A hierarchy actor with an animation
// gives that animation's box; otherwise the box is the single point at the actor's position.
bool Tolva_Cutscene_Actor::GetCoarseBoundingBox(Tolva_Bounding_Box& rxBox) const
{
    if (m_xTracks.empty())
        return false;
    if (m_iKind == KIND_HIERARCHY)
        if (Tolva_Animation const* const pxAnimation = Tolva_Cutscene_Playback::Get().GetAnimation(*this))
        {
            pxAnimation->GetCoarseBoundingBox(rxBox);
            return true;
        }
    Tolva_Vector_3 const xAt(m_afPosition[0], m_afPosition[1], m_afPosition[2]);
    rxBox = Tolva_Bounding_Box(xAt, xAt);
    return true;
}

void Tolva_Cutscene_Actor::UpdateOrientation()
{
    if (m_xTracks.empty())
        return;
    if (Tolva_Cutscene_Track const* const pxTrack = m_xTracks[static_cast<size_t>(m_iCurrentTrack)].get())
        pxTrack->GetOrientationFromTime(m_fTrackTime, &m_xOrientation, GetNextTrack());
}

// Keeps the current track as the last one whose start time has been reached, which relies on
// tracks being in start order. With starts 0, 2 and 5, time 5.5 walks to track 2; a following call
// with 3 is a step back, so the search restarts at track 0 and stops at track 1. A start time
// counts as reached when it is equal, and an empty slot ends the walk.
void Tolva_Cutscene_Actor::SetTrackTime(float fTime)
{
    size_t uNext = static_cast<size_t>(m_iCurrentTrack) + 1;
    if (fTime < m_fTrackTime)
    {
        m_iCurrentTrack = 0;
        uNext = 1;
    }
    m_fTrackTime = fTime;
    while (uNext < m_xTracks.size() && m_xTracks[uNext] && !(fTime < m_xTracks[uNext]->GetStartTime()))
        m_iCurrentTrack = static_cast<int>(uNext++);
}

// Searches from the back for a track that has points and takes its last one. This is the latest
// time only while tracks and points are in time order.
float Tolva_Cutscene_Actor::GetLastPointTime() const
{
    for (auto it = m_xTracks.rbegin(); it != m_xTracks.rend(); ++it)
        if (*it && !(*it)->m_xPoints.empty())
            return (*it)->m_xPoints.back().m_fTime;
    return 0.0f;
}

unsigned int Tolva_Cutscene_Actor::GetSkinHash(unsigned int uIndex) const
{
    if (uIndex >= 2)
        return 0;
    // An override of 0 means none for that slot, so the record's own skin still shows through:
    // overrides {7, 0} replace slot 0 and leave slot 1 alone.
    if (m_bSkinOverride && m_auSkinOverrides[uIndex] != 0)
        return m_auSkinOverrides[uIndex];
    return uIndex < m_xSkins.m_uNumSkins ? m_xSkins.m_auSkinHashes[uIndex] : 0;
}

// The game's hook comes first. A camera target is made whatever bActorSwitch says, but a camera or
// hierarchy actor with the switch set can come only from the game, so the result is null when the
// hook declines.
Tolva_Cutscene_Actor* Tolva_Cutscene_Actor::AllocateActor(int iKind, bool bActorSwitch, Tolva_Cutscene* pxCutscene)
{
    if (Tolva_Cutscene_Actor* const pxGame = Project_AllocateActor(iKind, bActorSwitch, pxCutscene))
        return pxGame;
    if (iKind == KIND_CAMERA && !bActorSwitch)
        return new Tolva_ClientCutscene_Actor_Camera();
    if (iKind == KIND_CAMERA_TARGET || (iKind == KIND_HIERARCHY && !bActorSwitch))
        return new Tolva_Cutscene_Actor(iKind);
    return nullptr;
}

template <class A>
bool Tolva_Cutscene_Actor::Transfer(A& a, int v, Tolva_Cutscene const& rxCutscene)
{
    a.S(m_xName);
    if (v >= 5)
        a.V(m_uWord1);
    if (v >= 14)
        a.V(m_uWord2);
    if (v >= 12)
        a.V(m_uControlFlags);
    if (v >= 20)
        a.Skip(4);
    if (v >= 33)
        a.SkipString();
    if (m_iKind == KIND_CAMERA)
    {
        if (v >= 12)
            a.S(m_xTargetName);
        else if constexpr (A::kbReading)
        {
            m_xTargetName = Tolva_Cutscene_Actor_Local::kszDefaultTarget;
            // Only actors already in the cutscene can be found, so the result depends on actor
            // order; the first camera target wins.
            for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxOther : rxCutscene.m_xActors)
                if (rxOther && rxOther.get() != this && rxOther->m_iKind == KIND_CAMERA_TARGET)
                {
                    m_xTargetName = rxOther->m_xName;
                    break;
                }
        }
        if (v >= 13)
        {
            a.V(m_fFieldOfView);
            if constexpr (A::kbReading)
                if (v <= 22)
                    m_fFieldOfView = Tolva_Cutscene::ConvertHorizontalToVerticalFOV(m_fFieldOfView, Tolva_Cutscene::kfWidescreenAspect);
        }
        if (v >= 15)
            Tolva_Cutscene_TransferNested(a, m_xShake);
        if (v >= 17)
            m_xWords.Transfer(a, 3);
        // The version 30 block sits ahead of the version 22 one in the record. Sorting these tests
        // by version would misread every newer camera.
        if (v >= 30)
            m_xWords.Transfer(a, 3);
        if (v >= 22)
            m_xWords.Transfer(a, 2);
        if (v >= 27)
            m_xWords.Transfer(a);
        if (v >= 31)
            m_xWords.Transfer(a);
        if (v >= 32)
        {
            bool bDropped = false;
            a.B(bDropped);
        }
    }
    else if (m_iKind == KIND_HIERARCHY)
    {
        // Version 18 gives the single form, 19 to 34 the index form, and 35 onwards the hash form.
        Tolva_Cutscene_SkinReferences::FORM const eForm = v >= 35   ? Tolva_Cutscene_SkinReferences::FORM_HASH
                                                          : v >= 19 ? Tolva_Cutscene_SkinReferences::FORM_INDEX
                                                                    : Tolva_Cutscene_SkinReferences::FORM_SINGLE;
        m_xSkins.Transfer(a, eForm, rxCutscene);
        a.V(m_iValue);
        a.V(m_fValue);
        int iAttachments = static_cast<int>(m_xAttachments.size());
        a.V(iAttachments);
        // Tested before the resize, so a damaged count cannot allocate. The resize only makes
        // empty slots, which is why loops over the attachments check for null.
        if (!a.Ok() || iAttachments < 0 || iAttachments > kiMaxAttachments)
            return false;
        if constexpr (A::kbReading)
            m_xAttachments.resize(static_cast<unsigned int>(iAttachments));
        a.V(m_uHierarchyFlags);
        if (v >= 11 && v <= 24)
            a.Skip(4);
        if (v >= 18)
            a.V(m_uIKTemplate);
        if (v >= 21)
            a.V(m_uFacialAnimation);
        if (v >= 34)
            a.V(m_iCollisionProxy);
        if constexpr (A::kbReading)
            if (v <= 25 && (m_uHierarchyFlags & 1u))
                m_uHierarchyFlags |= 1u << 5;
    }
    return a.Ok();
}

bool Tolva_Cutscene_Actor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene)
{
    // The lambda is generic so that this call and the one in WriteToChunkStream can run the same
    // Transfer with their own transfer types.
    return m_xWords.ReadRecord(rxStream, [&](auto& a) { return Transfer(a, iVersion, rxCutscene); });
}

void Tolva_Cutscene_Actor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene)
{
    // Writes under kiVersion, whatever version the actor was read with.
    m_xWords.WriteRecord(rxStream, [&](auto& a) { return Transfer(a, kiVersion, rxCutscene); });
}

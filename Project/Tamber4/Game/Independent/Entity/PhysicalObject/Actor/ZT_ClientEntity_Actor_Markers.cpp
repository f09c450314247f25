// The client actor's marker step: the eyes, chest and tag marker positions
// read from the skeleton's markers every threaded update and after a
// teleport; the readers (vision's viewpoint, the stand-nearby search, aim
// points, sounds) take the stored values. And the places the server half
// reads of its client: the resting chest marker, and the root attachment
// an attached actor takes its place from (the attachment of the parent's
// animation that carries the client's animation, where it holds it, read
// when the client half sets its facts aside).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_ClientEntity_Actor_Markers_Local
{
namespace
{
constexpr unsigned int kuActorEyesMarker = 0x002FBC62u;
constexpr unsigned int kuActorChestMarker = 0xE5A85D03u;
constexpr unsigned int kuActorTagMarker = 0x0BCAF07Fu;
// The marker a dead body's resting pose takes its chest axis from.
constexpr unsigned int kuRestingChestMarker = 0x888689A5u;

// The actor's pose, read once on first use.
struct PoseOnce
{
    ZT_ClientEntity_Actor const& rxActor;
    bool bRead = false;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    void Read()
    {
        if (bRead)
            return;
        xOrientation = rxActor.GetCurrentOrientation();
        xPosition = rxActor.GetCurrentPosition();
        bRead = true;
    }
};
} // namespace
} // namespace ZT_ClientEntity_Actor_Markers_Local

void ZT_ClientActor_FrameNeighbours::UpdateMarkers(ZT_ClientEntity_Actor& rxActor) { rxActor.UpdateMarkerLocations(); }

bool ZT_ServerActor_FrameNeighbours::GetClientChestMarker(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxPosition,
                                                          Tolva_Matrix_3x3& rxOrientation)
{
    return rxClient.GetMarkerLocation(ZT_ClientEntity_Actor_Markers_Local::kuRestingChestMarker, rxPosition, rxOrientation);
}

bool ZT_ServerActor_FrameNeighbours::GetClientRootAttachment(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxPosition,
                                                            Tolva_Matrix_3x3& rxOrientation)
{
    ZT_ClientEntity_Actor::ServerFacts const& rxSetAside = rxClient.GetSetAsideServerFacts();
    if (!rxSetAside.bRootAttachment)
        return false;
    rxPosition = rxSetAside.xRootPosition;
    rxOrientation = rxSetAside.xRootOrientation;
    return true;
}

// Main thread only: reading the attachment may refresh the parent
// animation's attachment cache.
bool ZT_ServerActor_FrameNeighbours::GatherRootAttachment(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxPosition,
                                                         Tolva_Matrix_3x3& rxOrientation)
{
    Tolva_Animation const* const pxAnimation = rxClient.GetAnimation();
    Tolva_Animation const* const pxParent = pxAnimation ? pxAnimation->GetAttachedTo() : nullptr;
    if (!pxParent)
        return false;
    for (Tolva_AnimationAttachment const* pxAttachment = pxParent->GetAttachments(); pxAttachment; pxAttachment = pxAttachment->GetNext())
    {
        if (pxAttachment->GetAttachedAnimation() != pxAnimation)
            continue;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (!pxAttachment->GetWorldRelativePosition(&xPosition, &xOrientation))
            return false;
        rxPosition = xPosition;
        rxOrientation = xOrientation;
        return true;
    }
    return false;
}

// As the chest, eyes and tag steps one after the other: nothing between them
// moves the actor, so one read of its pose serves every fallback, and a tag
// without its marker is lifted as the eyes were, from the same pose.
void ZT_ClientEntity_Actor::UpdateMarkerLocations()
{
    using namespace ZT_ClientEntity_Actor_Markers_Local;
    PoseOnce xPose{*this};
    if (!GetMarkerPosition(kuActorChestMarker, m_xChestPosition))
    {
        xPose.Read();
        m_xChestPosition = ApproximateChestFrom(this, xPose.xPosition, xPose.xOrientation);
    }
    bool const bEyesMarker = GetMarkerLocation(kuActorEyesMarker, m_xEyesPosition, m_xEyesOrientation);
    if (!bEyesMarker)
    {
        xPose.Read();
        m_xEyesOrientation = xPose.xOrientation;
        m_xEyesPosition = xPose.xPosition;
        GetApproximateEyesPosition(this, m_xEyesOrientation, m_xEyesPosition);
    }
    if (GetMarkerPosition(kuActorTagMarker, m_xTagMarkerPosition))
        return;
    if (!bEyesMarker)
    {
        m_xTagMarkerPosition = m_xEyesPosition;
        return;
    }
    xPose.Read();
    m_xTagMarkerPosition = xPose.xPosition;
    GetApproximateEyesPosition(this, xPose.xOrientation, m_xTagMarkerPosition);
}

void ZT_ClientEntity_Actor::UpdateEyesMarkerLocation()
{
    using namespace ZT_ClientEntity_Actor_Markers_Local;
    if (GetMarkerLocation(kuActorEyesMarker, m_xEyesPosition, m_xEyesOrientation))
        return;
    m_xEyesOrientation = GetCurrentOrientation();
    m_xEyesPosition = GetCurrentPosition();
    GetApproximateEyesPosition(this, m_xEyesOrientation, m_xEyesPosition);
}

void ZT_ClientEntity_Actor::UpdateChestMarkerLocation()
{
    using namespace ZT_ClientEntity_Actor_Markers_Local;
    if (!GetMarkerPosition(kuActorChestMarker, m_xChestPosition))
        GetApproximateChestPosition(this, GetCurrentOrientation(), m_xChestPosition);
}

void ZT_ClientEntity_Actor::UpdateTagMarkerPosition()
{
    using namespace ZT_ClientEntity_Actor_Markers_Local;
    if (GetMarkerPosition(kuActorTagMarker, m_xTagMarkerPosition))
        return;
    m_xTagMarkerPosition = GetCurrentPosition();
    GetApproximateEyesPosition(this, GetCurrentOrientation(), m_xTagMarkerPosition);
}

// The client actor's marker step: the eyes, chest and tag marker positions
// read from the skeleton's markers every threaded update and after a
// teleport; the readers (vision's viewpoint, the stand-nearby search, aim
// points, sounds) take the stored values.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"

namespace ZT_ClientEntity_Actor_Markers_Local
{
namespace
{
constexpr unsigned int kuActorEyesMarker = 0x002FBC62u;
constexpr unsigned int kuActorChestMarker = 0xE5A85D03u;
constexpr unsigned int kuActorTagMarker = 0x0BCAF07Fu;
} // namespace
} // namespace ZT_ClientEntity_Actor_Markers_Local

void ZT_ClientActor_FrameNeighbours::UpdateMarkers(ZT_ClientEntity_Actor& rxActor)
{
    rxActor.UpdateChestMarkerLocation();
    rxActor.UpdateEyesMarkerLocation();
    rxActor.UpdateTagMarkerPosition();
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

// The ghost image neighbours' default answers from the game's own systems:
// the client actor of the guid and its animation, its client player info's
// last known position (the client update's), every player's actor position,
// the current camera's distance (scaled by its zoom factor), the animation
// system's update and render lists, the local player's cameras and the
// cutscenes holding the camera, the radar's LKP zoom and the player infos'
// actors' ghost handlers.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <cmath>

namespace ZT_Actor_GhostImage_WorldAnswersLocal
{
namespace
{
// The guid that stands for "no entity". FindActor and PlayerInfoOf test for it before they look
// anything up, so a guid of 999 reads as no actor or no player info.
constexpr unsigned int kuGhostNoGuid = 999;

ZT_ClientEntity_Actor* FindActor(unsigned int uActorGuid) { return uActorGuid == kuGhostNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uActorGuid); }

// Gives the animation only when it has a skin, and null otherwise, so CopyPose needs a single test
// before it copies.
Tolva_Animation* SkinnedAnimation(ZT_ClientEntity_Actor const& rxActor)
{
    Tolva_Animation* const pxAnimation = rxActor.GetAnimation();
    return pxAnimation && pxAnimation->GetSkin() ? pxAnimation : nullptr;
}

ZT_ClientEntity_PlayerInfo const* PlayerInfoOf(ZT_ClientEntity_Actor const& rxActor)
{
    unsigned int const uInfo = rxActor.GetPlayerInfoGuid();
    return uInfo == kuGhostNoGuid ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfo, true);
}
} // namespace
} // namespace ZT_Actor_GhostImage_WorldAnswersLocal

namespace ZT_GhostWorld = ZT_Actor_GhostImage_WorldAnswersLocal;

void ZT_Actor_GhostImage_Neighbours::GetActor(unsigned int uActorGuid, Actor& rxActor)
{
    // Cleared before the lookup, so a guid without an actor gives bExists false and a hash of 0
    // instead of values left from an earlier call with the same struct.
    rxActor = Actor();
    ZT_ClientEntity_Actor const* const pxActor = ZT_GhostWorld::FindActor(uActorGuid);
    if (!pxActor)
        return;
    rxActor.bExists = true;
    rxActor.bIsLocalPlayer = pxActor->IsLocalPlayer();
    Tolva_Animation const* const pxAnimation = pxActor->GetAnimation();
    rxActor.bHasSkinnedAnimation = pxAnimation && pxAnimation->GetSkin();
    // The hash is the skin's id and is read from whatever animation there is, with or without a
    // skin; bHasSkinnedAnimation is the field that tells whether a skin exists.
    rxActor.uHierarchyHash = pxAnimation ? pxAnimation->GetSkinHashID() : 0u;
}

bool ZT_Actor_GhostImage_Neighbours::GetPlayerInfo(unsigned int uActorGuid, PlayerInfo& rxInfo)
{
    // The reset is also what fills fTriangulation and fLocated: nothing below writes them, so they
    // keep their default of 0 even when the answer is true.
    rxInfo = PlayerInfo();
    ZT_ClientEntity_Actor const* const pxActor = ZT_GhostWorld::FindActor(uActorGuid);
    ZT_ClientEntity_PlayerInfo const* const pxInfo = pxActor ? ZT_GhostWorld::PlayerInfoOf(*pxActor) : nullptr;
    if (!pxInfo)
        return false;
    // The client update carries the last known position; no triangulation
    // percentage or located value of it reaches the client player info.
    rxInfo.xLastKnownPosition = pxInfo->GetLastUpdate().m_xLastKnownPosition;
    return true;
}

// The position comes from the caller and only the orientation from the actor. When the actor is
// gone the ghost is neither moved nor put on the update list.
void ZT_Actor_GhostImage_Neighbours::PlaceGhost(unsigned int uActorGuid, Tolva_Animation& rxGhost, Tolva_Vector_3 const& rxPosition)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_GhostWorld::FindActor(uActorGuid);
    if (!pxActor)
        return;
    rxGhost.SetRespectMaterialOverrides(true);
    rxGhost.SetPositionAndOrientation(rxPosition, pxActor->GetCurrentOrientation());
    Tolva_Animation_System::AddToUpdateList(&rxGhost);
}

void ZT_Actor_GhostImage_Neighbours::CopyPose(unsigned int uActorGuid, Tolva_Animation& rxGhost)
{
    // A missing actor or one without a skinned animation leaves the ghost in the pose it already
    // had.
    ZT_ClientEntity_Actor const* const pxActor = ZT_GhostWorld::FindActor(uActorGuid);
    if (Tolva_Animation const* const pxAnimation = pxActor ? ZT_GhostWorld::SkinnedAnimation(*pxActor) : nullptr)
        rxGhost.Copy(pxAnimation, true, true, false);
}

void ZT_Actor_GhostImage_Neighbours::AddToRenderList(Tolva_Animation& rxGhost) { Tolva_Animation_System::AddToRenderList(&rxGhost, 0); }

bool ZT_Actor_GhostImage_Neighbours::MayRenderGhosts()
{
    // The tests stop at the first that fails, so the bullet and melee cameras are asked about only
    // once a local player is known to exist.
    return Tolva_Render::GetNumCutscenesControllingCamera() == 0 && ZT_Game_Core::GetLocalPlayer() != nullptr &&
           !ZT_Game_Core::IsBulletCamActive() && !ZT_Game_Core::IsMeleeCamActive();
}

// The pointer handed back looks into m_xPlayerPositions, which the next call clears and refills.
// Use it at once and don't keep it, and don't let two threads call this on the same object.
unsigned int ZT_Actor_GhostImage_Neighbours::GetPlayerPositions(Tolva_Vector_3 const*& rpxPositions)
{
    m_xPlayerPositions.clear();
    // Player infos whose puppet has no actor are skipped, so the count can be lower than the
    // number of players and an index here is not a player index.
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
        if (ZT_ClientEntity_Actor const* const pxActor = ZT_GhostWorld::FindActor(xIt.GetCurrent()->GetPuppetGuid()))
            m_xPlayerPositions.push_back(pxActor->GetCurrentPosition());
    // An empty list gives null with a count of 0, so a caller must go by the count before it
    // reads.
    rpxPositions = m_xPlayerPositions.empty() ? nullptr : m_xPlayerPositions.data();
    return static_cast<unsigned int>(m_xPlayerPositions.size());
}

bool ZT_Actor_GhostImage_Neighbours::GetScaledCameraDistance(Tolva_Vector_3 const& rxPosition, float& rfDistance)
{
    // The current camera is fetched only after the index shows that there is one.
    if (Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
        return false;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // A zoomed-in camera sees the point as if it stood nearer.
    rfDistance = (rxPosition - rxCamera.m_xPosition).Magnitude() * rxCamera.m_fZoomFactor;
    // A point 8 m away with a zoom factor of 0.5 gives 4. A NaN or infinite result answers false,
    // but rfDistance has been written by then, so its value counts only when the answer is true.
    return std::isfinite(rfDistance);
}

void ZT_Actor_GhostImage_Neighbours::TriggerLKPZoomAnimation() { ZT_Actor_Radar::TriggerLKPZoomAnimation(); }

unsigned int ZT_Actor_GhostImage_Neighbours::GetPlayerGhostHandlers(ZT_Actor_GhostImageHandler const* const*& rppxHandlers)
{
    // The same reuse as in GetPlayerPositions: the list handed out earlier becomes invalid here.
    // Only pointers are kept, and the handlers still belong to their actors.
    m_xPlayerHandlers.clear();
    // A player is listed only if its puppet has an actor and that actor has a ghost image handler;
    // the others drop out without leaving a null entry.
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
        if (ZT_ClientEntity_Actor const* const pxActor = ZT_GhostWorld::FindActor(xIt.GetCurrent()->GetPuppetGuid()))
            if (ZT_Actor_GhostImageHandler const* const pxGhost =
                    ZT_ClientActor_GhostImage::Of(pxActor->GetHandler(ZT_ClientActor_HandlerKind::GhostImage)))
                m_xPlayerHandlers.push_back(pxGhost);
    rppxHandlers = m_xPlayerHandlers.empty() ? nullptr : m_xPlayerHandlers.data();
    return static_cast<unsigned int>(m_xPlayerHandlers.size());
}

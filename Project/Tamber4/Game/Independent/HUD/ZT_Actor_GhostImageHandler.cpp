/*
 * Shows a motionless copy of a player's model at that player's last known position, fading it in
 * and out with a skin effect. PostCreateInitialise builds the model and the effect, ThreadedUpdate
 * copies the pose, Update places the model and decides whether it shows, and Render submits it. It
 * appears only after the position has held for a while with no player or camera close by. Game
 * state is reached through a replaceable neighbours object, and one static pointer shared by the
 * handlers marks the partner's ghost so that the albedo hook can tint it.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_Actor_GhostImageHandler_Local
{
ZT_Actor_GhostImage_Neighbours* g_pxNeighbours = nullptr;
constexpr float kfVisibleSpeed = 8.0f;
constexpr float kfHiddenSpeed = 1.0f;
} // namespace ZT_Actor_GhostImageHandler_Local

ZT_Actor_GhostImageHandler::ZT_Actor_GhostImageHandler(unsigned int uActorGuid) : m_uActorGuid(uActorGuid), m_xMarker(uActorGuid) {}

ZT_Actor_GhostImageHandler::~ZT_Actor_GhostImageHandler()
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    // Cleared before the model is deleted, or SetAlbedoModifier would compare against a dead
    // address that a later animation could reuse. The second test leaves the pointer alone when it
    // names another handler's ghost.
    if (s_pxActiveBuddyGhostImage && s_pxActiveBuddyGhostImage == m_pxGhostAnimation)
        s_pxActiveBuddyGhostImage = nullptr;
    if (m_bHasSkinEffect)
        rxWorld.DestroySkinEffect(m_uActorGuid);
    // The effect goes before the model it covers.
    m_xProjectData.SetSkinEffect(nullptr, true);
    // Detached before the delete so that the project data does not keep a pointer to a freed
    // model.
    m_xProjectData.SetAnimation(nullptr);
    delete m_pxGhostAnimation;
    m_xMarker.ReleaseElements();
}

void ZT_Actor_GhostImageHandler::PostCreateInitialise()
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    ZT_Actor_GhostImage_Neighbours::Actor xActor;
    rxWorld.GetActor(m_uActorGuid, xActor);
    // The partner's ghost is tinted through the game core's albedo hook.
    ZT_Game_Core::SetGhostImageAlbedoModifier(&SetAlbedoModifier);
    // In survival only the local player gets a ghost; in other modes each player does. The null
    // test lets this method run again without leaking the first model. A handler left without a
    // model skips placing, pose copying and rendering.
    if (!m_pxGhostAnimation && (xActor.bIsLocalPlayer || !rxWorld.IsSurvival()))
    {
        m_pxGhostAnimation = new Tolva_Animation(xActor.uHierarchyHash);
        m_pxGhostAnimation->SetOwnerGuid(m_uActorGuid);
    }
    m_xProjectData.SetAnimation(m_pxGhostAnimation);
    if (!m_bHasSkinEffect && m_pxGhostAnimation)
        m_bHasSkinEffect = rxWorld.CreateSkinEffect(m_uActorGuid, m_xProjectData);
    m_bEnabled = rxWorld.GhostImagesEnabled();
    // Forces the first placements and pose copies even if the last known position happens to equal
    // the ghost's starting position, which would otherwise look like no movement.
    m_iForcedUpdates = 2;
}

bool ZT_Actor_GhostImageHandler::ShouldBeVisible(bool bHasInfo, float fTriangulation, float fLocated) const
{
    if (!bHasInfo || ZT_Actor_GhostImage_Neighbours::Get().IsAdversarialMP())
        return false;
    // Exact comparisons: both values must have reached their full amount, so a triangulation of
    // 99.9 still hides the ghost.
    return fTriangulation == 100.0f && fLocated == 1.0f;
}

bool ZT_Actor_GhostImageHandler::IsNearPlayer(Tolva_Vector_3 const& rxPosition) const
{
    Tolva_Vector_3 const* pxPositions = nullptr;
    unsigned int const uCount = ZT_Actor_GhostImage_Neighbours::Get().GetPlayerPositions(pxPositions);
    // Compares squared distances, which avoids a square root. A null array counts as nobody being
    // near.
    for (unsigned int u = 0; pxPositions && u < uCount; ++u)
        if ((pxPositions[u] - rxPosition).MagnitudeSqd() < kfNearPlayer * kfNearPlayer)
            return true;
    return false;
}

bool ZT_Actor_GhostImageHandler::IsNearCamera(Tolva_Vector_3 const& rxPosition) const
{
    float fDistance = 0.0f;
    return ZT_Actor_GhostImage_Neighbours::Get().GetScaledCameraDistance(rxPosition, fDistance) && fDistance < kfNearCamera;
}

// Reads m_bVisible, so Update must refresh that flag before calling this.
bool ZT_Actor_GhostImageHandler::ShouldRender(Tolva_Vector_3 const& rxPosition) const
{
    if (!m_bVisible || IsNearPlayer(rxPosition) || IsNearCamera(rxPosition))
        return false;
    return m_fTimeAtPosition > kfStillTime;
}

bool ZT_Actor_GhostImageHandler::IsSkinEffectActive() const
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    return m_bHasSkinEffect && rxWorld.GetSkinEffectState(m_uActorGuid) != 1 && !rxWorld.IsSkinEffectCovering(m_uActorGuid);
}

// m_bRendering drops at once when the ghost should go, but the model must still be submitted while
// its skin effect is active, or the fade would be cut short.
bool ZT_Actor_GhostImageHandler::CanRender() const { return m_bRendering || IsSkinEffectActive(); }

void ZT_Actor_GhostImageHandler::SetBuddyGhost() const
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    if (!rxWorld.IsCoop())
        return;
    ZT_Actor_GhostImage_Neighbours::Actor xActor;
    rxWorld.GetActor(m_uActorGuid, xActor);
    // The local player's own handler leaves the shared pointer alone, so it cannot clear the
    // partner's ghost.
    if (xActor.bIsLocalPlayer)
        return;
    s_pxActiveBuddyGhostImage = CanRender() ? m_pxGhostAnimation : nullptr;
}

bool ZT_Actor_GhostImageHandler::SetAlbedoModifier(Tolva_Animation const* pxAnimation, unsigned int, Tolva_RGBA& rxColour)
{
    // The null test matters because the shared pointer is itself null when no partner ghost shows,
    // and a null animation would then match it. On false the colour is left untouched.
    if (!pxAnimation || pxAnimation != s_pxActiveBuddyGhostImage)
        return false;
    rxColour = Tolva_RGBA(0.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

void ZT_Actor_GhostImageHandler::PlaySkinEffect(bool bShow, bool bVisible)
{
    using namespace ZT_Actor_GhostImageHandler_Local;
    if (!m_bHasSkinEffect)
        return;
    // The speed follows visibility, not direction. A ghost hidden because a player walked up to it
    // is still visible in this sense and dissolves at 8; one whose position is no longer fully
    // located dissolves at 1.
    float const fSpeed = bVisible ? kfVisibleSpeed : kfHiddenSpeed;
    // Reverse materialises the ghost; forward dissolves it.
    ZT_Actor_GhostImage_Neighbours::Get().TriggerSkinEffect(m_uActorGuid, bShow, fSpeed, !bVisible);
}

void ZT_Actor_GhostImageHandler::ResetSkinEffect()
{
    if (!m_bHasSkinEffect)
        return;
    PlaySkinEffect(false, true);
    ZT_Actor_GhostImage_Neighbours::Get().ResetSkinEffect(m_uActorGuid);
}

void ZT_Actor_GhostImageHandler::UpdateSkinEffect()
{
    if (m_bHasSkinEffect)
        ZT_Actor_GhostImage_Neighbours::Get().UpdateSkinEffect(m_uActorGuid);
}

void ZT_Actor_GhostImageHandler::UpdateAnimation(Tolva_Vector_3 const& rxPosition, bool bForce)
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    ZT_Actor_GhostImage_Neighbours::Actor xActor;
    rxWorld.GetActor(m_uActorGuid, xActor);
    // Returning here leaves the forced count unspent, so the forced placements wait until the
    // actor has a skinned animation.
    if (!m_pxGhostAnimation || !xActor.bHasSkinnedAnimation)
        return;
    // Any move, or a forced update at the same spot, restarts the time at the position, so the
    // ghost has to stay still for the full kfStillTime again before ShouldRender allows it.
    if (rxPosition != m_vGhostPosition || bForce)
    {
        rxWorld.PlaceGhost(m_uActorGuid, *m_pxGhostAnimation, rxPosition);
        m_vGhostPosition = rxPosition;
        m_xMarker.ResetTimers();
        m_fTimeAtPosition = 0.0f;
    }
    if (m_iForcedUpdates > 0)
        --m_iForcedUpdates;
}

void ZT_Actor_GhostImageHandler::Update()
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    ZT_Actor_GhostImage_Neighbours::PlayerInfo xInfo;
    if (m_bEnabled && m_pxGhostAnimation && rxWorld.GetPlayerInfo(m_uActorGuid, xInfo))
    {
        Tolva_Vector_3 const xLKP = xInfo.xLastKnownPosition;
        m_fTimeAtPosition += rxWorld.GetGameTimeStep();
        // Has to come before UpdateAnimation, which stores the new position and so removes the
        // difference tested here.
        if (xLKP != m_vGhostPosition)
            ResetSkinEffect();
        UpdateAnimation(xLKP, m_iForcedUpdates != 0);
        UpdateSkinEffect();
        SetBuddyGhost();
        bool const bWasVisible = m_bVisible;
        bool const bWasRendering = m_bRendering;
        m_bVisible = ShouldBeVisible(true, xInfo.fTriangulation, xInfo.fLocated);
        m_bRendering = ShouldRender(xLKP);
        // Acts only on a change, so the effect is triggered once for each appearance and each
        // disappearance rather than on every update. The zoom is for the local player's own ghost,
        // and is skipped when the marker's zoom-in timer already stands at 1.
        if (m_bRendering != bWasRendering)
        {
            PlaySkinEffect(m_bRendering, m_bVisible);
            ZT_Actor_GhostImage_Neighbours::Actor xActor;
            rxWorld.GetActor(m_uActorGuid, xActor);
            if (m_bRendering && xActor.bIsLocalPlayer && m_xMarker.GetZoomInTimer() != 1.0f)
                rxWorld.TriggerLKPZoomAnimation();
        }
        if (m_bVisible && !bWasVisible)
            ResetSkinEffect();
    }
    m_xMarker.Update();
    if (m_bRendering)
    {
        // The flag gives one sound per appearance; it is rearmed below once the ghost stops
        // rendering.
        if (!m_bSoundPlayed)
        {
            rxWorld.PlaySound(kuSoundGhost, m_vGhostPosition);
            m_bSoundPlayed = true;
        }
    }
    else
        m_bSoundPlayed = false;
}

// Copies the pose under the same condition that makes UpdateAnimation place the ghost: a changed
// position or a forced update. It leaves the position and the count for Update to change. Once
// Update has stored the new position this finds nothing to copy, so it must run first to catch a
// move.
void ZT_Actor_GhostImageHandler::ThreadedUpdate()
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    ZT_Actor_GhostImage_Neighbours::PlayerInfo xInfo;
    if (!m_bEnabled || !m_pxGhostAnimation || !rxWorld.GetPlayerInfo(m_uActorGuid, xInfo))
        return;
    ZT_Actor_GhostImage_Neighbours::Actor xActor;
    rxWorld.GetActor(m_uActorGuid, xActor);
    if (!xActor.bHasSkinnedAnimation)
        return;
    if (m_iForcedUpdates == 0 && xInfo.xLastKnownPosition == m_vGhostPosition)
        return;
    rxWorld.CopyPose(m_uActorGuid, *m_pxGhostAnimation);
}

void ZT_Actor_GhostImageHandler::Render() const
{
    ZT_Actor_GhostImage_Neighbours& rxWorld = ZT_Actor_GhostImage_Neighbours::Get();
    // CanRender rather than m_bRendering, so that a dissolving ghost is still drawn.
    if (m_bEnabled && m_pxGhostAnimation && CanRender() && rxWorld.MayRenderGhosts())
        rxWorld.AddToRenderList(*m_pxGhostAnimation);
}

void ZT_Actor_GhostImageHandler::RenderGhostImages()
{
    ZT_Actor_GhostImageHandler const* const* ppxHandlers = nullptr;
    unsigned int const uCount = ZT_Actor_GhostImage_Neighbours::Get().GetPlayerGhostHandlers(ppxHandlers);
    // Both the list and its individual slots may be null.
    for (unsigned int u = 0; ppxHandlers && u < uCount; ++u)
        if (ppxHandlers[u])
            ppxHandlers[u]->Render();
}

// -- Default neighbours --------------------------------------------------

ZT_Actor_GhostImage_Neighbours& ZT_Actor_GhostImage_Neighbours::Get()
{
    // Built on the first call and used whenever no replacement is set. The language makes this
    // initialisation safe if two threads arrive together.
    static ZT_Actor_GhostImage_Neighbours s_xDefault;
    return ZT_Actor_GhostImageHandler_Local::g_pxNeighbours ? *ZT_Actor_GhostImageHandler_Local::g_pxNeighbours : s_xDefault;
}

// Only the pointer is kept, so the object must outlive its use here. Passing null brings back the
// default.
void ZT_Actor_GhostImage_Neighbours::Set(ZT_Actor_GhostImage_Neighbours* pxNeighbours)
{
    ZT_Actor_GhostImageHandler_Local::g_pxNeighbours = pxNeighbours;
}

// The actor, player-info, placement, camera and player-handler answers are
// ZT_Actor_GhostImage_WorldAnswers.cpp's.
bool ZT_Actor_GhostImage_Neighbours::IsSurvival() { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }
bool ZT_Actor_GhostImage_Neighbours::IsAdversarialMP() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }
// A session not flagged as single-player counts as co-op here whatever its mode; the settings' own
// co-op test matters only for one that is.
bool ZT_Actor_GhostImage_Neighbours::IsCoop() { return !ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop(); }
bool ZT_Actor_GhostImage_Neighbours::GhostImagesEnabled()
{
    return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_GHOST_IMAGES);
}
float ZT_Actor_GhostImage_Neighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }
// The skin-effect answers are ZT_Actor_GhostImage_SkinEffects.cpp's, the
// sound ZT_SoundEventJoins.cpp's.

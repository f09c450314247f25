#pragma once
// ZT_Actor_GhostImageHandler: draws a ghost copy of a player's actor where
// the enemy last located it (the last known position in its player info),
// materialising and dissolving through a skin effect, with a sound when it
// appears and an LKP screen marker with the distance to it. In co-operative
// play the partner's ghost is tinted (0, 1, 1, 1) through the game core's
// albedo-modifier callback. One per client actor.
//
//   xHandler.PostCreateInitialise();            // the ghost and its skin effect
//   xHandler.Update();                          // each frame ("Update Entities")
//   xHandler.ThreadedUpdate();                  // the actor's threaded update
//   ZT_Actor_GhostImageHandler::RenderGhostImages();   // the "ZT Ghost Images" step
//
// The ghost shows only once it has stood still for more than 0.75 s, no
// player's actor within 2 m and the camera (distance times its scale) not
// within 5 m. In survival only the local player's actor has a ghost.
//
// Threads: main thread, except ThreadedUpdate (the actor's worker), which
// only copies the actor's pose into the ghost and reads what Update wrote
// outside the threaded step.
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Animation;
class Tolva_RGBA;

class ZT_Actor_GhostImageHandler
{
public:
    static constexpr unsigned int kuSkinEffectType = 0xBE07CD4Eu;
    static constexpr unsigned int kuSkinEffectBlueprint = 0x8DA90F41u;
    static constexpr unsigned int kuSoundGhost = 0x079E8D47u;
    static constexpr float kfStillTime = 0.75f;
    static constexpr float kfNearPlayer = 2.0f;
    static constexpr float kfNearCamera = 5.0f;

    explicit ZT_Actor_GhostImageHandler(unsigned int uActorGuid);
    ~ZT_Actor_GhostImageHandler();
    ZT_Actor_GhostImageHandler(ZT_Actor_GhostImageHandler const&) = delete;
    ZT_Actor_GhostImageHandler& operator=(ZT_Actor_GhostImageHandler const&) = delete;

    void PostCreateInitialise();
    void Update();
    void ThreadedUpdate();
    void Render() const;
    void RenderMarker() const { m_xMarker.Render(); }
    static void RenderGhostImages();
    static bool SetAlbedoModifier(Tolva_Animation const* pxAnimation, unsigned int uFlags, Tolva_RGBA& rxColour);

    bool ShouldRender(Tolva_Vector_3 const& rxPosition) const;
    bool IsNearPlayer(Tolva_Vector_3 const& rxPosition) const;
    bool IsNearCamera(Tolva_Vector_3 const& rxPosition) const;
    bool CanRender() const;
    bool IsSkinEffectActive() const;
    void SetBuddyGhost() const;
    void PlaySkinEffect(bool bShow, bool bVisible);
    void ResetSkinEffect();
    void UpdateSkinEffect();

    unsigned int GetActorGuid() const { return m_uActorGuid; }
    Tolva_Animation const* GetGhostAnimation() const { return m_pxGhostAnimation; }
    bool HasSkinEffect() const { return m_bHasSkinEffect; }
    // The ghost's game data: its model and the skin effect made for it.
    ZT_Animation_ProjectData const& GetProjectData() const { return m_xProjectData; }
    Tolva_Vector_3 const& GetGhostPosition() const { return m_vGhostPosition; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    bool IsRendering() const { return m_bRendering; }
    float GetTimeAtPosition() const { return m_fTimeAtPosition; }
    ZT_HUD_LKP_Marker const& GetMarker() const { return m_xMarker; }
    static Tolva_Animation const* GetActiveBuddyGhostImage() { return s_pxActiveBuddyGhostImage; }
    static void Test_Reset() { s_pxActiveBuddyGhostImage = nullptr; }

private:
    bool ShouldBeVisible(bool bHasInfo, float fTriangulation, float fLocated) const;
    void UpdateAnimation(Tolva_Vector_3 const& rxPosition, bool bForce);

    unsigned int m_uActorGuid;
    Tolva_Animation* m_pxGhostAnimation = nullptr;
    ZT_Animation_ProjectData m_xProjectData;
    bool m_bHasSkinEffect = false;
    ZT_HUD_LKP_Marker m_xMarker;
    Tolva_Vector_3 m_vGhostPosition;
    bool m_bEnabled = false;
    bool m_bVisible = false;
    bool m_bRendering = false;
    bool m_bSoundPlayed = false;
    float m_fTimeAtPosition = 0.0f;
    int m_iForcedUpdates = 0;

    static inline Tolva_Animation const* s_pxActiveBuddyGhostImage = nullptr;
};

// What the ghost image handler asks of the actor, its player info, the
// animation and skin-effect systems, the camera and the sound. Installable;
// the default answers from the built systems (ZT_Actor_GhostImage_WorldAnswers.cpp:
// the client actor and its animation, its client player info's last known
// position, the other players' actors, the current camera, the animation
// system's lists, the current player's cameras, the radar; the skin effect
// ZT_Actor_GhostImage_SkinEffects.cpp's; the sound the sound events'). The
// client player info keeps no triangulation percentage or located value of
// the last known position: both answer 0, so no ghost shows yet. Tests
// install a fake.
class ZT_Actor_GhostImage_Neighbours
{
public:
    virtual ~ZT_Actor_GhostImage_Neighbours() = default;
    static ZT_Actor_GhostImage_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_GhostImage_Neighbours* pxNeighbours);

    struct Actor
    {
        bool bExists = false;
        bool bIsLocalPlayer = false;
        bool bHasSkinnedAnimation = false;
        unsigned int uHierarchyHash = 0;
    };
    virtual void GetActor(unsigned int uActorGuid, Actor& rxActor);
    struct PlayerInfo
    {
        Tolva_Vector_3 xLastKnownPosition;
        float fTriangulation = 0.0f;   // percent
        float fLocated = 0.0f;
    };
    // The actor's player info (by its player-info guid); false without one.
    virtual bool GetPlayerInfo(unsigned int uActorGuid, PlayerInfo& rxInfo);
    virtual bool IsSurvival();
    virtual bool IsAdversarialMP();
    // Any mode but single player, or single-player co-op.
    virtual bool IsCoop();
    virtual bool GhostImagesEnabled();
    virtual float GetGameTimeStep();

    // Makes the ghost's skin effect from its blueprint in the ghost's project
    // data (which holds the ghost's model and outlives the effect); false
    // without it.
    virtual bool CreateSkinEffect(unsigned int uActorGuid, ZT_Animation_ProjectData& rxProjectData);
    virtual void DestroySkinEffect(unsigned int uActorGuid);
    virtual void TriggerSkinEffect(unsigned int uActorGuid, bool bReverse, float fSpeed, bool bHold);
    virtual void ResetSkinEffect(unsigned int uActorGuid);
    virtual void UpdateSkinEffect(unsigned int uActorGuid);
    // State 1 (idle) and whether it covers the ghost completely.
    virtual unsigned int GetSkinEffectState(unsigned int uActorGuid);
    virtual bool IsSkinEffectCovering(unsigned int uActorGuid);

    // Places the ghost at the position with the actor's orientation and
    // refreshes it (controller message 1, the update list).
    virtual void PlaceGhost(unsigned int uActorGuid, Tolva_Animation& rxGhost, Tolva_Vector_3 const& rxPosition);
    virtual void CopyPose(unsigned int uActorGuid, Tolva_Animation& rxGhost);
    virtual void AddToRenderList(Tolva_Animation& rxGhost);
    // No cutscene holds the camera, a current player, no bullet or melee camera.
    virtual bool MayRenderGhosts();

    // Every player's actor position (over all client player infos).
    virtual unsigned int GetPlayerPositions(Tolva_Vector_3 const*& rpxPositions);
    // The current camera's distance to the point times its distance scale;
    // false without a current camera.
    virtual bool GetScaledCameraDistance(Tolva_Vector_3 const& rxPosition, float& rfDistance);
    virtual void PlaySound(unsigned int uSoundHash, Tolva_Vector_3 const& rxPosition);
    virtual void TriggerLKPZoomAnimation();
    // The handlers of every client player info's actor, in guid order.
    virtual unsigned int GetPlayerGhostHandlers(ZT_Actor_GhostImageHandler const* const*& rppxHandlers);

private:
    // The default answers' lists, kept to spare an allocation per frame.
    std::vector<Tolva_Vector_3> m_xPlayerPositions;
    std::vector<ZT_Actor_GhostImageHandler const*> m_xPlayerHandlers;
};

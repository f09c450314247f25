#pragma once
// ZT_ClientTrap_Neighbours: what the presenting half of a trap asks of the
// world around it. The actors, their player infos and teams, the game mode,
// the difficulty's defuse reach, the defuse probe, the environment ray, the
// shake, the analytics reports, the statistics event and the local player's
// defuse handler answer from the real systems by default, and so does the
// HUD (the live HUD handler's binoculars state, trap marker alpha and
// settings colours; the icon drawn through the HUD's marker page,
// ZT_HUD_TrapMarkerAnswers.cpp); the particle effects are the effect
// host's; skin effects are never enabled (the settings' switch) and the
// game core keeps no delayed effect destruction (the stop that follows it
// ends the effect); collision effects go to the game's collision effects.
// Installable (tests install recorders).
//
//   ZT_ClientTrap_Neighbours::Install(&xRecorder);   // tests
//   ZT_ClientTrap_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
class ZT_ClientEntity_Trap;

class ZT_ClientTrap_Neighbours
{
public:
    virtual ~ZT_ClientTrap_Neighbours() = default;
    static ZT_ClientTrap_Neighbours& Get();
    static void Install(ZT_ClientTrap_Neighbours* pxNeighbours);

    // ---- actors and rules ---------------------------------------------------
    virtual ZT_ClientEntity_Actor* FindActor(unsigned int uGuid) const;
    // The local player's actor (null when there is none).
    virtual ZT_ClientEntity_Actor* GetLocalPlayerActor() const;
    // The multiplayer team of the actor's player info; 2 when it has none.
    virtual unsigned int GetActorTeam(unsigned int uActorGuid) const;
    // Whether the actor's player info exists.
    virtual bool HasPlayerInfo(unsigned int uActorGuid) const;
    // The difficulty's scale of a player's defuse reach.
    virtual float GetPlayerDefuseScale() const;
    virtual bool IsTeamBased() const;
    virtual bool IsAdversarialMP() const;
    // The player's hand: a tripwire mine, or an item held for throwing.
    virtual bool IsHoldingTripmine(ZT_ClientEntity_Actor const& rxActor) const;
    virtual bool IsHoldingForThrow(ZT_ClientEntity_Actor const& rxActor) const;
    // The defuse probe: the probe box swept from rxFrom by rxDisplacement,
    // ignoring two bodies; false when there is no probe box. rxReached is
    // where the box stopped, rfHalfDepth its third half extent.
    virtual bool SweepDefuseProbe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDisplacement, int iIgnoreA, int iIgnoreB,
                                  Tolva_Vector_3& rxReached, float& rfHalfDepth) const;
    // The server half's body handle (-1: none).
    virtual int GetServerPhysicsHandle(unsigned int uTrapGuid) const;

    // ---- effects ------------------------------------------------------------
    // A particle effect (priority 15) owned by the trap: its handle, -1 for none.
    // Its up axis along xUp, scaled by fScale.
    virtual int CreateParticleEffect(unsigned int uHash, Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xUp, float fScale,
                                     unsigned int uOwnerGuid);
    // A gentle stop: what was released runs out.
    virtual void StopParticleEffect(int iHandle);
    // The game core's delayed destruction of a running effect.
    virtual void DestroyParticleEffectDelayed(int /*iHandle*/) {}
    // By default the game's collision effects (ZT_CollisionFX_Callers.cpp).
    virtual void RegisterCollisionEffect(unsigned int uHash, Tolva_Vector_3 const& xPoint, Tolva_Vector_3 const& xNormal,
                                         unsigned int uSurfaceType);
    // An environment ray: true with the hit point and its surface type (the
    // material's, else the default surface type) when it hits within fLength.
    virtual bool CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, unsigned int uIgnoreGuid,
                                    Tolva_Vector_3& rxPoint, unsigned int& ruSurfaceType) const;
    virtual void StartShake(unsigned int uShake, unsigned int uGuid, Tolva_Vector_3 const& xPosition);
    virtual void ReportDetonated(bool bWasShot);
    virtual void ReportDefused();
    virtual void RaiseStatEvent(unsigned int uEvent);

    // ---- HUD and skins -----------------------------------------------------
    virtual bool IsInBinoculars() const;
    // The HUD's marker alpha for a point and marker type (0: not drawn; an
    // unknown type is never drawn).
    virtual float GetMarkerAlpha(Tolva_Vector_3 const& xPoint, unsigned int uType) const;
    // Draws the trap icon at the point in the colour (0xAARRGGBB scaled to
    // 0..1 by the caller) with the alpha: nothing without the HUD's marker
    // page, its screen area or its trap icon group.
    virtual void DrawTrapIcon(ZT_ClientEntity_Trap const&, Tolva_Vector_3 const& xPoint, float const (&afColour)[4], float fAlpha);
    // The HUD's colours (0xAARRGGBB), from its settings (white until set).
    enum class HUDColour
    {
        FriendlyTrap,
        EnemyTrap,
        BlueTeam,
        RedTeam,
    };
    virtual unsigned int GetHUDColour(HUDColour eColour) const;
    // The local player's team has tagged the trap.
    virtual bool IsTaggedByLocalTeam(ZT_ClientEntity_Trap const&) const { return false; }
    // The settings' material-override and skin-effect switch for a highlight.
    virtual bool IsSkinEffectEnabled(bool /*bHighlighted*/) const { return false; }

    // ---- the defusing actor ---------------------------------------------------
    // The actor's defuse handler takes the server's answers.
    virtual void HandleStartResponse(ZT_ClientEntity_Actor& rxActor, unsigned int uDefuser, bool bSuccess);
    virtual void HandleEndResponse(ZT_ClientEntity_Actor& rxActor, unsigned int uDefuser, bool bSuccess);
    // Ends the interact state the defuse set on the actor.
    virtual void ClearInteractStateFromDefuse(ZT_ClientEntity_Actor& rxActor);
};

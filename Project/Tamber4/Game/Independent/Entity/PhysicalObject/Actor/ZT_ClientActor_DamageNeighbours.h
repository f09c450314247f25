#pragma once
// ZT_ClientActor_DamageNeighbours: what the client actor's damage intake,
// death and ragdoll steps (ZT_ClientEntity_Actor_Damage.cpp,
// ZT_ClientEntity_Actor_Death.cpp) ask of systems that are not built yet,
// behind one installable object. The defaults answer as those systems'
// absence would (a cutscene holding the camera is the renderer's count; the
// bullet and cut-away cameras are the local player's): no
// incapacitation or respawn protection windows, no gamescene template taking
// a hit (the prop a template attached is the template handler's), no HUD or tutorials,
// no equipment or multiplayer game; the flinch handler, its blocked mark,
// the server's invulnerability bit, the vocals and dialogue, the defusing,
// the carrying and the carried flag's attachment are the actor's own, the
// kill zones their system's, the blood decals the decal systems', turret
// users the client turrets', vehicles'
// allegiances and tanks' hatches the client vehicles', the kill reports
// the analytics front's, the camera shake of a hit the shake system's, the
// ragdoll the vertebrate handler's (ZT_ClientEntity_Actor_Ragdoll.cpp).
// Each system replaces its part when it is built
// (see docs/ARCHITECTURE.md, placeholders; on the right, the system that
// will answer):
//
//   gamescene templates                  the gamescene templates
//   incapacitation protection            the interactions (revives)
//   respawn protection                   the spawn system, the match flow
//   layer handler                        the animation layer
//   HUD, tutorials, notifications        the HUD
//   local player's death                 the local player
//   equipment (aiming, weapon idle)      the actor frame, the equipment
//                                        sync
//   multiplayer game, respawn queue, lobby  the match flow
//
// The end-level message of a co-operative death (0x8006) is sent by the
// actor itself; the kill score's and the fall-damage request's defaults
// are the statistics' and the damage records' own, and so are the
// traversal damage's ray and requests; the vocals, the character
// dialogue and the sounds played on the actor are the actor's own, the
// statistics events and the AI's hearing the built systems'.
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"

class ZT_ClientEntity_Actor;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestVictim;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;

class ZT_ClientActor_DamageNeighbours
{
public:
    using DamageResult = ZT_ClientPhysicalObject_Neighbours::DamageResult;

    virtual ~ZT_ClientActor_DamageNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_DamageNeighbours* pxNeighbours);
    static ZT_ClientActor_DamageNeighbours& Get();

    // -- Gates: turrets stand for their user, vehicles carry an allegiance.
    // By default the client turret's occupier (false: no such turret).
    virtual bool GetTurretUser(unsigned int uTurretGuid, unsigned int& ruUserGuid);
    // The client vehicle's allegiance (false: no such vehicle).
    virtual bool GetVehicleAllegiance(unsigned int uGuid, unsigned int& ruAllegiance);
    // A tank (vehicle type 4) and its hatch (false: no such tank); the
    // client vehicles' (ZT_ClientVehicle_ActorAnswers.cpp).
    virtual bool GetTank(unsigned int uGuid, bool& rbHatchOpen);
    virtual bool IsCutsceneControllingCamera();
    // The local player's cut-away melee camera (the game core's answer).
    virtual bool IsCutawayCameraRunning();
    // The local player's bullet camera plays a shared sequence.
    virtual bool IsSharedBulletCamRunning();
    // The local player's bullet camera plays and controls this actor (the
    // firer and the victims its sections show).
    virtual bool DoesBulletCamFollow(ZT_ClientEntity_Actor const& rxActor);
    // The game core's bullet camera runs.
    virtual bool IsBulletCamRunning();
    virtual bool IsSpectatorCamera() { return false; }
    // The server half's invulnerability, as its client update carries it
    // (state bits B, bit 3).
    virtual bool IsInvulnerable(ZT_ClientEntity_Actor const& rxActor);
    // Incapacitated within its incapacitation protection time.
    virtual bool IsIncapacitationProtected(ZT_ClientEntity_Actor const&) { return false; }
    // Co-operative play: revived or respawned within its protection time
    // and not the lobby host (by default the protection window, never open,
    // and the lobby host, ZT_ClientActor_MatchAnswers.cpp).
    virtual bool IsRespawnProtected(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsWithinRespawnProtection(ZT_ClientEntity_Actor const&) { return false; }
    // The actor's player is the lobby's host (the engine lobby's player
    // reporting itself host); false without a lobby or a host.
    virtual bool IsLobbyHost(ZT_ClientEntity_Actor const& rxActor);

    // -- Presentation of a hit.
    // The shake system's shake on the actor.
    virtual void StartCameraShake(ZT_ClientEntity_Actor& rxActor, unsigned int uShakeHash);
    // By default the in-game front end closes the map-and-objectives screen
    // at once when it is open.
    virtual void CloseMapScreen();
    // The HUD's tutorial triggers.
    virtual void RequestEnemyTutorial(int iEnemyType);
    virtual void MarkShotBySniper() {}
    virtual void RequestVehicleTutorial(unsigned int /*uVehicleGuid*/) {}
    virtual void RequestTutorial(unsigned int uTutorial);
    // By default the HUD: the inflicted-damage stamp, the live handler's
    // actor, the hit on its damage indication and hit indicator.
    virtual void StampInflictedDamage();
    virtual bool HasHUDHandler(ZT_ClientEntity_Actor const& rxActor);
    virtual void RegisterHUDHit(ZT_ClientEntity_Actor&, unsigned int uAttackerGuid, float fDealt);
    // By default the statistics' own events: one with an amount, one that
    // counts once (value 1).
    virtual void RaiseStatisticsEvent(unsigned int uEvent, float fValue);
    virtual void CountStatisticsEvent(unsigned int uEvent);
    // Vocals (ZT_VocalEvent; 18: none playing). By default the actor's own
    // vocals: its current event, an event through its trigger (priorities
    // and the death lock) and the stop (event 18).
    virtual int GetCurrentVocal(ZT_ClientEntity_Actor const& rxActor);
    virtual void PlayVocal(ZT_ClientEntity_Actor& rxActor, int iEvent);
    virtual void StopVocal(ZT_ClientEntity_Actor& rxActor);
    // By default the actor's character dialogue line (not interrupting) and
    // a sound event played on the actor at full volume.
    virtual void PlayDialogue(ZT_ClientEntity_Actor& rxActor, unsigned int uHash);
    virtual void PlaySoundOnActor(ZT_ClientEntity_Actor& rxActor, unsigned int uHash);
    virtual unsigned int GetTeamHitSound(ZT_ClientEntity_Actor const&) { return 0; }
    // By default a sound of that kind at the actor for the AI's hearing.
    virtual void RegisterAISound(ZT_ClientEntity_Actor& rxActor, unsigned int uKind);
    // A decal of the decal set of that hash cast from the position along the
    // direction (the actor ignored) onto what it hits. By default
    // (ZT_ClientActor_DamageDecals.cpp) the ray is CastDecalRay's; on the
    // environment a box decal of the set (the surface's material hash), on an
    // entity one of the set's object decals on its animation's skin (none
    // when it has no animation); a miss places none.
    virtual void PlaceDecal(ZT_ClientEntity_Actor& rxActor, unsigned int uDecalSetHash, Tolva_Vector_3 const& rxPosition,
                            Tolva_Vector_3 const& rxDirection, float fLength);
    // By default the game's line-of-sight test of every kind.
    virtual bool CastDecalRay(ZT_ClientEntity_Actor& rxActor, Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData& rxOutput);
    // The skin elements of a body part (139: none).
    virtual void GetHeadSkinElements(ZT_ClientEntity_Actor const&, int& riStandard, int& riDestroyed)
    {
        riStandard = 139;
        riDestroyed = 139;
    }
    // By default the damage records' victim message to the actor's server half.
    virtual void SendSelfDamageRequest(ZT_ClientEntity_Actor& rxActor, ZT_EntityDamage_RequestVictim const& rxRequest);
    // Traversal damage: the ray against entities (by default the game's
    // line-of-sight test of every kind, the actor ignored), the request sent
    // to what it hit (the damage records' victim message) and the radial
    // request at the climber (applied on the server, else sent to it).
    virtual bool CastTraversalDamageRay(ZT_ClientEntity_Actor& rxActor, Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData& rxOutput);
    virtual void SendDamageRequest(ZT_ClientEntity_Actor& rxActor, ZT_EntityDamage_RequestVictim const& rxRequest);
    virtual void ApplyRadialDamage(ZT_ClientEntity_Actor& rxActor, ZT_EntityDamage_RequestRadial const& rxRequest);

    // -- Flinch handler: by default the actor's own (`ZT_Actor_FlinchHandler`),
    // the hit handed over as the damage it describes.
    virtual bool HasFlinchHandler(ZT_ClientEntity_Actor const& rxActor);
    // A running gamescene template takes the hit first.
    virtual bool GamesceneTakesHit(ZT_ClientEntity_Actor&, DamageResult const&) { return false; }
    virtual bool HandleFlinch(ZT_ClientEntity_Actor& rxActor, DamageResult const& rxResult, bool bFatal, bool bNoAnimation, bool bForceFull);
    virtual bool IsFlinching(ZT_ClientEntity_Actor const& rxActor);
    // The flinch handler's blocked mark (no handler: not blocked).
    virtual bool IsFlinchBlocked(ZT_ClientEntity_Actor const& rxActor);
    // The flinch type playing (0: none).
    virtual int GetFlinchType(ZT_ClientEntity_Actor const& rxActor);
    virtual bool JumpFlinchToEnd(ZT_ClientEntity_Actor&) { return false; }
    // The move the actor is in (false: none) and its kind hash.
    virtual bool GetMove(ZT_ClientEntity_Actor const&, unsigned int& /*ruKind*/) { return false; }
    virtual void AbortMove(ZT_ClientEntity_Actor&) {}
    virtual bool HasFullBodyLayer(ZT_ClientEntity_Actor const&) { return false; }

    // -- Ragdolls (made through ZT_ClientActor_Neighbours::MakeRagdoll).
    // By default the actor's vertebrate animation handler's ragdoll and its
    // wrapper's physics ragdoll (ZT_ClientEntity_Actor_Ragdoll.cpp): an
    // actor with an animation can be one; a push of bone -1 goes to the
    // nodes near the place, of a bone to the body nearest it.
    virtual bool CanRagdoll(ZT_ClientEntity_Actor const& rxActor);
    virtual void PushRagdoll(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxImpulse, int iBone);
    virtual bool GetRagdollCentre(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxCentre);
    virtual void DestroyRagdoll(ZT_ClientEntity_Actor& rxActor);
    virtual bool IsRagdollAsleep(ZT_ClientEntity_Actor const& rxActor);
    virtual void SetRagdollAsleep(ZT_ClientEntity_Actor& rxActor, bool bAsleep);
    virtual void SetRagdollWakeOnContact(ZT_ClientEntity_Actor& rxActor, bool bOn);
    // Seconds since its last contact while awake (large: none).
    virtual float GetRagdollContactAge(ZT_ClientEntity_Actor const& rxActor);
    // The wrapper follows the animation; an awake ragdoll in contact stamps
    // the actor's last ragdoll contact time.
    virtual void UpdateRagdollWrapper(ZT_ClientEntity_Actor& rxActor);

    // -- Death.
    // By default the analytics reports of the kill (ZT_ClientActor_KillReports.cpp).
    virtual void ReportEnemyKilled(ZT_ClientEntity_Actor& rxVictim, DamageResult const& rxResult, bool bSpecialTarget);
    virtual void ReportPlayerKilled(ZT_ClientEntity_Actor& rxVictim, DamageResult const& rxResult);
    // By default the actor's defuse system (the local player's) stops
    // without completing and clears its state.
    virtual void StopDefusing(ZT_ClientEntity_Actor& rxActor);
    virtual void LowerSurvivalEnemies() {}
    // By default the kill zones listing the killer start their countdown.
    virtual void CheckPlayerKilledInZone(unsigned int uPlayerActorGuid, ZT_ClientEntity_Actor& rxVictim);
    // By default a carried actor's carrier drops it (ForceDropBody(false));
    // any other actor drops what it carries.
    virtual void ForceDropCarried(ZT_ClientEntity_Actor& rxActor);
    // By default the hands stop aiming and every aiming arc, and a local
    // player's weapon is asked to idle.
    virtual void StopEquipmentOnDeath(ZT_ClientEntity_Actor& rxActor);
    // The local player's death releases the full-screen scoreboard in modes
    // that have one (by default the multiplayer front end's,
    // ZT_ClientActor_MatchAnswers.cpp).
    virtual void ReleaseFullScreenScoreboard();
    // By default the live tagging system removes the player's tags.
    virtual void RemoveTagsOwnedBy(unsigned int uPlayerGuid);
    // By default the match hears of the death (ZT_ClientActor_MatchAnswers.cpp).
    virtual void OnMultiplayerActorKilled(ZT_ClientEntity_Actor& rxActor, unsigned int uKiller, unsigned int uTicket);
    // The HUD's adversarial-play notice of that blueprint, player and count.
    virtual void QueueHUDNotification(unsigned int uHash, unsigned int uPlayerGuid, unsigned int uCount);
    // By default the statistics' time since the last kill (and, for an
    // organ, since the last organ kill) starts again.
    virtual void ClearKillStatistics(bool bOrgan);
    virtual void StopHandlersOnDeath(ZT_ClientEntity_Actor&) {}
    // By default the match's respawn queues take the player's death, on its
    // player info's team (ZT_ClientActor_MatchAnswers.cpp).
    virtual void QueueRespawn(ZT_ClientEntity_Actor& rxActor);
    // By default the statistics' own kill score (ZT_StatTracker::ApplyKillScore).
    virtual void ApplyKillScore(ZT_ClientEntity_Actor& rxActor, DamageResult const& rxResult);
};

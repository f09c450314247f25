#pragma once
// ZT_HUD_MarkerNeighbours: what the HUD's world-marker walk asks of systems
// that are not its own. Installable; the default answers from the built
// systems (the difficulty's projectile-marker switch, the actor's aiming
// and its item's category, the projectiles' own markers, the handler's
// actor's ghost-image marker) and draws nothing for the kind whose owner is
// not built yet (the objective tracker). Tests install a recording fake.
//
//   ZT_HUD_MarkerNeighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread.

class ZT_Actor_HUDHandler;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_AmmoCrate;
class ZT_ClientEntity_Container;
class ZT_ClientEntity_PlayerInfo;
class Tolva_Vector_3;

class ZT_HUD_MarkerNeighbours
{
public:
    virtual ~ZT_HUD_MarkerNeighbours() = default;
    static ZT_HUD_MarkerNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_MarkerNeighbours* pxNeighbours);

    // The marker kinds drawn by systems that are not built yet, in the
    // marker command's order.
    enum class Kind : unsigned char
    {
        ObjectiveTracker,
        ProjectileMarkers,
        GhostImageMarker,
        Count
    };
    // By default the objective tracker, the projectiles and the ghost image
    // draw their markers.
    virtual void RenderKind(ZT_Actor_HUDHandler& rxHandler, Kind eKind);

    // The current difficulty's projectile-marker HUD switch.
    virtual bool AreProjectileMarkersOn();
    // The actor aims down sights (not only visibly) with an item of category 1.
    virtual bool IsAimingDownSightsWithCategory1(ZT_ClientEntity_Actor const& rxActor);
    // Overwatch markers show this frame: the local player holds player
    // slot 1, or another player's actor aims down sights with an item of
    // category 1.
    virtual bool AreOverwatchMarkersShown();
    // What a player icon reads of another player's actor: by default the
    // flag carrier from the actor's carrying state flag and the revealed
    // flag from its automatic-tag state; what its owners do not offer yet:
    // visible, no unique item in inventory slot 0, no incapacitation
    // duration.
    struct PlayerIconFacts
    {
        bool bReplicatedVisible = true;
        bool bCarriesFlag = false;
        bool bRevealed = false;
        bool bHoldsUniqueItemInSlot0 = false;
        float fIncapacitationDuration = 0.0f;
    };
    virtual PlayerIconFacts GetPlayerIconFacts(ZT_ClientEntity_PlayerInfo const& rxInfo, ZT_ClientEntity_Actor const& rxActor);
    // The local actor looks through binoculars or a scope (by default the
    // HUD handler's scope and binoculars states).
    virtual bool IsLocalActorUsingOptics();
    // The special tags' facts of a player info: by default the actor's kill
    // count as its streak, the player info's rivalry marks as rival and
    // victim, and his last kill of the local player from the local player's
    // rivalry record about him (ZT_HUD_RivalryAnswers.cpp).
    struct SpecialTagFacts
    {
        bool bRival = false;
        bool bHasKilled = false;
        float fLastKillTime = 0.0f;
        bool bVictim = false;
        unsigned int uKillStreak = 0;
    };
    virtual SpecialTagFacts GetSpecialTagFacts(ZT_ClientEntity_PlayerInfo const& rxInfo, ZT_ClientEntity_Actor const& rxActor);
    // A HUD tutorial prompt is requested (no tutorial system yet: nothing).
    // The tutorial triggers.
    virtual void RequestTutorial(unsigned int uPrompt);
    // The current difficulty's sound-masking HUD switch.
    virtual bool IsSoundMaskingSwitchOn();
    // Where the current game mode keeps the flag base of a team (its flag
    // start position); false without a mode or for another team.
    virtual bool GetFlagBasePosition(unsigned int uTeam, Tolva_Vector_3& rxOut);
    // The frame's game-time step.
    virtual float GetGameTimeStep();
    // The action prompt of that button press may show (the action-prompt
    // policy's answer by default).
    virtual bool CanRenderPromptForButtonPress(unsigned int uControl);
    // The local player's actor may use an infinite ammunition crate (by
    // default its pickups' answer for their crate of that guid; false
    // without one).
    virtual bool CanUseInfiniteAmmoCrate(ZT_ClientEntity_AmmoCrate const& rxCrate);
    // The local player's actor may search the body (by default its corpse
    // search's answer; false without one).
    virtual bool CanSearchCorpse(ZT_ClientEntity_Actor const& rxBody);
    // The item category of the active item type of that hash (by default
    // the item type store's); false without such a type.
    virtual bool GetActiveItemCategory(unsigned int uItemHash, unsigned int& ruCategory);
    // A generator's or safe's interactable flag. The container does not
    // record one yet: every generator and safe counts as interactable.
    virtual bool IsContainerInteractable(ZT_ClientEntity_Container const& /*rxContainer*/) { return true; }
};

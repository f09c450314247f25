#pragma once
// ZT_HUD_MarkerNeighbours: what the HUD's world-marker walk asks of systems
// that are not its own. Installable; the default answers from the built
// systems (the difficulty's projectile-marker switch, the actor's aiming
// and its item's category) and draws nothing for the kinds whose owners are
// not built yet (the objective tracker, the player's ghost image, flags,
// projectiles, searchable corpses and crates, interaction markers, the
// tactical markers). Tests install a recording fake.
//
//   ZT_HUD_MarkerNeighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread.

class ZT_Actor_HUDHandler;
class ZT_ClientEntity_Actor;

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
        FlagMarkers,
        ProjectileMarkers,
        SearchableCorpseMarker,
        SearchableCrateMarker,
        InteractionMarker,
        TacticalMarkers,
        GhostImageMarker,
        Count
    };
    virtual void RenderKind(ZT_Actor_HUDHandler&, Kind) {}

    // The current difficulty's projectile-marker HUD switch.
    virtual bool AreProjectileMarkersOn();
    // The actor aims down sights (not only visibly) with an item of category 1.
    virtual bool IsAimingDownSightsWithCategory1(ZT_ClientEntity_Actor const& rxActor);
    // Overwatch markers show this frame: the local player holds player
    // slot 1, or another player's actor aims down sights with an item of
    // category 1.
    virtual bool AreOverwatchMarkersShown();
    // The frame's game-time step.
    virtual float GetGameTimeStep();
};

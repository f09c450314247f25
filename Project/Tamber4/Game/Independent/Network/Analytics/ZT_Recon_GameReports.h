#pragma once
// ZT_Recon_GameReports: the game's analytics events that its systems report
// through their neighbours: a pickup the local player collected (its kind,
// what it holds, where it lay, whether it was dropped, its pouch count and
// quantity), the local player's spawn and the player's cover blown (the
// player actor's description). Each is an event of the game category; the
// neighbours' defaults (the actor's presentation, the HUD's AI state) and
// the local player's pickup search call them.
//
// Threads: main thread.
struct ZT_PickupCandidate;

class ZT_Recon_GameReports
{
public:
    static void ReportPickupCollected(ZT_PickupCandidate const& rxPickup);
    static void ReportSpawnPlayer();
    // Nothing without the player actor.
    static void ReportCoverBlown();
};

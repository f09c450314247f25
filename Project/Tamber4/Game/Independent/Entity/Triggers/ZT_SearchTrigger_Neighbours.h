#pragma once
// ZT_SearchTrigger_Neighbours: what the search trigger's halves
// (ZT_ServerEntity_SearchTrigger, ZT_ClientEntity_SearchTrigger) read of and
// ask of the world, behind one installable object. By default the built
// systems answer: the server and client actors, the player infos, the
// network's machines, the server clock, the game mode and the static
// messages. Neutral until their systems exist: the interaction trigger's own
// rules (occupancy for the local player is the actor's position in the
// volume; no facing test, no player-slot restriction, no interaction text:
// no prompt) and the interaction it performs (149); the HUD's prompts and
// action indicator (162).
//
// Threads: main thread.
class Tolva_Message;
class Tolva_VolumeGroup;

class ZT_SearchTrigger_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    virtual ~ZT_SearchTrigger_Neighbours() = default;

    // -- Server -------------------------------------------------------------
    virtual bool ServerActorExists(unsigned int uActorGuid) const;
    // The message came from the machine that plays the actor (the server's
    // own for AI actors).
    virtual bool IsFromActorsMachine(Tolva_Message const& rxMessage, unsigned int uActorGuid) const;
    // The server's clock (seconds).
    virtual float GetServerTime() const;
    virtual void SetActorSearching(unsigned int uActorGuid, bool bSearching);
    // Bit 14 of the actor's flag word.
    virtual void SetActorSearchOption(unsigned int uActorGuid, bool bSet);
    // The interaction trigger's first interaction, performed for the actor
    // (its messages to the clients and to the actor).
    virtual void PerformFirstInteraction(unsigned int /*uTriggerGuid*/, unsigned int /*uActorGuid*/) {}

    // -- Client -------------------------------------------------------------
    // The local player's actor (999: none), whether its client actor and
    // its player info exist, and whether it is incapacitated.
    virtual unsigned int GetLocalPlayerActor() const;
    virtual bool HasLocalPlayerActorAndInfo() const;
    virtual bool IsLocalActorIncapacitated() const;
    virtual bool ClientActorExists(unsigned int uActorGuid) const;
    // The interaction trigger's occupancy test for the local player.
    virtual bool IsVolumeOccupiedForLocalPlayer(Tolva_VolumeGroup const& rxGroup) const;
    // The facing test (true when the trigger has none).
    virtual bool PassesFacingTest(unsigned int /*uTriggerGuid*/) const { return true; }
    // The Overwatch mode's first/second-player-only rule: false blocks.
    virtual bool PassesPlayerSlotRule(unsigned int /*uTriggerGuid*/) const { return true; }
    virtual bool HasFirstInteractionText(unsigned int /*uTriggerGuid*/) const { return false; }
    virtual bool CanRenderPrompt(int /*iControlAction*/) const { return false; }
    virtual void QueueActionPrompt(unsigned int /*uTriggerGuid*/) {}
    virtual void StartSearchIndicator(float /*fFrom*/, float /*fTo*/) {}
    virtual void EndSearchIndicator() {}
    virtual bool IsOverwatchMode() const;
    virtual void RaiseStatisticsEvent(int iEvent, int iValue);
    // The frame's game time step and the local scaled clock.
    virtual float GetGameTimeStep() const;
    virtual float GetLocalTime() const;
    // A message from a client half to its server half.
    virtual void SendToServer(unsigned int uTriggerGuid, unsigned short usMessage, void const* pPayload, unsigned int uBytes);

    // Null restores the default.
    static void Install(ZT_SearchTrigger_Neighbours* pxNeighbours);
    static ZT_SearchTrigger_Neighbours& Get();
};

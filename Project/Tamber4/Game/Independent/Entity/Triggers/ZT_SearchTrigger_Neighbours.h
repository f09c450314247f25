#pragma once
// ZT_SearchTrigger_Neighbours: what the search trigger's halves
// (ZT_ServerEntity_SearchTrigger, ZT_ClientEntity_SearchTrigger) read of and
// ask of the world beyond what the interaction trigger asks (its own
// neighbours answer for the local player, the occupancy, the facing, the
// slots, the texts and the prompts), behind one installable object. By
// default the built systems answer: the server and client actors, the
// network's machines, the server clock, the game mode, the statistics and
// the HUD's action indicator (the live HUD handler's).
//
// Threads: main thread.
class Tolva_Message;
class ZT_ClientEntity_Actor;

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

    // -- Client -------------------------------------------------------------
    virtual bool IsIncapacitated(ZT_ClientEntity_Actor const& rxActor) const;
    virtual bool ClientActorExists(unsigned int uActorGuid) const;
    // Action indicator 12 on the local scaled clock.
    virtual void StartSearchIndicator(float fFrom, float fTo);
    virtual void EndSearchIndicator();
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

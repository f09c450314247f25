#pragma once
// ZT_Rescue_Manager: the rescue events of incapacitated soldiers. A
// soldier who goes down is registered; the manager waits for his fall to
// settle, finds a comrade near him who may rescue him, chooses the side the
// comrade picks him up from and starts the comrade's rescue reaction; the
// rescue action (1021) then moves the event on through the approach, the
// carry, the drop and the recovery. Left alone, the wounded bleeds out.
// Both parties are checked every frame; events are kept in the AI's save
// record.
//
// The actors are read and acted on through ZT_Rescue_Manager_Neighbours
// (installable; by default the game's server and client actors).
//
//   ZT_Rescue_Manager::RegisterIncapacitated(uGuid);     // the stance change
//   ZT_Rescue_Manager::Update(fTimeStep);                // the AI update
//   int const iState = ZT_Rescue_Manager::GetRescueState(uGuid);
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

enum ZT_RESCUE_STATE : int
{
    ZT_RESCUE_STATE_INCAPACITATED = 0,
    ZT_RESCUE_STATE_WAITING_FOR_RESCUER = 1,
    ZT_RESCUE_STATE_CHOOSING_SIDE = 2,
    ZT_RESCUE_STATE_STARTING_REACTION = 3,
    ZT_RESCUE_STATE_ON_THE_WAY = 4,
    ZT_RESCUE_STATE_CARRYING = 5,
    ZT_RESCUE_STATE_PUTTING_DOWN = 6,
    ZT_RESCUE_STATE_RECOVERING = 7,
    ZT_RESCUE_STATE_ABANDONED = 8,
    ZT_RESCUE_STATE_WOUNDED_DIED = 9,
    ZT_RESCUE_STATE_STANDING_AGAIN = 10,
    ZT_RESCUE_STATE_FINISHED = 11,
    ZT_RESCUE_STATE_NONE = 12
};

struct ZT_Rescue_Event
{
    static constexpr unsigned int kuNoGuid = 999;
    unsigned int uWoundedGuid = kuNoGuid;
    unsigned int uRescuerGuid = kuNoGuid;
    ZT_RESCUE_STATE eState = ZT_RESCUE_STATE_INCAPACITATED;
    ZT_RESCUE_STATE ePreviousState = ZT_RESCUE_STATE_INCAPACITATED;
    int iPickupSide = 2;                  // 0 left, 1 right, 2 none
    Tolva_Vector_3 xRescuePosition;
    float fBleedOutTimeLeft = 20.0f;
    float fRecoveryTimeLeft = 5.0f;
    float fNextRescuerSearchTime = 0.0f;  // local scaled time
    // The four halves as last looked up (never saved): whether each exists.
    bool bRescuerServer = false;
    bool bWoundedServer = false;
    bool bRescuerClient = false;
    bool bWoundedClient = false;
    // The states the event has been in, one bit each (never saved: a loaded
    // event starts from the state it was saved in).
    unsigned int uStatesReached = 1u << ZT_RESCUE_STATE_INCAPACITATED;
};

class ZT_Rescue_Manager
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxEvents = 10;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuRescueReaction = 0x78DB1575u;
    static constexpr unsigned int kuPickupSequence = 0x924B824Fu;
    static constexpr unsigned int kuDropSequence = 0x80020F63u;
    static constexpr unsigned int kuBarkCategory = 12;
    static constexpr float kfRetryDelay = 15.0f;
    static constexpr float kfSearchScaleHorizontal = 55.0f;
    static constexpr float kfSearchScaleVertical = 4.0f;

    static void Initialise() {}
    static void Reset();
    static void Shutdown();
    static void Update(float fTimeStep);
    static void RegisterIncapacitated(unsigned int uGuid);

    static ZT_RESCUE_STATE GetRescueState(unsigned int uGuid);
    static ZT_RESCUE_STATE GetPreviousRescueState(unsigned int uGuid);
    static void SetRescueState(unsigned int uRescuerGuid, ZT_RESCUE_STATE eState);
    static void SwitchRescueState(ZT_Rescue_Event& rxEvent, ZT_RESCUE_STATE eState);
    static Tolva_Vector_3 GetRescuePosition(unsigned int uRescuerGuid);
    static unsigned int GetWoundedGuid(unsigned int uRescuerGuid);
    static int GetPickupSide(unsigned int uGuid);
    static bool IsTheWoundedParty(unsigned int uGuid);
    static bool IsBeingCarried(unsigned int uGuid);
    static bool IsCarryingWounded(unsigned int uGuid);
    static bool IsInvolvedInAIRescue(unsigned int uGuid);
    static bool IsWoundedInPickupSequence(unsigned int uWoundedGuid);
    static void SetServerActorPickupFlags(unsigned int uRescuerGuid);
    static void SetServerActorDropFlags(unsigned int uRescuerGuid);

    // Version, count, then each event; a newer version leaves the list as
    // it was, events past the list's room are dropped. False (with a
    // console line, the list unchanged) when the record is cut short.
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    static bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    static ZT_Rescue_Event* FindEventByEitherID(unsigned int uGuid);
    static ZT_Rescue_Event* FindEventByRescuerID(unsigned int uGuid);
    static ZT_Rescue_Event* FindEventByWoundedID(unsigned int uGuid);
    // Kills the event's wounded (only when its wounded server half is
    // cached): damage of his maximum health with no attacker.
    static void KillWounded(ZT_Rescue_Event const& rxEvent);

    static bool IsRescuerValid(unsigned int uGuid);
    static unsigned int FindRescuerGuid(unsigned int uWoundedGuid);
    // The zero vector when no side resolves; else the position, riSide 0
    // left, 1 right.
    static Tolva_Vector_3 FindPickupPosition(ZT_Rescue_Event const& rxEvent, int& riSide);
    static void DeregisterRescuer(ZT_Rescue_Event& rxEvent);
    static void ClearAllActorFlags(ZT_Rescue_Event const& rxEvent);
    static void CacheActorPointers(ZT_Rescue_Event& rxEvent);
    static void ValidateActors(ZT_Rescue_Event& rxEvent);
    static void UpdateBleedout(ZT_Rescue_Event& rxEvent, float fTimeStep);
    static void UpdateRescue(ZT_Rescue_Event& rxEvent, float fTimeStep);

    static unsigned int GetNumEvents() { return static_cast<unsigned int>(s_xRescueEventList.size()); }
    static ZT_Rescue_Event const& GetEvent(unsigned int uIndex) { return s_xRescueEventList[uIndex]; }
    // The rescue reactions the rescuers' brains took since the level began.
    static unsigned int GetNumReactionsAccepted() { return s_uReactionsAccepted; }
    // The events ended (finished and removed) since the level began, and the
    // states the last of them went through (its uStatesReached; 0 before
    // any ended).
    static unsigned int GetNumEventsEnded() { return s_uEventsEnded; }
    static unsigned int GetLastEndedStates() { return s_uLastEndedStates; }
    // Reset clears these too; for tests that use no level.
    static void Test_Reset() { Reset(); }

private:
    static void FinishRecovery(ZT_Rescue_Event& rxEvent);
    static void Abandon(ZT_Rescue_Event& rxEvent);
    static void RemoveFinished();

    static std::vector<ZT_Rescue_Event> s_xRescueEventList;
    static unsigned int s_uReactionsAccepted;
    static unsigned int s_uEventsEnded;
    static unsigned int s_uLastEndedStates;
};

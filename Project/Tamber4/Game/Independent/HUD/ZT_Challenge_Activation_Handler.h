#pragma once
// ZT_Challenge_Activation_Handler: whether challenges are active for
// everyone in this level. The host decides once (from its lobby, or without
// one from whether this mission has been completed) and tells the clients
// (0x8157, one byte: active); a client that starts before the decision asks
// for it (0x8158, no payload) and the host answers once it has decided.
// While a negative decision is known, challenges are left out of the
// objective tracker; a negative decision received later removes them.
//
//   ZT_Challenge_Activation_Handler::Host_MakeActivationDecision();   // host
//   ZT_Challenge_Activation_Handler::HandleDecisionMessage(*pxMessage); // 0x8157
//
// The lobby and the player object are not this system's: what it asks of
// them goes through ZT_Challenge_Activation_Neighbours (installable).
//
// Threads: main thread.

class Tolva_Message;

class ZT_Challenge_Activation_Neighbours
{
public:
    virtual ~ZT_Challenge_Activation_Neighbours() = default;
    static ZT_Challenge_Activation_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Challenge_Activation_Neighbours* pxNeighbours);

    // True with a lobby; rbAnyCompleted: a lobby player's client data has its
    // mission-completed bit (the engine lobby's players).
    virtual bool GetLobbyMissionCompleted(bool& rbAnyCompleted);
    // Without a lobby: the current mission has a visible name and has been
    // completed (the player profile's record).
    virtual bool HasCurrentMissionBeenCompleted();
    // The message goes out (flag bit 0 set); by default through the network.
    virtual void Send(unsigned short usMsgID, unsigned short usClassification, unsigned int uGuid, bool bHasPayload,
                      bool bActive);
    // The local player's objective tracker drops its challenges.
    virtual void DisableChallenges();
};

class ZT_Challenge_Activation_Handler
{
public:
    static constexpr unsigned short kusMsgQuery = 0x8158;
    static constexpr unsigned short kusMsgDecision = 0x8157;
    static constexpr unsigned short kusDecisionClassification = 5;

    // A client asks the host.
    static void MakeActivationQuery();
    // Host only: decides (unless a checkpoint gave the value) and tells all.
    static void Host_MakeActivationDecision();
    // Host, on a query: the decision once made. The argument is ignored.
    static void MakeActivationResponse(unsigned int uArg);
    // Every machine, on the decision.
    static void ActivateChallenges(bool bValue);
    // 0x8157 as received: a payload under one byte is dropped with a
    // console line. False when dropped.
    static bool HandleDecisionMessage(Tolva_Message const& rxMessage);
    static void Host_HandleCheckpointReadFromChunk(bool bActive);
    static void ResetValues();

    static bool IsDecisionMade() { return s_bDecisionMade; }
    static bool GetDecisionValue() { return s_bDecisionValue; }
    // Challenges are left out: a negative decision is known.
    static bool IsDecisionNegative() { return s_bDecisionMade && !s_bDecisionValue; }
    static bool HasServerDecided() { return s_bServer_MadeChallengesDecision; }
    static bool AreServerChallengesActive() { return s_bServer_ChallengesActive; }

private:
    static inline bool s_bServer_ValueReadFromChunk = false;
    static inline bool s_bServer_MadeChallengesDecision = false;
    static inline bool s_bServer_ChallengesActive = false;
    static inline bool s_bDecisionMade = false;
    static inline bool s_bDecisionValue = false;
};

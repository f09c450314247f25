#pragma once
// ZT_SpawnHandler: one local player's spawn state machine. It watches the
// player's actor on the client side, notices the first spawn and every
// death, holds the player dead for the respawn delay, lets the player
// spectate and then asks the server for a new actor (0x8098), again every
// second until an actor is alive. It never makes an actor itself.
//
//   Entering -> Spawned   the info entity names an actor (player-has-spawned sent; countdown SpawnedTime)
//   Entering -> Waiting   no actor yet and the mode spectates on join
//   Spawned  -> Blocked   the actor is no longer alive (countdown RespawnTimeSecs)
//   Blocked  -> Waiting   the respawn delay is over (countdown ForceSpawnCountdown)
//   Waiting  -> Requested a respawn may be asked for (countdown 0)
//   Requested-> Spawned   the actor is alive (countdown 0)
//
// Update runs the checks in state order, so one call can pass several
// transitions. Tuning comes from blueprint Player/Spawn (ForceSpawnDisplayTime
// 5, SpawnedTime 5.0, ForceSpawnCountdown 35.0 when it is missing).
//
// What the machine asks of the game goes through ZT_SpawnHandler_Neighbours
// (installable): by default the client player infos and actors, the current
// mode's rules, the server settings, the spawn system's messages and the
// local player's input and camera handlers.
//
// While Waiting the local player spectates: actions 41 and 42 move the
// spectator camera's target to the previous and next target, and the
// camera looks the way the spectated actor looks.
//
// Threads: main thread only.
class ZT_Camera_Handler;

class ZT_SpawnHandler_Neighbours
{
public:
    virtual ~ZT_SpawnHandler_Neighbours() = default;

    // The client info entity of the guid: found, the actor it names (999
    // none), whether it has spawned before and whether the server allows it
    // to respawn.
    struct InfoFacts
    {
        bool bFound = false;
        unsigned int uActorGuid = 999;
        bool bHasSpawned = false;
        bool bRespawnAllowed = false;
    };
    virtual InfoFacts GetInfo(unsigned int uInfoGuid) const;
    // The info's client actor exists, is active and has health above 0.
    virtual bool IsActorAlive(unsigned int uInfoGuid) const;

    // The current mode.
    virtual bool IsAdversarial() const;
    virtual bool UsesRespawnQueue() const;
    virtual bool CanSpectateOnJoin() const;
    // Server settings and match state.
    virtual bool IsGameEnding() const;
    virtual unsigned int GetRespawnTimeSecs() const;
    virtual bool IsForceRespawn() const;
    virtual bool UsesRounds() const;
    // The current mode's round-over flag; in Last Man Standing, the local
    // player's scoreboard record has no lives left (ZT_SpawnHandler_MatchAnswers.cpp).
    virtual bool IsRoundOver() const;
    virtual bool IsLocalPlayerOutOfLives() const;
    // The local player's input handler exists, and a control-map action is
    // pressed on it.
    virtual bool HasInputHandler() const;
    virtual bool IsActionPressed(unsigned int uAction) const;
    // The current mode lets the spectator camera cycle between targets (its
    // spectator-camera rule), and the local player's camera handler (null
    // without a local player). ZT_SpawnHandler_Spectating.cpp.
    virtual bool CanCycleSpectatorCam() const;
    virtual ZT_Camera_Handler* GetCameraHandler() const;

    virtual void SendPlayerHasSpawned(unsigned int uInfoGuid);
    virtual void SendSpawnRequest(unsigned int uInfoGuid);

    // Null installs the default.
    static void Install(ZT_SpawnHandler_Neighbours* pxNeighbours);
    static ZT_SpawnHandler_Neighbours& Get();
};

class ZT_SpawnHandler
{
public:
    enum State : int
    {
        STATE_ENTERING = 0,
        STATE_SPAWNED = 1,
        STATE_BLOCKED = 2,
        STATE_WAITING = 3,
        STATE_REQUESTED = 4,
    };
    static constexpr unsigned int kuActionSpectatePrevious = 41;
    static constexpr unsigned int kuActionSpectateNext = 42;
    static constexpr unsigned int kuActionRespawn = 43;
    static constexpr float kfRequestRepeatSecs = 1.0f;

    explicit ZT_SpawnHandler(unsigned int uInfoGuid);

    void Reset();
    void Update(float fFrameTime);
    // False in modes with respawn queues; otherwise whether the mode is adversarial.
    bool AllowRespawnControls() const;
    // The spectator prompt's camera facts: the mode cycles the spectator
    // camera and the local player's camera takes spectator input, not on a
    // flag zone (the prompt shows them while Waiting).
    bool CanShowSpectatorPrompt() const;

    State GetState() const { return m_eState; }
    float GetTimeInState() const { return m_fTimeInState; }
    float GetCountdown() const { return m_fCountdown; }
    unsigned int GetForceSpawnDisplayTime() const { return m_uForceSpawnDisplayTime; }
    unsigned int GetInfoGuid() const { return m_uInfoGuid; }
    void SetInfoGuid(unsigned int uInfoGuid) { m_uInfoGuid = uInfoGuid; }

private:
    void Enter(State eState, float fCountdown);
    bool CheckEntering();
    bool CheckSpawned() const;
    bool CheckBlocked() const;
    bool CheckWaiting() const;
    // While waiting: the spectator camera's target follows the spectate
    // actions and its direction the spectated actor's.
    void DriveSpectatorCamera() const;
    bool CheckRequested();

    unsigned int m_uInfoGuid;
    State m_eState = STATE_ENTERING;
    float m_fTimeInState = 0.0f;
    float m_fCountdown = 0.0f;
    unsigned int m_uForceSpawnDisplayTime = 5;
    float m_fSpawnedTime = 5.0f;
    float m_fForceSpawnCountdown = 35.0f;
};

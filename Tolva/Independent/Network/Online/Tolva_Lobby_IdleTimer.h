#pragma once
// Tolva_Lobby_IdleTimer: counts the seconds without any input while a
// networked game is played; past the kick time the lobby system leaves the
// lobby with the idle reason (19). The lobby system owns the one timer,
// starts it on entering PlayingGame, stops it on leaving, updates it every
// frame and clears it when the lobby terminates. Below the warning time
// pauses (the game's, loads, full-screen movies, cutscene cameras) stop the
// count; from it on they do not. Every start cuts the idle time to at most
// warning minus grace time.
//
// Tuning: blueprint 0x68158BF1 of type 0xBDAD96AE, floats 0x500D98D2 kick
// time (300), 0x5012F112 warning time (240), 0x029F250B grace time (20).
//
// Threads: main thread only.

class Tolva_GUIMenu_MessageBox_Lobby_Idle;

class Tolva_Lobby_IdleTimer
{
public:
    static constexpr unsigned int kuTuningType = 0xBDAD96AEu;
    static constexpr unsigned int kuTuningBlueprint = 0x68158BF1u;
    static constexpr unsigned int kuKickTimeParameter = 0x500D98D2u;
    static constexpr unsigned int kuWarningTimeParameter = 0x5012F112u;
    static constexpr unsigned int kuGraceTimeParameter = 0x029F250Bu;
    static constexpr int kiIdleReason = 19;

    Tolva_Lobby_IdleTimer();
    virtual ~Tolva_Lobby_IdleTimer();
    Tolva_Lobby_IdleTimer(Tolva_Lobby_IdleTimer const&) = delete;
    Tolva_Lobby_IdleTimer& operator=(Tolva_Lobby_IdleTimer const&) = delete;

    void InitialiseFromBlueprints();
    bool Start();
    // True when the timer was active; the idle time stays.
    bool Stop();
    // Counts one frame of the given length; whether the player is to go.
    bool Update(float fFrameTime);
    bool Update();
    bool IsActive() const { return m_bActive && IsCounting(); }
    bool IsPaused() const;
    bool ShouldKick() const { return m_bActive && IsCounting() && m_fIdleTime > m_fKickTime; }
    // Only while inactive.
    void ResetAccumulatedTime();
    static void AddConsoleCmdsAndVars() {}
    void UpdateDebugOutput() const {}

    float GetIdleTime() const { return m_fIdleTime; }
    float GetKickTime() const { return m_fKickTime; }
    float GetWarningTime() const { return m_fWarningTime; }
    float GetGraceTime() const { return m_fGraceTime; }
    void SetIdleTime(float fSeconds) { m_fIdleTime = fSeconds; }
    // The warning box, owned by the timer.
    Tolva_GUIMenu_MessageBox_Lobby_Idle* GetMessageBox() const { return m_pxMessageBox; }

    // The game's answers (neutral: may start, never paused).
    bool Project_CanStart() const;
    bool Project_IsPaused() const;

private:
    // No game server-message handler, or a public lobby with one player.
    static bool IsCounting();

    float m_fIdleTime = 0.0f;
    float m_fKickTime = 300.0f;
    float m_fWarningTime = 240.0f;
    float m_fGraceTime = 20.0f;
    bool m_bActive = false;
    Tolva_GUIMenu_MessageBox_Lobby_Idle* m_pxMessageBox = nullptr;
};

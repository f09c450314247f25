#pragma once
// ZT_Client: the game's client message handler, the network's global handler
// for the game's own message identifiers on a client. Until the game's
// message tables exist, every message is offered once to the statistics
// (ZT_StatTracker::HandleMessage); then it takes the AI audio flags (0x8104
// to 0x8107, to the game core) and the checkpoint save request (0x8001,
// one byte: the flag handed to ZT_Game_Core::RequestCheckPointSave; a
// shorter payload is refused with a console line) and another machine's
// shot trail (0x80B6, 0x80B7, ZT_BulletTrail_Manager::ReceiveTrailMessage);
// the HUD takes the rivalry update (0x80F9; the kill-zone notice 0x80FD
// reaches it through the kill-zone system).
// The join confirmation (0x8097) reaches the game's joining state; the
// start of match (0x80B8, 16 bytes; none or fewer: the match starts now) sets the
// game core's start time and host-in-final-cutscene flag and goes to the
// game mode; the wave start and end (0x8133, 0x8134: a wave byte held to
// 1..15) and the round start (0x8135) go to the game mode; 0x815F sets the
// full-screen effect value 0xCEAEA896 to 1 at once. What the client
// asks of the game mode goes through ZT_Client_Neighbours (installable;
// the game mode's handling is not built: nothing is done).
// The rest of the game's
// networking joins here as it is built, and every other message is left to
// the engine (false) unless the statistics took it.
//
// Threads: main thread only.
class Tolva_Message;

// The start-of-match data as the game mode takes them.
struct ZT_Msg_StartGame
{
    float m_fGameStartTime = 0.0f;
    float m_fRoundStartTime = 0.0f;
    unsigned char m_aucRules[4] = {};
    bool m_bHostInFinalCampaignCutscene = false;
};

class ZT_Client_Neighbours
{
public:
    virtual ~ZT_Client_Neighbours() = default;
    // No project server handler: this process is only a client.
    virtual bool IsPureClient() const;
    virtual float GetServerTime() const;
    // The server clock from a message's time stamp and the latency.
    virtual void UpdateServerTime(float fStamp);
    virtual void SetGameStartTime(float fTime);
    virtual void SetHostInFinalCampaignCutscene(bool bIn);
    virtual void JoinRequestConfirmed();
    // The game mode (not built yet: nothing).
    virtual void HandleStartGame(ZT_Msg_StartGame const&) {}
    virtual void WaveStarted(unsigned int /*uWave*/) {}
    virtual void WaveEnded(unsigned int /*uWave*/) {}
    virtual void RoundStarted() {}

    // Null installs the default.
    static void Install(ZT_Client_Neighbours* pxNeighbours);
    static ZT_Client_Neighbours& Get();
};

class ZT_Client
{
public:
    static constexpr unsigned short kusMsgSaveCheckpoint = 0x8001;
    static constexpr unsigned short kusMsgRivalryUpdate = 0x80F9;
    static constexpr unsigned short kusMsgJoinRequestConfirmed = 0x8097;
    static constexpr unsigned short kusMsgStartMultiplayerMatch = 0x80B8;
    static constexpr unsigned short kusMsgWaveStarted = 0x8133;
    static constexpr unsigned short kusMsgWaveEnding = 0x8134;
    static constexpr unsigned short kusMsgRoundStart = 0x8135;
    static constexpr unsigned short kusMsgFullScreenEffect = 0x815F;
    static constexpr unsigned int kuFullScreenEffectHash = 0xCEAEA896u;
    static constexpr unsigned int kuStartOfMatchBytes = 16;

    static bool HandleStartOfMatch(Tolva_Message const& rxMessage);
    static bool HandleWaveMessage(Tolva_Message const& rxMessage);

    // True when the message was the game's (taken, or refused as damaged).
    static bool MessageHandler(Tolva_Message const* pxMessage);
};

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
// The rest of the game's
// networking joins here as it is built, and every other message is left to
// the engine (false) unless the statistics took it.
//
// Threads: main thread only.
class Tolva_Message;

class ZT_Client
{
public:
    static constexpr unsigned short kusMsgSaveCheckpoint = 0x8001;
    static constexpr unsigned short kusMsgRivalryUpdate = 0x80F9;

    // True when the message was the game's (taken, or refused as damaged).
    static bool MessageHandler(Tolva_Message const* pxMessage);
};

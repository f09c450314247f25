#pragma once
// ZT_Server: the game's server message handler, the network's global
// handler for the game's own messages on the server. It applies the area
// damage requests (0x80B2-0x80B5, ZT_EntityDamage_AreaMessages) and passes
// a shot's trail (0x80B6, 0x80B7) on to the other clients
// (ZT_BulletTrail_Manager::ForwardTrailMessage); until the
// game's message tables exist it offers every other message, once each, to the shared
// modules (Shared_Modules::MessageHandler) and to the statistics
// (ZT_StatTracker::HandleMessage), and answers whether either took it.
//
// Threads: main thread only.
class Tolva_Message;

class ZT_Server
{
public:
    static bool MessageHandler(Tolva_Message const* pxMessage);
    // A joining client (its guid) has every create message.
    static void ClientCreateMessagesSent(unsigned int) {}
};

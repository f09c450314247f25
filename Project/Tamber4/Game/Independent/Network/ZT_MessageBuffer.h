#pragma once
// ZT_MessageBuffer: game messages held back for the bullet camera (sent when
// their delay runs out or the camera reaches their node). Placeholder until
// the shots are built: its frame step ("ZT Message Buffer", after the game
// time scale, whose step it counts delays in) holds nothing yet, and Send
// hands every message on at once (Tolva_Network::Send, destroyed after),
// whatever its delay, ticket or force flag; it counts the sends and keeps
// the last one's arguments.
//
// Threads: main thread only.
class Tolva_Message;

// What the last ZT_MessageBuffer::Send was given.
struct ZT_MessageBuffer_SendRecord
{
    unsigned short usMessageID = 0;
    unsigned int uTicket = 0;
    float fDelay = 0.0f;
    unsigned int uNodeIndex = 0;
    bool bForce = false;
};

class ZT_MessageBuffer
{
public:
    using SendRecord = ZT_MessageBuffer_SendRecord;

    static void Update() { ++s_uUpdates; }
    static unsigned int GetUpdates() { return s_uUpdates; }

    // Sends (or, once built, holds) the message under the shot ticket: held
    // when a delay is given, when forced, or while the local player's bullet
    // camera runs. The buffer owns the message from here.
    static void Send(Tolva_Message* pxMessage, unsigned int uTicket, float fDelay, unsigned int uNodeIndex, bool bForce);
    static unsigned int GetSends() { return s_uSends; }
    // Sends what is held for a shot ticket up to a path node (-1: all of
    // it). Nothing is held yet: only the last request is kept.
    static void TriggerMessagesForPath(int iNodeIndex, unsigned int uTicket)
    {
        s_iLastTriggerNode = iNodeIndex;
        s_uLastTriggerTicket = uTicket;
        ++s_uTriggers;
    }
    static unsigned int GetTriggers() { return s_uTriggers; }
    static unsigned int GetLastTriggerTicket() { return s_uLastTriggerTicket; }
    static int GetLastTriggerNode() { return s_iLastTriggerNode; }
    static SendRecord const& GetLastSend() { return s_xLastSend; }

    // The next shot ticket (bits 0-7 owner, 8-23 shot 1..65535, 24-31 path
    // under the shot): a sub-shot steps the path counter (wrapping within
    // its byte); otherwise the shot counter steps (65535 wraps to 1) and the
    // path counter is cleared.
    static unsigned int TakeShotTicket(bool bSubShot)
    {
        unsigned int const uOwner = s_uCurrentShotTicket & 0xFFu;
        unsigned int uShot = (s_uCurrentShotTicket >> 8) & 0xFFFFu;
        unsigned int uPath = s_uCurrentShotTicket >> 24;
        if (bSubShot)
            uPath = (uPath + 1) & 0xFFu;
        else
        {
            uShot = uShot >= 0xFFFFu ? 1u : uShot + 1;
            uPath = 0;
        }
        s_uCurrentShotTicket = uOwner | (uShot << 8) | (uPath << 24);
        return s_uCurrentShotTicket;
    }
    static unsigned int GetCurrentShotTicket() { return s_uCurrentShotTicket; }

    static void Test_Reset()
    {
        s_uUpdates = 0;
        s_uSends = 0;
        s_xLastSend = SendRecord();
        s_uCurrentShotTicket = 0;
        s_uTriggers = 0;
        s_uLastTriggerTicket = 0;
        s_iLastTriggerNode = 0;
    }

private:
    static inline unsigned int s_uUpdates = 0;
    static inline unsigned int s_uSends = 0;
    static inline SendRecord s_xLastSend;
    static inline unsigned int s_uCurrentShotTicket = 0;
    static inline unsigned int s_uTriggers = 0;
    static inline unsigned int s_uLastTriggerTicket = 0;
    static inline int s_iLastTriggerNode = 0;
};

#pragma once
// ZT_MessageBuffer: game messages of a modelled shot held back until the
// shot's effects should show. A shot produces its damage, exit wounds,
// trails and AI events at once; while the bullet camera follows the shot
// they must land only when the slowed-down bullet reaches the path node
// where they happen. Each held message keeps the shot's ticket
// (ZT_ShotTicket), the path node at which it is due and the delay still to
// run; it goes out when the delay runs out (the frame step "ZT Message
// Buffer", after the game time scale) or when the bullet camera reaches its
// node (TriggerMessagesForPath).
//
//   ZT_MessageBuffer::Send(pxMessage, uTicket, 0.2f, 3, false); // held 0.2 s, due at node 3
//   ZT_MessageBuffer::TriggerMessagesForPath(3, uTicket);       // the camera reached node 3
//
// Send holds a message when it has a delay, when forced, or while the local
// player's bullet camera runs on a single-node path (an explosion's or an
// AI event's: those have no delay of their own); else, and whenever the 64
// places are taken, it goes to the network at once. The buffer owns a
// message from Send on: it is sent (and destroyed after) or destroyed.
// Outside adversarial play a due message of the shot the bullet camera
// follows waits for the camera's node instead of its delay; in adversarial
// play the delays count the real frame time while a bullet camera runs (the
// game does not slow down for one player).
//
// Life cycle: Initialise with the players (the ticket restarts from the
// local player's owner byte), Reset with a level's end (held messages are
// destroyed unsent, the ticket restarts), Shutdown before the network goes
// (the messages go back to the pool they came from). A checkpoint is refused
// while anything but harmless messages is held (DoesCurrentBufferAllowSave).
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Network/ZT_ShotTicket.h"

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

// The local player's bullet camera as the buffer reads it.
struct ZT_MessageBuffer_BulletCamView
{
    bool bActive = false;          // a bullet camera runs for the local player
    bool bFollowing = false;       // its second-generation camera follows a shot
    unsigned int uShotTicket = 0;  // that shot's ticket
    unsigned int uPathNodes = 0;   // nodes of the shot path it shows
};

class ZT_MessageBuffer
{
public:
    using SendRecord = ZT_MessageBuffer_SendRecord;
    using BulletCamView = ZT_MessageBuffer_BulletCamView;
    static constexpr unsigned int kuCapacity = 64;

    // One held message, in declaration order as the buffer keeps them.
    struct BufferedMessage
    {
        Tolva_Message* pxMessage = nullptr;  // owned; never null while held
        float fDelay = 0.0f;                 // seconds still to run
        unsigned int uNodeIndex = 0;         // the path node at which it is due
        unsigned int uShotTicket = 0;
    };

    // Message identifiers the buffer tells apart.
    static constexpr unsigned short kusMsgRequestVictim = 0x80AC;   // and 0x80AD packed
    static constexpr unsigned short kusMsgApplyToEnvironment = 0x80B0;   // and 0x80B1
    static constexpr unsigned short kusMsgApplyExitPacked = 0x80C0; // and 0x80C1 plain
    static constexpr unsigned short kusMsgImpactKnowledge = 0x815D;

    static void Initialise();
    static void Shutdown();
    static void Reset();
    static bool IsInitialised() { return s_bInitialised; }

    // Sends or holds the message under the shot ticket (see the top). Null
    // is ignored.
    static void Send(Tolva_Message* pxMessage, unsigned int uTicket, float fDelay, unsigned int uNodeIndex, bool bForce);
    // The frame step.
    static void Update();
    // Sends and drops, in buffer order, the ticket's messages due at or
    // before the node (-1: all of them).
    static void TriggerMessagesForPath(int iNodeIndex, unsigned int uTicket);
    // A node was taken out of the ticket's path: its messages due at that
    // node or after (node 0 excepted) move one node down.
    static void OnPathRemoved(unsigned int uNodeIndex, unsigned int uTicket);
    // Destroys the ticket's messages of that identifier due at the node (at
    // any node for node 0).
    static void RemoveMessage(unsigned short usMessageID, unsigned int uTicket, unsigned int uNodeIndex);
    // The bullet camera starts following the ticket's shot: what it will not
    // show goes now (see ZT_MessageBuffer.cpp).
    static void TriggerLocalOnlyBulletcamInitialMessages(unsigned int uTicket);
    static unsigned int GetNumMessagesInBuffer() { return s_uCount; }
    // Null past the count.
    static BufferedMessage const* GetBufferedMessage(unsigned int uIndex)
    {
        return uIndex < s_uCount ? &s_axMessageBuffer[uIndex] : nullptr;
    }
    // True when empty or when every held message is harmless to a restored
    // checkpoint: a bullet-damage victim request, damage to the environment
    // or bullet impact knowledge.
    static bool DoesCurrentBufferAllowSave();

    // The ticket of the local player's next shot (TakeShotTicket) or sub-shot.
    static unsigned int TakeShotTicket(bool bSubShot)
    {
        s_xCurrentShotTicket.Increment(bSubShot);
        return s_xCurrentShotTicket.GetValue();
    }
    static unsigned int GetCurrentShotTicket() { return s_xCurrentShotTicket.GetValue(); }

    // Null restores the local player's camera as the view.
    using BulletCamReader = BulletCamView (*)();
    static void SetBulletCamReader(BulletCamReader pfnReader) { s_pfnReadBulletCam = pfnReader ? pfnReader : &ReadLocalPlayerBulletCam; }
    static BulletCamView ReadLocalPlayerBulletCam();

    // Counts and the last calls, for what watches the buffer.
    static unsigned int GetUpdates() { return s_uUpdates; }
    static unsigned int GetSends() { return s_uSends; }
    static SendRecord const& GetLastSend() { return s_xLastSend; }
    static unsigned int GetTriggers() { return s_uTriggers; }
    static unsigned int GetLastTriggerTicket() { return s_uLastTriggerTicket; }
    static int GetLastTriggerNode() { return s_iLastTriggerNode; }

    // Destroys what is held (when the network's pool is there to take it)
    // and clears the counts; the ticket's owner byte is 0.
    static void Test_Reset();

private:
    enum ScanAnswer
    {
        SCAN_KEEP,
        SCAN_SEND,
        SCAN_DESTROY,
    };
    // Asks of every entry held when the scan starts, in buffer order,
    // whether it stays, goes to the network or is destroyed.
    template <class TDecide>
    static void Scan(TDecide const& rxDecide);
    static bool ShouldHold(float fDelay, bool bForce);
    static void Append(Tolva_Message* pxMessage, unsigned int uTicket, float fDelay, unsigned int uNodeIndex);
    // Takes the entry out (the later ones move up) and answers its message.
    static Tolva_Message* TakeAt(unsigned int uIndex);
    static void SendNow(Tolva_Message* pxMessage);
    static void Destroy(Tolva_Message* pxMessage);
    static void ClearMessageBuffer();
    // TriggerLocalOnlyBulletcamInitialMessages' answer for one held message:
    // true when it goes now.
    static bool ShouldSendAtBulletCamStart(BufferedMessage& rxEntry);
    static void CopyToOtherPlayers(Tolva_Message const& rxMessage);
    static bool IsHarmlessToSave(Tolva_Message const& rxMessage);

    static BufferedMessage s_axMessageBuffer[kuCapacity];
    static inline unsigned int s_uCount = 0;
    // The network pool the held messages came from; when it has gone they
    // are forgotten, not destroyed (ForgetMessagesOfAFreedPool).
    static inline unsigned int s_uPoolGeneration = 0;
    static void ForgetMessagesOfAFreedPool();
    static ZT_ShotTicket s_xCurrentShotTicket;
    static inline bool s_bInitialised = false;
    static inline BulletCamReader s_pfnReadBulletCam = &ReadLocalPlayerBulletCam;

    static inline unsigned int s_uUpdates = 0;
    static inline unsigned int s_uSends = 0;
    static inline SendRecord s_xLastSend;
    static inline unsigned int s_uTriggers = 0;
    static inline unsigned int s_uLastTriggerTicket = 0;
    static inline int s_iLastTriggerNode = 0;
};

#pragma once
// The server game container's message table over its game state. The
// container entity owns the state and answers ZT_ServerContainer_MessageOwner
// (sending, forwarding to its client halves, events, the engine container's
// own handling); the table decides what each message does.
//
//   106, 110   a new input state (payload word 0, resp. word 1): the game
//              state's state-change rules, then the engine's handling.
//   0x8025     automatic tag: when active and untagged, a tag message (0x80C3,
//              owner 999, tag and automatic bits) to the container itself and
//              0x80C8 (container guid, 0) to every client.
//   0x8036     consumed.
//   0x8068     forwarded to the client halves, guaranteed.
//   0x80AC/AD  a victim damage request, applied.
//   0x80C0/C1  forwarded to the client halves, not guaranteed.
//   0x80C3     tag or untag for the sender (adversarial play) or owner 999.
//   0x80C4     answered with 0x80C5: the request's 12 bytes and the focus.
//   0x80C6     forwarded (not guaranteed), then the focus-complete event.
// Everything else is the engine container's. Short payloads get a console
// line and change nothing.
class Tolva_Message;
struct ZT_ServerContainer_GameState;

class ZT_ServerContainer_MessageOwner
{
public:
    virtual ~ZT_ServerContainer_MessageOwner() = default;
    virtual unsigned int GetGuid() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsAdversarialPlay() const = 0;
    // A player in the game (a tag by anyone else is refused).
    virtual bool IsLivePlayer(unsigned int uGuid) const = 0;
    // The container's type is the one the forcing state forces statistics of.
    virtual bool IsForcingType() const = 0;
    virtual unsigned int GetRangeActiveState() const = 0;
    virtual float GetRangeTargetTime() const = 0;
    virtual void Send(unsigned short usID, void const* pData, unsigned int uSize, unsigned int uTarget, unsigned int uEntityGuid,
                      bool bGuaranteed) = 0;
    virtual void ForwardToClientHalves(Tolva_Message const& rxMessage, bool bGuaranteed) = 0;
    virtual void SendMessagesForEvent(int iEvent) = 0;
    virtual void ApplyVictimRequest(Tolva_Message const& rxMessage) = 0;
    virtual bool HandleEngineMessage(Tolva_Message const* pxMessage) = 0;
};

namespace ZT_ServerContainer_Messages
{
constexpr unsigned short kusMsgFirstInputState = 106;
constexpr unsigned short kusMsgInputState = 110;
constexpr unsigned short kusMsgAutoTag = 0x8025;
constexpr unsigned short kusMsgIgnored = 0x8036;
constexpr unsigned short kusMsgTagEntity = 0x8068;
constexpr unsigned short kusMsgVictimRequestA = 0x80AC;
constexpr unsigned short kusMsgVictimRequestB = 0x80AD;
constexpr unsigned short kusMsgExitDamageA = 0x80C0;
constexpr unsigned short kusMsgExitDamageB = 0x80C1;
constexpr unsigned short kusMsgTag = 0x80C3;
constexpr unsigned short kusMsgFocusRequest = 0x80C4;
constexpr unsigned short kusMsgFocusReply = 0x80C5;
constexpr unsigned short kusMsgFocusComplete = 0x80C6;
constexpr unsigned short kusMsgRevealReset = 0x80C8;
constexpr int kiEventTagged = 10000;
constexpr int kiEventFocusComplete = 10072;

// True when the message was taken (the engine's answer for what it handles).
bool Handle(Tolva_Message const* pxMessage, ZT_ServerContainer_GameState& rxState, ZT_ServerContainer_MessageOwner& rxOwner);
} // namespace ZT_ServerContainer_Messages

/*
 * Feeds hand-built network messages to the container's Handle function and checks what it changes,
 * sends and returns. Handle works on a real state object and a fake owner: rules change the state,
 * while outgoing effects end up in the owner's vectors, where the tests read them back. Payloads
 * are plain byte vectors that a Tolva_Message points into, so a vector has to stay alive and
 * unchanged until its Handle call is over. The table tests build a new state and owner for each
 * row, so rows cannot affect one another. A false result means that the message went to the engine
 * handler, which the fake answers with false, or that there was no message.
 */
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZT_ServerContainer_Messages_Test
{
namespace Msg = ZT_ServerContainer_Messages;
using State = ZT_ServerContainer_GameState;

// The fake owner reports this guid and TagPayload writes it as the container, so a built tag
// message addresses the container under test.
constexpr unsigned int kuGuid = 4100;
// The owner's active state. A state message carrying this value counts as a match; 0x1234 in the
// state table is the value that does not match.
constexpr unsigned int kuActiveState = 0xACE0ACE0u;

// One recorded Send call. The payload is copied into its own vector, so it can be compared after
// the sender's buffer is gone.
struct Sent
{
    unsigned short usID;
    std::vector<unsigned char> aucData;
    unsigned int uTarget;
    unsigned int uEntity;
    bool bGuaranteed;
};

// Stands in for the container entity. The flags and the player list are inputs a test sets before
// Handle; the vectors are outputs, one per kind of effect, in the order of the calls.
struct FakeOwner final : ZT_ServerContainer_MessageOwner
{
    // With these defaults the container is active, the game is co-operative, the type forces
    // nothing and the live players are 42 and 43. Sender 7 in the tag table is therefore no
    // player.
    bool bActive = true;
    bool bAdversarial = false;
    bool bForcingType = false;
    std::vector<unsigned int> auPlayers{42, 43};
    std::vector<Sent> axSent;
    std::vector<std::pair<unsigned short, bool>> axForwarded;
    std::vector<int> aiEvents;
    std::vector<unsigned short> ausApplied;
    std::vector<unsigned short> ausEngine;

    unsigned int GetGuid() const override { return kuGuid; }
    bool IsActive() const override { return bActive; }
    bool IsAdversarialPlay() const override { return bAdversarial; }
    bool IsLivePlayer(unsigned int uGuid) const override
    {
        for (unsigned int u : auPlayers)
            if (u == uGuid)
                return true;
        return false;
    }
    bool IsForcingType() const override { return bForcingType; }
    unsigned int GetRangeActiveState() const override { return kuActiveState; }
    // Differs from the timer's start of 1.0 and from 0.0, so the timer's value after a message
    // tells which rule ran.
    float GetRangeTargetTime() const override { return 6.5f; }
    void Send(unsigned short usID, void const* pData, unsigned int uSize, unsigned int uTarget, unsigned int uEntityGuid,
              bool bGuaranteed) override
    {
        // Void pointers have no arithmetic, so the bytes are viewed as unsigned char to form the
        // range that is copied.
        unsigned char const* puc = static_cast<unsigned char const*>(pData);
        axSent.push_back({usID, std::vector<unsigned char>(puc, puc + uSize), uTarget, uEntityGuid, bGuaranteed});
    }
    void ForwardToClientHalves(Tolva_Message const& rxMessage, bool bGuaranteed) override
    {
        // Keeps the ID and the guarantee flag; the forwarded payload is not recorded and so not
        // checked.
        axForwarded.emplace_back(rxMessage.usMsgID, bGuaranteed);
    }
    void SendMessagesForEvent(int iEvent) override { aiEvents.push_back(iEvent); }
    void ApplyVictimRequest(Tolva_Message const& rxMessage) override { ausApplied.push_back(rxMessage.usMsgID); }
    bool HandleEngineMessage(Tolva_Message const* pxMessage) override
    {
        ausEngine.push_back(pxMessage->usMsgID);
        // False here and true for what the container consumes itself: this is how a test tells the
        // two routes apart by Handle's result.
        return false;
    }
};

// The message borrows the vector's storage and does not copy it. Resizing the vector later leaves
// uDataSize stale, so a changed payload needs a new message. An empty vector gives a null pointer
// and size 0, the form of a message without payload.
Tolva_Message MakeMessage(unsigned short usID, std::vector<unsigned char>& raucData)
{
    Tolva_Message x;
    x.usMsgID = usID;
    x.pData = raucData.empty() ? nullptr : raucData.data();
    x.uDataSize = static_cast<unsigned int>(raucData.size());
    return x;
}

// Packs a whole tag message and returns its first uSize bytes, which is how the table gets cut
// payloads such as 33 or 35 bytes. uSize must not exceed kuSize, or the copy would read past the
// local array.
std::vector<unsigned char> TagPayload(unsigned int uOwner, unsigned char ucFlags, unsigned int uSize = ZT_ContainerTagMessage::kuSize)
{
    ZT_ContainerTagMessage xTag;
    xTag.uContainer = kuGuid;
    xTag.uOwner = uOwner;
    xTag.ucFlags = ucFlags;
    unsigned char auc[ZT_ContainerTagMessage::kuSize];
    xTag.Pack(auc);
    return std::vector<unsigned char>(auc, auc + uSize);
}

// Lays the words out one after another in the machine's own byte order: three words become 12
// bytes, with word 1 at offset 4.
std::vector<unsigned char> Words(std::vector<unsigned int> const& rauWords)
{
    std::vector<unsigned char> auc(rauWords.size() * 4);
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for a size of 0.
    if (!auc.empty())
        std::memcpy(auc.data(), rauWords.data(), auc.size());
    return auc;
}

// ---------------------------------------------------------------------------
// Server container messages: tagging.

TEST(ZT_ServerContainer_Messages, TagTable)
{
    constexpr unsigned char T = ZT_ContainerTagMessage::kucFlagTag;
    constexpr unsigned char A = ZT_ContainerTagMessage::kucFlagAutomatic;
    struct Case
    {
        char const* pcName;
        bool bAdversarial;
        bool bTaggedBefore; // the expected owner already tagged it (auto-tagged too)
        unsigned int uSender;
        unsigned char ucFlags;
        unsigned int uSize;
        // The owner whose tag is looked up afterwards: 999 in co-op whoever sent the message, the
        // sender itself in adversarial play.
        unsigned int uExpectedOwner;
        bool bTagged;
        bool bAutoTagged;
        unsigned int uEvents;
    };
    // A tag message without T is an untag, whatever A says. The 35-byte row uses flags 0 on an
    // owner already tagged: if the cut message were accepted it would untag, so finding both flags
    // still set proves the refusal. In the repeat row T comes without A, yet the earlier automatic
    // flag stays.
    Case const axCases[] = {
        {"co-op tag is stored under 999", false, false, 42, T, 36, 999, true, false, 1},
        {"co-op ignores a made-up sender", false, false, 7, T | A, 36, 999, true, true, 1},
        {"adversarial tag by the sender", true, false, 42, T | A, 36, 42, true, true, 1},
        {"repeat tag: no event, flags kept", true, true, 42, T, 36, 42, true, true, 0},
        {"untag clears both", true, true, 42, A, 36, 42, false, false, 0},
        {"a sender that is no player", true, false, 7, T, 36, 7, false, false, 0},
        {"33 bytes refused", false, false, 42, T, 33, 999, false, false, 0},
        {"35 bytes refused", true, true, 42, 0, 35, 42, true, true, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.pcName);
        State xState;
        FakeOwner xOwner;
        xOwner.bAdversarial = c.bAdversarial;
        // Setting the automatic flag also makes the owner tagged; the 35-byte row relies on it,
        // since it expects both flags without any accepted message.
        if (c.bTaggedBefore)
            xState.xTags.SetIsAutoTagged(c.uExpectedOwner, true);
        std::vector<unsigned char> auc = TagPayload(c.uSender, c.ucFlags, c.uSize);
        Tolva_Message const xMessage = MakeMessage(Msg::kusMsgTag, auc);
        // True even for refused sizes and unknown senders: a bad tag message is consumed here and
        // does not fall through to the engine.
        EXPECT_TRUE(Msg::Handle(&xMessage, xState, xOwner));
        EXPECT_EQ(xState.xTags.IsTagged(c.uExpectedOwner), c.bTagged);
        EXPECT_EQ(xState.xTags.IsAutoTagged(c.uExpectedOwner), c.bAutoTagged);
        // The parentheses pick the count constructor: uEvents copies of the event, so 0 means an
        // empty vector.
        EXPECT_EQ(xOwner.aiEvents, std::vector<int>(c.uEvents, Msg::kiEventTagged));
        // Catches a co-op tag that is stored under 999 and under the sender as well.
        EXPECT_LE(xState.xTags.GetCount(), 1u);
        EXPECT_TRUE(xOwner.ausEngine.empty());
    }
}

TEST(ZT_ServerContainer_Messages, AutoTagOnlyWhenActiveAndUntaggedAndItsTagComesBackAutomatic)
{
    // Case 0 is active and untagged and must send; case 1 is inactive; case 2 is already tagged by
    // 999.
    for (int iCase = 0; iCase < 3; ++iCase)
    {
        SCOPED_TRACE(iCase);
        State xState;
        FakeOwner xOwner;
        xOwner.bActive = iCase != 1;
        if (iCase == 2)
            xState.xTags.SetIsTagged(999, true);
        std::vector<unsigned char> aucNone;
        Tolva_Message const xRequest = MakeMessage(Msg::kusMsgAutoTag, aucNone);
        EXPECT_TRUE(Msg::Handle(&xRequest, xState, xOwner));
        // The request is consumed in the refused cases too, but nothing may leave.
        if (iCase != 0)
        {
            EXPECT_TRUE(xOwner.axSent.empty());
            continue;
        }
        // Stops the test before the two elements are indexed. The order matters as well: the tag
        // goes to the server first, then the reveal reset goes to the clients.
        ASSERT_EQ(xOwner.axSent.size(), 2u);
        Sent const& rxTag = xOwner.axSent[0];
        EXPECT_EQ(rxTag.usID, Msg::kusMsgTag);
        EXPECT_EQ(rxTag.uTarget, static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER));
        EXPECT_EQ(rxTag.uEntity, kuGuid);
        EXPECT_TRUE(rxTag.bGuaranteed);
        // The flags byte is written as a literal to pin what goes over the wire. Handing it back
        // below has to set both the tagged and the automatic flag.
        EXPECT_EQ(rxTag.aucData, TagPayload(999, 0x21));
        Sent const& rxReset = xOwner.axSent[1];
        EXPECT_EQ(rxReset.usID, Msg::kusMsgRevealReset);
        EXPECT_EQ(rxReset.uTarget, static_cast<unsigned int>(TOLVA_MSGTARGET_ALL_CLIENTS));
        EXPECT_EQ(rxReset.aucData, Words({kuGuid, 0}));

        // MakeMessage needs a modifiable vector and the recorded one is const, so the bytes are
        // copied before the tag is played back.
        std::vector<unsigned char> aucTag = rxTag.aucData;
        Tolva_Message const xTag = MakeMessage(rxTag.usID, aucTag);
        // Completes the round trip: the server receives the tag it addressed to itself. Over
        // request and tag together exactly one tagged event is expected.
        Msg::Handle(&xTag, xState, xOwner);
        EXPECT_TRUE(xState.xTags.IsTagged(999));
        EXPECT_TRUE(xState.xTags.IsAutoTagged(999));
        EXPECT_EQ(xOwner.aiEvents, std::vector<int>{Msg::kiEventTagged});
    }
}

// ---------------------------------------------------------------------------
// Server container messages: focus, state changes and routing.

TEST(ZT_ServerContainer_Messages, FocusRequestIsAnsweredWithItsBytesAndTheFocus)
{
    State xState;
    // 0.75 has an exact binary form, so the reply can be compared with EXPECT_EQ.
    xState.fFocusAmount = 0.75f;
    FakeOwner xOwner;
    std::vector<unsigned char> auc = Words({kuGuid, 42, 0xF00Du});
    Tolva_Message const xRequest = MakeMessage(Msg::kusMsgFocusRequest, auc);
    EXPECT_TRUE(Msg::Handle(&xRequest, xState, xOwner));
    ASSERT_EQ(xOwner.axSent.size(), 1u);
    Sent const& rx = xOwner.axSent[0];
    EXPECT_EQ(rx.usID, Msg::kusMsgFocusReply);
    EXPECT_EQ(rx.uTarget, static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY));
    EXPECT_EQ(rx.uEntity, kuGuid);
    EXPECT_TRUE(rx.bGuaranteed);
    // The 12 request bytes come back unchanged, followed by the 4-byte focus at offset 12, which
    // makes 16. The size has to hold before the bytes are read.
    ASSERT_EQ(rx.aucData.size(), 16u);
    EXPECT_TRUE(std::equal(auc.begin(), auc.end(), rx.aucData.begin()));
    float fFocus = 0.0f;
    // Copying the bytes out avoids reading a float through a pointer into a byte buffer.
    std::memcpy(&fFocus, rx.aucData.data() + 12, 4);
    EXPECT_EQ(fFocus, 0.75f);

    // One byte less than the three words a request needs. The short request is consumed but not
    // answered, so the count of sent messages stays at 1.
    auc.resize(11);
    Tolva_Message const xShort = MakeMessage(Msg::kusMsgFocusRequest, auc);
    EXPECT_TRUE(Msg::Handle(&xShort, xState, xOwner));
    EXPECT_EQ(xOwner.axSent.size(), 1u);
}

// Message 106 carries the state in word 0 and message 110 in word 1. The container's rules read
// that word when it is there, and the engine receives the message in either case.
TEST(ZT_ServerContainer_Messages, StateMessagesApplyTheRulesThenTheEngine)
{
    struct Case
    {
        char const* pcName;
        unsigned short usID;
        std::vector<unsigned int> auWords;
        bool bForcingType;
        // 6.5 means the timer was started by the active state, 0.0 that another state cleared it,
        // and 1.0 that it was left alone.
        float fTimerAfter;
        bool bForcedAfter;
    };
    // In the second row word 0 is the active state but word 1 is 0x1234, so the timer drops from
    // 1.0 to 0.0; swapping the words gives 6.5. The forcing state leaves the timer at 1.0 and sets
    // the forced flag only if the owner is of the forcing type. A 110 with a single word has no
    // word 1, so nothing changes.
    Case const axCases[] = {
        {"first state: the range's active state starts the timer", 106, {kuActiveState}, false, 6.5f, false},
        {"one state: word 1 is the state", 110, {kuActiveState, 0x1234}, false, 0.0f, false},
        {"one state: active state in word 1", 110, {0x1234, kuActiveState}, false, 6.5f, false},
        {"forcing state of the forcing type", 106, {State::kuForcingStateHash}, true, 1.0f, true},
        {"forcing state of another type", 106, {State::kuForcingStateHash}, false, 1.0f, false},
        {"short payload: rules skipped", 110, {kuActiveState}, false, 1.0f, false},
        {"no payload: rules skipped", 106, {}, false, 1.0f, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.pcName);
        State xState;
        xState.fRangeTimer = 1.0f;
        FakeOwner xOwner;
        xOwner.bForcingType = c.bForcingType;
        std::vector<unsigned char> auc = Words(c.auWords);
        Tolva_Message const xMessage = MakeMessage(c.usID, auc);
        EXPECT_FALSE(Msg::Handle(&xMessage, xState, xOwner)); // the engine's answer
        // The engine sees the message once, also when the payload was too short for the rules.
        EXPECT_EQ(xOwner.ausEngine, std::vector<unsigned short>{c.usID});
        EXPECT_EQ(xState.fRangeTimer, c.fTimerAfter);
        EXPECT_EQ(xState.bForcedStatistics, c.bForcedAfter);
    }
}

// Pins where each message ID goes: consumed silently, forwarded to the client halves, applied as a
// victim request, turned into an event, or left to the engine.
TEST(ZT_ServerContainer_Messages, RoutingTable)
{
    struct Case
    {
        unsigned short usID;
        bool bHandled;
        int iForwardGuaranteed; // -1 not forwarded
        bool bApplied;
        int iEvent; // 0 none
        bool bEngine;
    };
    // 0x80C6 is the row with two effects: it is forwarded without guarantee and also raises the
    // focus-complete event. 0x80C2 lies between handled IDs yet belongs to the engine, so the IDs
    // cannot be tested as one range.
    Case const axCases[] = {
        {0x8036, true, -1, false, 0, false},
        {0x8068, true, 1, false, 0, false},
        {0x80AC, true, -1, true, 0, false},
        {0x80AD, true, -1, true, 0, false},
        {0x80C0, true, 0, false, 0, false},
        {0x80C1, true, 0, false, 0, false},
        {0x80C6, true, 0, false, Msg::kiEventFocusComplete, false},
        {0x80C2, false, -1, false, 0, true},
        {27, false, -1, false, 0, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.usID);
        State xState;
        FakeOwner xOwner;
        std::vector<unsigned char> auc = Words({kuGuid, 1, 2});
        Tolva_Message const xMessage = MakeMessage(c.usID, auc);
        EXPECT_EQ(Msg::Handle(&xMessage, xState, xOwner), c.bHandled);
        ASSERT_EQ(xOwner.axForwarded.size(), c.iForwardGuaranteed < 0 ? 0u : 1u);
        if (c.iForwardGuaranteed >= 0)
        {
            EXPECT_EQ(xOwner.axForwarded[0], std::make_pair(c.usID, c.iForwardGuaranteed == 1));
        }
        EXPECT_EQ(xOwner.ausApplied.size(), c.bApplied ? 1u : 0u);
        EXPECT_EQ(xOwner.aiEvents, c.iEvent ? std::vector<int>{c.iEvent} : std::vector<int>{});
        EXPECT_EQ(xOwner.ausEngine.size(), c.bEngine ? 1u : 0u);
        // None of these IDs makes the container send a message of its own; forwarding is recorded
        // separately.
        EXPECT_TRUE(xOwner.axSent.empty());
    }
    State xState;
    FakeOwner xOwner;
    // Without a message there is nothing to consume or to pass on, so the answer is false.
    EXPECT_FALSE(Msg::Handle(nullptr, xState, xOwner));
}
} // namespace ZT_ServerContainer_Messages_Test

// The server game container's message table.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_ServerContainer_Messages
{
namespace
{
// The owner shared by everyone outside adversarial play, and the one automatic tags are sent with.
// HandleTag accepts it without asking for a live player.
constexpr unsigned int kuNoOwner = 999;

// The state hash at word uWord, or false (with a console line) when the
// payload is too short to hold it.
bool ReadStateWord(Tolva_Message const& rxMessage, unsigned int uWord, unsigned int& ruHash, unsigned int uGuid)
{
    // Word 0 needs 4 bytes; word 1 needs 8 and is read from byte offset 4. A longer payload is
    // accepted and the rest ignored.
    unsigned int const uNeeded = (uWord + 1) * 4;
    if (!rxMessage.pData || rxMessage.uDataSize < uNeeded)
    {
        Tolva_CommandConsole::Printf("Container %u: state message %u with %u bytes, %u needed; state rules skipped\n", uGuid,
                                     rxMessage.usMsgID, rxMessage.uDataSize, uNeeded);
        return false;
    }
    // Copied rather than read through a cast pointer, so the payload needs no particular
    // alignment.
    std::memcpy(&ruHash, static_cast<unsigned char const*>(rxMessage.pData) + uWord * 4, 4);
    return true;
}

// A short payload skips the game's rules but still goes to the engine, whose answer is returned
// either way. The game state is updated first, so it already reflects the new state when the
// engine handles the message.
bool HandleStateChange(Tolva_Message const& rxMessage, unsigned int uWord, ZT_ServerContainer_GameState& rxState,
                       ZT_ServerContainer_MessageOwner& rxOwner)
{
    unsigned int uHash = 0;
    if (ReadStateWord(rxMessage, uWord, uHash, rxOwner.GetGuid()))
    {
        // The container type is looked up when the hash is the forcing state, which spares other
        // state changes the blueprint search.
        bool const bForcing = uHash == ZT_ServerContainer_GameState::kuForcingStateHash && rxOwner.IsForcingType();
        rxState.OnStateChange(uHash, rxOwner.GetRangeActiveState(), rxOwner.GetRangeTargetTime(), bForcing);
    }
    return rxOwner.HandleEngineMessage(&rxMessage);
}

// Changes no state itself: the tag message comes back to this container and HandleTag records it
// and raises the event, so automatic and manual tags share one path.
void HandleAutoTag(ZT_ServerContainer_GameState const& rxState, ZT_ServerContainer_MessageOwner& rxOwner)
{
    if (!rxOwner.IsActive() || rxState.xTags.HasBeenTagged())
        return;
    unsigned int const uGuid = rxOwner.GetGuid();
    ZT_ContainerTagMessage xTag;
    xTag.uContainer = uGuid;
    xTag.uOwner = kuNoOwner;
    xTag.ucFlags = ZT_ContainerTagMessage::kucFlagTag | ZT_ContainerTagMessage::kucFlagAutomatic;
    unsigned char aucTag[ZT_ContainerTagMessage::kuSize];
    xTag.Pack(aucTag);
    rxOwner.Send(kusMsgTag, aucTag, sizeof aucTag, TOLVA_MSGTARGET_SERVER, uGuid, true);
    unsigned int const auReset[2] = {uGuid, 0u};
    rxOwner.Send(kusMsgRevealReset, auReset, sizeof auReset, TOLVA_MSGTARGET_ALL_CLIENTS, 0, true);
}

void HandleTag(Tolva_Message const& rxMessage, ZT_ServerContainer_GameState& rxState, ZT_ServerContainer_MessageOwner& rxOwner)
{
    ZT_ContainerTagMessage xTag;
    if (!xTag.Unpack(rxMessage.pData, rxMessage.uDataSize))
        return;
    // Outside adversarial play the owner named in the message is replaced by 999, so one tag
    // stands for all players and one untag removes it.
    unsigned int const uOwner = rxOwner.IsAdversarialPlay() ? xTag.uOwner : kuNoOwner;
    // Any client may send this: only a player in the game (or 999) gets an
    // entry, or made-up owners could fill the eight places real ones need.
    if (uOwner != kuNoOwner && !rxOwner.IsLivePlayer(uOwner))
    {
        Tolva_CommandConsole::Printf("Container %u: tag by %u refused (not a player)\n", rxOwner.GetGuid(), uOwner);
        return;
    }
    ZT_ContainerTagOwners& rxTags = rxState.xTags;
    // Untagging clears the automatic mark along with the tag and raises no event.
    if (!(xTag.ucFlags & ZT_ContainerTagMessage::kucFlagTag))
    {
        rxTags.SetIsTagged(uOwner, false);
        rxTags.SetIsAutoTagged(uOwner, false);
        return;
    }
    // A repeated tag stops here, so the tagged event is not raised again and a manual tag does not
    // change the automatic mark of the first one.
    if (rxTags.IsTagged(uOwner))
        return;
    rxOwner.SendMessagesForEvent(kiEventTagged);
    rxTags.SetIsTagged(uOwner, true);
    rxTags.SetIsAutoTagged(uOwner, (xTag.ucFlags & ZT_ContainerTagMessage::kucFlagAutomatic) != 0);
}

void HandleFocusRequest(Tolva_Message const& rxMessage, ZT_ServerContainer_GameState const& rxState,
                        ZT_ServerContainer_MessageOwner& rxOwner)
{
    unsigned char aucReply[16];
    // The helper checks the request and fills the reply: 12 bytes from the request followed by the
    // 4-byte focus amount make the 16. A refused request gets no answer.
    if (!ZT_ContainerFocusReply(rxMessage.pData, rxMessage.uDataSize, rxState.fFocusAmount, aucReply))
        return;
    rxOwner.Send(kusMsgFocusReply, aucReply, sizeof aucReply, TOLVA_MSGTARGET_CLIENT_ENTITY, rxOwner.GetGuid(), true);
}
} // namespace

// Chooses the handling by message id alone. The cases that return true have taken the message even
// if its payload was then refused, so the engine does not see it a second time.
bool Handle(Tolva_Message const* pxMessage, ZT_ServerContainer_GameState& rxState, ZT_ServerContainer_MessageOwner& rxOwner)
{
    if (!pxMessage)
        return false;
    Tolva_Message const& rxMessage = *pxMessage;
    switch (rxMessage.usMsgID)
    {
    // The two state messages differ in where the hash lies: the first word here, the second word
    // in the other.
    case kusMsgFirstInputState:
        return HandleStateChange(rxMessage, 0, rxState, rxOwner);
    case kusMsgInputState:
        return HandleStateChange(rxMessage, 1, rxState, rxOwner);
    case kusMsgAutoTag:
        HandleAutoTag(rxState, rxOwner);
        return true;
    // Taken without any effect; falling to the default would hand it to the engine.
    case kusMsgIgnored:
        return true;
    case kusMsgTagEntity:
        rxOwner.ForwardToClientHalves(rxMessage, true);
        return true;
    case kusMsgVictimRequestA:
    case kusMsgVictimRequestB:
        rxOwner.ApplyVictimRequest(rxMessage);
        return true;
    case kusMsgExitDamageA:
    case kusMsgExitDamageB:
        rxOwner.ForwardToClientHalves(rxMessage, false);
        return true;
    case kusMsgTag:
        HandleTag(rxMessage, rxState, rxOwner);
        return true;
    case kusMsgFocusRequest:
        HandleFocusRequest(rxMessage, rxState, rxOwner);
        return true;
    case kusMsgFocusComplete:
        // The client halves are sent the message before the event's own messages go out.
        rxOwner.ForwardToClientHalves(rxMessage, false);
        rxOwner.SendMessagesForEvent(kiEventFocusComplete);
        return true;
    default:
        return rxOwner.HandleEngineMessage(pxMessage);
    }
}
} // namespace ZT_ServerContainer_Messages

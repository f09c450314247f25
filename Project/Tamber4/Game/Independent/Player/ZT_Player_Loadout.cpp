// ZT_Player: the loadout confirmation a joining or restarting player sends
// to the server (message 0x80CA, a chunk stream: the player guid, the player
// loadout, the caller's flag, the current long-shot distance and six skill
// bytes).
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

// Starts from the profile's selected slot and replaces it only when each step of the store look-up
// succeeds. With no store, no stored entry or an entry of another kind, the profile's loadout
// stands. The IsPlayerLoadout test is what makes the downcast valid.
ZT_PlayerLoadout ZT_Player::GetLoadoutToConfirm(bool bFrontEndUsed)
{
    ZT_PlayerProfile_Items& rxItems = s_xPlayerProfile.GetItems();
    ZT_PlayerLoadout xLoadout = rxItems.GetLoadout(rxItems.GetSelectedLoadoutSlot());
    // A run that never showed the front end plays the game's settings loadout.
    if (!bFrontEndUsed)
        if (ZT_LoadoutStore const* const pxStore = ZT_LoadoutStore::Instance())
            if (ZT_Loadout const* const pxStored = pxStore->GetLoadout(kuDefaultConfirmLoadout))
                if (pxStored->IsPlayerLoadout())
                    xLoadout = static_cast<ZT_PlayerLoadout const&>(*pxStored);
    return xLoadout;
}

// The fields go out one after another in a fixed order, so a reader has to take them in the same
// order and with the same sizes. Changing either changes the message format.
void ZT_Player::WriteToLoadoutStream(Tolva_Chunk_Stream& rxStream, bool bFlag) const
{
    unsigned int const uGuid = GetNetworkGuid();
    rxStream.Write(sizeof uGuid, &uGuid);
    ZT_PlayerLoadout const xLoadout = GetLoadoutToConfirm(ZT_FrontEnd::IsUsed());
    xLoadout.WriteToChunkStream(rxStream);
    // The flag is sent as one byte, 0 or 1, so its size does not depend on the size of bool.
    unsigned char const ucFlag = bFlag ? 1 : 0;
    rxStream.Write(sizeof ucFlag, &ucFlag);
    float const fDistance = s_fCurrentLongShotDistance;
    rxStream.Write(sizeof fDistance, &fDistance);
    // Starts as zeros and is written in full even when the difficulty allows no skills, so the
    // stream's layout is the same in both cases.
    unsigned char aucSkills[ZT_PlayerLoadout::kuNumExtraBytes] = {};
    if (ZT_Settings::GetDifficulty().GetSkillsAllowed())
        for (unsigned int u = 0; u < ZT_PlayerLoadout::kuNumExtraBytes; ++u)
            aucSkills[u] = xLoadout.GetExtraByte(u);
    rxStream.Write(sizeof aucSkills, aucSkills);
}

// Builds the stream, copies it into a network message and sends that to the server. If either
// allocation fails, the confirmation is dropped with a console line and is not retried here.
void ZT_Player::SendLoadoutConfirmMessage(bool bFlag)
{
    // Must come before the stream is written, because WriteToLoadoutStream sends
    // s_fCurrentLongShotDistance, which this call resets and then fills from the profile. It also
    // clears the current rank and the rank-changed flags, so a confirmation restarts the long-shot
    // state.
    InitLongShotData();
    // The stream owns its buffer and releases it on every path out.
    Tolva_Chunk_Memory_Stream xStream(kuLoadoutStreamBytes);
    if (!xStream.GetBuffer())
    {
        Tolva_CommandConsole::Printf("ZT_Player: loadout confirmation dropped: no memory for its stream\n");
        return;
    }
    WriteToLoadoutStream(xStream, bFlag);
    // The position after writing is the number of bytes used, so the message is sized by its
    // content and not by the buffer's capacity.
    unsigned int const uSize = xStream.GetPosition();
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgLoadoutConfirm, uSize, kusClassID, nullptr);
    // A message can exist without its data block. It is then destroyed here, since it will not
    // reach Send.
    if (!pxMessage || (uSize && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        Tolva_CommandConsole::Printf("ZT_Player: loadout confirmation dropped: no message\n");
        return;
    }
    // The bytes are copied because xStream releases its buffer when this function returns.
    std::memcpy(pxMessage->pData, xStream.GetBuffer(), uSize);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = GetNetworkGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

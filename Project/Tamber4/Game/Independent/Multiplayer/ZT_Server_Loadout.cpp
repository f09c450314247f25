// ZT_Server's player-info creation and loadout confirmation.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>

namespace ZT_Server_Loadout_Local
{
namespace
{
// Hash of the item that ProcessLoadoutConfirmationMessage puts into the binoculars slot, whatever
// the client sent for it.
constexpr unsigned int kuBinocularsHash = Tolva_GetHashID("Binoculars");
// Team given to a player the lobby does not know; CreatePlayerInfo starts from it and replaces it
// only when GetLobbyTeam succeeds.
constexpr unsigned int kuNoTeam = 2;

struct LoadoutConfirmation
{
    unsigned int uGuid = 999;
    ZT_PlayerLoadout xLoadout;
    bool bFlag = false;
    float fLongShot = 0.0f;
    unsigned char aucSkills[ZT_Server::kuSkills] = {};
};

// Reads the fields in the order they travel: guid, loadout, flag, long shot, skill bytes. The
// first read that fails stops the chain and leaves rxOut partly filled, so the caller must drop it
// on false.
bool ReadConfirmation(Tolva_Chunk_Stream& rxStream, LoadoutConfirmation& rxOut)
{
    Tolva_RecordReader xIn(rxStream);
    return xIn.Read(rxOut.uGuid) && rxOut.xLoadout.ReadFromRecord(xIn) && xIn.ReadBool(rxOut.bFlag) && xIn.Read(rxOut.fLongShot) &&
           xIn.ReadBytes(rxOut.aucSkills, sizeof rxOut.aucSkills);
}
} // namespace
} // namespace ZT_Server_Loadout_Local

// Updates the slot and team of an existing info instead of making a second one for the same guid,
// so it can be called again for a known player.
void ZT_Server_Neighbours::CreatePlayerInfo(unsigned int uGuid, unsigned int uSlot, unsigned int uTeam)
{
    ZT_ServerEntity_PlayerInfo* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    if (!pxInfo)
    {
        ZT_ServerEntity_PlayerInfo::Create(uGuid, uSlot, uTeam, false);
        return;
    }
    pxInfo->SetPlayerSlot(uSlot);
    pxInfo->SetMultiplayerTeam(uTeam);
}

// The skill array is taken by reference with its length, so a caller's array must have exactly six
// bytes and ZT_Server::kuSkills must stay 6. Returns false, with nothing stored, when the player
// has no info.
bool ZT_Server_Neighbours::ApplyLoadoutConfirmation(unsigned int uGuid, ZT_PlayerLoadout const& rxLoadout, float fLongShotDistance,
                                                    unsigned char const (&aucSkills)[6])
{
    ZT_ServerEntity_PlayerInfo* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    if (!pxInfo)
        return false;
    pxInfo->GetLoadout() = rxLoadout;
    pxInfo->SetLongShot(fLongShotDistance, ZT_Player::GetLongShotRank(fLongShotDistance));
    for (unsigned int u = 0; u < ZT_Server::kuSkills; ++u)
        pxInfo->SetPlayerLevelSkill(u, aucSkills[u]);
    return true;
}

bool ZT_Server::CreatePlayerInfo(unsigned int uGuid)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer())
        return false;
    // The slot is the guid's lowest bit: guid 6 gives slot 0 and guid 7 gives slot 1. GetLobbyTeam
    // also fills uTeams, which is not needed here.
    unsigned int uSlot = uGuid & 1u, uTeam = ZT_Server_Loadout_Local::kuNoTeam, uTeams = 0, uLobbyTeam = 0;
    if (rxN.GetLobbyTeam(uGuid, uTeams, uLobbyTeam))
        uTeam = uLobbyTeam;
    rxN.CreatePlayerInfo(uGuid, uSlot, uTeam);
    return true;
}

bool ZT_Server::ProcessLoadoutConfirmationMessage(Tolva_Message const& rxMessage, Tolva_Chunk_Stream& rxStream, bool& rbFlag)
{
    using namespace ZT_Server_Loadout_Local;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer())
        return false;
    LoadoutConfirmation xRead;
    if (!ReadConfirmation(rxStream, xRead))
    {
        Tolva_CommandConsole::Printf("ZT_Server: loadout confirmation of %u bytes refused: cut or damaged\n", rxMessage.uDataSize);
        return false;
    }
    // The guid comes from the payload, so it is matched with the sending machine before anything
    // is changed for that player.
    if (!rxN.IsPlayerOnSendersMachine(rxMessage, xRead.uGuid))
    {
        Tolva_CommandConsole::Printf("ZT_Server: loadout confirmation for player %u refused: not the sender's\n", xRead.uGuid);
        return false;
    }
    // Set before the loadout is stored, so the caller gets the flag even if the player has no info
    // and the result is false.
    rbFlag = xRead.bFlag;
    // A NaN compares false with everything, so the test below zero would not catch it without
    // isfinite.
    if (!std::isfinite(xRead.fLongShot) || xRead.fLongShot < 0.0f)
        xRead.fLongShot = 0.0f;
    // A level that is too high becomes the last valid one; the rest of the message still counts.
    for (unsigned char& rucSkill : xRead.aucSkills)
        if (rucSkill >= ZT_PlayerProfile_PlayerProgress::kuNumPerkSkills)
            rucSkill = static_cast<unsigned char>(ZT_PlayerProfile_PlayerProgress::kuNumPerkSkills - 1);
    // Both slots are overwritten before the loadout is applied, so the client's choice for them
    // does not reach the player info.
    xRead.xLoadout.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(kuSlotBinoculars), kuBinocularsHash);
    xRead.xLoadout.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(kuSlotSix), kuSlotSixItemHash);
    return rxN.ApplyLoadoutConfirmation(xRead.uGuid, xRead.xLoadout, xRead.fLongShot, xRead.aucSkills);
}

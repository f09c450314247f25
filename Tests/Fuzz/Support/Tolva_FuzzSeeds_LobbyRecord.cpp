// Seeds of the lobby_record harness (part of tolva_fuzz_seeds): the lobby
// settings of a campaign and of an adversarial game as ZT_Game_Settings
// writes them, and a record of a peer with every byte 0xFF.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_LobbyRecord_Local
{
namespace
{
constexpr char kszHarness[] = "lobby_record";

Bytes Written(ZT_LobbySettings const& rxLobby)
{
    Bytes xBytes(9 + ZT_Lobby_BinaryData::kuBytes);
    xBytes[0] = rxLobby.m_ucGameMode;
    std::memcpy(&xBytes[1], &rxLobby.m_uLevelHash, 4);
    std::memcpy(&xBytes[5], &rxLobby.m_uDifficultyOrPreset, 4);
    std::memcpy(&xBytes[9], rxLobby.m_xBinaryData.m_aucBytes, ZT_Lobby_BinaryData::kuBytes);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_LobbyRecord_Local

void LobbyRecords()
{
    using namespace Tolva_FuzzSeeds_LobbyRecord_Local;
    ZT_Game_Settings xCampaign;
    ZT_LobbySettings xLobby;
    xCampaign.ToLobbyData(xLobby);
    Put(kszHarness, "seed_campaign", Written(xLobby));

    ZT_Game_Settings xAdversarial;
    xAdversarial.ResetForAMP();
    xAdversarial.m_uGameMode = 10;
    xAdversarial.m_uScoreLimit = 500;
    xAdversarial.m_bOneShotKills = true;
    ZT_LobbySettings xAdversarialLobby;
    xAdversarial.ToLobbyData(xAdversarialLobby);
    Put(kszHarness, "seed_capture_the_flag", Written(xAdversarialLobby));

    Bytes xPeer(9 + ZT_Lobby_BinaryData::kuBytes, 0xFF);
    Put(kszHarness, "seed_peer_all_ones", xPeer);
}
} // namespace Tolva_FuzzSeeds

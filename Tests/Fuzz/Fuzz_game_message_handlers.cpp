// The game's server and client message handlers' own readers: the first
// byte picks a message (player connected and disconnected, pause, team
// change, loadout confirmation, start of match, wave start and end,
// objective statistics, mortar trigger; 0xFE a tag to the server, 0xFF a
// message to the interaction user's target 500), the second the sending
// machine, the rest is the payload. Whatever the bytes, nothing is read
// past the payload (the sanitizers watch the copies), a wave reaches the
// game mode within 1..15 (from a start of match's rule bytes too), no
// client record is made for a player of another machine and no tag is
// recorded for a player other than the message's own.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstdlib>
#include <vector>

namespace Fuzz_game_message_handlers_Local
{
namespace
{
class Server : public ZT_Server_Neighbours
{
public:
    bool IsServer() const override { return true; }
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        return uGuid == 1000 + static_cast<unsigned int>(rxMessage.sFromMachine);
    }
    bool GetLobbyTeam(unsigned int, unsigned int& ruTeams, unsigned int& ruTeam) const override
    {
        ruTeams = 2;
        ruTeam = 0;
        return true;
    }
    bool HasPlayerInfo(unsigned int) const override { return true; }
    bool GetPauseFlags(unsigned int, PauseFlags&) const override { return true; }
    void GetPlayerInfoGuids(std::vector<unsigned int>& rauGuids) const override { rauGuids = {1000, 1001}; }
    void Send(Tolva_Message* pxMessage) override { Tolva_Network::DestroyMessage(pxMessage); }
    void CreatePlayerInfo(unsigned int, unsigned int, unsigned int) override {}
    void RecordFirstTag(unsigned int uPlayer, unsigned int) override
    {
        if (uPlayer != m_uSender)
            std::abort();
    }
    bool GetInteractionTriggerUser(unsigned int, unsigned int& ruUser) const override
    {
        ruUser = 41;
        return true;
    }
    unsigned int GetActorPlayerGuid(unsigned int) const override { return 1000; }
    void AwardExperience(unsigned int, int) override {}
    void Forward(Tolva_Message const&, unsigned int, unsigned int, bool) override {}
    bool DeliverToServerEntity(unsigned int, Tolva_Message const&) override { return false; }
    unsigned int m_uSender = 0;
    bool ApplyLoadoutConfirmation(unsigned int, ZT_PlayerLoadout const&, float fLongShot, unsigned char const (&aucSkills)[6]) override
    {
        if (!(fLongShot >= 0.0f) || fLongShot > 3.4e38f)
            std::abort();
        for (unsigned char ucSkill : aucSkills)
            if (ucSkill > 3)
                std::abort();
        return true;
    }
};
class Client : public ZT_Client_Neighbours
{
public:
    bool IsPureClient() const override { return true; }
    void UpdateServerTime(float) override {}
    void SetGameStartTime(float) override {}
    void SetHostInFinalCampaignCutscene(bool) override {}
    void JoinRequestConfirmed() override {}
    void WaveStarted(unsigned int uWave) override { Check(uWave); }
    void WaveEnded(unsigned int uWave) override { Check(uWave); }
    void HandleStartGame(ZT_Msg_StartGame const& rxStart) override
    {
        ZT_Client_Neighbours::HandleStartGame(rxStart);
        if (ZT_Settings::GetGameModeRules().GetCurrentWave() > ZT_GameMode::s_uMaxWaves)
            std::abort();
    }
    static void Check(unsigned int uWave)
    {
        if (uWave < 1 || uWave > 15)
            std::abort();
    }
};
constexpr unsigned short kausMessages[] = {0x00AF, 0x00B0, 0x80B9, 0x80BA, 0x80BC, 0x80B8, 0x8133, 0x8134, 0x80CA, 0x8136, 0x804F};
} // namespace
} // namespace Fuzz_game_message_handlers_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_game_message_handlers_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 512)
        return 0;
    Server xServer;
    Client xClient;
    ZT_Server_Neighbours::Install(&xServer);
    ZT_Client_Neighbours::Install(&xClient);
    ZT_Server::Test_Reset();
    ZT_Server::AddClientForInitialisation(1001);
    // An exact-size copy, so a read past the payload is caught.
    std::vector<uint8_t> xPayload(pData + 2, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = pData[0] == 0xFE ? 0x80C3 : pData[0] == 0xFF ? 0x8046 : kausMessages[pData[0] % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.sFromMachine = static_cast<short>(pData[1] % 3);
    xMessage.uEntityGuid = 1000 + (pData[1] >> 4) % 3;
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
    xServer.m_uSender = xMessage.uEntityGuid;
    if (pData[0] == 0xFE)
        xMessage.uTargetGuid = TOLVA_MSGTARGET_SERVER;
    if (pData[0] == 0xFF)
    {
        xMessage.uTargetGuid = ZT_Server::kuTargetInteractionUser;
        ZT_Server::DeliverMessageToServerEntity(&xMessage);
    }
    else
    {
        ZT_Server::MessageHandler(&xMessage);
        ZT_Client::MessageHandler(&xMessage);
    }
    for (ZT_Server::AwaitingInitialisationData const& rxRecord : ZT_Server::GetClientsInitialising())
        if (rxRecord.m_uState == 3 && rxRecord.m_uGuid != 1000 + static_cast<unsigned int>(xMessage.sFromMachine))
            std::abort();
    ZT_Server::Test_Reset();
    ZT_Server_Neighbours::Install(nullptr);
    ZT_Client_Neighbours::Install(nullptr);
    return 0;
}

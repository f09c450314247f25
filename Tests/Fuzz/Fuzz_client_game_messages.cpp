// The client's HUD, progress, round and game-mode messages through the
// client message handler: the first byte picks the message, the rest is its
// payload, delivered to a pure client. Whatever the bytes, nothing is read
// past the payload (the sanitizers watch the copy), the two centre-screen
// words, the hashes and the wave preparation reach their systems only from
// payloads that hold them, and the round end names a winner only with its
// byte; environment damage (0x80B0, 0x80B1) makes an effect only at a
// finite place; the host's end of game (0x8006) ends the match only from a
// whole 20-byte payload with an end state that ends it. Seeds: one whole and
// one cut payload of each message that reads one, and a plain environment
// damage record.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
class FuzzClientNeighbours : public ZT_Client_Neighbours
{
public:
    size_t m_uSize = 0;
    void Need(size_t uBytes) const
    {
        if (m_uSize < uBytes)
            std::abort();
    }
    bool IsPureClient() const override { return true; }
    void UpdateServerTime(float) override {}
    bool LocalPlayerHandleMessage(Tolva_Message const&) override { return true; }
    void RemoveCentreScreenMessage(unsigned int, unsigned int) override { Need(8); }
    void UnlockWeapon(unsigned int) override { Need(4); }
    void UnlockSkin(unsigned int) override { Need(4); }
    void GrantAchievement(unsigned int) override { Need(4); }
    void RaiseStatisticsEvent(unsigned int, unsigned int, int) override { Need(1); }
    bool GetClientInfoTeam(unsigned int, unsigned int& ruTeam) const override
    {
        Need(4);
        ruTeam = 0;
        return true;
    }
    void HandleAIStateEvent(unsigned int) override { Need(1); }
    void SetEliminationRoundWinner(unsigned int) override { Need(1); }
    void ReceiveRespawnQueue(void const*, unsigned int uSize) override
    {
        if (uSize != m_uSize)
            std::abort();
    }
    void HandleWavePreparation(unsigned char const (&)[8]) override { Need(ZT_Client::kuWavePreparationBytes); }
    bool IsLocalPlayer(unsigned int) const override { return false; }
    bool IsLocalBulletCameraActive() const override { return false; }
    void RegisterCollisionEffect(CollisionEffect const& rxEffect) override
    {
        for (unsigned int u = 0; u < 3; ++u)
            if (!std::isfinite(rxEffect.afPosition[u]) || !std::isfinite(rxEffect.afNormal[u]) ||
                !std::isfinite(rxEffect.afDirection[u]))
                std::abort();
    }
    void StartCameraShake(unsigned int, float const (&)[3]) override {}
};

constexpr unsigned short kausClientFuzzMessages[] = {0x8038, 0x8039, 0x803A, 0x803D, 0x8053, 0x8069, 0x806A, 0x8070,
                                                     0x8072, 0x8073, 0x8079, 0x807E, 0x807F, 0x80DF, 0x80E0, 0x80E7,
                                                     0x811A, 0x811B, 0x811C, 0x813D, 0x814A, 0x814B, 0x814C, 0x814F,
                                                     0x815A, 0x80B0, 0x80B1, 0x8006};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 160)
        return 0;
    FuzzClientNeighbours xNeighbours;
    xNeighbours.m_uSize = uSize - 1;
    ZT_Client_Neighbours::Install(&xNeighbours);
    std::vector<uint8_t> xBytes(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausClientFuzzMessages[pData[0] % (sizeof kausClientFuzzMessages / sizeof kausClientFuzzMessages[0])];
    xMessage.uEntityGuid = 2001;
    xMessage.uDataSize = static_cast<unsigned int>(uSize - 1);
    xMessage.pData = uSize > 1 ? xBytes.data() : nullptr;
    ZT_Client::MessageHandler(&xMessage);
    ZT_Client_Neighbours::Install(nullptr);
    return 0;
}

// Message 0x815D (a bullet impact's position and kind) through the server
// message handler, once from this machine and once from machine 1 naming a
// player of machine 2. Whatever the bytes, the AI hears and sees only a
// finite position from a payload of 16 bytes or more, only from this
// machine's message, and with one of the two impact sounds. Seeds: a bullet
// and another kind, a NaN, an infinity, fifteen bytes and none.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
class FuzzImpactNeighbours : public ZT_Server_Neighbours
{
public:
    unsigned int m_uHeard = 0;
    bool IsServer() const override { return true; }
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int) const override { return rxMessage.sFromMachine == 2; }
    void RegisterAISound(unsigned int uSource, float const (&afPosition)[3], unsigned int uKind) override
    {
        if (uSource != 4100 || !std::isfinite(afPosition[0]) || !std::isfinite(afPosition[1]) || !std::isfinite(afPosition[2]) ||
            (uKind != ZT_Server::kuSoundImpactBullet && uKind != ZT_Server::kuSoundImpactOther))
            std::abort();
        ++m_uHeard;
    }
    void RegisterImpactVisualEvent(unsigned int uSource, float const (&afPosition)[3]) override
    {
        if (uSource != 4100 || !std::isfinite(afPosition[0]) || !std::isfinite(afPosition[1]) || !std::isfinite(afPosition[2]))
            std::abort();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 64)
        return 0;
    FuzzImpactNeighbours xNeighbours;
    ZT_Server_Neighbours::Install(&xNeighbours);
    std::vector<uint8_t> xBytes(pData, pData + uSize);
    for (short const sMachine : {short(0), short(1)})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Server::kusMsgImpactKnowledge;
        xMessage.uEntityGuid = 4100;
        xMessage.sFromMachine = sMachine;
        xMessage.uDataSize = static_cast<unsigned int>(uSize);
        xMessage.pData = uSize ? xBytes.data() : nullptr;
        ZT_Server::MessageHandler(&xMessage);
    }
    if (xNeighbours.m_uHeard > 1 || (uSize < ZT_Server::kuImpactKnowledgeBytes && xNeighbours.m_uHeard))
        std::abort();
    ZT_Server_Neighbours::Install(nullptr);
    return 0;
}

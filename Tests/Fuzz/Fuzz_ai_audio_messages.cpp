// The AI audio flags' messages a client takes (0x8104 investigating a dead
// body, 0x8105 investigating a sound, 0x8106 and 0x8107): the bytes are a
// run of messages, each a byte choosing the identifier (taken modulo 5:
// 0x8104-0x8107, and 4 another identifier, which is not one of them), a
// byte of payload size and the payload (cut to what is left). Every payload
// is taken or refused (an empty one) without harm, and a taken message sets
// its flag to whether the first byte is non-zero.
// Seeds: each flag set and cleared, an empty payload, a long payload, a
// foreign identifier.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <vector>

namespace Fuzz_ai_audio_messages_Local
{
bool FlagOf(unsigned short usID)
{
    switch (usID)
    {
    case 0x8104: return ZT_Game_Core::IsAudioAIInvestigatingDeadBody();
    case 0x8105: return ZT_Game_Core::IsAudioAIInvestigatingSound();
    case 0x8106: return ZT_Game_Core::IsAudioAIAttackGoalAssigned();
    default: return ZT_Game_Core::IsAudioAISearchingLKP();
    }
}
} // namespace Fuzz_ai_audio_messages_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_ai_audio_messages_Local;
    Tolva_FuzzSupport::Start();
    size_t uAt = 0;
    while (uAt + 2 <= uSize)
    {
        unsigned int const uChoice = pData[uAt] % 5u;
        size_t uBytes = pData[uAt + 1];
        uAt += 2;
        if (uBytes > uSize - uAt)
            uBytes = uSize - uAt;
        std::vector<unsigned char> xPayload(pData + uAt, pData + uAt + uBytes);
        uAt += uBytes;
        Tolva_Message xMessage;
        xMessage.usMsgID = static_cast<unsigned short>(uChoice < 4 ? 0x8104u + uChoice : 0x8100u);
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        bool const bTaken = ZT_Game_Core::HandleAudioAIMessage(xMessage);
        if (bTaken != (uChoice < 4))
            std::abort();
        if (bTaken && !xPayload.empty() && FlagOf(xMessage.usMsgID) != (xPayload[0] != 0))
            std::abort();
    }
    return 0;
}

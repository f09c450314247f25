// Received engine messages: the input's first 20 bytes are the wire header
// of a message (often a batch, 171), the rest what arrived after it. It goes
// through the receive queue and is delivered by the next network update on a
// one-process server that knows one replicated record type (0x8030, a field
// of every type), so replicated payloads are rebuilt as well as stepped over.
#include "Tests/Fuzz/Support/Tolva_FuzzNetMsgTypes.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cstdlib>

namespace Fuzz_message_batch_Local
{
bool Accept(Tolva_Message const* pxMessage)
{
    // Nothing handed on may claim more payload than it carries.
    if (pxMessage->uDataSize && !pxMessage->pData)
        std::abort();
    return true;
}
} // namespace Fuzz_message_batch_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    // The engine handlers that read payloads take their messages, as after the engine's start-up.
    Tolva_Sound_Mixer_System::Initialise();
    Tolva_Sound_Event_System::Initialise();
    Tolva_Rewards_System::RegisterMessageHandlers();
    Tolva_Cutscene_System::Initialise();
    if (uSize < Tolva_MessageHeader::kuBytes)
        return 0;
    Tolva_Network::Initialise(false, true, &Fuzz_message_batch_Local::Accept, &Fuzz_message_batch_Local::Accept, 1, 1, 1,
                              nullptr);
    Tolva_FuzzNetMsgTypes::Get();
    Tolva_MessageHeader const xHeader = Tolva_MessageHeader::FromBytes(pData);
    unsigned int const uRest = static_cast<unsigned int>(uSize - Tolva_MessageHeader::kuBytes);
    Tolva_Network::AddMessageToQueue(&xHeader, pData + Tolva_MessageHeader::kuBytes, uRest, xHeader.IsGuaranteed());
    Tolva_Network::Update();
    if (Tolva_Network::GetNumLiveMessages() != 0)
        std::abort();
    Tolva_Network::Shutdown();
    Tolva_NetMsg::UnregisterAll();
    return 0;
}

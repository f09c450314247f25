// The music's network messages: the first byte picks 107 (fire a trigger,
// maybe stopping the automation) or 134 (begin an automation preset); the
// rest is the payload, repeated while bytes remain so the queue can fill.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0xFFFF)
        return 0;
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = 0x01020304u;
    std::vector<unsigned char> xPayload(pData + 1, pData + uSize);
    for (int i = 0; i < 12; ++i)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = (pData[0] & 1) ? 134 : 107;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        Tolva_Dynamic_Music_System::HandleMessage(&xMessage);
    }
    if (Tolva_Dynamic_Music_System::GetActiveTriggerList().size() > Tolva_Dynamic_Music_System::kuMaxQueuedTriggers)
        std::abort();
    Tolva_Dynamic_Music_System::Shutdown();
    return 0;
}

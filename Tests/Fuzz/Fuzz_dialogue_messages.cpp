// Dialogue messages: the first byte picks one of the dialogue system's
// message identifiers, the rest is its payload, any length. The message is
// handled (a line of the storage may start or stop), then the dialogue is
// stepped so that whatever it started is played and ended.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    static bool const s_bReady = [] {
        Tolva_Dialogue_System::Initialise();
        bool bExists = false;
        Tolva_Dialogue_Storage::CreateEventTemplate("Default", bExists);
        Tolva_Dialogue_Storage::CreateLineTemplate("Default", bExists);
        if (Tolva_Dialogue_Line* pxLine = Tolva_Dialogue_Storage::CreateLine("FUZZ_LINE", bExists))
        {
            pxLine->m_xDefaultText = L"fuzz";
            pxLine->m_fDuration = 1.0f;
        }
        return true;
    }();
    (void)s_bReady;
    if (uSize == 0 || uSize > 0x1000)
        return 0;
    static constexpr unsigned short kausIDs[] = {74, 75, 80, 217, 218, 224, 225};
    // A copy, so that a payload of any length ends where the input ends.
    std::vector<uint8_t> xPayload(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausIDs[pData[0] % (sizeof kausIDs / sizeof kausIDs[0])];
    xMessage.uEntityGuid = 999;
    xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    Tolva_Dialogue_System::HandleMessage(&xMessage);
    for (int i = 0; i < 3; ++i)
        Tolva_Dialogue_System::Update();
    Tolva_Dialogue_System::StopAll(true);
    return 0;
}

// Message 234 (the server's inactive phonons: u32 count, count u32 guids)
// into the phonon system.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0xFFFF)
        return 0;
    Tolva_Phonon_System::Reset();
    for (unsigned int uGuid : {200001u, 200002u, 100005u})
        if (Tolva_Phonon* pxPhonon = Tolva_Phonon_System::s_xHandler.AllocatePhonon(uGuid))
            pxPhonon->Activate();
    // The payload is the message's own copy, as the network hands it over.
    std::vector<unsigned char> xPayload(pData, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Phonon_System::kusMsgInactivePhonons;
    xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    Tolva_Phonon_System::HandleMessage(&xMessage);
    if (Tolva_Phonon_System::s_xHandler.GetNumPhonons() != 3)
        std::abort();
    Tolva_Phonon_System::Reset();
    return 0;
}

// The collision effects' network messages as a client takes them: the
// first byte picks the kind (even: the 219 update, odd: the 220 decal), the
// rest is the payload. Cut and damaged payloads must be refused whole.
// Seeds: a one-entry update, an update whose sound part runs past its
// bytes, a decal message and a cut one.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    static bool s_bInstalled = false;
    if (!s_bInstalled)
    {
        Tolva_CollisionFX_System::Test_Install(new Tolva_CollisionFX_System());
        s_bInstalled = true;
    }
    std::vector<uint8_t> xPayload(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = (pData[0] & 1u) ? 220 : 219;
    xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    if (xMessage.usMsgID == 219)
        Tolva_CollisionFX_System::HandleClientUpdateMessage(&xMessage);
    else
        Tolva_CollisionFX_System::HandleClientCreateDecalMessage(&xMessage);
    Tolva_CollisionFX_System::Reset();
    return 0;
}

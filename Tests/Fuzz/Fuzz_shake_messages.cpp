// Camera shake messages 118 (start) and 119 (stop) through the shake
// system's handler, the first byte choosing which. Whatever the payload, a
// shake is made only from a shake blueprint (none here, so none is made), a
// short payload is refused, and the next frame's steps run. Seeds: a start
// and a stop of 8 bytes, a start naming the console source, three bytes and
// none.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize == 0 || uSize > 64)
        return 0;
    Tolva_Shake_System::Reset();
    std::vector<uint8_t> xBytes(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = (pData[0] & 1) ? Tolva_Shake_System::kusStopShakeMsg : Tolva_Shake_System::kusStartShakeMsg;
    xMessage.uDataSize = static_cast<unsigned int>(xBytes.size());
    xMessage.pData = xBytes.empty() ? nullptr : xBytes.data();
    bool const bTaken = Tolva_Shake_System::HandleMessage(&xMessage);
    if (bTaken != (xBytes.size() >= 8) || Tolva_Shake_System::GetNumActiveShakes() != 0)
        std::abort();
    Tolva_Shake_System::Update();
    Tolva_Shake_System::ApplyShakes();
    return 0;
}

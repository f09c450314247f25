// The play-movie message (227) as the network hands it to the full-screen
// player: the input is the payload. Whatever its size or bytes, the player
// reads nothing past them, refuses a payload that is not 76 bytes or whose
// name has no terminator (or names a path), and a movie it starts (none of
// the names opens here) has ended when the message is done.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    // An exact-size copy, so a read past the payload is caught.
    std::vector<uint8_t> aucPayload(pData, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = 227;
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
    Tolva_FMV::HandleMessage(&xMessage);
    if (Tolva_FMV::IsPlaying())
        __builtin_trap();
    Tolva_FMV::Test_Reset();
    return 0;
}

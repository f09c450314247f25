// The challenge activation decision (0x8157) as a machine receives it: the
// first byte picks whether a payload pointer comes with the bytes (odd: none),
// the rest is the payload. Whatever the bytes, a payload under one byte is
// dropped and leaves no decision; one or more bytes leave a decision whose
// value is the first byte's. Seeds: active, inactive, an empty payload,
// and a longer one.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        ZT_Challenge_Activation_Handler::ResetValues();
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Challenge_Activation_Handler::kusMsgDecision;
        bool const bPointer = (ucKind & 1) == 0 && uBytes > 0;
        xMessage.pData = bPointer ? const_cast<unsigned char*>(pucCopy) : nullptr;
        xMessage.uDataSize = uBytes;
        bool const bTaken = ZT_Challenge_Activation_Handler::HandleDecisionMessage(xMessage);
        if (bTaken != bPointer || ZT_Challenge_Activation_Handler::IsDecisionMade() != bPointer)
            std::abort();
        if (bPointer && ZT_Challenge_Activation_Handler::GetDecisionValue() != (pucCopy[0] != 0))
            std::abort();
        ZT_Challenge_Activation_Handler::ResetValues();
    });
}

// Sequence data from a start-sequence message: a type byte and the kind's
// form. An accepted object must write back to the bytes it was read from
// (up to the form's length) and read again.
// Seeds: the engine's kinds written with their own writers, an unknown type
// and forms cut short (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxData(
        Tolva_Animation_Layer_System::CreateSequenceDataInstance(pData, static_cast<unsigned int>(uSize)));
    if (!pxData)
        return 0;
    Tolva_Chunk_Memory_Stream xOut(32u);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(*pxData, xOut);
    if (xOut.GetPosition() > uSize || xOut.GetBuffer()[0] != pData[0])
        __builtin_trap();
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxAgain(Tolva_Animation_Layer_System::CreateSequenceDataInstance(
        reinterpret_cast<uint8_t const*>(xOut.GetBuffer()), xOut.GetPosition()));
    if (!pxAgain || pxAgain->GetType() != pxData->GetType())
        __builtin_trap();
    return 0;
}

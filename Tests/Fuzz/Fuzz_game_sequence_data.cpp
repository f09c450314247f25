// The game's layer sequence data (codes 128-141) from a start-sequence
// message, through the engine's reader with the game's factory installed.
// An accepted record must read its own written form back to the same
// bytes.
// Seeds: every record written with its own writer, older versions of
// MovementTransition, AIBehaviourDressing, CarryBody and ObstacleTraversal,
// forms cut short and a newer version (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <memory>

namespace Fuzz_game_sequence_data_Local
{
namespace
{
std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> Read(uint8_t const* pData, size_t uSize)
{
    return std::unique_ptr<Tolva_AnimLayer_SequenceData_Base>(
        Tolva_Animation_Layer_System::CreateSequenceDataInstance(pData, static_cast<unsigned int>(uSize)));
}
} // namespace
} // namespace Fuzz_game_sequence_data_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_game_sequence_data_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxData = Read(pData, uSize);
    if (!pxData)
        return 0;
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(*pxData, xOut);
    if (xOut.GetPosition() == 0 || xOut.GetBuffer()[0] != pData[0])
        __builtin_trap();
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxAgain = Read(reinterpret_cast<uint8_t const*>(xOut.GetBuffer()), xOut.GetPosition());
    if (!pxAgain || pxAgain->GetType() != pxData->GetType())
        __builtin_trap();
    Tolva_Chunk_Memory_Stream xAgain(64u);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(*pxAgain, xAgain);
    if (xAgain.GetPosition() != xOut.GetPosition() || std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        __builtin_trap();
    return 0;
}

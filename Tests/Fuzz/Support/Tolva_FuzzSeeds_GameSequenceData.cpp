// Seeds of the game_sequence_data harness (part of tolva_fuzz_seeds): each
// of the game's fourteen sequence data records written with its own writer
// and cut short, the older versions that are still read (MovementTransition
// 0 with a scaled matrix, AIBehaviourDressing 0, CarryBody 0 and 1,
// ObstacleTraversal 0), a newer version, a value that is not finite and a
// code past the game's.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GameSequenceData_Local
{
namespace
{
constexpr char const* kszHarness = "game_sequence_data";

Bytes Write(Tolva_AnimLayer_SequenceData_Base const& rxData)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(rxData, xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

void PutF32(Bytes& rax, float f)
{
    unsigned char auc[4];
    __builtin_memcpy(auc, &f, 4);
    rax.insert(rax.end(), auc, auc + 4);
}

// The engine's position-and-direction head of a record of that code.
Bytes Head(unsigned char ucType)
{
    Bytes ax{ucType, 0, 0};
    for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 1.0f})
        PutF32(ax, f);
    return ax;
}
} // namespace
} // namespace Tolva_FuzzSeeds_GameSequenceData_Local

void GameSequenceDataRecords()
{
    using namespace Tolva_FuzzSeeds_GameSequenceData_Local;
    for (unsigned int uType = 128; uType <= 141; ++uType)
    {
        std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxData(ZT_Animation_Layer_SequenceManager::CreateSequenceData(uType));
        Bytes const ax = Write(*pxData);
        std::string const xName = "seed_type_" + std::to_string(uType);
        Put(kszHarness, xName.c_str(), ax);
        Put(kszHarness, (xName + "_cut_short").c_str(), Bytes(ax.begin(), ax.end() - 1));
    }
    // MovementTransition version 0: a quarter turn scaled by 2, then the rest.
    Bytes axTransition{129, 0, 0};
    for (float f : {0.0f, 0.0f, 2.0f, 0.0f, 2.0f, 0.0f, -2.0f, 0.0f, 0.0f, 4.0f, 5.0f, 6.0f, 0.5f})
        PutF32(axTransition, f);
    axTransition.insert(axTransition.end(), {0, 1});
    Put(kszHarness, "seed_transition_v0_matrix", axTransition);
    Bytes axDressing{131, 0, 0, 9};
    for (int i = 0; i < 13; ++i)
        PutF32(axDressing, 0.25f);
    Put(kszHarness, "seed_dressing_v0", axDressing);
    Bytes axCarry0 = Head(141);
    axCarry0.insert(axCarry0.end(), {0, 1, 0, 1});
    Put(kszHarness, "seed_carry_body_v0", axCarry0);
    Bytes axCarry1 = Head(141);
    axCarry1.insert(axCarry1.end(), {1, 1, 0, 1, 1});
    Put(kszHarness, "seed_carry_body_v1", axCarry1);
    Bytes axTraversal = Head(137);
    axTraversal.insert(axTraversal.end(), {0, 7, 0, 0, 0, 0});
    Put(kszHarness, "seed_traversal_v0", axTraversal);
    Bytes axNewer = Head(128);
    axNewer.insert(axNewer.end(), {1, 0, 0, 0, 0});
    Put(kszHarness, "seed_context_sequence_v1", axNewer);
    Bytes axNaN{135, 0, 0};
    PutF32(axNaN, std::nanf(""));
    for (int i = 0; i < 5; ++i)
        PutF32(axNaN, 0.0f);
    axNaN.insert(axNaN.end(), {0, 0, 0, 0, 0});
    Put(kszHarness, "seed_emerge_not_finite", axNaN);
    Put(kszHarness, "seed_unknown_type", Bytes{142, 0, 0});
}
} // namespace Tolva_FuzzSeeds

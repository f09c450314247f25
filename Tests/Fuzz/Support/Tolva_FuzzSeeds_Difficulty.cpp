// Seeds of the difficulty_record harness (part of tolva_fuzz_seeds): the
// record of each preset as ZT_Difficulty writes it, and a custom record
// with levels of its own, switches and a save type; that record cut short
// and with a newer version (both refused).
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Difficulty_Local
{
namespace
{
constexpr char kszHarness[] = "difficulty_record";

Bytes Written(ZT_Difficulty const& rxDifficulty)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxDifficulty.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace
} // namespace Tolva_FuzzSeeds_Difficulty_Local

void DifficultyRecords()
{
    using namespace Tolva_FuzzSeeds_Difficulty_Local;
    for (unsigned int uIndex = 0; uIndex < ZT_Difficulty::kuNumPresets; ++uIndex)
    {
        ZT_Difficulty xPreset;
        xPreset.SetDifficulty(ZT_Difficulty::IntToDifficulty(uIndex));
        Put(kszHarness, ("seed_preset_" + std::to_string(uIndex)).c_str(), Written(xPreset));
    }
    ZT_Difficulty xCustom;
    xCustom.SetDifficulty(ZT_Difficulty::kuHard);
    xCustom.SetAISkill(ZT_Difficulty::kuAuthentic);
    xCustom.SetHUD(ZT_Difficulty::kuEasy);
    xCustom.SetMinimap(ZT_Difficulty::kuAuthenticPlus);
    xCustom.SetFriendlyFire(true);
    xCustom.SetThrowClipOption(true);
    xCustom.SetSaveTypeDifficultyForCustom(ZT_SAVE_TYPE_CHECKPOINTS);
    xCustom.SetDifficulty(0);
    Bytes const xCustomBytes = Written(xCustom);
    Put(kszHarness, "seed_custom", xCustomBytes);
    // Refused whole: cut short in the levels, and a newer version.
    Put(kszHarness, "seed_cut_short", Bytes(xCustomBytes.begin(), xCustomBytes.begin() + 70));
    Bytes xNewer = xCustomBytes;
    xNewer[0] = static_cast<unsigned char>(ZT_Difficulty::kuStoredVersion + 1);
    Put(kszHarness, "seed_newer_version", xNewer);
}
} // namespace Tolva_FuzzSeeds

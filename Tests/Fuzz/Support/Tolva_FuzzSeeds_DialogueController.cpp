// Seeds of the dialogue_controller_records harness (part of
// tolva_fuzz_seeds): a controller's record as it writes it (lines of the
// newest version, a mapping, the trigger state), one with lines of the
// oldest layout (no delay) built field by field, and one naming more lines
// than it holds; a dialogue graph entity's record.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueController.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_DialogueController_Local
{
namespace
{
constexpr char const* kszHarness = "dialogue_controller_records";

Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// The controller fields after the activatable record, up to the line count.
void Head(Tolva_Chunk_Memory_Stream& rxOut, int32_t iVersion, uint32_t uLines)
{
    rxOut << iVersion << true << true << 2.0f << 5.0f << Tolva_GetHashID("FUZZ_EVENT") << -1 << 0.0f << 1 << uLines;
}

void Line(Tolva_Chunk_Memory_Stream& rxOut, int32_t iVersion, unsigned char ucWeight, bool bContinue)
{
    rxOut << iVersion << Tolva_GetHashID("FUZZ_LINE") << static_cast<unsigned short>(0xFFFF)
          << static_cast<unsigned short>(0xFFFF) << ucWeight << true << bContinue;
    if (iVersion >= 2)
        rxOut << 1.5f;
}
} // namespace
} // namespace Tolva_FuzzSeeds_DialogueController_Local

void DialogueControllerRecords()
{
    using namespace Tolva_FuzzSeeds_DialogueController_Local;
    Tolva_ServerEntity_DialogueController const xBase(4100u);
    for (int iCase = 0; iCase < 3; ++iCase)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xBase.Tolva_ServerEntity_Activatable::WriteToChunkStream(xOut);
        if (iCase == 0)
        {
            Head(xOut, Tolva_ServerEntity_DialogueController::kiVersion, 2);
            Line(xOut, Tolva_ServerEntity_DialogueController::kiLineVersion, 3, true);
            Line(xOut, Tolva_ServerEntity_DialogueController::kiLineVersion, 1, false);
            xOut << 1u << 0x51u << 4101u << true << -1.0f;
            Put(kszHarness, "seed_controller", Written(xOut));
        }
        else if (iCase == 1)
        {
            Head(xOut, 1, 2);
            Line(xOut, 1, 2, true);
            Line(xOut, 1, 2, false);
            xOut << 0u;
            Put(kszHarness, "seed_controller_version1", Written(xOut));
        }
        else
        {
            Head(xOut, Tolva_ServerEntity_DialogueController::kiVersion, 0x40000000u);
            Line(xOut, Tolva_ServerEntity_DialogueController::kiLineVersion, 3, true);
            Put(kszHarness, "seed_controller_line_count_past_end", Written(xOut));
        }
    }
    Tolva_ServerEntity_DialogueGraph const xGraph(4102u);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xGraph.WriteToChunkStream(xOut);
    Put(kszHarness, "seed_graph", Written(xOut));
}
} // namespace Tolva_FuzzSeeds

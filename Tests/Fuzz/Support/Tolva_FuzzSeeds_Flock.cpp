// Seeds of the flock harness's save records (part of tolva_fuzz_seeds; the
// harness's first byte 0 picks the record): a version-4 record carrying a
// client half's state (its birds' clips too), the same cut short, and ones
// whose client state has a neighbour past its drones, a timer that is not
// finite or a clip under a controller not the flock's.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <limits>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void FlockRecords()
{
    constexpr char const* kszHarness = "flock";
    ZT_ServerEntity_Flock xFlock(5860u);
    xFlock.SetBirds({Tolva_Vector_3(0.0f, -6.0f, 0.0f), Tolva_Vector_3(1.0f, -6.0f, 0.0f)},
                    {Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f)});
    xFlock.SetCentre(Tolva_Vector_3(0.0f, -8.0f, 0.0f));
    xFlock.SetFlockState(ZT_FLOCK_STATE_FLYING);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xFlock.WriteToChunkStream(xOut);
    // The kind byte, then the record without a client state (its last
    // byte is the client state's flag).
    Bytes xHead = {0};
    xHead.insert(xHead.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    xHead.back() = 1;
    ZT_Flock_ClientState xState;
    xState.iCurrentState = xState.iTargetState = ZT_FLOCK_STATE_FLYING;
    xState.xCentre = Tolva_Vector_3(0.0f, -8.0f, 0.0f);
    xState.ucSoundFlags = 1;
    xState.uRandomX = 0x0BADF00Du;
    xState.uRandomY = 0x5EEDu;
    xState.axBirds = {{Tolva_Vector_3(4.0f, 0.0f, 0.0f), 0.66f, Tolva_Matrix_3x3()}, {Tolva_Vector_3(0.0f, 0.0f, 4.0f), -1.0f, Tolva_Matrix_3x3()}};
    xState.axBirds[0].axClips = {{ZT_ClientEntity_Flock::kuFlyController, 0xC0FFEEu, 2, 0.25f},
                                 {ZT_ClientEntity_Flock::kuTakeoffController, 0xBEEFu, 3, 1.0f}};
    xState.axLandingTargets = {Tolva_Vector_3(1.0f, 0.0f, 1.0f)};
    xState.axLandingOrientations = {Tolva_Matrix_3x3()};
    xState.uDrones = 2;
    xState.bNeighbourhoodDirty = true;
    xState.aiNeighbourCounts[0] = xState.aiNeighbourCounts[1] = 1;
    xState.aasNeighbours[0][0] = 1;
    auto const Record = [&xHead](ZT_Flock_ClientState const& rxState) {
        Tolva_Chunk_Memory_Stream xState(1024u);
        rxState.Write(xState);
        Bytes xBytes = xHead;
        xBytes.insert(xBytes.end(), xState.GetBuffer(), xState.GetBuffer() + xState.GetPosition());
        return xBytes;
    };
    Bytes const xWhole = Record(xState);
    Put(kszHarness, "seed_v4_client_state", xWhole);
    Put(kszHarness, "seed_v4_client_state_cut", Bytes(xWhole.begin(), xWhole.end() - 5));
    ZT_Flock_ClientState xBad = xState;
    xBad.aasNeighbours[1][0] = 2;
    Put(kszHarness, "seed_v4_neighbour_past_drones", Record(xBad));
    xBad = xState;
    xBad.axBirds[1].fTimer = std::numeric_limits<float>::infinity();
    Put(kszHarness, "seed_v4_timer_not_finite", Record(xBad));
    xBad = xState;
    xBad.axBirds[0].axClips[1].uController = 0x1234u;
    Put(kszHarness, "seed_v4_clip_controller_unknown", Record(xBad));
}
} // namespace Tolva_FuzzSeeds

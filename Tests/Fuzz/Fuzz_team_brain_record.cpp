// The team brain's save record (ZT_Brain_Team::ReadFromChunkStream) with a
// goal reader that reads a 32-bit identifier per goal: a record that reads
// is written back, read into a second brain and must write the same bytes;
// a refused record keeps no goal and leaks none. Seeds: no goals, two goals,
// version 1 (no goals), a newer version, a count past the bytes left, a
// record cut inside its goals.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

namespace Fuzz_team_brain_record_Local
{
struct Goal
{
    unsigned int uIdentifier = 0;
};

class IdentifierGoals final : public ZT_Team_BrainNeighbours
{
public:
    int m_iAlive = 0;
    ZT_AIGoal* ReadGoal(Tolva_RecordReader& rxIn) override
    {
        Goal xGoal;
        if (!rxIn.Read(xGoal.uIdentifier))
            return nullptr;
        ++m_iAlive;
        return reinterpret_cast<ZT_AIGoal*>(new Goal(xGoal));
    }
    void WriteGoal(ZT_AIGoal const& rxGoal, Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << reinterpret_cast<Goal const&>(rxGoal).uIdentifier;
    }
    void DestroyGoal(ZT_AIGoal* pxGoal) override
    {
        --m_iAlive;
        delete reinterpret_cast<Goal*>(pxGoal);
    }
};
} // namespace Fuzz_team_brain_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_team_brain_record_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    IdentifierGoals xGoals;
    ZT_Team_BrainNeighbours::Install(&xGoals);
    {
        ZT_Brain_Team xBrain(new ZT_Team_BrainInterface, true, 0);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
        if (!xBrain.ReadFromChunkStream(xIn))
        {
            if (!xBrain.GetRuntimeGoals().empty() || xGoals.m_iAlive != 0)
                std::abort();
        }
        else
        {
            ZT_Brain_Team xAgain(new ZT_Team_BrainInterface, true, 0);
            Tolva_FuzzSupport::ExpectStableRewrite(
                [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
                    static_cast<ZT_Brain_Team const*>(pBrain)->WriteToChunkStream(rxOut);
                },
                &xBrain,
                [](void* pBrain, Tolva_Chunk_Stream& rxIn) {
                    return static_cast<ZT_Brain_Team*>(pBrain)->ReadFromChunkStream(rxIn);
                },
                &xAgain);
            xAgain.Shutdown();
        }
        xBrain.Shutdown();
    }
    ZT_Team_BrainNeighbours::Install(nullptr);
    if (xGoals.m_iAlive != 0)
        std::abort();
    return 0;
}

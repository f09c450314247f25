// The wildlife jobs' save records (ZT_Agent_Birds and ZT_Agent_Animal,
// ReadFromChunkStream): the first byte picks the job (even: birds, odd:
// animals), the rest is its record. A record that reads is written back,
// read into a second job and must write the same bytes; one that is refused
// leaves the job empty. Seeds: a birds record with two flocks and a
// stimulus, one of version 0 with old flocks, one with 51 flocks, one cut
// short; an animals record with two stimuli, one of another version, one
// whose count runs past its bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Birds.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

namespace Fuzz_wildlife_records_Local
{
namespace
{
template <class Job>
bool ReadJob(void* pJob, Tolva_Chunk_Stream& rxIn)
{
    Tolva_RecordReader xReader(rxIn);
    return static_cast<Job*>(pJob)->ReadFromChunkStream(xReader);
}

template <class Job>
void WriteJob(void const* pJob, Tolva_Chunk_Stream& rxOut)
{
    static_cast<Job const*>(pJob)->WriteToChunkStream(rxOut);
}

template <class Job>
void Check(uint8_t const* pData, size_t uSize, bool (*fnEmpty)(Job const&))
{
    Job xJob;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!ReadJob<Job>(&xJob, xIn))
    {
        if (!fnEmpty(xJob))
            std::abort();
        return;
    }
    Job xAgain;
    Tolva_FuzzSupport::ExpectStableRewrite(&WriteJob<Job>, &xJob, &ReadJob<Job>, &xAgain);
}

bool BirdsEmpty(ZT_Agent_Birds const& rxBirds) { return rxBirds.GetNumFlocks() == 0 && rxBirds.GetStimuli().empty(); }
bool AnimalsEmpty(ZT_Agent_Animal const& rxAnimals) { return rxAnimals.GetStimuli().empty(); }
} // namespace
} // namespace Fuzz_wildlife_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_wildlife_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 16384)
        return 0;
    if (pData[0] % 2 == 0)
        Check<ZT_Agent_Birds>(pData + 1, uSize - 1, &BirdsEmpty);
    else
        Check<ZT_Agent_Animal>(pData + 1, uSize - 1, &AnimalsEmpty);
    return 0;
}

// Tuning lookups, each next to std::unordered_map holding the same values
// under the same keys, looked up with the same key sequence:
//   Blueprint parameter: Tolva_Blueprint::GetParameterAsFloat (grouped
//   table) vs unordered_map<hash, float>::find.
//   Blueprint by hashes: Tolva_Blueprint_System::GetBlueprintByHashID (type
//   table, then the type's table) vs unordered_map<(type << 32) | hash, ...>.
//   Blackboard variable: Tolva_Blackboard::GetVariable<float> (open-addressed
//   table, lookup safe against a writer) vs unordered_map<hash,
//   Tolva_Any_Type> with the same typed read; and the blackboard's probe
//   through Find_NonThreadSafe, to show what the thread safety costs.
//   Blueprint record: reading one stored blueprint of that many parameters
//   (Tolva_Blueprint::ReadFromChunkStream, the table built as it reads) and
//   copying it, vs filling unordered_map<hash, float> with the same values.
// Parameter: the number of entries (parameters, blueprints or variables).
// Run with --benchmark_enable_random_interleaving=true on a shared machine.
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace
{
// Lookups per iteration, the same for all table sizes, so the item rates of small and large tables
// can be compared directly.
constexpr unsigned int kuLookups = 1024;
constexpr unsigned int kuType = Tolva_GetHashID("BenchType");

// Name hashes of "Param0", "Param1", ... and a lookup order over them.
struct Keys
{
    // Index u is also the value stored under the hash at u in the parameter and variable tables.
    std::vector<unsigned int> auHashes;
    // Drawn from auHashes, so all the timed lookups are hits; misses are not measured. Hashes can
    // repeat.
    std::vector<unsigned int> auOrder;

    // uCount must be above 0, since it is the divisor of the remainder below. Equal counts give
    // equal keys and order, which is what makes a container and its counterpart comparable.
    explicit Keys(unsigned int uCount)
    {
        char acName[32];
        for (unsigned int u = 0; u < uCount; ++u)
        {
            std::snprintf(acName, sizeof acName, "Param%u", u);
            auHashes.push_back(Tolva_GetHashID(acName));
        }
        unsigned int uState = 12345u;
        for (unsigned int u = 0; u < kuLookups; ++u)
        {
            uState = uState * 1664525u + 1013904223u;
            // The low bits of such a sequence repeat quickly, and a remainder by a power of two
            // uses just those. Without the shift, 8 entries would be looked up in a cycle of at
            // most 8 draws.
            auOrder.push_back(auHashes[(uState >> 8) % uCount]);
        }
    }
};

// Times lookups only: the parameters are added before the loop. The sum passed to DoNotOptimize
// depends on each value found, so the lookups can't be dropped.
void BM_Blueprint_GetParameterAsFloat(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    Tolva_Blueprint xBlueprint;
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
    {
        Tolva_Value xValue;
        xValue.SetValue(static_cast<float>(u));
        xBlueprint.AddParameter(xKeys.auHashes[u], xValue);
    }
    for (auto _ : state)
    {
        float fSum = 0.0f;
        for (unsigned int uHash : xKeys.auOrder)
            fSum += xBlueprint.GetParameterAsFloat(uHash, 0.0f);
        benchmark::DoNotOptimize(fSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
}

void BM_UnorderedMap_ParameterFloat(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    std::unordered_map<unsigned int, float> xMap;
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
        xMap[xKeys.auHashes[u]] = static_cast<float>(u);
    for (auto _ : state)
    {
        float fSum = 0.0f;
        for (unsigned int uHash : xKeys.auOrder)
        {
            auto xIt = xMap.find(uHash);
            // The 0.0f for a miss matches the default given to GetParameterAsFloat, so both sides
            // do the same work around the lookup.
            fSum += xIt != xMap.end() ? xIt->second : 0.0f;
        }
        benchmark::DoNotOptimize(fSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
}

// A stored blueprint of the keys' parameters, each a float.
std::vector<unsigned char> BlueprintRecord(Keys const& xKeys)
{
    Tolva_Blueprint xBlueprint;
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
    {
        Tolva_Value xValue;
        xValue.SetValue(static_cast<float>(u));
        xBlueprint.AddParameter(xKeys.auHashes[u], xValue);
    }
    Tolva_Chunk_Memory_Stream xOut(64u);
    xBlueprint.WriteToChunkStream(xOut);
    // Copies just the bytes up to the write position, so the record outlives the stream that made
    // it.
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The item count is the number of parameters, not kuLookups, so the rate is per parameter read.
void BM_Blueprint_ReadRecord(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    std::vector<unsigned char> const xRecord = BlueprintRecord(xKeys);
    for (auto _ : state)
    {
        // A new stream and a new blueprint per iteration: reading moves the stream on, and the
        // blueprint has to start empty. Making and destroying them is therefore part of the time.
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Tolva_Blueprint xBlueprint;
        benchmark::DoNotOptimize(xBlueprint.ReadFromChunkStream(xIn, false));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Blueprint_Copy(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    std::vector<unsigned char> const xRecord = BlueprintRecord(xKeys);
    Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
    Tolva_Blueprint xSource;
    // The source is read from a record, as in BM_Blueprint_ReadRecord, so the copy starts from a
    // table built by reading and not one grown by AddParameter.
    xSource.ReadFromChunkStream(xIn, false);
    for (auto _ : state)
    {
        // The copy is destroyed at the end of the iteration, so its release is timed with it.
        Tolva_Blueprint const xCopy(xSource);
        benchmark::DoNotOptimize(xCopy.GetNumParameters(false));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMap_FillParameters(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    for (auto _ : state)
    {
        std::unordered_map<unsigned int, float> xMap;
        // Reserving up front keeps rehashing out of the fill. The map's allocations and their
        // release are still timed, as the blueprint's are.
        xMap.reserve(xKeys.auHashes.size());
        for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
            xMap.emplace(xKeys.auHashes[u], static_cast<float>(u));
        benchmark::DoNotOptimize(xMap.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Works on the global blueprint system, so it is shut down first to drop what an earlier run left,
// and again at the end so nothing carries over to the next size.
void BM_BlueprintSystem_GetBlueprintByHashID(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    Tolva_Blueprint_System::Shutdown();
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(kuType);
    // Buckets are allocated for the final count before the first insert.
    pxType->GetBlueprints().AllocateBuckets(static_cast<unsigned int>(xKeys.auHashes.size()));
    for (unsigned int uHash : xKeys.auHashes)
    {
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        // The hash is set on the blueprint as well as used as the key, because the timed loop sums
        // GetHashID() of what it finds.
        pxBlueprint->SetHashIDs(uHash, 0);
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    }
    for (auto _ : state)
    {
        unsigned int uSum = 0;
        // The result is used without a null test: the order holds only hashes inserted above.
        for (unsigned int uHash : xKeys.auOrder)
            uSum += Tolva_Blueprint_System::GetBlueprintByHashID(kuType, uHash)->GetHashID();
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
    Tolva_Blueprint_System::Shutdown();
}

void BM_UnorderedMap_BlueprintByHashes(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    // Sized once and never grown, since the map keeps pointers to the elements.
    std::vector<Tolva_Blueprint> axBlueprints(xKeys.auHashes.size());
    std::unordered_map<unsigned long long, Tolva_Blueprint*> xMap;
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
    {
        axBlueprints[u].SetHashIDs(xKeys.auHashes[u], 0);
        // The type goes in the upper 32 bits, the name hash in the lower: type 2 and hash 5 give
        // 0x200000005. The cast must come before the shift, as shifting a 32-bit value by 32 is
        // undefined.
        xMap[(static_cast<unsigned long long>(kuType) << 32) | xKeys.auHashes[u]] = &axBlueprints[u];
    }
    for (auto _ : state)
    {
        unsigned int uSum = 0;
        // No test against end(), for the same reason that the system's lookup has no null test;
        // both sides stay equal in that.
        for (unsigned int uHash : xKeys.auOrder)
            uSum += xMap.find((static_cast<unsigned long long>(kuType) << 32) | uHash)->second->GetHashID();
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
}

// Variables are added before timing and no other thread is started here, so the loop measures
// lookups without a competing writer.
void BM_Blackboard_GetVariable(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    Tolva_Blackboard xBoard;
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
        xBoard.AddVariable(xKeys.auHashes[u], static_cast<float>(u));
    for (auto _ : state)
    {
        float fSum = 0.0f;
        for (unsigned int uHash : xKeys.auOrder)
        {
            // Starts at 0 for each lookup, so a failed read would add nothing instead of the
            // previous value.
            float fValue = 0.0f;
            xBoard.GetVariable(uHash, fValue);
            fSum += fValue;
        }
        benchmark::DoNotOptimize(fSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
}

// The same probe without the sequence check (only sound where no writer can
// run): shows what the table costs apart from its thread safety.
void BM_Blackboard_ProbeNonThreadSafe(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    Tolva_Blackboard xBoard;
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
        xBoard.AddVariable(xKeys.auHashes[u], static_cast<float>(u));
    for (auto _ : state)
    {
        float fSum = 0.0f;
        for (unsigned int uHash : xKeys.auOrder)
        {
            float fValue = 0.0f;
            // Finds the entry directly and then does the typed read itself. The difference from
            // BM_Blackboard_GetVariable on the same keys is the cost of going through the
            // blackboard's own lookup.
            if (Tolva_Blackboard::ValueAndName const* pxVariable = xBoard.GetVariables().Find_NonThreadSafe(uHash))
                pxVariable->GetValue().GetValue(fValue);
            fSum += fValue;
        }
        benchmark::DoNotOptimize(fSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
}

void BM_UnorderedMap_BlackboardVariable(benchmark::State& state)
{
    Keys const xKeys(static_cast<unsigned int>(state.range(0)));
    std::unordered_map<unsigned int, Tolva_Any_Type> xMap;
    // Stored as a float, the type the timed loop asks for; a different type here would change what
    // GetValue has to do.
    for (unsigned int u = 0; u < xKeys.auHashes.size(); ++u)
        xMap[xKeys.auHashes[u]] = static_cast<float>(u);
    for (auto _ : state)
    {
        float fSum = 0.0f;
        for (unsigned int uHash : xKeys.auOrder)
        {
            float fValue = 0.0f;
            auto xIt = xMap.find(uHash);
            if (xIt != xMap.end())
                xIt->second.GetValue(fValue);
            fSum += fValue;
        }
        benchmark::DoNotOptimize(fSum);
    }
    state.SetItemsProcessed(state.iterations() * kuLookups);
}
} // namespace

// The lookup benchmarks to be compared share their sizes; change them together, or a result loses
// its counterpart.
BENCHMARK(BM_Blueprint_GetParameterAsFloat)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(BM_UnorderedMap_ParameterFloat)->Arg(8)->Arg(32)->Arg(128);
// The record benchmarks go up to 4096 parameters, where the cost of building and copying the table
// outweighs that of setting up an empty one.
BENCHMARK(BM_Blueprint_ReadRecord)->Arg(32)->Arg(4096);
BENCHMARK(BM_Blueprint_Copy)->Arg(32)->Arg(4096);
BENCHMARK(BM_UnorderedMap_FillParameters)->Arg(32)->Arg(4096);
BENCHMARK(BM_BlueprintSystem_GetBlueprintByHashID)->Arg(16)->Arg(256);
BENCHMARK(BM_UnorderedMap_BlueprintByHashes)->Arg(16)->Arg(256);
BENCHMARK(BM_Blackboard_GetVariable)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(BM_Blackboard_ProbeNonThreadSafe)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(BM_UnorderedMap_BlackboardVariable)->Arg(8)->Arg(32)->Arg(128);

BENCHMARK_MAIN();

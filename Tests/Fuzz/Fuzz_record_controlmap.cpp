// Control-map records, bare and framed in a chunk, read into a map of every
// key kind with a child map (the record carries no kinds: the map it is read
// into decides them). A record that is taken must read back from the map's
// own record unchanged; one that is refused must leave the map as it was.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_RecordControlMap
{
// Action 0 Key, 1 HoldKey, 2 TapKey, 3 Axis; the child (controller 0) a
// combination on action 2.
void Build(Tolva_ControlMap& rxMap)
{
    rxMap.CreateMappings(4);
    rxMap.SetControllerIndex(4);
    rxMap.AddKeyMapping(0, 1, 2, 0.1f, 0.9f);
    rxMap.AddHoldKeyMapping(1, 2, 0.5f);
    rxMap.AddTapKeyMapping(2, 3, 0.25f);
    rxMap.AddAxisMapping(3, 19, 18);
    rxMap.GetChildMap(true)->AddCombinationMapping(2, 4, 5);
}

struct Written
{
    Tolva_Chunk_Memory_Stream m_xStream{64u};
    explicit Written(Tolva_ControlMap const& rxMap) { rxMap.WriteToChunkStream(m_xStream); }
    bool operator==(Written const& rxOther) const
    {
        return m_xStream.GetPosition() == rxOther.m_xStream.GetPosition() &&
               !std::memcmp(m_xStream.GetBuffer(), rxOther.m_xStream.GetBuffer(), m_xStream.GetPosition());
    }
};

bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ControlMap xMap;
    Build(xMap);
    Written const xBefore(xMap);
    if (!xMap.ReadFromChunkStream(rxStream))
    {
        if (!(Written(xMap) == xBefore))
        {
            std::fprintf(stderr, "fuzz: a refused control-map record changed the map\n");
            std::abort();
        }
        return false;
    }
    xMap.Update();
    Written const xFirst(xMap);
    Tolva_ControlMap xAgain;
    Build(xAgain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFirst.m_xStream.GetBuffer()), xFirst.m_xStream.GetPosition());
    if (!xAgain.ReadFromChunkStream(xIn) || !(Written(xAgain) == xFirst))
    {
        std::fprintf(stderr, "fuzz: a taken control-map record does not read back\n");
        std::abort();
    }
    return true;
}
} // namespace Tolva_Fuzz_RecordControlMap

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordControlMap::Read);
    return 0;
}

// The light GUI layer's stored forms: the first byte picks the record, 0 an
// animation graph (its states, their overrides and timelines), 1 one
// animation state, 2 a property override, 3 a timeline, 4 a GUI flow graph
// with the GUI nodes, 5 element properties (read only: they have no
// writer). Each record that reads is written back and must read again to
// the same bytes. Seeds: each as its writer makes it, older versions, a
// newer version, cuts, and counts past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"
#include "Tolva/Independent/GUI/Tolva_GUI_FlowGraph.h"

namespace Fuzz_gui_layer_records_Local
{
namespace
{
struct NoContext
{
};

struct ReadOnlyProperties
{
    template <class Context>
    static void Run(uint32_t uKind, uint32_t& ruIndex, uint8_t const* pData, size_t uSize, Context&)
    {
        if (uKind != ruIndex++)
            return;
        Tolva_GUI_ElementProperties xProperties;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
        xProperties.ReadFromChunkStream(xIn);
    }
};
} // namespace
} // namespace Fuzz_gui_layer_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_gui_layer_records_Local;
    return Tolva_FuzzRoundTripKinds<NoContext, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<Tolva_GUI_AnimationGraph, Tolva_GUI_AnimationNode, Tolva_GUI_PropertyOverride,
                          Tolva_GUI_AnimationTimeline, Tolva_GUI_FlowGraph>{},
        ReadOnlyProperties{});
}

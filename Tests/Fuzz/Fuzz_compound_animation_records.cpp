// A compound animation's object record (factory header, then the kind's
// record), read through the compound class factory. An accepted compound
// must write a record that reads back and writes the same bytes again.
// Seeds: every engine kind written with its own writer, older versions,
// counts past the bytes, records cut short (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <memory>

namespace Fuzz_compound_animation_records_Local
{
namespace
{
std::unique_ptr<Tolva_CompoundAnimation> Read(void const* pData, unsigned int uSize)
{
    Tolva_Chunk_Memory_Stream xIn(pData, uSize);
    return std::unique_ptr<Tolva_CompoundAnimation>(Tolva_CompoundAnimation::CreateFromChunkStream(xIn));
}
} // namespace
} // namespace Fuzz_compound_animation_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_compound_animation_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    std::unique_ptr<Tolva_CompoundAnimation> xAnimation = Read(pData, static_cast<unsigned int>(uSize));
    if (!xAnimation)
        return 0;
    // Queries never fail, whatever the data.
    xAnimation->FindDefaultAnimationHash();
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_ClassFactory_Base::WriteToChunkStream_Internal(xOut, xAnimation.get());
    std::unique_ptr<Tolva_CompoundAnimation> xAgain = Read(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain || xAgain->GetClassHash() != xAnimation->GetClassHash())
        __builtin_trap();
    Tolva_Chunk_Memory_Stream xOutAgain(64u);
    Tolva_ClassFactory_Base::WriteToChunkStream_Internal(xOutAgain, xAgain.get());
    if (xOutAgain.GetPosition() != xOut.GetPosition() ||
        std::memcmp(xOutAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        __builtin_trap();
    return 0;
}

// Actor create stream: the first byte gives the game's flag teams (0 to 2),
// the rest is the length-prefixed run (the physical object's part is left
// out). A stream read whole is packed again, and must read back whole.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

namespace Tolva_Fuzz_ActorCreateStream
{
// The body is tried only after the head has read, so a failed head leaves rxAnim untouched.
bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_Actor_CreateStream::Fields& rxFields, Tolva_Animation_Layer_SaveData& rxAnim)
{
    return ZT_Actor_CreateStream::UnpackHead(rxUnpacker, rxFields) && ZT_Actor_CreateStream::UnpackBody(rxUnpacker, rxFields, rxAnim);
}
} // namespace Tolva_Fuzz_ActorCreateStream

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_ActorCreateStream;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 4096)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(pData + 1, static_cast<unsigned int>(uSize - 1));
    ZT_Actor_CreateStream::Run xRun;
    // A run that is refused or holds nothing is an ordinary end for an input, not a failure.
    if (!xRun.Read(xIn, 1) || xRun.IsEmpty())
        return 0;
    // An accepted run has to fit the capacity used for packing below, so a longer one aborts.
    if (xRun.GetBytes() > ZT_Actor_CreateStream::kuPackerBytes)
        std::abort();
    ZT_Actor_CreateStream::Fields xFields;
    // Set before unpacking and kept within 0 to 2: a first byte of 7 gives 1, 255 gives 0.
    xFields.uFlagTeams = pData[0] % 3u;
    Tolva_Animation_Layer_SaveData xAnim;
    Tolva_BitUnpacker xUnpacker = xRun.GetUnpacker();
    // The last point where bad input may just return; after a whole read, any failure to pack or
    // read back aborts.
    if (!Unpack(xUnpacker, xFields, xAnim))
        return 0;
    Tolva_BitPacker xPacker(ZT_Actor_CreateStream::kuPackerBytes);
    ZT_Actor_CreateStream::PackHead(xPacker, xFields);
    ZT_Actor_CreateStream::PackBody(xPacker, xFields, xAnim);
    if (xPacker.HasOverflowed())
        std::abort();
    unsigned int uBytes = 0;
    unsigned char const* const pucBytes = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xAgain(pucBytes, uBytes);
    ZT_Actor_CreateStream::Fields xFieldsAgain;
    // The second read gets the same team count as the first, so both run under the same setting.
    xFieldsAgain.uFlagTeams = xFields.uFlagTeams;
    Tolva_Animation_Layer_SaveData xAnimAgain;
    // Only success is checked here; the two sets of fields are not compared.
    if (!Unpack(xAgain, xFieldsAgain, xAnimAgain))
        std::abort();
    return 0;
}

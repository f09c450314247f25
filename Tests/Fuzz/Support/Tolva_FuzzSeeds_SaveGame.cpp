// Seeds of the save-game harnesses (part of tolva_fuzz_seeds): a peer's
// file-load priority message (whole, an over-long count, empty), profile
// slot buffers (the default profile signed at both sizes, unsigned) and
// checkpoint chunks (today's, versions 21 to 24, a version too old, a
// non-zero reserved word, a package count beyond the chunk).
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <functional>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds the input bytes for the save-game harnesses and hands them to Put under a harness name
// and a seed name. Packed makes bit-packed word messages, while Chunk frames a checkpoint body
// with a leading mode byte and a closing zero word. The body comes either from the game's own
// writer or from OldChunk, which rebuilds the layout of a chosen version by hand. SaveGameRecords
// drives them all, and its seeds do not depend on one another's order.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_SaveGame_Local
{
namespace
{
// Packs the words at 32 bits apiece and returns a copy of the result. The copy is made while the
// packer is still alive, because the pointer from GetResult is not ours to keep.
Bytes Packed(std::vector<unsigned int> const& rxWords)
{
    // Room for four bytes a word and four more: the four words of seed_three ask for 20.
    Tolva_BitPacker xPacker(static_cast<unsigned int>(rxWords.size() * 4 + 4));
    for (unsigned int uWord : rxWords)
        xPacker.Pack(uWord, 32);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    return Bytes(pucData, pucData + uBytes);
}

// The writer runs between the mode byte and the end marker, so it must leave the stream positioned
// behind what it wrote. The bytes are copied out before the local stream goes away.
Bytes Chunk(unsigned char ucMode, std::function<void(Tolva_Chunk_Stream&)> const& rxWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << ucMode;
    rxWrite(xOut);
    xOut << 0u; // the end marker
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Writes a checkpoint chunk field by field in the order of the given version. The trailing
// parameters are the fields that later versions added; one whose version has not been reached is
// ignored. Since they are positional, a caller that wants to damage a late field has to pass the
// earlier ones too.
void OldChunk(Tolva_Chunk_Stream& rxOut, int iVersion, unsigned long long ullReserved, float fPhysicsTimeLeft = 0.004f,
              float fServerTime = 4.4f, float fSinceClientUpdates = 0.0333f, unsigned int uNextGuid = 10000004u,
              unsigned int uGeneratorX = 0x1234u, unsigned int uUpdateOrder = 2u)
{
    rxOut.WriteChunk_Start(static_cast<int>(ZT_SaveGame_System::kuCheckpointChunkID), iVersion, 0);
    // One package and its entry come first, then the 64-bit reserved value. The type of
    // ullReserved sets the width written, so it must stay unsigned long long.
    rxOut << 1u << 0xFACEu << ullReserved << 0x1234u;
    // The casts choose the written width: two bytes, then six single bytes. Without them each
    // literal would go out as an int and shift all that follows.
    rxOut << static_cast<unsigned short>(2026) << static_cast<unsigned char>(11) << static_cast<unsigned char>(28)
          << static_cast<unsigned char>(0) << static_cast<unsigned char>(1) << static_cast<unsigned char>(2)
          << static_cast<unsigned char>(5);
    rxOut << ZT_Difficulty::kuHard;
    // Version 23 alone has a second difficulty at this place. From version 24 on, the extra one is
    // written further down, after the flags.
    if (iVersion == 23)
        rxOut << ZT_Difficulty::kuEasy;
    ZT_PlayerLoadout().WriteToChunkStream(rxOut);
    rxOut << "HarbourHack.lvl";
    rxOut << 12.5f;
    Shared_StatTracker::WriteCurrentToChunkStream(rxOut);
    ZT_Difficulty().WriteToChunkStream(rxOut);
    rxOut << true;
    // From here the layout only grows: each test adds its field behind those of the lower
    // versions. Version 26, for example, gets the fields of 22, 24, 25 and 26 and ends with
    // fPhysicsTimeLeft.
    if (iVersion >= 22)
        rxOut << false;
    if (iVersion >= 24)
        rxOut << ZT_Difficulty::kuMedium;
    if (iVersion >= 25)
        rxOut << 1u;
    if (iVersion >= 26)
        rxOut << fPhysicsTimeLeft;
    if (iVersion >= 27)
        rxOut << fServerTime;
    if (iVersion >= 28)
        rxOut << fSinceClientUpdates;
    if (iVersion >= 29)
        rxOut << uNextGuid;
    // A zero uGeneratorX makes the second word zero as well, so one argument yields an all-zero
    // generator.
    if (iVersion >= 30)
        rxOut << uGeneratorX << (uGeneratorX ? 0x5678u : 0u);
    if (iVersion >= 31)
    {
        // The count goes out as given but at most four guids follow. The default 2 writes 10000001
        // and 10000002 and matches its count; 70000 is followed by four guids, or 16 bytes.
        rxOut << uUpdateOrder;
        for (unsigned int u = 0; u < uUpdateOrder && u < 4u; ++u)
            rxOut << 10000001u + u;
    }
    rxOut.WriteChunk_End();
}
} // namespace
} // namespace Tolva_FuzzSeeds_SaveGame_Local

void SaveGameRecords()
{
    using namespace Tolva_FuzzSeeds_SaveGame_Local;
    Put("dlc_priority_message", "seed_three", Packed({3, 0x1111, 0x2222, 0x3333}));
    // The first word is the count: this one claims 0x7FFFFFFF entries and a single one follows.
    Put("dlc_priority_message", "seed_count_too_big", Packed({0x7FFFFFFF, 0x1111}));
    Put("dlc_priority_message", "seed_empty", Packed({0}));

    std::vector<unsigned char> xProfile(ZT_PlayerProfile::kuMaxSaveSize);
    // The buffer has the largest size, but the seeds copy only the uBytes that WriteToBuffer
    // reports.
    unsigned int const uBytes = ZT_PlayerProfile().WriteToBuffer(xProfile.data(), ZT_PlayerProfile::kuMaxSaveSize);
    for (unsigned char ucMode : {0, 1, 2})
    {
        Bytes xSeed(1, ucMode);
        xSeed.insert(xSeed.end(), xProfile.begin(), xProfile.begin() + uBytes);
        // std::to_string promotes the unsigned char to int, so the names end in the digits 0, 1
        // and 2.
        Put("save_slot_profile", ("seed_defaults_mode" + std::to_string(ucMode)).c_str(), xSeed);
    }
    // A lone zero byte: the mode with no profile bytes behind it.
    Put("save_slot_profile", "seed_bare_word", Bytes(1, 0));

    Put("checkpoint_chunk", "seed_today_parse", Chunk(0, &ZT_SaveGame_System::WriteCheckpointChunkToStream));
    Put("checkpoint_chunk", "seed_today_apply", Chunk(1, &ZT_SaveGame_System::WriteCheckpointChunkToStream));
    Put("checkpoint_chunk", "seed_version26_physics_time_past_a_step",
        Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 26, 0, 0.02f); }));
    Put("checkpoint_chunk", "seed_version27_negative_server_time",
        Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 27, 0, 0.0f, -1.0f); }));
    Put("checkpoint_chunk", "seed_version28_negative_time_since_client_updates",
        Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 28, 0, 0.0f, 0.0f, -1.0f); }));
    Put("checkpoint_chunk", "seed_version29_next_guid_among_the_levels",
        Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 29, 0, 0.0f, 0.0f, 0.0f, 9999999u); }));
    Put("checkpoint_chunk", "seed_version30_generator_all_zero",
        Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 30, 0, 0.0f, 0.0f, 0.0f, 10000004u, 0u); }));
    // Every argument up to the count is spelled out just to reach uUpdateOrder, the last
    // parameter.
    Put("checkpoint_chunk", "seed_version31_update_order_past_the_bytes",
        Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 31, 0, 0.0f, 0.0f, 0.0f, 10000004u, 0x1234u, 70000u); }));
    // Versions 20 and 21 get the same body and differ only in the version number of the chunk.
    for (int iVersion : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31})
        Put("checkpoint_chunk", ("seed_version" + std::to_string(iVersion)).c_str(),
            Chunk(1, [iVersion](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, iVersion, 0); }));
    Put("checkpoint_chunk", "seed_reserved_word", Chunk(1, [](Tolva_Chunk_Stream& rxOut) { OldChunk(rxOut, 25, 7); }));
    // Written by hand because OldChunk always gives a package count of 1. Here the count is 201,
    // one entry follows and the chunk ends.
    Put("checkpoint_chunk", "seed_package_count", Chunk(0, [](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(ZT_SaveGame_System::kuCheckpointChunkID), 25, 0);
            rxOut << 201u << 1u;
            rxOut.WriteChunk_End();
        }));
}
} // namespace Tolva_FuzzSeeds

// Seeds of the body_part_records harness (part of tolva_fuzz_seeds): body-part
// records written with the readers' own writers (with the archive-name list
// form in the same bytes), and the refused shapes: counts past the bytes and
// a record cut short.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_BodyPart_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Animation_Local
{
namespace
{
Bytes BodyPartRecord(std::vector<Tolva_Hierarchy_BodyType> const& raxTypes)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << static_cast<int>(raxTypes.size());
    for (Tolva_Hierarchy_BodyType const& rxType : raxTypes)
        rxType.FillInChunkBuffer(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

Bytes Patched(Bytes axBytes, size_t uOffset, unsigned int uValue)
{
    for (int b = 0; b < 4; ++b)
        axBytes[uOffset + b] = static_cast<unsigned char>(uValue >> (8 * b));
    return axBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Animation_Local

void AnimationRecords()
{
    using namespace Tolva_FuzzSeeds_Animation_Local;
    Tolva_Hierarchy_BodyPart xHead;
    xHead.m_iID = 4;
    xHead.m_auSections = {0x11u, 0x12u};
    xHead.m_axDeathTypes = {{1, {0xA1u, 0xA2u}}, {2, {}}};
    Tolva_Hierarchy_BodyType xType;
    xType.m_auSkins = {0x5011u};
    xType.m_axBodyParts = {xHead, xHead};
    Bytes const axGood = BodyPartRecord({xType, xType});
    Put("body_part_records", "seed_two_types", axGood);
    Put("body_part_records", "seed_empty", BodyPartRecord({}));
    // Offsets: 0 type count, 4 skin count, 8 part count, 16 part id, 20
    // section count, 24 death type count, 36 first death kind, 40 its clips.
    Put("body_part_records", "seed_types_past_bytes", Patched(axGood, 0, 0x40000000u));
    Put("body_part_records", "seed_sections_past_bytes", Patched(axGood, 20, 1000u));
    Put("body_part_records", "seed_negative_death_types", Patched(axGood, 24, 0xFFFFFFFDu));
    Put("body_part_records", "seed_clips_past_bytes", Patched(axGood, 40, 0x20000000u));
    Put("body_part_records", "seed_cut_short", Bytes(axGood.begin(), axGood.end() - 3));
    // Read as an archive list: two names after the count.
    Tolva_Chunk_Memory_Stream xNames(32u);
    xNames << 2u << "deaths_a.tlx" << "deaths_b.tlx";
    Put("body_part_records", "seed_archive_names", Bytes(xNames.GetBuffer(), xNames.GetBuffer() + xNames.GetPosition()));
}
} // namespace Tolva_FuzzSeeds

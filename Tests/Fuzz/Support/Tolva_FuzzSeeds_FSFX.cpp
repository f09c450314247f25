// Seeds of the fsfx_templates and fsfx_handler_records harnesses (part of
// tolva_fuzz_seeds): templates with a component of every kind as written,
// old component versions, unknown types and versions, cut ends; handler
// records as written and with old item records; the camera's effect-volume
// records.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <functional>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Writes fullscreen effect seeds through small lambdas that stream values into memory. Template
// seeds carry one extra byte in front, the template version, while handler and camera seeds are
// the bare stream. One template holding eight component types is written in versions 1 to 5. The
// other template seeds share a hand-written header and differ only in the component records behind
// it. The handler and camera records are written wholly by hand, which allows versions, counts and
// endings that a normal writer would not give.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_FSFX_Local
{
namespace
{
// ucFirst goes in front of the stream's bytes and is not part of the stream, so the template's own
// data starts at offset 1.
Bytes SeedsFSFXWritten(unsigned char ucFirst, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    fnWrite(xOut);
    Bytes xBytes{ucFirst};
    auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    xBytes.insert(xBytes.end(), puc, puc + xOut.GetPosition());
    return xBytes;
}

// A template record header (v5) with iCount components, then fnComponents.
Bytes SeedsFSFXTemplate(int iCount, std::function<void(Tolva_Chunk_Stream&)> const& fnComponents)
{
    // iCount is written as given and not compared with what fnComponents writes, so each caller
    // must keep the two in step.
    return SeedsFSFXWritten(5, [&](Tolva_Chunk_Stream& rxOut) {
        rxOut << 0x1234u;
        rxOut.WriteString(Tolva_String("seed"));
        rxOut << 5 << true << 0.0f << 0.0f << 1.0f << 1.0f << iCount;
        fnComponents(rxOut);
    });
}
} // namespace
} // namespace Tolva_FuzzSeeds_FSFX_Local

void FSFXRecords()
{
    using namespace Tolva_FuzzSeeds_FSFX_Local;
    Tolva_FSFX_Template xTemplate;
    xTemplate.SetName("every kind");
    for (unsigned int uType : {4u, 10u, 13u, 15u, 16u, 17u, 18u, 19u})
        xTemplate.AddComponent(Tolva_FSFX_Component::CreateOfType(uType));
    // The same number goes into the leading byte and into the writer, so the byte tells which
    // layout follows.
    for (int v = 1; v <= 5; ++v)
        Put("fsfx_templates", ("seed_every_kind_v" + std::to_string(v)).c_str(),
            SeedsFSFXWritten(static_cast<unsigned char>(v),
                             [&](Tolva_Chunk_Stream& rxOut) { xTemplate.WriteToChunkStream(rxOut, v); }));
    Bytes const xWhole = SeedsFSFXWritten(5, [&](Tolva_Chunk_Stream& rxOut) { xTemplate.WriteToChunkStream(rxOut, 5); });
    // Half of the version 5 seed, leading byte included, so the data stops partway through the
    // template.
    Put("fsfx_templates", "seed_every_kind_cut", Bytes(xWhole.begin(), xWhole.begin() + static_cast<long>(xWhole.size() / 2)));
    Put("fsfx_templates", "seed_old_lens_and_bloom", SeedsFSFXTemplate(2, [](Tolva_Chunk_Stream& rxOut) {
            rxOut << 13 << 1u << 20u << -1 << 1.0f << 1.0f << 1.5f << 1.0f << 0;
            rxOut << 10 << 1u << 58u << -1 << 0.5f << 0.0f << 0.0f << 1.0f << 0.6f << 0.2f << 0.0f << 0.0f << false << 0.0f
                  << 0 << false << 1.0f;
        }));
    Put("fsfx_templates", "seed_unknown_type_and_version", SeedsFSFXTemplate(2, [](Tolva_Chunk_Stream& rxOut) {
            // A component starts with type, version, size in bytes and one more word. The size
            // counts only the fields after those four: here 4, for one float. Type 77 is not among
            // those created above.
            rxOut << 77 << 1u << 4u << 0 << 1.0f;
            // Type 16 is one of those created above, so here it is the version, 9, that is out of
            // place.
            rxOut << 16 << 9u << 4u << -1 << 2.0f;
        }));
    Put("fsfx_templates", "seed_game_kinds", SeedsFSFXTemplate(2, [](Tolva_Chunk_Stream& rxOut) {
            rxOut << 1000 << 1u << 12u << -1 << 0x55u << 0.5f;
            rxOut.WriteString(Tolva_String(""));
            rxOut << 1001 << 1u << 8u << -1 << 1u << 2u;
        }));
    Put("fsfx_templates", "seed_mobile_v0_v1_v2", SeedsFSFXTemplate(3, [](Tolva_Chunk_Stream& rxOut) {
            // Three layouts of type 19 in a row: eight floats give 32 bytes, twelve give 48, and
            // version 2 has no fields at all. Each size must match its loop, or the next component
            // would be looked for at the wrong place.
            rxOut << 19 << 0u << 32u << -1;
            for (int i = 0; i < 8; ++i)
                rxOut << 1.0f;
            rxOut << 19 << 1u << 48u << -1;
            for (int i = 0; i < 12; ++i)
                rxOut << 2.0f;
            rxOut << 19 << 2u << 0u << -1;
        }));
    // Handler records.
    auto Handler = [](std::function<void(Tolva_Chunk_Stream&)> const& fnWrite) {
        // Unlike SeedsFSFXWritten, this adds no leading byte.
        Tolva_Chunk_Memory_Stream xOut(256u);
        fnWrite(xOut);
        auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return Bytes(puc, puc + xOut.GetPosition());
    };
    Put("fsfx_handler_records", "seed_items_v2", Handler([](Tolva_Chunk_Stream& rxOut) {
            // The record opens with its version and an item count. Each item is then a key, its
            // own version and, for version 2, eight floats, 40 bytes in all.
            rxOut << 1u << 2u << 0x46535831u << 2u << 0.5f << 0.4f << 0.0f << 0.8f << 0.8f << 2.0f << 2.0f << 2.0f;
            rxOut << 0x99u << 2u << 0.0f << 1.0f << 1.0f << 1.0f << 1.0f << 0.0f << 0.0f << 0.0f;
        }));
    Put("fsfx_handler_records", "seed_items_v1", Handler([](Tolva_Chunk_Stream& rxOut) {
            // Version 1 items carry three floats, 20 bytes with key and version. Both items use
            // the same key, so this seed also covers a duplicate.
            rxOut << 1u << 2u << 0x46535831u << 1u << 0.5f << 0.1f << 0.0f << 0x46535831u << 1u << 0.5f << 0.1f << 0.25f;
        }));
    Put("fsfx_handler_records", "seed_other_versions", Handler([](Tolva_Chunk_Stream& rxOut) {
            // The record version is the usual 1; only the item's version, 7, is unknown.
            rxOut << 1u << 1u << 0x46535831u << 7u << 1.0f;
        }));
    Put("fsfx_handler_records", "seed_record_v2", Handler([](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 0u; }));
    // Promises 268435456 items and ends there. Even at 20 bytes an item that would be over 5 GB,
    // so the count cannot be believed without looking at the bytes left.
    Put("fsfx_handler_records", "seed_count_too_big", Handler([](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 0x10000000u; }));
    // The camera's effect-volume records.
    Put("effect_volume_camera_records", "seed_versions_0_and_1", Handler([](Tolva_Chunk_Stream& rxOut) {
            // Two camera records back to back, 16 bytes each and with no count before them; every
            // record starts with its own version.
            rxOut << 0u << 13300u << 5 << 0.5f << 1u << 13301u << 9 << 1.0f;
        }));
    Put("effect_volume_camera_records", "seed_other_version", Handler([](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 13302u << 5 << 0.5f; }));
    // Stops after 8 of the 16 bytes.
    Put("effect_volume_camera_records", "seed_cut", Handler([](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 13303u; }));
    Put("effect_volume_camera_records", "seed_not_a_number", Handler([](Tolva_Chunk_Stream& rxOut) {
            // The last word is written as an integer holding the bits of a quiet NaN, which fixes
            // the exact pattern in the place where the other records have a float.
            rxOut << 1u << 13304u << 5 << 0x7FC00000u;
        }));
}
} // namespace Tolva_FuzzSeeds

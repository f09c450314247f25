// Seeds of the menu_anim_records harness (part of tolva_fuzz_seeds):
// animation element records of each version, flip-books as the writer makes
// them (image children, frames, sequences), video element records of each
// version, cuts, and counts and sequence sizes past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestAnimRecords.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FlipBook.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuAnims_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_anim_records";

// The pick byte and the version word before a record.
Bytes Versioned(unsigned char ucKind, unsigned int uVersion, Bytes const& rxRecord)
{
    Bytes xOut{ucKind};
    Words(xOut, {uVersion});
    xOut.insert(xOut.end(), rxRecord.begin(), rxRecord.end());
    return xOut;
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuAnims_Local

void MenuAnimRecords()
{
    using namespace Tolva_FuzzSeeds_MenuAnims_Local;
    using Tolva_TestAnimRecords::AnimRecord;
    using Tolva_TestAnimRecords::FMVRecord;
    for (unsigned int v = 0; v <= 5; ++v)
        Put(kszHarness, ("seed_anim_version" + std::to_string(v)).c_str(), Versioned(0, v, AnimRecord(v, 7)));
    Put(kszHarness, "seed_anim_version0_no_skin", Versioned(0, 0, AnimRecord(0, 0)));
    Put(kszHarness, "seed_anim_newer", Versioned(0, 6, AnimRecord(5, 7)));
    Put(kszHarness, "seed_anim_cut", Cut(Versioned(0, 4, AnimRecord(4, 7)), 6));

    Tolva_GUIMenu_Widget_AnimatingImage xFlip;
    auto* pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetTexture(Tolva_String("Seed.dds"), false);
    xFlip.AddToThisContainer(pxImage);
    int const iTexture = pxImage->GetTextureIndex();
    xFlip.AddFrame(iTexture, 0.0f, 0.0f, 0.5f, 1.0f, Tolva_Bounding_Rectangle(0, 0, 16, 16));
    xFlip.AddFrame(iTexture, 0.5f, 0.0f, 1.0f, 1.0f, Tolva_Bounding_Rectangle(0, 0, 16, 16));
    xFlip.CreateSequence(4, 10.0f);
    xFlip.AddFrameToSequence(0, 0);
    xFlip.AddFrameToSequence(0, 1);
    xFlip.CreateSequence(0, 0.0f);
    Bytes const xRecord =
        Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { xFlip.WriteToChunkStream(rxOut, "Seed"); });
    Bytes const xFlipSeed = Versioned(1, 0, xRecord);
    Put(kszHarness, "seed_flipbook", xFlipSeed);
    Put(kszHarness, "seed_flipbook_cut", Cut(xFlipSeed, 5));
    // The last sequence (no frames) claims 65,535 frame indices.
    Bytes xHugeSequence = xFlipSeed;
    xHugeSequence[xHugeSequence.size() - 1] = 0xFF;
    xHugeSequence[xHugeSequence.size() - 2] = 0xFF;
    Put(kszHarness, "seed_flipbook_sequence_past_bytes", xHugeSequence);
    // The frame count past the bytes: the bare widget's record ends with its
    // two counts, and the frame count follows the children.
    Tolva_GUIMenu_Widget_AnimatingImage xBare;
    auto* pxBareImage = new Tolva_GUIMenu_Element_Image();
    pxBareImage->SetTexture(Tolva_String("Seed.dds"), false);
    xBare.AddToThisContainer(pxBareImage);
    size_t const uFramesAt =
        Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { xBare.WriteToChunkStream(rxOut, "Seed"); }).size() - 8;
    Bytes xHugeFrames = xFlipSeed;
    xHugeFrames[1 + 4 + uFramesAt + 3] = 0x10;
    Put(kszHarness, "seed_flipbook_frames_past_bytes", xHugeFrames);

    for (unsigned int v = 0; v <= 2; ++v)
        Put(kszHarness, ("seed_video_version" + std::to_string(v)).c_str(), Versioned(2, v, FMVRecord(v)));
    Put(kszHarness, "seed_video_cut", Cut(Versioned(2, 2, FMVRecord(2)), 6));
}
} // namespace Tolva_FuzzSeeds

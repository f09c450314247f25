// Seeds of the menu_image_records harness (part of tolva_fuzz_seeds):
// images of each version as older tools stored them and as the writer
// makes them (with children), custom elements, cuts and counts past the
// bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestImageRecords.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuImages_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_image_records";

// The pick byte and the version word before a record.
Bytes Versioned(unsigned char ucKind, unsigned int uVersion, Bytes const& rxRecord)
{
    Bytes xOut{ucKind};
    Words(xOut, {uVersion});
    xOut.insert(xOut.end(), rxRecord.begin(), rxRecord.end());
    return xOut;
}

template <class T>
Bytes Record(T const& rxElement)
{
    return Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { rxElement.WriteToChunkStream(rxOut, "Seed"); });
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuImages_Local

void MenuImageRecords()
{
    using namespace Tolva_FuzzSeeds_MenuImages_Local;
    for (unsigned int v = 0; v <= 6; ++v)
        Put(kszHarness, ("seed_image_version" + std::to_string(v)).c_str(), Versioned(0, v, Tolva_TestImageRecords::ImageRecord(v)));
    Put(kszHarness, "seed_image_newer", Versioned(0, 7, Tolva_TestImageRecords::ImageRecord(6)));
    Tolva_GUIMenu_Element_Image xImage;
    xImage.SetTexture(Tolva_String("Seed.dds"), false);
    xImage.SetRotation(0.5f);
    xImage.SetTileHash(0x5EED);
    auto* pxCustom = new Tolva_GUIMenu_Element_Custom();
    Tolva_GUIMenu_ConsoleCmd xDraw;
    xDraw.SetName("Menu.Draw");
    pxCustom->SetRenderCommand(xDraw);
    pxCustom->AddToThisContainer(new Tolva_GUIMenu_Element_Image());
    xImage.AddToThisContainer(pxCustom);
    Bytes const xTree = Versioned(0, 6, Record(xImage));
    Put(kszHarness, "seed_image_tree", xTree);
    Put(kszHarness, "seed_image_tree_cut", Cut(xTree, 9));
    Bytes xHuge = Versioned(0, 6, Tolva_TestImageRecords::ImageRecord(6));
    xHuge.resize(xHuge.size() - 4);
    Words(xHuge, {0x10000000});
    Put(kszHarness, "seed_image_children_past_bytes", xHuge);
    Bytes const xCustom = Versioned(1, 0, Record(*pxCustom));
    Put(kszHarness, "seed_custom", xCustom);
    Put(kszHarness, "seed_custom_cut", Cut(xCustom, 30));
}
} // namespace Tolva_FuzzSeeds

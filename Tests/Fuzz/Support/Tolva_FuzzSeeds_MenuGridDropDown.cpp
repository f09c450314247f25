// Seeds of the menu_grid_dropdown harness (part of tolva_fuzz_seeds):
// drop-down and grid records as their writers make them and as older tools
// stored them.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes drop-down (pick byte 0) and grid (pick byte 1) seeds from two widgets that are filled once
// and then reused for both current and old records. Newest stores what the writer makes plus
// damaged copies, while Old writes the header, base and children and leaves the version's own
// fields to a callback. The children must therefore be in place before either is called, and the
// ids in the callbacks are picked to match a child or to match none.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuGridDropDown_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_grid_dropdown";
constexpr unsigned char kucDropDown = 0;
constexpr unsigned char kucGrid = 1;

void Newest(unsigned char ucKind, char const* szName, Tolva_GUIMenu_Root const& rxObject, unsigned int uNewer)
{
    // The three variants are derived from the same bytes as the plain seed, so each differs from
    // it in one way only.
    Bytes const xBytes = Written(ucKind, Tolva_FuzzMenuChildWriter{rxObject});
    std::string const xName = std::string("seed_") + szName;
    Put(kszHarness, xName.c_str(), xBytes);
    Put(kszHarness, (xName + "_newer").c_str(), WithVersion(xBytes, uNewer));
    Put(kszHarness, (xName + "_short").c_str(), Short(xBytes));
    Put(kszHarness, (xName + "_cut").c_str(), Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
}

// A record of version v: the widget base record, the children, then the
// body as that version stores it.
template <class Body>
Bytes Old(unsigned char ucKind, unsigned int v, unsigned int uType, Tolva_GUIMenu_Widget_Base const& rxObject, Body const& fnBody)
{
    struct Writer
    {
        unsigned int v, uType;
        Tolva_GUIMenu_Widget_Base const& rxObject;
        Body const& fnBody;
        void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
        {
            rxOut << v << uType;
            // The qualified call writes just the base part even though the object is a drop-down
            // or grid. An unqualified call could pick the derived writer and put the current
            // version's fields into an old record.
            rxObject.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            rxObject.WriteAllChildObjects(rxOut);
            fnBody(rxOut);
        }
    };
    // The local Writer keeps references to the widget and the callback. Both stay alive because
    // Written uses it before this statement ends.
    return Written(ucKind, Writer{v, uType, rxObject, fnBody});
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuGridDropDown_Local

void MenuGridDropDownRecords()
{
    using namespace Tolva_FuzzSeeds_MenuGridDropDown_Local;
    // A field text and its list.
    Tolva_GUIMenu_Widget_DropDown xDrop;
    xDrop.m_bWriteWhileOpen = true;
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(0x71);
    xDrop.AddToThisContainer(pxText);
    // The population command is looked up by the id 0x71, so the text is given that id and added
    // to the container first.
    xDrop.GetPopulationFunctionForItem(0x71)->SetName("Options.Quality.Name");
    auto* pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(0x72);
    xDrop.AddToThisContainer(pxList);
    // Taking the version from kuNewestVersion keeps this seed one past the class when its version
    // is raised.
    Newest(kucDropDown, "drop_down", xDrop, Tolva_GUIMenu_Widget_DropDown::kuNewestVersion + 1);
    for (unsigned int v = 0; v <= 1; ++v)
        Put(kszHarness, ("seed_drop_down_version" + std::to_string(v)).c_str(),
            Old(kucDropDown, v, Tolva_GUIMenu_Widget_DropDown::kuType, xDrop, [v](Tolva_Chunk_Stream& rxOut) {
                // The count of 2 covers two pairs of id and command. The first id is the text
                // added above, and the second belongs to no child. Change the count together with
                // the pairs, or the later fields are read from the wrong place.
                rxOut << 2u << 0x71u;
                Tolva_GUIMenu_ConsoleCmd().WriteToChunkStream(rxOut);
                rxOut << 0x999u; // no child: read and dropped
                Tolva_GUIMenu_ConsoleCmd().WriteToChunkStream(rxOut);
                if (v >= 1)
                    rxOut << false;
            }));
    // The body ends right after the count of 4000, with no id or command behind it.
    Put(kszHarness, "seed_drop_down_commands_past_bytes",
        Old(kucDropDown, 1, Tolva_GUIMenu_Widget_DropDown::kuType, xDrop, [](Tolva_Chunk_Stream& rxOut) { rxOut << 4000u; }));

    // A template cell with a text, a scroll bar.
    Tolva_GUIMenu_Widget_Grid xGrid;
    auto* pxTemplate = new Tolva_GUIMenu_Widget_Group();
    pxTemplate->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 50.0f, 40.0f));
    pxTemplate->AddToThisContainer(new Tolva_GUIMenu_Element_Text());
    xGrid.AddToThisContainer(pxTemplate);
    auto* pxBar = new Tolva_GUIMenu_Element_Path();
    pxBar->SetID(0x90);
    xGrid.AddToThisContainer(pxBar);
    xGrid.SetTemplateGroup(pxTemplate);
    // Three columns by two rows give six cells, one more than the five items allowed below.
    xGrid.SetColumnsAndRows(3, 2);
    xGrid.m_iMaxItems = 5;
    Newest(kucGrid, "grid", xGrid, Tolva_GUIMenu_Widget_Grid::kuNewestVersion + 1);
    auto const GridBody = [](unsigned int v, unsigned int uColumns, unsigned int uRows) {
        // The inner lambda must copy its values: the parameters of the outer lambda are gone by
        // the time Old calls the inner one.
        return [=](Tolva_Chunk_Stream& rxOut) {
            // 0x90 is the id of the path element added as the bar, while 0x91 matches no child of
            // xGrid. Versions 1 and 2 share a body: these fields, an int, a bool and the button
            // settings. Version 3 adds one more bool.
            rxOut << uColumns << uRows << true << false << 20.0f << 0.0f << 0x90u << 0x91u;
            if (v >= 1)
            {
                rxOut << 0 << true;
                Tolva_GUIMenu_ButtonSettings_Manager().WriteToChunkStream(rxOut);
            }
            if (v >= 3)
                rxOut << true;
        };
    };
    for (unsigned int v = 0; v <= Tolva_GUIMenu_Widget_Grid::kuNewestVersion; ++v)
        Put(kszHarness, ("seed_grid_version" + std::to_string(v)).c_str(),
            Old(kucGrid, v, Tolva_GUIMenu_Widget_Grid::kuType, xGrid, GridBody(v, 3, 3)));
    Put(kszHarness, "seed_grid_no_columns", Old(kucGrid, 3, Tolva_GUIMenu_Widget_Grid::kuType, xGrid, GridBody(3, 0, 0)));
    // Multiplied in 32 bits, 0xFFFFFFFF by 0xFFFFFFFF wraps to 1, so a limit tested on the wrapped
    // product would let this grid through.
    Put(kszHarness, "seed_grid_too_many_cells",
        Old(kucGrid, 3, Tolva_GUIMenu_Widget_Grid::kuType, xGrid, GridBody(3, 0xFFFFFFFFu, 0xFFFFFFFFu)));
    // A child count past the bytes.
    struct CountPast
    {
        void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
        {
            // The header and base are well formed, so reading gets as far as the child count of
            // 5000, after which the record ends.
            rxOut << Tolva_GUIMenu_Widget_Grid::kuNewestVersion << Tolva_GUIMenu_Widget_Grid::kuType;
            Tolva_GUIMenu_Widget_Base(Tolva_GUIMenu_Widget_Grid::kuType).WriteToChunkStream(rxOut, "");
            rxOut << 5000u;
        }
    };
    Put(kszHarness, "seed_grid_children_past_bytes", Written(kucGrid, CountPast{}));
}
} // namespace Tolva_FuzzSeeds

// Seeds of the menu_input_widgets harness (part of tolva_fuzz_seeds): the
// progress bar and text box records as their writer makes them and as older tools stored
// them.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextBox.h"

#include <functional>
#include <limits>
#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes progress bar (pick byte 0) and text box (pick byte 1) seeds. Each builder fills one
// widget, stores its current record with a newer, a short and a cut copy, then writes earlier
// versions field by field through a stream callback. The old records borrow the child, variables
// and sources of that same widget, so it must be fully set up before the loops run. Some fields
// hold values a reader has to cope with, such as NaN, ids without a child and a length at the top
// of its range.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuInputWidgets_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_input_widgets";

using ChildWriter = Tolva_FuzzMenuChildWriter;

void ProgressBars()
{
    Tolva_GUIMenu_Widget_ProgressBar xBar;
    xBar.SetMinAndMaxValue(0.0f, 200.0f);
    xBar.SetStepValue(5.0f);
    xBar.GetValueSource().xCommand.SetName("Load.PrintLoadProgressPercent");
    xBar.GetValueSource().UpdateUseVarOrCmd();
    xBar.GetMinimumSource().xVariable.SetName("Menu.BarMinimum");
    xBar.GetMinimumSource().UpdateUseVarOrCmd();
    auto* pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetID(0x11);
    xBar.AddToThisContainer(pxImage);
    xBar.SetActiveOverlayImageData(0, 0x11, 5, 1, 0.5f);
    xBar.SetSpinWhenOutOfRange(true);
    Bytes const xBytes = Written(0, ChildWriter{xBar});
    Put(kszHarness, "seed_progressbar", xBytes);
    // The writer stores version 6, so 7 is the first unknown one. The loop below covers 0 to 5,
    // and these numbers have to move together when the version is raised.
    Put(kszHarness, "seed_progressbar_newer", WithVersion(xBytes, 7));
    Put(kszHarness, "seed_progressbar_short", Short(xBytes));
    Put(kszHarness, "seed_progressbar_cut", Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
    Tolva_GUIMenu_Widget_Base const xBase(Tolva_GUIMenu_Widget_ProgressBar::kuType);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (unsigned int v = 0; v <= 5; ++v)
    {
        Bytes const xBody = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Tolva_GUIMenu_Widget_ProgressBar::kuType;
            xBase.WriteToChunkStream(rxOut, "");
            // One child is announced and one is written. The count and the child records must
            // agree, or every later field is read from the wrong offset.
            rxOut << 1u;
            pxImage->WriteChildRecord(rxOut);
            // Before version 5 the range is two plain floats, the maximum 100 and then the minimum
            // 0. Version 5 keeps that order but puts two zero words before each float.
            if (v >= 5)
                rxOut << 0u << 0u << 100.0f << 0u << 0u << fNaN; // a minimum that is not finite
            else
                rxOut << 100.0f << 0.0f;
            rxOut << 2.0f;
            if (v >= 5)
                xBar.GetValueSource().WriteToChunkStream(rxOut);
            // Versions 1 to 4 store the minimum's variable on its own, and versions 2 to 4 follow
            // it with the command. In version 5 the value source record written above takes their
            // place, so the two forms never appear together.
            if (v >= 1 && v <= 4)
                xBar.GetMinimumSource().xVariable.WriteToChunkStream(rxOut);
            if (v >= 2 && v <= 4)
                Tolva_TestMenuRecords::Command(rxOut, "Load.PrintLoadProgressPercent");
            if (v >= 3)
                rxOut << true;
            // There are always four overlay entries, with no count before them. The first is 0x11,
            // 1, 1 and names the image; the other three use 0x99, which no child has, with 2, 3
            // and 4 as the second word. From version 4 each entry also ends in a NaN float.
            for (unsigned int u = 0; u < 4; ++u)
            {
                rxOut << (u ? 0x99u : 0x11u) << (u + 1) << 1u;
                if (v >= 4)
                    rxOut << fNaN;
            }
        });
        Put(kszHarness, ("seed_progressbar_version" + std::to_string(v)).c_str(), Picked(0, xBody));
    }
    // A child count past the bytes.
    Put(kszHarness, "seed_progressbar_children_past_bytes",
        Picked(0, Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
                   // This uses the current version 6 and stops after the child count, so
                   // 0x10000000 children are claimed and none is stored.
                   rxOut << 6u << Tolva_GUIMenu_Widget_ProgressBar::kuType;
                   xBase.WriteToChunkStream(rxOut, "");
                   rxOut << 0x10000000u;
               })));
}

void TextBoxes()
{
    Tolva_GUIMenu_Widget_TextBox xBox;
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(0x41);
    xBox.AddToThisContainer(pxText);
    // The active text is named by id, 0x41, which is the id of the text child just added. The old
    // records below store the same id.
    xBox.SetActiveText(0x41);
    xBox.SetTextEntryMaxChars(24);
    xBox.m_xVariable.SetName("Menu.PlayerName");
    xBox.m_xAcceptCommand.SetName("Menu.NameAccepted");
    xBox.m_bPassword = true;
    xBox.m_xSettings.bFilterKeys = true;
    xBox.m_xSettings.iUsageType = 5;
    Bytes const xBytes = Written(1, ChildWriter{xBox});
    Put(kszHarness, "seed_textbox", xBytes);
    Put(kszHarness, "seed_textbox_newer", WithVersion(xBytes, 11));
    Put(kszHarness, "seed_textbox_short", Short(xBytes));
    Put(kszHarness, "seed_textbox_cut", Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
    Tolva_GUIMenu_Widget_Base const xBase(Tolva_GUIMenu_Widget_TextBox::kuType);
    for (unsigned int v : {1u, 2u, 3u, 4u})
    {
        Bytes const xBody = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Tolva_GUIMenu_Widget_TextBox::kuType;
            xBase.WriteToChunkStream(rxOut, "");
            rxOut << 1u;
            pxText->WriteChildRecord(rxOut);
            // Adding one to 0xFFFFFFFF in 32 bits gives 0, so a buffer sized as length plus one
            // would come out empty. The other versions use 16.
            rxOut << 0x41u << (v == 1 ? 0xFFFFFFFFu : 16u); // v1: a max length that would wrap
            if (v == 2)
                xBox.m_xVariable.WriteToChunkStream(rxOut);
            // The number of bools before the variable tells these versions apart: version 2 has
            // none, version 3 has one and version 4 has two. Version 1 ends after the length, with
            // neither bools nor variable.
            if (v >= 3)
                rxOut << true;
            if (v == 3)
                xBox.m_xVariable.WriteToChunkStream(rxOut);
            if (v == 4)
            {
                rxOut << true;
                xBox.m_xVariable.WriteToChunkStream(rxOut);
            }
        });
        // The body starts at the version word, so Picked has to add the kind byte 1, which Written
        // did for the current record.
        Put(kszHarness, ("seed_textbox_version" + std::to_string(v)).c_str(), Picked(1, xBody));
    }
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuInputWidgets_Local

void MenuInputWidgetRecords()
{
    using namespace Tolva_FuzzSeeds_MenuInputWidgets_Local;
    ProgressBars();
    TextBoxes();
}
} // namespace Tolva_FuzzSeeds

/*
 * Adds a progress bar and a text box to a page and later checks them on the loaded one. Both
 * widgets are containers built the same way: the child goes in first, then the parent is told by
 * id which child to drive, so a child's id has to agree in both places. Check looks the widgets up
 * by those ids.
 */
#include "Tools/ContentBuilder/tamber4_menu_bar_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextBox.h"

namespace Tamber4_MenuBarSamples
{
void AddTo(Tolva_GUIMenu_Menu_Page& page)
{
    auto* bar = new Tolva_GUIMenu_Widget_ProgressBar();
    bar->SetID(kuSampleBarID);
    bar->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(256.0f, 640.0f, 768.0f, 672.0f));
    bar->SetMinAndMaxValue(0.0f, 100.0f);
    // The name is set before the update call, which settles whether the source is a variable or a
    // command; Check expects a command.
    bar->GetValueSource().xCommand.SetName("Load.PrintLoadProgressPercent");
    bar->GetValueSource().UpdateUseVarOrCmd();
    auto* fill = new Tolva_GUIMenu_Element_Image();
    fill->SetID(kuSampleBarFillID);
    // Relative to the bar: 768 - 256 = 512 wide and 672 - 640 = 32 high, so the full image spans
    // the whole bar.
    fill->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 512.0f, 32.0f));
    fill->SetColour(0.3f, 0.8f, 0.3f, 1.0f);
    bar->AddToThisContainer(fill);
    // Overlay slot 0 points at the fill by id, and Check reads the same slot back.
    bar->SetActiveOverlayImageData(0, kuSampleBarFillID, eAXIS_LEFT_RIGHT, Tolva_GUIMenu_ProgressBar_Overlay_Info::kuFlagCropUVs, 0.0f);
    page.AddToThisContainer(bar);

    auto* box = new Tolva_GUIMenu_Widget_TextBox();
    box->SetID(kuSampleTextBoxID);
    box->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(256.0f, 592.0f, 768.0f, 624.0f));
    auto* text = new Tolva_GUIMenu_Element_Text();
    text->SetID(kuSampleTextBoxTextID);
    text->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 512.0f, 32.0f));
    box->AddToThisContainer(text);
    // The box shows the child with this id; its bounds above match the box's own 512 by 32.
    box->SetActiveText(kuSampleTextBoxTextID);
    box->SetTextEntryMaxChars(16);
    page.AddToThisContainer(box);
}

void Check(std::function<void(bool, char const*)> const& Expect)
{
    Tolva_GUIMenu_Menu_Page const* page = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID("SampleMenu"));
    auto* bar = page ? dynamic_cast<Tolva_GUIMenu_Widget_ProgressBar*>(page->FindContainerObject(kuSampleBarID)) : nullptr;
    // The null test comes first, so a missing bar fails the expectation without being read.
    Expect(bar && bar->GetValueSource().uKind == Tolva_GUIMenu_ProgressBar_ValueVarOrCmd::kuCommand &&
               bar->GetMaximumValue() == 100.0f && bar->GetActiveOverlayImageData(0).uImageID == kuSampleBarFillID,
           "the sample menu page's progress bar");
    auto const* box = page ? dynamic_cast<Tolva_GUIMenu_Widget_TextBox const*>(page->FindContainerObject(kuSampleTextBoxID)) : nullptr;
    Expect(box && box->GetTextEntryMaxChars() == 16 && box->GetActiveTextHashID() == kuSampleTextBoxTextID, "the sample menu page's text box");
}
} // namespace Tamber4_MenuBarSamples

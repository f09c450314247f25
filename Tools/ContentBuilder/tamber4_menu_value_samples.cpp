/*
 * Adds two widgets that edit console variables to a menu page, a slider with a knob on a track and
 * a numeric field with a feedback text, and tests both after loading. The widgets refer to their
 * parts in different ways: the slider names its track by ID, while the numeric widget is given a
 * pointer to its text. In both cases the part is also added as a child. Check reports one result
 * for each widget.
 */
#include "Tools/ContentBuilder/tamber4_menu_value_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Numeric.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

namespace Tamber4_MenuValueSamples
{
namespace
{
// Drawn in every widget state.
constexpr unsigned int kuAllStates = 0x43F;

void AddSlider(Tolva_GUIMenu_Menu_Page& page)
{
    auto* slider = new Tolva_GUIMenu_Widget_Slider();
    slider->SetID(kuSampleSliderID);
    slider->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(312.0f, 560.0f, 712.0f, 600.0f));
    slider->m_xVariable.SetName("Input.VirtualThumbstickDeadzone");
    slider->m_uStepCount = 10;
    auto* track = new Tolva_GUIMenu_Element_Path();
    track->SetID(kuSampleSliderTrackID);
    track->SetFlags(kuAllStates);
    // Children stand relative to their parent: the track covers the slider.
    track->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 400.0f, 40.0f));
    // Both ends lie at y 20, half the track's height of 40. The path stops at 380, the track's 400
    // less the knob's width of 20, so a knob placed by its left edge ends flush with the track at
    // 400.
    Tolva_Vector_2 const ends[2] = {Tolva_Vector_2(0.0f, 20.0f), Tolva_Vector_2(380.0f, 20.0f)};
    track->SetPointArray(ends, 2);
    // The knob starts at the track's left end and rides it.
    auto* knob = new Tolva_GUIMenu_Element_Image();
    knob->SetFlags(kuAllStates);
    knob->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 20.0f, 40.0f));
    knob->SetColour(0.9f, 0.9f, 1.0f, 1.0f);
    knob->SetTexture(Tolva_String("textures\\rock.dds"), true);
    track->AddToThisContainer(knob);
    slider->AddToThisContainer(track);
    // The track is chosen by its ID, so this must be the value given to track->SetID above; Check
    // compares the same hash after loading.
    slider->SetActivePathFromHash(kuSampleSliderTrackID);
    page.AddToThisContainer(slider);
}

void AddNumeric(Tolva_GUIMenu_Menu_Page& page)
{
    auto* numeric = new Tolva_GUIMenu_Widget_Numeric();
    numeric->SetID(kuSampleNumericID);
    // Centred under the slider: both have their middle at x 512, and the top at 620 leaves 20
    // below the slider's bottom edge at 600.
    numeric->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(412.0f, 620.0f, 612.0f, 660.0f));
    numeric->SetConsoleVarName("Network.TimeoutMilliseconds");
    numeric->SetMinAndMaxValue(0.0f, 2147483647.0f);
    numeric->SetStepValue(1000.0f);
    numeric->SetFeedbackTextAsInteger();
    auto* text = new Tolva_GUIMenu_Element_Text();
    text->SetID(kuSampleNumericTextID);
    text->SetFlags(kuAllStates);
    text->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 40.0f));
    text->SetFontByName("\\fonts\\Hud_12");
    text->SetTextRenderFlags(Tolva_GUIMenu_Element_Text::kuFlagCentreX);
    numeric->AddToThisContainer(text);
    // Being a child does not make the text the one that shows the value; this call does. Check
    // tests the link on the loaded page by the text's ID, since the pointer from building the page
    // means nothing there.
    numeric->SetFeedbackTextElement(text);
    page.AddToThisContainer(numeric);
}
} // namespace

void AddValueWidgets(Tolva_GUIMenu_Menu_Page& page)
{
    AddSlider(page);
    AddNumeric(page);
}

void Check(std::function<void(bool, char const*)> const& Expect)
{
    // The page is looked up by the hash of its name; if it is not loaded, both widgets stay null
    // and both expectations report false.
    Tolva_GUIMenu_Menu_Page const* page = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID("SampleMenu"));
    auto const* slider = page ? dynamic_cast<Tolva_GUIMenu_Widget_Slider const*>(page->FindContainerObject(kuSampleSliderID)) : nullptr;
    auto const* numeric = page ? dynamic_cast<Tolva_GUIMenu_Widget_Numeric const*>(page->FindContainerObject(kuSampleNumericID)) : nullptr;
    Expect(slider && slider->m_xVariable.m_xName == "Input.VirtualThumbstickDeadzone" && slider->m_uStepCount == 10 &&
               slider->GetActivePathHash() == kuSampleSliderTrackID,
           "the sample menu page's slider and its track");
    Expect(numeric && numeric->m_xVariable.m_xName == "Network.TimeoutMilliseconds" && numeric->GetStepValue() == 1000.0f &&
               numeric->IsFeedbackTextInteger() && numeric->GetFeedbackTextElement() &&
               numeric->GetFeedbackTextElement()->GetID() == kuSampleNumericTextID,
           "the sample menu page's numeric widget and its text");
}
} // namespace Tamber4_MenuValueSamples

/*
 * Adds a group holding a button and a check box, and a path, to the page it is given, and looks
 * the same objects up again once the level has loaded. AddTo writes the second page's chunk
 * straight away but leaves the children on the given page, so it has to run before the caller
 * writes that page. AddTo and Check agree through the name strings, whose hashes are the ids, so a
 * name changed in one must change in the other.
 */
#include "Tools/ContentBuilder/tamber4_menu_widget_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CheckBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace Tamber4_MenuWidgetSamples
{
namespace
{
// The id is the hash of the name, which lets Check find the object again from the same string. The
// result is a raw pointer that nothing here deletes: the callers hand it on to a container.
template <class T>
T* Make(char const* name, Tolva_Bounding_Rectangle const& bounds)
{
    T* object = new T();
    object->SetName(name);
    object->SetID(Tolva_GetHashID(name));
    object->SetUnscaledLocalBounds(bounds);
    return object;
}
} // namespace

void AddTo(Tolva_GUIMenu_Menu_Page& page, Tolva_Chunk_Stream& out)
{
    // The page the button opens once "SampleMenu" has closed.
    Tolva_GUIMenu_Menu_Page more;
    more.SetID(Tolva_GetHashID("SampleMenuMore"));
    more.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1024.0f, 768.0f));
    more.SetRenderPriority(80);
    Tolva_Chunk_GUIMenu::Create(out, "SampleMenuMore", more);

    // A group shown one second after the page opens, holding the button and
    // the check box (their bounds relative to the group).
    auto* group = Make<Tolva_GUIMenu_Widget_Group>("SampleMenuGroup", Tolva_Bounding_Rectangle(40.0f, 560.0f, 440.0f, 740.0f));
    group->m_fShowDelay = 1.0f;
    // With the group at (40, 560) this lies at 40 to 240 across and 580 to 640 down the page, and
    // the check box below it at 660 to 700.
    auto* button = Make<Tolva_GUIMenu_Widget_Button>("SampleMenuMoreButton", Tolva_Bounding_Rectangle(0.0f, 20.0f, 200.0f, 80.0f));
    button->SetButtonFlags(Tolva_GUIMenu_Widget_Button::kuFlagClosePage);
    button->GetButtonSettings().Initialise(1);
    button->GetButtonSettings().AddButtonSettingsData(Tolva_GUIMenu_ButtonSettings::kuKeyAccept)->SetHotLink(more.GetPageID());
    auto* box = Make<Tolva_GUIMenu_Widget_CheckBox>("SampleMenuTimeouts", Tolva_Bounding_Rectangle(0.0f, 100.0f, 40.0f, 140.0f));
    box->m_xVariable.SetName("Network.DoTimeouts");
    // The exits go by id, so both widgets must have theirs by now. Down leads from the button to
    // the box, and up leads back.
    button->SetNavExitID(Tolva_GUIMenu_Widget_Base::eEXIT_DOWN, box->GetID());
    box->SetNavExitID(Tolva_GUIMenu_Widget_Base::eEXIT_UP, button->GetID());
    group->AddToThisContainer(button);
    group->AddToThisContainer(box);
    page.AddToThisContainer(group);

    // A track down the right-hand side: a straight curve 560 long.
    auto* path = Make<Tolva_GUIMenu_Element_Path>("SampleMenuTrack", Tolva_Bounding_Rectangle(960.0f, 100.0f, 1000.0f, 700.0f));
    Tolva_Vector_2 const ends[2] = {Tolva_Vector_2(0.0f, 0.0f), Tolva_Vector_2(0.0f, 560.0f)};
    path->SetPointArray(ends, 2);
    page.AddToThisContainer(path);
}

void Check(std::function<void(bool, char const*)> const& Expect)
{
    Tolva_GUIMenu_Root const* group = Tolva_GUIMenu_System::FindRootObjectByID(Tolva_GetHashID("SampleMenuGroup"));
    auto const* button =
        dynamic_cast<Tolva_GUIMenu_Widget_Button const*>(Tolva_GUIMenu_System::FindWidgetObjectByID(Tolva_GetHashID("SampleMenuMoreButton")));
    auto const* box =
        dynamic_cast<Tolva_GUIMenu_Widget_CheckBox const*>(Tolva_GUIMenu_System::FindWidgetObjectByID(Tolva_GetHashID("SampleMenuTimeouts")));
    auto const* path = dynamic_cast<Tolva_GUIMenu_Element_Path const*>(Tolva_GUIMenu_System::FindRootObjectByID(Tolva_GetHashID("SampleMenuTrack")));
    Tolva_GUIMenu_ButtonSettings const* accept =
        button ? button->GetButtonSettings().GetButtonSettingsDataFromKeyPress(Tolva_GUIMenu_ButtonSettings::kuKeyAccept) : nullptr;
    // The tests run left to right and stop at the first that fails, so a pointer is tested before
    // it is used and a missing object gives a failed expectation.
    Expect(group && group->GetType() == Tolva_GUIMenu_Widget_Group::kuType && group->GetNumContainerItems() == 2 && button &&
               button->GetParent() == group && accept && accept->GetHotLink() == Tolva_GetHashID("SampleMenuMore") && box &&
               box->m_xVariable.m_xName == "Network.DoTimeouts" && Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID("SampleMenuMore")),
           "the sample menu's group, its button to the second page and its check box");
    // The curve's second point lies at time 1, so its y must come back as 560, which a float holds
    // exactly.
    Expect(path && path->GetActiveGraphPointer() && path->GetActiveGraphPointer()->GetNumDiscreteSamples() == 2 &&
               path->GetActiveGraphPointer()->GetValueAtTime(1.0f).y == 560.0f,
           "the sample menu's path and its curve");
}
} // namespace Tamber4_MenuWidgetSamples

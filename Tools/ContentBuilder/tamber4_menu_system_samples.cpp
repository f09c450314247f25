/*
 * Writes the menu system's two archives, a table of sound hashes and the page the message boxes
 * share, and tests the page by loading it back. Write passes one callback per archive to the
 * archive writer it is given; the callbacks take no context, so their content comes from the
 * tables in the header. WriteMessageBoxPage builds the page with MakeText and AddButton, and Check
 * rebuilds the same object and command names from those tables to find and compare them.
 */
#include "Tools/ContentBuilder/tamber4_menu_system_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <sys/stat.h>

namespace Tamber4_MenuSystemSamples
{
namespace
{
// A sound's position in the table is its type, so the order of kaszGenericSounds matters:
// "Menu.Back" at index 2 becomes type 2. The size 3 is repeated here and must follow the array.
void WriteGenericAudio(Tolva_Chunk_Stream& out)
{
    unsigned int sounds[3] = {};
    for (unsigned int u = 0; u < 3; ++u)
        sounds[u] = Tolva_GetHashID(kaszGenericSounds[u]);
    Tolva_Chunk_GUIMenu_Audio::Create(out, sounds, 3);
}

Tolva_GUIMenu_Element_Text* MakeText(char const* name, Tolva_Bounding_Rectangle const& bounds)
{
    auto* text = new Tolva_GUIMenu_Element_Text();
    text->SetID(Tolva_GetHashID(name));
    text->SetUnscaledLocalBounds(bounds);
    text->SetTextRenderFlags(Tolva_GUIMenu_Element_Text::kuFlagCentreX | Tolva_GUIMenu_Element_Text::kuFlagShrinkWidth);
    return text;
}

// One of the four answer buttons: shown while the box system publishes it,
// accept runs its answer command, its label a text child.
void AddButton(Tolva_GUIMenu_Menu_Page& page, MessageBoxButton const& row, float x)
{
    auto* button = new Tolva_GUIMenu_Widget_Button();
    // The row's name yields every name the button needs: for "Yes" the object is "MessageBoxYes",
    // its label "MessageBoxYesLabel", and the variable and command end in "Yes". Check builds the
    // object and command names the same way.
    std::string const name = std::string("MessageBox") + row.szName;
    button->SetID(Tolva_GetHashID(name.c_str()));
    button->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(x, 480.0f, x + 240.0f, 540.0f));
    Tolva_GUIMenu_ConditionVar visible;
    visible.m_xVariable.SetName(std::string("GUIMenu.Messagebox.VisibleButton") + row.szName);
    visible.m_xCompareText = "1";
    visible.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
    button->GetDisplayConditions().m_axConditions.push_back(visible);
    button->GetButtonSettings().Initialise(1);
    Tolva_GUIMenu_CommandManager& commands =
        button->GetButtonSettings().AddButtonSettingsData(Tolva_GUIMenu_ButtonSettings::kuKeyAccept)->m_xCommands;
    commands.Initialise(1);
    commands.SetActionButtonCount(1);
    commands.GetActionButtonCommandData(0)->SetName(std::string("GUIMenu.Messagebox.AcceptXButton") + row.szName);
    // Relative to the button.
    auto* label = MakeText((name + "Label").c_str(), Tolva_Bounding_Rectangle(0.0f, 10.0f, 240.0f, 50.0f));
    label->SetText(row.wszLabel);
    button->AddToThisContainer(label);
    page.AddToThisContainer(button);
}

// The shared page of the message boxes, drawn above the other pages: the
// top box's text (its populate command prints it) and the four answer
// buttons, each shown while the box system says so.
void WriteMessageBoxPage(Tolva_Chunk_Stream& out)
{
    // The page is a local object, so it has to be complete and written out by Create before this
    // function returns.
    Tolva_GUIMenu_Menu_Page page;
    page.SetID(Tolva_GetHashID(kszMessageBoxPage));
    page.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1280.0f, 720.0f));
    page.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize);
    page.SetRenderPriority(900);
    auto* dialog = MakeText("MessageBoxText", Tolva_Bounding_Rectangle(160.0f, 240.0f, 1120.0f, 420.0f));
    Tolva_GUIMenu_Root::Functions& functions = dialog->AllocateFunctions();
    functions.xPopulation.SetName("GUIMenu.Messagebox.PopulateDialog");
    functions.uPopulationIndex = 0;
    page.AddToThisContainer(dialog);
    // Left edges fall at 40, 350, 660 and 970. With buttons 240 wide that leaves gaps of 70, and
    // the last one ends at 1210, inside the page's 1280.
    for (unsigned int u = 0; u < 4; ++u)
        AddButton(page, kaxMessageBoxButtons[u], 40.0f + 310.0f * static_cast<float>(u));
    Tolva_Chunk_GUIMenu::Create(out, kszMessageBoxPage, page);
}
} // namespace

bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)))
{
    ::mkdir((root + "/GUIMenu").c_str(), 0755);
    // The result of mkdir is not looked at, so a directory that already exists is no obstacle;
    // root itself must exist, as mkdir makes one level. The sound table goes first, and if it
    // fails the page is not written and the result is false.
    return pfnWriteArchive(root + "/GUIMenu/GUIAudio.tlx", &WriteGenericAudio) &&
           pfnWriteArchive(root + "/GUIMenu/messagebox.gui", &WriteMessageBoxPage);
}
void Check(std::function<void(bool, char const*)> const& Expect)
{
    // Loading has to come before the lookup, since the page is found by ID among the menu system's
    // pages.
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("GUIMenu\\messagebox.gui");
    Tolva_GUIMenu_Menu_Page const* page = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID(kszMessageBoxPage));
    Tolva_GUIMenu_Root const* dialog = page ? page->FindContainerObject(Tolva_GetHashID("MessageBoxText")) : nullptr;
    // Starts false without a page and is then narrowed by each button, so a single bad button
    // fails the whole expectation and a later good one cannot restore it.
    bool bButtons = page != nullptr;
    for (MessageBoxButton const& row : kaxMessageBoxButtons)
    {
        auto const* button = dynamic_cast<Tolva_GUIMenu_Widget_Button const*>(
            page ? page->FindContainerObject(Tolva_GetHashID((std::string("MessageBox") + row.szName).c_str())) : nullptr);
        Tolva_GUIMenu_ButtonSettings const* accept =
            button ? button->GetButtonSettings().GetButtonSettingsDataFromKeyPress(Tolva_GUIMenu_ButtonSettings::kuKeyAccept) : nullptr;
        Tolva_GUIMenu_ConsoleCmd const* command = accept ? accept->m_xCommands.GetActionButtonCommandData(0) : nullptr;
        // A non-null command implies a non-null button, because accept and command are derived
        // from it; that is why button can be dereferenced after the command test.
        bButtons = bButtons && command && command->m_xName == std::string("GUIMenu.Messagebox.AcceptXButton") + row.szName &&
                   button->GetDisplayConditions().m_axConditions.size() == 1 && button->GetNumContainerItems() == 1;
    }
    Expect(bLoaded && dialog && dialog->GetFunctions() && dialog->GetFunctions()->xPopulation.m_xName == "GUIMenu.Messagebox.PopulateDialog" &&
               bButtons,
           "the message-box page, its text and its four answer buttons");
}
} // namespace Tamber4_MenuSystemSamples

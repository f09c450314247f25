/*
 * Adds the widgets and commands of the full-screen map and the game-over screen to pages that the
 * caller supplies, and reads both back from the built level. The Dress functions only fill a page
 * in; giving it its ID and writing it out is left to the caller. Widgets are identified by the
 * front end's stored-widget hashes or by fixed IDs, and the check looks them up by the same
 * values. Check must run after the level file is written, and it replaces the registered chunk
 * handlers while it works.
 */
#include "Tools/ContentBuilder/tamber4_ingame_page_samples.h"

#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_page_helpers.h"
#include "Tools/ContentBuilder/tamber4_radar_samples.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <functional>
#include <string>

namespace Tamber4_InGamePageSamples
{
namespace
{
constexpr char const* kszFont = "\\fonts\\Hud_12";
constexpr char const* kszIconAtlas = "\\menus\\hud\\radar_icons.tga";
constexpr unsigned int kuMapPageID = 5;
// The page is 1,280 x 720; the objectives panel takes its left 432.
constexpr float kfWidth = 1280.0f, kfHeight = 720.0f, kfPanelRight = 432.0f, kfIconSize = 16.0f;
// Thirty rows of 20 units make the list 600 high, from 96 down to 696, which still fits the page's
// 720. Raising either number needs that sum checked again.
constexpr unsigned int kuListRows = 30;
// The map picture's tint, the vignette's shade over it and the panel's.
constexpr unsigned int kuMapColour = 0xFF607060u, kuVignetteColour = 0x40000000u, kuPanelColour = 0xC0202020u;
constexpr float kfRowHeight = 20.0f;
// The game-over subtitle, under the page's title.
constexpr unsigned int kuGameOverSubtitle = 0x5A4B9001u;
constexpr unsigned int kuObjectiveRowText = 0x5A4B9002u;

// The images the full-screen map draws on its page as dot icons.
struct IconRange
{
    // Both ends belong to the range, so {141, 141} is one icon and {135, 137} is three.
    unsigned int uFirst;
    unsigned int uLast;
};
// The ranges add up to 90 images. They leave out 138 to 140 and 142, which are groups, and 172,
// which is added separately; a range that ran over one of these would put two objects with the
// same ID on the page.
constexpr IconRange kaxIcons[] = {{135, 137}, {141, 141}, {144, 171}, {173, 179}, {186, 235}, {371, 371}};
// Its widget groups: the local player's flashes (138 to 140) and an
// incapacitated player's icon (142). Each is laid out off the page: the map
// moves it onto its dot before it draws it.
constexpr unsigned int kauGroups[] = {138, 139, 140, 142};

// Turns a stored-widget number into the hash used as the object's ID. The number must be a valid
// STORED_WIDGETS value, as the cast does not check it.
unsigned int WidgetID(unsigned int uWidget) { return ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uWidget)); }

std::string LevelMapPicture() { return std::string("\\menus\\LevelMaps\\") + Tamber4_RadarSamples::kszMission + ".tga"; }

using Tamber4_MenuPageHelpers::SetCommands;
using Tamber4_MenuPageHelpers::SetConditionOn;

// An image of the map; bDrawnByMap: the map draws it where it needs it,
// so the page does not.
Tolva_GUIMenu_Element_Image* AddImage(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uWidget, Tolva_Bounding_Rectangle const& rxBounds,
                                      char const* szTexture, bool bDrawnByMap)
{
    auto* const pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetID(WidgetID(uWidget));
    pxImage->SetUnscaledLocalBounds(rxBounds);
    // A null texture is allowed and leaves the image without one, as for widget 1.
    if (szTexture)
        pxImage->SetTexture(Tolva_String(szTexture), true);
    if (bDrawnByMap)
        pxImage->SetRenderingDisabledFlag(true, true);
    rxPage.AddToThisContainer(pxImage);
    // The image is already on the page; the pointer is returned so that the caller can go on to
    // set its colour or visibility.
    return pxImage;
}

void AddGroup(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uWidget)
{
    auto* const pxGroup = new Tolva_GUIMenu_Widget_Group();
    pxGroup->SetID(WidgetID(uWidget));
    // With 16-unit icons the box runs from -64 to -32 on both axes: 32 x 32, wholly beyond the
    // page's top-left corner. That position is what hides the group until it is moved, since no
    // rendering flag is set on it. The image inside starts at 0, 0 and has the same size, so it
    // fills the group.
    float const fNear = -2.0f * kfIconSize, fFar = -4.0f * kfIconSize;
    pxGroup->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(fFar, fFar, fNear, fNear));
    auto* const pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 2.0f * kfIconSize, 2.0f * kfIconSize));
    pxImage->SetTexture(Tolva_String(kszIconAtlas), true);
    pxGroup->AddToThisContainer(pxImage);
    rxPage.AddToThisContainer(pxGroup);
}

// The text is not yet on a page: the caller has to add it, and may change its flags first.
Tolva_GUIMenu_Element_Text* MakeText(unsigned int uID, Tolva_Bounding_Rectangle const& rxBounds, char const* szPopulation)
{
    auto* const pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(uID);
    pxText->SetUnscaledLocalBounds(rxBounds);
    pxText->SetFontByName(kszFont);
    Tolva_GUIMenu_Root::Functions& rxFunctions = pxText->AllocateFunctions();
    rxFunctions.xPopulation.SetName(szPopulation);
    rxFunctions.xPopulation.m_xArgument = "0";
    return pxText;
}

// The objectives list box on the panel: one row a line, each row's text
// the objective tracker's row of that index.
void AddObjectivesList(Tolva_GUIMenu_Menu_Page& rxPage)
{
    // The list is 400 wide, from 16 to 416 on the 432-wide panel, and a row is the same 432 - 32 =
    // 400.
    auto* const pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(WidgetID(6));
    pxList->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(16.0f, 96.0f, kfPanelRight - 16.0f, 96.0f + kfRowHeight * kuListRows));
    pxList->SetMaxAllowedEntries(kuListRows);
    pxList->m_uListFlags = Tolva_GUIMenu_Widget_ListBox::kuFlagRepopulate;
    // Only the template row is laid out here; the text put on it stands for the text of every row.
    Tolva_GUIMenu_Widget_ListBoxEntry* const pxRow = pxList->GetTemplate(0);
    pxRow->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, kfPanelRight - 32.0f, kfRowHeight));
    auto* const pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(kuObjectiveRowText);
    pxText->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, kfPanelRight - 32.0f, kfRowHeight));
    pxText->SetFontByName(kszFont);
    pxRow->AddToThisContainer(pxText);
    // The populating command is held by the list, not by the text, and is matched to it through
    // kuObjectiveRowText. The ID here and the one set on the row's text must therefore stay the
    // same.
    pxList->AddFunctions(kuObjectiveRowText).xPopulation.SetName("ZT.HUD.ObjectiveMenu.PopulateObjectives");
    rxPage.AddToThisContainer(pxList);
}

Tolva_GUIMenu_Menu_Page const* LoadedPage(unsigned int uID) { return Tolva_GUIMenu_System::GetMenuPageByID(uID); }
} // namespace

unsigned int MapPage() { return ZT_FrontEnd_InGame::GetMenuPageHash(static_cast<GUIMENU_ID>(kuMapPageID)); }

// Expects a page laid out at 1280 x 720. Its ID has to be MapPage(), or the check will not find
// it.
void DressMapPage(Tolva_GUIMenu_Menu_Page& rxPage)
{
    SetCommands(rxPage.EditOnInitCommand(), {"ZT.MainMap.InitialiseMainMap"});
    // Update is listed before render, so the map's state is brought up to date ahead of its
    // drawing.
    SetCommands(rxPage.EditOnUpdateCommand(), {"ZT.MainMap.UpdateMainMap", "ZT.MainMap.RenderMainMap"});
    SetCommands(rxPage.EditOnDeInitCommand(), {"ZT.MainMap.ShutdownMainMap"});
    Tolva_Bounding_Rectangle const xWhole(0.0f, 0.0f, kfWidth, kfHeight);
    AddImage(rxPage, 1, xWhole, nullptr, true);
    // The temporary path string lives until the end of this whole statement, so the pointer from
    // c_str() is valid throughout AddImage.
    AddImage(rxPage, 2, xWhole, LevelMapPicture().c_str(), true)->SetColourFromARGB(kuMapColour);
    AddImage(rxPage, 5, xWhole, kszIconAtlas, true)->SetColourFromARGB(kuVignetteColour);
    AddImage(rxPage, 7, Tolva_Bounding_Rectangle(0.0f, 0.0f, kfPanelRight, kfHeight), kszIconAtlas, false)
        ->SetColourFromARGB(kuPanelColour);
    AddObjectivesList(rxPage);
    AddImage(rxPage, 3, Tolva_Bounding_Rectangle(0.0f, 0.0f, 32.0f, 32.0f), kszIconAtlas, true);
    Tolva_GUIMenu_Element_Text* const pxTooltip =
        MakeText(WidgetID(4), Tolva_Bounding_Rectangle(0.0f, 0.0f, 240.0f, 24.0f), "ZT.MainMap.PopulateTooltip");
    // Takes the tooltip out of the page's own drawing, as bDrawnByMap does for the images;
    // MakeText has no such parameter.
    pxTooltip->SetRenderingDisabledFlag(true, true);
    rxPage.AddToThisContainer(pxTooltip);
    // The selection frame shows while a selected dot has its description up.
    Tolva_GUIMenu_Element_Image* const pxFrame =
        AddImage(rxPage, 134, Tolva_Bounding_Rectangle(0.0f, 0.0f, 2.0f * kfIconSize, 2.0f * kfIconSize), kszIconAtlas, false);
    // The frame is drawn by the page, not the map, so this condition is what keeps it hidden while
    // no description is up.
    SetConditionOn(pxFrame->AllocateFunctions().xVisibility, "ZT.MainMap.ObjectiveDescriptionVisible");
    AddImage(rxPage, 172, Tolva_Bounding_Rectangle(0.0f, 0.0f, kfIconSize, kfIconSize), kszIconAtlas, true);
    for (IconRange const& rxRange : kaxIcons)
        for (unsigned int uWidget = rxRange.uFirst; uWidget <= rxRange.uLast; ++uWidget)
            AddImage(rxPage, uWidget, Tolva_Bounding_Rectangle(0.0f, 0.0f, kfIconSize, kfIconSize), kszIconAtlas, true);
    for (unsigned int uWidget : kauGroups)
        AddGroup(rxPage, uWidget);
}

// Sets the de-init command only. The check also expects exactly one init command on this page,
// which the caller has to provide.
void DressGameOverPage(Tolva_GUIMenu_Menu_Page& rxPage)
{
    SetCommands(rxPage.EditOnDeInitCommand(), {"Frontend.InGame.GameOver.OnDeInit"});
    rxPage.AddToThisContainer(MakeText(kuGameOverSubtitle, Tolva_Bounding_Rectangle(160.0f, 260.0f, 1120.0f, 300.0f),
                                       "Frontend.InGame.GameOver.PopulateSubtitleText"));
}

namespace
{
void CheckPages(std::function<void(bool, char const*)> const& Expect)
{
    Tolva_GUIMenu_Menu_Page const* const pxMap = LoadedPage(MapPage());
    // Gives null when the page did not load, so a missing page shows up as failed expectations and
    // not as a null dereference.
    auto const Find = [&](unsigned int uWidget) { return pxMap ? pxMap->FindContainerObject(WidgetID(uWidget)) : nullptr; };
    auto const* const pxPicture = dynamic_cast<Tolva_GUIMenu_Element_Image const*>(Find(2));
    auto const* const pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(Find(6));
    Tolva_GUIMenu_Widget_ListBox::ItemFunctions const* const pxRow = pxList ? pxList->GetFunctionsForItem(kuObjectiveRowText) : nullptr;
    Expect(pxMap && pxMap->GetOnInitCommand().GetActionButtonCount() == 1 && pxMap->GetOnUpdateCommand().GetActionButtonCount() == 2 &&
               pxMap->GetOnDeInitCommand().GetActionButtonCount() == 1 &&
               pxMap->GetOnDeInitCommand().GetActionButtonCommandData(0)->m_xName == "ZT.MainMap.ShutdownMainMap",
           "the map page's commands");
    // Counts the icons and groups that are absent or of the wrong kind, so that all 94 of them are
    // reported through one expectation. The dynamic_cast of a null result is null and counts as
    // missing too.
    unsigned int uMissing = 0;
    for (IconRange const& rxRange : kaxIcons)
        for (unsigned int uWidget = rxRange.uFirst; uWidget <= rxRange.uLast; ++uWidget)
            uMissing += dynamic_cast<Tolva_GUIMenu_Element_Image const*>(Find(uWidget)) ? 0u : 1u;
    for (unsigned int uWidget : kauGroups)
        uMissing += Find(uWidget) && Find(uWidget)->GetType() == Tolva_GUIMenu_Widget_Group::kuType ? 0u : 1u;
    Expect(pxPicture && (pxPicture->GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled) && Find(1) && Find(3) && Find(4) &&
               Find(5) && Find(7) && Find(134) && Find(172) && uMissing == 0,
           "the map page's widgets, icons and icon groups");
    Expect(pxList && pxList->GetMaxAllowedEntries() == kuListRows && pxRow &&
               pxRow->xPopulation.m_uNameHash == Tolva_GetHashID("ZT.HUD.ObjectiveMenu.PopulateObjectives"),
           "the map page's objectives list box");
    Tolva_GUIMenu_Menu_Page const* const pxGameOver = LoadedPage(Tamber4_FrontEndTouchSamples::kuGameOverPage);
    Tolva_GUIMenu_Root const* const pxSubtitle = pxGameOver ? pxGameOver->FindContainerObject(kuGameOverSubtitle) : nullptr;
    // A subtitle can only have been found on a loaded page, so testing it first also guards the
    // use of pxGameOver at the end.
    Expect(pxSubtitle && pxSubtitle->GetFunctions() &&
               pxSubtitle->GetFunctions()->xPopulation.m_xName == "Frontend.InGame.GameOver.PopulateSubtitleText" &&
               pxGameOver->GetOnInitCommand().GetActionButtonCount() == 1,
           "the game-over page's subtitle and commands");
}
} // namespace

int Check()
{
    int iFailures = 0;
    // Captures the counter by reference, so failures still reach iFailures when the lambda is
    // wrapped in the std::function that CheckPages takes.
    auto const Expect = [&iFailures](bool bOk, char const* szWhat) {
        if (bOk)
            return;
        Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", szWhat);
        ++iFailures;
    };
    // Clears whatever was registered so that only the GUI menu handlers are in place for the load.
    // They are removed again at the end and the earlier ones are not put back, so later code must
    // register what it needs.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Chunk_GUIMenu::RegisterHandlers();
    // A failed load does not stop the check: it counts as one failure and the page expectations
    // still run.
    Expect(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"), "Samples\\sample_level.tlx loads its pages");
    CheckPages(Expect);
    // Must follow CheckPages, which works on pointers to pages held by the menu system.
    Tolva_GUIMenu_System::Reset();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_CommandConsole::Printf("content check: the sample level's map and game-over pages %s", iFailures ? "DO NOT read back" : "read back");
    return iFailures;
}
} // namespace Tamber4_InGamePageSamples

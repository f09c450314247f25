/*
 * Builds the menu pages laid over the game view and checks them once they are loaded. WritePages
 * makes the scope, binoculars and awareness pages and writes each as its own chunk, while
 * DressMarkerPage and AddToHUDPage extend pages the caller owns. Widgets the game places and draws
 * itself go under a holder whose rendering is off, so the page keeps them for lookups without
 * drawing them; the rest are drawn by the page. Most widgets the game looks up get their ids
 * through PageID and WidgetID, and Check searches with the same helpers and constants that built
 * the pages.
 */
#include "Tools/ContentBuilder/tamber4_overlay_page_samples.h"

#include "Tools/ContentBuilder/tamber4_menu_page_helpers.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

namespace Tamber4_OverlayPageSamples
{
namespace
{
constexpr char const* kszFont = "\\fonts\\Hud_12";
constexpr char const* kszIconAtlas = "\\menus\\hud\\radar_icons.tga";
constexpr char const* kszScopeReticle = "\\menus\\hud\\scope_reticle.tga";
// These ids are given to SetID as they stand. The small widget numbers further down are indices
// that must go through WidgetID first, so the two kinds can't be swapped.
constexpr unsigned int kuScopeReticle = 0x5A4B9101u;
constexpr unsigned int kuScopeZoomText = 0x5A4B9102u;
constexpr unsigned int kuDrawnByCode = 0x5A4B9103u;
constexpr unsigned int kuBinocularsTagText = 0x5A4B9104u;
constexpr unsigned int kuBinocularsZoomText = 0x5A4B9105u;
constexpr char const* kszBinocularsCrosshair = "\\menus\\hud\\binoculars_crosshair.tga";
// The binoculars page's crosshair, by the id its reticle command names.
constexpr unsigned int kuBinocularsCrosshair = 0x71F5CA4Eu;
// The focus list box of the looked-at tag (its id the tagging system asks
// its capacity by): a header and a line a row.
constexpr unsigned int kuFocusList = 0x095CA5E5u;
// Sets the list box's height and its capacity, and Check compares the loaded capacity with it.
constexpr unsigned int kuFocusRows = 6;
constexpr unsigned int kuFocusHeaderText = 0x5A4B9106u;
constexpr unsigned int kuFocusLineText = 0x5A4B9107u;
// The pages are 1,024 x 768 and fit the screen; world markers stay 32 in
// from its edges.
constexpr float kfWidth = 1024.0f, kfHeight = 768.0f, kfMarkerMargin = 32.0f, kfIconSize = 24.0f;

constexpr unsigned int kuMarkerPage = GUIMENU_OVERLAY_COMMON;
constexpr unsigned int kuScopePage = GUIMENU_SCOPE;
constexpr unsigned int kuBinocularsPage = GUIMENU_BINOCULARS;
// Page and widget numbers are indices, not hashes; PageID and WidgetID turn them into the ids the
// menu system searches by.
constexpr unsigned int kuAwarenessPage = 22;
constexpr unsigned int kuMarkerBounds = 42;
constexpr unsigned int kauObjectiveMarkers[] = {43, 44, 45, 46, 47};
// Listed one by one because the run has a gap: 286 isn't an overwatch marker here. The awareness
// groups likewise skip 101, the shared group, which is built differently.
constexpr unsigned int kauOverwatchMarkers[] = {281, 282, 283, 284, 285, 287};
constexpr unsigned int kuScopeMarker = 24;
constexpr unsigned int kauScopeCorners[] = {26, 27, 28, 29};
constexpr unsigned int kauAwarenessGroups[] = {94, 95, 96, 97, 98, 99, 100, 102};
constexpr unsigned int kuAwarenessShared = 101;
constexpr unsigned int kuAwarenessDistance = 103;

// The objective markers' children, by the names the tracker looks them up by.
constexpr char const* kszChildIcon = "icon";
constexpr char const* kszChildDistance = "distance";
constexpr char const* kszChildDescription = "description";
// Ties the names to the tracker's own constants at compile time. If either side is renamed alone,
// the build stops, where otherwise the tracker would look for children that the markers don't
// have.
static_assert(Tolva_GetHashID(kszChildIcon) == ZT_Actor_ObjectiveTracker::kuChildIcon &&
              Tolva_GetHashID(kszChildDistance) == ZT_Actor_ObjectiveTracker::kuChildDistance &&
              Tolva_GetHashID(kszChildDescription) == ZT_Actor_ObjectiveTracker::kuChildDescription);

// Check compares the loaded pages' commands with these same strings, so a change here reaches both
// the writing and the checking.
constexpr char const* kszScopeOnInit = "ZT.HUD.Scope.OnInit";
constexpr char const* kszScopeOnUpdate = "ZT.HUD.Scope.OnUpdate";
constexpr char const* kszScopeOnDeInit = "ZT.HUD.Scope.OnDeInit";
constexpr char const* kszBinocularsOnInit = "ZT.HUD.Binoculars.OnInit";
constexpr char const* kszBinocularsOnUpdate = "ZT.HUD.Binoculars.OnUpdate";
constexpr char const* kszBinocularsOnDeInit = "ZT.HUD.Binoculars.OnDeInit";

unsigned int PageID(unsigned int uPage) { return ZT_FrontEnd_InGame::GetMenuPageHash(static_cast<GUIMENU_ID>(uPage)); }
unsigned int WidgetID(unsigned int uWidget) { return ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uWidget)); }

// Takes a corner and a size, where Tolva_Bounding_Rectangle takes the left, top, right and bottom
// edges.
Tolva_Bounding_Rectangle Square(float fLeft, float fTop, float fSize) { return Tolva_Bounding_Rectangle(fLeft, fTop, fLeft + fSize, fTop + fSize); }

// Does the setup shared by the three pages written here; it must run before a page is written, as
// it gives the page its id.
void StartPage(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uPage, unsigned int uPriority)
{
    rxPage.SetID(PageID(uPage));
    rxPage.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, kfWidth, kfHeight));
    // The extra flags are added to the default ones, so the defaults stay in force.
    rxPage.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize |
                            Tolva_GUIMenu_Menu_Page::kuFlagNeverFocus);
    rxPage.SetRenderPriority(uPriority);
}

// An id of 0 is used for images that aren't looked up by id, such as the icons inside groups.
Tolva_GUIMenu_Element_Image* MakeImage(unsigned int uID, Tolva_Bounding_Rectangle const& rxBounds, char const* szTexture)
{
    auto* const pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetID(uID);
    pxImage->SetUnscaledLocalBounds(rxBounds);
    pxImage->SetTexture(Tolva_String(szTexture), true);
    return pxImage;
}

// szName is null for texts that are found by id; only the objective markers' texts are found by
// name.
Tolva_GUIMenu_Element_Text* MakeText(unsigned int uID, char const* szName, Tolva_Bounding_Rectangle const& rxBounds)
{
    auto* const pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(uID);
    pxText->SetName(szName);
    pxText->SetUnscaledLocalBounds(rxBounds);
    pxText->SetFontByName(kszFont);
    return pxText;
}

Tolva_GUIMenu_Widget_Group* MakeGroup(unsigned int uID, Tolva_Bounding_Rectangle const& rxBounds)
{
    auto* const pxGroup = new Tolva_GUIMenu_Widget_Group();
    pxGroup->SetID(uID);
    pxGroup->SetUnscaledLocalBounds(rxBounds);
    return pxGroup;
}

// A group of one icon, as the world markers draw it.
Tolva_GUIMenu_Widget_Group* MakeIconGroup(unsigned int uWidget)
{
    // The group and its icon share one 24 x 24 square, so the group's bounds are exactly those of
    // the icon.
    Tolva_GUIMenu_Widget_Group* const pxGroup = MakeGroup(WidgetID(uWidget), Square(0.0f, 0.0f, kfIconSize));
    pxGroup->AddToThisContainer(MakeImage(0, Square(0.0f, 0.0f, kfIconSize), kszIconAtlas));
    return pxGroup;
}

// The holder of what the game draws itself: the page never draws it.
Tolva_GUIMenu_Widget_Group* AddHolder(Tolva_GUIMenu_Menu_Page& rxPage)
{
    Tolva_GUIMenu_Widget_Group* const pxHolder = MakeGroup(kuDrawnByCode, Tolva_Bounding_Rectangle(0.0f, 0.0f, kfWidth, kfHeight));
    // The flag sits on the holder, not on each child, so whatever is added below it is covered.
    // The children remain part of the page, and Find still reaches them.
    pxHolder->SetRenderingDisabledFlag(true, true);
    rxPage.AddToThisContainer(pxHolder);
    // Callers go on filling the holder after it has been added to the page.
    return pxHolder;
}

// An objective marker: its icon, and under it the distance and the short
// text it shows while on screen.
Tolva_GUIMenu_Widget_Group* MakeObjectiveMarker(unsigned int uWidget)
{
    // The icon is centred in the 160 wide group: (160 - 24) / 2 = 68. The distance takes 26 to 44
    // and the description 46 to 64, which is where the height of 64 comes from.
    Tolva_GUIMenu_Widget_Group* const pxGroup = MakeGroup(WidgetID(uWidget), Tolva_Bounding_Rectangle(0.0f, 0.0f, 160.0f, 64.0f));
    Tolva_GUIMenu_Element_Image* const pxIcon = MakeImage(0, Square(68.0f, 0.0f, kfIconSize), kszIconAtlas);
    // The children carry a name and the id 0, since the same three names recur in each of the five
    // markers and are looked up within one marker.
    pxIcon->SetName(kszChildIcon);
    pxGroup->AddToThisContainer(pxIcon);
    pxGroup->AddToThisContainer(MakeText(0, kszChildDistance, Tolva_Bounding_Rectangle(0.0f, 26.0f, 160.0f, 44.0f)));
    pxGroup->AddToThisContainer(MakeText(0, kszChildDescription, Tolva_Bounding_Rectangle(0.0f, 46.0f, 160.0f, 64.0f)));
    return pxGroup;
}

// A readout text filled by a population command.
Tolva_GUIMenu_Element_Text* MakeReadout(unsigned int uID, Tolva_Bounding_Rectangle const& rxBounds, char const* szCommand)
{
    // The text starts with no content of its own: the named command supplies it, with "0" as its
    // argument.
    Tolva_GUIMenu_Element_Text* const pxText = MakeText(uID, nullptr, rxBounds);
    Tolva_GUIMenu_Root::Functions& rxFunctions = pxText->AllocateFunctions();
    rxFunctions.xPopulation.SetName(szCommand);
    rxFunctions.xPopulation.m_xArgument = "0";
    return pxText;
}

void WriteScopePage(Tolva_Chunk_Stream& out)
{
    Tolva_GUIMenu_Menu_Page xPage;
    StartPage(xPage, kuScopePage, 58);
    // Each event gets a single command; Check insists on exactly one for opening.
    Tamber4_MenuPageHelpers::SetCommands(xPage.EditOnInitCommand(), {kszScopeOnInit});
    Tamber4_MenuPageHelpers::SetCommands(xPage.EditOnUpdateCommand(), {kszScopeOnUpdate});
    Tamber4_MenuPageHelpers::SetCommands(xPage.EditOnDeInitCommand(), {kszScopeOnDeInit});
    // Added to the page directly and not to the holder, so the page itself draws the reticle over
    // its full area.
    xPage.AddToThisContainer(MakeImage(kuScopeReticle, Tolva_Bounding_Rectangle(0.0f, 0.0f, kfWidth, kfHeight), kszScopeReticle));
    xPage.AddToThisContainer(
        MakeReadout(kuScopeZoomText, Tolva_Bounding_Rectangle(880.0f, 700.0f, 1000.0f, 720.0f), "ZT.HUD.Scope.Populate.Level.Zoom"));
    Tolva_GUIMenu_Widget_Group* const pxHolder = AddHolder(xPage);
    // The marker and the corners are bare images, unlike the groups on the other pages, and Check
    // tests the corners for that type.
    pxHolder->AddToThisContainer(MakeImage(WidgetID(kuScopeMarker), Square(0.0f, 0.0f, kfIconSize), kszIconAtlas));
    for (unsigned int uWidget : kauScopeCorners)
        pxHolder->AddToThisContainer(MakeImage(WidgetID(uWidget), Square(0.0f, 0.0f, 8.0f), kszIconAtlas));
    // The page is written as it stands at this point, so everything has to be added before this
    // call.
    Tolva_Chunk_GUIMenu::Create(out, "ScopeOverlay", xPage);
}

// The focus list box at the right of the crosshair: each row the header
// and the text of that focus line.
Tolva_GUIMenu_Widget_ListBox* MakeFocusList()
{
    // This kfWidth hides the page width of the same name: inside this function it is the list's
    // 300, not 1,024. The left edge at 600 clears the binoculars' crosshair, which ends at 448 +
    // 128 = 576, and six rows of 20 put the bottom at 420.
    constexpr float kfLeft = 600.0f, kfTop = 300.0f, kfRowHeight = 20.0f, kfWidth = 300.0f;
    auto* const pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(kuFocusList);
    pxList->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(kfLeft, kfTop, kfLeft + kfWidth, kfTop + kfRowHeight * kuFocusRows));
    pxList->SetMaxAllowedEntries(kuFocusRows);
    pxList->m_uListFlags = Tolva_GUIMenu_Widget_ListBox::kuFlagRepopulate;
    // The texts are built once, in the template row, and not once for each of the six rows.
    Tolva_GUIMenu_Widget_ListBoxEntry* const pxRow = pxList->GetTemplate(0);
    pxRow->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, kfWidth, kfRowHeight));
    struct Column
    {
        unsigned int uID;
        float fLeft, fRight;
        char const* szPopulation;
    };
    // The two columns meet at 100 and fill the row: headers from 0 to 100, lines from 100 to 300.
    for (Column const& rxColumn : {Column{kuFocusHeaderText, 0.0f, 100.0f, "ZT.HUD.Tagging.PopulateTagInfoHeaders"},
                                   Column{kuFocusLineText, 100.0f, kfWidth, "ZT.HUD.Tagging.PopulateTagInfo"}})
    {
        auto* const pxText = new Tolva_GUIMenu_Element_Text();
        pxText->SetID(rxColumn.uID);
        pxText->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(rxColumn.fLeft, 0.0f, rxColumn.fRight, kfRowHeight));
        pxText->SetFontByName(kszFont);
        pxRow->AddToThisContainer(pxText);
        // The population command is set on the list under the text's id, not on the text itself.
        // The id here must be the one given to SetID, or the text and its command don't meet.
        pxList->AddFunctions(rxColumn.uID).xPopulation.SetName(rxColumn.szPopulation);
    }
    return pxList;
}

// The binoculars page: the binoculars commands on opening, every frame and
// on closing, the tag count and magnification readouts, the crosshair,
// which the page itself does not draw, and the focus list box.
void WriteBinocularsPage(Tolva_Chunk_Stream& out)
{
    Tolva_GUIMenu_Menu_Page xPage;
    StartPage(xPage, kuBinocularsPage, 58);
    Tamber4_MenuPageHelpers::SetCommands(xPage.EditOnInitCommand(), {kszBinocularsOnInit});
    Tamber4_MenuPageHelpers::SetCommands(xPage.EditOnUpdateCommand(), {kszBinocularsOnUpdate});
    Tamber4_MenuPageHelpers::SetCommands(xPage.EditOnDeInitCommand(), {kszBinocularsOnDeInit});
    xPage.AddToThisContainer(MakeReadout(kuBinocularsTagText, Tolva_Bounding_Rectangle(24.0f, 700.0f, 144.0f, 720.0f),
                                         "ZT.HUD.Binoculars.Populate.Level.Tagging"));
    xPage.AddToThisContainer(MakeReadout(kuBinocularsZoomText, Tolva_Bounding_Rectangle(880.0f, 700.0f, 1000.0f, 720.0f),
                                         "ZT.HUD.Binoculars.Populate.Level.Zoom"));
    // Centred on the page: 448 + 64 = 512 and 320 + 64 = 384, half of 1,024 and of 768. It goes
    // under the holder because the game draws it.
    AddHolder(xPage)->AddToThisContainer(MakeImage(kuBinocularsCrosshair, Square(448.0f, 320.0f, 128.0f), kszBinocularsCrosshair));
    // Sits outside the holder, so the page draws the list along with the readouts.
    xPage.AddToThisContainer(MakeFocusList());
    Tolva_Chunk_GUIMenu::Create(out, "BinocularsOverlay", xPage);
}

// The indicator groups sit above the screen's centre (the page's animations
// would place them); the shared group carries the icon and the distance
// text and is moved onto its target.
void WriteAwarenessPage(Tolva_Chunk_Stream& out)
{
    Tolva_GUIMenu_Menu_Page xPage;
    StartPage(xPage, kuAwarenessPage, 61);
    // This page isn't opened by itself but laid on the HUD page, where AddToHUDPage names it as a
    // layer.
    xPage.SetIsLayerPage(true);
    Tolva_GUIMenu_Widget_Group* const pxHolder = AddHolder(xPage);
    for (unsigned int uWidget : kauAwarenessGroups)
    {
        // A 24 wide icon starting at 500 has its middle at 512, the page's centre line. The icon
        // below repeats the group's rectangle, so the two have to be changed together.
        Tolva_GUIMenu_Widget_Group* const pxGroup = MakeGroup(WidgetID(uWidget), Square(500.0f, 96.0f, kfIconSize));
        pxGroup->AddToThisContainer(MakeImage(0, Square(500.0f, 96.0f, kfIconSize), kszIconAtlas));
        pxHolder->AddToThisContainer(pxGroup);
    }
    // Starts at the origin since the game moves it. The icon is centred in the width, (96 - 24) /
    // 2 = 36, with the distance text under it down to 44.
    Tolva_GUIMenu_Widget_Group* const pxShared = MakeGroup(WidgetID(kuAwarenessShared), Tolva_Bounding_Rectangle(0.0f, 0.0f, 96.0f, 44.0f));
    pxShared->AddToThisContainer(MakeImage(0, Square(36.0f, 0.0f, kfIconSize), kszIconAtlas));
    // Found by its own widget id, so it has no name, unlike the distance text of an objective
    // marker.
    pxShared->AddToThisContainer(MakeText(WidgetID(kuAwarenessDistance), nullptr, Tolva_Bounding_Rectangle(0.0f, 26.0f, 96.0f, 44.0f)));
    pxHolder->AddToThisContainer(pxShared);
    Tolva_Chunk_GUIMenu::Create(out, "AwarenessOverlay", xPage);
}

// Gives null both for a page that isn't loaded and for a widget the page lacks, so callers have to
// test the result.
Tolva_GUIMenu_Root const* Find(unsigned int uPage, unsigned int uWidget)
{
    Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(PageID(uPage));
    return pxPage ? pxPage->FindContainerObject(WidgetID(uWidget)) : nullptr;
}

// Null counts as not a group, so the result of Find can be passed in untested.
bool IsGroup(Tolva_GUIMenu_Root const* pxWidget) { return pxWidget && pxWidget->GetType() == Tolva_GUIMenu_Widget_Group::kuType; }

// N is taken from the array itself, so a widget added to one of the lists is checked without a
// change here.
template <unsigned int N>
bool AllGroups(unsigned int uPage, unsigned int const (&auWidgets)[N])
{
    for (unsigned int uWidget : auWidgets)
        if (!IsGroup(Find(uPage, uWidget)))
            return false;
    return true;
}
} // namespace

// Stores only the awareness page's id; the page itself is written by WriteAwarenessPage.
void AddToHUDPage(Tolva_GUIMenu_Menu_Page& rxHUDPage) { rxHUDPage.AddLayer(PageID(kuAwarenessPage)); }

// Fills a page that the caller makes and writes, so WritePages doesn't include it. Check later
// looks for these widgets under kuMarkerPage.
void DressMarkerPage(Tolva_GUIMenu_Menu_Page& rxPage)
{
    // Registers the names that MakeObjectiveMarker gives its children; a further named child
    // belongs in this list as well.
    for (char const* szName : {kszChildIcon, kszChildDistance, kszChildDescription})
        Tolva_Chunk_GUIMenu::AddObjectName(szName);
    // An empty group whose rectangle is the useful part: it runs from (32, 32) to (992, 736), the
    // area world markers are kept in.
    rxPage.AddToThisContainer(MakeGroup(WidgetID(kuMarkerBounds), Tolva_Bounding_Rectangle(kfMarkerMargin, kfMarkerMargin, kfWidth - kfMarkerMargin,
                                                                                        kfHeight - kfMarkerMargin)));
    Tolva_GUIMenu_Widget_Group* const pxHolder = AddHolder(rxPage);
    for (unsigned int uWidget : kauObjectiveMarkers)
        pxHolder->AddToThisContainer(MakeObjectiveMarker(uWidget));
    for (unsigned int uWidget : kauOverwatchMarkers)
        pxHolder->AddToThisContainer(MakeIconGroup(uWidget));
}

void WritePages(Tolva_Chunk_Stream& out)
{
    WriteScopePage(out);
    WriteBinocularsPage(out);
    WriteAwarenessPage(out);
}

// Needs the pages to be loaded into the menu system already, since it searches there and not in
// the widgets built above. Each Expect reports one part of a page, so a failure in one doesn't
// hide the others.
void Check(std::function<void(bool, char const*)> const& Expect)
{
    using T = ZT_Actor_ObjectiveTracker;
    bool bChildren = true;
    for (unsigned int uWidget : kauObjectiveMarkers)
    {
        Tolva_GUIMenu_Root const* const pxMarker = Find(kuMarkerPage, uWidget);
        // Once one marker fails, bChildren stays false and the later lookups are skipped. A
        // missing marker counts as missing children.
        bChildren = bChildren && pxMarker && pxMarker->FindContainerItemByLocalNameHash(T::kuChildIcon, true) &&
                    pxMarker->FindContainerItemByLocalNameHash(T::kuChildDistance, true) &&
                    pxMarker->FindContainerItemByLocalNameHash(T::kuChildDescription, true);
    }
    // The pointer is converted to bool, so this passes as soon as the widget is found, whatever
    // its type.
    Expect(Find(kuMarkerPage, kuMarkerBounds), "the marker overlay's bounds");
    Expect(AllGroups(kuMarkerPage, kauObjectiveMarkers), "the marker overlay's objective markers");
    Expect(bChildren, "the marker overlay's objective markers' children");
    Expect(AllGroups(kuMarkerPage, kauOverwatchMarkers), "the marker overlay's overwatch markers");
    Tolva_GUIMenu_Menu_Page const* const pxScope = Tolva_GUIMenu_System::GetMenuPageByID(PageID(kuScopePage));
    bool bCorners = true;
    // Find runs again for the type only after the first call has returned a widget.
    for (unsigned int uWidget : kauScopeCorners)
        bCorners = bCorners && Find(kuScopePage, uWidget) && Find(kuScopePage, uWidget)->GetType() == Tolva_GUIMenu_Element_Image::kuType;
    // The page pointer is tested first, so a scope page that didn't load fails the check instead
    // of being dereferenced.
    Expect(pxScope && pxScope->GetOnInitCommand().GetActionButtonCount() == 1 &&
               pxScope->GetOnUpdateCommand().GetActionButtonCommandData(0)->m_xName == kszScopeOnUpdate &&
               pxScope->GetOnDeInitCommand().GetActionButtonCommandData(0)->m_xName == kszScopeOnDeInit && Find(kuScopePage, kuScopeMarker) &&
               bCorners,
           "the scope page's commands, marker and corners");
    Tolva_GUIMenu_Menu_Page const* const pxBinoculars = Tolva_GUIMenu_System::GetMenuPageByID(PageID(kuBinocularsPage));
    // Searches the page directly, because Find would pass the number through WidgetID and the
    // crosshair's id is already a final one.
    Tolva_GUIMenu_Root const* const pxCrosshair = pxBinoculars ? pxBinoculars->FindContainerObject(kuBinocularsCrosshair) : nullptr;
    Expect(pxBinoculars && pxBinoculars->GetOnInitCommand().GetActionButtonCommandData(0)->m_xName == kszBinocularsOnInit &&
               pxBinoculars->GetOnUpdateCommand().GetActionButtonCommandData(0)->m_xName == kszBinocularsOnUpdate &&
               pxBinoculars->GetOnDeInitCommand().GetActionButtonCommandData(0)->m_xName == kszBinocularsOnDeInit && pxCrosshair &&
               pxCrosshair->GetType() == Tolva_GUIMenu_Element_Image::kuType,
           "the binoculars page's commands and crosshair");
    // The cast gives null for a missing page, a missing widget or a widget of another type, so the
    // one test of pxFocus below covers all three.
    auto const* const pxFocus = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxBinoculars ? pxBinoculars->FindContainerObject(kuFocusList) : nullptr);
    // Asks for the functions by the ids of the two texts, which shows that the commands set in
    // MakeFocusList came through with the page.
    Expect(pxFocus && pxFocus->GetMaxAllowedEntries() == kuFocusRows && pxFocus->GetFunctionsForItem(kuFocusLineText) &&
               pxFocus->GetFunctionsForItem(kuFocusHeaderText),
           "the binoculars page's focus list box");
    // The distance text lies inside the shared group, which is itself under the holder, so this
    // lookup has to reach through nested containers.
    Tolva_GUIMenu_Root const* const pxDistance = Find(kuAwarenessPage, kuAwarenessDistance);
    Expect(AllGroups(kuAwarenessPage, kauAwarenessGroups) && IsGroup(Find(kuAwarenessPage, kuAwarenessShared)) && pxDistance &&
               pxDistance->GetType() == Tolva_GUIMenu_Element_Text::kuType,
           "the awareness page's indicator groups, shared group and distance text");
}
} // namespace Tamber4_OverlayPageSamples

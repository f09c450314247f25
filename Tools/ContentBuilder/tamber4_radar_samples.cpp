/*
 * Supplies the radar with blueprint values, two layer pages of images and the HUD page's links to
 * them, then verifies the pages once they are loaded. PageID and WidgetID turn the game's numbers
 * into the hashes that writing, linking and checking share, which is what makes the parts meet.
 * AddBlueprints and AddToHUDPage only fill objects the caller owns and writes, while WritePages
 * writes its own. Check looks in the running menu system, so the pages must have been loaded
 * before it is called.
 */
#include "Tools/ContentBuilder/tamber4_radar_samples.h"

#include "Tools/ContentBuilder/tamber4_map_samples.h"
#include "Tools/ContentBuilder/tamber4_overlay_page_samples.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <string>

namespace Tamber4_RadarSamples
{
namespace
{
// The argument's type decides the stored type, so 2 and 2.0f make different parameters.
template <typename T>
void Set(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}

// The caller's type may already hold a blueprint of this hash. That one is extended instead of a
// second being inserted under the same key; an entry holding a null pointer counts as absent.
Tolva_Blueprint& FindOrMake(Tolva_BlueprintType& rxType, unsigned int uHash)
{
    if (Tolva_Blueprint* const* const ppxFound = rxType.GetBlueprints().Find(uHash); ppxFound && *ppxFound)
        return **ppxFound;
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}

constexpr char const* kszIconAtlas = "\\menus\\hud\\radar_icons.tga";
constexpr float kfIconSize = 8.0f;

// The suffix goes between the mission's name and the extension: "_Radar" gives the mission's name
// followed by "_Radar.tga". Check builds its expected name here too.
std::string LevelPicture(char const* szSuffix)
{
    return std::string("\\menus\\LevelMaps\\") + kszMission + szSuffix + ".tga";
}

unsigned int PageID(unsigned int uPage) { return ZT_FrontEnd_InGame::GetMenuPageHash(static_cast<GUIMENU_ID>(uPage)); }
unsigned int WidgetID(unsigned int uWidget) { return ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uWidget)); }

// The renderer's images that are not icon-sized: the picture-sized
// background (compass, border, map picture, inner-range circle), the
// player arrow, the LKP markers and the custom objective area.
float RadarImageSize(unsigned int uWidget)
{
    // Keyed by the same widget numbers that WritePages runs through. Check repeats the 12 of
    // widget 395, so change both together.
    struct Size
    {
        unsigned int m_uWidget;
        float m_fSize;
    };
    static constexpr Size kaxSizes[] = {{350, kfRootSize}, {351, kfRootSize}, {352, kfRootSize}, {353, kfRootSize},
                                        {395, 12.0f},      {396, 20.0f},      {397, 20.0f},      {399, 12.0f},
                                        {477, 24.0f}};
    // A widget that is not listed falls through to kfIconSize, so a new icon needs no entry here.
    for (Size const& rxSize : kaxSizes)
        if (rxSize.m_uWidget == uWidget)
            return rxSize.m_fSize;
    return kfIconSize;
}

void AddImage(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uWidget, float fLeft, float fTop, float fSize, std::string const& rxTexture)
{
    auto* const pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetID(WidgetID(uWidget));
    // The rectangle takes edges, not a size, so the right and bottom are worked out from the left
    // and top; each image is square.
    pxImage->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(fLeft, fTop, fLeft + fSize, fTop + fSize));
    pxImage->SetTexture(Tolva_String(rxTexture.c_str()), true);
    rxPage.AddToThisContainer(pxImage);
}

void StartLayerPage(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uPage)
{
    rxPage.SetID(PageID(uPage));
    // Both layers use the same 1024 by 768 space, so kfRootLeft and kfRootTop mean the same place
    // on each.
    rxPage.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1024.0f, 768.0f));
    // The default flags are named again because the call is given the full set, not just the
    // additions.
    rxPage.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize |
                            Tolva_GUIMenu_Menu_Page::kuFlagNeverFocus);
    rxPage.SetIsLayerPage(true);
    rxPage.SetRenderPriority(61);
}

void SetCommand(Tolva_GUIMenu_CommandManager& rxCommands, char const* szCommand)
{
    // The slot is made and counted before slot 0 is fetched, since its pointer is used at once.
    rxCommands.Initialise(1);
    rxCommands.SetActionButtonCount(1);
    rxCommands.GetActionButtonCommandData(0)->SetName(szCommand);
}
} // namespace

// Fills the caller's type without writing or destroying it, so other content can share the type.
void AddBlueprints(Tolva_BlueprintType& rxType)
{
    // "radar": ranges in metres, the blend in seconds.
    Tolva_Blueprint& rxRadar = FindOrMake(rxType, ZT_Actor_Radar::kuBlueprintRadar);
    Set(rxRadar, 0x52AC6DF0u, 100.0f); // alert range
    Set(rxRadar, 0x52AC6EDEu, 50.0f);  // normal range
    Set(rxRadar, 0x8166018Eu, 10.0f);  // inner range's minimum
    Set(rxRadar, 0xA678126Au, 1.0f);   // blend time
    Set(rxRadar, 0xC24019ABu, 30.0f);

    // The renderer's colours (ARGB) and thresholds on the generic HUD blueprint.
    Tolva_Blueprint& rxGeneric = FindOrMake(rxType, ZT_Actor_Radar_CustomRender::kuBlueprint);
    // A literal with the top bit set is unsigned in C++; the cast stores it as an int with the
    // same bits, here -4144960. The other colours are handled alike.
    Set(rxGeneric, 0x7F1FCCF8u, static_cast<int>(0xFFC0C0C0u)); // player, no LKP
    Set(rxGeneric, 0x4AE5F586u, static_cast<int>(0xFFE02020u)); // player, LKP
    Set(rxGeneric, 0x70ADFC8Eu, static_cast<int>(0xFFE0A020u)); // player, partial LKP
    Set(rxGeneric, 0xFA2B3704u, static_cast<int>(0xFF404040u)); // border
    Set(rxGeneric, 0x3EC641C5u, 10.0f);
    Set(rxGeneric, 0xAF154D8Eu, 0.5f);

    // The mission's blueprint (named by the level's base name): the radar's
    // picture covers the same square as the full-screen map's.
    Tolva_Blueprint& rxMission = FindOrMake(rxType, Tolva_GetHashID(kszMission));
    // Half the square's side, with the middle at the origin. X grows from left to right, but Y is
    // greatest at the top, so the signs of the Y corners are swapped. Across 512 texels, one texel
    // covers fHalf / 256 of the world.
    float const fHalf = Tamber4_MapSamples::kfMapHalfExtent;
    Set(rxMission, Tolva_GetHashID("TextureSize.X"), 512.0f);
    Set(rxMission, Tolva_GetHashID("TextureSize.Y"), 512.0f);
    Set(rxMission, Tolva_GetHashID("MapTopLeft.X"), -fHalf);
    Set(rxMission, Tolva_GetHashID("MapTopLeft.Y"), fHalf);
    Set(rxMission, Tolva_GetHashID("MapBottomRight.X"), fHalf);
    Set(rxMission, Tolva_GetHashID("MapBottomRight.Y"), -fHalf);
    Set(rxMission, 0x2285501Au, 2);
    Set(rxMission, 0xA4D1F3A8u, 1.0f);
    Set(rxMission, 0xA4D1F3A9u, 0.5f);
}

void AddToHUDPage(Tolva_GUIMenu_Menu_Page& rxHUDPage)
{
    // The page runs this command when it is initialised. A command manager set up here gets
    // exactly one command slot.
    SetCommand(rxHUDPage.EditOnInitCommand(), "ZT.HUD.Radar.Initialise");
    // Layers are named by hash only, so the pages themselves need not exist yet; StartLayerPage
    // gives them the same hashes.
    rxHUDPage.AddLayer(PageID(ZT_Actor_Radar::kuGUIPage));
    rxHUDPage.AddLayer(PageID(ZT_Actor_Radar_CustomRender::kuGUIPage));
}

void WritePages(Tolva_Chunk_Stream& out)
{
    // The overlay: the radar's root in the bottom-left corner, its map picture
    // and its visibility element over it, and the world markers' widgets.
    Tolva_GUIMenu_Menu_Page xOverlay;
    StartLayerPage(xOverlay, ZT_Actor_Radar::kuGUIPage);
    // The three share one rectangle, and only the map widget takes the level's picture. The others
    // use the icon atlas.
    for (unsigned int uWidget : {ZT_Actor_Radar::kuRootWidget, ZT_Actor_Radar::kuMapImageWidget, ZT_Actor_Radar::kuVisibilityWidget})
        AddImage(xOverlay, uWidget, kfRootLeft, kfRootTop, kfRootSize,
                 uWidget == ZT_Actor_Radar::kuMapImageWidget ? LevelPicture("_Radar") : std::string(kszIconAtlas));
    // Must come before Create, which writes the page as it stands at that moment.
    Tamber4_OverlayPageSamples::DressMarkerPage(xOverlay);
    Tolva_Chunk_GUIMenu::Create(out, "RadarOverlay", xOverlay);

    // The radar page: the renderer takes each image's texture, size (as a
    // share of the root's) and colour; it draws them itself.
    Tolva_GUIMenu_Menu_Page xRadar;
    StartLayerPage(xRadar, ZT_Actor_Radar_CustomRender::kuGUIPage);
    // Both ends are included, and each number in the range gets an image. All start at the root's
    // top-left corner, so only the size and the texture tell them apart; 352 is the map picture.
    for (unsigned int uWidget = ZT_Actor_Radar_CustomRender::kuFirstImage; uWidget <= ZT_Actor_Radar_CustomRender::kuLastImage; ++uWidget)
        AddImage(xRadar, uWidget, kfRootLeft, kfRootTop, RadarImageSize(uWidget),
                 uWidget == 352 ? LevelPicture("") : std::string(kszIconAtlas));
    Tolva_Chunk_GUIMenu::Create(out, "RadarIcons", xRadar);
}

// Calls Expect twice, once for each page, and leaves counting and reporting to the caller. A
// missing page makes the expectation false instead of ending the check.
void Check(std::function<void(bool, char const*)> const& Expect)
{
    // Null when the page is not loaded, the widget is not on it, or the object found is not an
    // image, so one pointer test covers all three.
    auto const Image = [](unsigned int uPage, unsigned int uWidget) -> Tolva_GUIMenu_Element_Image const* {
        Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(PageID(uPage));
        return pxPage ? dynamic_cast<Tolva_GUIMenu_Element_Image const*>(pxPage->FindContainerObject(WidgetID(uWidget))) : nullptr;
    };
    Tolva_GUIMenu_Element_Image const* const pxRoot = Image(ZT_Actor_Radar::kuGUIPage, ZT_Actor_Radar::kuRootWidget);
    Tolva_GUIMenu_Element_Image const* const pxMap = Image(ZT_Actor_Radar::kuGUIPage, ZT_Actor_Radar::kuMapImageWidget);
    // The pointers are tested first, so && keeps a missing image from being read. The texture is
    // compared by a hash that ignores the extension, so ".tga" plays no part in the match.
    Expect(pxRoot && pxRoot->GetUnscaledLocalBounds().GetWidth() == kfRootSize && pxMap &&
               pxMap->GetTextureNameHash() == Tolva_GetHashID_IgnoreExtension(LevelPicture("_Radar").c_str()),
           "the radar overlay's root and map picture");
    // Counts over the same inclusive range that WritePages fills, which is why the expected number
    // is last - first + 1.
    unsigned int uImages = 0;
    for (unsigned int uWidget = ZT_Actor_Radar_CustomRender::kuFirstImage; uWidget <= ZT_Actor_Radar_CustomRender::kuLastImage; ++uWidget)
        uImages += Image(ZT_Actor_Radar_CustomRender::kuGUIPage, uWidget) ? 1u : 0u;
    // The arrow stands for the size table: had its entry been lost, the width would be the default
    // 8 and not 12.
    Tolva_GUIMenu_Element_Image const* const pxArrow = Image(ZT_Actor_Radar_CustomRender::kuGUIPage, 395);
    Expect(uImages == ZT_Actor_Radar_CustomRender::kuLastImage - ZT_Actor_Radar_CustomRender::kuFirstImage + 1 && pxArrow &&
               pxArrow->GetUnscaledLocalBounds().GetWidth() == 12.0f,
           "the radar page's images");
}
} // namespace Tamber4_RadarSamples

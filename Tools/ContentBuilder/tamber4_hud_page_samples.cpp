#include "Tools/ContentBuilder/tamber4_hud_page_samples.h"

#include "Tools/ContentBuilder/tamber4_menu_page_helpers.h"
#include "Tools/ContentBuilder/tamber4_mission_samples.h"
#include "Tools/ContentBuilder/tamber4_overlay_page_samples.h"
#include "Tools/ContentBuilder/tamber4_radar_samples.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <cmath>

namespace Tamber4_HUDPageSamples
{
namespace
{
constexpr char const* kszFont = "\\fonts\\Hud_12";
// The touch images draw from the HUD's icon atlas.
constexpr char const* kszRadialTexture = "\\menus\\hud\\radar_icons.tga";

// The page's per-frame commands: the radar, the awareness indicators, the
// world markers and the damage indication.
constexpr char const* kaszFrameCommands[] = {
    "ZT.HUD.Radar.UpdateRadar",
    "ZT.HUD.Radar.RenderRadar",
    "ZT.HUD.UpdateAwarenessIndicators",
    "ZT.HUD.RenderAwarenessIndicators",
    "ZT.HUD.RenderHUDMarkers",
    "ZT.HUD.DamageIndication.UpdateDamageIndicators",
    "ZT.HUD.DamageIndication.RenderDamageIndicators",
};
constexpr unsigned int kuFrameCommands = sizeof(kaszFrameCommands) / sizeof(kaszFrameCommands[0]);

// The readouts: id, command, and the variable that must be 1 for it to show.
struct Readout
{
    unsigned int uID;
    char const* szCommand;
    char const* szVisibility;
    float fTop;
};
constexpr Readout kaxReadouts[] = {
    {0x5A4B8001u, "ZT.HUD.RemainingAmmo", "ZT.HUD.AmmoCountVisibleOnHUD", 700.0f},
    {0x5A4B8002u, "ZT.HUD.RemainingAmmoInClip", "ZT.HUD.AmmoCountVisibleOnHUD", 676.0f},
    {0x5A4B8003u, "ZT.HUD.HeartRate", "ZT.HUD.HRIndicator.Enabled", 652.0f},
};

// The radial menu's buttons in the top strip (between the pause button and
// the off-hand item's use button): the controls page's opens it, the radial
// controls' (shown while it is open) closes it; and the ring of its first
// ten slots round the screen's centre, clockwise from the top.
constexpr float kfRadialButton[4] = {600.0f, 0.0f, 700.0f, 77.0f};
constexpr float kfRingCentreX = 512.0f, kfRingCentreY = 384.0f, kfRingRadius = 250.0f, kfSegmentHalf = 50.0f;

Tolva_Bounding_Rectangle SegmentBounds(unsigned int uSlot)
{
    float const fAngle = 6.28318530718f * static_cast<float>(uSlot) / 12.0f;
    float const fX = kfRingCentreX + kfRingRadius * std::sin(fAngle), fY = kfRingCentreY - kfRingRadius * std::cos(fAngle);
    return Tolva_Bounding_Rectangle(fX - kfSegmentHalf, fY - kfSegmentHalf, fX + kfSegmentHalf, fY + kfSegmentHalf);
}

void StartRadialPage(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uID)
{
    rxPage.SetID(uID);
    rxPage.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1024.0f, 768.0f));
    rxPage.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize |
                            Tolva_GUIMenu_Menu_Page::kuFlagNeverFocus);
    rxPage.SetRenderPriority(62);
}

void AddTouchImage(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uID, Tolva_Bounding_Rectangle const& rxBounds)
{
    auto* const pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetID(uID);
    pxImage->SetUnscaledLocalBounds(rxBounds);
    pxImage->SetTexture(Tolva_String(kszRadialTexture), true);
    // Stretched with its page over the screen: the layout's fractions of the
    // screen stay, so the edge buttons reach the screen's edges.
    pxImage->SetScalingFlags(Tolva_GUIMenu_Root::kucScaleWidthByX | Tolva_GUIMenu_Root::kucScaleHeightByY);
    // The sample's touch regions are clear: they take touches but leave the
    // scene and the HUD under them to show.
    pxImage->SetColourFromARGB(0x00FFFFFFu);
    rxPage.AddToThisContainer(pxImage);
}

// The on-screen controls (fractions of the 1024 x 768 layout: left, top,
// right, bottom). The last column: the stance button in the bottom-right
// corner, the melee button above it and the context button above that; the
// column beside it: the first weapon slot's button, the scope toggle above
// it, the fire button above that and the off-hand item's use button in the
// strip over it; the binoculars button in the strip over the context
// button, the pause button in the middle of the top edge, the map button in
// the top-left corner, the radial menu's button in the top strip. The
// binoculars controls hold the tag button in the
// middle of the screen and the button that lowers the binoculars where the
// binoculars button is.
struct TouchButton
{
    unsigned int uElement;
    float afRect[4];
};
using IH = ZT_Actor_InputHandler;
constexpr TouchButton kaxControlsButtons[] = {
    {IH::kuStanceElement, {0.85f, 0.7f, 1.0f, 1.0f}},      {IH::kuMeleeElement, {0.85f, 0.4f, 1.0f, 0.7f}},
    {IH::kuContextElement, {0.85f, 0.1f, 1.0f, 0.4f}},     {IH::kuWeaponSlot0Element, {0.7f, 0.7f, 0.85f, 1.0f}},
    {IH::kuScopeElement, {0.7f, 0.4f, 0.85f, 0.7f}},       {IH::kuFireElement, {0.7f, 0.1f, 0.85f, 0.4f}},
    {IH::kuUseElement, {0.7f, 0.0f, 0.85f, 0.1f}},         {IH::kuBinocularsElement, {0.85f, 0.0f, 1.0f, 0.1f}},
    {IH::kuPauseElement, {0.45f, 0.0f, 0.55f, 0.1f}},      {IH::kuMapElement, {0.0f, 0.0f, 0.1f, 0.1f}},
    {IH::kuRadialOpenElement, {kfRadialButton[0] / 1024.0f, kfRadialButton[1] / 768.0f, kfRadialButton[2] / 1024.0f,
                               kfRadialButton[3] / 768.0f}},
};
constexpr TouchButton kaxBinocularsButtons[] = {
    {IH::kuTagElement, {0.4f, 0.4f, 0.6f, 0.6f}},
    {IH::kuLowerBinocularsElement, {0.85f, 0.0f, 1.0f, 0.1f}},
};
// The scope controls keep the controls' places: the fire button where the
// fire button is, the button that lowers the scope where the scope toggle
// is, the stance button, the zoom toggle where the first weapon slot's
// button is, the empty-lung buttons where the melee and context buttons
// are, the reload button where the binoculars button is and the second
// fire button in the top strip left of it.
constexpr TouchButton kaxScopeButtons[] = {
    {IH::kuScopeFireElement, {0.7f, 0.1f, 0.85f, 0.4f}},     {IH::kuLowerScopeElement, {0.7f, 0.4f, 0.85f, 0.7f}},
    {IH::kuStanceElement, {0.85f, 0.7f, 1.0f, 1.0f}},        {IH::kuScopeZoomToggleElement, {0.7f, 0.7f, 0.85f, 1.0f}},
    {IH::kuEmptyLungElement, {0.85f, 0.4f, 1.0f, 0.7f}},     {IH::kuEmptyLungSecondElement, {0.85f, 0.1f, 1.0f, 0.4f}},
    {IH::kuReloadElement, {0.85f, 0.0f, 1.0f, 0.1f}},        {IH::kuScopeFireSecondElement, {0.7f, 0.0f, 0.85f, 0.1f}},
};

// The map controls: the close button where the map button is, the button
// that centres the map on the player in the top-right corner and the two
// objectives toggles in the bottom corners.
constexpr TouchButton kaxMapButtons[] = {
    {IH::kuMapCloseElement, {0.0f, 0.0f, 0.1f, 0.1f}},
    {IH::kuMapCentreElement, {0.9f, 0.0f, 1.0f, 0.1f}},
    {IH::kuMapObjectivesElement, {0.0f, 0.9f, 0.15f, 1.0f}},
    {IH::kuMapObjectivesSecondElement, {0.85f, 0.9f, 1.0f, 1.0f}},
};

Tolva_Bounding_Rectangle ButtonBounds(TouchButton const& rxButton)
{
    return Tolva_Bounding_Rectangle(rxButton.afRect[0] * 1024.0f, rxButton.afRect[1] * 768.0f, rxButton.afRect[2] * 1024.0f,
                                    rxButton.afRect[3] * 768.0f);
}

// The screens' own widgets, by their stored-widget numbers: the controls'
// movement stick (its base over the stick's half of the screen, its knob
// and the sprint indicator above the base), the binoculars controls' and
// the scope controls' stance icons beside the stance button, and the scope
// controls' two empty-lung icons on their buttons.
struct ScreenWidget
{
    unsigned int uWidget;
    float afRect[4];
};
constexpr ScreenWidget kaxControlsWidgets[] = {
    {489, {0.05f, 0.55f, 0.25f, 0.95f}}, {491, {0.13f, 0.72f, 0.17f, 0.78f}}, {492, {0.13f, 0.5f, 0.17f, 0.55f}},
};
constexpr ScreenWidget kaxBinocularsWidgets[] = {
    {560, {0.8f, 0.9f, 0.84f, 0.95f}}, {561, {0.8f, 0.9f, 0.84f, 0.95f}}, {562, {0.8f, 0.9f, 0.84f, 0.95f}},
};
constexpr ScreenWidget kaxScopeWidgets[] = {
    {554, {0.9f, 0.5f, 0.95f, 0.55f}}, {555, {0.9f, 0.5f, 0.95f, 0.55f}}, {556, {0.8f, 0.9f, 0.84f, 0.95f}},
    {557, {0.8f, 0.9f, 0.84f, 0.95f}}, {558, {0.8f, 0.9f, 0.84f, 0.95f}},
};

// The contextual buttons' widgets over the touch regions they show (the
// input handler greys those whose action cannot be used): the controls'
// binoculars, scope, melee, context, fire, radial menu, first weapon slot,
// use and stance buttons, and the scope controls' reload button.
struct ContextualWidget
{
    unsigned int uWidget;
    unsigned int uElement;
};
constexpr ContextualWidget kaxControlsContextual[] = {
    {511, IH::kuBinocularsElement}, {512, IH::kuScopeElement}, {508, IH::kuMeleeElement},       {509, IH::kuContextElement},
    {520, IH::kuFireElement},       {523, IH::kuRadialOpenElement}, {524, IH::kuWeaponSlot0Element}, {527, IH::kuUseElement},
    {518, IH::kuStanceElement},
};
constexpr ContextualWidget kaxScopeContextual[] = {{559, IH::kuReloadElement}};

Tolva_Bounding_Rectangle ScreenBounds(float const (&afRect)[4])
{
    return Tolva_Bounding_Rectangle(afRect[0] * 1024.0f, afRect[1] * 768.0f, afRect[2] * 1024.0f, afRect[3] * 768.0f);
}

unsigned int StoredHash(unsigned int uWidget) { return ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uWidget)); }

// A contextual button's widget: a plain button over its touch region,
// drawing nothing of its own.
template <unsigned int kuCount>
void AddContextualWidget(Tolva_GUIMenu_Menu_Page& rxPage, ContextualWidget const& rxWidget, TouchButton const (&axButtons)[kuCount])
{
    for (TouchButton const& rxButton : axButtons)
        if (rxButton.uElement == rxWidget.uElement)
        {
            auto* const pxButton = new Tolva_GUIMenu_Widget_Button();
            pxButton->SetID(StoredHash(rxWidget.uWidget));
            pxButton->SetUnscaledLocalBounds(ButtonBounds(rxButton));
            pxButton->SetScalingFlags(Tolva_GUIMenu_Root::kucScaleWidthByX | Tolva_GUIMenu_Root::kucScaleHeightByY);
            rxPage.AddToThisContainer(pxButton);
        }
}

template <unsigned int kuCount, unsigned int kuWidgets = 1, unsigned int kuContextual = 1>
void WriteControlsPage(Tolva_Chunk_Stream& out, char const* szName, unsigned int uID, TouchButton const (&axButtons)[kuCount],
                       ScreenWidget const (*paxWidgets)[kuWidgets] = nullptr,
                       ContextualWidget const (*paxContextual)[kuContextual] = nullptr)
{
    Tolva_GUIMenu_Menu_Page xPage;
    StartRadialPage(xPage, uID);
    for (TouchButton const& rxButton : axButtons)
        AddTouchImage(xPage, rxButton.uElement, ButtonBounds(rxButton));
    if (paxWidgets)
        for (ScreenWidget const& rxWidget : *paxWidgets)
            AddTouchImage(xPage, StoredHash(rxWidget.uWidget), ScreenBounds(rxWidget.afRect));
    if (paxContextual)
        for (ContextualWidget const& rxWidget : *paxContextual)
            AddContextualWidget(xPage, rxWidget, axButtons);
    Tolva_Chunk_GUIMenu::Create(out, szName, xPage);
}

template <typename Widget, unsigned int kuCount>
bool HasWidgets(unsigned int uID, Widget const (&axWidgets)[kuCount])
{
    Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uID);
    bool bAll = pxPage != nullptr;
    for (unsigned int u = 0; bAll && u < kuCount; ++u)
        bAll = pxPage->FindContainerObject(StoredHash(axWidgets[u].uWidget)) != nullptr;
    return bAll;
}

template <unsigned int kuCount>
bool HasButtons(unsigned int uID, TouchButton const (&axButtons)[kuCount])
{
    Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uID);
    bool bAll = pxPage != nullptr;
    for (unsigned int u = 0; bAll && u < kuCount; ++u)
    {
        Tolva_GUIMenu_Root const* const pxButton = pxPage->FindContainerObject(axButtons[u].uElement);
        bAll = pxButton && pxButton->GetUnscaledLocalBounds().x0 == ButtonBounds(axButtons[u]).x0 &&
               pxButton->GetUnscaledLocalBounds().y1 == ButtonBounds(axButtons[u]).y1;
    }
    return bAll;
}

void WriteRadialTouchPages(Tolva_Chunk_Stream& out)
{
    using H = ZT_Actor_InputHandler;
    Tolva_GUIMenu_Menu_Page xControls;
    StartRadialPage(xControls, H::kuRadialControlsPage);
    AddTouchImage(xControls, H::kuRadialMenuButtonElement,
                  Tolva_Bounding_Rectangle(kfRadialButton[0], kfRadialButton[1], kfRadialButton[2], kfRadialButton[3]));
    Tolva_Chunk_GUIMenu::Create(out, "RadialControls", xControls);
    Tolva_GUIMenu_Menu_Page xRing;
    StartRadialPage(xRing, H::kuRadialPage);
    for (unsigned int u = 0; u < H::kuRadialTouchSegments; ++u)
        AddTouchImage(xRing, H::kuRadialSegment0Element + u, SegmentBounds(u));
    Tolva_Chunk_GUIMenu::Create(out, "RadialMenu", xRing);
}

using Tamber4_MenuPageHelpers::SetConditionOn;
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_GUIMenu_Menu_Page page;
    page.SetID(Tolva_GetHashID(kszPage));
    page.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1024.0f, 768.0f));
    page.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize);
    page.SetRenderPriority(60);
    // Shown while the HUD is switched on.
    Tolva_GUIMenu_ConditionVar enabled;
    SetConditionOn(enabled, "ZT.HUD.Enable");
    page.GetDisplayConditions().m_axConditions.push_back(enabled);
    Tolva_GUIMenu_CommandManager& rxUpdate = page.EditOnUpdateCommand();
    rxUpdate.Initialise(kuFrameCommands);
    rxUpdate.SetActionButtonCount(kuFrameCommands);
    for (unsigned int u = 0; u < kuFrameCommands; ++u)
        rxUpdate.GetActionButtonCommandData(u)->SetName(kaszFrameCommands[u]);
    for (Readout const& rxReadout : kaxReadouts)
    {
        Tolva_GUIMenu_Element_Text* text = new Tolva_GUIMenu_Element_Text();
        text->SetID(rxReadout.uID);
        text->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(880.0f, rxReadout.fTop, 1000.0f, rxReadout.fTop + 20.0f));
        text->SetFontByName(kszFont);
        Tolva_GUIMenu_Root::Functions& rxFunctions = text->AllocateFunctions();
        rxFunctions.xPopulation.SetName(rxReadout.szCommand);
        rxFunctions.xPopulation.m_xArgument = "0";
        SetConditionOn(rxFunctions.xVisibility, rxReadout.szVisibility);
        page.AddToThisContainer(text);
    }
    Tamber4_RadarSamples::AddToHUDPage(page);
    Tamber4_OverlayPageSamples::AddToHUDPage(page);
    Tamber4_MissionSamples::AddReticle(page);
    Tolva_Chunk_GUIMenu::Create(out, kszPage, page);
    Tamber4_RadarSamples::WritePages(out);
    Tamber4_OverlayPageSamples::WritePages(out);
    WriteRadialTouchPages(out);
    WriteControlsPage(out, "OnScreenControls", IH::kuControlsPage, kaxControlsButtons, &kaxControlsWidgets, &kaxControlsContextual);
    WriteControlsPage(out, "OnScreenBinocularsControls", IH::kuBinocularsPage, kaxBinocularsButtons, &kaxBinocularsWidgets);
    WriteControlsPage(out, "OnScreenScopeControls", IH::kuScopeControlsPage, kaxScopeButtons, &kaxScopeWidgets, &kaxScopeContextual);
    WriteControlsPage(out, "OnScreenMapControls", IH::kuMapControlsPage, kaxMapButtons);
}

void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect)
{
    bool bReadouts = page != nullptr;
    for (Readout const& rxReadout : kaxReadouts)
    {
        Tolva_GUIMenu_Root const* text = page ? page->FindContainerObject(rxReadout.uID) : nullptr;
        Tolva_GUIMenu_Root::Functions const* functions = text ? text->GetFunctions() : nullptr;
        bReadouts = bReadouts && functions && functions->xPopulation.m_xName == rxReadout.szCommand &&
                    functions->xPopulation.m_xArgument == "0";
    }
    Tolva_GUIMenu_Root::Functions const* ammo = nullptr;
    if (Tolva_GUIMenu_Root const* text = page ? page->FindContainerObject(kaxReadouts[0].uID) : nullptr)
        ammo = text->GetFunctions();
    Expect(bReadouts && ammo && ammo->xVisibility.m_xVariable.m_xName == "ZT.HUD.AmmoCountVisibleOnHUD",
           "the sample HUD page's readouts and their visibility variables");
    bool bCommands = page && page->GetOnUpdateCommand().GetActionButtonCount() == kuFrameCommands;
    for (unsigned int u = 0; bCommands && u < kuFrameCommands; ++u)
        bCommands = page->GetOnUpdateCommand().GetActionButtonCommandData(u)->m_xName == kaszFrameCommands[u];
    Expect(bCommands && page->GetDisplayConditions().m_axConditions.size() == 1,
           "the sample HUD page's frame commands and its display condition");
    Tamber4_RadarSamples::Check(Expect);
    Tamber4_OverlayPageSamples::Check(Expect);
    using H = ZT_Actor_InputHandler;
    Tolva_GUIMenu_Menu_Page const* const pxControls = Tolva_GUIMenu_System::GetMenuPageByID(H::kuRadialControlsPage);
    Tolva_GUIMenu_Menu_Page const* const pxRing = Tolva_GUIMenu_System::GetMenuPageByID(H::kuRadialPage);
    bool bRing = pxRing != nullptr;
    for (unsigned int u = 0; bRing && u < H::kuRadialTouchSegments; ++u)
    {
        Tolva_GUIMenu_Root const* const pxSegment = pxRing->FindContainerObject(H::kuRadialSegment0Element + u);
        bRing = pxSegment && pxSegment->GetUnscaledLocalBounds().x0 == SegmentBounds(u).x0 &&
                pxSegment->GetUnscaledLocalBounds().y0 == SegmentBounds(u).y0;
    }
    Expect(pxControls && pxControls->FindContainerObject(H::kuRadialMenuButtonElement) && bRing,
           "the radial menu's button and the ring's ten touch segments");
    Expect(HasButtons(H::kuControlsPage, kaxControlsButtons) && HasButtons(H::kuBinocularsPage, kaxBinocularsButtons) &&
               HasButtons(H::kuScopeControlsPage, kaxScopeButtons) && HasButtons(H::kuMapControlsPage, kaxMapButtons),
           "the on-screen controls', binoculars controls', scope controls' and map controls' buttons");
    Expect(HasWidgets(H::kuControlsPage, kaxControlsWidgets) && HasWidgets(H::kuBinocularsPage, kaxBinocularsWidgets) &&
               HasWidgets(H::kuScopeControlsPage, kaxScopeWidgets),
           "the on-screen controls' stick and sprint widgets, the optics' controls' stance and empty-lung icons");
    Expect(HasWidgets(H::kuControlsPage, kaxControlsContextual) && HasWidgets(H::kuScopeControlsPage, kaxScopeContextual),
           "the on-screen controls' and scope controls' contextual buttons' widgets");
}
} // namespace Tamber4_HUDPageSamples

// The on-screen controls' widgets, once a frame after the screen is chosen:
// the HUD's touch anchors, the movement stick's knob and sprint indicator,
// the stance and empty-lung icons of the optics' controls, and the
// contextual buttons. A widget the pages do not hold skips its step.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <cmath>

namespace
{
// Places widgets and shows or hides them from the last input device, the chosen screen and the
// local player's state. The HUD pass needs no screen and copies positions from anchor widgets. The
// controls pass takes the chosen screen and the stick's offset, and for the plain and scope
// controls it ends in the contextual button pass. The caller runs the HUD pass first, then chooses
// the screen, then runs the controls pass.
typedef ZT_Actor_InputHandler H;

constexpr GUIMENU_ID keHUDOverlay = static_cast<GUIMENU_ID>(9);
// 28 and 30 are also the uMenu values in the contextual button table, so a changed page number has
// to change in both places.
constexpr GUIMENU_ID keControls = static_cast<GUIMENU_ID>(28);
constexpr GUIMENU_ID keBinocularsControls = static_cast<GUIMENU_ID>(29);
constexpr GUIMENU_ID keScopeControls = static_cast<GUIMENU_ID>(30);

Tolva_GUIMenu_Root* Widget(unsigned int uWidget, GUIMENU_ID eMenu)
{
    return ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(uWidget), eMenu, false, true, false);
}

void Show(Tolva_GUIMenu_Root* pxWidget, bool bShow)
{
    // The flag means hidden, so it equals bShow exactly when the widget is in the wrong state:
    // hidden and wanted clears it, hidden and unwanted leaves it alone.
    if (pxWidget && pxWidget->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled) == bShow)
        pxWidget->SetRenderingDisabledFlag(!bShow, true);
}

// Puts the widget where its anchor is (both on the HUD overlay).
void MoveToAnchor(unsigned int uWidget, unsigned int uAnchor)
{
    Tolva_GUIMenu_Root* const pxWidget = Widget(uWidget, keHUDOverlay);
    Tolva_GUIMenu_Root const* const pxAnchor = Widget(uAnchor, keHUDOverlay);
    if (!pxWidget || !pxAnchor)
        return;
    // The corner x0, y0 is all that is taken from the anchor; the widget keeps its own size.
    Tolva_Bounding_Rectangle const xAnchor = pxAnchor->GetScaledWorldBounds();
    pxWidget->Reposition(Tolva_Vector_2(xAnchor.x0, xAnchor.y0));
}

// Three icons, one a stance: standing, crouching, prone.
void ShowStanceIcons(GUIMENU_ID eMenu, unsigned int uStanding, unsigned int uStance)
{
    // The three ids must be consecutive: 560 gives 560, 561 and 562. A stance that is none of the
    // three hides them all.
    Show(Widget(uStanding, eMenu), uStance == H::kuStanceStand);
    Show(Widget(uStanding + 1, eMenu), uStance == H::kuStanceCrouch);
    Show(Widget(uStanding + 2, eMenu), uStance == H::kuStanceProne);
}
} // namespace

void ZT_Actor_InputHandler::LayOutHUDForTouch()
{
    Tolva_GUIMenu_Root* const pxFirst = Widget(493, keHUDOverlay);
    Tolva_GUIMenu_Root* const pxSecond = Widget(494, keHUDOverlay);
    if (pxFirst && pxSecond)
    {
        bool const bShow = !ZT_GameMode::IsShootingRange(ZT_Settings::GetGameMode());
        Show(pxFirst, bShow);
        Show(pxSecond, bShow);
    }
    bool const bTouch = Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType());
    MoveToAnchor(493, bTouch ? 495 : 497);
    MoveToAnchor(494, bTouch ? 496 : 498);
    // Runs after 494 has been moved, so the bounds copied to 522 are those of this frame's
    // position.
    if (Tolva_GUIMenu_Root* const pxBounds = Widget(522, keControls); pxBounds && pxSecond)
        pxBounds->SetScaledWorldBounds(pxSecond->GetScaledWorldBounds());
    MoveToAnchor(499, bTouch ? 501 : 500);
    MoveToAnchor(502, bTouch ? 504 : 503);
    MoveToAnchor(505, bTouch ? 507 : 506);
}

// The map, the radial menu and no screen have nothing to lay out here and return at once. The
// stick's offset matters for the plain controls alone.
void ZT_Actor_InputHandler::LayOutOnScreenControls(unsigned int uScreen, float fStickX, float fStickY)
{
    if (uScreen != kScreenControls && uScreen != kScreenBinoculars && uScreen != kScreenScope)
        return;
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler* const pxHandler = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    ZT_ClientEntity_Actor* const pxActor = pxHandler ? rxN.FindActor(pxHandler->m_uActorGuid) : nullptr;
    if (!pxHandler || !pxActor)
        return;
    unsigned int const uStance = rxN.GetStance(pxActor);
    if (uScreen == kScreenBinoculars)
    {
        // The binoculars' controls grey no buttons.
        ShowStanceIcons(keBinocularsControls, 560, uStance);
        return;
    }
    if (uScreen == kScreenScope)
    {
        bool const bEmptyLung = ZT_Actor_HUDGauges::IsEmptyLungActive();
        Show(Widget(554, keScopeControls), !bEmptyLung);
        Show(Widget(555, keScopeControls), bEmptyLung);
        ShowStanceIcons(keScopeControls, 556, uStance);
        ProcessContextualButtons(kuScopeControlsPage, pxActor, pxHandler);
        return;
    }
    // The movement stick: its knob follows the stick within 1.2 of the
    // base's half width; the sprint indicator shows while sprint is on.
    if (Tolva_GUIMenu_Root* const pxBase = Widget(489, keControls))
    {
        // While forward movement is disabled the base is hidden and the knob stays where it last
        // was.
        bool const bShown = !pxHandler->GetIsControlDisabled(INPUT_MOVE_FORWARD);
        Show(pxBase, bShown);
        Tolva_GUIMenu_Root* const pxKnob = Widget(491, keControls);
        if (bShown && pxKnob)
        {
            Tolva_Bounding_Rectangle const xBase = pxBase->GetScaledWorldBounds();
            Tolva_Bounding_Rectangle const xKnob = pxKnob->GetScaledWorldBounds();
            // Half the width serves both axes, so the knob's reach is equal across and down. With
            // a base from 100 to 300 the radius is 200 * 0.5 * 1.2 = 120.
            float const fRadius = std::fabs(xBase.x1 - xBase.x0) * 0.5f * 1.2f;
            // Reposition takes a corner, so half the knob's size comes off the base's centre. With
            // that base, a knob 60 wide and a stick at 0.5, x is 200 - 30 + 60 = 230.
            float const fX = (xBase.x0 + xBase.x1) * 0.5f - (xKnob.x1 - xKnob.x0) * 0.5f + fStickX * fRadius;
            float const fY = (xBase.y0 + xBase.y1) * 0.5f - (xKnob.y1 - xKnob.y0) * 0.5f + fStickY * fRadius;
            pxKnob->Reposition(Tolva_Vector_2(fX, fY));
        }
    }
    // Choosing the screen may have just engaged sprint, so the indicator can light in that same
    // frame.
    Show(Widget(492, keControls), pxHandler->m_bSprintToggled);
    ProcessContextualButtons(kuControlsPage, pxActor, pxHandler);
}

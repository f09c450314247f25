// This platform's look controls of the menu cutscenes: the pad's right
// stick, on the look map's child (the pad, controller 4).
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

namespace
{
constexpr unsigned int kuLookUp = Tolva_Standard_Pad::eKEY_RSTICK_UP;
constexpr unsigned int kuLookDown = Tolva_Standard_Pad::eKEY_RSTICK_DOWN;
constexpr unsigned int kuLookLeft = Tolva_Standard_Pad::eKEY_RSTICK_LEFT;
constexpr unsigned int kuLookRight = Tolva_Standard_Pad::eKEY_RSTICK_RIGHT;
} // namespace

void Tolva_GUIMenu_Cutscenes::Platform_InitInputMappings()
{
    Tolva_ControlMap& rxMap = GetControlMap();
    rxMap.SetControllerIndex(kuLookControllerIndex);
    Tolva_ControlMap* const pxPad = rxMap.GetChildMap(true);
    if (!pxPad)
        return;
    pxPad->SetControllerIndex(kuLookControllerIndex);
    pxPad->AddAxisMapping(eLOOK_HORIZONTAL, kuLookRight, kuLookLeft, false, 1.0f);
    pxPad->AddAxisMapping(eLOOK_VERTICAL, kuLookUp, kuLookDown, false, 1.0f);
}

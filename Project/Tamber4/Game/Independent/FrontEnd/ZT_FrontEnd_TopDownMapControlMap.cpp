/*
 * Builds two control maps on demand and registers them with the priority control manager, which is
 * then asked to switch them on and off. In both, a non-zero action count on the map doubles as the
 * "already initialised" flag, so no separate state is kept. Activate runs Initialise first, so a
 * caller need not do it. Readers go through a getter that checks for intercepted input before it
 * asks the map.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"

#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

namespace ZT_FrontEnd_ControlMaps_Local
{
namespace
{
// Device types of the maps: keyboard and mouse, touch, game controller.
constexpr unsigned int kuDeviceDefault = 0;
constexpr unsigned int kuDeviceTouch = 1;
constexpr unsigned int kuDeviceController = 4;

// Binds a cursor gesture to an action; uTouches is the number of fingers the gesture needs, which
// lets a one-finger pan and a two-finger pinch sit on the same map.
void AddTouch(Tolva_ControlMap& rxMap, unsigned int uAction, unsigned int uType, unsigned int uTouches)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = uType;
    xSetup.m_uCursorCount = uTouches;
    rxMap.AddNewMapping(uAction, xSetup);
}

// Binds two input codes to one action as opposite ends of an axis. AddAxis(rxMap, 0, 21, 20) puts
// 21 in the first key slot as the positive end of action 0 and 20 in the second as the negative
// end, at a scale of 1.
void AddAxis(Tolva_ControlMap& rxMap, unsigned int uAction, unsigned int uPositive, unsigned int uNegative)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_AXIS;
    xSetup.m_auKeys[0] = uPositive;
    xSetup.m_uSecondKey = uNegative;
    xSetup.m_fScale = 1.0f;
    rxMap.AddNewMapping(uAction, xSetup);
}

bool HasMappings(Tolva_ControlMap const& rxMap) { return rxMap.GetNumActions() != 0; }
} // namespace
} // namespace ZT_FrontEnd_ControlMaps_Local

Tolva_ControlMap& ZT_FrontEnd_TopDownMapControlMap::GetMap()
{
    // Constructed on the first call, so the map is ready whatever order other statics are
    // initialised in. The manager is given this object's address, which stays the same for every
    // call.
    static Tolva_ControlMap s_xTopDownMapControlMap;
    return s_xTopDownMapControlMap;
}

void ZT_FrontEnd_TopDownMapControlMap::Initialise()
{
    Tolva_ControlMap& rxMap = GetMap();
    // An already built map stops here before CreateMappings is reached, so repeated Activate calls
    // neither refill the map nor register it twice. A map whose mappings could not be created is
    // not registered.
    if (ZT_FrontEnd_ControlMaps_Local::HasMappings(rxMap) || !rxMap.CreateMappings(kuNumActions))
        return;
    Tolva_PriorityControlManager::AddControlMap(kuPriority, false, &rxMap);
    Platform_Initialise();
}

// Fills a chain of three maps: this one, its touch child and the controller child of that touch
// child. An early return keeps the levels already filled, but without a touch map there is no
// controller map either.
void ZT_FrontEnd_TopDownMapControlMap::Platform_Initialise()
{
    Tolva_ControlMap& rxMap = GetMap();
    rxMap.SetControllerIndex(ZT_FrontEnd_ControlMaps_Local::kuDeviceDefault);
    rxMap.SetupControlMap(kuMapData, s_auInputMapHashes);
    Tolva_ControlMap* const pxTouch = rxMap.GetChildMap(true);
    if (!pxTouch || !pxTouch->CreateMappings(kuNumActions))
        return;
    pxTouch->SetControllerIndex(ZT_FrontEnd_ControlMaps_Local::kuDeviceTouch);
    ZT_FrontEnd_ControlMaps_Local::AddTouch(*pxTouch, 0, TOLVA_CONTROL_MAPPING_CURSOR_PAN, 1);
    ZT_FrontEnd_ControlMaps_Local::AddTouch(*pxTouch, 4, TOLVA_CONTROL_MAPPING_CURSOR_PINCH, 2);
    // Actions 2 and 11 are bound to the same one-finger press, so one press feeds both.
    ZT_FrontEnd_ControlMaps_Local::AddTouch(*pxTouch, 2, TOLVA_CONTROL_MAPPING_CURSOR_PRESS, 1);
    ZT_FrontEnd_ControlMaps_Local::AddTouch(*pxTouch, 11, TOLVA_CONTROL_MAPPING_CURSOR_PRESS, 1);
    Tolva_ControlMap* const pxController = pxTouch->GetChildMap(true);
    if (!pxController || !pxController->CreateMappings(kuNumActions))
        return;
    pxController->SetControllerIndex(ZT_FrontEnd_ControlMaps_Local::kuDeviceController);
    // Both data sets are read with the same hash table, so a change to the order of
    // s_auInputMapHashes renumbers the actions on the top map and the controller map together.
    pxController->SetupControlMap(kuControllerMapData, s_auInputMapHashes);
}

void ZT_FrontEnd_TopDownMapControlMap::Activate()
{
    Initialise();
    Tolva_PriorityControlManager::RequestActivation(&GetMap());
}

void ZT_FrontEnd_TopDownMapControlMap::Deactivate()
{
    if (ZT_FrontEnd_ControlMaps_Local::HasMappings(GetMap()))
        Tolva_PriorityControlManager::RequestDeactivation(&GetMap());
}

void ZT_FrontEnd_TopDownMapControlMap::Shutdown()
{
    Tolva_ControlMap& rxMap = GetMap();
    if (!ZT_FrontEnd_ControlMaps_Local::HasMappings(rxMap))
        return;
    rxMap.DeleteMappings();
    Tolva_PriorityControlManager::RemoveControlMap(&rxMap);
}

float ZT_FrontEnd_TopDownMapControlMap::GetMapControlMapValue(unsigned int uAction)
{
    // Interception is tested on each read, so the value falls to 0 and returns without the map
    // being deactivated.
    return Tolva_Core::Platform_IsInputIntercepted() ? 0.0f : GetMap().GetValue(uAction);
}

Tolva_ControlMap& ZT_FrontEnd_AdditionalGUIMenuControlMap::GetMap()
{
    static Tolva_ControlMap s_xFrontEndAdditionalGUIMenuControlMap;
    return s_xFrontEndAdditionalGUIMenuControlMap;
}

float ZT_FrontEnd_AdditionalGUIMenuControlMap::GetValue(unsigned int uAction)
{
    return Tolva_Core::Platform_IsInputIntercepted() ? 0.0f : GetMap().GetValue(uAction);
}

void ZT_FrontEnd_AdditionalGUIMenuControlMap::Initialise()
{
    Tolva_ControlMap& rxMap = GetMap();
    if (ZT_FrontEnd_ControlMaps_Local::HasMappings(rxMap) || !rxMap.CreateMappings(kuNumActions))
        return;
    Platform_Initialise();
    Tolva_PriorityControlManager::AddControlMap(kuPriority, false, &rxMap);
}

void ZT_FrontEnd_AdditionalGUIMenuControlMap::Platform_Initialise()
{
    Tolva_ControlMap& rxMap = GetMap();
    rxMap.SetControllerIndex(ZT_FrontEnd_ControlMaps_Local::kuDeviceController);
    // The positive code comes first: 21 against 20 here, 22 against 23 below. Swapping a pair
    // reverses that axis.
    ZT_FrontEnd_ControlMaps_Local::AddAxis(rxMap, 0, 21, 20);
    ZT_FrontEnd_ControlMaps_Local::AddAxis(rxMap, 1, 22, 23);
}

void ZT_FrontEnd_AdditionalGUIMenuControlMap::Activate()
{
    Initialise();
    Tolva_PriorityControlManager::RequestActivation(&GetMap());
}

void ZT_FrontEnd_AdditionalGUIMenuControlMap::Deactivate()
{
    if (ZT_FrontEnd_ControlMaps_Local::HasMappings(GetMap()))
        Tolva_PriorityControlManager::RequestDeactivation(&GetMap());
}

void ZT_FrontEnd_AdditionalGUIMenuControlMap::Shutdown()
{
    Tolva_ControlMap& rxMap = GetMap();
    if (!ZT_FrontEnd_ControlMaps_Local::HasMappings(rxMap))
        return;
    rxMap.DeleteMappings();
    Tolva_PriorityControlManager::RemoveControlMap(&rxMap);
}

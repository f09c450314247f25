#pragma once
// The front end's two extra control maps, one process-lifetime instance
// each:
// - ZT_FrontEnd_TopDownMapControlMap: the full-screen map's 15 actions
//   (initialised at the game's start-up, activated and deactivated by the
//   map, shut down with the game core); a touch child map pans with one
//   finger (action 0), pinches with two (action 4) and presses with one
//   (actions 2 and 11), and a controller child below it reads the map's
//   controller data.
// - ZT_FrontEnd_AdditionalGUIMenuControlMap: two axes for menu pages
//   (action 0 from input codes 21 and 20, action 1 from 22 and 23).
// Both sit in the priority control manager; Deactivate and Shutdown act
// only while the mappings exist.
//
//   ZT_FrontEnd_TopDownMapControlMap::Activate();
//   float fPan = ZT_FrontEnd_TopDownMapControlMap::GetMapControlMapValue(0);
//
// Threads: main thread only.

class Tolva_ControlMap;

class ZT_FrontEnd_TopDownMapControlMap
{
public:
    static constexpr unsigned int kuNumActions = 15;
    static constexpr unsigned int kuPriority = 0x5FFFFFFEu;
    static constexpr unsigned int kuMapData = 0xE376172Bu;
    static constexpr unsigned int kuControllerMapData = 0x07F53BEEu;
    // The blueprint parameter naming each action's mappings, in action order.
    static constexpr unsigned int s_auInputMapHashes[kuNumActions] = {
        0x0ACF642Fu, 0xD7DE935Bu, 0x0F260D3Fu, 0xE53DEF7Bu, 0x5925892Eu, 0xCB8BB465u, 0xFA6FE2D1u, 0x0684F3D5u,
        0x194C1D75u, 0x91BB3C79u, 0x3481BC11u, 0xBB88956Cu, 0x49F17155u, 0x99B7DC02u, 0xF154A856u};

    static void Initialise();
    static void Activate();
    static void Deactivate();
    static void Shutdown();
    // The action's value; 0 while the platform intercepts input.
    static float GetMapControlMapValue(unsigned int uAction);
    static Tolva_ControlMap& GetMap();

private:
    static void Platform_Initialise();
};

class ZT_FrontEnd_AdditionalGUIMenuControlMap
{
public:
    static constexpr unsigned int kuNumActions = 2;
    static constexpr unsigned int kuPriority = 0x5FFFFFFFu;

    static void Initialise();
    static void Activate();
    static void Deactivate();
    static void Shutdown();
    // A page's switch: Activate or Deactivate.
    static void SetActive(bool bActive) { bActive ? Activate() : Deactivate(); }
    // The action's value; 0 while the platform intercepts input.
    static float GetValue(unsigned int uAction);
    static Tolva_ControlMap& GetMap();

private:
    static void Platform_Initialise();
};

#pragma once
// Tolva_GUIMenu_Cutscenes: the menu cutscene controller. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GUIMenu_Cutscenes
{
public:
    // Once the common data has loaded.
    static void InitialiseFromBlueprints() {}
    static void Shutdown() {}
    // The menu control map the menus read now (the controller's own map
    // follows it once the controller is built).
    static void SetControlMapIndex(unsigned int) {}
};

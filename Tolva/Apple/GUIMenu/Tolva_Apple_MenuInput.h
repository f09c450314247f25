#pragma once
// The menus' input on this platform: one menu control map over the keyboard
// and mouse (the root), the touch screen (its child) and the gamepad (the
// grandchild), and text entry through the software keyboard, which this
// platform does not have (so text entry never starts).
//
// Threads: main thread.

class Tolva_ControlMap;

// The gamepad bindings of the menu controls on pxMap (nothing for null).
void SetupGUIControlMappings(Tolva_ControlMap* pxMap);
// 1 + the space-separated words before the end of the text being entered.
unsigned int GetNumberOfWordsInTextInputBuffer();

#pragma once
// Shared_GUIMenu_Utils: the shared layer's menu utilities. Here so far: the
// "ListBox." console commands that menu data reads in display conditions
// and population commands (each prints "1" or "0"):
//
//   "ListBox.IsOdd 3"                       -> 1
//   "ListBox.CanScrollTowardsEnd RewardList" -> 1 while the named list box
//                                               (on the page of the object
//                                               being populated) can scroll on
//
// Nothing registers them unless a host calls AddConsoleCmdsAndVars.
//
// Threads: main thread.
class Shared_GUIMenu_Utils
{
public:
    static void AddConsoleCmdsAndVars();

    // Print "1" or "0"; answer false.
    static bool ListBox_IsOdd(int iValue);
    static bool ListBox_IsEven(int iValue);
    // The list box with that local name below the population object's page:
    // "1" when its scroll target is above 0.1 (start), or below its max
    // display offset less 0.1 (end); "0" when there is no such list box.
    // Answer true.
    static bool ListBox_CanScrollTowardsStart(char const* szName);
    static bool ListBox_CanScrollTowardsEnd(char const* szName);
};

#pragma once
// Tolva_GUIMenu_TextEntry: what a menu text entry asks of the platform's
// keyboard, and the key filters of text widgets.
//
// Usage types filter the keys a text widget keeps: 1 digits and '.', 5 digits
// and the letters A-Z, a-z, 6 those letters only; every other usage keeps
// every key. Text cases: 1 upper case, 2 lower case, others leave the key.

namespace Tolva_GUIMenu_TextEntry
{
enum USAGE_TYPE : int
{
    eUSAGE_ANY = 0,
    eUSAGE_DECIMAL = 1,
    eUSAGE_ALPHANUMERIC = 5,
    eUSAGE_ALPHABETIC = 6,
};

enum TEXT_CASE : int
{
    eCASE_ANY = 0,
    eCASE_UPPER = 1,
    eCASE_LOWER = 2,
};

struct Settings
{
    bool bOption = true;       // handed to the platform's keyboard as it is
    int iOption = 0;           // handed to the platform's keyboard as it is
    int iUsageType = eUSAGE_ANY;
    bool bFilterKeys = false;
    int iTextCase = eCASE_ANY;
};
} // namespace Tolva_GUIMenu_TextEntry

// The loaded pages hidden by their display conditions.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

// Walks the loaded page list by index and adds one for each page whose hidden-by-condition flag is
// set, passing over an index that yields no page.
unsigned int Tolva_GUIMenu_System::CountPagesHiddenByConditions()
{
    unsigned int uHidden = 0;
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        if (Tolva_GUIMenu_Menu_Page const* pxPage = GetMenuPageByIndex(u))
            uHidden += pxPage->GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition) ? 1u : 0u;
    return uHidden;
}

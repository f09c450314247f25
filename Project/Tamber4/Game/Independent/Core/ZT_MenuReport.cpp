/*
 * Prints a console line when the number of menu pages hidden by their conditions differs from the
 * last number seen, and keeps a console variable bound to a file-level bool. Register sets both
 * statics, so it has to run before the per-frame Report.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_MenuReport.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_MenuReport_Local
{
namespace
{
bool g_bSampleMenuReady = true;
unsigned int g_uLastHiddenPages = 0;
} // namespace
} // namespace ZT_MenuReport_Local

void ZT_MenuReport::Register()
{
    using namespace ZT_MenuReport_Local;
    g_bSampleMenuReady = true;
    // Starting from 0 means a first frame with no hidden pages prints nothing; a first count of 3
    // prints at once.
    g_uLastHiddenPages = 0;
    Tolva_CommandConsole::RemoveVar(kwszSampleReady);
    // The console receives the bool's address, so a console line changes the variable directly.
    Tolva_CommandConsole::AddVar(kwszSampleReady, &g_bSampleMenuReady)->SetHelpText("Whether the sample menu page is shown.");
}

void ZT_MenuReport::Remove() { Tolva_CommandConsole::RemoveVar(kwszSampleReady); }

void ZT_MenuReport::Report()
{
    using namespace ZT_MenuReport_Local;
    unsigned int const uHidden = Tolva_GUIMenu_System::CountPagesHiddenByConditions();
    if (uHidden == g_uLastHiddenPages)
        return;
    g_uLastHiddenPages = uHidden;
    Tolva_CommandConsole::Printf("Menus: %u of %u pages hidden by their display conditions", uHidden,
                                 Tolva_GUIMenu_System::GetMenuPageCount());
}

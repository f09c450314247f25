/*
 * Keeps the view arrays and the choice of the current view in static members, which the console
 * commands read as a friend class. Initialise fills the arrays through the back-end instance,
 * SelectCurrentView derives s_pxLeaderboard from the index and the friends flag, and Update drives
 * just that view. A non-null s_ppxLeaderboards marks the system as initialised, so a selection has
 * no effect before Initialise. Code that changes the index, the flag or the arrays has to refresh
 * s_pxLeaderboard too.
 */
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_Leaderboard** Tolva_Leaderboard_System::s_ppxLeaderboards = nullptr;
Tolva_Leaderboard** Tolva_Leaderboard_System::s_ppxFriendsLeaderboards = nullptr;
Tolva_Leaderboard* Tolva_Leaderboard_System::s_pxLeaderboard = nullptr;
unsigned int Tolva_Leaderboard_System::s_uNumLeaderboards = 0;
unsigned int Tolva_Leaderboard_System::s_uCurrentLeaderboard = 0;
bool Tolva_Leaderboard_System::s_bFriendsOnly = false;
bool Tolva_Leaderboard_System::s_bError = false;

// ---- life cycle ------------------------------------------------------------------

void Tolva_Leaderboard_System::CreateViews()
{
    unsigned int const uCount = s_uNumLeaderboards;
    // The trailing () sets the entries to null. An entry also stays null when the back end creates
    // no view, so readers test the pointer first.
    s_ppxLeaderboards = new Tolva_Leaderboard*[uCount]();
    s_ppxFriendsLeaderboards = new Tolva_Leaderboard*[uCount]();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        s_ppxLeaderboards[u] = GetInstance()->Platform_CreateLeaderboard(u, false);
        if (s_ppxLeaderboards[u])
            s_ppxLeaderboards[u]->Platform_Initialise();
        s_ppxFriendsLeaderboards[u] = GetInstance()->Platform_CreateLeaderboard(u, true);
        if (s_ppxFriendsLeaderboards[u])
            s_ppxFriendsLeaderboards[u]->Platform_Initialise();
    }
}

// The count is stored before CreateViews, which sizes both arrays from it. s_uCurrentLeaderboard
// survives Shutdown, so a second start selects the same index again if it is below the new count.
void Tolva_Leaderboard_System::Initialise()
{
    if (s_ppxLeaderboards)
        return;
    if (!GetInstance())
    {
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_LEADERBOARDS);
        return;
    }
    GetInstance()->Platform_Initialise();
    s_uNumLeaderboards = Project_GetNumLeaderboards();
    CreateViews();
    SelectCurrentView();
    ResetErrorFlag();
}

// Raises s_bError but does not lower it, so the flag stays up until SetCurrentLeaderboard or
// ResetErrorFlag.
void Tolva_Leaderboard_System::Update()
{
    if (!s_pxLeaderboard)
        return;
    s_pxLeaderboard->Update();
    if (s_pxLeaderboard->HasError())
        s_bError = true;
}

void Tolva_Leaderboard_System::Shutdown()
{
    if (s_ppxLeaderboards)
    {
        for (unsigned int u = 0; u < s_uNumLeaderboards; ++u)
            for (Tolva_Leaderboard** ppxViews : {s_ppxFriendsLeaderboards, s_ppxLeaderboards})
                if (Tolva_Leaderboard* pxView = ppxViews[u])
                {
                    // Has to come before delete: a virtual call made from the base destructor
                    // would no longer reach the back end's class.
                    pxView->Platform_Release();
                    delete pxView;
                }
        delete[] s_ppxLeaderboards;
        delete[] s_ppxFriendsLeaderboards;
        s_ppxLeaderboards = nullptr;
        s_ppxFriendsLeaderboards = nullptr;
        s_pxLeaderboard = nullptr;
        s_uNumLeaderboards = 0;
    }
    if (GetInstance())
        GetInstance()->Platform_Shutdown();
}

// ---- the current view ------------------------------------------------------------

void Tolva_Leaderboard_System::SelectCurrentView()
{
    // An index past the end gives a null view instead of a read outside the array, e.g. index 5
    // with 3 leaderboards.
    if (!HasCurrentIndex())
    {
        s_pxLeaderboard = nullptr;
        return;
    }
    s_pxLeaderboard = (s_bFriendsOnly ? s_ppxFriendsLeaderboards : s_ppxLeaderboards)[s_uCurrentLeaderboard];
}

void Tolva_Leaderboard_System::SetFriendsOnly(bool bFriendsOnly)
{
    if (!HasCurrentIndex())
        return;
    s_bFriendsOnly = bFriendsOnly;
    SelectCurrentView();
}

bool Tolva_Leaderboard_System::SetCurrentLeaderboard(unsigned int uIndex, bool bHelp, bool bHelp2)
{
    // A refused or unchanged index returns true as well, so the result does not tell whether the
    // view changed.
    if (bHelp || bHelp2 || uIndex == s_uCurrentLeaderboard || !s_ppxLeaderboards || uIndex >= s_uNumLeaderboards)
        return true;
    s_uCurrentLeaderboard = uIndex;
    SelectCurrentView();
    s_bError = false;
    if (s_pxLeaderboard)
        s_pxLeaderboard->ClearError();
    return true;
}

bool Tolva_Leaderboard_System::DoPlayerListAction(unsigned int uRow)
{
    if (!s_pxLeaderboard || !GetInstance() || uRow >= s_pxLeaderboard->GetNumAvailableRowsInPage())
        return false;
    GetInstance()->Platform_DoPlayerListAction(uRow);
    return true;
}

void Tolva_Leaderboard_System::ResetErrorFlag()
{
    s_bError = false;
    if (!s_ppxLeaderboards)
        return;
    for (unsigned int u = 0; u < s_uNumLeaderboards; ++u)
        if (s_ppxLeaderboards[u])
            s_ppxLeaderboards[u]->ClearError();
}

void Tolva_Leaderboard_System::PrintColumnToConsole(unsigned int uRow, unsigned int uColumn)
{
    if (!s_pxLeaderboard || uColumn >= Project_GetNumLeaderboardColumns(s_uCurrentLeaderboard))
    {
        Tolva_CommandConsole::Printf(L"%s", L"");
        return;
    }
    float const fValue = s_pxLeaderboard->GetData(uRow, uColumn);
    if (Project_PrintColumnToConsole(s_uCurrentLeaderboard, uRow, uColumn, fValue))
        return;
    wchar_t const* wszFormat = Project_GetDataFormatString(s_uCurrentLeaderboard, uColumn);
    // Without a format string the value is printed with no decimals: 12.75 gives 13.
    Tolva_CommandConsole::Printf(wszFormat ? wszFormat : L"%.f", static_cast<double>(fValue));
}

/*
 * Decides when the lobby's message boxes open, what they print and when they close, by polling the
 * lobby system, the link manager and the idle timer on each update. The state box works from a
 * recorded copy of the lobby's state and reason, so it can keep showing the last activity briefly
 * after the lobby has settled. The password and idle boxes keep no copy: the condition that opens
 * them is tested again to keep them open. Both print their countdown through
 * Tolva_LobbyBox_PrintWithNumber.
 */
#include "Tolva/Independent/Network/Tolva_GUIMenu_MessageBox_Lobby.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstdio>
#include <cwchar>

namespace
{
bool Tolva_LobbyBox_LinkError() { return Tolva_NetLinkManager::GetError() != 0; }
// Reason 27 counts as no error because it is the one the password box passes when the player
// cancels: leaving by choice shows no error.
bool Tolva_LobbyBox_NoError(int iReason) { return iReason == 0 || iReason == 27; }
bool Tolva_LobbyBox_Stable(int iState)
{
    TOLVA_LOBBY_STATE const eState = static_cast<TOLVA_LOBBY_STATE>(iState);
    return Tolva_Lobby_System::IsStableState(&eState);
}
// Whether the text's only conversion is one plain integer one.
bool Tolva_LobbyBox_HasOneNumber(wchar_t const* wszText)
{
    // Counts conversions and gives up at the first that is not a bare %d, %u or %i. "%u of 100%%"
    // passes with one; "%5u", "%s" and a lone percent at the end fail, since the character after
    // the percent is none of the three.
    unsigned int uNumbers = 0;
    for (wchar_t const* p = wszText; *p; ++p)
    {
        if (*p != L'%')
            continue;
        if (p[1] == L'%')
        {
            // Steps over the second percent, so that "%%d" is read as a literal percent and a
            // letter, not as a conversion.
            ++p;
            continue;
        }
        if (p[1] != L'd' && p[1] != L'u' && p[1] != L'i')
            return false;
        ++uNumbers;
        ++p;
    }
    return uNumbers == 1;
}
} // namespace

bool Tolva_LobbyBox_PrintWithNumber(unsigned int uText, unsigned int uNumber)
{
    if (!Tolva_HashedLocalisedText::IsValidString(kuTolva_LobbyBox_TextTable, uText))
        return false;
    wchar_t const* const wszText = Tolva_HashedLocalisedText::GetString(kuTolva_LobbyBox_TextTable, uText);
    if (!Tolva_LobbyBox_HasOneNumber(wszText))
    {
        // Printed unchanged, so a "%%" in such a text stays doubled.
        Tolva_CommandConsole::PrintRaw(wszText);
        return true;
    }
    wchar_t awcOut[512] = {};
    unsigned int uOut = 0;
    // The 12 spare places hold the longest number, 4294967295 with 10 digits, and the terminator.
    // The last pass can start at 499 and end at 509, still inside the array; a longer text is cut
    // off.
    for (wchar_t const* p = wszText; *p && uOut + 12 < 512; ++p)
    {
        if (*p == L'%' && p[1] == L'%')
        {
            // Moves to the second percent and copies that one; the loop's own step then passes it.
            awcOut[uOut++] = *++p;
            continue;
        }
        if (*p == L'%')
        {
            // The size is in wide characters, not bytes. A negative result means failure and adds
            // nothing.
            int const iWritten = std::swprintf(awcOut + uOut, 512 - uOut, L"%u", uNumber);
            uOut += iWritten > 0 ? static_cast<unsigned int>(iWritten) : 0;
            // Skips the conversion letter. One step is enough because the check above admitted
            // only single-letter conversions.
            ++p;
            continue;
        }
        awcOut[uOut++] = *p;
    }
    awcOut[uOut] = 0;
    Tolva_CommandConsole::PrintRaw(awcOut);
    return true;
}

// ---- general box ----------------------------------------------------------------------

Tolva_GUIMenu_MessageBox_Lobby::Tolva_GUIMenu_MessageBox_Lobby(unsigned int uFlags, int iPriority, unsigned int uText,
                                                               unsigned int, char const* szName, unsigned int uAutoCloseMs)
    : Tolva_GUIMenu_MessageBox(uFlags, iPriority, uText, kuTolva_LobbyBox_TextTable, szName, uAutoCloseMs)
{
}

int Tolva_GUIMenu_MessageBox_Lobby::OnUpdate()
{
    // Any non-zero code closes this box, 27 included, unlike the state box, which treats 27 as no
    // error.
    if (Tolva_LobbyBox_LinkError() || !Tolva_Lobby_System::GetLobby() || Tolva_Lobby_System::GetErrorCode() != 0)
        return RETURN_CLOSE;
    return Tolva_GUIMenu_MessageBox::OnUpdate();
}

// ---- lobby state ----------------------------------------------------------------------

Tolva_GUIMenu_MessageBox_Lobby_State::Tolva_GUIMenu_MessageBox_Lobby_State()
    : Tolva_GUIMenu_MessageBox(128, 1, 0, kuTolva_LobbyBox_TextTable, "LobbyState", 0)
{
}

bool Tolva_GUIMenu_MessageBox_Lobby_State::ShouldOpen()
{
    // The lobby pointer may be null here: the state box can open without a lobby. Automatching,
    // meta matchmaking, a busy loader or a link error keep it shut whatever the lobby's state.
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if ((pxLobby && pxLobby->IsAutomatching()) || Tolva_MetaMatchmaking::IsActive() ||
        Tolva_AsyncLoader::GetState() != Tolva_AsyncLoader::STATE_IDLE || Tolva_LobbyBox_LinkError())
        return false;
    return !Tolva_LobbyBox_Stable(Tolva_Lobby_System::GetState()) ||
           !Tolva_LobbyBox_NoError(Tolva_Lobby_System::GetErrorCode());
}

void Tolva_GUIMenu_MessageBox_Lobby_State::Record()
{
    // Takes state, reason and time together; OnUpdate measures how long the box lingers from this
    // moment.
    m_iState = Tolva_Lobby_System::GetState();
    m_iReason = Tolva_Lobby_System::GetErrorCode();
    m_uRecordMs = Tolva_Timers::GetMilliSecondsSinceStart();
}

void Tolva_GUIMenu_MessageBox_Lobby_State::SetOpenStates()
{
    Record();
    SetButtonStates();
}

void Tolva_GUIMenu_MessageBox_Lobby_State::SetButtonStates()
{
    // Uses the recorded pair only: an error recorded in a stable state gets flag 2, everything
    // else the 128 the constructor starts with.
    SetFlags(!Tolva_LobbyBox_NoError(m_iReason) && Tolva_LobbyBox_Stable(m_iState) ? 2u : 128u);
}

bool Tolva_GUIMenu_MessageBox_Lobby_State::IsErrorMessage() const
{
    // Either the live or the recorded state may be the stable one. An error recorded in
    // mid-transition therefore shows as activity at first and becomes an error message once the
    // lobby settles.
    return !Tolva_LobbyBox_NoError(m_iReason) &&
           (Tolva_LobbyBox_Stable(Tolva_Lobby_System::GetState()) || Tolva_LobbyBox_Stable(m_iState));
}

bool Tolva_GUIMenu_MessageBox_Lobby_State::GetNDRText(wchar_t const*& rwszText, int iReason) const
{
    // The reason's own text comes first, then the text of reason 1 as the general fallback.
    for (int const iTry : {iReason, 1})
    {
        char acName[32];
        // The number is padded to five digits: unified error 42 gives "Unified_Error_00042". Even
        // the longest int needs only 26 of the 32 bytes.
        std::snprintf(acName, sizeof acName, "Unified_Error_%05d",
                      Tolva_NetworkUtilities::GetUnifiedError(TOLVA_UNIFIED_ERROR_TYPE_LOBBY, iTry));
        unsigned int const uHash = Tolva_GetHashID(acName);
        if (Tolva_HashedLocalisedText::IsValidString(kuTolva_LobbyBox_TextTable, uHash))
        {
            rwszText = Tolva_HashedLocalisedText::GetString(kuTolva_LobbyBox_TextTable, uHash);
            return true;
        }
    }
    rwszText = nullptr;
    return false;
}

bool Tolva_GUIMenu_MessageBox_Lobby_State::OnPopulate()
{
    wchar_t const* wszText = nullptr;
    // The result can be ignored, since a failed lookup sets the pointer to null and an empty line
    // is printed. For activities the state is checked against the table's 20 entries before it is
    // used as an index, and a 0 entry means no text.
    if (IsErrorMessage())
        GetNDRText(wszText, m_iReason);
    else if (m_iState >= 0 && m_iState < 20 && kauStateText[m_iState] &&
             Tolva_HashedLocalisedText::IsValidString(kuTolva_LobbyBox_TextTable, kauStateText[m_iState]))
        wszText = Tolva_HashedLocalisedText::GetString(kuTolva_LobbyBox_TextTable, kauStateText[m_iState]);
    Tolva_CommandConsole::PrintRaw(wszText ? wszText : L"");
    return true;
}

int Tolva_GUIMenu_MessageBox_Lobby_State::OnUpdate()
{
    if (Tolva_LobbyBox_LinkError())
        return RETURN_CLOSE;
    // Records again only while the box still has a reason to open. Once the lobby is stable
    // without an error, the last activity and its time are kept, so the text does not vanish
    // during the wait below.
    if (ShouldOpen() && (Tolva_Lobby_System::GetState() != m_iState || Tolva_Lobby_System::GetErrorCode() != m_iReason))
        Record();
    SetButtonStates();
    if (Tolva_LobbyBox_Stable(Tolva_Lobby_System::GetState()) && Tolva_LobbyBox_NoError(Tolva_Lobby_System::GetErrorCode()))
    {
        // The wait runs from the last record, not from the moment the lobby settled. An ordinary
        // activity recorded at 10000 ms that settles at 10300 closes after 10500; a migration
        // would stay until after 12000.
        unsigned int const uWaitMs = Tolva_Lobby_System::IsMigrationState(m_iState) ? 2000u : 500u;
        return Tolva_Timers::GetMilliSecondsSinceStart() - m_uRecordMs > uWaitMs ? RETURN_CLOSE : RETURN_STAY;
    }
    // A pending invitation dismisses the error as a click would. The click's return value is
    // dropped, so closing is left to a later update.
    if (Tolva_Lobby_System::IsInvitationPending() && IsErrorMessage())
        OnClickOK();
    return RETURN_STAY;
}

int Tolva_GUIMenu_MessageBox_Lobby_State::OnClickOK()
{
    Tolva_Lobby_System::ClearErrorCode();
    return RETURN_CLOSE;
}

// ---- password -------------------------------------------------------------------------

Tolva_GUIMenu_MessageBox_Lobby_Password::Tolva_GUIMenu_MessageBox_Lobby_Password()
    : Tolva_GUIMenu_MessageBox(68, 2, kuText, kuTolva_LobbyBox_TextTable, "LobbyPassword", 0)
{
}

bool Tolva_GUIMenu_MessageBox_Lobby_Password::ShouldOpen()
{
    return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD;
}

bool Tolva_GUIMenu_MessageBox_Lobby_Password::OnPopulate()
{
    float const fTimer = Tolva_Lobby_System::GetStateTimer();
    // The range is tested before the cast because converting a float outside the unsigned range is
    // undefined. NaN fails both comparisons and prints 0; 12.7 prints 12.
    Tolva_LobbyBox_PrintWithNumber(kuText, fTimer > 0.0f && fTimer < 4.0e9f ? static_cast<unsigned int>(fTimer) : 0u);
    return true;
}

int Tolva_GUIMenu_MessageBox_Lobby_Password::OnUpdate()
{
    return Tolva_LobbyBox_LinkError() || !ShouldOpen() ? RETURN_CLOSE : RETURN_STAY;
}

int Tolva_GUIMenu_MessageBox_Lobby_Password::OnClickOK()
{
    // The typed text lives in the state of the box system, not in this box.
    Tolva_Lobby_System::SetPassword(Tolva_GUIMenu_MessageBox_System::GetState().awcTextInputBuffer);
    return RETURN_CLOSE;
}

int Tolva_GUIMenu_MessageBox_Lobby_Password::OnClickCancel()
{
    // The code is cleared after leaving, so that a reason set by the leave does not remain for the
    // other boxes to find.
    Tolva_Lobby_System::LeaveLobby(27);
    Tolva_Lobby_System::ClearErrorCode();
    return RETURN_CLOSE;
}

// ---- idle -----------------------------------------------------------------------------

Tolva_GUIMenu_MessageBox_Lobby_Idle::Tolva_GUIMenu_MessageBox_Lobby_Idle(Tolva_Lobby_IdleTimer const* pxTimer)
    : Tolva_GUIMenu_MessageBox(512, 1, kuText, kuTolva_LobbyBox_TextTable, "LobbyIdle", 0), m_pxTimer(pxTimer)
{
}

bool Tolva_GUIMenu_MessageBox_Lobby_Idle::ShouldOpen()
{
    // The comparison is strict: an idle time equal to the warning time does not open the box yet.
    return m_pxTimer && m_pxTimer->IsActive() && m_pxTimer->GetIdleTime() > m_pxTimer->GetWarningTime();
}

bool Tolva_GUIMenu_MessageBox_Lobby_Idle::OnPopulate()
{
    if (!m_pxTimer)
        return true;
    // With a kick time of 300 and an idle time of 287.4 the box prints 12. Past the kick time it
    // prints 0.
    float const fLeft = m_pxTimer->GetKickTime() - m_pxTimer->GetIdleTime();
    Tolva_LobbyBox_PrintWithNumber(kuText, fLeft > 0.0f && fLeft < 4.0e9f ? static_cast<unsigned int>(fLeft) : 0u);
    return true;
}

int Tolva_GUIMenu_MessageBox_Lobby_Idle::OnUpdate()
{
    return ShouldOpen() ? RETURN_STAY : RETURN_CLOSE;
}

float Tolva_GUIMenu_MessageBox_Lobby_Idle::GetProgress()
{
    if (!m_pxTimer)
        return 0.0f;
    // Progress runs from the warning to the kick: warning 240, kick 300 and idle 270 give 30 / 60
    // = 0.5.
    float const fSpan = m_pxTimer->GetKickTime() - m_pxTimer->GetWarningTime();
    // A tuning with the warning at the kick time has no warning period.
    return fSpan > 0.0f ? (m_pxTimer->GetIdleTime() - m_pxTimer->GetWarningTime()) / fSpan : 1.0f;
}

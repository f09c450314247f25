/*
 * Keeps a lobby's slot occupancy, teams and shared settings in one data record. Two bit masks in
 * it, one bit per slot, say which slots are private and which are taken; the counting and
 * searching methods read them through GetSlotType and IsSlotUsed. Many setters first compare with
 * the old value, then flag the record as changed, request a back-end update, or do both.
 * UpdateBackend later hands the collected requests over at a limited rate. SetData takes in a
 * whole new record and fires events for the differences that listeners care about.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cwctype>

// ---- slots ---------------------------------------------------------------------------

bool Tolva_Lobby::SetSlotType(unsigned int uSlot, TOLVA_LOBBY_SLOT_TYPE eType)
{
    // The slot check must come before the shifts below, since shifting a 32-bit value by 32 or
    // more is undefined.
    if (!Tolva_Lobby_System::IsHost() || !IsValidSlot(uSlot) || (eType != 0 && eType != 1))
        return false;
    unsigned int const uOld = m_xData.uPrivateSlots;
    m_xData.uPrivateSlots = eType ? uOld | (1u << uSlot) : uOld & ~(1u << uSlot);
    // False also means "already of that type". With mask 0101, making slot 1 private gives 0111
    // and true; doing it again gives false.
    if (uOld == m_xData.uPrivateSlots)
        return false;
    // The record is not flagged as changed here; UpdateBackend does that when it handles the slots
    // request.
    MarkBackendUpdatePending(TOLVA_LOBBY_BACKEND_UPDATE_SLOTS);
    return true;
}

TOLVA_LOBBY_SLOT_TYPE Tolva_Lobby::GetSlotType(unsigned int uSlot) const
{
    if (!IsValidSlot(uSlot))
        return TOLVA_LOBBY_SLOT_TYPE_INVALID;
    return (m_xData.uPrivateSlots >> uSlot) & 1 ? TOLVA_LOBBY_SLOT_TYPE_PRIVATE : TOLVA_LOBBY_SLOT_TYPE_PUBLIC;
}

unsigned int Tolva_Lobby::GetNumSlots(TOLVA_LOBBY_SLOT_TYPE eType) const
{
    unsigned int uCount = 0;
    // Stops at the first invalid index, so it relies on valid slots running from 0 without gaps.
    for (unsigned int u = 0; IsValidSlot(u); ++u)
        uCount += GetSlotType(u) == eType ? 1u : 0u;
    return uCount;
}

unsigned int Tolva_Lobby::GetNumEmptySlots(TOLVA_LOBBY_SLOT_TYPE eType) const
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; IsValidSlot(u); ++u)
        uCount += GetSlotType(u) == eType && !IsSlotUsed(u) ? 1u : 0u;
    return uCount;
}

// Tries the given type first and then each lower one, so 1 means private slots before public ones
// and 0 means public only. With slot 1 public and slot 2 private, both free, type 1 returns 2 and
// type 0 returns 1. A negative type finds nothing.
int Tolva_Lobby::GetEmptySlot(int iType) const
{
    for (; iType >= 0; --iType)
        for (unsigned int u = 0; IsValidSlot(u); ++u)
            if (GetSlotType(u) == iType && !IsSlotUsed(u))
                return static_cast<int>(u);
    return -1;
}

// Can be called repeatedly: 255 marks a player without a slot, and one who has a slot keeps it.
// Off the host nothing is allocated and the present slot, or -1, is returned.
int Tolva_Lobby::AllocateSlot(Tolva_Lobby_Player* pxPlayer)
{
    if (!pxPlayer)
        return -1;
    Tolva_Lobby_PlayerData& rxData = pxPlayer->GetData();
    if (rxData.ucSlot == 255 && Tolva_Lobby_System::IsHost())
    {
        // A negative allowed type falls back to public slots; passed on as it is, the search would
        // end at once.
        int const iSlot = GetEmptySlot(rxData.iAllowedSlotType < 0 ? 0 : rxData.iAllowedSlotType);
        if (iSlot >= 0)
        {
            SetSlotUsed(static_cast<unsigned int>(iSlot), true);
            rxData.ucSlot = static_cast<unsigned char>(iSlot);
            pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, true);
        }
    }
    return rxData.ucSlot == 255 ? -1 : rxData.ucSlot;
}

// Unlike SetSlotType, true here means the slot is valid, even if its bit was already as asked.
bool Tolva_Lobby::SetSlotUsed(unsigned int uSlot, bool bUsed)
{
    if (!IsValidSlot(uSlot))
        return false;
    unsigned int const uOld = m_xData.uUsedSlots;
    m_xData.uUsedSlots = bUsed ? uOld | (1u << uSlot) : uOld & ~(1u << uSlot);
    if (uOld != m_xData.uUsedSlots)
    {
        m_bDataChanged = true;
        MarkBackendUpdatePending(TOLVA_LOBBY_BACKEND_UPDATE_SLOTS);
    }
    return true;
}

// Invalid slots count as used, so a search can't hand one out.
bool Tolva_Lobby::IsSlotUsed(unsigned int uSlot) const
{
    return !IsValidSlot(uSlot) || ((m_xData.uUsedSlots >> uSlot) & 1) != 0;
}

// Looks at uSlot and all valid slots above it, not at the whole lobby. With only slot 1 taken,
// starting at 1 gives true and starting at 2 gives false.
bool Tolva_Lobby::IsAnySlotUsed(unsigned int uSlot) const
{
    if (!IsValidSlot(uSlot))
        return true;
    for (unsigned int u = uSlot; IsValidSlot(u); ++u)
        if (IsSlotUsed(u))
            return true;
    return false;
}

// True means that every slot is private; a single public slot makes it false.
bool Tolva_Lobby::GetVisibility() const
{
    for (unsigned int u = 0; IsValidSlot(u); ++u)
        if (GetSlotType(u) != TOLVA_LOBBY_SLOT_TYPE_PRIVATE)
            return false;
    return true;
}

// A partly private lobby becomes fully private first, and only the next call opens it. Returns the
// new GetVisibility as 1 or 0, or -1 off the host.
int Tolva_Lobby::ToggleVisibility()
{
    if (!Tolva_Lobby_System::IsHost())
        return -1;
    unsigned int const uOld = m_xData.uPrivateSlots;
    // Eight players give (1 << 8) - 1 = 0xFF. 32 or more needs its own case because that shift
    // would be undefined.
    m_xData.uPrivateSlots = GetVisibility() ? 0u : (m_xData.ucMaxPlayers >= 32 ? ~0u : (1u << m_xData.ucMaxPlayers) - 1u);
    if (uOld != m_xData.uPrivateSlots)
        MarkBackendUpdatePending(TOLVA_LOBBY_BACKEND_UPDATE_SLOTS);
    return GetVisibility() ? 1 : 0;
}

bool Tolva_Lobby::ChangeMaxPlayers(unsigned int uMax)
{
    // The limit can't fall below the places already promised: 5 players with 2 reserved party
    // places need at least 7.
    if (uMax == 0 || uMax > kuMaxPlayers || uMax < m_uNumPlayers + GetNumPartySlotsReserved() ||
        uMax < GetNumSlots(TOLVA_LOBBY_SLOT_TYPE_PRIVATE))
        return false;
    // In ranked play each team must be able to hold the largest party: size 3 with two teams needs
    // at least 6.
    if (Tolva_Lobby_System::s_bUseRankedLobbies &&
        uMax < static_cast<unsigned int>(Tolva_Lobby_System::s_ucLargestPartySize) * GetNumTeams())
        return false;
    if (m_xData.ucMaxPlayers != uMax)
    {
        m_xData.ucMaxPlayers = static_cast<unsigned char>(uMax);
        m_bDataChanged = true;
    }
    return true;
}

unsigned int Tolva_Lobby::GetNumPartySlotsReserved() const
{
    unsigned int uReserved = 0;
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        uReserved += m_apxPlayers[u]->GetData().ucPartySlotsReserved;
    return uReserved;
}

unsigned int Tolva_Lobby::GetNumPartySlotsUnreserved() const
{
    unsigned int const uTaken = m_uNumPlayers + GetNumPartySlotsReserved();
    // Clamped because the unsigned subtraction would wrap: 7 players plus 2 reservations with a
    // limit of 8 gives 0, not a huge number.
    return uTaken >= m_xData.ucMaxPlayers ? 0u : m_xData.ucMaxPlayers - uTaken;
}

// ---- teams ---------------------------------------------------------------------------

void Tolva_Lobby::SetNumTeams(unsigned int uTeams)
{
    // There are only two team objects, so higher counts become 2.
    m_xData.ucNumTeams = static_cast<unsigned char>(uTeams > 2 ? 2 : uTeams);
    s_uNumTeams = m_xData.ucNumTeams;
    m_bDataChanged = true;
}

unsigned int Tolva_Lobby::GetTeamMaxSize() const
{
    unsigned int const uTeams = GetNumTeams();
    // Kept apart so that a count of zero never reaches the division. From two teams on the size
    // rounds up: 7 players in 2 teams give 4.
    if (uTeams < 2)
        return m_xData.ucMaxPlayers + uTeams - 1u;
    return (m_xData.ucMaxPlayers + uTeams - 1) / uTeams;
}

unsigned int Tolva_Lobby::GetTeamPlayerIndex(unsigned int uTeam, unsigned int u) const
{
    return uTeam < 2 ? m_axTeams[uTeam].GetPlayerMapping(u) : 0xFFFFFFFFu;
}

Tolva_Lobby_Player* Tolva_Lobby::GetTeamPlayerByIndex(unsigned int uTeam, unsigned int u) const
{
    return FindPlayerByIndex(GetTeamPlayerIndex(uTeam, u));
}

wchar_t const* Tolva_Lobby::GetTeamName(unsigned int uTeam) const
{
    return uTeam < GetNumTeams() && uTeam < 2 ? m_axTeams[uTeam].GetName() : nullptr;
}

// Accepts a team that is not in use yet; GetTeamName returns null for it until the team count
// covers it.
void Tolva_Lobby::SetTeamName(unsigned int uTeam, wchar_t const* wszName)
{
    if (uTeam < 2)
        m_axTeams[uTeam].SetName(wszName);
}

void Tolva_Lobby::AddPlayerToTeam(unsigned int uIndex, unsigned int uTeam)
{
    if (uTeam < 2 && uIndex < kuMaxPlayers)
        m_axTeams[uTeam].AddPlayer(uIndex);
}

void Tolva_Lobby::RemovePlayerFromTeam(unsigned int uIndex, unsigned int uTeam)
{
    if (uTeam < 2)
        m_axTeams[uTeam].RemovePlayer(uIndex);
}

// Teams refer to players by index, so both are told about a removal, not just the team the player
// was in.
void Tolva_Lobby::UpdateTeamMappingsForPlayerRemoval(unsigned int uIndex)
{
    m_axTeams[0].UpdateMappingsForPlayerRemoval(uIndex);
    m_axTeams[1].UpdateMappingsForPlayerRemoval(uIndex);
}

// ---- lobby data ----------------------------------------------------------------------

void Tolva_Lobby::SetHostID(Tolva_ReliableConnectionID uID)
{
    if (m_xData.uHostConnectionID == uID)
        return;
    m_xData.uHostConnectionID = uID;
    m_bDataChanged = true;
}

void Tolva_Lobby::SetGameState(unsigned int uState)
{
    // Kept in a local because listeners receive its address: they get the old state there, while
    // the lobby already holds the new one.
    int iOld = m_xData.ucGameState;
    if (static_cast<unsigned int>(iOld) == uState)
        return;
    m_xData.ucGameState = static_cast<unsigned char>(uState);
    m_bDataChanged = true;
    // Only entering or leaving play matters to the back end: 5 to 6 and 6 to 7 request an update,
    // 3 to 4 does not.
    if (uState == TOLVA_LOBBY_GAMESTATE_PLAYING || iOld == TOLVA_LOBBY_GAMESTATE_PLAYING)
        MarkBackendUpdatePending(TOLVA_LOBBY_BACKEND_UPDATE_GAME_RUNNING);
    Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_GAMESTATE_CHANGED, &iOld, nullptr);
}

void Tolva_Lobby::SetJoinInProgress(bool bOn)
{
    if (Tolva_Lobby_System::IsHost() && m_xData.ucJoinInProgress != (bOn ? 1 : 0))
    {
        m_xData.ucJoinInProgress = bOn ? 1 : 0;
        m_bDataChanged = true;
    }
}

void Tolva_Lobby::SetAttributes(Tolva_Lobby_Attributes const& rxAttributes)
{
    if (!Tolva_Lobby_System::IsHost() || m_xData.xAttributes == rxAttributes)
        return;
    m_xData.xAttributes = rxAttributes;
    m_bDataChanged = true;
    MarkBackendUpdatePending(TOLVA_LOBBY_BACKEND_UPDATE_ATTRIBUTES);
}

// The order matters: the comparisons and SetGameState need the old record, so they run before the
// assignment; after it they would see no difference and fire nothing.
void Tolva_Lobby::SetData(Tolva_Lobby_LobbyData const& rxData)
{
    Tolva_Lobby_Attributes const xOldAttributes = m_xData.xAttributes;
    SetNumTeams(rxData.ucNumTeams);
    unsigned int uAwaited = rxData.ucAutomatch & 0x7F;
    // Listeners must take the new count from the argument, as the lobby still holds the old one
    // until the assignment below.
    if (uAwaited != GetAutomatchPlayersAwaited())
        Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_AUTOMATCH_AWAITED_CHANGED, &uAwaited, nullptr);
    SetGameState(rxData.ucGameState);
    m_xData = rxData;
    if (!(xOldAttributes == m_xData.xAttributes))
        Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_ATTRIBUTES_CHANGED, &m_xData.xAttributes, nullptr);
}

// Only the first non-empty name sticks. A name of nothing but spaces leaves the buffer empty, so a
// later call can still set one.
void Tolva_Lobby::SetName(wchar_t const* wszName)
{
    if (m_awcName[0] || !wszName)
        return;
    while (*wszName && std::iswspace(static_cast<wint_t>(*wszName)))
        ++wszName;
    unsigned int u = 0;
    for (; u + 1 < sizeof m_awcName / sizeof m_awcName[0] && wszName[u]; ++u)
        m_awcName[u] = wszName[u];
    // Trimming follows the copy, so a name cut to the buffer's length doesn't end in a space
    // either.
    while (u > 0 && std::iswspace(static_cast<wint_t>(m_awcName[u - 1])))
        --u;
    m_awcName[u] = 0;
}

bool Tolva_Lobby::SetAutomatching(bool bOn)
{
    if (IsAutomatching() == bOn)
        return false;
    // Bit 7 is the automatching switch and the low seven bits are the awaited count: 5 awaited
    // with the switch on is 0x85.
    m_xData.ucAutomatch = static_cast<unsigned char>((m_xData.ucAutomatch & 0x7F) | (bOn ? 0x80 : 0));
    m_bDataChanged = true;
    MarkBackendUpdatePending(TOLVA_LOBBY_BACKEND_UPDATE_AUTOMATCH);
    return true;
}

void Tolva_Lobby::SetAutomatchNumPlayersAwaited(unsigned int uCount)
{
    // Masked first so that the comparison, the stored value and the event agree; 130 becomes 2.
    uCount &= 0x7F;
    if (uCount == GetAutomatchPlayersAwaited())
        return;
    m_xData.ucAutomatch = static_cast<unsigned char>((m_xData.ucAutomatch & 0x80) | uCount);
    m_bDataChanged = true;
    Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_AUTOMATCH_AWAITED_CHANGED, &uCount, nullptr);
}

// Unsigned subtraction keeps the interval right when the millisecond clock wraps: from 0xFFFFFF00
// to 0x100 is 512 ms. During a migration the requests just stay pending.
bool Tolva_Lobby::ShouldUpdateBackend(unsigned int uNowMs) const
{
    return Tolva_Lobby_System::IsHost() && !Tolva_Lobby_System::IsMigrating() && m_uBackendAspects != 0 &&
           uNowMs - m_uLastBackendUpdateMs > kuBackendUpdateIntervalMs;
}

void Tolva_Lobby::UpdateBackend(unsigned int uNowMs)
{
    if (!ShouldUpdateBackend(uNowMs))
        return;
    // SetSlotType and ToggleVisibility leave the record unflagged, so their mask changes are
    // flagged here.
    if (m_uBackendAspects & TOLVA_LOBBY_BACKEND_UPDATE_SLOTS)
        m_bDataChanged = true;
    // Clears only the aspects reported back; the others stay pending and are tried again after the
    // next interval.
    m_uBackendAspects &= ~UpdateBackendAspects(m_uBackendAspects);
    m_uLastBackendUpdateMs = uNowMs;
}

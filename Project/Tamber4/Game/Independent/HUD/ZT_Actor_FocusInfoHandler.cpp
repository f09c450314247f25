/*
 * Turns the time spent watching a target into a count of revealed lines, capped at the target's
 * line count. Watcher changes create or adjust one entry per target; the regular update then adds
 * scaled game time to a total that the caller owns, stores the new count and sends messages when
 * the count moves or the target completes. The payload structs pack 32-bit values in the machine's
 * own byte order, and their readers check the size before touching any byte. A separate ring holds
 * recent focus distances that differ by more than a tolerance, and must be initialised before it
 * accepts values.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_FocusInfoHandler.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr unsigned int kuTypeTagging = Tolva_GetHashID("tagging");
constexpr unsigned int kuParamBonus = 0xCE352C38u;
constexpr unsigned int kuParamSkill = 0x526BFFA1u;
constexpr unsigned int kuHistoryType = 0xC53E9AE1u;
constexpr unsigned int kuHistoryBlueprint = 0xA4A1F279u;
constexpr unsigned int kuHistoryTolerance = 0xC34F627Du;

Tolva_Blueprint const* TaggingBlueprint()
{
    return ZT_Tagging_Neighbours::Get().FindBlueprint(kuTypeTagging, ZT_Tag::GetBlueprintHash());
}

// The size must match exactly, so a longer payload is dropped as well as a short one. A null
// pointer passes only when zero bytes are expected. The fixed offsets the readers use afterwards
// rely on this check.
bool CheckSize(unsigned int uSize, unsigned int uExpected, unsigned short usId, void const* pData)
{
    if ((uExpected > 0 && !pData) || uSize != uExpected)
    {
        Tolva_CommandConsole::Printf("Focus message 0x%04X: %u bytes, %u expected; dropped\n", usId, uSize, uExpected);
        return false;
    }
    return true;
}

// Copies the bytes because a payload may not be aligned for a word. There is no bounds check here:
// the caller must have passed CheckSize first.
unsigned int Word(void const* pData, unsigned int uOffset)
{
    unsigned int u = 0;
    std::memcpy(&u, static_cast<unsigned char const*>(pData) + uOffset, 4);
    return u;
}

void PutWord(unsigned char* puc, unsigned int uOffset, unsigned int u) { std::memcpy(puc + uOffset, &u, 4); }
} // namespace

// ---- payloads --------------------------------------------------------------

void ZT_Actor_FocusInfoHandler::FocusTarget::Write(unsigned char (&aucOut)[12]) const
{
    PutWord(aucOut, 0, uTarget);
    PutWord(aucOut, 4, uWatcher);
    PutWord(aucOut, 8, uLines);
}

bool ZT_Actor_FocusInfoHandler::FocusTarget::Read(void const* pData, unsigned int uSize)
{
    if (!CheckSize(uSize, 12, kusMsgFocusTarget, pData))
        return false;
    uTarget = Word(pData, 0);
    uWatcher = Word(pData, 4);
    uLines = Word(pData, 8);
    return true;
}

void ZT_Actor_FocusInfoHandler::FocusWatchers::Write(unsigned char (&aucOut)[16]) const
{
    PutWord(aucOut, 0, uTarget);
    PutWord(aucOut, 4, uWatcher);
    PutWord(aucOut, 8, uLines);
    std::memcpy(aucOut + 12, &fSeconds, 4);
}

bool ZT_Actor_FocusInfoHandler::FocusWatchers::Read(void const* pData, unsigned int uSize)
{
    if (!CheckSize(uSize, 16, kusMsgFocusWatchers, pData))
        return false;
    // Decoded into a local and tested before any member is assigned, so a rejected message cannot
    // leave the struct half updated.
    float f = 0.0f;
    std::memcpy(&f, static_cast<unsigned char const*>(pData) + 12, 4);
    if (!std::isfinite(f))
    {
        Tolva_CommandConsole::Printf("Focus message 0x%04X: focus time not finite; dropped\n", kusMsgFocusWatchers);
        return false;
    }
    uTarget = Word(pData, 0);
    uWatcher = Word(pData, 4);
    uLines = Word(pData, 8);
    fSeconds = f;
    return true;
}

bool ZT_Actor_FocusInfoHandler::ReadEmpty(void const* pData, unsigned int uSize, unsigned short usId)
{
    return CheckSize(uSize, 0, usId, pData);
}

bool ZT_Actor_FocusInfoHandler::ReadFloat(void const* pData, unsigned int uSize, unsigned short usId, float& rfOut)
{
    if (!CheckSize(uSize, 4, usId, pData))
        return false;
    float f = 0.0f;
    std::memcpy(&f, pData, 4);
    if (!std::isfinite(f))
    {
        Tolva_CommandConsole::Printf("Focus message 0x%04X: value not finite; dropped\n", usId);
        return false;
    }
    rfOut = f;
    return true;
}

void ZT_Actor_FocusInfoHandler::FocusRevealed::Write(unsigned char (&aucOut)[8]) const
{
    PutWord(aucOut, 0, uTarget);
    PutWord(aucOut, 4, uRevealed);
}

bool ZT_Actor_FocusInfoHandler::FocusRevealed::Read(void const* pData, unsigned int uSize)
{
    if (!CheckSize(uSize, 8, kusMsgFocusRevealed, pData))
        return false;
    uTarget = Word(pData, 0);
    uRevealed = Word(pData, 4);
    return true;
}

// ---- the handler -----------------------------------------------------------

ZT_Actor_FocusInfoHandler::ZT_Actor_FocusInfoHandler() { InitialiseFromBlueprint(); }

void ZT_Actor_FocusInfoHandler::InitialiseFromBlueprint()
{
    // Without the blueprint the bonus keeps the value it already has, which on a repeated call may
    // be one read earlier rather than the default.
    if (Tolva_Blueprint const* const pxBlueprint = TaggingBlueprint())
        m_fBonus = pxBlueprint->GetParameterAsFloat(kuParamBonus, 0.4f);
}

float ZT_Actor_FocusInfoHandler::CalculateTargetFocusSkill(float fSkill)
{
    Tolva_Blueprint const* const pxBlueprint = TaggingBlueprint();
    return pxBlueprint ? fSkill * pxBlueprint->GetParameterAsFloat(kuParamSkill, 1.0f) : 0.0f;
}

// The pointer stays good while other targets are added, since map nodes do not move, but Reset
// invalidates it.
ZT_Actor_FocusInfoHandler::FocusInfo const* ZT_Actor_FocusInfoHandler::Find(unsigned int uTarget) const
{
    auto const it = m_xInfo.find(uTarget);
    return it == m_xInfo.end() ? nullptr : &it->second;
}

// iDelta is positive when a watcher starts and negative when one stops. The line count is taken
// only when the entry is created; later calls use uLines just for the duration message.
void ZT_Actor_FocusInfoHandler::UpdateWatchers(unsigned int uTarget, unsigned int uWatcherActor, unsigned int uLines, float fElapsed, int iDelta)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    float fSkill = 0.0f;
    bool const bWatcher = rxN.GetFocusSkill(uWatcherActor, fSkill);
    bool bStillWatched = false;
    auto it = m_xInfo.find(uTarget);
    if (it != m_xInfo.end())
    {
        FocusInfo& rxInfo = it->second;
        // Held at zero so that a stop without a matching start cannot make the count negative,
        // which Update would treat as being watched.
        rxInfo.iWatchers = std::max(rxInfo.iWatchers + iDelta, 0);
        bStillWatched = rxInfo.iWatchers > 0;
        // The quickest watcher sets the pace: with 2.0 seconds per line stored, a newcomer at 1.5
        // lowers it to 1.5, and one at 3.0 changes nothing.
        if (iDelta == 1)
            rxInfo.fTimePerLine = std::min(rxInfo.fTimePerLine, fSkill);
    }
    else
    {
        // Entries come from peers' announcements: the table keeps to its
        // reservation.
        if (m_xInfo.size() >= kuReservedTargets)
            return;
        FocusInfo xInfo;
        // A stop for an unknown target still makes an entry, with no watchers, and Update passes
        // over it.
        xInfo.iWatchers = std::max(iDelta, 0);
        xInfo.uLines = uLines;
        xInfo.fTimePerLine = fSkill;
        m_xInfo.emplace(uTarget, xInfo);
    }
    // The entry has already been changed by this point; only the duration message depends on the
    // watcher being known.
    if (!bWatcher)
        return;
    float fDuration = 0.0f;
    if (iDelta > 0 || bStillWatched)
    {
        if (uLines == 0)
            return;
        // Seconds left: 4 lines at 2 seconds each with 3 already elapsed gives 5. A non-finite
        // elapsed time counts as zero so it cannot spoil the result. When the last watcher stops,
        // this is skipped and a duration of 0 is sent.
        fDuration = static_cast<float>(uLines) * fSkill - (std::isfinite(fElapsed) ? fElapsed : 0.0f);
    }
    CreateFocusTargetDurationMessage(uTarget, fDuration);
}

// With no entry, no watchers or a completed target, neither reference is written, so the caller
// must give rbComplete its starting value.
void ZT_Actor_FocusInfoHandler::Update(unsigned int uTarget, float& rfAccumulated, bool& rbComplete)
{
    auto it = m_xInfo.find(uTarget);
    if (it == m_xInfo.end() || it->second.iWatchers == 0 || it->second.bComplete)
        return;
    FocusInfo& rxInfo = it->second;
    float const fWatchers = static_cast<float>(rxInfo.iWatchers);
    // One watcher advances at normal speed. With a bonus of 0.4, two give 1 + 0.4 x (1 - 1/4) =
    // 1.3 and three about 1.36, approaching but not reaching 1.4. The early return on zero
    // watchers keeps the division valid.
    rfAccumulated += ZT_Tagging_Neighbours::Get().GetGameTimeStep() * (1.0f + m_fBonus * (1.0f - 1.0f / (fWatchers * fWatchers)));
    // The floor keeps an entry whose time per line is zero from dividing by zero. For example, 3.5
    // accumulated seconds at 2 per line is 1.75, and the cast below reveals one line.
    float const fLines = rfAccumulated / std::max(rxInfo.fTimePerLine, kfMinimumTimePerLine);
    // Bounded before the cast: a long focus must not overflow the count.
    unsigned int const uN = fLines >= static_cast<float>(rxInfo.uLines) ? rxInfo.uLines : (fLines > 0.0f ? static_cast<unsigned int>(fLines) : 0u);
    unsigned int const uPrevious = rxInfo.uRevealed;
    rxInfo.uRevealed = std::min(uN, rxInfo.uLines);
    // An entry with no lines completes at its first watched update. Once bComplete is set the
    // early return above stops further work, so this sends the completion message once per entry.
    if (uN >= rxInfo.uLines)
    {
        rxInfo.bComplete = true;
        rbComplete = true;
        ZT_Tagging_Neighbours::Get().SendFocusMessage(kusMsgFocusComplete, uTarget, ZT_Tag::kuNoGuid, nullptr, 0);
    }
    // Sent only when the count moves, not on each update. On the last line the completion message
    // therefore goes out before the final count.
    if (rxInfo.uRevealed != uPrevious)
        CreateSyncFocusTargetMessage(uTarget, rxInfo.uRevealed);
}

unsigned int ZT_Actor_FocusInfoHandler::GetNumOfRevealedInfo(unsigned int uTarget) const
{
    FocusInfo const* const pxInfo = Find(uTarget);
    return pxInfo ? pxInfo->uRevealed : 0;
}

int ZT_Actor_FocusInfoHandler::GetObjectWatchers(unsigned int uTarget) const
{
    FocusInfo const* const pxInfo = Find(uTarget);
    return pxInfo ? pxInfo->iWatchers : 0;
}

bool ZT_Actor_FocusInfoHandler::IsTargetFocusComplete(unsigned int uTarget) const
{
    FocusInfo const* const pxInfo = Find(uTarget);
    return pxInfo && pxInfo->bComplete;
}

void ZT_Actor_FocusInfoHandler::SyncNumOfRevealedInfo(unsigned int uTarget, unsigned int uRevealed)
{
    auto it = m_xInfo.find(uTarget);
    if (it != m_xInfo.end())
        it->second.uRevealed = std::min(uRevealed, it->second.uLines);
}

void ZT_Actor_FocusInfoHandler::SetTargetFocusComplete(unsigned int uTarget)
{
    auto it = m_xInfo.find(uTarget);
    if (it == m_xInfo.end())
    {
        if (m_xInfo.size() >= kuReservedTargets)
            return;
        // Completion can arrive for a target with no entry yet; creating one keeps it from being
        // lost, within the same size limit as UpdateWatchers.
        it = m_xInfo.emplace(uTarget, FocusInfo()).first;
    }
    it->second.bComplete = true;
}

void ZT_Actor_FocusInfoHandler::CreateFocusTargetDurationMessage(unsigned int uTarget, float fSeconds) const
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    if (!rxN.HasServerMessageHandler())
        return;
    unsigned char auc[4];
    std::memcpy(auc, &fSeconds, 4);
    // The target guid travels as an argument of the send, so the payload holds only the seconds.
    // CreateSyncFocusTargetMessage carries the guid inside its payload instead.
    rxN.SendFocusMessage(kusMsgFocusDuration, kuAddressAllClients, uTarget, auc, 4);
}

void ZT_Actor_FocusInfoHandler::CreateSyncFocusTargetMessage(unsigned int uTarget, unsigned int uRevealed) const
{
    FocusRevealed xMsg;
    xMsg.uTarget = uTarget;
    xMsg.uRevealed = uRevealed;
    unsigned char auc[8];
    xMsg.Write(auc);
    ZT_Tagging_Neighbours::Get().SendFocusMessage(kusMsgFocusRevealed, kuAddressAllClients, ZT_Tag::kuNoGuid, auc, 8);
}

// ---- the history -----------------------------------------------------------

void ZT_Actor_FocusHistory::Initialise(unsigned int uCount, float fValue, float fRate)
{
    // At least one slot, because AddValueToFocusHistory takes the position modulo this count.
    m_uCount = std::max(uCount, 1u);
    m_pfValues = std::make_unique<float[]>(m_uCount);
    for (unsigned int u = 0; u < m_uCount; ++u)
        m_pfValues[u] = fValue;
    m_uPosition = 0;
    // The lower limit also keeps a zero or negative rate out of the division. A rate of 2 gives
    // 0.5 seconds; the longest period is about 3.03.
    m_fMinimumPeriod = fRate < 0.33f ? 1.0f / 0.33f : 1.0f / fRate;
}

// AddValueToFocusHistory does not test the period itself, so keeping to it is up to the caller.
bool ZT_Actor_FocusHistory::HistoryCanBeUpdated() const
{
    return ZT_Tagging_Neighbours::Get().GetServerTime() - m_fLastUpdateTime >= m_fMinimumPeriod;
}

void ZT_Actor_FocusHistory::AddValueToFocusHistory(float fValue)
{
    if (!m_pfValues || m_uCount == 0)
        return;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Tolva_Blueprint const* const pxBlueprint = rxN.FindBlueprint(kuHistoryType, kuHistoryBlueprint);
    float const fTolerance = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuHistoryTolerance, 0.5f) : 0.5f;
    // Compared with every slot, not just the newest. With a tolerance of 0.5 and a slot at 10, the
    // value 10.4 is dropped. A dropped value leaves the update time alone, so it does not restart
    // the period.
    for (unsigned int u = 0; u < m_uCount; ++u)
    {
        if (std::fabs(m_pfValues[u] - fValue) <= fTolerance)
            return;
    }
    // The write position is always the oldest slot, so an accepted value replaces the one held
    // longest.
    m_pfValues[m_uPosition] = fValue;
    m_uPosition = (m_uPosition + 1) % m_uCount;
    m_fLastUpdateTime = rxN.GetServerTime();
}

float ZT_Actor_FocusHistory::GetMinFocusValue() const
{
    // Without storage this start value is returned, while GetMaxFocusValue returns -1, so an
    // uninitialised ring reports a minimum above its maximum.
    float f = 1e30f;
    for (unsigned int u = 0; m_pfValues && u < m_uCount; ++u)
        f = std::min(f, m_pfValues[u]);
    return f;
}

float ZT_Actor_FocusHistory::GetMaxFocusValue() const
{
    float f = -1.0f;
    for (unsigned int u = 0; m_pfValues && u < m_uCount; ++u)
        f = std::max(f, m_pfValues[u]);
    return f;
}

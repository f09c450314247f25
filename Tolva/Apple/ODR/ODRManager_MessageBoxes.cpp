// The two message boxes of the on-demand content manager.
#include "Tolva/Apple/ODR/ODRManager.h"
#include "Tolva/Apple/ODR/ODRManager_Download_MessageBox.h"
#include "Tolva/Apple/ODR/ODRManager_Request_Download_MessageBox.h"

#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <vector>

namespace ODRManager_MessageBoxes_Local
{
namespace
{
// Two message boxes drive an on-demand download from the main thread: one asks whether to fetch
// the content, the other follows the transfer and puts its questions. Neither owns the download;
// both read and set the state held by ODRManager, which the download thread also changes.
// OnPopulate turns the current state into flags and text, the click handlers turn an answer into a
// stop, a restart or a new state, and GetProgress feeds the byte counts and the speed that
// OnPopulate prints. The speed statistics are static members, cleared before a restart so that old
// samples don't colour the new transfer.
constexpr unsigned kuTextLength = 1024;
constexpr unsigned kuErrorTextLength = 2048;

constexpr unsigned kuPlatformMenuPage = Tolva_GetHashID("Platform_Menu");
constexpr unsigned kuMenuPage = Tolva_GetHashID("menu");
constexpr unsigned kuDownloadQuestionText = Tolva_GetHashID("ODR_DOWNLOAD_QUESTION");
constexpr unsigned kuProgressText = Tolva_GetHashID("ODR_DOWNLOAD_PROGRESS");
constexpr unsigned kuCopyingText = Tolva_GetHashID("ODR_COPYING");
constexpr unsigned kuCellularText = Tolva_GetHashID("ODR_CELLULAR_QUESTION");
constexpr unsigned kuCancelText = Tolva_GetHashID("ODR_CANCEL_QUESTION");
constexpr unsigned kuNoConnectionText = Tolva_GetHashID("ODR_NO_CONNECTION");
constexpr unsigned kuOutOfSpaceText = Tolva_GetHashID("ODR_OUT_OF_SPACE");
constexpr unsigned kuErrorText = Tolva_GetHashID("ODR_ERROR");

// The flag values are separate bits, so they can be combined: a progress box with a cancel button
// is 512 | 16 = 528.
constexpr unsigned kuFlagsYesNo = 8;
constexpr unsigned kuFlagsCancel = 16;
constexpr unsigned kuFlagsActivity = 128;
constexpr unsigned kuFlagsProgress = 512;

// Multiplied by a byte count, these give gibibytes and mebibytes; they are the reciprocals of the
// units, so 1073741824 bytes times kdGibibyte is 1.0.
constexpr double kdGibibyte = 1.0 / (1024.0 * 1024.0 * 1024.0);
constexpr double kdMebibyte = 1.0 / (1024.0 * 1024.0);

bool FormatConversions(wchar_t const* wszFormat, char* pacOut, unsigned uCapacity);

// Prints a localised text, its numbers formatted in; a text whose
// conversions are not the expected ones is printed as it stands.
void PrintText(unsigned uPage, unsigned uText, unsigned uCapacity, char const* szKinds, ...)
{
    // A missing text is reported on screen with both hashes, so that the absent entry can be
    // found; nothing is formatted in that case.
    if (!Tolva_HashedLocalisedText::IsValidString(uPage, uText))
    {
        wchar_t awcMissing[64];
        swprintf(awcMissing, 64, L"*MISSING TEXT*\nPage: 0x%08X\nText: 0x%08X", uPage, uText);
        Tolva_CommandConsole::PrintRaw(awcMissing);
        return;
    }
    wchar_t const* const wszFormat = Tolva_HashedLocalisedText::GetString(uPage, uText);
    // The format comes from localisation data, while the arguments are fixed by the caller. A
    // conversion that disagrees with them would make vswprintf read the wrong type from the
    // argument list, so the check has to come before va_start.
    if (!ODRManager_Download_MessageBox::FormatMatches(wszFormat, szKinds))
    {
        Tolva_CommandConsole::PrintRaw(wszFormat);
        return;
    }
    std::vector<wchar_t> awcText(uCapacity, 0);
    va_list xArgs;
    va_start(xArgs, szKinds);
    // vswprintf returns a negative value when the text doesn't fit, and the end of the buffer may
    // then be unterminated; the last element is set to zero so that PrintRaw finds an end.
    if (vswprintf(awcText.data(), uCapacity, wszFormat, xArgs) < 0)
        awcText[uCapacity - 1] = 0;
    va_end(xArgs);
    Tolva_CommandConsole::PrintRaw(awcText.data());
}
} // namespace
} // namespace ODRManager_MessageBoxes_Local

// The conversions of a localised format, one letter each ('f' for a float,
// 'd' for an integer, 's' for a wide text); false on any other conversion.
namespace ODRManager_MessageBoxes_Local
{
namespace
{
// Walks the format once and writes a kind letter per conversion, zero-terminated, so that
// FormatMatches can compare it as a string. For "%.1f of %.1f MB" the result is "ff"; for a text
// without conversions it is empty, which matches callers that pass "".
bool FormatConversions(wchar_t const* wszFormat, char* pacOut, unsigned uCapacity)
{
    unsigned uCount = 0;
    for (wchar_t const* p = wszFormat; *p; ++p)
    {
        if (*p != L'%')
            continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it adds no letter.
        if (*p == L'%')
            continue;
        while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'0' || *p == L'#')
            ++p;
        // Widths and precisions of at most three digits each.
        unsigned uDigits = 0;
        while ((*p >= L'0' && *p <= L'9') || *p == L'.')
        {
            // The point restarts the count, so width and precision are limited separately:
            // "%10.2f" passes, while "%1000d" fails at its fourth digit. This keeps a text from
            // asking for enormous padding.
            uDigits = *p == L'.' ? 0 : uDigits + 1;
            if (uDigits > 3)
                return false;
            ++p;
        }
        char cKind;
        if (*p == L'f' || *p == L'g' || *p == L'e')
            cKind = 'f';
        else if (*p == L'd' || *p == L'i' || *p == L'u')
            cKind = 'd';
        else if (*p == L'l' && p[1] == L's')
            cKind = 's', ++p;
        else
            return false;
        // Keeps one place for the terminating zero: with the 16 characters of FormatMatches, 15
        // conversions fit and a sixteenth makes the format fail.
        if (uCount + 1 >= uCapacity)
            return false;
        pacOut[uCount++] = cKind;
    }
    pacOut[uCount] = 0;
    return true;
}
} // namespace
} // namespace ODRManager_MessageBoxes_Local

// The order and number of conversions must agree as well as their kinds: "%d %ls" matches "ds" but
// not "sd" or "d". A null format or a null list of kinds gives false.
bool ODRManager_Download_MessageBox::FormatMatches(wchar_t const* wszFormat, char const* szKinds)
{
    char acKinds[16];
    return wszFormat && szKinds &&
           ODRManager_MessageBoxes_Local::FormatConversions(wszFormat, acKinds, sizeof acKinds) &&
           std::strcmp(acKinds, szKinds) == 0;
}

bool ODRManager_Request_Download_MessageBox::s_bSetDownloadSize = false;
// Bytes gathered since the displayed speed was last renewed; GetProgress adds to it and sets it
// back to zero on renewal.
float ODRManager_Download_MessageBox::s_fBytesPerSecond = 0.0f;
// Samples of the running byte count, one written per GetProgress call while downloading;
// s_uRRIndex is the slot to be written next.
float ODRManager_Download_MessageBox::s_afBPSRR[kuSpeedRingSize] = {};
unsigned ODRManager_Download_MessageBox::s_uRRIndex = 0;
// Time at which GetProgress last went through its speed renewal step.
float ODRManager_Download_MessageBox::s_fLastTimestamp = 0.0f;
bool ODRManager_Download_MessageBox::s_bHasDownloaded = false;
// The connection this box last acted on. It is kept apart from the download thread's own value so
// that OnPopulate can notice a change.
uint32_t ODRManager_Download_MessageBox::s_eMsgBoxLastKnownConnection = 0;

ODRManager_Request_Download_MessageBox s_xODRManagerRequestDownloadMsgBox;
ODRManager_Download_MessageBox s_xODRManagerDownloadMsgBox;

// ---- request box -----------------------------------------------------------------

ODRManager_Request_Download_MessageBox::ODRManager_Request_Download_MessageBox()
    : Tolva_GUIMenu_MessageBox(ODRManager_MessageBoxes_Local::kuFlagsYesNo, 5, 0, 0, "ODRManager_Request_Download", 0)
{
}

ODRManager_Request_Download_MessageBox::~ODRManager_Request_Download_MessageBox() = default;

bool ODRManager_Request_Download_MessageBox::ShouldOpen()
{
    return ODRManager::IsDownloadMenuRequested() && !ODRManager::IsDownloadAssetRequested();
}

bool ODRManager_Request_Download_MessageBox::OnPopulate()
{
    using namespace ODRManager_MessageBoxes_Local;
    // The size is asked for once per opening; later calls print the stored value. OnClose clears
    // the flag, so the next opening, perhaps for another asset, asks again.
    if (!s_bSetDownloadSize)
    {
        ODRManager::SetMasterDownloadSize(ODRManager::GetDownloadSize(ODRManager::GetDownloadAsset()));
        s_bSetDownloadSize = true;
    }
    PrintText(kuPlatformMenuPage, kuDownloadQuestionText, kuTextLength, "f",
              static_cast<double>(ODRManager::GetMasterDownloadSize()) * kdGibibyte);
    return true;
}

int ODRManager_Request_Download_MessageBox::OnClickOK()
{
    uint32_t const eType = ODRManager::GetDownloadAsset();
    // Starts nothing if a download has already been requested or the assets are ready. The manager
    // is reset before the thread starts, so the new thread begins from the reset state.
    if (!ODRManager::IsDownloadAssetRequested() && !ODRManager::AssetsReady(eType, TOLVA_APPLE_OPEN_CACHE, nullptr))
    {
        ODRManager::SetDownloadAssetRequested(true);
        ODRManager::Reset();
        ODRManager::StartDownloadThread("ODR Download");
    }
    return RETURN_CLOSE;
}

int ODRManager_Request_Download_MessageBox::OnClickCancel()
{
    // Only the initial install ends the program when refused; for other assets the box just
    // closes.
    if (ODRManager::GetDownloadAsset() == ODRManager::RESOURCE_ASSET_INITIAL_INSTALL)
        ODRManager::EndProgram();
    return RETURN_CLOSE;
}

void ODRManager_Request_Download_MessageBox::OnClose()
{
    // Runs for either answer, so clearing the menu request here is what keeps ShouldOpen from
    // opening the box again at once.
    s_bSetDownloadSize = false;
    ODRManager::SetDownloadMenuRequested(false);
    ODRManager::SetDownloadAssetRequested(false);
}

// ---- download box ----------------------------------------------------------------

ODRManager_Download_MessageBox::ODRManager_Download_MessageBox()
    : Tolva_GUIMenu_MessageBox(ODRManager_MessageBoxes_Local::kuFlagsProgress, 5, 0, 0, "ODRManager_Download", 0)
{
}

ODRManager_Download_MessageBox::~ODRManager_Download_MessageBox() = default;

// The published speed is cleared along with the samples: GetProgress takes a speed of zero as the
// sign to publish a new one without waiting for a second to pass.
void ODRManager_Download_MessageBox::ClearSpeedStatistics()
{
    s_fBytesPerSecond = 0.0f;
    for (float& fEntry : s_afBPSRR)
        fEntry = 0.0f;
    s_uRRIndex = 0;
    s_fLastTimestamp = 0.0f;
    ODRManager::SetCurrentDownloadSpeed(0.0f);
}

void ODRManager_Download_MessageBox::Test_Reset()
{
    ClearSpeedStatistics();
    s_bHasDownloaded = false;
    s_eMsgBoxLastKnownConnection = 0;
}

// Closed while the manager is idle or complete. Copying opens the box only if no download has been
// shown, since OnPopulate has no text for copying after a download.
bool ODRManager_Download_MessageBox::ShouldOpen()
{
    int32_t const eState = ODRManager::GetState();
    return eState != ODRManager::ODR_STATE_IDLE && eState != ODRManager::ODR_STATE_COMPLETE &&
           !(eState == ODRManager::ODR_STATE_COPYING && s_bHasDownloaded);
}

bool ODRManager_Download_MessageBox::OnPopulate()
{
    using namespace ODRManager_MessageBoxes_Local;
    uint32_t const eConnection = ODRManager::GetConnectionType();
    // On a cellular connection without the user's consent, the state becomes a question before the
    // switch below runs, so the same call already shows it. The total is fetched first because the
    // question prints it.
    if (ODRManager::GetState() <= ODRManager::ODR_STATE_COMPLETE && eConnection == Tolva_Mobile_Networking::CONNECTION_MOBILE &&
        !ODRManager::IsCellularDownloadConfirmed())
    {
        ODRManager::SetMasterDownloadSize(ODRManager::GetDownloadSize(ODRManager::GetDownloadAsset()));
        ODRManager::SetState(ODRManager::ODR_STATE_CELLULAR_CONFIRM);
    }
    uint32_t const eThreadConnection = ODRManager::GetManagerLastKnownConnection();
    if (eThreadConnection != s_eMsgBoxLastKnownConnection)
    {
        s_eMsgBoxLastKnownConnection = eThreadConnection;
        // Consent holds only while the connection stays cellular. Leaving it withdraws the
        // consent, so coming back to cellular asks again.
        if (eThreadConnection != Tolva_Mobile_Networking::CONNECTION_MOBILE)
        {
            ODRManager::SetCellularDownloadConfirmed(false);
            // Wi-Fi makes the open cellular question pointless: the download restarts and the box
            // closes without an answer.
            if (ODRManager::GetState() == ODRManager::ODR_STATE_CELLULAR_CONFIRM &&
                eThreadConnection == Tolva_Mobile_Networking::CONNECTION_WIFI)
            {
                ClearSpeedStatistics();
                ODRManager::RestartDownloadThread();
                Close();
                return true;
            }
        }
    }

    // The initial install gets a progress box without the cancel flag, since the program can't go
    // on without it; other assets can be cancelled.
    bool const bPack = ODRManager::GetDownloadAsset() != ODRManager::RESOURCE_ASSET_INITIAL_INSTALL;
    switch (ODRManager::GetState())
    {
    case ODRManager::ODR_STATE_DOWNLOADING:
        // Remembered until the box closes; it silences the copying notice and the load command in
        // OnClose.
        s_bHasDownloaded = true;
        SetFlags(bPack ? kuFlagsProgress | kuFlagsCancel : kuFlagsProgress);
        PrintText(kuPlatformMenuPage, kuProgressText, kuTextLength, "fff",
                  static_cast<double>(ODRManager::GetCurrentDownloadSize()) * kdMebibyte,
                  static_cast<double>(ODRManager::GetMasterDownloadSize()) * kdMebibyte,
                  static_cast<double>(ODRManager::GetCurrentDownloadSpeed()) * kdMebibyte * 8.0);
        break;
    case ODRManager::ODR_STATE_COPYING:
        if (!s_bHasDownloaded)
        {
            SetFlags(kuFlagsActivity);
            PrintText(kuPlatformMenuPage, kuCopyingText, kuTextLength, "");
        }
        break;
    case ODRManager::ODR_STATE_COMPLETE:
        Close();
        break;
    case ODRManager::ODR_STATE_CELLULAR_CONFIRM:
        SetFlags(kuFlagsYesNo);
        // Records the connection the question was asked on, so that a different one reported later
        // by the thread counts as a change and reaches the Wi-Fi test above.
        s_eMsgBoxLastKnownConnection = eConnection;
        PrintText(kuPlatformMenuPage, kuCellularText, kuTextLength, "f",
                  static_cast<double>(ODRManager::GetMasterDownloadSize()) * kdGibibyte);
        break;
    case ODRManager::ODR_STATE_CANCEL_CONFIRM:
        SetFlags(kuFlagsYesNo);
        PrintText(kuMenuPage, kuCancelText, kuTextLength, "");
        break;
    case ODRManager::ODR_STATE_NO_CONNECTION:
        SetFlags(kuFlagsYesNo);
        PrintText(kuPlatformMenuPage, kuNoConnectionText, kuTextLength, "");
        break;
    case ODRManager::ODR_STATE_OUT_OF_SPACE:
        SetFlags(kuFlagsYesNo);
        PrintText(kuPlatformMenuPage, kuOutOfSpaceText, kuTextLength, "");
        break;
    case ODRManager::ODR_STATE_ERROR:
        SetFlags(kuFlagsYesNo);
        PrintText(kuPlatformMenuPage, kuErrorText, kuErrorTextLength, "ds", static_cast<int>(ODRManager::GetErrorCode()),
                  ODRManager::GetErrorDesc());
        break;
    default:
        break;
    }
    return true;
}

int ODRManager_Download_MessageBox::OnClickOK()
{
    // The state is read once, because the download thread may change it between the range test and
    // the branches. The test relies on the question and error states lying together in the
    // enumeration, from CELLULAR_CONFIRM to ERROR.
    int32_t const eState = ODRManager::GetState();
    if (eState < ODRManager::ODR_STATE_CELLULAR_CONFIRM || eState > ODRManager::ODR_STATE_ERROR)
        return RETURN_STAY;
    ClearSpeedStatistics();
    // Here "yes" means stop; for the other questions it means go on or try again.
    if (eState == ODRManager::ODR_STATE_CANCEL_CONFIRM)
    {
        ODRManager::StopDownload();
        return RETURN_CLOSE;
    }
    // Without the stored consent, OnPopulate would put the cellular question again as soon as the
    // restarted download is shown on a cellular connection.
    if (eState == ODRManager::ODR_STATE_CELLULAR_CONFIRM || eState == ODRManager::ODR_STATE_OUT_OF_SPACE)
        ODRManager::SetCellularDownloadConfirmed(true);
    ODRManager::RestartDownloadThread();
    return RETURN_CLOSE;
}

int ODRManager_Download_MessageBox::OnClickCancel()
{
    switch (ODRManager::GetState())
    {
    case ODRManager::ODR_STATE_DOWNLOADING:
        // Only the state changes; the box stays open and the next OnPopulate turns it into the
        // yes/no question.
        ODRManager::SetState(ODRManager::ODR_STATE_CANCEL_CONFIRM);
        return RETURN_STAY;
    // "No" to cancelling means carry on, so the download is restarted.
    case ODRManager::ODR_STATE_CANCEL_CONFIRM:
        ClearSpeedStatistics();
        ODRManager::RestartDownloadThread();
        return RETURN_CLOSE;
    case ODRManager::ODR_STATE_CELLULAR_CONFIRM:
    case ODRManager::ODR_STATE_NO_CONNECTION:
    case ODRManager::ODR_STATE_OUT_OF_SPACE:
    case ODRManager::ODR_STATE_ERROR:
        ClearSpeedStatistics();
        ODRManager::StopDownload();
        return RETURN_CLOSE;
    default:
        return RETURN_STAY;
    }
}

void ODRManager_Download_MessageBox::OnClose()
{
    // The load command waiting for the content is run only when the work completed without a
    // download being shown. Index 0 of the table is null and values outside 1 to 3 are ignored.
    // The flag must be read before it is cleared below.
    if (ODRManager::GetState() == ODRManager::ODR_STATE_COMPLETE && !s_bHasDownloaded)
    {
        static wchar_t const* const s_awszCommands[] = {nullptr, L"Core.StartGame", L"Frontend.SaveGame.LoadSelectedGame",
                                                        L"Frontend.SinglePlayer.Campaign.OnContinuePressed"};
        uint32_t const eCommand = ODRManager::GetLoadCommandCallbackType();
        if (eCommand >= 1 && eCommand <= 3)
            Tolva_CommandConsole::Execute(s_awszCommands[eCommand]);
    }
    s_bHasDownloaded = false;
}

// More than a getter: while downloading, each call also books new bytes into the manager's total
// and takes a speed sample, so the figures move only as long as it is called.
float ODRManager_Download_MessageBox::GetProgress()
{
    uint64_t const ulMaster = ODRManager::GetMasterDownloadSize();
    auto const Fraction = [ulMaster]() {
        // A total of zero, before the size is known, gives 0 instead of a division by zero.
        return ulMaster ? static_cast<float>(static_cast<double>(ODRManager::GetCurrentDownloadSize()) /
                                             static_cast<double>(ulMaster))
                        : 0.0f;
    };
    if (ODRManager::GetConnectionType() == Tolva_Mobile_Networking::CONNECTION_NONE)
    {
        ODRManager::SetState(ODRManager::ODR_STATE_NO_CONNECTION);
        ODRManager::FailCurrentRequest();
        return 0.0f;
    }
    int32_t const eState = ODRManager::GetState();
    if (eState == ODRManager::ODR_STATE_DOWNLOADING)
    {
        uint64_t const ulDone =
            static_cast<uint64_t>(ODRManager::GetCurrentTagFraction() * static_cast<double>(ODRManager::GetCurrentTagSize()));
        // The exchange stores the new count and returns the old one in one step. With a tag of
        // 400000000 bytes at fraction 0.25 and 90000000 booked before, ulDone is 100000000 and
        // 10000000 bytes are added. A smaller count adds nothing, which keeps the unsigned
        // subtraction from wrapping, but still becomes the base for the next call.
        uint64_t const ulPrevious = ODRManager::CurrentTagBytesDone().exchange(ulDone);
        if (ulDone > ulPrevious)
        {
            s_fBytesPerSecond += static_cast<float>(ulDone - ulPrevious);
            ODRManager::AddCurrentDownloadSize(ulDone - ulPrevious);
        }
        s_afBPSRR[s_uRRIndex] = s_fBytesPerSecond;
        // Wraps from slot 99 to slot 0, overwriting the oldest sample.
        s_uRRIndex = s_uRRIndex + 1 >= kuSpeedRingSize ? 0 : s_uRRIndex + 1;
        float const fNow = Tolva_Timers::GetLocalUnscaledTime();
        if (ODRManager::GetCurrentDownloadSpeed() == 0.0f || fNow - s_fLastTimestamp > 1.0f)
        {
            // If no bytes arrived since the last renewal, the previous speed stays on display and
            // only the timestamp moves.
            if (s_fBytesPerSecond != 0.0f)
            {
                float fSum = 0.0f;
                for (float fEntry : s_afBPSRR)
                    fSum += fEntry;
                ODRManager::SetCurrentDownloadSpeed(fSum / static_cast<float>(kuSpeedRingSize));
                s_fBytesPerSecond = 0.0f;
            }
            s_fLastTimestamp = fNow;
        }
        return Fraction();
    }
    if (eState == ODRManager::ODR_STATE_COPYING)
        return Fraction();
    return 0.0f;
}

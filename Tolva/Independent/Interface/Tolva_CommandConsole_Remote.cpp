// The remote console: nonce, proof and output messages between a lobby's
// clients and its host.
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"

#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Core/Tolva_Checksum.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Internal.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <cstring>

namespace Tolva_CommandConsole_Remote_Local
{
namespace
{
    constexpr unsigned int kuLineSize = Tolva_CommandConsole::kLINE_SIZE;
    constexpr unsigned int kuOutputLineSize = Tolva_CommandConsole::kOUTPUT_LINE_SIZE;
    // "%i%s%s": the nonce, the password and the line, cut to 169 characters.
    constexpr unsigned int kuDigestTextSize = 170;
    // Failed proofs are tracked for eight connections at a time. A ninth one takes over the slot
    // whose last failure is oldest, so that connection's count is forgotten.
    constexpr unsigned int kuNumFailureRecords = 8;

    // Kept on the host, one per connection at most: HandleNonceRequest reuses the existing record,
    // HandleProvedLine uses it up, and Update drops it once it is too old.
    struct ServerNonceRecord
    {
        unsigned int m_uNonce;
        unsigned int m_uConnection;
        float m_fCreationTime;   // local unscaled time, seconds
    };

    // Kept on the client: the typed line waits here while the nonce request is under way, since
    // the line itself is sent only together with its proof.
    struct PendingCmd
    {
        wchar_t m_awcLine[kuLineSize];   // empty: nothing pending
        float m_fSentTime;
    };

    // Consecutive failed proofs per connection.
    struct FailureRecord
    {
        unsigned int m_uConnection;
        unsigned int m_uFailures;   // 0: slot free
        // Start of the lockout period, and also what RecordFailure compares to choose a slot when
        // none is free.
        float m_fLastFailure;
    };

    // Not owned. Null means there is nobody to talk to: Update and both message handlers then do
    // no network work.
    Tolva_CommandConsole_Remote::Link* g_pxLink = nullptr;
    // Filled through the RCon.Password console variable, as the code here only ever empties it.
    // While it is empty, the host denies requests and the client refuses to send any.
    wchar_t g_wszPassword[Tolva_CommandConsole_Remote::kPASSWORD_SIZE] = {};
    PendingCmd g_xPendingCmd = {};
    Tolva_LinkList<ServerNonceRecord> g_xNonceRecordList;
    // The output function passed to Execute has no connection parameter, so the receiver of the
    // output is left here before each use.
    unsigned int g_xPlayerIDForCmdResultMsgs = 0;
    FailureRecord g_axFailures[kuNumFailureRecords] = {};

    float Now()
    {
        return Tolva_Timers::GetLocalUnscaledTime();
    }

    // Lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
    // Both the messages and the digest input rely on this form.
    void WriteU32(unsigned char* pBytes, unsigned int uValue)
    {
        pBytes[0] = static_cast<unsigned char>(uValue);
        pBytes[1] = static_cast<unsigned char>(uValue >> 8);
        pBytes[2] = static_cast<unsigned char>(uValue >> 16);
        pBytes[3] = static_cast<unsigned char>(uValue >> 24);
    }

    unsigned int ReadU32(unsigned char const* pBytes)
    {
        // Each byte is widened to unsigned before its shift. Left as a promoted int, a top byte of
        // 0x80 or more would be shifted into the sign bit.
        return static_cast<unsigned int>(pBytes[0]) | static_cast<unsigned int>(pBytes[1]) << 8 |
               static_cast<unsigned int>(pBytes[2]) << 16 | static_cast<unsigned int>(pBytes[3]) << 24;
    }

    // Wide text from a payload of uSize bytes: at most uCapacity - 1
    // characters, ending at the first terminator or the payload's end.
    void ReadWideText(char const* pData, unsigned int uSize, wchar_t* wszOut, unsigned int uCapacity)
    {
        unsigned char const* const pBytes = reinterpret_cast<unsigned char const*>(pData);
        // Leftover bytes that do not make a whole unit are ignored, so 10 bytes hold 2 characters.
        unsigned int const uUnits = uSize / 4;
        unsigned int uLength = 0;
        // One place is kept for the terminator: with a capacity of 3, at most 2 characters are
        // copied and the 0 lands at index 2.
        for (; uLength < uUnits && uLength + 1 < uCapacity; ++uLength)
        {
            unsigned int const uChar = ReadU32(pBytes + 4 * uLength);
            if (uChar == 0)
                break;
            wszOut[uLength] = static_cast<wchar_t>(uChar);
        }
        wszOut[uLength] = 0;
    }

    // Writes the text and its terminator; answers the byte count, a multiple
    // of 4 that fits 16 bits.
    unsigned short WriteWideText(unsigned char* pBytes, wchar_t const* wszText, unsigned int uMaxLength)
    {
        // The buffer needs 4 * (uMaxLength + 1) bytes, which is why callers pass their line size
        // less one. Three characters take 12 bytes plus 4 for the terminator, so the answer is 16.
        unsigned int uLength = 0;
        for (; uLength < uMaxLength && wszText[uLength]; ++uLength)
            WriteU32(pBytes + 4 * uLength, static_cast<unsigned int>(wszText[uLength]));
        WriteU32(pBytes + 4 * uLength, 0);
        return static_cast<unsigned short>((4 * uLength + 4) & 0xFFFC);
    }

    // Null when the connection holds no nonce. The first match is enough, as a connection never
    // has two records.
    Tolva_ListElt<ServerNonceRecord>* FindRecord(unsigned int uConnection)
    {
        for (Tolva_ListElt<ServerNonceRecord>* pxElt = g_xNonceRecordList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
            if (pxElt->m_xData.m_uConnection == uConnection)
                return pxElt;
        return nullptr;
    }

    // A fresh challenge: the platform's cryptographic random bits, mixed with
    // the clock and the shared generator (what the nonce would be without
    // that source, and all it is if the source gives nothing). Never the
    // connection's previous one.
    unsigned int MakeNonce(unsigned int uPrevious, bool bHasPrevious)
    {
        float const fTime = Now();
        unsigned int uTimeBits = 0;
        // Takes the float's bit pattern, not its value: converting to an integer would give the
        // same number for a whole second.
        std::memcpy(&uTimeBits, &fTime, sizeof uTimeBits);
        unsigned int uNonce = uTimeBits + (Tolva_Random::s_xSharedGenerator.Step() >> 1);
        unsigned int uRandom = 0;
        if (Tolva_CryptoRandom::Platform_Generate(&uRandom, sizeof uRandom))
            uNonce ^= uRandom;
        // A repeated value would let the proof sent for the previous nonce match again, so it is
        // moved on by one.
        if (bHasPrevious && uNonce == uPrevious)
            ++uNonce;
        return uNonce;
    }

    FailureRecord* FindFailures(unsigned int uConnection)
    {
        // The count has to be tested along with the connection: an untouched slot is all zeros and
        // would otherwise match connection 0.
        for (FailureRecord& xRecord : g_axFailures)
            if (xRecord.m_uFailures && xRecord.m_uConnection == uConnection)
                return &xRecord;
        return nullptr;
    }

    // Not a pure query: it also frees the slot once the lockout has run out, so the connection
    // starts again from zero failures.
    bool IsLockedOut(unsigned int uConnection)
    {
        FailureRecord* pxRecord = FindFailures(uConnection);
        if (!pxRecord || pxRecord->m_uFailures < Tolva_CommandConsole_Remote::kMAX_FAILED_PROOFS)
            return false;
        // Counted from the last failure. A locked out connection gets no new nonce and so cannot
        // fail again, which means further requests do not prolong the wait.
        float const fSince = Now() - pxRecord->m_fLastFailure;
        if (fSince >= 0.0f && fSince < Tolva_CommandConsole_Remote::kfLOCKOUT_TIME)
            return true;
        pxRecord->m_uFailures = 0;   // served its time (or the clock went back)
        return false;
    }

    // Called for a wrong proof only. Denied nonce requests are not counted.
    void RecordFailure(unsigned int uConnection)
    {
        FailureRecord* pxRecord = FindFailures(uConnection);
        if (!pxRecord)
        {
            // A free slot, else the one whose last failure is oldest.
            pxRecord = &g_axFailures[0];
            for (FailureRecord& xRecord : g_axFailures)
            {
                if (!xRecord.m_uFailures)
                {
                    pxRecord = &xRecord;
                    break;
                }
                // Reached only while no free slot has been seen. A free slot found later in the
                // array still wins over the oldest one.
                if (xRecord.m_fLastFailure < pxRecord->m_fLastFailure)
                    pxRecord = &xRecord;
            }
            *pxRecord = FailureRecord{uConnection, 0, 0.0f};
        }
        ++pxRecord->m_uFailures;
        pxRecord->m_fLastFailure = Now();
    }

    // A correct proof wipes the count, so only failures in a row lead to a lockout.
    void ClearFailures(unsigned int uConnection)
    {
        if (FailureRecord* pxRecord = FindFailures(uConnection))
            pxRecord->m_uFailures = 0;
    }

    // Drops the state of both roles, client and host, but leaves the password and the link alone.
    void ClearRequests()
    {
        g_xPendingCmd.m_awcLine[0] = 0;
        g_xPendingCmd.m_fSentTime = 0.0f;
        g_xNonceRecordList.Clear();
        for (FailureRecord& xRecord : g_axFailures)
            xRecord = FailureRecord{0, 0, 0.0f};
    }

    // Output function while a remote line runs on the host: every line goes
    // to the requesting connection and is printed here too.
    void SendExecCmdResultMsg(wchar_t const* wszText)
    {
        if (g_pxLink)
        {
            unsigned char acPayload[4 * kuOutputLineSize];
            unsigned short const uSize = WriteWideText(acPayload, wszText, kuOutputLineSize - 1);
            g_pxLink->SendToClient(g_xPlayerIDForCmdResultMsgs, Tolva_CommandConsole_Remote::eMSG_OUTPUT_LINE, uSize,
                                   acPayload);
        }
        // The text is passed as an argument and not as the format, so a percent sign in a
        // command's output is printed as it is.
        Tolva_CommandConsole::Printf(L"[R] %s", wszText);
    }

    void SendAccessDeniedMsg(unsigned int uConnection)
    {
        g_xPlayerIDForCmdResultMsgs = uConnection;
        SendExecCmdResultMsg(L"RCon: Access Denied");
        unsigned int uLocal = 0;
        // The id is compared only after GetLocalPlayer has answered true, so the initial 0 is not
        // mistaken for connection 0.
        if (g_pxLink && g_pxLink->GetLocalPlayer(uLocal) && uLocal == uConnection)
        {
            wchar_t const* wszName = g_pxLink->GetPlayerName(uConnection);
            Tolva_CommandConsole::Printf(L"[R %s] RCon: Access Denied", wszName ? wszName : L"");
        }
    }

    // Host side of the first step. Uses g_pxLink unchecked, as ProcessMessageOnServer has already
    // ruled out null.
    void HandleNonceRequest(unsigned int uConnection)
    {
        Tolva_ListElt<ServerNonceRecord>* pxRecord = FindRecord(uConnection);
        if (!g_wszPassword[0] || IsLockedOut(uConnection))
        {
            // A nonce handed out earlier must not outlive the denial, or it could still be
            // answered with a proof.
            if (pxRecord)
                g_xNonceRecordList.Remove(pxRecord);
            SendAccessDeniedMsg(uConnection);
            return;
        }
        wchar_t const* wszName = g_pxLink->GetPlayerName(uConnection);
        // A connection without a name gets no answer at all, not even a denial. Its client finds
        // out when the pending line times out in Update.
        if (!wszName || !wszName[0])
        {
            if (pxRecord)
                g_xNonceRecordList.Remove(pxRecord);
            return;
        }
        // Noted before a record is added: the 0 in a new record is a placeholder and not an
        // earlier nonce that MakeNonce has to avoid.
        bool const bHadRecord = pxRecord != nullptr;
        if (!pxRecord)
            pxRecord = g_xNonceRecordList.PushBack(ServerNonceRecord{0, uConnection, 0.0f});
        if (!pxRecord)
            return;
        ServerNonceRecord& xRecord = pxRecord->m_xData;
        // Asking again replaces the nonce, so a proof made for the earlier one no longer matches.
        xRecord.m_uNonce = MakeNonce(xRecord.m_uNonce, bHadRecord);
        xRecord.m_fCreationTime = Now();
        unsigned char acPayload[4];
        WriteU32(acPayload, xRecord.m_uNonce);
        g_pxLink->SendToClient(uConnection, Tolva_CommandConsole_Remote::eMSG_NONCE, sizeof acPayload, acPayload);
    }

    // Host side of the second step. The payload is the digest in the first kDIGEST_SIZE bytes,
    // then the line as wide text. No lockout test is needed here, because without a nonce record
    // the message is dropped, and a locked out connection has none.
    void HandleProvedLine(unsigned int uConnection, unsigned short uSize, char const* pData)
    {
        unsigned int const uDigestSize = Tolva_CommandConsole_Remote::kDIGEST_SIZE;
        if (!pData || uSize <= uDigestSize)
            return;
        Tolva_ListElt<ServerNonceRecord>* pxRecord = FindRecord(uConnection);
        if (!pxRecord)
            return;   // no challenge (or it expired): ignored
        unsigned int const uNonce = pxRecord->m_xData.m_uNonce;
        // Removed before anything is verified, so a wrong proof uses up the nonce as well and each
        // new attempt needs a new request. The value was copied out first because the record is
        // gone after this.
        g_xNonceRecordList.Remove(pxRecord);   // each nonce serves one line

        wchar_t const* wszName = g_pxLink->GetPlayerName(uConnection);
        if (!wszName)
            return;
        wchar_t awcLine[kuLineSize];
        ReadWideText(pData + uDigestSize, uSize - uDigestSize, awcLine, kuLineSize);
        unsigned char acDigest[uDigestSize];
        // The digest is worked out again from the host's own password and the received line, so a
        // line altered on the way fails just like a wrong password.
        Tolva_CommandConsole_Remote::ComputeDigest(uNonce, g_wszPassword, awcLine, acDigest);
        // The password may have been cleared since the nonce went out.
        if (!g_wszPassword[0] ||
            !Tolva_Checksum::Compare(acDigest, reinterpret_cast<unsigned char const*>(pData)))
        {
            RecordFailure(uConnection);
            SendAccessDeniedMsg(uConnection);
            return;
        }
        ClearFailures(uConnection);
        wchar_t awcShown[kuLineSize];
        // Only the echo on the host's console uses the masked copy. The digest and Execute work on
        // the line as received.
        Tolva_CommandConsole_Internal::MaskSecretLine(awcLine, awcShown, kuLineSize);
        Tolva_CommandConsole::Printf(L"[R %s] %s", wszName, awcShown);
        // Must be set before Execute, as SendExecCmdResultMsg reads it for every line the command
        // prints.
        g_xPlayerIDForCmdResultMsgs = uConnection;
        Tolva_CommandConsole::Execute(awcLine, nullptr, &SendExecCmdResultMsg, uTOLVA_CONSOLE_CLASS_TYPED);
    }
} // namespace
}

// Stores the pointer and nothing else. The link must stay alive until another one or null is set,
// and requests under way are kept until Reset.
void Tolva_CommandConsole_Remote::SetLink(Link* pxLink)
{
    Tolva_CommandConsole_Remote_Local::g_pxLink = pxLink;
}

Tolva_CommandConsole_Remote::Link* Tolva_CommandConsole_Remote::GetLink()
{
    return Tolva_CommandConsole_Remote_Local::g_pxLink;
}

// Client and host both call this, and the proof holds only if nonce, password and line agree. Null
// texts count as empty. pDigest needs room for kDIGEST_SIZE bytes.
void Tolva_CommandConsole_Remote::ComputeDigest(unsigned int uNonce, wchar_t const* wszPassword, wchar_t const* wszLine,
                                                unsigned char* pDigest)
{
    using namespace Tolva_CommandConsole_Remote_Local;
    wchar_t awcText[kuDigestTextSize];
    // The nonce is printed as a signed number: 4294967295 gives "-1". Both sides must keep to
    // this, or their digests differ.
    unsigned int const uLength = Tolva_PrintfToBfr(awcText, L"%i%s%s", kuDigestTextSize, Tolva_ForceNul::Yes,
                                                   static_cast<int>(uNonce), wszPassword ? wszPassword : L"",
                                                   wszLine ? wszLine : L"");
    unsigned char acBytes[4 * kuDigestTextSize];
    // Characters are widened to four bytes in a fixed order, so the digest does not depend on the
    // size of wchar_t or the machine's byte order. Seven characters make 28 bytes, with no
    // terminator.
    for (unsigned int i = 0; i < uLength; ++i)
        WriteU32(acBytes + 4 * i, static_cast<unsigned int>(awcText[i]));
    Tolva_Checksum::EncodeFromBuffer(acBytes, 4 * uLength, pDigest);
}

// True from the moment RCon sends its request until a nonce is answered, an output line arrives,
// the request times out or the state is cleared.
bool Tolva_CommandConsole_Remote::IsLinePending()
{
    return Tolva_CommandConsole_Remote_Local::g_xPendingCmd.m_awcLine[0] != 0;
}

void Tolva_CommandConsole_Remote::Initialise()
{
    using namespace Tolva_CommandConsole_Remote_Local;
    g_wszPassword[0] = 0;
    ClearRequests();
    Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
    Tolva_CommandConsole::AddCmd(L"RCon", &ConsoleCmd_RemoteCmd);
    Tolva_CommandConsole::AddVar(L"RCon.Password", g_wszPassword, kPASSWORD_SIZE)
        ->SetHelpText("Password of the remote console; the host and its clients must set the same one.");
    if (Tolva_CommandConsole_VarRepository::Var* pxPassword = Tolva_CommandConsole_VarRepository::Find(L"RCon.Password"))
        pxPassword->m_bSecret = true;
}

// Keeps the password, so it need not be set again for the next session.
void Tolva_CommandConsole_Remote::Reset()
{
    Tolva_CommandConsole_Remote_Local::ClearRequests();
}

void Tolva_CommandConsole_Remote::Shutdown()
{
    using namespace Tolva_CommandConsole_Remote_Local;
    ClearRequests();
    // Leave no password behind in memory.
    for (wchar_t& wc : g_wszPassword)
        wc = 0;
}

// Drops requests that have waited too long. The client part and the host part are tested
// separately, so a host that also handles client messages runs both.
void Tolva_CommandConsole_Remote::Update()
{
    using namespace Tolva_CommandConsole_Remote_Local;
    if (!g_pxLink)
        return;
    float const fNow = Now();
    if (g_pxLink->HandlesClientMessages() && g_xPendingCmd.m_awcLine[0])
    {
        // The clock has gone back, so the waiting time is unknown. The line is dropped without a
        // message; keeping it would block RCon until the clock caught up.
        if (fNow < g_xPendingCmd.m_fSentTime)
        {
            g_xPendingCmd.m_awcLine[0] = 0;
        }
        else if (fNow - g_xPendingCmd.m_fSentTime > kfREQUEST_LIFETIME)
        {
            Tolva_CommandConsole::Printf(L"Remote command execution timed out.");
            g_xPendingCmd.m_awcLine[0] = 0;
        }
    }
    if (g_pxLink->IsHost())
    {
        Tolva_ListElt<ServerNonceRecord>* pxElt = g_xNonceRecordList.GetHead();
        while (pxElt)
        {
            // Read before the element may be removed, since its own link cannot be relied on
            // afterwards.
            Tolva_ListElt<ServerNonceRecord>* pxNext = pxElt->m_pNext;
            float const fCreated = pxElt->m_xData.m_fCreationTime;
            // A creation time in the future means the clock went back, and such a nonce would
            // otherwise live too long. One aged exactly kfREQUEST_LIFETIME is still kept.
            if (fCreated > fNow || fNow - fCreated > kfREQUEST_LIFETIME)
                g_xNonceRecordList.Remove(pxElt);
            pxElt = pxNext;
        }
    }
}

// Answers true for help and for a request that was sent, false for each refusal. True does not
// mean that the host has run the line.
bool Tolva_CommandConsole_Remote::ConsoleCmd_RemoteCmd(wchar_t const* wszLine, bool bNoArgument, bool bHelp)
{
    using namespace Tolva_CommandConsole_Remote_Local;
    if (bHelp || bNoArgument)
    {
        Tolva_CommandConsole::Printf(L"Executes the command on the server, provided you have set the");
        Tolva_CommandConsole::Printf(L"RCon.Password variable first.");
        return true;
    }
    if (g_pxLink && g_pxLink->IsHost())
    {
        Tolva_CommandConsole::Printf(L"This command can only be used from a client.");
        return false;
    }
    if (!g_pxLink || !g_pxLink->IsConnected())
    {
        Tolva_CommandConsole::Printf(L"Not connected.");
        return false;
    }
    if (!g_wszPassword[0])
    {
        Tolva_CommandConsole::Printf(L"Need to set RCon.Password first.");
        return false;
    }
    // There is a single pending slot. Overwriting it would make the nonce already asked for serve
    // a different line.
    if (g_xPendingCmd.m_awcLine[0])
    {
        Tolva_CommandConsole::Printf(L"Still executing previous command.");
        return false;
    }
    // The line is stored before the request is sent, because ProcessMessageOnClient ignores a
    // nonce that arrives with nothing pending.
    Tolva_StringUtil::Copy(g_xPendingCmd.m_awcLine, wszLine, kuLineSize);
    g_xPendingCmd.m_fSentTime = Now();
    g_pxLink->SendToHost(eMSG_NONCE_REQUEST, 0, nullptr);
    return true;
}

// Messages with other ids are ignored. A nonce request carries no data, so only the proved line
// has its size and pointer passed on.
void Tolva_CommandConsole_Remote::ProcessMessageOnServer(unsigned int uConnection, unsigned int uMessageID,
                                                         unsigned short uSize, char const* pData)
{
    using namespace Tolva_CommandConsole_Remote_Local;
    if (!g_pxLink)
        return;
    if (uMessageID == eMSG_NONCE_REQUEST)
        HandleNonceRequest(uConnection);
    else if (uMessageID == eMSG_PROVED_LINE)
        HandleProvedLine(uConnection, uSize, pData);
}

void Tolva_CommandConsole_Remote::ProcessMessageOnClient(unsigned int uMessageID, unsigned short uSize,
                                                         char const* pData)
{
    using namespace Tolva_CommandConsole_Remote_Local;
    if (uMessageID == eMSG_NONCE)
    {
        // A nonce is answered only while a line is waiting, so one that was not asked for, or
        // comes after the timeout, draws no proof from this client.
        if (uSize != 4 || !pData || !g_xPendingCmd.m_awcLine[0] || !g_pxLink)
            return;
        unsigned int const uNonce = ReadU32(reinterpret_cast<unsigned char const*>(pData));
        unsigned char acPayload[kDIGEST_SIZE + 4 * kuLineSize];
        ComputeDigest(uNonce, g_wszPassword, g_xPendingCmd.m_awcLine, acPayload);
        // The line goes straight after the digest, where HandleProvedLine looks for it. For "help"
        // it takes 20 bytes, and only those are sent, not the whole buffer.
        unsigned short const uLineSize = WriteWideText(acPayload + kDIGEST_SIZE, g_xPendingCmd.m_awcLine, kuLineSize - 1);
        g_pxLink->SendToHost(eMSG_PROVED_LINE, static_cast<unsigned short>(kDIGEST_SIZE + uLineSize), acPayload);
        // The slot is freed once the proof is out, without waiting for output, so a second nonce
        // cannot send the same line again.
        g_xPendingCmd.m_awcLine[0] = 0;
    }
    else if (uMessageID == eMSG_OUTPUT_LINE)
    {
        if (!pData)
            return;
        wchar_t awcLine[kuOutputLineSize];
        ReadWideText(pData, uSize, awcLine, kuOutputLineSize);
        Tolva_CommandConsole::Printf(L"[R] %s", awcLine);
        // A denied nonce request is answered with an output line instead of a nonce. Clearing the
        // slot here ends that request at once, without the timeout message.
        g_xPendingCmd.m_awcLine[0] = 0;
    }
}

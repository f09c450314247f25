// Tolva_Chat_System: sending text, storing received records, the history
// blob and the "Network.Chat." console names.
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstring>

// ---- sending ------------------------------------------------------------------------------

bool Tolva_Chat_System::StartSend()
{
    // A refusal leaves the send time and the sending flag as they were, so a rejected record
    // neither starts the spacing delay nor locks the buffer.
    if (!s_xOutgoingData.PrepareForSend())
        return false;
    s_uLastOutgoingDataSendTime = Tolva_Timers::GetMilliSecondsSinceStart();
    // From here the outgoing record is locked against new text and clearing until
    // ClearOutgoingData ends the send.
    s_bSendingOutgoingData = true;
    return true;
}

// On a refusal rfWait is the number of seconds left, or -1 when only the unfinished previous send
// is in the way. It is not written when the system is uninitialised or the text is taken. Null
// text counts as empty.
bool Tolva_Chat_System::SendTextOnActiveChannel(wchar_t const* wszText, float& rfWait)
{
    if (!s_bInitialised)
        return false;
    // Unsigned 32-bit subtraction stays right across a wrap: a last send at 0xFFFFFF00 and a
    // present time of 0x100 give 0x200, or 512 ms.
    std::uint32_t const uElapsed = Tolva_Timers::GetMilliSecondsSinceStart() - s_uLastOutgoingDataSendTime;
    if (s_bSendingOutgoingData || uElapsed < kuSendSpacingMs)
    {
        // The spacing is reported first, even if a send is also in progress: 250 ms left gives
        // 0.25.
        rfWait = uElapsed < kuSendSpacingMs ? static_cast<float>(kuSendSpacingMs - uElapsed) / 1000.0f : -1.0f;
        return false;
    }
    unsigned int const uWritten = Tolva_PrintfToBfr(s_xOutgoingData.awcText, L"%s", Tolva_Chat_Text_Data::kuCapacity,
                                                    Tolva_ForceNul::Yes, wszText ? wszText : L"");
    // The length must match the new text before StartSend prepares the record.
    s_xOutgoingData.SetUsedTextLength(uWritten);
    StartSend();
    return true;
}

bool Tolva_Chat_System::SendTextOnChannel(unsigned int uChannel, wchar_t const* wszText, float& rfWait)
{
    // The channel is stored as one bit of a byte, so channel 3 becomes 8 and 7 is the highest that
    // fits. A larger number keeps the previous channel and the text is still offered. The choice
    // persists for later sends, even if this one is refused.
    if (uChannel <= 7)
        s_aucLocalPlayerActiveChannel[TOLVA_CHAT_TYPE_TEXT] = static_cast<std::uint8_t>(1u << uChannel);
    return SendTextOnActiveChannel(wszText, rfWait);
}

bool Tolva_Chat_System::ConsumeMessage() { return s_bInitialised && StartSend(); }

void Tolva_Chat_System::ClearOutgoingTextChatData()
{
    if (!s_bSendingOutgoingData)
        s_xOutgoingData.Clear();
}

// Ends a send. Without one in progress it does nothing, so a second call cannot deliver the same
// message twice.
void Tolva_Chat_System::ClearOutgoingData(bool bDeliverLocally)
{
    if (!s_bSendingOutgoingData)
        return;
    // Delivery comes before the clear because it reads the outgoing record. The sending flag is
    // still set, so a message callback that tries to send is refused and cannot overwrite that
    // record.
    if (bDeliverLocally)
        HandleTextData(&s_xOutgoingData);
    s_xOutgoingData.Clear();
    s_bSendingOutgoingData = false;
}

void Tolva_Chat_System::ConsoleCmd_SendMessageOnActiveChannel(wchar_t const* wszText)
{
    float fWait = 0.0f;
    if (SendTextOnActiveChannel(wszText, fWait))
        return;
    if (fWait > 0.0f)
        Tolva_CommandConsole::Printf("You must wait %.2f more seconds before sending", static_cast<double>(fWait));
    else
        Tolva_CommandConsole::Printf("Still sending previous message");
}

// ---- receiving -----------------------------------------------------------------------------

bool Tolva_Chat_System::HandleData(void const* pData, std::size_t uSize)
{
    Tolva_Chat_Text_Data xRecord;
    // The record is checked against the received byte count here; HandleTextData checks again with
    // -1, having no count. A true result means the bytes were well formed, not that the record was
    // kept.
    if (!Tolva_Chat_Text_Data::ReadFromBytes(pData, uSize, xRecord) || !xRecord.IsValid(static_cast<int>(uSize)))
        return false;
    HandleTextData(&xRecord);
    return true;
}

void Tolva_Chat_System::HandleTextData(Tolva_Chat_Text_Data const* pxRecord)
{
    Tolva_Chat_System* const pxInstance = GetInstance();
    if (!pxRecord || !s_bInitialised || !s_paxIncomingData || !pxInstance || !pxRecord->IsValid(-1))
        return;
    if (!pxInstance->AcceptTextFrom(pxRecord->aucSender))
        return;
    // The sender is checked on a copy first: a record that is not kept
    // leaves the oldest history entry in place.
    Tolva_Chat_Text_Data const xCopy = *pxRecord;
    // A record carrying its own name needs no lobby lookup. For a nameless one the lobby name is
    // only tested, not written into the record.
    if (xCopy.awcSenderName[0] == 0)
    {
        Tolva_Lobby_Player const* const pxPlayer = FindLobbyPlayer(xCopy.aucSender);
        if (!pxPlayer || pxPlayer->GetData().awcName[0] == 0)
            return;
    }
    // The index moves before the write, so it names the newest slot. After kuHistory - 1 it wraps
    // to 0 and the oldest record is overwritten.
    s_uLastHistoryEntry = (s_uLastHistoryEntry + 1) % kuHistory;
    Tolva_Chat_Text_Data& rxSlot = s_paxIncomingData[s_uLastHistoryEntry];
    rxSlot = xCopy;
    if (s_uNumMessages < kuHistory)
        ++s_uNumMessages;
    // The callback can already find this record as message 0, but the blob and the new-text flag
    // are not yet updated.
    if (s_pfnProjectTextMessageCallback)
        s_pfnProjectTextMessageCallback(rxSlot);
    RefreshTextBlob();
    s_bNewTextAvailable = true;
}

Tolva_Chat_Text_Data const* Tolva_Chat_System::GetMessage(unsigned int uIndex)
{
    if (uIndex >= kuHistory || !s_bInitialised || !s_paxIncomingData)
        return nullptr;
    // Adding kuHistory first keeps the unsigned subtraction from going below zero: with the newest
    // in slot 2, index 3 gives slot kuHistory - 1. The index is not compared with s_uNumMessages;
    // IsValid rejects unfilled slots.
    Tolva_Chat_Text_Data const& rxRecord = s_paxIncomingData[(s_uLastHistoryEntry + kuHistory - uIndex) % kuHistory];
    return rxRecord.IsValid(-1) ? &rxRecord : nullptr;
}

wchar_t const* Tolva_Chat_System::FindMessageSender(unsigned char const (&aucID)[16])
{
    Tolva_Lobby_Player const* const pxPlayer = FindLobbyPlayer(aucID);
    return pxPlayer ? pxPlayer->GetData().awcName : nullptr;
}

void Tolva_Chat_System::RefreshTextBlob()
{
    unsigned int uWritten = 0;
    unsigned int const uCount = s_uNumMessages > 1 ? s_uNumMessages : 1u;
    // Runs from oldest to newest: three messages give u = 2, 1, 0. With no messages it tries index
    // 0 once, finds nothing and leaves the blob empty. The loop needs room for at least one
    // character and the terminator.
    for (unsigned int u = uCount; u-- > 0 && uWritten + 1 < kuBlobCharacters;)
    {
        Tolva_Chat_Text_Data const* const pxRecord = GetMessage(u);
        if (!pxRecord)
            break;
        unsigned int const uRoom = kuBlobCharacters - uWritten;
        wchar_t* const pwcAt = s_awcIncomingTextBlob + uWritten;
        if (s_pfnProjectTextFormatCallback)
        {
            // A null from the project's formatter skips that record. Its text goes in unchanged,
            // so it must supply its own line break.
            if (wchar_t const* const wszText = s_pfnProjectTextFormatCallback(*pxRecord))
                uWritten += Tolva_PrintfToBfr(pwcAt, L"%s", uRoom, Tolva_ForceNul::Yes, wszText);
        }
        else
        {
            wchar_t const* const wszName = pxRecord->GetSenderName();
            uWritten += Tolva_PrintfToBfr(pwcAt, L"%s: %s\n", uRoom, Tolva_ForceNul::Yes, wszName ? wszName : L"", pxRecord->awcText);
        }
    }
    // Terminates the blob even when nothing was written, which clears the old text. The clamp
    // keeps the terminator inside the array.
    s_awcIncomingTextBlob[uWritten < kuBlobCharacters ? uWritten : kuBlobCharacters - 1] = 0;
}

void Tolva_Chat_System::Test_Reset()
{
    s_bInitialised = false;
    s_pxLobby = nullptr;
    // Deleting null is harmless, so a repeated reset works. The pointer is then nulled because
    // HandleTextData and GetMessage test it.
    delete[] s_paxIncomingData;
    s_paxIncomingData = nullptr;
    s_uLastHistoryEntry = 0;
    s_uNumMessages = 0;
    s_bNewTextAvailable = false;
    s_xOutgoingData = Tolva_Chat_Text_Data();
    s_bSendingOutgoingData = false;
    s_uLastOutgoingDataSendTime = 0;
    s_awcIncomingTextBlob[0] = 0;
    s_xLocalPlayerData = LocalPlayerData();
    s_aucLocalPlayerActiveChannel[0] = s_aucLocalPlayerActiveChannel[1] = 0;
    s_uLocalPlayerMuteFlagsBitIndex = kuNoMuteBit;
    s_pfnProjectTextMessageCallback = nullptr;
    s_pfnProjectTextFormatCallback = nullptr;
    Tolva_Chat_Text_Data::SetMagicNumber(0);
}

// The "Network.Chat." commands and variables.
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <cstring>

// Each console name maps to one static handler here, and Add registers them all. Handlers share a
// shape: with a help flag set they return before acting on the chat system, otherwise they call it
// and print the answer. The returned bool reports whether the command had something to work on, so
// a query that prints 0 still returns true.
struct Tolva_Chat_System_Console
{
    using System = Tolva_Chat_System;

    // Returns true for either value, so a caller can hand the result straight back and an answer
    // of 0 does not read as a failed command.
    static bool PrintFlag(bool bValue)
    {
        Tolva_CommandConsole::Printf(L"%s", bValue ? L"1" : L"0");
        return true;
    }
    static bool IsLocalPlayerTalking(bool bHelp)
    {
        if (bHelp)
            return true;
        System* const pxInstance = System::GetInstance();
        Tolva_NetPlayerID const* const pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID();
        // Zeroed because the copy below is skipped without a local ID. The test order further down
        // then keeps this blank ID from being looked up.
        unsigned char aucID[16] = {};
        if (pxLocal)
            std::memcpy(aucID, pxLocal->aucBytes, sizeof(aucID));
        return PrintFlag(pxInstance && pxLocal && pxInstance->IsPlayerTalking(aucID));
    }
    static bool IsLocalMicAttached(bool bHelp)
    {
        if (bHelp)
            return true;
        System* const pxInstance = System::GetInstance();
        return PrintFlag(pxInstance && pxInstance->IsLocalMicAttached());
    }
    // bHelp is tested first and wins when both flags are set: it prints the usage and the current
    // value for uType, while bHelp2 prints the usage alone. The plain call prints just the number.
    static bool GetLocalActiveChannel(unsigned int uType, bool bHelp, bool bHelp2)
    {
        wchar_t const* const wszHelp =
            L"Gets the local player's active (i.e. outgoing) channel for chat. Argument must be supplied: 0 = Voice, 1 = Text.";
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"%s", wszHelp);
            // The lookup is made only for types 0 and 1, here and in the plain branch below. Type
            // 2, for example, takes the invalid message instead.
            if (uType <= 1)
                Tolva_CommandConsole::Printf(L"Channel for %s is %d", uType == 0 ? L"Voice" : L"Text",
                                             static_cast<int>(System::GetLocalPlayersActiveChannelFlag(uType)));
            else
                Tolva_CommandConsole::Printf(L"Channel type %d is invalid - must be 0 (Voice) or 1 (Text).", static_cast<int>(uType));
            return true;
        }
        if (bHelp2)
        {
            Tolva_CommandConsole::Printf(L"%s", wszHelp);
            return true;
        }
        if (uType <= 1)
            Tolva_CommandConsole::Printf(L"%d", static_cast<int>(System::GetLocalPlayersActiveChannelFlag(uType)));
        return true;
    }
    // uIndex counts back from the newest record, so 0 is the latest. Without a valid record there
    // it prints an empty line and returns false.
    static bool GetMessageText(unsigned int uIndex, bool bHelp, bool bHelp2)
    {
        if (bHelp || bHelp2)
            return true;
        Tolva_Chat_Text_Data const* const pxRecord = System::GetMessage(uIndex);
        // The text is passed as an argument, not as the format, so a percent sign typed by a
        // player prints literally.
        Tolva_CommandConsole::Printf(L"%s", pxRecord ? pxRecord->awcText : L"");
        return pxRecord != nullptr;
    }
    static bool GetMessageSender(unsigned int uIndex, bool bHelp, bool bHelp2)
    {
        if (bHelp || bHelp2)
            return true;
        Tolva_Chat_Text_Data const* const pxRecord = System::GetMessage(uIndex);
        wchar_t const* const wszName = pxRecord ? pxRecord->GetSenderName() : nullptr;
        // A record can exist without a name to show. That prints an empty string yet returns true,
        // since the result depends on the record alone.
        Tolva_CommandConsole::Printf(L"%s", wszName ? wszName : L"");
        return pxRecord != nullptr;
    }
    static bool GetTextBlob(bool bHelp)
    {
        if (bHelp)
            return true;
        // With no history this returns false and prints nothing, unlike the per-message queries,
        // which print an empty string first.
        if (System::GetNumMessages() == 0)
            return false;
        Tolva_CommandConsole::Printf(L"%s", System::GetTextBlob());
        return true;
    }
    static bool ConsumeMessage(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Sends the message in the outgoing buffer (if it is not empty)");
            return true;
        }
        System::ConsumeMessage();
        return true;
    }
    static bool ClearMessage(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Clears the message from the outgoing buffer (if it is not being sent)");
            return true;
        }
        // Has no effect while s_bSendingOutgoingData is set, and the command still returns true.
        System::ClearOutgoingTextChatData();
        return true;
    }
    // The help flag short-circuits the test, so asking for help prints no flag.
    static bool IsNewTextAvailable(bool bHelp) { return bHelp || PrintFlag(System::IsNewTextAvailable()); }
    static bool ClearNewTextAvailable(bool bHelp)
    {
        // HandleTextData raises the flag again with the next record it stores.
        if (!bHelp)
            System::ClearNewTextAvailable();
        return true;
    }

    static void Add()
    {
        // Must stay a named local: it lives until Add returns, so every registration below happens
        // within its scope.
        Tolva_CommandConsole_Restrictions xScope(4);
        Tolva_CommandConsole::AddVar(L"Network.Chat.IsAvailable", &System::s_bInitialised);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.IsLocalPlayerTalking", &IsLocalPlayerTalking);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.IsLocalMicAttached", &IsLocalMicAttached);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.GetLocalActiveChannel", &GetLocalActiveChannel);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.GetMessageText", &GetMessageText);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.GetMessageSender", &GetMessageSender);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.GetTextBlob", &GetTextBlob);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.ConsumeMessage", &ConsumeMessage);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.ClearMessage", &ClearMessage);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.IsNewTextAvailable", &IsNewTextAvailable);
        Tolva_CommandConsole::AddCmd(L"Network.Chat.ClearNewTextAvailable", &ClearNewTextAvailable);
        // The console gets the outgoing buffer itself with its capacity, so text set through this
        // variable is what ConsumeMessage later sends.
        Tolva_CommandConsole::AddVar(L"Network.Chat.OutgoingMessage", System::s_xOutgoingData.awcText, Tolva_Chat_Text_Data::kuCapacity);
        // Read-only because StartSend and ClearOutgoingData own this flag. A write from the
        // console would unlock the buffer in the middle of a send.
        Tolva_CommandConsole::AddVar(L"Network.Chat.IsSendingMessage", &System::s_bSendingOutgoingData)->m_bReadOnly = true;
    }
};

void Tolva_Chat_System::AddConsoleCmdsAndVars()
{
    // One name stands for the whole set, as Add registers them together. A repeated call therefore
    // adds nothing twice. If this command is renamed, change the string here as well.
    if (Tolva_CommandConsole::CmdExists(L"Network.Chat.GetMessageText"))
        return;
    Tolva_Chat_System_Console::Add();
}

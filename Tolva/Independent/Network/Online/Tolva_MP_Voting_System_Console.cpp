// The "Network.Vote.<category>." command family that menus read votes through.
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_VoteDescriptor_Kick.h"

#include <cwchar>

// Turns console text into queries and actions on the vote of one category. Register binds each
// handler to a category hash, which comes back as the last argument when the command runs; the
// handler then looks the vote up afresh through Find, so no vote pointer is kept between commands.
// Queries print their answer to the console, and a missing vote prints as 0 or an empty time. The
// handlers return true in every case, even for help requests and unusable arguments, so the return
// value says nothing about the outcome.
class Tolva_MP_Voting_Console
{
public:
    using Vote = Tolva_MP_ActiveVote;
    using Command = bool (*)(wchar_t const* wszArgument, bool bNoArgument, bool bHelp, unsigned int uCategory);

    static Vote* Find(unsigned int uCategory) { return Tolva_MP_Voting_System::GetActiveVote(uCategory); }
    static void PrintBool(bool bValue) { Tolva_CommandConsole::Printf(L"%s", bValue ? L"1" : L"0"); }
    // Whole text as an unsigned decimal number.
    static bool ParseNumber(wchar_t const* wszText, unsigned int& ruValue)
    {
        // wcstoul accepts a sign and would turn "-1" into a huge positive number, so text starting
        // with a sign is rejected beforehand.
        if (!wszText || !*wszText || *wszText == L'-' || *wszText == L'+')
            return false;
        wchar_t* pwcEnd = nullptr;
        unsigned long const ulValue = std::wcstoul(wszText, &pwcEnd, 10);
        // The end pointer must stand on the terminator, so "12a" fails at the a. The range test
        // matters where unsigned long has 64 bits: there 4294967296 is refused instead of being
        // cut to 0.
        if (!pwcEnd || *pwcEnd || ulValue > 0xFFFFFFFFul)
            return false;
        // Written on success only; on failure the caller's value stays as it was.
        ruValue = static_cast<unsigned int>(ulValue);
        return true;
    }
    // Null text gives 0, so handlers can pass their argument on unchecked.
    static unsigned int Hash(wchar_t const* wszText) { return wszText ? Tolva_GetHashID(wszText) : 0; }
    static bool Visible(Vote const* pxVote) { return pxVote && pxVote->GetDescriptor() && !pxVote->GetDescriptor()->IsHidden(); }
    static bool Finished(Vote const* pxVote) { return pxVote && pxVote->GetStatus() == TOLVA_MP_VOTE_STATUS_FINISHED; }

    static bool Cast(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        unsigned int uValue = 0;
        // Text that is not a number casts nothing, instead of counting as answer 0.
        if (!bHelp && ParseNumber(wszArg, uValue))
            Tolva_MP_Voting_System::CastVote(uCategory, uValue);
        return true;
    }
    static bool CastString(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        if (!bHelp)
            Tolva_MP_Voting_System::CastVote(uCategory, Hash(wszArg));
        return true;
    }
    static bool IsVoteCategoryActive(wchar_t const*, bool, bool bHelp, unsigned int uCategory)
    {
        if (!bHelp)
            PrintBool(Visible(Find(uCategory)));
        return true;
    }
    static bool IsVoteTypeActive(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        // A hidden vote prints 0 here even if the type matches. The && also shields the pointer,
        // as Visible is false for null.
        if (!bHelp)
            PrintBool(Visible(pxVote) && pxVote->GetDescriptorType() == Hash(wszArg));
        return true;
    }
    static bool IsType(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        // Differs from IsVoteTypeActive in that hidden votes match as well.
        if (!bHelp)
            PrintBool(pxVote && pxVote->GetDescriptor() && pxVote->GetDescriptorType() == Hash(wszArg));
        return true;
    }
    static bool IsVoteFinished(wchar_t const*, bool, bool bHelp, unsigned int uCategory)
    {
        if (!bHelp)
            PrintBool(Finished(Find(uCategory)));
        return true;
    }
    static bool IsVoteResult(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        unsigned int uValue = 0;
        // The order counts: Finished rules out a null vote and a result that is not final, and
        // ParseNumber must fill uValue before the comparison reads it.
        if (!bHelp)
            PrintBool(Finished(pxVote) && ParseNumber(wszArg, uValue) && pxVote->GetVoteResult() == uValue);
        return true;
    }
    static bool IsVoteResultHash(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        if (!bHelp)
            PrintBool(Finished(pxVote) && pxVote->GetVoteResult() == Hash(wszArg));
        return true;
    }
    static bool IsClientVote(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        unsigned int uValue = 0;
        // HasVoted comes first, so the stored answer is not compared before the local player has
        // cast one.
        if (!bHelp)
            PrintBool(pxVote && pxVote->HasVoted() && ParseNumber(wszArg, uValue) && pxVote->GetClientVote() == uValue);
        return true;
    }
    static bool IsClientVoteHash(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        if (!bHelp)
            PrintBool(pxVote && pxVote->HasVoted() && pxVote->GetClientVote() == Hash(wszArg));
        return true;
    }
    static bool HasLocalPlayerVoted(wchar_t const*, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        if (!bHelp)
            PrintBool(pxVote && pxVote->HasVoted());
        return true;
    }
    static bool PrintTimeRemaining(wchar_t const*, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        if (bHelp)
            return true;
        // Fractions of a second are cut off: 95.7 seconds becomes 95 and prints as 01:35. Without
        // a vote the text is 00:00.
        int const iSeconds = pxVote ? static_cast<int>(pxVote->GetTimeRemaining()) : 0;
        Tolva_CommandConsole::Printf(L"%02d:%02d", iSeconds / 60, iSeconds % 60);
        return true;
    }
    static bool PrintTimeRemainingNormalised(wchar_t const*, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        if (!bHelp)
            Tolva_CommandConsole::Printf(L"%.2f", static_cast<double>(pxVote ? pxVote->GetTimeRemainingNormalised() : 0.0f));
        return true;
    }
    static bool GetVoteTally(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        unsigned int uValue = 0;
        if (!bHelp)
            Tolva_CommandConsole::Printf(
                L"%d", pxVote && ParseNumber(wszArg, uValue) ? static_cast<int>(pxVote->GetCurrentVoteTally(uValue)) : 0);
        return true;
    }
    static bool GetVoteHashTally(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        Vote const* const pxVote = Find(uCategory);
        // Counts answers given as text, which CastString stores under the same hash.
        if (!bHelp)
            Tolva_CommandConsole::Printf(L"%d", pxVote ? static_cast<int>(pxVote->GetCurrentVoteTally(Hash(wszArg))) : 0);
        return true;
    }
    static bool Cancel(wchar_t const*, bool, bool bHelp, unsigned int uCategory)
    {
        if (bHelp)
            return true;
        // CancelVote on a client would remove the local copy while the vote went on elsewhere, so
        // other machines get a message instead.
        if (Tolva_MP_Voting_System::GetLink().pfnIsHost && Tolva_MP_Voting_System::GetLink().pfnIsHost())
            Tolva_MP_Voting_System::CancelVote(uCategory);
        else
            Tolva_CommandConsole::Printf(L"Only the host may cancel votes");
        return true;
    }
    // Prints the share of the revote wait still left, from 1 down to 0, not a number of seconds.
    // The argument is the vote type's name, which together with the category finds the stamp.
    static bool GetTimeUntilNextVoteParametric(wchar_t const* wszArg, bool, bool bHelp, unsigned int uCategory)
    {
        if (bHelp)
            return true;
        Tolva_MP_Voting_System::VoteCallTimeStamp const* const pxStamp =
            Tolva_MP_Voting_System::FindStamp(uCategory, Hash(wszArg));
        if (!pxStamp)
        {
            Tolva_CommandConsole::Printf(L"0.0");
            return true;
        }
        // Converted to double before subtracting, so a difference cannot wrap around as unsigned
        // values would.
        double const dSpan = static_cast<double>(pxStamp->uNextAllowedMs) - pxStamp->uCallTimeMs;
        double const dPassed = static_cast<double>(Tolva_Timers::GetMilliSecondsSinceStart()) - pxStamp->uCallTimeMs;
        // A stamp without revote time is over at once (no division by zero).
        double dX = dSpan > 0.0 ? dPassed / dSpan : 1.0;
        dX = dX < 0.0 ? 0.0 : dX;
        // For a call at 10000 with the next allowed at 40000, a query at 25000 has dX = 15000 /
        // 30000 = 0.5 and prints 0.50. Once the wait is over it prints 0.00.
        Tolva_CommandConsole::Printf(L"%.2f", dX < 1.0 ? 1.0 - dX : 0.0);
        return true;
    }

    static void Register(wchar_t const* wszCategory)
    {
        struct Entry
        {
            wchar_t const* wszName;
            Command pfn;
        };
        static constexpr Entry kaxFamily[] = {
            {L"Cast", &Cast},
            {L"CastString", &CastString},
            {L"IsVoteCategoryActive", &IsVoteCategoryActive},
            {L"IsVoteTypeActive", &IsVoteTypeActive},
            {L"IsType", &IsType},
            {L"IsVoteFinished", &IsVoteFinished},
            {L"IsVoteResult", &IsVoteResult},
            {L"IsVoteResultHash", &IsVoteResultHash},
            {L"IsClientVote", &IsClientVote},
            {L"IsClientVoteHash", &IsClientVoteHash},
            {L"HasLocalPlayerVoted", &HasLocalPlayerVoted},
            {L"PrintTimeRemaining", &PrintTimeRemaining},
            {L"PrintTimeRemainingNormalised", &PrintTimeRemainingNormalised},
            {L"GetVoteTally", &GetVoteTally},
            {L"GetVoteHashTally", &GetVoteHashTally},
            {L"Cancel", &Cancel},
            {L"GetTimeUntilNextVoteParametric", &GetTimeUntilNextVoteParametric},
        };
        // Commands find votes by this hash, so a descriptor's GetCategory must return the hash of
        // the same text for them to reach its vote.
        unsigned int const uCategory = Hash(wszCategory);
        for (Entry const& rxEntry : kaxFamily)
        {
            wchar_t awcName[128] = {};
            // The category "Lobby" and the entry "Cast" give Network.Vote.Lobby.Cast.
            std::swprintf(awcName, 128, L"Network.Vote.%ls.%ls", wszCategory, rxEntry.wszName);
            // Commands that exist already are skipped one by one, so registering a category again
            // adds just those it lacks.
            if (Tolva_CommandConsole::CmdExists(awcName))
                continue;
            Tolva_CommandConsole::AddCmd(
                awcName, Tolva_Callback_UserData<bool, unsigned int, wchar_t const*, bool, bool>(rxEntry.pfn, uCategory));
        }
    }
};

void Tolva_MP_Voting_System::AddConsoleCmdsAndVarsForCategory(wchar_t const* wszCategory)
{
    // An empty category would produce names with two dots in a row, so null and empty text
    // register nothing.
    if (wszCategory && *wszCategory)
        Tolva_MP_Voting_Console::Register(wszCategory);
}

void Tolva_MP_Voting_System::AddConsoleCmdsAndVars()
{
    AddConsoleCmdsAndVarsForCategory(L"Lobby");
    // The kick command is not part of the family table, so it needs its own test against being
    // added twice.
    if (!Tolva_CommandConsole::CmdExists(L"Network.Vote.Lobby.Kick"))
        Tolva_MP_VoteDescriptor_Kick::AddConsoleCmdsAndVars();
}

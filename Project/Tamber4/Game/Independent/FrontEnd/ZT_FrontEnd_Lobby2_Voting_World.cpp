// The map vote on the online voting system: the descriptor's class-factory
// entry, the default answers of ZT_FrontEnd_Lobby2_Voting_Neighbours (the
// voting system, the game's lobby logic and the levels) and the lobby
// page's "Network.Vote.Map." names.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"

#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cwchar>
#include <cwctype>

// The compile-time check ties kuCategory to the hash of the text "Map". AddMapVoteCmds spells that
// same text out when it registers names, so changing the constant alone stops the build here.
static_assert(Tolva_GetHashID("Map") == ZT_MP_Vote_Descriptor_Map::kuCategory);

// This object is not used by name again: constructing it during static initialisation, with the
// factory and the class hash, is its whole effect.
static Tolva_AbstractClassFactory_CreationFunctor<ZT_MP_Vote_Descriptor_Map, Tolva_MP_VoteDescriptor>
    s_xZT_MP_Vote_Descriptor_MapFunctor(Tolva_MP_VoteDescriptor::GetClassFactory(), ZT_MP_Vote_Descriptor_Map::kuClassHash);

// The category alone does not prove the descriptor's type, so the class hash is matched before the
// static_cast. A missing vote, a missing descriptor and a descriptor of another class all give
// null.
ZT_MP_Vote_Descriptor_Map const* ZT_FrontEnd_Lobby2_Voting_Neighbours::GetActiveMapVote() const
{
    Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(ZT_MP_Vote_Descriptor_Map::kuCategory);
    Tolva_MP_VoteDescriptor const* const pxDescriptor = pxVote ? pxVote->GetDescriptor() : nullptr;
    return pxDescriptor && pxDescriptor->MatchClassHash(ZT_MP_Vote_Descriptor_Map::kuClassHash)
               ? static_cast<ZT_MP_Vote_Descriptor_Map const*>(pxDescriptor)
               : nullptr;
}

// Only the vote is looked up here, not the descriptor's class. 0 stands for no active vote.
unsigned int ZT_FrontEnd_Lobby2_Voting_Neighbours::GetActiveMapVoteResult() const
{
    Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(ZT_MP_Vote_Descriptor_Map::kuCategory);
    return pxVote ? pxVote->GetVoteResult() : 0u;
}

void ZT_FrontEnd_Lobby2_Voting_Neighbours::CallVote(ZT_MP_Vote_Descriptor_Map const& rxVote)
{
    // The voting system holds the copy by reference count and frees it.
    Tolva_MP_Voting_System::CallVote(new ZT_MP_Vote_Descriptor_Map(rxVote));
}

void ZT_FrontEnd_Lobby2_Voting_Neighbours::CancelMapVote() { Tolva_MP_Voting_System::CancelVote(ZT_MP_Vote_Descriptor_Map::kuCategory); }

void ZT_FrontEnd_Lobby2_Voting_Neighbours::RequestMap(unsigned int uMap) { ZT_Lobby_System::RequestMap(uMap); }

// The lobby pointer is tested first, so the state is asked for only while a lobby exists.
bool ZT_FrontEnd_Lobby2_Voting_Neighbours::IsLobbyInPreGame() const
{
    return Tolva_Lobby_System::GetLobby() && Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PREGAME;
}

void ZT_FrontEnd_Lobby2_Voting_Neighbours::OnMapVoteStarted()
{
    ZT_Lobby_System::ClearTimers();
    ZT_Lobby_System::RequestAttributesUpdate();
}

wchar_t const* ZT_FrontEnd_Lobby2_Voting_Neighbours::GetLevelName(unsigned int uLevel) const
{
    return ZT_Levels_BP_Wrapper(uLevel).GetLocalisedStringName();
}

bool ZT_FrontEnd_Lobby2_Voting_Neighbours::ShowLevelImage(unsigned int uLevel)
{
    // A negative index means the level has no picture. Index 0 is a real texture and is shown.
    int const iTexture = ZT_Levels_BP_Wrapper(uLevel).GetMissionImage1Index();
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

// ---- Console ------------------------------------------------------------------------------

namespace ZT_FrontEnd_Lobby2_Voting_World_Local
{
namespace
{
ZT_FrontEnd_Lobby2_Voting_Neighbours& MapVoteWorld() { return ZT_FrontEnd_Lobby2_Voting_Neighbours::Get(); }

// The level of candidate uCandidate (1 to 3) of the active map vote; 0 without one.
unsigned int MapVoteCandidate(unsigned int uCandidate)
{
    ZT_MP_Vote_Descriptor_Map const* const pxVote = MapVoteWorld().GetActiveMapVote();
    // Candidates count from 1 and options from 0, so candidate 3 reads option 2. Candidate 0 would
    // wrap to a huge unsigned index, so callers must stay within 1 to 3.
    return pxVote ? pxVote->GetMapOption(uCandidate - 1) : 0u;
}

// The candidate is a template argument because the registered callback takes only the help flag;
// each instantiation is a separate function that carries its own number. False means no vote, an
// empty option or a level without a picture.
template <unsigned int CANDIDATE>
bool MapVotePopulateImage(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uLevel = MapVoteCandidate(CANDIDATE);
    return uLevel != 0 && MapVoteWorld().ShowLevelImage(uLevel);
}

// Unlike the image callback this one succeeds even without a vote: it prints an empty text, so the
// reader still gets an answer.
template <unsigned int CANDIDATE>
bool MapVotePopulateName(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uLevel = MapVoteCandidate(CANDIDATE);
    wchar_t const* const wszName = uLevel != 0 ? MapVoteWorld().GetLevelName(uLevel) : nullptr;
    Tolva_CommandConsole::PrintRaw(wszName ? wszName : L"");
    return true;
}

// "1" when the text names candidate 1 to 3 of the active vote and that
// candidate is the vote's current result.
bool MapVoteIsResultIndex(wchar_t const* wszText, bool, bool bHelp)
{
    if (bHelp)
        return true;
    unsigned long ulCandidate = 0;
    // wcstoul would accept leading spaces and a sign, so the first character must already be a
    // digit: " 2" and "-1" are refused here.
    bool bNumber = wszText && std::iswdigit(static_cast<wint_t>(*wszText));
    if (bNumber)
    {
        wchar_t* pwcEnd = nullptr;
        ulCandidate = std::wcstoul(wszText, &pwcEnd, 10);
        // The number has to use up the whole text. "2" ends on the terminator and passes, while
        // "2x" stops at the x and prints 0.
        bNumber = pwcEnd && *pwcEnd == 0;
    }
    ZT_MP_Vote_Descriptor_Map const* const pxVote = MapVoteWorld().GetActiveMapVote();
    // The range is tested before 1 is subtracted, so "0" cannot wrap. For "2", option 1 is
    // compared with the vote's result; if two options held the same level, both would print 1.
    bool const bResult = bNumber && ulCandidate >= 1 && ulCandidate <= ZT_MP_Vote_Descriptor_Map::kuCandidates && pxVote &&
                         pxVote->GetMapOption(static_cast<unsigned int>(ulCandidate) - 1) == MapVoteWorld().GetActiveMapVoteResult();
    Tolva_CommandConsole::Printf("%d", bResult ? 1 : 0);
    return true;
}

void AddMapVoteName(wchar_t const* wszFormat, wchar_t const* wszWord, unsigned int uCandidate, bool (*pfnCallback)(bool))
{
    wchar_t awcName[128] = {};
    std::swprintf(awcName, 128, wszFormat, L"Map", wszWord, uCandidate);
    Tolva_CommandConsole::AddCmd(awcName, pfnCallback);
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_Voting_World_Local

void ZT_FrontEnd_Lobby2_Voting::AddMapVoteCmds()
{
    using namespace ZT_FrontEnd_Lobby2_Voting_World_Local;
    // The object lives until the function returns, so each name below is added while it exists.
    Tolva_CommandConsole_Restrictions xRestrictions(4);
    Tolva_MP_Voting_System::AddConsoleCmdsAndVarsForCategory(L"Map");
    // With the word PopulateImage and candidate 1 this gives "Network.Vote.Map.PopulateImage1", 31
    // characters and well inside the 128 of the buffer.
    wchar_t const* const wszCandidate = L"Network.Vote.%ls.%ls%u";
    AddMapVoteName(wszCandidate, L"PopulateImage", 1, &MapVotePopulateImage<1>);
    AddMapVoteName(wszCandidate, L"PopulateImage", 2, &MapVotePopulateImage<2>);
    AddMapVoteName(wszCandidate, L"PopulateImage", 3, &MapVotePopulateImage<3>);
    AddMapVoteName(wszCandidate, L"PopulateName", 1, &MapVotePopulateName<1>);
    AddMapVoteName(wszCandidate, L"PopulateName", 2, &MapVotePopulateName<2>);
    AddMapVoteName(wszCandidate, L"PopulateName", 3, &MapVotePopulateName<3>);
    wchar_t awcResult[128] = {};
    // This name has no number at its end, since the candidate arrives as the command's text
    // argument.
    std::swprintf(awcResult, 128, L"Network.Vote.%ls.%ls", L"Map", L"IsResultIndex");
    Tolva_CommandConsole::AddCmd(awcResult, &MapVoteIsResultIndex);
}

// Seeds of the vote_messages harness (part of tolva_fuzz_seeds): a kick call
// from its own player's connection, the host's opening, answers, a result
// and a cancel, each of its exact length, and a few of the wrong length.
#include "Tolva/Independent/Network/Online/Tolva_MP_VoteDescriptor_Kick.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_VoteMessages_Local
{
namespace
{
constexpr char kszHarness[] = "vote_messages";

// Side, message (17 + value), connection, then the payload.
Bytes Message(bool bHost, unsigned char ucID, unsigned char ucConnection, Bytes const& xPayload)
{
    Bytes xBytes{static_cast<unsigned char>(bHost ? 1 : 0), static_cast<unsigned char>(ucID - 17), ucConnection};
    xBytes.insert(xBytes.end(), xPayload.begin(), xPayload.end());
    return xBytes;
}
Bytes Word(unsigned int uValue)
{
    Bytes xBytes(4);
    std::memcpy(xBytes.data(), &uValue, 4);
    return xBytes;
}
Bytes KickCall(unsigned char ucCaller, unsigned char ucVoteID)
{
    Tolva_CallVote_Msg xMsg;
    xMsg.uClassHash = Tolva_MP_VoteDescriptor_Kick::kuClassHash;
    xMsg.aucCallerID[0] = ucCaller;
    unsigned int const uTarget = Tolva_MP_VoteDescriptor_Kick::HashPlayerName(L"P3", 256);
    std::memcpy(xMsg.aucPayload, &uTarget, 4);
    xMsg.ucVoteID = ucVoteID;
    unsigned char aucBytes[Tolva_CallVote_Msg::kuBytes];
    xMsg.Write(aucBytes);
    return Bytes(aucBytes, aucBytes + sizeof aucBytes);
}
} // namespace
} // namespace Tolva_FuzzSeeds_VoteMessages_Local

void VoteMessages()
{
    using namespace Tolva_FuzzSeeds_VoteMessages_Local;
    Put(kszHarness, "seed_call_kick", Message(true, 17, 2, KickCall(2, 0)));
    Put(kszHarness, "seed_call_in_another_name", Message(true, 17, 2, KickCall(4, 0)));
    Put(kszHarness, "seed_refused", Message(false, 18, 0, {}));
    Put(kszHarness, "seed_vote_opened", Message(false, 19, 0, KickCall(2, 9)));
    Bytes xAnswer = Word(kuTolva_MP_Vote_Yes);
    xAnswer.push_back(9);
    Put(kszHarness, "seed_answer", Message(true, 20, 1, xAnswer));
    Bytes xRecorded = xAnswer;
    Bytes const xVoter = Word(4);
    xRecorded.insert(xRecorded.end(), xVoter.begin(), xVoter.end());
    Put(kszHarness, "seed_answer_recorded", Message(false, 21, 0, xRecorded));
    Put(kszHarness, "seed_result", Message(false, 22, 0, xAnswer));
    Put(kszHarness, "seed_cancelled", Message(false, 23, 0, Word(Tolva_MP_VoteDescriptor_Kick::kuCategory)));
    Put(kszHarness, "seed_call_short", Message(true, 17, 2, Bytes(36, 0)));
    Put(kszHarness, "seed_answer_long", Message(true, 20, 1, xRecorded));
}
} // namespace Tolva_FuzzSeeds

// The game statistics' messages: the bytes are a run of messages, each a
// byte choosing the identifier (0 allow attack scores 0x803F, 1 award XP
// 0x8046, 2 a distraction 0x810D, 3 scoreboard XP 0x815C, 4 an assist
// 0x8108, 5 an attack score 0x80D8, 6-8 a wave challenge's begin, clear and
// end 0x803C-0x803E, 9 a shooting-range session 0x807A; the byte is taken
// modulo 10), a byte of
// payload size and the payload (cut to what is left), sent as the local
// player, handed to ZT_StatTracker::HandleMessage over a store holding XP
// and RANK and a rank blueprint. Every payload must be taken or refused
// without harm, and the XP total never passes the cap.
// Seeds: each message whole, cut, an award of 0xFFFFFFFF, a run of awards,
// an assist for another player and one cut, an attack score's kill and
// one cut, a challenge begun, cleared and ended, a range session started
// and finished, and one cut.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <vector>

namespace fuzz_stattracker_messages
{
void StartStore()
{
    Tolva_Blueprint_System::Initialise();
    using tolva_testblueprints::Add;
    using tolva_testblueprints::Set;
    unsigned int const uType = ZT_StatTracker::kuStatsType;
    unsigned int const uBase = Tolva_GetHashID("base");
    Add(uType, uBase, 0);
    Tolva_Blueprint& rxXP = Add(uType, uZT_STAT_XP, uBase);
    Set(rxXP, Tolva_GetHashID("Enabled"), true);
    Set(rxXP, Tolva_GetHashID("Event"), 0);
    Set(rxXP, Tolva_GetHashID("TrackingType.Total"), 0);
    Tolva_Blueprint& rxRank = Add(uType, uZT_STAT_RANK, uBase);
    Set(rxRank, Tolva_GetHashID("Enabled"), true);
    Set(rxRank, Tolva_GetHashID("Event"), 5);
    Set(rxRank, Tolva_GetHashID("TrackingType.Total"), 1);
    Tolva_Blueprint& rxDetails = Add(uType, ZT_StatTracker::kuRankBlueprint, 0);
    Set(rxDetails, Tolva_GetHashID("XP.01"), 100);
    Set(rxDetails, Tolva_GetHashID("XP.50"), 5000);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_StatTracker::kuStatsType);
    Shared_StatTracker::Initialise();
    ZT_StatTracker::Initialise();
}

void StopStore()
{
    ZT_StatTracker::Test_Reset();
    Shared_StatTracker::Shutdown();
    Shared_StatTracker::ClearGlobalAttributes();
    Tolva_Blueprint_System::Shutdown();
}
} // namespace fuzz_stattracker_messages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_stattracker_messages;
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    static constexpr unsigned short kausIDs[] = {ZT_StatTracker::kusAllowAttackScores, ZT_StatTracker::kusAwardXP,
                                                 ZT_StatTracker::kusDistraction,       ZT_StatTracker::kusScoreboardXP,
                                                 ZT_StatTracker::kusAssist,            ZT_StatTracker::kusApplyAttackScore,
                                                 ZT_StatTracker::kusBeginWaveChallenge, ZT_StatTracker::kusClearWaveChallenge,
                                                 ZT_StatTracker::kusEndWaveChallenge,  ZT_StatTracker::kusShootingRangeSession,
                                                 ZT_StatTracker::kusShootingRangeScore};
    static constexpr unsigned int kuIDs = sizeof kausIDs / sizeof kausIDs[0];
    StartStore();
    size_t uAt = 0;
    while (uAt + 2 <= uSize)
    {
        unsigned short const usID = kausIDs[pData[uAt] % kuIDs];
        size_t const uWanted = pData[uAt + 1];
        uAt += 2;
        size_t const uTaken = uWanted < uSize - uAt ? uWanted : uSize - uAt;
        // A payload of its own, so a read past its end is caught.
        std::vector<uint8_t> aucPayload(pData + uAt, pData + uAt + uTaken);
        uAt += uTaken;
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        xMessage.uEntityGuid = 999;
        xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(uTaken);
        ZT_StatTracker::HandleMessage(&xMessage);
        if (Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0) > ZT_StatTracker::kiMaxXP)
            std::abort();
    }
    StopStore();
    return 0;
}

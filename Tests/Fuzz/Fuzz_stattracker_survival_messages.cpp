// The wave challenges' and shooting range's messages and the end-of-game
// records: the bytes are a run of entries, each a byte choosing the reader
// (0 a challenge drawn on the server 0x803C, 1 a challenge started on a
// client 0x803C, 2 a challenge's end 0x803E, 3 a range score 0x8153, 4 a
// campaign record, 5 a survival record; the byte is taken modulo 6), a byte
// of size and the bytes (cut to what is left), over a store holding XP and
// two wave challenges. Every entry must be taken or refused without harm,
// and a challenge never ends both completed and failed.
// Seeds: each message whole, cut, an outcome byte of 2, records whole and cut.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz_stattracker_survival_messages
{
void StartStore()
{
    Tolva_Blueprint_System::Initialise();
    using tolva_testblueprints::Add;
    using tolva_testblueprints::Set;
    unsigned int const uType = ZT_StatTracker::kuStatsType;
    unsigned int const uBase = Tolva_GetHashID("base");
    Add(uType, uBase, 0);
    Tolva_Blueprint& rxXP = Add(uType, Tolva_GetHashID("XP"), uBase);
    Set(rxXP, Tolva_GetHashID("Enabled"), true);
    Set(rxXP, Tolva_GetHashID("Event"), 0);
    Set(rxXP, Tolva_GetHashID("TrackingType.Total"), 0);
    Add(uType, ZT_StatTracker::kuWaveChallengeParent, 0);
    Tolva_Blueprint& rxA = Add(uType, 0xA0A0A0A0u, ZT_StatTracker::kuWaveChallengeParent);
    Set(rxA, Tolva_GetHashID("XP"), 25);
    Set(rxA, 0x06940645u, 20);
    Tolva_Blueprint& rxB = Add(uType, 0xB0B0B0B0u, ZT_StatTracker::kuWaveChallengeParent);
    Set(rxB, Tolva_GetHashID("DisabledChallenge"), 0xA0A0A0A0u);
    Set(rxB, Tolva_GetHashID("Target"), 3);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_StatTracker::kuStatsType);
    Shared_StatTracker::Initialise();
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ZT_Settings::s_bIsServer = true;
    ZT_StatTracker::InitialiseWaveChallenges();
}

void StopStore()
{
    ZT_StatTracker::Test_Reset();
    ZT_Settings::s_bIsServer = true;
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    Shared_StatTracker::Shutdown();
    Tolva_Blueprint_System::Shutdown();
}

void Take(unsigned int uReader, std::vector<uint8_t> const& aucBytes)
{
    Tolva_Message xMessage;
    xMessage.pData = aucBytes.empty() ? nullptr : const_cast<uint8_t*>(aucBytes.data());
    xMessage.uDataSize = static_cast<unsigned int>(aucBytes.size());
    ZT_Settings::s_bIsServer = uReader != 1 && uReader != 2;
    switch (uReader)
    {
    case 0: ZT_StatTracker::ServerBeginWaveChallenge(&xMessage); break;
    case 1: ZT_StatTracker::ClientBeginWaveChallenge(&xMessage); break;
    case 2: ZT_StatTracker::EndWaveChallenge(&xMessage); break;
    case 3:
        if (aucBytes.size() >= sizeof(ZT_StatTracker_RangeScore))
        {
            ZT_StatTracker_RangeScore xRecord;
            std::memcpy(&xRecord, aucBytes.data(), sizeof xRecord);
            ZT_StatTracker::SetShootingRangeType(aucBytes[11] % 5u);
            ZT_StatTracker::ApplyShootingRangeScore(xRecord, 999);
        }
        break;
    case 4:
    {
        ZT_StatTracker::LobbyCampaignStatData xRecord;
        ZT_StatTracker::UnpackCampaignStatData(xMessage.pData, xMessage.uDataSize, xRecord);
        break;
    }
    default:
    {
        ZT_StatTracker::LobbySurvivalStatData xRecord;
        ZT_StatTracker::UnpackSurvivalStatData(xMessage.pData, xMessage.uDataSize, xRecord);
        break;
    }
    }
}
} // namespace fuzz_stattracker_survival_messages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_stattracker_survival_messages;
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    StartStore();
    size_t uAt = 0;
    while (uAt + 2 <= uSize)
    {
        unsigned int const uReader = pData[uAt] % 6u;
        size_t const uWanted = pData[uAt + 1];
        uAt += 2;
        size_t const uTaken = uWanted < uSize - uAt ? uWanted : uSize - uAt;
        // Bytes of their own, so a read past their end is caught.
        std::vector<uint8_t> const aucBytes(pData + uAt, pData + uAt + uTaken);
        uAt += uTaken;
        Take(uReader, aucBytes);
        if (ZT_StatTracker::IsWaveChallengeCompleted() && ZT_StatTracker::IsWaveChallengeFailed())
            std::abort();
    }
    StopStore();
    return 0;
}

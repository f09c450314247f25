/*
 * Links the statistics layer to the platform's achievements and leaderboards. Engine reward events
 * arrive through Project_HandleEvent and pass to EventHandler_Internal, which turns a reward
 * blueprint's hash into an achievement index and unlocks it. Leaderboard values flow the other
 * way: between Initialise and Shutdown the platform code holds a pointer to GetLeaderboardValue
 * and asks it for each value. No reward state is kept here, so the saved body is one filler word
 * that the reader still has to consume.
 */
#include "Project/Tamber4/Shared/StatTracker/ZT_Rewards_System.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_GameCenter.h"
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Leaderboards.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

namespace ZT_Rewards_System_Local
{
namespace
{
constexpr unsigned int kuAchievementID = 0x07C38C8Au; // "AchievementID"
constexpr unsigned int kuPayloadBytes = 8;
} // namespace
} // namespace ZT_Rewards_System_Local

void ZT_Rewards_System::Initialise() { ZT_Apple_GameCenter::SetBoardValueSource(&GetLeaderboardValue); }

void ZT_Rewards_System::Shutdown() { ZT_Apple_GameCenter::SetBoardValueSource(nullptr); }

bool ZT_Rewards_System::GetLeaderboardValue(unsigned int uBoard, unsigned int& ruValue)
{
    Tolva_Value xValue;
    if (!ZT_Leaderboards::ReadAssociatedStat(uBoard, 0, xValue))
        return false;
    // A value that is neither float nor int counts as 0 and still succeeds. Ints pass through
    // float, so above 16,777,216 the low digits can be rounded.
    float const fValue = xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? xValue.GetFloat()
                         : xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT ? static_cast<float>(xValue.GetInt())
                                                                               : 0.0f;
    // The range is tested before the cast because converting an out-of-range float to unsigned is
    // undefined. 12.9 gives 12, -5 gives 0, and anything from 2^32 up gives 4294967295.
    ruValue = fValue > 0.0f ? (fValue >= 4294967295.0f ? 4294967295u : static_cast<unsigned int>(fValue)) : 0u;
    return true;
}

void ZT_Rewards_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) { rxStream << 0u; }

bool ZT_Rewards_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uIgnored = 0;
    return xIn.Read(uIgnored);
}

void ZT_Rewards_System::EventHandler_Internal(unsigned int uEvent, unsigned int uValue)
{
    if (uEvent != kuAchievementEvent)
        return;
    Tolva_Blueprint const* pxReward = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, uValue);
    if (!pxReward)
        return;
    // The default of -1 marks a reward without a platform achievement, which the next test drops
    // together with rewards already unlocked.
    int const iIndex = pxReward->GetParameterAsInt(ZT_Rewards_System_Local::kuAchievementID, -1);
    if (iIndex < 0 || Tolva_Rewards_System::Platform_IsRewardUnlocked(static_cast<unsigned>(iIndex)))
        return;
    Tolva_Rewards_System::Platform_UnlockReward(static_cast<unsigned>(iIndex));
}

void ZT_Rewards_System::MessageEvent(unsigned int uTarget, unsigned int uValue1, int iValue2, float fDelay,
                                     unsigned int uDestination)
{
    using namespace ZT_Rewards_System_Local;
    Tolva_Message* pxMessage =
        Tolva_Network::CreateMessage(Tolva_Rewards_System::kusMsgRewardEvent, kuPayloadBytes, 0, nullptr);
    // The message is created without source data and filled in below, so it needs a payload
    // buffer. One that lacks it has not been handed to the send buffer yet and must be destroyed
    // here.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned char* pcPayload = static_cast<unsigned char*>(pxMessage->pData);
    Tolva_ByteOrder::StoreLittleEndian(pcPayload, uValue1, 4);
    // The cast keeps the bit pattern, so -1 is stored as four 0xFF bytes and reads back as -1 when
    // taken as a signed value.
    Tolva_ByteOrder::StoreLittleEndian(pcPayload + 4, static_cast<unsigned int>(iValue2), 4);
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uTarget;
    pxMessage->bGuaranteed = true;
    ZT_MessageBuffer::Send(pxMessage, 0, fDelay, uDestination, false);
}

unsigned Tolva_Rewards_System::Project_GetNumberOfRewards() { return ZT_Apple_Rewards::kuNumRewards; }

void Tolva_Rewards_System::Project_HandleEvent(unsigned uEvent, unsigned uValue)
{
    ZT_Rewards_System::EventHandler_Internal(uEvent, uValue);
}

void Tolva_Rewards_System::Project_Platform_HandleEvent(unsigned, unsigned) {}

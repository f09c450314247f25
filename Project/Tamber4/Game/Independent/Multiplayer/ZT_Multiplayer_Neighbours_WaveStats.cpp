// ZT_Multiplayer_Neighbours' wave-complete answers: the client command-post
// volumes still open and the two statistics the list ends with.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

namespace ZT_Multiplayer_Neighbours_WaveStats_Local
{
namespace
{
constexpr unsigned int kuWaveStatistic = 0xF1E3CB1Au, kuMissionStatistic = 0xC70DB22Cu;
constexpr unsigned int kuMissionAttribute = 24;
// The one volume state that CountOpenCommandPostVolumes does not count as open.
constexpr int kiCapturedState = 2;
} // namespace
} // namespace ZT_Multiplayer_Neighbours_WaveStats_Local

// Adds one for each listed client volume whose state is not the captured one. With states 0, 2 and
// 1 the answer is 2; with no volumes it is 0.
unsigned int ZT_Multiplayer_Neighbours::CountOpenCommandPostVolumes() const
{
    unsigned int uOpen = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_CommandPostVolume> xIt(ZT_ClientEntity_CommandPostVolume::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
        uOpen += xIt.GetCurrent()->GetState() != ZT_Multiplayer_Neighbours_WaveStats_Local::kiCapturedState ? 1u : 0u;
    return uOpen;
}

int ZT_Multiplayer_Neighbours::GetWaveStatistic() const
{
    return Shared_StatTracker::GetCurrentStatisticAsInt(ZT_Multiplayer_Neighbours_WaveStats_Local::kuWaveStatistic, 0);
}

// Reads the total of the statistic for the current base mission, picked out by an attribute
// holding the mission's hash. No stored value reads as 0.
int ZT_Multiplayer_Neighbours::GetMissionStatistic() const
{
    using namespace ZT_Multiplayer_Neighbours_WaveStats_Local;
    Tolva_Value const* const pxValue = Shared_StatTracker::GetTotalStatistic(
        kuMissionStatistic, Shared_StatTracker_EventAttributeData(kuMissionAttribute, ZT_Settings::GetBaseMissionHashID()));
    if (!pxValue)
        return 0;
    // The stored value carries its own type: only a float needs the range check and conversion
    // below, everything else is read as an int.
    if (pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_FLOAT)
        return pxValue->GetInt();
    // A stored float outside the int range (or not a number) reads as 0.
    float const fValue = pxValue->GetFloat();
    // Converting an out-of-range float to int is undefined, hence the bounds. 2147483520 is the
    // largest float below 2^31, and as the tests are strict it reads as 0 itself. Not-a-number
    // fails both comparisons. Inside the range the fraction is dropped, so 12.9 gives 12.
    return fValue > -2147483520.0f && fValue < 2147483520.0f ? static_cast<int>(fValue) : 0;
}

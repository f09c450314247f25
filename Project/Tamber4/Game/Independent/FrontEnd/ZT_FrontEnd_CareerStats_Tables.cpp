// The career statistics page's four row tables, one record per entry in
// table order (fields in ZT_FrontEnd_CareerStats.h).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CareerStats.h"

#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"

namespace ZT_FrontEnd_CareerStatsTables_Local
{
namespace
{
using E = ZT_CareerStatsEntry;
using F = ZT_CareerStatsEntry::Filter;
// Stands in the tables with statistic 0, text 0 and no filters, and takes a whole row of its own.
constexpr int kiSpacer = ZT_CareerStatsEntry::kiSpacer;
// The one kind that shares a row. Its place in the table matters, because inserting or removing a
// single half shifts the pairing of all halves after it in the same run.
constexpr int kiHalf = ZT_CareerStatsEntry::kiHalf;
// Used with a text but statistic 0, so FillColumn gives it a name and leaves its value empty.
constexpr int kiHeading = ZT_CareerStatsEntry::kiHeading;
// Takes a whole row and ends a run of halves, so the halves before and after it are paired
// separately.
constexpr int kiFull = ZT_CareerStatsEntry::kiFull;

// Each record holds the kind, the statistic, the text id of the name and the filters, each filter
// being a number, a value type and a value. The same statistic can stand in several records told
// apart by their filters, as accuracy does here in one unfiltered full row and four filtered
// halves. The 14 records make 10 rows, and the fifth half, cover blown, sits alone because a full
// row follows it. The explicit array size must change with the records: too small does not
// compile, and too large leaves default records at the end which GetTable still counts.
constexpr E kaxGeneralStatEntries[14] = {
    E{kiHeading, 0u, 0x58797BD8u, {}},
    E{kiHalf, uZT_STAT_CUMULATIVE_PLAY_TIME, 0x641FADC8u, {}},
    E{kiHalf, uZT_STAT_XP, 0x1ABCBDCDu, {}},
    E{kiHalf, uZT_STAT_TOTAL_KILLS, 0x3CBAC7E6u, {}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0xFB7AD2E2u, {F{131u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_COVER_BLOWN, 0x37684932u, {}},
    E{kiFull, uZT_STAT_ACCURACY, 0xB5E38236u, {}},
    E{kiHalf, uZT_STAT_ACCURACY, 0x06DE4130u, {F{115u, F::kInt, 0u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0xB1A2DA74u, {F{9u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0xDCE9BB6Fu, {F{115u, F::kInt, 1u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0x5361159Fu, {F{115u, F::kInt, 2u}}},
    E{kiFull, uZT_STAT_LONGEST_KILL_DISTANCE, 0x51BCC4BAu, {}},
    E{kiFull, uZT_STAT_TOTAL_KILL_DISTANCE, 0xEA88FEECu, {}},
    E{kiFull, uZT_STAT_AVERAGE_KILL_DISTANCE, 0xB9DA46C5u, {}},
};

// The 87 records make 53 rows in six sections, each opened by a heading and closed by a spacer.
// Two runs are odd and end in a half-empty row: the 3 halves after the first gun shot row take 2
// rows, and the 9 vehicle halves take 5. Some records appear in two sections, such as the
// Panzerfaust kills; that works because BuildList fills every record into a column of its own and
// nothing looks a record up by statistic or text. A record with two filters, like the gun shot
// halves, narrows the statistic by both a number 115 value and a second condition.
constexpr E kaxKillStatEntries[87] = {
    E{kiHeading, 0u, 0xD88A400Bu, {}},
    E{kiFull, uZT_STAT_TOTAL_KILLS, 0x3CBAC7E6u, {}},
    E{kiHalf, uZT_STAT_MELEE_KILLS, 0x323B9E16u, {}},
    E{kiHalf, uZT_STAT_GHOST_KILLS, 0xECC14BBBu, {}},
    E{kiHalf, uZT_STAT_TAGGED_KILLS, 0x0979C5D4u, {}},
    E{kiHalf, uZT_STAT_PIERCING_KILLS, 0x2292E17Fu, {}},
    E{kiHalf, uZT_STAT_NO_ASSIST_KILLS, 0x3F8F9D79u, {}},
    E{kiHalf, uZT_STAT_EMPTY_LUNG_KILLS, 0x4B6E8476u, {}},
    E{kiHalf, uZT_STAT_MULTI_KILLS, 0xF468BF9Cu, {}},
    E{kiHalf, uZT_STAT_BLEED_OUT_KILLS, 0x287D5936u, {}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0x9E926C47u, {}},
    E{kiFull, uZT_STAT_GUN_SHOT_KILLS, 0x387B417Du, {F{115u, F::kInt, 0u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0x9AAA6826u, {F{9u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0x2F13FC8Bu, {F{115u, F::kInt, 0u}, F{6u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0xBC2D2D84u, {F{115u, F::kInt, 0u}, F{7u, F::kBool, 1u}}},
    E{kiFull, uZT_SECONDARY_WEAPON_KILL_CAREER_STAT, 0xA03B25D1u, {}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0x61F02503u, {F{115u, F::kInt, 1u}, F{7u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0x364D763Du, {F{3u, F::kInt, 3u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0xE211D9E4u, {F{3u, F::kInt, 5u}}},
    E{kiHalf, uZT_FG42_KILLS, 0xBA60A94Bu, {}},
    E{kiHalf, uZT_PANZERFAUST_KILLS, 0x85C8B0B9u, {}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x0CCEAA5Fu, {F{144u, F::kHash, 0x9FF7CA6Bu}}},
    E{kiFull, uZT_STAT_GUN_SHOT_KILLS, 0x6A7A5F98u, {F{115u, F::kInt, 2u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0xCF2EF1FAu, {F{115u, F::kInt, 2u}, F{6u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_GUN_SHOT_KILLS, 0xC1608333u, {F{115u, F::kInt, 2u}, F{7u, F::kBool, 1u}}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0xB4DF70A5u, {}},
    E{kiFull, uZT_STAT_EXPLOSIVE_KILLS, 0x986BD5CDu, {}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x5F25215Du, {F{3u, F::kInt, 15u}, F{136u, F::kBool, 0u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0xB8176355u, {F{3u, F::kInt, 15u}, F{120u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x6AB3AC30u, {F{3u, F::kInt, 14u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x0DC87FFFu, {F{115u, F::kInt, 5u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x22F6545Du, {F{33u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0xD9B63AA4u, {F{3u, F::kInt, 13u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0xAFAC6F5Du, {F{3u, F::kInt, 11u}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x1C9D1156u, {F{3u, F::kInt, 10u}}},
    E{kiHalf, uZT_STAT_BOOBY_TRAP_KILLS, 0xA6D479B7u, {}},
    E{kiHalf, uZT_STAT_CONTAINER_KILLS, 0x1F22BA12u, {F{108u, F::kInt, 5u}}},
    E{kiHalf, uZT_PANZERFAUST_KILLS, 0x85C8B0B9u, {}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0x0CCEAA5Fu, {F{144u, F::kHash, 0x9FF7CA6Bu}}},
    E{kiHalf, uZT_STAT_TOTAL_KILLS, 0xD089A22Du, {F{125u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_CHAIN_REACTION_KILLS, 0x84BB8E39u, {}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0xC7C17351u, {F{3u, F::kInt, 28u}}},
    E{kiHalf, uZT_STAT_CONTAINER_KILLS, 0x9ACE5F83u, {F{133u, F::kBool, 0u}}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0xCBB38856u, {}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x5504705Du, {F{10u, F::kInt, 0u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x13073EB4u, {F{10u, F::kInt, 2u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0xF2FB0ACDu, {F{10u, F::kInt, 3u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x73F5A53Du, {F{10u, F::kInt, 5u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x242D948Fu, {F{10u, F::kInt, 4u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x163A346Bu, {F{10u, F::kInt, 14u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x7538A55Bu, {F{10u, F::kInt, 1u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0xB6573442u, {F{10u, F::kInt, 13u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0xC0359E06u, {F{10u, F::kInt, 19u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0xD80FEFDFu, {F{10u, F::kInt, 20u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0xC2C8EF0Du, {F{10u, F::kInt, 24u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x9D3B8E61u, {F{10u, F::kInt, 23u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0x8B64E8FDu, {F{10u, F::kInt, 22u}}},
    E{kiHalf, uZT_STAT_ENEMIES_KILLED, 0xDD6C42F5u, {F{10u, F::kInt, 21u}}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0x62412E35u, {}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0xF2EE11E0u, {F{131u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0xB5B45862u, {F{4u, F::kInt, 11u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0xBDF95E04u, {F{4u, F::kInt, 3u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0x64F95840u, {F{4u, F::kInt, 2u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0xADD56380u, {F{4u, F::kInt, 6u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0xE351C5BFu, {F{4u, F::kInt, 4u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0x8148975Du, {F{4u, F::kInt, 7u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0x25C3B9AAu, {F{4u, F::kInt, 5u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0x138F5F81u, {F{4u, F::kInt, 8u}}},
    E{kiHalf, uZT_STAT_TOTAL_KILLS, 0xE17754C6u, {F{123u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_LOCATIONS_HIT, 0x8E97EC8Eu, {F{4u, F::kInt, 12u}}},
    E{kiHalf, uZT_STAT_TOTAL_KILLS, 0xD089A22Du, {F{125u, F::kBool, 1u}}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0x2FFFC938u, {}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x5A5F967Fu, {F{11u, F::kInt, 0u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x1A9D2687u, {F{11u, F::kInt, 3u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x3162052Bu, {F{11u, F::kInt, 2u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0xBE5A06BEu, {F{11u, F::kInt, 11u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x4F88A554u, {F{11u, F::kInt, 4u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x109F1C00u, {F{11u, F::kInt, 7u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x389B5146u, {F{11u, F::kInt, 12u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0x1531844Du, {F{11u, F::kInt, 9u}}},
    E{kiHalf, uZT_STAT_VEHICLE_TYPE_DESTROYED, 0xF59A9503u, {F{11u, F::kInt, 1u}}},
    E{kiSpacer, 0u, 0u, {}},
};

// The 40 records make 34 rows. The 16 statistics after the first heading all carry the same hash
// filter on number 0, which is what sets them apart from the unfiltered records of the general
// table, so a statistic added to that section needs it too. The two later sections have no
// filters: each is a highest difficulty row followed by eight full rows. Those eight use the same
// text ids in the same order in both sections and differ only in the statistic, so a change to one
// list usually has to be made in the other.
constexpr E kaxCampaignStatEntries[40] = {
    E{kiHeading, 0u, 0x3F865CB0u, {}},
    E{kiHalf, uZT_STAT_CUMULATIVE_PLAY_TIME, 0x641FADC8u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_XP, 0x9A6204E2u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_COVER_BLOWN, 0x37684932u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_TOTAL_KILLS, 0x3CBAC7E6u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_GHOST_KILLS, 0xECC14BBBu, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_MELEE_KILLS, 0x323B9E16u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0xB4DF70A5u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_TAGGED_KILLS, 0x414048BEu, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiFull, uZT_STAT_ACCURACY, 0xB5E38236u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0x06DE4130u, {F{0u, F::kHash, 0x0035F4DFu}, F{115u, F::kInt, 0u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0xB1A2DA74u, {F{0u, F::kHash, 0x0035F4DFu}, F{9u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0xDCE9BB6Fu, {F{0u, F::kHash, 0x0035F4DFu}, F{115u, F::kInt, 1u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0x5361159Fu, {F{0u, F::kHash, 0x0035F4DFu}, F{115u, F::kInt, 2u}}},
    E{kiFull, uZT_STAT_LONGEST_KILL_DISTANCE, 0x51BCC4BAu, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiFull, uZT_STAT_TOTAL_KILL_DISTANCE, 0xEA88FEECu, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiFull, uZT_STAT_AVERAGE_KILL_DISTANCE, 0xB9DA46C5u, {F{0u, F::kHash, 0x0035F4DFu}}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0x81D7E17Eu, {}},
    E{kiFull, uZT_STAT_HIGHEST_DIFFICULTY, 0x3F865CB0u, {}},
    E{kiFull, 0xAD1CE4E1u, 0xFC2B984Bu, {}},
    E{kiFull, 0xAED1BD80u, 0x02042BF4u, {}},
    E{kiFull, 0xB086961Fu, 0x274E725Au, {}},
    E{kiFull, 0xB23B6EBEu, 0xB5DE34A3u, {}},
    E{kiFull, 0xB3F0475Du, 0x70D843C0u, {}},
    E{kiFull, 0xB5A51FFCu, 0xA0E75759u, {}},
    E{kiFull, 0xB759F89Bu, 0xF6D77A53u, {}},
    E{kiFull, 0xB90ED13Au, 0x9FB4F3D4u, {}},
    E{kiSpacer, 0u, 0u, {}},
    E{kiHeading, 0u, 0x1D99D5C9u, {}},
    E{kiFull, uZT_STAT_HIGHEST_DIFFICULTY_NO_MANUAL_SAVES, 0x3F865CB0u, {}},
    E{kiFull, 0xBB255BF6u, 0xFC2B984Bu, {}},
    E{kiFull, 0xC7BE5177u, 0x02042BF4u, {}},
    E{kiFull, 0xD45746F8u, 0x274E725Au, {}},
    E{kiFull, 0xE0F03C79u, 0xB5DE34A3u, {}},
    E{kiFull, 0xED8931FAu, 0x70D843C0u, {}},
    E{kiFull, 0xFA22277Bu, 0xA0E75759u, {}},
    E{kiFull, 0x06BB1CFCu, 0xF6D77A53u, {}},
    E{kiFull, 0x1354127Du, 0x9FB4F3D4u, {}},
    E{kiSpacer, 0u, 0u, {}},
};

// The 20 records make 13 rows: the heading, 11 halves in 6 rows, 1 full, 4 halves in 2 rows and 3
// full. Tagged kills is the eleventh half and sits alone. Statistics that are also shown in other
// categories carry a hash filter on number 0, with a different value from the campaign table's.
// The survival score, the waves survived and the two command post counts have no filter. Unlike
// the kill and campaign tables, this one does not end in a spacer.
constexpr E kaxSurvivalStatEntries[20] = {
    E{kiHeading, 0u, 0x0B8B7F42u, {}},
    E{kiHalf, uZT_STAT_CUMULATIVE_PLAY_TIME, 0x641FADC8u, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_TOTAL_SURVIVAL_SCORE, 0x9A6204E2u, {}},
    E{kiHalf, uZT_STAT_WAVES_SURVIVED, 0x122D0E9Au, {}},
    E{kiHalf, uZT_STAT_MATCHES_PLAYED, 0xA8BA7B02u, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_COMMAND_POST_HELD, 0x4140E74Bu, {}},
    E{kiHalf, uZT_STAT_COMMAND_POST_LOST, 0x2EB78CBCu, {}},
    E{kiHalf, uZT_STAT_TOTAL_KILLS, 0x3CBAC7E6u, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_GHOST_KILLS, 0xECC14BBBu, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_MELEE_KILLS, 0x323B9E16u, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_EXPLOSIVE_KILLS, 0xB4DF70A5u, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_TAGGED_KILLS, 0x414048BEu, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiFull, uZT_STAT_ACCURACY, 0xB5E38236u, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0x06DE4130u, {F{0u, F::kHash, 0xA0990B3Eu}, F{115u, F::kInt, 0u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0xB1A2DA74u, {F{0u, F::kHash, 0xA0990B3Eu}, F{9u, F::kBool, 1u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0xDCE9BB6Fu, {F{0u, F::kHash, 0xA0990B3Eu}, F{115u, F::kInt, 1u}}},
    E{kiHalf, uZT_STAT_ACCURACY, 0x5361159Fu, {F{0u, F::kHash, 0xA0990B3Eu}, F{115u, F::kInt, 2u}}},
    E{kiFull, uZT_STAT_LONGEST_KILL_DISTANCE, 0x51BCC4BAu, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiFull, uZT_STAT_TOTAL_KILL_DISTANCE, 0xEA88FEECu, {F{0u, F::kHash, 0xA0990B3Eu}}},
    E{kiFull, uZT_STAT_AVERAGE_KILL_DISTANCE, 0xB9DA46C5u, {F{0u, F::kHash, 0xA0990B3Eu}}},
};

} // namespace
} // namespace ZT_FrontEnd_CareerStatsTables_Local

// Hands out a pointer into a constant array and its record count. The arrays have static lifetime,
// so the caller owns nothing and the pointer stays valid for the whole run.
ZT_FrontEnd_CareerStats::Table ZT_FrontEnd_CareerStats::GetTable(int iCategory)
{
    using namespace ZT_FrontEnd_CareerStatsTables_Local;
    // The case numbers are the category indices that also select from kauCategoryNames, and the
    // first heading of each table uses the same text id as the name at that index. Reordering one
    // without the other would put a list under the wrong category name.
    switch (iCategory)
    {
    case 0:
        // The count comes from the array itself, so it follows a change of the declared size. The
        // quotient is a constant that fits an unsigned int, which is why the braces accept it
        // without a cast. Here it is 14.
        return {kaxGeneralStatEntries, sizeof(kaxGeneralStatEntries) / sizeof(kaxGeneralStatEntries[0])};
    case 1:
        // 87 records, the longest of the four lists at 53 rows.
        return {kaxKillStatEntries, sizeof(kaxKillStatEntries) / sizeof(kaxKillStatEntries[0])};
    case 2:
        // 40 records, shown in 34 rows because only its first section contains halves.
        return {kaxCampaignStatEntries, sizeof(kaxCampaignStatEntries) / sizeof(kaxCampaignStatEntries[0])};
    case 3:
        // 20 records, shown in 13 rows. This is the last category, the one SelectCategory clamps
        // larger numbers to.
        return {kaxSurvivalStatEntries, sizeof(kaxSurvivalStatEntries) / sizeof(kaxSurvivalStatEntries[0])};
    default:
        // Any other number, negative ones included, gets a null pointer and a count of 0.
        // BuildList tests the pointer and leaves its list empty, and CountRows would return 0
        // without reading through it.
        return {nullptr, 0};
    }
}

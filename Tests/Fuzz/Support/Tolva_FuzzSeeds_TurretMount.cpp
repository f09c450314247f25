// Seeds of the turret_mount_records harness (part of tolva_fuzz_seeds): the
// mount and dismount records and saved states as they are written, version
// 0, a newer version and each cut short.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TurretMounting.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_DismountTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MountTurret.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds the turret mounting seeds: two parameter records and two behaviours, all default-built,
// are turned into bytes once, then each is put in four forms: as written, at version 0, at version
// 2 and shortened at the end. Two parallel arrays tie the bytes to the seed names by index.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void TurretMountRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "turret_mount_records";
    Kovo_Project_Brain xBrain;
    Bytes const axWritten[] = {Written(0, ZT_BehaviourParams_BTA_MountTurret()), Written(1, ZT_BehaviourParams_BTA_DismountTurret()),
                               Written(2, ZT_Behaviour_BTA_MountTurret(xBrain)), Written(3, ZT_Behaviour_BTA_DismountTurret(xBrain))};
    char const* const aszNames[] = {"seed_mount_record", "seed_dismount_record", "seed_mount", "seed_dismount"};
    // The count 4 is written by hand, so a new entry has to go into both arrays at the same index
    // and raise it too.
    for (unsigned int u = 0; u < 4; ++u)
    {
        std::string const sName = aszNames[u];
        Put(kszHarness, sName.c_str(), axWritten[u]);
        // The joined name is a temporary that lives until Put returns, so its c_str() holds for
        // the whole call.
        Put(kszHarness, (sName + "_v0").c_str(), WithVersion(axWritten[u], 0));
        Put(kszHarness, (sName + "_newer").c_str(), WithVersion(axWritten[u], 2));
        Put(kszHarness, (sName + "_cut").c_str(), Cut(axWritten[u], 1));
    }
}
} // namespace Tolva_FuzzSeeds

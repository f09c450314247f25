/*
 * Gives both spawn manager records their answer when StartActionRecord does not return READ_ON; a
 * cut record yields false without a console line.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SpawnManager/ZT_BehaviourParams_BTA_SpawnManager.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_SpawnManagerRecords_Refuse(bool bNewer, char const* szWhat, unsigned int uVersion)
{
    if (bNewer)
        Tolva_CommandConsole::Printf("%s record: version %u is not read (at most 1)\n", szWhat, uVersion);
    return bNewer;
}

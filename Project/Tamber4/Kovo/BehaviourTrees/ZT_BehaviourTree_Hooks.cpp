// The game's hooks of the framework's behaviour-tree system: the system
// object (the framework's own class: the game adds none) and the user data
// of guid-and-user-data values in old blackboard records.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"

#include <new>

Kovo_BehaviourTree_System* Kovo_BehaviourTree_System::Project_CreateBehaviourTreeSystem()
{
    return new (std::nothrow) Kovo_BehaviourTree_System();
}

bool Kovo_BehaviourTree_System::Project_ConvertOldGnUDData(int iOldUserData, unsigned short& ruNewUserData)
{
    // Old codes of the game's own value types.
    if (iOldUserData == 1000)
        ruNewUserData = 0x8001;
    else if (iOldUserData == 1001)
        ruNewUserData = 0x800F;
    else
        return false;
    return true;
}

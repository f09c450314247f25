#pragma once
// Kovo_BehaviourTree_System: the behaviour-tree system. Here only the
// conversion of old guid-and-user-data blackboard values, which the engine's
// blackboard reader calls for records of versions 5 and 6.
//
// Threads: the thread that loads archives.

class Kovo_BehaviourTree_System
{
public:
    // The user data of a guid-and-user-data value from an old blackboard
    // record: the game's hook answers first; otherwise old values 1 to 5
    // become 78, 53, 2, 2 and 89, and any other value 2. Always true.
    static bool ConvertOldGnUDData(int iOldUserData, unsigned short& ruNewUserData)
    {
        if (Project_ConvertOldGnUDData(iOldUserData, ruNewUserData))
            return true;
        static constexpr unsigned short kauDefaults[] = {78, 53, 2, 2, 89};
        ruNewUserData = iOldUserData >= 1 && iOldUserData <= 5 ? kauDefaults[iOldUserData - 1] : 2;
        return true;
    }

    // The game's conversion; false when it declines the value.
    static bool Project_ConvertOldGnUDData(int iOldUserData, unsigned short& ruNewUserData);
};

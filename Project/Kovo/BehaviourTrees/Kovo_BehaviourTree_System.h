#pragma once
// Kovo_BehaviourTree_System: the level's authored behaviour trees by tree
// hash, and the tree system's global blackboards. Trees arrive from the
// "KVBT" chunk (Kovo_Chunk_BehaviourTrees) and stay until the framework
// resets; brains look them up with GetBT when they push a tree.
//
// The system object (GetInstance, made when the framework initialises: the
// game's hook Project_CreateBehaviourTreeSystem first, the framework's own
// when it answers null; owned by the framework either way) answers the
// chunk's import form. Import record: u32 version (0), i32 tree
// count, the tree records (Kovo_BehaviourTree), i32 global blackboard
// count, the blackboard records (Tolva_Blackboard). Negative counts and
// newer versions are refused with a console line.
//
// It also converts the user data of old guid-and-user-data values, which the
// engine's blackboard reader calls for records of versions 5 and 6.
//
// Threads: filled on the loading thread while a level loads; read from any
// thread afterwards; reset on the main thread.
#include <map>

class Kovo_BehaviourTree;
class Tolva_Blackboard;
class Tolva_Chunk_Stream;
class Tolva_Any_Type;
struct Tolva_Blackboard_Var_Ref;

class Kovo_BehaviourTree_System
{
public:
    static constexpr unsigned int kuImportVersion = 0;

    virtual ~Kovo_BehaviourTree_System() = default;
    virtual bool ImportFromChunkStream(Tolva_Chunk_Stream& rxStream);

    static void Initialise();
    static void Reset();
    static void Shutdown();
    static Kovo_BehaviourTree_System* GetInstance() { return s_pxInstance; }
    // Back to before Initialise: no trees, no boards, no instance.
    static void Test_Reset() { Shutdown(); }

    // Takes the tree; false (and the tree destroyed) when its hash is 0 or
    // already held.
    static bool AddBT(Kovo_BehaviourTree* pxTree);
    static Kovo_BehaviourTree const* GetBT(unsigned int uTreeHash);
    static unsigned int GetNumBTs() { return static_cast<unsigned int>(s_xTrees.size()); }

    // Global blackboards: taken over; false when the name hash is held.
    static bool AddGlobalBlackboard(Tolva_Blackboard* pxBoard);
    static Tolva_Blackboard* GetBlackboard(unsigned int uNameHash);
    static bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue);
    // Only an existing variable of the same value kind is written.
    static bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue);
    // One variable of a board (null: none), read or written by the same
    // rule; node blackboards share it.
    static bool GetBoardVar(Tolva_Blackboard const* pxBoard, unsigned int uVariableHash, Tolva_Any_Type& rxValue);
    static bool SetBoardVar(Tolva_Blackboard* pxBoard, unsigned int uVariableHash, Tolva_Any_Type const& rxValue);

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

    // The game's tree system object (new, handed to the framework), or null
    // for the framework's own.
    static Kovo_BehaviourTree_System* Project_CreateBehaviourTreeSystem();
    // The game's conversion; false when it declines the value.
    static bool Project_ConvertOldGnUDData(int iOldUserData, unsigned short& ruNewUserData);

private:
    static void Clear();

    static Kovo_BehaviourTree_System* s_pxInstance;
    // Ordered by hash, so walks over the trees never depend on addresses.
    static std::map<unsigned int, Kovo_BehaviourTree*> s_xTrees;
    static std::map<unsigned int, Tolva_Blackboard*> s_xGlobalBlackboards;
};

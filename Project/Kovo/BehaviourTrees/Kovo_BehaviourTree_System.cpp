/*
 * Keeps the loaded behaviour trees and the global blackboards in two static maps keyed by hash,
 * both owning their entries. An import fills them through AddBT and AddGlobalBlackboard, which
 * take ownership even when they refuse; variable access then goes from a blackboard hash to a
 * variable hash. Initialise hooks the tree lookup into the gamescene nodes, and Shutdown undoes
 * that. Pointers handed out by the lookups stay valid only until Clear, which Reset and Shutdown
 * both run.
 */
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Tolva/Independent/AI/Nodes/Tolva_GS2BehaviourTrees.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Kovo_BehaviourTree_System* Kovo_BehaviourTree_System::s_pxInstance = nullptr;
std::map<unsigned int, Kovo_BehaviourTree*> Kovo_BehaviourTree_System::s_xTrees;
std::map<unsigned int, Tolva_Blackboard*> Kovo_BehaviourTree_System::s_xGlobalBlackboards;

namespace Kovo_BehaviourTree_System_Local
{
namespace
{
Kovo_BehaviourTree const* FindTree(unsigned int uTreeHash)
{
    return Kovo_BehaviourTree_System::GetBT(uTreeHash);
}

Kovo_BehaviourParams const* GetRootParams(Kovo_BehaviourTree const& rxTree)
{
    return rxTree.GetRootParams();
}

// Reads one list length for the import; szWhat only names the list in the console line. Zero
// passes and makes the caller's loop run no times, while a negative count is refused.
bool ReadCount(Tolva_Chunk_Stream& rxStream, char const* szWhat, int& riCount)
{
    Tolva_RecordReader xReader(rxStream);
    if (!xReader.Read(riCount))
    {
        Tolva_CommandConsole::Printf("Behaviour trees: import cut short before its %s count", szWhat);
        return false;
    }
    if (riCount < 0)
    {
        Tolva_CommandConsole::Printf("Behaviour trees: import %s count %d", szWhat, riCount);
        return false;
    }
    return true;
}
} // namespace
} // namespace Kovo_BehaviourTree_System_Local

void Kovo_BehaviourTree_System::Initialise()
{
    // The game's object first (made on the heap; the framework owns it and
    // deletes it at shut-down); the framework's own when the game has none.
    if (!s_pxInstance)
        s_pxInstance = Project_CreateBehaviourTreeSystem();
    // An existing object is kept, so a repeated call only stores the two hooks again.
    if (!s_pxInstance)
        s_pxInstance = new (std::nothrow) Kovo_BehaviourTree_System();
    // Gamescene nodes find the trees their records name through these.
    Tolva_GS2BehaviourTrees::s_pfnFindTree = &Kovo_BehaviourTree_System_Local::FindTree;
    Tolva_GS2BehaviourTrees::s_pfnGetRootParams = &Kovo_BehaviourTree_System_Local::GetRootParams;
}

// Drops the content but keeps the instance and the gamescene hooks, so a new import can follow
// without Initialise.
void Kovo_BehaviourTree_System::Reset()
{
    Clear();
}

void Kovo_BehaviourTree_System::Shutdown()
{
    Clear();
    // The hooks are cleared only while the find hook is still this one, so a lookup installed by
    // other code in the meantime survives. Initialise sets the two as a pair, so testing one
    // decides for both.
    if (Tolva_GS2BehaviourTrees::s_pfnFindTree == &Kovo_BehaviourTree_System_Local::FindTree)
    {
        Tolva_GS2BehaviourTrees::s_pfnFindTree = nullptr;
        Tolva_GS2BehaviourTrees::s_pfnGetRootParams = nullptr;
    }
    delete s_pxInstance;
    s_pxInstance = nullptr;
}

void Kovo_BehaviourTree_System::Clear()
{
    for (auto& rxEntry : s_xTrees)
        delete rxEntry.second;
    s_xTrees.clear();
    for (auto& rxEntry : s_xGlobalBlackboards)
        delete rxEntry.second;
    s_xGlobalBlackboards.clear();
}

// Hash 0 counts as unnamed and is refused, and on a duplicate the tree already held wins. A
// refused tree is gone on return, so the caller must not touch or delete it.
bool Kovo_BehaviourTree_System::AddBT(Kovo_BehaviourTree* pxTree)
{
    if (!pxTree)
        return false;
    unsigned int const uHash = pxTree->GetTreeHash();
    if (uHash == 0u || s_xTrees.count(uHash))
    {
        Tolva_CommandConsole::Printf("Behaviour trees: tree 0x%08X is %s", uHash, uHash ? "already held" : "unnamed");
        delete pxTree;
        return false;
    }
    s_xTrees.emplace(uHash, pxTree);
    return true;
}

Kovo_BehaviourTree const* Kovo_BehaviourTree_System::GetBT(unsigned int uTreeHash)
{
    auto const xIt = s_xTrees.find(uTreeHash);
    return xIt == s_xTrees.end() ? nullptr : xIt->second;
}

bool Kovo_BehaviourTree_System::AddGlobalBlackboard(Tolva_Blackboard* pxBoard)
{
    // Null is refused here too, and deleting it does nothing; a duplicate is destroyed and the
    // board already held stays.
    if (!pxBoard || s_xGlobalBlackboards.count(pxBoard->GetHashID()))
    {
        delete pxBoard;
        return false;
    }
    s_xGlobalBlackboards.emplace(pxBoard->GetHashID(), pxBoard);
    return true;
}

Tolva_Blackboard* Kovo_BehaviourTree_System::GetBlackboard(unsigned int uNameHash)
{
    auto const xIt = s_xGlobalBlackboards.find(uNameHash);
    return xIt == s_xGlobalBlackboards.end() ? nullptr : xIt->second;
}

bool Kovo_BehaviourTree_System::GetBoardVar(Tolva_Blackboard const* pxBoard, unsigned int uVariableHash,
                                            Tolva_Any_Type& rxValue)
{
    Tolva_Blackboard::ValueAndName const* pxVariable = pxBoard ? pxBoard->GetVariable(uVariableHash) : nullptr;
    // On false, rxValue keeps what the caller put there, so a default set beforehand survives.
    if (!pxVariable)
        return false;
    rxValue = pxVariable->GetValue();
    return true;
}

bool Kovo_BehaviourTree_System::SetBoardVar(Tolva_Blackboard* pxBoard, unsigned int uVariableHash,
                                            Tolva_Any_Type const& rxValue)
{
    Tolva_Blackboard::ValueAndName* pxVariable = pxBoard ? pxBoard->GetVariable(uVariableHash) : nullptr;
    // A write never creates a variable or changes its type: a mismatch is refused without
    // converting, and the old value stays.
    if (!pxVariable || pxVariable->GetType() != rxValue.GetType())
        return false;
    pxVariable->SetValue(rxValue);
    return true;
}

bool Kovo_BehaviourTree_System::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue)
{
    return GetBoardVar(GetBlackboard(rxRef.m_uBlackboardHash), rxRef.m_uVariableHash, rxValue);
}

bool Kovo_BehaviourTree_System::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    return SetBoardVar(GetBlackboard(rxRef.m_uBlackboardHash), rxRef.m_uVariableHash, rxValue);
}

bool Kovo_BehaviourTree_System::ImportFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Kovo_BehaviourTree_System_Local;
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xReader(rxStream);
        if (!xReader.Read(uVersion) || uVersion != kuImportVersion)
        {
            Tolva_CommandConsole::Printf("Behaviour trees: import version %u is not read (only %u)", uVersion,
                                         kuImportVersion);
            return false;
        }
    }
    int iCount = 0;
    if (!ReadCount(rxStream, "tree", iCount))
        return false;
    for (int i = 0; i < iCount; ++i)
    {
        Kovo_BehaviourTree* pxTree = new (std::nothrow) Kovo_BehaviourTree();
        if (!pxTree || !pxTree->ReadFromChunkStream(rxStream))
        {
            delete pxTree;
            return false;
        }
        // AddBT has already deleted a refused tree, so a delete here would free it twice. Trees
        // added before the failure stay held: if the second of three is refused, the first remains
        // in the map until Clear.
        if (!AddBT(pxTree))
            return false;
    }
    if (!ReadCount(rxStream, "blackboard", iCount))
        return false;
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_Blackboard* pxBoard = new (std::nothrow) Tolva_Blackboard();
        if (!pxBoard || !pxBoard->ReadFromChunkStream(rxStream))
        {
            delete pxBoard;
            return false;
        }
        if (!AddGlobalBlackboard(pxBoard))
        {
            Tolva_CommandConsole::Printf("Behaviour trees: global blackboard held twice");
            return false;
        }
    }
    return true;
}

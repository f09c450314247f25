#pragma once
// A brain that builds recording test nodes, for the behaviour-node and
// parameter-record tests: every type it knows becomes a Kovo_TestNode, whose
// slots append "<op> <unique id>" to the brain's log and answer as the test
// set them up. Type kuUnknownType (and 0) is refused, as a brain refuses a
// type it does not know.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/Core/Kovo_Brain.h"

#include <new>
#include <string>
#include <vector>

namespace kovo_test_brain
{

class Kovo_TestBrain;

class Kovo_TestNode final : public Kovo_Behaviour
{
public:
    Kovo_TestNode(unsigned int uType, Kovo_TestBrain& rxBrain);
    ~Kovo_TestNode() override;

    bool Activate() override
    {
        Log("Activate");
        return m_bActivateResult && Kovo_Behaviour::Activate();
    }
    void Deactivate() override
    {
        Log("Deactivate");
        Kovo_Behaviour::Deactivate();
    }
    void Pause() override
    {
        Log("Pause");
        Kovo_Behaviour::Pause();
    }
    void Unpause() override
    {
        Log("Unpause");
        Kovo_Behaviour::Unpause();
    }
    void Update(float) override { Log("Update"); }
    bool HandleMessage(Tolva_Message const*) override
    {
        Log("Message");
        return m_bHandles;
    }
    bool CanTerminate() const override
    {
        Log("CanTerminate");
        return m_bCanTerminate;
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override
    {
        Log("Params");
        m_pxParams = pxParams;
    }
    void SetBTHashID(unsigned int uHash) override { m_uTreeHash = uHash; }
    unsigned int GetBTHashID() const override { return m_uTreeHash; }
    unsigned int GetParamsUniqueID() const override { return m_pxParams ? m_pxParams->GetUniqueID() : 0; }
    Kovo_BehaviourParams const* GetParams() const override
    {
        return m_pxParams ? m_pxParams : Kovo_Behaviour::GetParams();
    }
    Tolva_Blackboard* GetBlackboard(unsigned int uHash) const override
    {
        Log("Blackboard");
        return uHash == m_uBoardHash ? m_pxBoard : nullptr;
    }

    void SetUpdateOnFinishFlag(bool b) { SetUpdateOnFinish(b); }

    bool m_bActivateResult = true;
    bool m_bHandles = false;
    bool m_bCanTerminate = true;
    unsigned int m_uBoardHash = 0;
    Tolva_Blackboard* m_pxBoard = nullptr;

private:
    void Log(char const* szOp) const;

    Kovo_TestBrain& m_rxTestBrain;
    Kovo_BehaviourParams const* m_pxParams = nullptr;
    unsigned int m_uTreeHash = 0;
};

class Kovo_TestBrain final : public Kovo_Brain
{
public:
    static constexpr unsigned int kuUnknownType = 0xDEADu;

    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType == 0 || uType == kuUnknownType ? 0u : static_cast<unsigned int>(sizeof(Kovo_TestNode));
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        ++m_uCreated;
        Kovo_TestNode* pxNode = new (pMemory) Kovo_TestNode(uType, *this);
        pxNode->m_bActivateResult = uType != m_uRefuseActivationType;
        return pxNode;
    }
    void RequestBehaviourUpdate() override { ++m_uUpdateRequests; }
    Tolva_Blackboard* GetBlackboard(unsigned int uHash) const override
    {
        return uHash == m_uBoardHash ? m_pxBoard : nullptr;
    }

    Kovo_TestNode* Make(unsigned int uType = 1) { return static_cast<Kovo_TestNode*>(CreateBehaviour(uType)); }
    // A node with children of the given types linked under it.
    Kovo_TestNode* MakeTree(unsigned int uType, std::vector<unsigned int> const& auChildTypes)
    {
        Kovo_TestNode* pxRoot = Make(uType);
        for (unsigned int uChild : auChildTypes)
            pxRoot->LinkChild(Make(uChild));
        return pxRoot;
    }
    void Destroy(Kovo_Behaviour* pxNode) { DestroyBehaviour(pxNode); }
    // The log with the ids written as the index of the node in creation
    // order would hide nothing; tests compare against ids they read.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> axOut;
        axOut.swap(m_axLog);
        return axOut;
    }

    std::vector<std::string> m_axLog;
    unsigned int m_uCreated = 0;
    unsigned int m_uDestroyed = 0;
    unsigned int m_uUpdateRequests = 0;
    unsigned int m_uBoardHash = 0;
    Tolva_Blackboard* m_pxBoard = nullptr;
    // Nodes of this type refuse activation (0: none do).
    unsigned int m_uRefuseActivationType = 0;
};

inline Kovo_TestNode::Kovo_TestNode(unsigned int uType, Kovo_TestBrain& rxBrain)
    : Kovo_Behaviour(uType, rxBrain), m_rxTestBrain(rxBrain)
{
}

inline Kovo_TestNode::~Kovo_TestNode()
{
    Log("Destroy");
    ++m_rxTestBrain.m_uDestroyed;
}

inline void Kovo_TestNode::Log(char const* szOp) const
{
    m_rxTestBrain.m_axLog.push_back(std::string(szOp) + " " + std::to_string(GetUniqueID()));
}

// "<op> <id>" for a node, as the log writes it.
inline std::string Entry(char const* szOp, Kovo_Behaviour const* pxNode)
{
    return std::string(szOp) + " " + std::to_string(pxNode->GetUniqueID());
}

} // namespace kovo_test_brain

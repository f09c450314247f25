#pragma once
// Shared pieces of the server container tests: an owner that records what
// the tree asks of its entity (link blocking, event contexts) and a tree
// built and initialised as the server entity builds its own.
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

#include <memory>
#include <vector>

namespace tolva_server_container_test_support
{
class RecordingOwner : public Tolva_ServerContainerInstance_Owner
{
public:
    struct LinkCall
    {
        unsigned int uUniqueID;
        bool bBlock;
        bool bCalculate;
    };

    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    bool IsOwnerActive() const override { return m_bActive; }
    void BlockLinkForInstance(unsigned int uUniqueID, Tolva_Container const&, bool bBlock) override
    {
        m_xLinkCalls.push_back({uUniqueID, bBlock, false});
    }
    void CalculateLinkToBlock(unsigned int uUniqueID, Tolva_Container const&) override { m_xLinkCalls.push_back({uUniqueID, false, true}); }
    void InitialiseEventContext() override { ++m_uContextInitialisations; }

    unsigned int m_uGuid = 1500;
    bool m_bActive = true;
    std::vector<LinkCall> m_xLinkCalls;
    unsigned int m_uContextInitialisations = 0;
};

// The tree of one container, with root id 0 and initialised for the owner.
struct ServerTree
{
    explicit ServerTree(unsigned int uHash)
    {
        m_xInterface.SetOwner(&m_xOwner);
        m_pxRoot.reset(Tolva_Container_System::CreateServerInstance(uHash, &m_xInterface, nullptr));
        if (!m_pxRoot)
            return;
        m_pxRoot->SetUniqueID(0);
        m_xProperties.uOwnerGuid = m_xOwner.m_uGuid;
        m_pxRoot->Initialise(nullptr, m_xProperties);
    }
    ~ServerTree() { m_pxRoot.reset(); }
    Tolva_ServerContainerInstance_Collection* Root() const
    {
        return m_pxRoot && m_pxRoot->GetClassification() == 3 ? static_cast<Tolva_ServerContainerInstance_Collection*>(m_pxRoot.get())
                                                              : nullptr;
    }

    RecordingOwner m_xOwner;
    Tolva_ServerContainerInstance_Interface m_xInterface;
    Tolva_ServerContainerInstance_Properties m_xProperties;
    std::unique_ptr<Tolva_ServerContainerInstance> m_pxRoot;
};
} // namespace tolva_server_container_test_support

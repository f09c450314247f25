#pragma once
// Tolva_ContainerWrapper_ServerInstance: a whole container carried by
// another server entity (a pickup, say) as its own server tree. The tree is
// used to choose the carrier's collision mesh: the shallowest switched-on
// mesh with a skin gives the carrier its main skin and animation.
//
//   m_xContainer.Create(uHash, xState, true);    // nothing without an owner or when built already
//   m_xContainer.GetInputState();                // "off" without a tree
//   m_xContainer.Destroy();
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

class Tolva_ServerEntity_PhysicalObject;

class Tolva_ContainerWrapper_ServerInstance
{
public:
    explicit Tolva_ContainerWrapper_ServerInstance(Tolva_ServerEntity_PhysicalObject* pxOwner = nullptr) : m_pxOwner(pxOwner) {}
    Tolva_ContainerWrapper_ServerInstance(Tolva_ContainerWrapper_ServerInstance const&) = delete;
    Tolva_ContainerWrapper_ServerInstance& operator=(Tolva_ContainerWrapper_ServerInstance const&) = delete;
    ~Tolva_ContainerWrapper_ServerInstance() { Destroy(); }

    // Builds the tree (root id 0, initialised, in the given state) unless
    // there is no owner, a tree exists already or bCreate is false; the
    // chosen mesh's skin, when not 0, becomes the owner's main skin with its
    // animation, and the owner rebuilds its collision object.
    void Create(unsigned int uContainerHash, Tolva_Container_InputState const& rxState, bool bCreate);
    void Destroy();

    unsigned int GetContainerHash() const { return m_pxRoot ? m_pxRoot->GetContainerHash() : 0u; }
    Tolva_Container_InputState const& GetInputState() const
    {
        return m_pxRoot ? m_pxRoot->GetInputState() : Tolva_Container_InputState::s_xOffState;
    }

    Tolva_ServerEntity_PhysicalObject* GetOwner() const { return m_pxOwner; }
    void SetOwner(Tolva_ServerEntity_PhysicalObject* pxOwner) { m_pxOwner = pxOwner; }
    Tolva_ServerContainerInstance_Interface& GetInterface() { return m_xInterface; }
    Tolva_ServerContainerInstance* GetRoot() const { return m_pxRoot; }

private:
    Tolva_ServerEntity_PhysicalObject* m_pxOwner = nullptr;
    Tolva_ServerContainerInstance_Interface m_xInterface;
    Tolva_ServerContainerInstance* m_pxRoot = nullptr;
};

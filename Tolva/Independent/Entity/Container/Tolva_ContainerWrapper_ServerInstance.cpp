/*
 * Builds a container's server tree for its owner and takes from one of its meshes the owner's
 * skin, animation and collision. The wrapper owns the tree, and Create does nothing more until
 * Destroy has deleted it.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerWrapper_ServerInstance.h"

#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

void Tolva_ContainerWrapper_ServerInstance::Create(unsigned int uContainerHash, Tolva_Container_InputState const& rxState, bool bCreate)
{
    if (!m_pxOwner || m_pxRoot || !bCreate)
        return;
    m_pxRoot = Tolva_Container_System::CreateServerInstance(uContainerHash, &m_xInterface, nullptr);
    if (!m_pxRoot)
        return;
    m_pxRoot->SetUniqueID(0);
    Tolva_ServerContainerInstance_Properties xProperties;
    m_pxRoot->Initialise(nullptr, xProperties);
    // The state goes in before the search, which looks for a switched-on mesh.
    m_pxRoot->ChangeState(rxState, nullptr);

    Tolva_Container_ServerFunctor_FindMesh xFind;
    m_pxRoot->Traverse(xFind, Tolva_Container_ServerFunctor_FindMesh::GetMeshFlags());
    auto const* const pxMesh = static_cast<Tolva_Container_Mesh const*>(xFind.GetBest());
    // The tree is kept even so; only the owner's skin, animation and collision stay unchanged.
    if (!pxMesh || pxMesh->m_uSkinHash == 0)
        return;
    m_pxOwner->SetSkinID(0, pxMesh->m_uSkinHash);
    m_pxOwner->SetAnimHash(pxMesh->m_uAnimationHash);
    // Comes last, after the new skin and animation are set.
    m_pxOwner->ResetCollisionObject();
}

void Tolva_ContainerWrapper_ServerInstance::Destroy()
{
    delete m_pxRoot;
    m_pxRoot = nullptr;
}

/*
 * Maps a part's classification to the function that creates it, and makes definitions, server
 * instances and container entities through those functions. GetSlot turns the classification into
 * an index shared by three separate tables; the two entity creators stand alone, as they have no
 * classification. Creation needs an earlier registration: an empty entry gives null, not an error.
 * CreateTolvaClass stamps the classification on a new definition, and CreateServerInstance later
 * reads it back to choose the matching creator.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

// The registry is built on the first call, so registrations made during static initialisation find
// it ready whatever order the source files are initialised in.
Tolva_ContainerRegistry& Tolva_ContainerRegistry::GetInstance()
{
    static Tolva_ContainerRegistry s_xRegistry;
    return s_xRegistry;
}

// The add and create functions index their arrays with this result after testing only for
// kuNoSlot, so both ranges together must fit in kuNumSlots. Widening either range means enlarging
// the arrays too.
unsigned int Tolva_ContainerRegistry::GetSlot(unsigned int uClassification)
{
    // Classification 0 is excluded by the lower bound; subtracting 1 from it would wrap around.
    if (uClassification >= 1 && uClassification <= Tolva_ContainerClass::kuLastEngine)
        return uClassification - 1;
    // The game's range follows directly on the engine's: 0x8003 is 3 past the start, and 3 + 20
    // gives slot 23.
    if (uClassification >= Tolva_ContainerClass::kuFirstGame && uClassification <= Tolva_ContainerClass::kuLastGame)
        return uClassification - Tolva_ContainerClass::kuFirstGame + Tolva_ContainerClass::kuLastEngine;
    return kuNoSlot;
}

// A classification without a slot is dropped silently. Between two callers that do not replace,
// the first wins; between two that do, the last wins. A null creator passed with bReplace empties
// the slot.
void Tolva_ContainerRegistry::AddTolvaContainer(unsigned int uClassification, Factory pfnCreate, bool bReplace)
{
    unsigned int const uSlot = GetSlot(uClassification);
    if (uSlot != kuNoSlot && (!m_apfnContainers[uSlot] || bReplace))
        m_apfnContainers[uSlot] = pfnCreate;
}

// Uses the same slot number as the definition but another table, so a game can replace the mesh
// instance and keep the engine's mesh definition.
void Tolva_ContainerRegistry::AddClientInstance(unsigned int uClassification, InstanceFactory pfnCreate, bool bReplace)
{
    unsigned int const uSlot = GetSlot(uClassification);
    if (uSlot != kuNoSlot && (!m_apfnInstances[uSlot] || bReplace))
        m_apfnInstances[uSlot] = pfnCreate;
}

// There is a single client entity creator, so only the empty-or-replace rule applies and no slot
// is looked up.
void Tolva_ContainerRegistry::AddClientEntity(EntityFactory pfnCreate, bool bReplace)
{
    if (!m_pfnEntity || bReplace)
        m_pfnEntity = pfnCreate;
}

void Tolva_ContainerRegistry::AddServerInstance(unsigned int uClassification, ServerInstanceFactory pfnCreate, bool bReplace)
{
    unsigned int const uSlot = GetSlot(uClassification);
    if (uSlot != kuNoSlot && (!m_apfnServerInstances[uSlot] || bReplace))
        m_apfnServerInstances[uSlot] = pfnCreate;
}

void Tolva_ContainerRegistry::AddServerEntity(ServerEntityFactory pfnCreate, bool bReplace)
{
    if (!m_pfnServerEntity || bReplace)
        m_pfnServerEntity = pfnCreate;
}

Tolva_ContainerRegistry::ServerInstanceFactory Tolva_ContainerRegistry::GetServerInstanceCreator(unsigned int uClassification) const
{
    unsigned int const uSlot = GetSlot(uClassification);
    // The test must come before the indexing, as kuNoSlot lies far outside the table. A null
    // result covers both a missing slot and an empty one.
    return uSlot == kuNoSlot ? nullptr : m_apfnServerInstances[uSlot];
}

// The creator is chosen by the classification stored in the definition, so the definition must
// have had it set, as CreateTolvaClass does. The interface and pInstance are passed to the creator
// untouched.
Tolva_ServerContainerInstance* Tolva_ContainerRegistry::CreateServerInstance(Tolva_Container const& rxDefinition,
                                                                             Tolva_ServerContainerInstance_Interface* pxInterface, void* pInstance)
{
    ServerInstanceFactory const pfnCreate = GetInstance().GetServerInstanceCreator(rxDefinition.GetClassification());
    return pfnCreate ? pfnCreate(rxDefinition, pxInterface, pInstance) : nullptr;
}

Tolva_ServerEntity_Container* Tolva_ContainerRegistry::CreateServerEntity(unsigned int uGuid)
{
    ServerEntityFactory const pfnCreate = GetInstance().m_pfnServerEntity;
    return pfnCreate ? pfnCreate(uGuid) : nullptr;
}

// Returns the creator and not an instance: the caller invokes it with the definition, the
// interface and the parent collection.
Tolva_ContainerRegistry::InstanceFactory Tolva_ContainerRegistry::GetClientInstanceCreator(unsigned int uClassification) const
{
    unsigned int const uSlot = GetSlot(uClassification);
    return uSlot == kuNoSlot ? nullptr : m_apfnInstances[uSlot];
}

Tolva_Container* Tolva_ContainerRegistry::CreateTolvaClass(unsigned int uClassification)
{
    unsigned int const uSlot = GetSlot(uClassification);
    if (uSlot == kuNoSlot || !GetInstance().m_apfnContainers[uSlot])
        return nullptr;
    Tolva_Container* const pxContainer = GetInstance().m_apfnContainers[uSlot]();
    // A factory takes no arguments and cannot know which classification it was called for, so the
    // number is set afterwards. A factory that returns null is passed on as null.
    if (pxContainer)
        pxContainer->SetClassification(uClassification);
    return pxContainer;
}

Tolva_ClientEntity_Container* Tolva_ContainerRegistry::CreateClientEntity()
{
    EntityFactory const pfnCreate = GetInstance().m_pfnEntity;
    return pfnCreate ? pfnCreate() : nullptr;
}

void Tolva_ContainerRegistry::UnregisterAllClasses()
{
    // Assigning a fresh registry clears the three tables and both entity creators in place, so
    // references from GetInstance stay valid. Game replacements are lost as well: after the next
    // line fills the engine's entries, a game must register its own again with bReplace true.
    GetInstance() = Tolva_ContainerRegistry();
    RegisterEngineKinds();
}

// Every registration made directly here passes false, so entries a game has already filled are
// kept and a second call leaves them as they are.
void Tolva_ContainerRegistry::RegisterEngineKinds()
{
    namespace K = Tolva_ContainerClass;
    Tolva_ContainerRegistry& rxRegistry = GetInstance();
    rxRegistry.AddTolvaContainer(K::kuMesh, &Tolva_ContainerRegisterContainer<Tolva_Container_Mesh>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuSoundEvent, &Tolva_ContainerRegisterContainer<Tolva_Container_SoundEvent>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuCollection, &Tolva_ContainerRegisterContainer<Tolva_Container_Collection>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuAttachment, &Tolva_ContainerRegisterContainer<Tolva_Container_Attachment>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuPFX, &Tolva_ContainerRegisterContainer<Tolva_Container_PFX>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuCorona, &Tolva_ContainerRegisterContainer<Tolva_Container_Corona>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuLightShaft, &Tolva_ContainerRegisterContainer<Tolva_Container_LightShaft>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuProjector, &Tolva_ContainerRegisterContainer<Tolva_Container_Projector>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuPhoton, &Tolva_ContainerRegisterContainer<Tolva_Container_Photon>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuStrobe, &Tolva_ContainerRegisterContainer<Tolva_Container_Strobe>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuGraphColour, &Tolva_ContainerRegisterContainer<Tolva_Container_GraphColour>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuHealth, &Tolva_ContainerRegisterContainer<Tolva_Container_Health>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuPhysics, &Tolva_ContainerRegisterContainer<Tolva_Container_Physics>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuBlueprint, &Tolva_ContainerRegisterContainer<Tolva_Container_Blueprint>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuRadialForce, &Tolva_ContainerRegisterContainer<Tolva_Container_RadialForce>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuLinearForce, &Tolva_ContainerRegisterContainer<Tolva_Container_LinearForce>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuTwoBodyConstraint, &Tolva_ContainerRegisterContainer<Tolva_Container_TwoBodyConstraint>::Create,
                                 false);
    rxRegistry.AddTolvaContainer(K::kuOneBodyConstraint, &Tolva_ContainerRegisterContainer<Tolva_Container_OneBodyConstraint>::Create,
                                 false);
    rxRegistry.AddTolvaContainer(K::kuWaypointBlocker, &Tolva_ContainerRegisterContainer<Tolva_Container_WaypointBlocker>::Create, false);
    rxRegistry.AddTolvaContainer(K::kuShake, &Tolva_ContainerRegisterContainer<Tolva_Container_Shake>::Create, false);
    // The client instance creators are registered by their own unit, which is handed this
    // registry.
    Tolva_ClientContainerInstance_Kinds::RegisterAll(rxRegistry);
    // Only six kinds get a server instance creator here: mesh, collection, health, the two
    // constraints and the waypoint blocker. For a kind whose slot stays empty,
    // CreateServerInstance returns null, which callers must expect.
    rxRegistry.AddServerInstance(K::kuMesh, &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_Mesh>::CreateInstance, false);
    rxRegistry.AddServerInstance(K::kuCollection, &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_Collection>::CreateInstance,
                                 false);
    rxRegistry.AddServerInstance(K::kuHealth, &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_Health>::CreateInstance,
                                 false);
    rxRegistry.AddServerInstance(K::kuTwoBodyConstraint,
                                 &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_TwoBodyConstraint>::CreateInstance, false);
    rxRegistry.AddServerInstance(K::kuOneBodyConstraint,
                                 &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_OneBodyConstraint>::CreateInstance, false);
    rxRegistry.AddServerInstance(K::kuWaypointBlocker,
                                 &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_WaypointBlocker>::CreateInstance, false);
    rxRegistry.AddClientEntity(&Tolva_ClientEntity_Container::CreateDefault, false);
    rxRegistry.AddServerEntity(&Tolva_ServerEntity_Container::CreateThis, false);
}

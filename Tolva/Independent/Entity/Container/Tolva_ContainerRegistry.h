#pragma once
// Tolva_ContainerRegistry: what creates the definitions, the client part
// instances and the client container entity. Definitions and instances each
// have 32 slots: classifications 1 to 20 use slots 0 to 19, the game's own
// 0x8000 to 0x800B slots 20 to 31; any other classification has none. A
// creator is stored when its slot is empty or the caller asks to replace,
// so the engine registers without replacing and a game replacement (its own
// mesh definition, mesh instance or container entity) wins whatever the
// order.
//
//   Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(1, &CreateMesh, false);
//   Tolva_Container* pxMesh = Tolva_ContainerRegistry::CreateTolvaClass(1);
//
// The engine's own kinds are registered by RegisterEngineKinds (called when
// the container system starts, and again after UnregisterAllClasses).
//
// Threads: main thread only.
class Tolva_Container;
class Tolva_ClientContainerInstance;
class Tolva_ClientContainerInstance_Collection;
class Tolva_ContainerInterface_ClientInstance;
class Tolva_ClientEntity_Container;
class Tolva_ServerContainerInstance;
class Tolva_ServerContainerInstance_Interface;
class Tolva_ServerEntity_Container;

class Tolva_ContainerRegistry
{
public:
    typedef Tolva_Container* (*Factory)();
    typedef Tolva_ClientContainerInstance* (*InstanceFactory)(Tolva_Container const& rxDefinition,
                                                              Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                              Tolva_ClientContainerInstance_Collection* pxParent);
    typedef Tolva_ClientEntity_Container* (*EntityFactory)();
    // The third argument is handed on unchanged to every descendant.
    typedef Tolva_ServerContainerInstance* (*ServerInstanceFactory)(Tolva_Container const& rxDefinition,
                                                                    Tolva_ServerContainerInstance_Interface* pxInterface, void* pInstance);
    typedef Tolva_ServerEntity_Container* (*ServerEntityFactory)(unsigned int uGuid);
    static constexpr unsigned int kuNumSlots = 32;
    static constexpr unsigned int kuNoSlot = 0xFFFFFFFFu;

    static Tolva_ContainerRegistry& GetInstance();
    // The slot of a classification, kuNoSlot when it has none.
    static unsigned int GetSlot(unsigned int uClassification);

    void AddTolvaContainer(unsigned int uClassification, Factory pfnCreate, bool bReplace);
    void AddClientInstance(unsigned int uClassification, InstanceFactory pfnCreate, bool bReplace);
    void AddClientEntity(EntityFactory pfnCreate, bool bReplace);
    void AddServerInstance(unsigned int uClassification, ServerInstanceFactory pfnCreate, bool bReplace);
    void AddServerEntity(ServerEntityFactory pfnCreate, bool bReplace);
    ServerInstanceFactory GetServerInstanceCreator(unsigned int uClassification) const;
    InstanceFactory GetClientInstanceCreator(unsigned int uClassification) const;

    // A new definition with its classification set; null without a slot or
    // creator.
    static Tolva_Container* CreateTolvaClass(unsigned int uClassification);
    static Tolva_ClientEntity_Container* CreateClientEntity();
    // Null when the definition's kind has no server creator.
    static Tolva_ServerContainerInstance* CreateServerInstance(Tolva_Container const& rxDefinition,
                                                               Tolva_ServerContainerInstance_Interface* pxInterface, void* pInstance);
    static Tolva_ServerEntity_Container* CreateServerEntity(unsigned int uGuid);

    // Empties every slot and registers the engine's kinds again.
    static void UnregisterAllClasses();
    static void RegisterEngineKinds();

private:
    Factory m_apfnContainers[kuNumSlots] = {};
    InstanceFactory m_apfnInstances[kuNumSlots] = {};
    EntityFactory m_pfnEntity = nullptr;
    ServerInstanceFactory m_apfnServerInstances[kuNumSlots] = {};
    ServerEntityFactory m_pfnServerEntity = nullptr;
};

// The creation function of one kind of definition.
template <class T>
struct Tolva_ContainerRegisterContainer
{
    static Tolva_Container* Create() { return new T; }
};

#pragma once
// Tolva_Entity_Client: the presenting half of an entity, created from a create
// message (169, 170), an update message or level data. It starts active
// without a status report, keeps the client lists, and while an external
// network is active remembers its destruction so that late messages for the
// guid are dropped.
//
//   class MyDoor_Client : public Tolva_Entity_Client
//   {
//   public:
//       MyDoor_Client(unsigned int g) : Tolva_Entity(kusDoor, g), Tolva_Entity_Client(kusDoor, g) {}
//   };
//
// Tolva_Entity is a virtual base: the most-derived class builds it.
// Client flags: bit 0 was on the updateable list when deactivated; bit 1 is on
// the updateable list; bit 2 its destruction is registered.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

template <class T>
class Tolva_Classified_List;

class Tolva_Entity_Client : public virtual Tolva_Entity
{
public:
    static constexpr unsigned char kClientFlagWasUpdateable = 1u << 0;
    static constexpr unsigned char kClientFlagIsUpdateable = 1u << 1;
    static constexpr unsigned char kClientFlagDestructionRegistered = 1u << 2;

    // A guid of 999 takes the guid the entity system set aside for the
    // message being delivered. Joins s_xList; status 1 and initialised, so
    // no activation report; while an external network is active the guid
    // leaves the recently-destroyed lists.
    Tolva_Entity_Client(unsigned short usClassID, unsigned int uGuid);
    // Leaves the lists, tells the net-message system, registers the destruction.
    ~Tolva_Entity_Client() override;

    // Marks and queues (once); registers the destruction every time.
    void SetAsDestroyed() override;
    // 2 registers the destruction first; 170 replays the stored level data
    // as a 169; the rest as the base.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    virtual bool GetCanPlayDialogue() const { return true; }
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;

    void AddToList();
    void RemoveFromList();
    void AddToUpdateableList();
    void RemoveFromUpdateableList();
    bool IsOnUpdateableList() const { return (m_ucClientFlags & kClientFlagIsUpdateable) != 0; }
    unsigned char GetClientFlags() const { return m_ucClientFlags; }

    // Only while an external network is active and not yet registered.
    void RegisterDestruction(float fServerTime);
    // The recently-destroyed query while an external network is active.
    static bool HasRecentlyBeenDestroyed(unsigned int uGuid, float& rfTime);

    static Tolva_EntityHashTable<Tolva_Entity_Client> s_xList;
    static Tolva_Classified_List<Tolva_Entity_Client> s_xUpdateableList;

private:
    unsigned char m_ucClientFlags = 0;
};

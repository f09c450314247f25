#pragma once
// Tolva_Entity_Player: the base of every player entity. The entity's guid is
// the player's guid; a player made with guid 999 takes this machine's next
// player guid. Live player entities are listed in s_xList, and a player can
// announce itself to the server (message 175).
//
//   class ZT_Player : public ZT_Entity_Server, public Tolva_Entity_Player { ... };
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Tolva_Entity_Player : public virtual Tolva_Entity
{
public:
    static constexpr unsigned short kusPlayerConnectedMsg = 175;

    Tolva_Entity_Player(unsigned short usClassID, unsigned int uGuid, bool bSendConnected);
    ~Tolva_Entity_Player() override;
    Tolva_Entity_Player(Tolva_Entity_Player const&) = delete;
    Tolva_Entity_Player& operator=(Tolva_Entity_Player const&) = delete;

    // 175 to the server's handler: the guid, guaranteed.
    void SendPlayerConnectedMsg() const;

    static Tolva_EntityHashTable<Tolva_Entity_Player> s_xList;
};

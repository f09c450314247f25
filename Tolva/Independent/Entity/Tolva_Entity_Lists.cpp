#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

Tolva_EntityHashTable<Tolva_Entity_Server> Tolva_Entity_Server::s_xList;
Tolva_EntityHashTable<Tolva_Entity_Renderable> Tolva_Entity_Renderable::s_xList;

Tolva_Entity_Server::~Tolva_Entity_Server()
{
    Tolva_NetMsg_System::EntityDestroyed(GetGuid());
}

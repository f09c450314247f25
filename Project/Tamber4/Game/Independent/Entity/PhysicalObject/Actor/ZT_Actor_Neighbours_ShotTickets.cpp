// The server actor's default shot tickets: the next whole shot of this
// machine's shot-ticket counter, so each damage request the actor makes
// itself carries a ticket of its own.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"

unsigned int ZT_Actor_Neighbours::TakeShotTicket() { return ZT_MessageBuffer::TakeShotTicket(false); }

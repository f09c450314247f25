#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

void Tolva_Entity_System::Initialise()
{
    Tolva_Chunk_Entity::RegisterHandlers();
    static constexpr unsigned short kausMsgIDs[] = {117, 216};
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, kausMsgIDs,
                                         &Tolva_Network_MessageTable::Serve<&HandleRadialForceMessage>);
}

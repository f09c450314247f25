/*
 * Leaves its actor idle: a base activation that fails ends it at once, and its saved record adds
 * no fields, so reading one only checks the base part.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_ScenerySniper.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_Behaviour_BTA_ScenerySniper::Activate()
{
    if (Kovo_Behaviour_BTA_Base::Activate())
        return true;
    Finish(true);
    return false;
}

bool ZT_Behaviour_BTA_ScenerySniper::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (ReadRecordWithoutFields(rxStream, kuVersion, 0))
        return true;
    Tolva_CommandConsole::Printf("Scenery sniper record: cut short\n");
    return false;
}

/*
 * Fills a light shaft's parameters, hands them to a server entity on the stack and writes that
 * entity to the level's stream as one chunk. The parameters must be complete before SetParameters,
 * and the entity's own body goes between the chunk's start and end, after the guid, the class and
 * a zero written here.
 */
#include "Tools/ContentBuilder/tamber4_lightshaft_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"

void Tamber4_LightShaftSamples::Write(Tolva_Chunk_Stream& rxOut)
{
    Tolva_LightShaft_Parameters xParams;
    xParams.SetDefaults();
    // 6 m above the pyramid's top (the level's y runs downwards), its
    // cone's axis pointing down onto it.
    xParams.m_xPosition = Tolva_Vector_3(0.0f, -16.0f, Tamber4_LevelSamples::kfPyramidZ);
    // Column 2 is the cone's axis, +y, which points down here; the other two complete a
    // right-handed basis (x cross -z is +y).
    xParams.m_xOrientation.SetColumn(0, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xParams.m_xOrientation.SetColumn(1, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    xParams.m_xOrientation.SetColumn(2, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xParams.m_fStartRadius = 0.5f;
    xParams.m_fEndRadius = 2.0f;
    // From y = -16 the cone ends at -10, the top face of the tenth layer.
    xParams.m_fEndDistance = 6.0f;
    xParams.m_xStartColour = Tolva_RGBA(1.0f, 0.95f, 0.8f, 0.6f);
    xParams.m_auTextureHash[0] = Tolva_GetHashID_IgnoreExtension("floor.dds");
    xParams.m_axTextureName[0] = "floor.dds";
    xParams.m_afScrollSpeed[0] = 0.1f;
    Tolva_ServerEntity_LightShaft xShaft(kuShaftGuid);
    xShaft.SetParameters(xParams);
    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                           static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    rxOut << xShaft.GetGuid() << static_cast<unsigned short>(xShaft.GetClassID()) << static_cast<unsigned short>(0);
    xShaft.WriteToChunkStream(rxOut);
    rxOut.WriteChunk_End();
}

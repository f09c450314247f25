/*
 * Writes the front end's scene in one pass: the character's model and clips, the actor blueprints,
 * the preview character and a projector light. The character's parts come from the shared sample
 * writers, while the light is set up here as an entity object whose own writer produces the record
 * inside a hand-written chunk header.
 */
#include "Tools/ContentBuilder/tamber4_frontend_scene_samples.h"

#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"

#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Parameters.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"

namespace Tamber4_FrontEndSceneSamples
{
namespace
{
void WriteSceneProjectorLight(Tolva_Chunk_Stream& out)
{
    Tolva_DynamicLight_Parameters xParams;
    xParams.m_uLightType = Tolva_DynamicLight_Parameters::LIGHT_TYPE_PROJECTOR;
    xParams.m_xPosition = Tolva_Vector_3(kafProjectorLightAt[0], kafProjectorLightAt[1], kafProjectorLightAt[2]);
    // Range and far distance share one constant, so the light reaches 12 units, exactly as far as
    // its projection does.
    xParams.m_fRange = kfProjectorFarDistance;
    xParams.m_fFarDistance = kfProjectorFarDistance;
    xParams.m_uProjectorTextureHash = Tolva_GetHashID(kszMenuTexture);
    Tolva_ServerEntity_DynamicLight xLight(kuProjectorLightGuid);
    xLight.SetParameters(xParams);
    // The sample renderer data holds the projector lights' pipelines: the
    // light starts switched on.
    xLight.SetEntityActive(true);
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    // The header ahead of the light's own record is the guid, the class narrowed to 16 bits, and a
    // 16-bit zero; the casts fix the widths.
    out << xLight.GetGuid() << static_cast<unsigned short>(xLight.GetClassID()) << static_cast<unsigned short>(0);
    xLight.WriteToChunkStream(out);
    out.WriteChunk_End();
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tamber4_CharacterSamples::WriteModelAndClips(out, kuCharacterMaterial);
    Tamber4_SoldierSamples::WriteActorBlueprints(out);
    // The soldier's writer makes the actor's brain record: the brains' system
    // is up around it.
    Kovo_System::Initialise();
    // Must stay between Initialise and Shutdown, as the actor's brain record is made inside this
    // call.
    Tamber4_SoldierSamples::WriteSoldier(out, kuPreviewActorGuid, 0,
                                         Tolva_Vector_3(kafPreviewActorAt[0], kafPreviewActorAt[1], kafPreviewActorAt[2]));
    Kovo_System::Shutdown();
    WriteSceneProjectorLight(out);
}
} // namespace Tamber4_FrontEndSceneSamples

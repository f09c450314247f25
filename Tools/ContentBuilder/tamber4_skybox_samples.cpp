#include "Tools/ContentBuilder/tamber4_skybox_samples.h"

#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

namespace Tamber4_SkyboxSamples
{
namespace
{
// A physics prop marked as a skybox object (so its body takes no part in
// physics) of the given order.
class SkyboxProp : public Tamber4_ObjectSamples::PhysicsProp
{
public:
    SkyboxProp(unsigned int uGuid, unsigned char ucOrder)
        : Tolva_ServerEntity_PhysicalObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid), PhysicsProp(uGuid)
    {
        SetPhysicalFlagsDirect(kuSkyboxObject);
        SetSkyboxOrder(ucOrder);
    }
};

void WriteSkyboxObject(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned char ucOrder, float const afOffset[3])
{
    SkyboxProp xObject(uGuid, ucOrder);
    // A static body holds its place: the offset from the camera it is
    // drawn at.
    xObject.SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, false);
    xObject.SetSkinID(0, Tolva_GetHashID(Tamber4_CrateSamples::kszCrateSkin));
    if (Tolva_Physics_Object* const pxBody = xObject.GetPhysicsObject())
        pxBody->TeleportTo(Tolva_Vector_3(afOffset[0], afOffset[1], afOffset[2]));
    Tamber4_WorldSamples::WriteServerHalf(out, xObject);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // The records are written from live objects by the class's own writer,
    // so the physics system runs for as long as they are made.
    Tolva_Physics_RigidBodyInstance::Initialise();
    WriteSkyboxObject(out, kuEarlyGuid, kucEarlyOrder, kafEarlyOffset);
    WriteSkyboxObject(out, kuLateGuid, kucLateOrder, kafLateOffset);
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
}
} // namespace Tamber4_SkyboxSamples

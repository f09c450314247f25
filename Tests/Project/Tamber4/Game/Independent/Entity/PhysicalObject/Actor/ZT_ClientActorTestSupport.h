#pragma once
// Test support for the client actor: a create run as a server actor sends
// it (the actor's head, a living physical object's create data, the actor's
// body; a u32 byte count, then the bits), optionally cut short.
//
// Threads: test main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObjectTestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"

#include <cstring>
#include <vector>

namespace ZT_ClientActorTestSupport
{
// The run with uCut bytes dropped off its end; with a blueprint type and
// hash the object's create data names that blueprint; with bInventory it
// carries an empty inventory whose server copy is not the master.
inline std::vector<unsigned char> CreateRun(ZT_Actor_CreateStream::Fields const& rxFields, unsigned int uCut = 0, unsigned int uBlueprintTypeHash = 0,
                                            unsigned int uBlueprintHash = 0, bool bInventory = false)
{
    ZT_ClientPhysicalObjectTestSupport::CreateFields xObject;
    xObject.bHasInventory = bInventory;
    xObject.uBlueprintTypeHash = uBlueprintTypeHash;
    xObject.xRecord.uBlueprintHash = uBlueprintHash;
    xObject.xRecord.fHealth = 100.0f;
    xObject.xRecord.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    xObject.xRecord.uParentGuid = 999;
    Tolva_BitPacker xPacker(ZT_Actor_CreateStream::kuPackerBytes);
    ZT_Actor_CreateStream::PackHead(xPacker, rxFields);
    ZT_ClientPhysicalObjectTestSupport::PackCreateFields(xPacker, xObject);
    ZT_Actor_CreateStream::PackBody(xPacker, rxFields, Tolva_Animation_Layer_SaveData());
    unsigned int uBytes = 0;
    unsigned char const* const pucBits = xPacker.GetResult(uBytes);
    uBytes = uCut < uBytes ? uBytes - uCut : 0u;
    std::vector<unsigned char> aucRun(4 + uBytes);
    std::memcpy(aucRun.data(), &uBytes, 4);
    std::memcpy(aucRun.data() + 4, pucBits, uBytes);
    return aucRun;
}
} // namespace ZT_ClientActorTestSupport

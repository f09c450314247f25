// The client projectile's readers of outside bytes. The first byte picks:
// below 0x80 the rest is a first client update (message 168) that creates
// the projectile, and is then delivered to it again; from 0x80 it is one of
// the projectile's messages (update, throw, link, unlink, impact, triggered),
// delivered to a projectile made from a whole update. Whatever the bytes,
// a projectile is made exactly when the update holds its 156 bytes, and its
// drawn position stays finite when the update's poses are.
// Seeds: Tolva_FuzzSeeds_Projectiles.cpp (ProjectileClientMessages).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tolva_Fuzz_ProjectileClientMessages
{
using Client = ZT_ClientProjectile_GenericProjectile;
constexpr unsigned short kausMessages[] = {168, Client::kusMsgThrow, ZT_ClientEntity_Projectile::kusMsgLinkToParent,
                                           ZT_ClientEntity_Projectile::kusMsgUnlink, ZT_ClientEntity_Projectile::kusMsgImpact,
                                           Client::kusMsgTriggered, Client::kusMsgDamageResult};
constexpr unsigned int kuNumMessages = sizeof kausMessages / sizeof kausMessages[0];

Tolva_Message Message(unsigned short usID, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4600u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    return xMessage;
}

void Exercise(Client& rxClient, Tolva_Message const& rxMessage)
{
    rxClient.HandleMessage(&rxMessage);
    rxClient.Update();
    rxClient.Blend();
}

void CreateFromUpdate(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message const xMessage = Message(168, pucData, uBytes);
    std::unique_ptr<Tolva_Entity> pxMade(Client::Create(&xMessage));
    if ((pxMade != nullptr) != (uBytes >= sizeof(ZT_Message_GenericProjectileClientUpdate)))
        std::abort();
    if (auto* pxClient = dynamic_cast<Client*>(pxMade.get()))
        Exercise(*pxClient, xMessage);
}

void Deliver(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    ZT_Message_GenericProjectileClientUpdate xUpdate;
    xUpdate.xProjectile.uFlags = ZT_Message_ProjectileClientUpdate::kuFlagLaunched;
    xUpdate.xProjectile.xLaunchVelocity = Tolva_Vector_3(0.0f, -2.0f, 6.0f);
    Tolva_Message const xFirst = Message(168, reinterpret_cast<unsigned char const*>(&xUpdate), sizeof(xUpdate));
    std::unique_ptr<Tolva_Entity> pxMade(Client::Create(&xFirst));
    auto* pxClient = dynamic_cast<Client*>(pxMade.get());
    if (!pxClient)
        std::abort();
    Exercise(*pxClient, Message(kausMessages[ucPick % kuNumMessages], pucData, uBytes));
    Tolva_Vector_3 const& rxDrawn = pxClient->GetCurrentPosition();
    bool const bPoseBytes = kausMessages[ucPick % kuNumMessages] == 168 && uBytes >= sizeof(xUpdate);
    if (!bPoseBytes && !Tolva_IsFinite(rxDrawn))
        std::abort();
}
} // namespace Tolva_Fuzz_ProjectileClientMessages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind < 0x80)
            Tolva_Fuzz_ProjectileClientMessages::CreateFromUpdate(pucCopy, uBytes);
        else
            Tolva_Fuzz_ProjectileClientMessages::Deliver(static_cast<unsigned char>(ucKind - 0x80), pucCopy, uBytes);
        ZT_GenericProjectileData::EmptyCache();
    });
}

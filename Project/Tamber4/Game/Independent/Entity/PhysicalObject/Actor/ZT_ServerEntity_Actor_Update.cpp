#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include <atomic>

namespace ZT_ServerEntity_Actor_Update_Local
{
namespace
{
std::atomic<unsigned int> g_uUpdates{0};
} // namespace
} // namespace ZT_ServerEntity_Actor_Update_Local

void ZT_ServerEntity_Actor::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    ZT_ServerEntity_Actor_Update_Local::g_uUpdates.fetch_add(1, std::memory_order_relaxed);
    PublishPose();
}

void ZT_ServerEntity_Actor::PublishPose()
{
    m_xPublishedPose.xPosition = GetPosition();
    m_xPublishedPose.xOrientation = GetOrientation();
    m_xPublishedPose.xVelocity = GetVelocity();
    m_xPublishedPose.bValid = true;
}

unsigned int ZT_ServerEntity_Actor::GetNumUpdates()
{
    return ZT_ServerEntity_Actor_Update_Local::g_uUpdates.load(std::memory_order_relaxed);
}

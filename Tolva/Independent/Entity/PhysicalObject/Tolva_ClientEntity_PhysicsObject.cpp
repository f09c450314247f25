#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_ClientEntity_PhysicsObject_Local
{
namespace
{
constexpr float kfPi = 3.14159265f;

// The engine's own prop: nothing of its own beyond the physics object, and
// each frame the physical object's update, which carries the animation to
// where the body's updates put the object. It hears what a game class
// deriving from both would: the physics object's update, then every
// physical-object message (animation changes, attachments, links). Like
// the game's plain physical object, a prop whose server half runs a brain
// plays gamescene templates through a movement system of its own.
class PlacedProp final : public Tolva_ClientEntity_PhysicsObject
{
public:
    explicit PlacedProp(unsigned int uGuid)
        : Tolva_Entity(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid),
          Tolva_ClientEntity_PhysicalObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid),
          Tolva_ClientEntity_PhysicsObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid)
    {
    }
    void Update() override
    {
        Tolva_ClientEntity_PhysicsObject::Update();
        Tolva_ClientEntity_PhysicalObject::Update();
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (!Tolva_ClientEntity_PhysicsObject::HandleMessage(pxMessage))
            return Tolva_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
        MatchLayerHandlerToUpdate(pxMessage);
        return true;
    }
    void FirstUpdate(Tolva_Message const* pxMessage)
    {
        ApplyFirstClientUpdate(pxMessage);
        MatchLayerHandlerToUpdate(pxMessage);
        InitialiseMovementSystemIfServerHasBrain();
    }

private:
    // A whole client update (the caller applied it).
    void MatchLayerHandlerToUpdate(Tolva_Message const* pxMessage)
    {
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        if (!pxMessage || pxMessage->usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID || !pxMessage->pData ||
            pxMessage->uDataSize < sizeof xUpdate)
            return;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        MatchLayerHandlerToAnimation(xUpdate.uAnimHash);
    }
};
} // namespace
} // namespace Tolva_ClientEntity_PhysicsObject_Local

void Tolva_ClientEntity_PhysicsObject::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(Tolva_ServerEntity_PhysicsObject::kusClassID,
                                                           Tolva_ServerEntity_PhysicsObject::kszClassName, &CreateFromUpdateMessage,
                                                           nullptr, nullptr, false);
}

Tolva_Entity* Tolva_ClientEntity_PhysicsObject::CreateFromUpdateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < sizeof(Tolva_Message_PhysicalObject_ClientUpdate))
        return nullptr;
    auto* const pxObject = new (std::nothrow) Tolva_ClientEntity_PhysicsObject_Local::PlacedProp(pxMessage->uEntityGuid);
    if (pxObject)
        pxObject->FirstUpdate(pxMessage);
    return pxObject;
}

bool Tolva_ClientEntity_PhysicsObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof(Tolva_Message_PhysicalObject_ClientUpdate))
    {
        // The payload may lie anywhere in a receive buffer: copy it out.
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        ProcessClientUpdate(xUpdate, pxMessage->fTime, true, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
    }
    return true;
}

void Tolva_ClientEntity_PhysicsObject::Update()
{
    // Only an object that plays a graph is asked how it moves.
    if (GetLayerHandler())
        TrackMovement();
    else
        m_bHeadingKnown = false;
}

bool Tolva_ClientEntity_PhysicsObject::GetPropertyValue(unsigned int uNameHash, unsigned int& ruValue) const
{
    if (uNameHash == kuMovementSpeedProperty)
        ruValue = m_bWalking ? 1u : 0u;
    else if (uNameHash == kuTurningProperty)
        ruValue = m_bTurning ? 1u : 0u;
    else
        return Tolva_ClientEntity_PhysicalObject::GetPropertyValue(uNameHash, ruValue);
    return true;
}

void Tolva_ClientEntity_PhysicsObject::MatchLayerHandlerToAnimation(unsigned int uAnimHash)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    Tolva_Animation_Layer_Handler* const pxHandler = GetLayerHandler();
    bool const bPlayable = pxAnimation && pxAnimation->GetSkin() && uAnimHash;
    // Nearly every update names the graph the handler already plays: that
    // needs no walk of the graph list.
    if (bPlayable && pxHandler && pxHandler->GetAnimation() == pxAnimation && pxHandler->GetGraphNameHash() == uAnimHash)
        return;
    unsigned int uGraph = 0;
    if (!bPlayable || !Tolva_Animation_Layer_System::FindFullBodyIndex(uAnimHash, uGraph))
    {
        if (pxHandler)
            SetLayerHandler(nullptr);
        return;
    }
    if (Tolva_Animation_Layer_Handler* const pxNew = CreateAnimationLayerHandler())
    {
        pxNew->SetAnimation(pxAnimation, uGraph);
        pxNew->Initialise();
    }
}

// The properties from the change since the last frame: the smoothed
// velocity in the floor's plane (up is -y) and the turn of the heading
// about the vertical over the frame's game time (none while paused).
void Tolva_ClientEntity_PhysicsObject::TrackMovement()
{
    using Tolva_ClientEntity_PhysicsObject_Local::kfPi;
    Tolva_Vector_3 xVelocity;
    GetCurrentVelocity(xVelocity);
    m_bWalking = xVelocity.x * xVelocity.x + xVelocity.z * xVelocity.z > kfWalkingSpeed * kfWalkingSpeed;
    Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
    float const fHeading = std::atan2(xForward.x, xForward.z);
    float const fTime = Tolva_Timers::GetGameTime();
    if (m_bHeadingKnown && fTime > 0.0f)
    {
        float fTurn = fHeading - m_fHeading;
        if (fTurn > kfPi)
            fTurn -= 2.0f * kfPi;
        else if (fTurn < -kfPi)
            fTurn += 2.0f * kfPi;
        m_bTurning = std::fabs(fTurn) > kfTurningRate * fTime;
    }
    m_fHeading = fHeading;
    m_bHeadingKnown = true;
}

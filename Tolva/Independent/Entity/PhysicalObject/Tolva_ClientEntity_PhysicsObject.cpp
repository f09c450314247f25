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
// The engine's own prop: nothing of its own beyond the physics object, and
// each frame the physical object's update, which carries the animation to
// where the body's updates put the object. It hears what a game class
// deriving from both would: the physics object's update, then every
// physical-object message (animation changes, attachments, links).
//
// Until the game's classes take class 7, the prop also stands in for a
// character: a prop whose animation names a full-body layer graph rather
// than a clip plays that graph through a layer handler of its own, and
// answers the two properties such a graph reads of the game's actors,
// worked out from how the prop itself moves between frames. Like the game's
// plain physical object, a prop whose server half runs a brain plays
// gamescene templates through a movement system of its own.
class PlacedProp final : public Tolva_ClientEntity_PhysicsObject
{
public:
    // Movement speed: 0 standing, 1 walking. Turning: whether the heading
    // turns.
    static constexpr unsigned int kuMovementSpeedProperty = 0xAAE6E4A3u;
    static constexpr unsigned int kuTurningProperty = 0x1E709A8Au;
    // Slower than this in the floor's plane counts as standing; a heading
    // that turns faster than this counts as turning.
    static constexpr float kfWalkingSpeed = 0.25f;
    static constexpr float kfTurningRate = 0.5f;

    explicit PlacedProp(unsigned int uGuid)
        : Tolva_Entity(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid),
          Tolva_ClientEntity_PhysicalObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid),
          Tolva_ClientEntity_PhysicsObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid)
    {
    }
    void Update() override
    {
        // Only a prop that plays a graph is asked how it moves.
        if (GetLayerHandler())
            TrackMovement();
        else
            m_bHeadingKnown = false;
        Tolva_ClientEntity_PhysicsObject::Update();
        Tolva_ClientEntity_PhysicalObject::Update();
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (!Tolva_ClientEntity_PhysicsObject::HandleMessage(pxMessage))
            return Tolva_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
        MatchLayerHandlerToAnimation(pxMessage);
        return true;
    }
    void FirstUpdate(Tolva_Message const* pxMessage)
    {
        ApplyFirstClientUpdate(pxMessage);
        MatchLayerHandlerToAnimation(pxMessage);
        InitialiseMovementSystemIfServerHasBrain();
    }
    // Read by the layer handler on a worker; written by the main thread's
    // update before the layer system runs.
    bool GetPropertyValue(unsigned int uNameHash, unsigned int& ruValue) const override
    {
        if (uNameHash == kuMovementSpeedProperty)
            ruValue = m_bWalking ? 1u : 0u;
        else if (uNameHash == kuTurningProperty)
            ruValue = m_bTurning ? 1u : 0u;
        else
            return Tolva_ClientEntity_PhysicsObject::GetPropertyValue(uNameHash, ruValue);
        return true;
    }

private:
    // A client update (whole: the caller applied it) may name another
    // animation, or give the prop another model: the handler follows, made
    // for an animation that names a full-body graph and let go otherwise
    // (or when the model and its animation are gone).
    void MatchLayerHandlerToAnimation(Tolva_Message const* pxMessage)
    {
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        if (!pxMessage || pxMessage->usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID || !pxMessage->pData ||
            pxMessage->uDataSize < sizeof xUpdate)
            return;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        Tolva_Animation* const pxAnimation = GetAnimation();
        Tolva_Animation_Layer_Handler* const pxHandler = GetLayerHandler();
        bool const bPlayable = pxAnimation && pxAnimation->GetSkin() && xUpdate.uAnimHash;
        // Nearly every update names the graph the handler already plays:
        // that needs no walk of the graph list.
        if (bPlayable && pxHandler && pxHandler->GetAnimation() == pxAnimation && pxHandler->GetGraphNameHash() == xUpdate.uAnimHash)
            return;
        unsigned int uGraph = 0;
        if (!bPlayable || !Tolva_Animation_Layer_System::FindFullBodyIndex(xUpdate.uAnimHash, uGraph))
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
    void TrackMovement()
    {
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
    static constexpr float kfPi = 3.14159265f;
    float m_fHeading = 0.0f;
    bool m_bHeadingKnown = false;
    bool m_bWalking = false;
    bool m_bTurning = false;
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

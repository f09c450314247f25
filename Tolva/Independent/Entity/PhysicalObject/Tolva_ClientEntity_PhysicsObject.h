#pragma once
// Tolva_ClientEntity_PhysicsObject: the client half of a physics object. It
// applies its server half's client updates (message 168, a payload of 92
// bytes; a shorter one is not applied) and answers no other message of its
// own. Game classes derive from it and give the class identifier; the
// physical object is a virtual base the most-derived class names.
//
// A physics object may stand in for a character: one whose animation names
// a full-body layer graph rather than a clip plays that graph through a
// layer handler of its own (MatchLayerHandlerToAnimation, which each class
// calls with the animation of every update it applies) and answers the two
// properties such a graph reads of the game's actors, worked out each frame
// (Update) from how the object itself moves.
//
// Threads: main thread; GetPropertyValue on the layer system's workers (it
// reads what the main thread's Update wrote before the layer system runs).
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

class Tolva_ClientEntity_PhysicsObject : public virtual Tolva_ClientEntity_PhysicalObject
{
public:
    explicit Tolva_ClientEntity_PhysicsObject(unsigned short usClassID, unsigned int uGuid = 999)
        : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid)
    {
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // While a layer handler plays: how the object moves since the last
    // frame (the properties below).
    void Update() override;
    // Movement speed (0 standing, 1 walking) and turning (whether the
    // heading turns) while a graph plays; any other to the physical object.
    bool GetPropertyValue(unsigned int uNameHash, unsigned int& ruValue) const override;
    using Tolva_ClientEntity_PhysicalObject::GetPropertyValue;

    static constexpr unsigned int kuMovementSpeedProperty = 0xAAE6E4A3u;
    static constexpr unsigned int kuTurningProperty = 0x1E709A8Au;
    // Slower than this in the floor's plane counts as standing; a heading
    // that turns faster than this (radians a second) counts as turning.
    static constexpr float kfWalkingSpeed = 0.25f;
    static constexpr float kfTurningRate = 0.5f;

    // The client half of the engine's own physics objects (class 7), made
    // from their first client update (92 bytes at least).
    static void RegisterClass();
    static Tolva_Entity* CreateFromUpdateMessage(Tolva_Message const* pxMessage);

protected:
    // After an update naming uAnimHash was applied: the handler follows the
    // animation, made for one that names a full-body graph and let go
    // otherwise (or when the model and its animation are gone).
    void MatchLayerHandlerToAnimation(unsigned int uAnimHash);

private:
    void TrackMovement();

    float m_fHeading = 0.0f;
    bool m_bHeadingKnown = false;
    bool m_bWalking = false;
    bool m_bTurning = false;
};

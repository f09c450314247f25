#pragma once
// Tolva_ClientEntity_PhysicsObject: the client half of a physics object. It
// applies its server half's client updates (message 168, a payload of 92
// bytes; a shorter one is not applied) and answers no other message of its
// own. Game classes derive from it and give the class identifier; the
// physical object is a virtual base the most-derived class names.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

class Tolva_ClientEntity_PhysicsObject : public virtual Tolva_ClientEntity_PhysicalObject
{
public:
    explicit Tolva_ClientEntity_PhysicsObject(unsigned short usClassID, unsigned int uGuid = 999)
        : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid)
    {
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override {}

    // The client half of the engine's own physics objects (class 7), made
    // from their first client update (92 bytes at least).
    static void RegisterClass();
    static Tolva_Entity* CreateFromUpdateMessage(Tolva_Message const* pxMessage);
};

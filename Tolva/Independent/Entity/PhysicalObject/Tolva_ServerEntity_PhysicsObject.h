#pragma once
// Tolva_ServerEntity_PhysicsObject: a physical object whose body the physics
// simulates (loose props that fall, tumble and are pushed): the body's set-up
// from its type, its own record part and the rule by which it sends client
// updates (a static body's state goes out once in a single-machine game,
// until ForceUpdateMessage). Game classes derive from it and give the class
// identifier; they write this record part and then the physical object's.
// The physical object is a virtual base: the most-derived class names it.
//
// Record part, version 5: u32 5, u32 body type (0 static, 1 or 2 dynamic, 3
// externally controlled), i32 collision proxy kind, f32 gravity scale,
// elasticity, friction, drag, inverse mass, angular drag. Versions 0 to 4 are
// read too (see the page of the physical objects).
//
// Threads: main thread; FillThreadedClientUpdateMessage on the entity
// system's client-update workers.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

class Tolva_ServerEntity_PhysicsObject : public virtual Tolva_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned int kuRecordVersion = 5;
    // The physics objects' own class. Until a game class takes the
    // identifier over, the engine places them itself (RegisterClass): a prop
    // with nothing beyond the body, whose record is this part followed by
    // the physical object's, and whose client half, made from its first
    // client update, shows the object's first skin where the body is.
    static constexpr unsigned short kusClassID = 7;
    static constexpr char const* kszClassName = "TolvaEntityClass_PhysicsObject";
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    // Guid 999: the entity system gives the guid.
    explicit Tolva_ServerEntity_PhysicsObject(unsigned short usClassID, unsigned int uGuid = 999);
    ~Tolva_ServerEntity_PhysicsObject() override;

    // Creates or retypes the body and tells it the guid; type 0 marks the
    // object static (and, with bSetLinkBlocking, a blocker of links).
    void SetupPhysicsObject(int iBodyType, bool bSetLinkBlocking);
    // The record part only; false (a console line) when it is cut short or
    // holds a kind or value the body cannot take.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Whether the animation the object names can play (naming none counts):
    // a loaded clip, or a loaded full-body layer graph every clip state of
    // which is loaded. A prop without it would stand frozen in its rest
    // pose, so its class does not place it: false prints a console line.
    bool CheckAnimationLoaded() const;

    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void ForceUpdateMessage() override { m_bUpdateSent = false; }
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool GetUpdateSent() const { return m_bUpdateSent; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_PhysicsObject> s_xList;

protected:
    // Whether a client update is to be made now.
    bool WantsClientUpdate() const;
    // For derived kinds that send client updates of their own.
    void MarkUpdateSent() { m_bUpdateSent = true; }

private:

    bool m_bUpdateSent = false;
};

#pragma once
// ZT_CollisionAvoider: what an AI owner (a soldier or a vehicle) keeps of the
// bodies around it, rebuilt each update: the obstacles (every body in its
// search box that may collide with it), and the active avoidances, one per
// vehicle that asked it to step aside, their boxes refreshed each update.
// An active avoidance whose vehicle is gone is dropped.
//
//   ZT_CollisionAvoider_Actor xAvoider(xOwner);        // search box: the owner ± 8 m
//   xAvoider.Update(fTimeStep);
//   for (AvoidanceData const& rxObstacle : xAvoider.GetObstacles()) ...
//
// Avoidance flags: bits 0 and 1 the body's physics flags 7 and 8, bit 2 a
// body of physics kind 2, bit 3 a moving actor whose server stance is 3.
// A moving body of a server actor takes the actor's own boxes.
//
// The vehicle avoider (search box: the vehicle's box widened by 20 m, only
// while its movement state is 4) asks every non-player soldier with a brain
// whose box its own oriented box meets to step aside (the request's flags:
// bit 1 only).
//
// Threads: main thread, with the owning brain.
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

struct ZT_CollisionAvoider_Body
{
    int iHandle = -1;
    unsigned int uEntityGuid = 999;
    unsigned int uCollisionGroups = 0xFFFFFFFFu;
    bool bStatusIgnored = false;   // the instance's status byte, bit 0
    bool bFlag7 = false;
    bool bFlag8 = false;
    bool bKind2 = false;
    Tolva_Vector_3 xVelocity;
    Tolva_OBB xOBB;
    Tolva_Bounding_Box xBox;
};

class ZT_CollisionAvoider
{
public:
    static constexpr unsigned char kucFlag7 = 1u << 0;
    static constexpr unsigned char kucFlag8 = 1u << 1;
    static constexpr unsigned char kucKind2 = 1u << 2;
    static constexpr unsigned char kucStance3 = 1u << 3;
    static constexpr float kfMovingSqd = 1e-6f;

    struct AvoidanceData
    {
        unsigned int uGuid = 999;
        unsigned char ucFlags = 0;
        Tolva_Vector_3 xVelocity;
        Tolva_OBB xOBB;
        Tolva_Bounding_Box xBox;
    };

    virtual ~ZT_CollisionAvoider() = default;
    virtual void Update(float fTimeStep);
    virtual void UpdateBoundingBox() = 0;
    virtual unsigned int GetCollisionGroupsToCollideWith() const = 0;
    virtual bool ShouldIgnoreHandle(int iHandle) const = 0;

    // One entry per vehicle: a second request replaces the first's motion and boxes.
    void RequestActiveAvoidance(AvoidanceData const& rxData);

    Tolva_Bounding_Box const& GetSearchBox() const { return m_xSearchBox; }
    std::vector<AvoidanceData> const& GetObstacles() const { return m_axObstacles; }
    std::vector<AvoidanceData> const& GetActiveAvoidances() const { return m_axActive; }

protected:
    Tolva_Bounding_Box m_xSearchBox;

private:
    void RefreshActiveAvoidances();

    std::vector<AvoidanceData> m_axObstacles;
    std::vector<AvoidanceData> m_axActive;
    std::vector<ZT_CollisionAvoider_Body> m_axBodies;
};

// What the avoiders ask of the world. By default: the physics broad phase's
// bodies, the server actors' and vehicles' boxes, the actor brains; a
// soldier's active-avoidance request goes to its actor brain's avoider
// (nothing for a guid that is no actor with an actor brain).
class ZT_CollisionAvoider_Neighbours
{
public:
    typedef ZT_CollisionAvoider_Body Body;
    virtual ~ZT_CollisionAvoider_Neighbours() = default;
    virtual void QueryBodies(Tolva_Bounding_Box const& rxBox, std::vector<Body>& rxOut);
    // A server actor's oriented and enclosing boxes and whether its server
    // stance is 3; false when the guid is no server actor.
    virtual bool GetActorBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox, bool& rbStance3);
    // A vehicle's current boxes; false when it is gone.
    virtual bool GetVehicleBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox);
    virtual bool IsNonPlayerActorWithBrain(unsigned int uGuid);
    virtual void RequestActiveCollisionAvoidance(unsigned int uActorGuid, ZT_CollisionAvoider::AvoidanceData const& rxData);

    static void Install(ZT_CollisionAvoider_Neighbours* pxNeighbours);
    static ZT_CollisionAvoider_Neighbours& Get();
};

// A soldier's avoider: its search box is the owner's position ± 8 m.
class ZT_CollisionAvoider_Actor final : public ZT_CollisionAvoider
{
public:
    static constexpr float kfSearchHalfSize = 8.0f;
    static constexpr unsigned int kuExtraGroups = 0x804u;

    // What the avoider reads of its owning actor brain.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual Tolva_Vector_3 GetPosition() const = 0;
        // False without a physics object.
        virtual bool GetPhysicsObject(unsigned int& ruGroups, int& riHandleToIgnore) const = 0;
    };

    explicit ZT_CollisionAvoider_Actor(Owner* pxOwner) : m_pxOwner(pxOwner) {}
    void Update(float fTimeStep) override;
    void UpdateBoundingBox() override;
    unsigned int GetCollisionGroupsToCollideWith() const override;
    bool ShouldIgnoreHandle(int iHandle) const override { return m_bHasPhysics && iHandle == m_iHandleToIgnore; }

private:
    Owner* m_pxOwner;
    unsigned int m_uGroups = 0xFFFFFFFFu;
    int m_iHandleToIgnore = -1;
    bool m_bHasPhysics = false;
};

// A vehicle's avoider: its search box is the vehicle's box widened by 20 m;
// it asks the soldiers its box meets to step aside.
class ZT_CollisionAvoider_Vehicle final : public ZT_CollisionAvoider
{
public:
    static constexpr float kfSearchMargin = 20.0f;
    static constexpr int kiAvoidingMovementState = 4;

    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual unsigned int GetVehicleGuid() const = 0;
        virtual Tolva_Vector_3 GetPosition() const = 0;
        // The brain's box about its position.
        virtual Tolva_Bounding_Box GetBoundingBox() const = 0;
        virtual int GetMovementState() const = 0;
        virtual bool GetPhysicsObject(unsigned int& ruGroups, int& riHandleToIgnore) const = 0;
        virtual Tolva_Vector_3 GetVelocity() const = 0;
    };

    explicit ZT_CollisionAvoider_Vehicle(Owner* pxOwner) : m_pxOwner(pxOwner) {}
    void Update(float fTimeStep) override;
    void UpdateBoundingBox() override;
    unsigned int GetCollisionGroupsToCollideWith() const override { return m_uGroups; }
    bool ShouldIgnoreHandle(int iHandle) const override { return iHandle == m_iHandleToIgnore; }
    // Requests sent since construction.
    unsigned int GetNumRequestsSent() const { return m_uRequests; }

private:
    void AskSoldiersAside();

    Owner* m_pxOwner;
    unsigned int m_uGroups = 0xFFFFFFFFu;
    int m_iHandleToIgnore = -1;
    unsigned int m_uRequests = 0;
};

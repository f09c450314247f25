#pragma once
// ZT_ClientEntity_PhysicsObject (class 7): the presenting half of a physics
// prop. It keeps the three switches its server half sends (the actors' move
// tests read them here, so they hold on every machine that has the prop)
// and leaves the updateable list while the prop is at rest.
//
// Messages: 169 (create data: the game physical object's, then u8 collision
// proxy, bool movement switch 1, bool movement switch 2, bool switch 3; a
// stream cut short changes nothing, a console line) and 168 (68 bytes,
// ZT_PhysicsObject_Messages.h; a shorter one is refused with a console
// line); any other goes to the engine physics object first, then to the
// game physical object.
//
// Each update's animation goes to the engine physics object too: one that
// names a full-body layer graph plays it, driven by how the prop moves.
//
// In a process without a local server the prop may carry a body of its
// own (SetupDynamicObject): static, or externally controlled and moved to
// where the updates put the prop; its interpolator then keeps 3 entries.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"

class Tolva_Physics_Object;
struct ZT_Message_PhysicsObject_ClientUpdate;

class ZT_ClientEntity_PhysicsObject : public ZT_ClientEntity_PhysicalObject, public Tolva_ClientEntity_PhysicsObject
{
public:
    static constexpr unsigned short kusClassID = 7;
    // The move-test flags each switch lets pass.
    static constexpr uint16_t kusPassMoveSwitch1 = 0x400;
    static constexpr uint16_t kusPassMoveSwitch2 = 0x4000;
    static constexpr uint16_t kusPassSwitch3 = 0x2000;
    // SetupDynamicObject's flags: bit 1 asks for a static body; bits 2 and
    // 4 forbid a body.
    static constexpr unsigned int kuSetupStatic = 1u << 1;
    static constexpr unsigned int kuSetupRefused = (1u << 2) | (1u << 4);
    static constexpr unsigned int kuInterpolatorEntriesWithoutServer = 3;

    explicit ZT_ClientEntity_PhysicsObject(unsigned int uGuid);
    ~ZT_ClientEntity_PhysicsObject() override;
    // Message 169 with a payload: the prop, which then reads it and puts
    // its model at its pose.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_PhysicsObject* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ClientEntity_PhysicsObject> const& GetList() { return s_xList; }

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void MakeDead() override;
    void PostCreateInitialise() override;

    // Without a local server and a body, and with neither refusing bit set:
    // a body of its own, static with bit 1, else externally controlled, when
    // bit 1 is set or the prop has a model. True when a body was made.
    bool SetupDynamicObject(unsigned int uFlags);
    Tolva_Physics_Object* GetClientBody() const { return m_pxClientBody; }

    // Every prop with a model respects material overrides exactly while the
    // local player looks through binoculars (the player calls it when its
    // view changes).
    static void UpdateMaterialResponseOverrides();

    // The game physical object's update, then the switches; at rest leaves
    // the updateable list, otherwise joins it.
    void ProcessPhysicsObjectUpdate(ZT_Message_PhysicsObject_ClientUpdate const& rxUpdate, float fTime);
    // Made from a saved game: the graph its server half's animation names
    // starts at once, its layers where the saved ones stood (once: the
    // server half hands its saved layer states over).
    void TakeUpSavedLayers();
    // Made from a saved game while its brain plays a gamescene template: the
    // template plays on at once from the saved entry's start, its template
    // move (the movement system made for it first) at the saved move's time
    // (once: the server half hands its saved play over).
    void TakeUpSavedTemplatePlay();
    // Made from a saved game while its body moves: the history of its
    // server half's places starts already moving at the body's velocity, as
    // the updates before the save had it (rather than standing until two
    // updates have come), so the graph hears it walking from the first frame.
    void StartHistoryAtTheBodysVelocity();

    // The move-test flags (0x400, 0x4000, 0x2000) the prop lets pass.
    uint16_t GetMoveTestPassableFlags() const;
    bool GetMoveSwitch1() const { return m_bMoveSwitch1; }
    bool GetMoveSwitch2() const { return m_bMoveSwitch2; }
    bool GetSwitch3() const { return m_bSwitch3; }
    unsigned char GetCollisionProxy() const { return m_ucCollisionProxy; }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_PhysicsObject> s_xList;

    Tolva_Physics_Object* m_pxClientBody = nullptr;
    unsigned char m_ucCollisionProxy = 0;
    bool m_bMoveSwitch1 = false;
    bool m_bMoveSwitch2 = false;
    bool m_bSwitch3 = true;
};

#pragma once
// Physics-constraint entities: level entities that tie one body to the world
// (Tolva_ServerEntity_Physics_Constraint_OneBody, class 94) or two bodies to
// each other (..._TwoBody, class 95). The joint itself is a record in the
// physics constraint system's one-body or two-body collection, which the
// entity holds by key (-1: none); the entity names its bodies by guid: a
// server physical object, or a container and one of its mesh groups (the
// part). Server-only: no client half, no client updates.
//
// Life: a default constraint from construction; reading the record replaces
// it; PostLoadInitialise (and each SetBody...Guid) binds it to the bodies'
// physics objects; destroy message 2 or destruction removes it. A body that
// cannot be found leaves the constraint unbound unless its record carries
// the bind-without-body flag (kuBindWithoutBodyFlag of the limit flags).
//
// Records (no server record): u32 version (1), the body guid (two bodies:
// A then B), from version 1 the part(s), then the physics constraint's own
// record, which the writer leaves out when there is no constraint. Versions
// other than 0 and 1 are not read beyond the version word and leave the
// constraint as it was.
//
// Messages: 2 removes the constraint and destroys the entity; every other
// message is not handled (and goes nowhere else).
//
// Threads: main thread only, outside the physics step.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_Matrix_3x3;
class Tolva_Physics_Constraint;
class Tolva_Vector_3;

class Tolva_ServerEntity_Physics_Constraint : public Tolva_Entity_Server
{
public:
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuBindWithoutBodyFlag = 1u << 1;

    Tolva_ServerEntity_Physics_Constraint(unsigned short usClassID, unsigned int uGuid);
    // Removes the constraint, then leaves the list.
    ~Tolva_ServerEntity_Physics_Constraint() override;

    bool HasClientEntities() const override { return false; }
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override {}

    virtual void DebugRender() const = 0;
    virtual void InitialiseConstraint() = 0;
    virtual Tolva_Physics_Constraint* FindConstraint() const = 0;
    virtual bool HasValidBodyConfiguration() const = 0;
    virtual bool IsConnectedToEntity(unsigned int uGuid) const = 0;
    virtual void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) = 0;

    // Removes the handle's record (one-body collection first); true when one
    // was removed, else the handle stays.
    bool DestroyConstraint();
    // The physics handle of the guid's physical object, or of the container's
    // mesh group (the constraint then registers with the container); -1.
    int GetPhysicsHandle(unsigned int uGuid, unsigned int uPart, unsigned int uWhich);
    int GetConstraintHandle() const { return m_iConstraintHandle; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_Physics_Constraint> s_xList;

protected:
    // Replaces the constraint with a default one of that kind; the handle is
    // -1 when the collection refuses it or the old one could not be removed.
    void InsertDefaultConstraint(bool bTwoBody);

private:
    int m_iConstraintHandle = -1;
};

class Tolva_ServerEntity_Physics_Constraint_OneBody : public Tolva_ServerEntity_Physics_Constraint
{
public:
    static constexpr unsigned short kusClassID = 94;
    static constexpr char const* kszClassName = "TolvaEntityClass_OneBodyPhysicsConstraint";

    explicit Tolva_ServerEntity_Physics_Constraint_OneBody(unsigned int uGuid);
    ~Tolva_ServerEntity_Physics_Constraint_OneBody() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // With the entity class registry (engine start-up).
    static void RegisterClass();

    void CreateConstraint() { InsertDefaultConstraint(false); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void DebugRender() const override;
    void InitialiseConstraint() override;
    Tolva_Physics_Constraint* FindConstraint() const override;
    bool HasValidBodyConfiguration() const override { return m_uBodyGuid != TOLVA_GUID_NONE; }
    bool IsConnectedToEntity(unsigned int uGuid) const override { return m_uBodyGuid == uGuid; }
    void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;

    void SetBodyGuid(unsigned int uGuid);
    unsigned int GetBodyGuid() const { return m_uBodyGuid; }
    unsigned int GetBodyPart() const { return m_uBodyPart; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_Physics_Constraint_OneBody> s_xList;

private:
    unsigned int m_uBodyGuid = TOLVA_GUID_NONE;
    unsigned int m_uBodyPart = 0;
};

class Tolva_ServerEntity_Physics_Constraint_TwoBody : public Tolva_ServerEntity_Physics_Constraint
{
public:
    static constexpr unsigned short kusClassID = 95;
    static constexpr char const* kszClassName = "TolvaEntityClass_TwoBodyPhysicsConstraint";

    explicit Tolva_ServerEntity_Physics_Constraint_TwoBody(unsigned int uGuid);
    ~Tolva_ServerEntity_Physics_Constraint_TwoBody() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    void CreateConstraint() { InsertDefaultConstraint(true); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void DebugRender() const override;
    void InitialiseConstraint() override;
    Tolva_Physics_Constraint* FindConstraint() const override;
    bool HasValidBodyConfiguration() const override
    {
        return m_uBodyAGuid != TOLVA_GUID_NONE && m_uBodyBGuid != TOLVA_GUID_NONE;
    }
    bool IsConnectedToEntity(unsigned int uGuid) const override { return m_uBodyAGuid == uGuid || m_uBodyBGuid == uGuid; }
    void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;

    void SetBodyAGuid(unsigned int uGuid);
    void SetBodyBGuid(unsigned int uGuid);
    unsigned int GetBodyAGuid() const { return m_uBodyAGuid; }
    unsigned int GetBodyBGuid() const { return m_uBodyBGuid; }
    unsigned int GetBodyAPart() const { return m_uBodyAPart; }
    unsigned int GetBodyBPart() const { return m_uBodyBPart; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_Physics_Constraint_TwoBody> s_xList;

private:
    unsigned int m_uBodyAGuid = TOLVA_GUID_NONE;
    unsigned int m_uBodyBGuid = TOLVA_GUID_NONE;
    unsigned int m_uBodyAPart = 0;
    unsigned int m_uBodyBPart = 0;
};

#pragma once
// The game's choose-node items, which Kovo_ChooseNode_ScoreItem::Project_Create
// makes (the game adds no pick items):
//   type    item                   fields after type and weight
//   0       node type              the framework's node-type record
//   8       object type            the framework's object-type record; kinds
//                                  2 location nodes (the actor's anchor
//                                  point bounds them), 3 players, 1000 AI
//                                  actors, 1001 tactical nodes, 1002 markup
//                                  volumes; other kinds the framework's
//   100002  is connected to        u32 class (0x800F), u32 node guid (999),
//                                  meta tactical node (a guid with its class)
//   100003  faces towards          meta target position
//   100004  body drop fits         none (a box from tuning data placed
//                                  behind the cover point)
//   100007  is dead                bool must be dead (true)
//   100008  volume contains        bool must contain (true), meta position
//   100009  inside markup volume   u32 volume guid (999), meta volume
//   100010  is low cover           none
//   100011  line of sight          meta target position
//   100012  inside goal volume     u32 volume guid (999), meta volume
// Filters answer 1 (keep), -1 (drop) or 0 (neutral, for a candidate that is
// not of the item's kind); faces-towards grades 0 to 1.
//
// Record: u32 item version (0 written; any read alike), the item base
// record, the item's fields (meta values as their records). A record cut
// short fails the read. Copies keep the fields and drop what an
// initialisation resolved.
//
// Threads: the thread that updates the evaluating brain.
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"

class ZT_ServerEntity_TacticalNode;
class ZT_ServerEntity_ShapeVolume;

// The game's item of a type (the table above); null for the types it
// leaves to the framework.
Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_CreateScoreItem(unsigned int uType);

class ZT_ChooseNode_ScoreItem_NodeType final : public Kovo_ChooseNode_ScoreItem_NodeType
{
public:
    Kovo_ChooseNode_ScoreItem* Clone() const override;
};

class ZT_ChooseNode_ScoreItem_ObjectType final : public Kovo_ChooseNode_ScoreItem_ObjectType
{
public:
    static constexpr unsigned int kuPlayers = 3;
    static constexpr unsigned int kuAIActors = 1000;
    static constexpr unsigned int kuTacticalNodes = 1001;
    static constexpr unsigned int kuMarkupVolumes = 1002;

    Kovo_ChooseNode_ScoreItem* Clone() const override;
    unsigned short GetObjectClassification() const override;
    unsigned int GetMaxObjectCount() const override;
    void BuildObjectDataList(Kovo_Behaviour const& rxBehaviour, float fRange, Tolva_Vector_3 const& xCentre,
                             Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int& ruCount, unsigned int uCapacity) const override;

private:
    void BuildNodeList(Kovo_Behaviour const& rxBehaviour, float fRange, Tolva_Vector_3 const& xCentre,
                       Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int& ruCount, unsigned int uCapacity) const;
};

// The base of the game's items with fields: the item version word and base
// record around the fields.
class ZT_ChooseNode_ScoreItem_Game : public Kovo_ChooseNode_ScoreItem
{
public:
    using Kovo_ChooseNode_ScoreItem::Kovo_ChooseNode_ScoreItem;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) final;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const final;

protected:
    virtual bool ReadFields(Tolva_RecordReader&) { return true; }
    virtual void WriteFields(Tolva_Chunk_Stream&) const {}
};

class ZT_ChooseNode_ScoreItem_IsConnectedTo final : public ZT_ChooseNode_ScoreItem_Game
{
public:
    static constexpr unsigned int kuType = 100002;
    ZT_ChooseNode_ScoreItem_IsConnectedTo();
    ZT_ChooseNode_ScoreItem_IsConnectedTo(ZT_ChooseNode_ScoreItem_IsConnectedTo const& rxOther);
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    unsigned int m_uClassID = 0x800F;
    unsigned int m_uNodeGuid = 999;
    Kovo_MetaValue m_xTacticalNode;
    ZT_ServerEntity_TacticalNode const* m_pxNode = nullptr;

protected:
    bool ReadFields(Tolva_RecordReader& rxIn) override;
    void WriteFields(Tolva_Chunk_Stream& rxStream) const override;
};

// The two items that take a target position only.
class ZT_ChooseNode_ScoreItem_TargetPosition : public ZT_ChooseNode_ScoreItem_Game
{
public:
    explicit ZT_ChooseNode_ScoreItem_TargetPosition(unsigned int uType);
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;

    Kovo_MetaValue m_xTarget;
    Tolva_Vector_3 m_xResolvedTarget;

protected:
    bool ReadFields(Tolva_RecordReader& rxIn) override;
    void WriteFields(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_ChooseNode_ScoreItem_FacesTowards final : public ZT_ChooseNode_ScoreItem_TargetPosition
{
public:
    static constexpr unsigned int kuType = 100003;
    ZT_ChooseNode_ScoreItem_FacesTowards() : ZT_ChooseNode_ScoreItem_TargetPosition(kuType) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;
};

class ZT_ChooseNode_ScoreItem_LOSToTarget final : public ZT_ChooseNode_ScoreItem_TargetPosition
{
public:
    static constexpr unsigned int kuType = 100011;
    ZT_ChooseNode_ScoreItem_LOSToTarget() : ZT_ChooseNode_ScoreItem_TargetPosition(kuType) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;
};

class ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk final : public ZT_ChooseNode_ScoreItem_Game
{
public:
    static constexpr unsigned int kuType = 100004;
    static constexpr unsigned int kuTuningType = 0x43563E73u;
    static constexpr unsigned int kuDropBlueprint = 0x090A20D2u;
    static constexpr unsigned int kuDropDistance = 0x8177EB3Eu;
    static constexpr float kfDefaultDropDistance = 1.5f;
    static constexpr unsigned int kuBoxBlueprint = 0xDB68E62Du;
    static constexpr unsigned int kuBoxFirst = 0x47E96FB3u;
    static constexpr unsigned int kuBoxSecond = 0x47E96EC5u;
    static constexpr unsigned int kuBoxAxisStep = 0x745Fu;

    ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk() : ZT_ChooseNode_ScoreItem_Game(kuType) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;
};

class ZT_ChooseNode_ScoreItem_IsDead final : public ZT_ChooseNode_ScoreItem_Game
{
public:
    static constexpr unsigned int kuType = 100007;
    ZT_ChooseNode_ScoreItem_IsDead() : ZT_ChooseNode_ScoreItem_Game(kuType) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    bool m_bMustBeDead = true;

protected:
    bool ReadFields(Tolva_RecordReader& rxIn) override;
    void WriteFields(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_ChooseNode_ScoreItem_VolumeContains final : public ZT_ChooseNode_ScoreItem_Game
{
public:
    static constexpr unsigned int kuType = 100008;
    ZT_ChooseNode_ScoreItem_VolumeContains();
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    bool m_bMustContain = true;
    Kovo_MetaValue m_xPosition;
    Tolva_Vector_3 m_xResolvedPosition;

protected:
    bool ReadFields(Tolva_RecordReader& rxIn) override;
    void WriteFields(Tolva_Chunk_Stream& rxStream) const override;
};

// Inside a markup volume (100009) or a goal volume (100012).
class ZT_ChooseNode_ScoreItem_IsInsideVolume final : public ZT_ChooseNode_ScoreItem_Game
{
public:
    static constexpr unsigned int kuMarkupType = 100009;
    static constexpr unsigned int kuGoalType = 100012;
    explicit ZT_ChooseNode_ScoreItem_IsInsideVolume(unsigned int uType);
    ZT_ChooseNode_ScoreItem_IsInsideVolume(ZT_ChooseNode_ScoreItem_IsInsideVolume const& rxOther);
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    unsigned int m_uVolumeGuid = 999;
    Kovo_MetaValue m_xVolume;
    ZT_ServerEntity_ShapeVolume const* m_pxVolume = nullptr;

protected:
    bool ReadFields(Tolva_RecordReader& rxIn) override;
    void WriteFields(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_ChooseNode_ScoreItem_IsLowCover final : public ZT_ChooseNode_ScoreItem_Game
{
public:
    static constexpr unsigned int kuType = 100010;
    ZT_ChooseNode_ScoreItem_IsLowCover() : ZT_ChooseNode_ScoreItem_Game(kuType) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;
};

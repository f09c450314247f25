#pragma once
// ZT_BehaviourTypes: the game's numbers for behaviour-tree nodes, and the
// two game-side factories built on them.
//
// Every node of the tree data names a record type (which parameter-record
// class reads it) and a behaviour type (which runtime node a brain makes for
// it). The two numberings agree below 1073 and part from there: the behaviour
// numbering has the look handler at 1073 and the salute node at 1084, which
// the record numbering lacks, so record 1073 pairs with behaviour 1074, and
// so on (see the tables in ZT_BehaviourTypes.cpp).
//
//   Kovo_BehaviourParams* pxRecord = ZT_BehaviourTypes::CreateParams(1073, 1074);   // null: framework's record
//   unsigned int uSize = ZT_BehaviourTypes::GetActorBehaviourSize(1074);             // 0: not an actor node
//
// Record factory (Kovo_BehaviourParams::Project_Create forwards here): a
// record knows its class constant and keeps the given behaviour type; four
// classes (1001, 1045, 1055, 1063) take the two the other way round, so their
// node is always the like-named one. Record types absent from the table, and
// game records that extend a framework kind while they are not built, give
// null: the framework's record is used.
//
// A built record or node class is named in its row by its creator
// (ZT_BUILT_RECORD(T), ZT_BUILT_NODE(T)); a record's creator gets the
// behaviour type the data names, a node's the brain and the storage the
// brain sized for it. Rows without one are classes still to come
// (docs/ARCHITECTURE.md, the placeholder table): a game record is then
// ZT_BehaviourParams_Game (the base record alone, under its class's name)
// and a game node ZT_Behaviour_Game (succeeds at its first update, or, for
// a brain's static behaviours, runs without end). Where a framework node
// serves the type, the actor brain makes the framework's. The squad, team
// and spawn-manager brains keep node tables of their own of the same rows.
//
// Threads: any (the tables are constant).
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

#include <cstddef>
#include <new>

class ZT_BehaviourTypes
{
public:
    // The actor brain's static behaviours, in creation order.
    static constexpr unsigned int kuMovement = 5;
    static constexpr unsigned int kuLookHandler = 1073;
    static constexpr unsigned int kuFireWeapon = 1002;
    static constexpr unsigned int kuChangeWeapon = 1006;
    static constexpr unsigned int kuGS2Actor = 6;
    static constexpr unsigned int kuGS2Node = 7;
    static constexpr unsigned int kuLocationPatrol = 1064;
    static constexpr unsigned int kuCallArtilleryStrike = 1068;
    static constexpr unsigned int kuLocationDefend = 1056;
    static constexpr unsigned int kuSearchForPlayerPosition = 1039;

    typedef Kovo_BehaviourParams* (*RecordCreator)(unsigned int uBehaviourType);
    typedef Kovo_Behaviour* (*NodeCreator)(Kovo_Brain& rxBrain, void* pMemory);

    struct RecordKind
    {
        unsigned int uRecordType;
        char const* szName;      // without the ZT_BehaviourParams_ prefix
        bool bTypeAsArgument;    // constructed with the two numbers swapped
        bool bExtendsFramework;  // the framework's record serves until it is built
        RecordCreator pfnCreate = nullptr;  // the built class; null: not built yet
    };
    struct ActorNodeKind
    {
        unsigned int uBehaviourType;
        char const* szName;        // without the ZT_Behaviour_ / Kovo_Behaviour_ prefix
        unsigned int uReportedType;  // the type the node reports
        bool bStatic;              // one per brain, beside the trees
        bool bFramework;           // the framework's node serves the type
        NodeCreator pfnCreateHere = nullptr;  // the built class; null: not built yet
        unsigned int uSize = 0;                // its byte size
    };

    template <class T>
    static Kovo_BehaviourParams* NewRecord(unsigned int uBehaviourType)
    {
        return new (std::nothrow) T(uBehaviourType);
    }
    template <class T>
    static Kovo_Behaviour* NewNodeHere(Kovo_Brain& rxBrain, void* pMemory)
    {
        return new (pMemory) T(rxBrain);
    }

    // Null for a record type the game does not make.
    static RecordKind const* FindRecordKind(unsigned int uRecordType);
    static ActorNodeKind const* FindActorNodeKind(unsigned int uBehaviourType);
    static Kovo_BehaviourParams* CreateParams(unsigned int uRecordType, unsigned int uBehaviourType);
    // The byte size of the game node the actor brain makes for the type; 0
    // for a type it leaves to the framework (its own nodes included).
    static unsigned int GetActorBehaviourSize(unsigned int uBehaviourType);
    // The kind of a type in a brain kind's own node table; null when it is not there.
    template <std::size_t N>
    static ActorNodeKind const* FindKindIn(ActorNodeKind const (&axKinds)[N], unsigned int uBehaviourType)
    {
        for (ActorNodeKind const& rxKind : axKinds)
            if (rxKind.uBehaviourType == uBehaviourType)
                return &rxKind;
        return nullptr;
    }
    // Constructs the game node of a type GetActorBehaviourSize sized.
    static Kovo_Behaviour* CreateActorBehaviourHere(unsigned int uBehaviourType, Kovo_Brain& rxBrain, void* pMemory);
    // The size and construction of a row's node, for any brain's table.
    static unsigned int GetNodeSize(ActorNodeKind const& rxKind);
    static Kovo_Behaviour* CreateNodeHere(ActorNodeKind const& rxKind, Kovo_Brain& rxBrain, void* pMemory);
};

// Row tails naming a built class: {1002, "BTA_FireWeapon", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_FireWeapon)}
#define ZT_BUILT_RECORD(T) &ZT_BehaviourTypes::NewRecord<T>
#define ZT_BUILT_NODE(T) &ZT_BehaviourTypes::NewNodeHere<T>, static_cast<unsigned int>(sizeof(T))

// A game record class not built yet: the base record under its class's
// record type and name.
class ZT_BehaviourParams_Game final : public Kovo_BehaviourParams
{
public:
    ZT_BehaviourParams_Game(ZT_BehaviourTypes::RecordKind const& rxKind, unsigned int uBehaviourType);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override;
    char const* GetName() const { return m_szName; }

private:
    char const* m_szName;
};

// A game node class not built yet.
class ZT_Behaviour_Game final : public Kovo_Behaviour
{
public:
    ZT_Behaviour_Game(ZT_BehaviourTypes::ActorNodeKind const& rxKind, Kovo_Brain& rxBrain);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override { return uTypeID == GetTypeID(); }
    void Update(float fTimeStep) override;
    // As a tree's root it keeps the tree's hash.
    void SetBTHashID(unsigned int uHash) override { m_uBTHash = uHash; }
    unsigned int GetBTHashID() const override { return m_uBTHash; }
    char const* GetName() const { return m_szName; }

private:
    char const* m_szName;
    unsigned int m_uBTHash = 0;
    bool m_bStatic;
};

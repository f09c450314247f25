#pragma once
// Blackboard references and fetchers.
//
// Tolva_Blackboard_Var_Ref names one blackboard variable by the blackboard's
// hash and the variable's hash. Its own record is a version word 0 and the
// two hashes; inside other records (variant values) the free stream
// operators carry the two hashes alone.
//
// Tolva_Blackboard_Fetcher finds a blackboard by hash as seen from some
// context: the global template set, a behaviour's tree, a flow graph. It owns
// one implementation object (none for an empty fetcher, which finds
// nothing); copying a fetcher clones its implementation. Owners of other
// contexts (flow graphs, behaviours) derive their own Impl and hand it over
// with the Impl constructor.
//
//   Tolva_Blackboard_Fetcher xFetcher(new (std::nothrow) Tolva_Blackboard_Fetcher::Impl_Global());
//   Tolva_Blackboard* pxBoard = xFetcher.GetBlackboard(uHash);   // null when none
//
// Threads: a fetcher is used by one thread at a time; what it finds is as
// thread-safe as its blackboard.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Blackboard;
class Kovo_BehaviourParams;

struct Tolva_Blackboard_Var_Ref
{
    unsigned int m_uBlackboardHash = 0;
    unsigned int m_uVariableHash = 0;

    constexpr bool operator==(Tolva_Blackboard_Var_Ref const& o) const
    {
        return m_uBlackboardHash == o.m_uBlackboardHash && m_uVariableHash == o.m_uVariableHash;
    }

    // Version word 0, then the two hashes.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Reads the version and, only when it is 0, the two hashes; whether it
    // was 0 (a reference cut short also answers false and stays unchanged).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
};
static_assert(sizeof(Tolva_Blackboard_Var_Ref) == 8);

inline constexpr Tolva_Blackboard_Var_Ref xTOLVA_BBD_VAR_REF_UNSET{0u, 0u};

inline Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Blackboard_Var_Ref const& xRef)
{
    return rxStream << xRef.m_uBlackboardHash << xRef.m_uVariableHash;
}

inline Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Blackboard_Var_Ref& rxRef)
{
    return rxStream >> rxRef.m_uBlackboardHash >> rxRef.m_uVariableHash;
}

class Tolva_Blackboard_Fetcher
{
public:
    // Kind numbers of the implementations.
    enum KIND : int
    {
        KIND_GLOBAL = 1,
        KIND_FLOW_GRAPH = 2,
        KIND_BEHAVIOUR_PARAMS = 4,
        KIND_BEHAVIOUR = 5,
    };

    class Impl
    {
    public:
        explicit Impl(int iKind) : m_iKind(iKind) {}
        // The blackboard of that hash from this context, or null.
        virtual Tolva_Blackboard* GetBlackboard(unsigned int uHash) const = 0;
        virtual ~Impl() = default;
        // A copy on the general heap; null when memory is exhausted.
        virtual Impl* Clone() const = 0;

        int GetKind() const { return m_iKind; }

    private:
        int m_iKind;
    };

    // The template set of the blackboard system.
    class Impl_Global final : public Impl
    {
    public:
        Impl_Global() : Impl(KIND_GLOBAL) {}
        Tolva_Blackboard* GetBlackboard(unsigned int uHash) const override;
        Impl* Clone() const override;
    };

    // Behaviour parameters own no blackboards: every hash answers null.
    class Impl_BehaviourParams final : public Impl
    {
    public:
        explicit Impl_BehaviourParams(Kovo_BehaviourParams const* pxParams)
            : Impl(KIND_BEHAVIOUR_PARAMS), m_pxParams(pxParams)
        {
        }
        Tolva_Blackboard* GetBlackboard(unsigned int) const override { return nullptr; }
        Impl* Clone() const override;
        Kovo_BehaviourParams const* GetContext() const { return m_pxParams; }

    private:
        Kovo_BehaviourParams const* m_pxParams; // not owned
    };

    Tolva_Blackboard_Fetcher() = default;
    // Takes ownership of pxImpl (null gives an empty fetcher).
    explicit Tolva_Blackboard_Fetcher(Impl* pxImpl) : m_pxImpl(pxImpl) {}
    explicit Tolva_Blackboard_Fetcher(Kovo_BehaviourParams const* pxParams);
    Tolva_Blackboard_Fetcher(Tolva_Blackboard_Fetcher const& xOther);
    Tolva_Blackboard_Fetcher& operator=(Tolva_Blackboard_Fetcher const& xOther);
    ~Tolva_Blackboard_Fetcher();

    // Null for an empty fetcher.
    Tolva_Blackboard* GetBlackboard(unsigned int uHash) const;
    Impl const* GetImpl() const { return m_pxImpl; }
    bool IsEmpty() const { return m_pxImpl == nullptr; }

private:
    Impl* m_pxImpl = nullptr;
};

#pragma once
// Tolva_FG2_DataWrapper<T>: how FG2 nodes hand values over (Tolva_FG2_Node.h).
// The caller points a wrapper at its own variable; a node that fulfils the
// request writes through it. A wrapper knows the type it points at, and
// Get<T>() answers null for another, so a value of another type (a link
// between connectors of different contracts) is never written through it.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

// Connector contracts (name hashes of the contract names).
namespace Tolva_FG2_Contract
{
constexpr unsigned int kuFlow = 0x480DB503u;
constexpr unsigned int kuNumber = 0xC0F90948u;
constexpr unsigned int kuPosition = 0xBFA6E768u;
constexpr unsigned int kuPositionArray = 0x8107A20Eu;
} // namespace Tolva_FG2_Contract

typedef Tolva_Collection_Vector<Tolva_Vector_3> Tolva_FG2_PositionArray;

// Points at the caller's storage of one value type.
class Tolva_FG2_DataWrapper_Base
{
public:
    virtual ~Tolva_FG2_DataWrapper_Base() = default;
    // The storage when it holds a T, else null.
    template <class T>
    T* Get() const;
    unsigned int GetContract() const { return m_uContract; }

protected:
    Tolva_FG2_DataWrapper_Base(void* pvData, unsigned int uContract) : m_pvData(pvData), m_uContract(uContract) {}

private:
    void* m_pvData;
    unsigned int m_uContract;
};

template <class T>
struct Tolva_FG2_ContractOf;
template <>
struct Tolva_FG2_ContractOf<float>
{
    static constexpr unsigned int kuContract = Tolva_FG2_Contract::kuNumber;
};
template <>
struct Tolva_FG2_ContractOf<Tolva_Vector_3>
{
    static constexpr unsigned int kuContract = Tolva_FG2_Contract::kuPosition;
};
template <>
struct Tolva_FG2_ContractOf<Tolva_FG2_PositionArray>
{
    static constexpr unsigned int kuContract = Tolva_FG2_Contract::kuPositionArray;
};

template <class T>
class Tolva_FG2_DataWrapper final : public Tolva_FG2_DataWrapper_Base
{
public:
    explicit Tolva_FG2_DataWrapper(T* pxData) : Tolva_FG2_DataWrapper_Base(pxData, Tolva_FG2_ContractOf<T>::kuContract)
    {
    }
};

template <class T>
T* Tolva_FG2_DataWrapper_Base::Get() const
{
    return m_uContract == Tolva_FG2_ContractOf<T>::kuContract ? static_cast<T*>(m_pvData) : nullptr;
}

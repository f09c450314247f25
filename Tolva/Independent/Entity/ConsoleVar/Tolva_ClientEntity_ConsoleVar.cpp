/*
 * Binds client entities to console variables by name. Several entities may name the same variable;
 * an owner's m_xValue is the variable's storage, while the others only refer to it. Name and type
 * come from ChangeVarName, a create message or a saved record, and each path runs
 * RemoveConsoleVar, SetName and AddConsoleVar in that order. When an owner lets go, its storage
 * role passes to another entity with the same name, or the variable is removed. Change messages
 * write through setters that keep int and float values in the variable's range and flag real
 * changes.
 */
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ClientEntity_ConsoleVar.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

// Walked in full to find the owner of a name, a successor for it, or the number of entities that
// use it.
Tolva_EntityHashTable<Tolva_ClientEntity_ConsoleVar> Tolva_ClientEntity_ConsoleVar::s_xList(16);

namespace Tolva_ClientEntity_ConsoleVar_Local
{
namespace
{
typedef Tolva_CommandConsole_VarRepository::Var Var;

// Goes through unsigned char so that a byte such as 0xE9 becomes 233 and not a negative value. A
// name that does not fit is cut, a null name gives an empty one, and the result is terminated in
// each case.
void ToWide(char const* szName, wchar_t (&awcOut)[Tolva_ClientEntity_ConsoleVar::kuWideNameChars])
{
    unsigned int u = 0;
    for (; szName && szName[u] && u + 1 < Tolva_ClientEntity_ConsoleVar::kuWideNameChars; ++u)
        awcOut[u] = static_cast<wchar_t>(static_cast<unsigned char>(szName[u]));
    awcOut[u] = 0;
}

// The reverse of ToWide for characters below 256, so a name converted both ways keeps its bytes
// and its hash. Larger characters become '?'.
void ToNarrow(wchar_t const* wszName, char (&acOut)[Tolva_ClientEntity_ConsoleVar::kuWideNameChars])
{
    unsigned int u = 0;
    for (; wszName && wszName[u] && u + 1 < Tolva_ClientEntity_ConsoleVar::kuWideNameChars; ++u)
    {
        unsigned int const uChar = static_cast<unsigned int>(wszName[u]);
        acOut[u] = uChar >= 256 ? '?' : static_cast<char>(uChar);
    }
    acOut[u] = 0;
}

// The changed flag is optional; a variable without one is simply written.
void MarkChanged(Var* pxVar)
{
    if (pxVar->m_pbChanged)
        *pxVar->m_pbChanged = true;
}

bool IsOfType(Var const* pxVar, Var::TYPE eType) { return pxVar && pxVar->GetType() == eType; }

// A variable without storage reads as 0 here, and as 0.0 or false in the two functions below.
int CurrentInt(Var const* pxVar) { return pxVar->m_xData.m_pvData ? *static_cast<int const*>(pxVar->m_xData.m_pvData) : 0; }
float CurrentFloat(Var const* pxVar)
{
    return pxVar->m_xData.m_pvData ? *static_cast<float const*>(pxVar->m_xData.m_pvData) : 0.0f;
}
bool CurrentBool(Var const* pxVar) { return pxVar->m_xData.m_pvData && *static_cast<bool const*>(pxVar->m_xData.m_pvData); }

// Raised to the minimum, then lowered to the maximum; written (and the
// change flagged) only when it differs.
template <class T>
void WriteClamped(Var* pxVar, T xValue, T xMinimum, T xMaximum)
{
    // Without storage there is nothing to compare or write. With a range of 0 to 10, a value of 15
    // becomes 10, and if 10 is already stored the change flag is left alone.
    if (!pxVar->m_xData.m_pvData)
        return;
    if (xValue < xMinimum)
        xValue = xMinimum;
    if (xValue > xMaximum)
        xValue = xMaximum;
    T* const pxData = static_cast<T*>(pxVar->m_xData.m_pvData);
    if (*pxData == xValue)
        return;
    *pxData = xValue;
    MarkChanged(pxVar);
}

// An int result worked out wide: clamped into the int range.
int ClampToInt(long long llValue)
{
    // The narrowing cast is reached only by values already known to fit an int.
    return llValue < INT_MIN ? INT_MIN : (llValue > INT_MAX ? INT_MAX : static_cast<int>(llValue));
}
} // namespace
} // namespace Tolva_ClientEntity_ConsoleVar_Local

Tolva_ClientEntity_ConsoleVar::Tolva_ClientEntity_ConsoleVar(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Client(usClassID, uGuid)
{
    s_xList.AddEntity(this);
    // Code that registers a name an entity owns takes it over through this.
    Tolva_CommandConsole_VarRepository::s_pfnRemoveOwnedVar = &RemoveOwnedVar;
}

Tolva_ClientEntity_ConsoleVar::~Tolva_ClientEntity_ConsoleVar()
{
    // Has to run while m_xValue still exists, because an owned variable points at it. The variable
    // is moved to another entity or removed before this storage goes.
    RemoveConsoleVar();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Client* Tolva_ClientEntity_ConsoleVar::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ClientEntity_ConsoleVar>(rxStream, kusClassID, uGuid);
}

// The entity is returned even if its payload turns out to be cut short; null means a wrong
// message, no data or no memory.
Tolva_Entity* Tolva_ClientEntity_ConsoleVar::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    Tolva_ClientEntity_ConsoleVar* const pxEntity = new (std::nothrow) Tolva_ClientEntity_ConsoleVar(kusClassID, pxMessage->uEntityGuid);
    if (pxEntity)
        pxEntity->HandleMessage(pxMessage);
    return pxEntity;
}

// The cast relies on both enums numbering bool to float alike. The range test matters because the
// type may be a raw number from a stream; anything outside becomes TYPE_NONE, which stops
// AddConsoleVar.
Tolva_ClientEntity_ConsoleVar::TYPE Tolva_ClientEntity_ConsoleVar::ConvertType(Var::TYPE eType)
{
    return eType >= Var::eTYPE_BOOL && eType <= Var::eTYPE_FLOAT ? static_cast<TYPE>(eType) : TYPE_NONE;
}

Tolva_ClientEntity_ConsoleVar::Var::TYPE Tolva_ClientEntity_ConsoleVar::ConvertType(TYPE eType)
{
    return eType >= TYPE_BOOL && eType <= TYPE_FLOAT ? static_cast<Var::TYPE>(eType) : Var::eTYPE_INVALID;
}

// Drops the old name first, so a refusal or lack of memory leaves the entity with no name and hash
// 0. The two stream readers ignore the result and test m_pszName instead. An owned variable must
// be released before the call, since RemoveConsoleVar needs the old name and hash.
bool Tolva_ClientEntity_ConsoleVar::SetName(char const* szName)
{
    m_pszName.reset();
    m_uNameHash = 0;
    if (!szName || !szName[0])
        return true;
    std::size_t const uLength = std::strlen(szName);
    if (uLength > kuMaxNameLength)
    {
        Tolva_CommandConsole::Printf("Console variable entity %u: a name of %u characters is longer than the console's %u; refused",
                                     GetGuid(), static_cast<unsigned int>(uLength), kuMaxNameLength);
        return false;
    }
    m_pszName.reset(new (std::nothrow) char[uLength + 1]);
    if (!m_pszName)
        return false;
    // The extra byte copies the terminator.
    std::memcpy(m_pszName.get(), szName, uLength + 1);
    m_uNameHash = Tolva_GetHashID(m_pszName.get());
    return true;
}

// Supplies the widest range for each type. The float limits are the largest finite values, so an
// infinity is clamped to one of them when written.
Tolva_ClientEntity_ConsoleVar::Var::Data Tolva_ClientEntity_ConsoleVar::GetDefaultData(TYPE eType)
{
    Var::Data xData;
    switch (eType)
    {
    case TYPE_BOOL:
        xData.m_xMinimum.i = 0;
        xData.m_xMaximum.i = 1;
        break;
    case TYPE_INT:
        xData.m_xMinimum.i = INT_MIN;
        xData.m_xMaximum.i = INT_MAX;
        break;
    case TYPE_FLOAT:
        xData.m_xMinimum.f = -3.4028235e38f;
        xData.m_xMaximum.f = 3.4028235e38f;
        break;
    default:
        break;
    }
    return xData;
}

// Takes a copy of a variable that something else stores. An owner returns at once, because its
// m_xValue already is the variable.
void Tolva_ClientEntity_ConsoleVar::CopyValueToThis()
{
    Var const* const pxVar = FindVar();
    if (m_bOwnsVariable || !pxVar || !pxVar->m_xData.m_pvData)
        return;
    switch (pxVar->GetType())
    {
    case Var::eTYPE_BOOL:
        // A bool is widened to 0 or 1 so that the whole word is set, not just one byte of it.
        m_xValue.u = *static_cast<bool const*>(pxVar->m_xData.m_pvData) ? 1u : 0u;
        break;
    case Var::eTYPE_INT:
    case Var::eTYPE_FLOAT:
        // Copies the bits without converting them, so a float stays readable through the float
        // view of the same storage.
        std::memcpy(&m_xValue.u, pxVar->m_xData.m_pvData, sizeof m_xValue.u);
        break;
    default:
        break;
    }
}

// Either joins an existing variable or creates one stored in this entity. Name and type must be
// set before the call; without either it does nothing.
void Tolva_ClientEntity_ConsoleVar::AddConsoleVar()
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (m_eType == TYPE_NONE || !m_pszName)
        return;
    if (Var const* const pxExisting = FindVar())
    {
        // The existing variable's type wins: an entity that asked for an int but finds a float
        // becomes a float entity, and does not own the variable.
        m_eType = ConvertType(pxExisting->GetType());
        m_bOwnsVariable = false;
        CopyValueToThis();
        return;
    }
    wchar_t awcName[kuWideNameChars];
    ToWide(m_pszName.get(), awcName);
    Var::Data xData = GetDefaultData(m_eType);
    // Zeroed before its address is handed over, so a new variable starts at 0, 0.0 or false.
    m_xValue.u = 0;
    xData.m_pvData = &m_xValue;
    Tolva_CommandConsole::VarBase const* const pxAdded =
        Tolva_CommandConsole_VarRepository::Add(awcName, ConvertType(m_eType), xData, Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT, true);
    // The repository answers a failed Add with its dummy variable, not with null. The entity then
    // falls back to TYPE_NONE and owns nothing.
    bool const bCreated = pxAdded != &Tolva_CommandConsole::VarBase::s_xDummy;
    if (!bCreated)
        m_eType = TYPE_NONE;
    m_bOwnsVariable = bCreated;
}

// Ends the entity's link to its variable. If A owns a variable holding 5 and B has the same name,
// B receives the 5 and becomes the storage; with no such B, the variable is removed. An entity
// that only refers to a variable leaves it in place.
void Tolva_ClientEntity_ConsoleVar::RemoveConsoleVar()
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (!m_pszName)
        return;
    unsigned int const uOldHash = m_uNameHash;
    // Cleared first so that the hand-over below cannot choose this entity.
    m_uNameHash = 0;
    if (m_bOwnsVariable)
    {
        m_bOwnsVariable = false;
        // Passes the saved hash, as the member is already 0, and the live value, so the variable
        // keeps its value across the move.
        if (!TransferConsoleVar(uOldHash, m_xValue.u))
        {
            // Only the variable whose storage is this entity's: a variable
            // registered since under the same name belongs to someone else.
            Var const* const pxVar = Tolva_CommandConsole_VarRepository::Find(uOldHash);
            if (pxVar && pxVar->m_xData.m_pvData == &m_xValue)
            {
                wchar_t awcName[kuWideNameChars];
                ToWide(m_pszName.get(), awcName);
                Tolva_CommandConsole_VarRepository::Remove(awcName, false);
            }
        }
    }
    // The name is kept until here because Remove above needs it.
    m_pszName.reset();
    m_eType = TYPE_NONE;
}

// The old variable is released first, so a refused name leaves the entity without one. True means
// that the name was accepted or empty, not that a variable was created: AddConsoleVar may still
// have set the type to TYPE_NONE.
bool Tolva_ClientEntity_ConsoleVar::ChangeVarName(char const* szName, TYPE eType)
{
    RemoveConsoleVar();
    if (!szName || !szName[0])
        return true;
    if (!SetName(szName))
        return false;
    m_eType = eType;
    AddConsoleVar();
    return true;
}

// Finds another entity with the same name and makes it the variable's storage. False tells
// RemoveConsoleVar that nobody took over.
bool Tolva_ClientEntity_ConsoleVar::TransferConsoleVar(unsigned int uNameHash, uint32_t uValue)
{
    // While all entities are being destroyed a successor would soon go as well, so the variable is
    // not passed along.
    if (uNameHash == 0 || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return false;
    Var* const pxVar = Tolva_CommandConsole_VarRepository::Find(uNameHash);
    if (!pxVar)
        return false;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ClientEntity_ConsoleVar> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
    {
        Tolva_ClientEntity_ConsoleVar* const pxEntity = xIt.GetCurrent();
        // A successor must be alive, have the name and a valid type, and not be an owner already.
        if (pxEntity->IsDestroyed() || pxEntity->m_uNameHash != uNameHash || pxEntity->m_bOwnsVariable || !pxEntity->m_pszName ||
            pxEntity->m_eType == TYPE_NONE)
            continue;
        // The value is copied before the variable is pointed at its new storage, so its readers do
        // not see a stale one.
        pxEntity->m_xValue.u = uValue;
        pxEntity->m_bOwnsVariable = true;
        pxVar->m_xData.m_pvData = &pxEntity->m_xValue;
        return true;
    }
    return false;
}

// Gives up an entity's variable so that the caller can register its own under that name. The
// entity keeps its name and type, and from then on only refers to whatever variable has the name.
bool Tolva_ClientEntity_ConsoleVar::RemoveOwnedVar(wchar_t const* wszName, Var::TYPE eType, Var::Data const&,
                                                   Tolva_CommandConsole::REMOVE)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (eType == Var::eTYPE_INVALID || !wszName || !wszName[0])
        return false;
    char acName[kuWideNameChars];
    ToNarrow(wszName, acName);
    // The hash must be made from narrow characters, as SetName does, or it would not match the
    // entities' hashes.
    unsigned int const uHash = Tolva_GetHashID(acName);
    for (Tolva_EntityHashTable_ConstIt<Tolva_ClientEntity_ConsoleVar> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
    {
        Tolva_ClientEntity_ConsoleVar* const pxEntity = xIt.GetCurrent();
        if (pxEntity->m_uNameHash != uHash || !pxEntity->m_bOwnsVariable || pxEntity->m_eType == TYPE_NONE)
            continue;
        if (!Tolva_CommandConsole_VarRepository::Find(uHash) || !Tolva_CommandConsole_VarRepository::Remove(wszName, false))
            return false;
        // Cleared only after the removal succeeded; otherwise the entity would stop managing a
        // variable that still uses its storage.
        pxEntity->m_bOwnsVariable = false;
        return true;
    }
    return false;
}

// Counts owners and referring entities alike, but returns true only if one of them is an owner.
// Two entities naming a variable that code registered give a count of 2 and false.
bool Tolva_ClientEntity_ConsoleVar::GetNumberOfReferences(unsigned int uNameHash, unsigned int& ruCount)
{
    ruCount = 0;
    if (uNameHash == 0)
        return false;
    bool bOwned = false;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ClientEntity_ConsoleVar> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
    {
        if (xIt.GetCurrent()->m_uNameHash != uNameHash)
            continue;
        ++ruCount;
        bOwned |= xIt.GetCurrent()->m_bOwnsVariable;
    }
    return bOwned;
}

bool Tolva_ClientEntity_ConsoleVar::RoundHalfAwayFromZero(double dValue, int& riOut)
{
    if (std::isnan(dValue))
        return false;
    double const dRounded = std::trunc(dValue > 0.0 ? dValue + 0.5 : dValue - 0.5);
    // Limits are tested before the cast, because converting a double outside the int range is
    // undefined. Infinities end up as INT_MAX or INT_MIN.
    riOut = dRounded <= static_cast<double>(INT_MIN) ? INT_MIN
                                                     : (dRounded >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(dRounded));
    return true;
}

void Tolva_ClientEntity_ConsoleVar::SetBoolean(Var* pxVar, bool bValue)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (!IsOfType(pxVar, Var::eTYPE_BOOL) || !pxVar->m_xData.m_pvData)
        return;
    bool* const pbData = static_cast<bool*>(pxVar->m_xData.m_pvData);
    if (*pbData == bValue)
        return;
    *pbData = bValue;
    MarkChanged(pxVar);
}

void Tolva_ClientEntity_ConsoleVar::SetInteger(Var* pxVar, int iValue)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (IsOfType(pxVar, Var::eTYPE_INT))
        WriteClamped(pxVar, iValue, pxVar->m_xData.m_xMinimum.i, pxVar->m_xData.m_xMaximum.i);
}

void Tolva_ClientEntity_ConsoleVar::SetFloat(Var* pxVar, float fValue)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    // NaN is stopped here because both range comparisons in WriteClamped are false for it, and it
    // would be stored. This also catches a NaN produced by the arithmetic of the add and multiply
    // operations.
    if (IsOfType(pxVar, Var::eTYPE_FLOAT) && !std::isnan(fValue))
        WriteClamped(pxVar, fValue, pxVar->m_xData.m_xMinimum.f, pxVar->m_xData.m_xMaximum.f);
}

// The same number acts differently by type: 0.25 is stored as it is in a float, rounds to 0 in an
// int and turns a bool on.
void Tolva_ClientEntity_ConsoleVar::DoSetOperation(Var* pxVar, float fValue)
{
    if (!pxVar || std::isnan(fValue))
        return;
    int iRounded = 0;
    switch (pxVar->GetType())
    {
    case Var::eTYPE_FLOAT:
        SetFloat(pxVar, fValue);
        break;
    case Var::eTYPE_INT:
        if (RoundHalfAwayFromZero(fValue, iRounded))
            SetInteger(pxVar, iRounded);
        break;
    case Var::eTYPE_BOOL:
        SetBoolean(pxVar, fValue != 0.0f);
        break;
    default:
        break;
    }
}

// For an int the operand is rounded before the sum: 7 plus 2.5 gives 10, and adding 0.4 changes
// nothing however often it is repeated. The sum is made in long long, so it is clamped and cannot
// overflow. Bools are left alone.
void Tolva_ClientEntity_ConsoleVar::DoAddOperation(Var* pxVar, float fValue)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (!pxVar || std::isnan(fValue))
        return;
    int iRounded = 0;
    switch (pxVar->GetType())
    {
    case Var::eTYPE_FLOAT:
        SetFloat(pxVar, CurrentFloat(pxVar) + fValue);
        break;
    case Var::eTYPE_INT:
        if (RoundHalfAwayFromZero(fValue, iRounded))
            SetInteger(pxVar, ClampToInt(static_cast<long long>(CurrentInt(pxVar)) + iRounded));
        break;
    default:
        break;
    }
}

// For an int the product is rounded, not the factor: 7 times 2.5 is 17.5 and gives 18, where a
// rounded factor would give 21. Bools are left alone.
void Tolva_ClientEntity_ConsoleVar::DoMultiplyOperation(Var* pxVar, float fValue)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (!pxVar || std::isnan(fValue))
        return;
    int iRounded = 0;
    switch (pxVar->GetType())
    {
    case Var::eTYPE_FLOAT:
        SetFloat(pxVar, CurrentFloat(pxVar) * fValue);
        break;
    case Var::eTYPE_INT:
        // In double, so that a product beyond the int range is clamped and
        // not wrapped; 0 x infinity is NaN and changes nothing.
        if (RoundHalfAwayFromZero(static_cast<double>(CurrentInt(pxVar)) * static_cast<double>(fValue), iRounded))
            SetInteger(pxVar, iRounded);
        break;
    default:
        break;
    }
}

// For numbers, zero becomes 1 and anything else becomes 0. The setters still clamp, so an int
// limited to 5 to 10 goes to 5 when toggled.
void Tolva_ClientEntity_ConsoleVar::DoToggleBoolean(Var* pxVar)
{
    using namespace Tolva_ClientEntity_ConsoleVar_Local;
    if (!pxVar)
        return;
    switch (pxVar->GetType())
    {
    case Var::eTYPE_FLOAT:
        SetFloat(pxVar, CurrentFloat(pxVar) == 0.0f ? 1.0f : 0.0f);
        break;
    case Var::eTYPE_INT:
        SetInteger(pxVar, CurrentInt(pxVar) == 0 ? 1 : 0);
        break;
    case Var::eTYPE_BOOL:
        SetBoolean(pxVar, !CurrentBool(pxVar));
        break;
    default:
        break;
    }
}

// Expects a message that is not null, which HandleMessage has checked. A payload longer than the
// structure is accepted and the extra bytes are ignored.
void Tolva_ClientEntity_ConsoleVar::HandleChange(Tolva_Message const* pxMessage)
{
    Tolva_Message_Change_ConsoleVar xChange;
    if (m_eType == TYPE_NONE || !pxMessage->pData || pxMessage->uDataSize < sizeof xChange)
        return;
    std::memcpy(&xChange, pxMessage->pData, sizeof xChange);
    // Looked up anew for each message, since other code can remove or replace the variable between
    // two of them.
    Var* const pxVar = FindVar();
    if (!pxVar || pxVar->m_bReadOnly)
        return;
    if (pxVar->m_uRestrictFlags != 0 && !Tolva_CommandConsole::Project_CheckRestrictions(pxVar->m_uRestrictFlags, false))
        return;
    // Only the low byte selects the operation; the higher bits are ignored.
    switch (xChange.m_iOperation & 0xFF)
    {
    case OPERATION_SET:
        DoSetOperation(pxVar, xChange.m_fValue);
        break;
    case OPERATION_ADD:
        DoAddOperation(pxVar, xChange.m_fValue);
        break;
    case OPERATION_MULTIPLY:
        DoMultiplyOperation(pxVar, xChange.m_fValue);
        break;
    case OPERATION_TOGGLE:
        DoToggleBoolean(pxVar);
        break;
    default:
        break;
    }
}

// Change and create messages count as handled even when their content is refused or cut short.
bool Tolva_ClientEntity_ConsoleVar::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == kusMsgChange)
    {
        HandleChange(pxMessage);
        return true;
    }
    if (pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        // Missing data becomes a stream of length 0, so the reader reports it as cut short and no
        // size is trusted without a pointer.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        ReadFromClientCreateStream(xStream);
        return true;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}

bool Tolva_ClientEntity_ConsoleVar::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int32_t iType = TYPE_NONE;
    uint32_t uFlags = 0;
    Tolva_String xName;
    // The three leading fields are read before any state changes, so data cut short here leaves
    // the current name and variable in place.
    if (!xIn.Read(iType) || !xIn.Read(uFlags) || !xIn.ReadString(xName))
    {
        Tolva_CommandConsole::Printf("Console variable entity %u: create data cut short", GetGuid());
        return false;
    }
    RemoveConsoleVar();
    m_uFlags = uFlags;
    SetName(xName.GetLength() ? xName.c_str() : nullptr);
    // A refused or empty name forces TYPE_NONE, whatever type the stream gave.
    m_eType = m_pszName ? ConvertType(static_cast<Var::TYPE>(iType)) : TYPE_NONE;
    AddConsoleVar();
    // Without a usable variable the value that follows is left unread, and this is not an error.
    if (m_eType == TYPE_NONE)
        return true;
    float fValue = 0.0f;
    // By now the new name and variable are in place, and they stay even though the result is
    // false.
    if (!xIn.Read(fValue))
    {
        Tolva_CommandConsole::Printf("Console variable entity %u: create data cut short before its value", GetGuid());
        return false;
    }
    Var* const pxVar = FindVar();
    if (pxVar && !pxVar->m_bReadOnly && pxVar->m_uRestrictFlags != 0 &&
        Tolva_CommandConsole::Project_CheckRestrictions(pxVar->m_uRestrictFlags, false))
        DoSetOperation(pxVar, fValue);
    return true;
}

// Reads a version, skips the server record, then takes type, name length and name. Version 1 and
// later add two words after the name. The record holds no value, so a variable created from it
// starts at zero.
bool Tolva_ClientEntity_ConsoleVar::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int32_t iVersion = 0;
    {
        // This reader lives only for the version, because the skip below works on the stream
        // directly; a fresh reader starts after it.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Console variable entity %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    if (!Tolva_Entity_Server::SkipDataInChunkStream(rxStream, nullptr))
        return false;
    if (iVersion < 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int32_t iType = TYPE_NONE;
    uint32_t uLength = 0;
    // The length is compared with what is left in the stream before it is used for an allocation
    // or a skip.
    if (!xIn.Read(iType) || !xIn.Read(uLength) || !xIn.HasRoomFor(uLength, 1))
    {
        Tolva_CommandConsole::Printf("Console variable entity %u: name length %u does not fit the record", GetGuid(), uLength);
        return false;
    }
    // A name the console cannot hold is read past and refused below; only
    // a name that can be kept is copied (its length can no longer wrap the
    // buffer size).
    std::unique_ptr<char[]> pszName;
    // One byte above the limit is let through because the stored bytes may include a terminator.
    // SetName measures the text itself and refuses it if it really is too long.
    if (uLength != 0 && uLength <= kuMaxNameLength + 1)
    {
        pszName.reset(new (std::nothrow) char[uLength + 1]);
        if (!pszName || !xIn.ReadBytes(pszName.get(), uLength))
        {
            Tolva_CommandConsole::Printf("Console variable entity %u: record cut short in its name", GetGuid());
            return false;
        }
        pszName[uLength] = 0;
    }
    else if (uLength != 0)
    {
        // The bytes are still passed over, so that the fields after the name are read from the
        // right place.
        if (!xIn.Skip(uLength))
        {
            Tolva_CommandConsole::Printf("Console variable entity %u: record cut short in its name", GetGuid());
            return false;
        }
        Tolva_CommandConsole::Printf("Console variable entity %u: a name of %u bytes is longer than the console's %u; refused",
                                     GetGuid(), uLength, kuMaxNameLength);
    }
    uint32_t uTracked = 0;
    uint32_t uFlags = 0;
    // Before version 2 a name is followed by padding up to a multiple of 4; an empty name has
    // none. Version 0 stops there, while later versions hold two more words, of which the first is
    // read only to reach the flags.
    if ((iVersion < 2 && uLength != 0 && !xIn.SkipToAlignment4()) || (iVersion >= 1 && (!xIn.Read(uTracked) || !xIn.Read(uFlags))))
    {
        Tolva_CommandConsole::Printf("Console variable entity %u: record (version %d) cut short after its name", GetGuid(), iVersion);
        return false;
    }
    // Nothing of the entity has changed up to here, so each failure above leaves its old name and
    // variable working.
    RemoveConsoleVar();
    // A version 0 record has no flags, so the current ones are kept.
    if (iVersion >= 1)
        m_uFlags = uFlags;
    // The pointer is null for an empty or overlong name, and SetName then leaves the entity
    // nameless.
    SetName(pszName.get());
    m_eType = m_pszName ? ConvertType(static_cast<Var::TYPE>(iType)) : TYPE_NONE;
    AddConsoleVar();
    return true;
}

/*
 * Turns a stored reference into a value at run time, writes back through it, and loads or saves it
 * as a versioned record. Resolving has two stages: ResolveBase fetches the starting value for the
 * meta type, then FollowChain walks the property hashes from entity to entity. SetValue shares
 * that walk but stops one property short, so that it can set the last one. Everything outside the
 * meta value is reached through a resolver, and the overloads taking a behaviour merely wrap it in
 * one.
 */
#include "Project/Kovo/Core/Kovo_MetaValue.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_Entity* Kovo_MetaValue_Resolver::FindEntity(unsigned int uGuid) const
{
    return Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
}

bool Kovo_MetaValue_BehaviourResolver::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef,
                                                        Tolva_Any_Type& rxValue) const
{
    return m_rxBehaviour.DoGetBlackboardVar(rxRef, rxValue);
}

bool Kovo_MetaValue_BehaviourResolver::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef,
                                                        Tolva_Any_Type const& rxValue) const
{
    // Writing goes through the node the reference was resolved for.
    return const_cast<Kovo_Behaviour&>(m_rxBehaviour).DoSetBlackboardVar(rxRef, rxValue);
}

bool Kovo_MetaValue_BehaviourResolver::GetBlueprintParameter(Tolva_Blueprint_Param_Reference const& rxRef,
                                                             Tolva_Any_Type& rxValue) const
{
    Tolva_Blueprint const* pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(rxRef.m_uTypeHash, rxRef.m_uBlueprintHash);
    // An unknown blueprint and an unknown parameter both end as a null value here, so the caller
    // sees a plain false in either case.
    Tolva_Value const* pxValue = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(rxRef.m_uParamHash) : nullptr;
    return pxValue && pxValue->ConvertToAnyType(rxValue);
}

Tolva_GuidAndUserData Kovo_MetaValue_BehaviourResolver::GetOwner() const
{
    Kovo_Brain const& rxBrain = m_rxBehaviour.GetBrain();
    // The classification travels as the user data, next to the guid that FollowChain looks up.
    return {rxBrain.GetOwnerGuid(), static_cast<int>(rxBrain.GetOwnerClassification())};
}

bool Kovo_MetaValue::ResolveToValue(Kovo_Behaviour const& rxBehaviour, Tolva_Any_Type& rxValue,
                                    Tolva_Any_Type const& rxContext) const
{
    // The temporary resolver holds only a reference to the node and lives until this call returns,
    // which is as long as it is needed.
    return ResolveToValue(Kovo_MetaValue_BehaviourResolver(rxBehaviour), rxValue, rxContext);
}

bool Kovo_MetaValue::SetValue(Kovo_Behaviour& rxBehaviour, Tolva_Any_Type const& rxValue,
                              Tolva_Any_Type const& rxContext) const
{
    return SetValue(Kovo_MetaValue_BehaviourResolver(rxBehaviour), rxValue, rxContext);
}

Kovo_MetaValue::Kovo_MetaValue(Tolva_Any_Type const& rxDefault, unsigned int uMetaType) : m_uMetaType(uMetaType)
{
    // The default is used by literals only; the other types start with an unset reference of their
    // own kind. An unknown type does not fail but becomes a literal, so type 9 ends as type 3
    // holding rxDefault, whereas ReadFromRecord refuses such a type.
    switch (uMetaType)
    {
    case kuBlackboardVariable:
        m_xValue = Tolva_Blackboard_Var_Ref();
        break;
    case kuBlueprintParameter:
        m_xValue = xTOLVA_BP_PARAM_REF_UNSET;
        break;
    case kuEntityProperty:
        m_xValue = Tolva_GuidAndUserData();
        break;
    default:
        m_uMetaType = kuLiteral;
        m_xValue = rxDefault;
        break;
    }
}

Kovo_MetaValue Kovo_MetaValue::MakeBlackboardVariable(Tolva_Blackboard_Var_Ref const& rxRef)
{
    // The empty default is ignored for this type; the constructor sets an unset reference, which
    // the next line replaces.
    Kovo_MetaValue xMeta(Tolva_Any_Type(), kuBlackboardVariable);
    xMeta.m_xValue = rxRef;
    return xMeta;
}

bool Kovo_MetaValue::AddProperty(unsigned int uPropertyHash)
{
    // Refuses a fourth property, and any property on a literal or blueprint parameter.
    // SetOnlyProperty relies on the refusal of hash 0: it empties the chain first, so passing 0
    // leaves no properties.
    if (m_uNumProperties >= kuMaxProperties || uPropertyHash == 0u ||
        (m_uMetaType != kuBlackboardVariable && m_uMetaType != kuEntityProperty))
        return false;
    m_auProperties[m_uNumProperties++] = uPropertyHash;
    return true;
}

// May leave rxValue changed even when it returns false, which is why ResolveToValue passes a
// local.
bool Kovo_MetaValue::ResolveBase(Kovo_MetaValue_Resolver const& rxResolver, Tolva_Any_Type& rxValue) const
{
    switch (m_uMetaType)
    {
    case kuBlackboardVariable:
    {
        // The typed pointer doubles as a check on the kind of value held: null means that it is
        // not a blackboard reference.
        Tolva_Blackboard_Var_Ref const* pxRef = m_xValue.GetValuePointer<Tolva_Blackboard_Var_Ref>();
        if (!pxRef || pxRef->m_uVariableHash == 0u || !rxResolver.GetBlackboardVar(*pxRef, rxValue))
            return false;
        // A variable may itself point at a blueprint parameter.
        if (Tolva_Blueprint_Param_Reference const* pxParam = rxValue.GetValuePointer<Tolva_Blueprint_Param_Reference>())
        {
            // Copied first because pxParam points into rxValue, which the call below overwrites.
            // Only one such hop is made; if the parameter's value is a reference again, it is
            // returned as it is.
            Tolva_Blueprint_Param_Reference const xParam = *pxParam;
            return rxResolver.GetBlueprintParameter(xParam, rxValue);
        }
        return true;
    }
    case kuBlueprintParameter:
    {
        Tolva_Blueprint_Param_Reference const* pxRef = m_xValue.GetValuePointer<Tolva_Blueprint_Param_Reference>();
        return pxRef && pxRef->m_uParamHash != 0u && rxResolver.GetBlueprintParameter(*pxRef, rxValue);
    }
    case kuEntityProperty:
        // The owner is asked for on each resolve, and the guid stored in m_xValue plays no part.
        rxValue = rxResolver.GetOwner();
        return true;
    default:
        // An empty literal also resolves successfully, so callers have to check the kind of value
        // they receive.
        rxValue = m_xValue;
        return true;
    }
}

bool Kovo_MetaValue::FollowChain(Kovo_MetaValue_Resolver const& rxResolver, unsigned int uSteps,
                                 Tolva_Any_Type& rxValue, Tolva_Any_Type const& rxContext) const
{
    // With owner guid 12 and properties A and B, step 0 reads A from entity 12, which must give
    // another guid, and step 1 reads B from that entity. The last value may be of any kind, as
    // only a further step needs a guid. Zero steps succeed and leave the value alone.
    for (unsigned int u = 0; u < uSteps; ++u)
    {
        Tolva_GuidAndUserData const* pxEntityRef = rxValue.GetValuePointer<Tolva_GuidAndUserData>();
        Tolva_Entity* const pxEntity = pxEntityRef ? rxResolver.FindEntity(pxEntityRef->m_uGuid) : nullptr;
        if (!pxEntity)
            return false;
        Tolva_Any_Type xNext;
        if (!pxEntity->GetProperty(m_auProperties[u], xNext, rxContext))
            return false;
        rxValue = xNext;
    }
    return true;
}

bool Kovo_MetaValue::ResolveToValue(Kovo_MetaValue_Resolver const& rxResolver, Tolva_Any_Type& rxValue,
                                    Tolva_Any_Type const& rxContext) const
{
    // Working on a local leaves the caller's rxValue untouched on failure. It also keeps rxContext
    // intact during the walk if the caller passes one object for both.
    Tolva_Any_Type xValue;
    if (!ResolveBase(rxResolver, xValue) || !FollowChain(rxResolver, m_uNumProperties, xValue, rxContext))
        return false;
    rxValue = xValue;
    return true;
}

bool Kovo_MetaValue::SetValue(Kovo_MetaValue_Resolver const& rxResolver, Tolva_Any_Type const& rxValue,
                              Tolva_Any_Type const& rxContext) const
{
    Tolva_Any_Type xCurrent;
    if (m_uMetaType == kuBlackboardVariable)
    {
        Tolva_Blackboard_Var_Ref const* pxRef = m_xValue.GetValuePointer<Tolva_Blackboard_Var_Ref>();
        // The read serves two purposes: it proves that the variable exists and supplies the entity
        // from which a chain starts. A variable holding a parameter reference is refused, although
        // ResolveBase would follow it, so a write never replaces that reference.
        if (!pxRef || pxRef->m_uVariableHash == 0u || !rxResolver.GetBlackboardVar(*pxRef, xCurrent) ||
            xCurrent.GetType() == Tolva_Any_Types::TYPE_BLUEPRINT_PARAM_REF)
            return false;
        if (m_uNumProperties == 0u)
            return rxResolver.SetBlackboardVar(*pxRef, rxValue);
    }
    else if (m_uMetaType == kuEntityProperty && m_uNumProperties != 0u)
        xCurrent = rxResolver.GetOwner();
    else
        return false;
    // Every property but the last leads to the entity whose last property is set.
    if (!FollowChain(rxResolver, m_uNumProperties - 1u, xCurrent, rxContext))
        return false;
    // The walk above took one step fewer than there are properties: with three, the first two are
    // followed and the third is set here; with one, the starting value is already the entity to
    // write to.
    Tolva_GuidAndUserData const* pxEntityRef = xCurrent.GetValuePointer<Tolva_GuidAndUserData>();
    Tolva_Entity* const pxEntity = pxEntityRef ? rxResolver.FindEntity(pxEntityRef->m_uGuid) : nullptr;
    return pxEntity && pxEntity->SetProperty(m_auProperties[m_uNumProperties - 1u], rxValue, rxContext);
}

bool Kovo_MetaValue::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

// Reads into locals and assigns members only after the last check, so a refused record changes
// nothing.
bool Kovo_MetaValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    unsigned int uMetaType = 0;
    if (!rxReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Meta value: record cut short before its version");
        return false;
    }
    // Checked before anything else is read, since the layout of the remaining fields is known for
    // this version only.
    if (uVersion != kuVersion)
    {
        Tolva_CommandConsole::Printf("Meta value: record version %u is not read (only %u)", uVersion, kuVersion);
        rxReader.Fail();
        return false;
    }
    Tolva_Any_Type xValue;
    unsigned int uCount = 0;
    // The order of type, value and count must match WriteToChunkStream; the first read that fails
    // stops the rest.
    if (!rxReader.Read(uMetaType) || !xValue.ReadFromRecord(rxReader) || !rxReader.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Meta value: record cut short");
        rxReader.Fail();
        return false;
    }
    Tolva_Any_Types::Type eExpected = Tolva_Any_Types::TYPE_NONE;
    switch (uMetaType)
    {
    case kuBlackboardVariable:
        eExpected = Tolva_Any_Types::TYPE_BLACKBOARD_VAR_REF;
        break;
    case kuBlueprintParameter:
        eExpected = Tolva_Any_Types::TYPE_BLUEPRINT_PARAM_REF;
        break;
    case kuEntityProperty:
        eExpected = Tolva_Any_Types::TYPE_GUID_AND_USER_DATA;
        break;
    case kuLiteral:
        // Compared with its own kind below, so a literal passes with any value, including an empty
        // one.
        eExpected = xValue.GetType();
        break;
    default:
        Tolva_CommandConsole::Printf("Meta value: meta type %u is not known", uMetaType);
        rxReader.Fail();
        return false;
    }
    bool const bChain = uMetaType == kuBlackboardVariable || uMetaType == kuEntityProperty;
    // An owner record with an empty value and two properties passes, while a literal with one
    // property is refused. This test also bounds uCount to the size of auProperties before the
    // loop fills it.
    if ((xValue.GetType() != eExpected && !(uMetaType == kuEntityProperty && xValue.IsEmpty())) ||
        uCount > (bChain ? kuMaxProperties : 0u))
    {
        Tolva_CommandConsole::Printf("Meta value: meta type %u cannot hold value kind %d with %u properties",
                                     uMetaType, static_cast<int>(xValue.GetType()), uCount);
        rxReader.Fail();
        return false;
    }
    unsigned int auProperties[kuMaxProperties] = {};
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxReader.Read(auProperties[u]))
        {
            Tolva_CommandConsole::Printf("Meta value: record cut short in its properties");
            return false;
        }
    // Nothing from here on can refuse the record, so the members change together.
    m_uMetaType = uMetaType;
    m_xValue = xValue;
    // Gives an empty owner value its proper kind, the same one the constructor sets, so that
    // GetValue and a later write see a guid with user data.
    if (uMetaType == kuEntityProperty && m_xValue.IsEmpty())
        m_xValue = Tolva_GuidAndUserData();
    m_uNumProperties = uCount;
    // Copies all three slots, not just uCount, so the zeros clear hashes left from a longer chain
    // read earlier.
    for (unsigned int u = 0; u < kuMaxProperties; ++u)
        m_auProperties[u] = auProperties[u];
    return true;
}

void Kovo_MetaValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Field order and widths are a contract with ReadFromRecord; a change to either needs a new
    // kuVersion, or existing records would be misread. Two properties are written as version,
    // type, value, 2, then the two hashes.
    rxStream << kuVersion << m_uMetaType;
    m_xValue.WriteToChunkStream(rxStream);
    rxStream << m_uNumProperties;
    for (unsigned int u = 0; u < m_uNumProperties; ++u)
        rxStream << m_auProperties[u];
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Kovo_MetaValue const& rxValue)
{
    rxValue.WriteToChunkStream(rxStream);
    return rxStream;
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Kovo_MetaValue& rxValue)
{
    // The stream form has no room for the result: after a refused record rxValue simply keeps its
    // old contents. Callers that must tell the difference use ReadFromChunkStream directly.
    rxValue.ReadFromChunkStream(rxStream);
    return rxStream;
}

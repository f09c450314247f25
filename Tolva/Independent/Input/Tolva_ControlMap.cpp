/*
 * Reduces device input to one float per action. Builders make mapping objects, either from setups
 * or from blueprints, and StoreMapping links them into a chain per action; from then on the map
 * owns them. Update walks those chains, including the ones in child maps, and fills the value
 * table that callers read. The action table has to exist before building, because with an action
 * count of 0 each builder finds its action out of range and adds nothing. The first mapping of a
 * chain has a special role: key queries, rebinding and stored records look at it alone.
 */
#include "Tolva/Independent/Input/Tolva_ControlMap.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Combination.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_HoldKey.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_TapKey.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace Tolva_ControlMap_Local
{
namespace
{
// Parameters of mapping blueprints, by name hash.
constexpr unsigned int kuParamType = 0xB9AD9108;
// Shared by the Key, TapKey and HoldKey kinds, and read both when a mapping is built and in
// GetMappingKeyFromBlueprint. These hashes have to match the blueprint data: a parameter that is
// not found is not reported, its default is simply used.
constexpr unsigned int kuParamKey = 0x00AFED57;
constexpr unsigned int kuParamPositiveKey = 0xBA0BCAF9;
constexpr unsigned int kuParamNegativeKey = 0xD3255F3D;
constexpr unsigned int kuParamHoldType = 0xE1510C79;
constexpr unsigned int kuParamScale = 0x0683094A;
constexpr unsigned int kuParamIgnoreDeadZone = 0xDDED59E2;
constexpr unsigned int kuParamKeepValue = 0xC2402066;
constexpr unsigned int kuParamActivationThreshold = 0xEFD478C6;
constexpr unsigned int kuParamLowerThreshold = 0xF3E13A59;
constexpr unsigned int kuParamUpperThreshold = 0xD79A0F87;
constexpr unsigned int kuParamTapCount = 0xF108CDAF;
constexpr unsigned int kuParamMaxPressTime = 0xDA82041A;
constexpr unsigned int kuParamMaxGapTime = 0x9B293F1E;
constexpr unsigned int kuParamHoldTime = 0xF510CE73;
constexpr unsigned int kuParamHoldMode = 0x74E348DF;
constexpr unsigned int kuParamRadial = 0x72E1B931;
constexpr unsigned int kuParamResponseTime = 0xCFBFCFBB;
constexpr unsigned int kuParamDecayTime = 0x5A40637A;
constexpr unsigned int kuParamAngularSmoothingTime = 0xF119E315;
constexpr unsigned int kuParamPower = 0xFB330A5C;
constexpr unsigned int kuParamAccelerationThreshold = 0xFBB7315E;
constexpr unsigned int kuParamAccelerationTime = 0xC5E81641;
constexpr unsigned int kuParamAccelerationCurve = 0x41707FC1;
constexpr unsigned int kuParamCombinationType = 0xFD3E5F9A;
constexpr unsigned int kuParamFirstPart = 0xAA4A563E;
constexpr unsigned int kuParamSecondPart = 0xAA4A563F;

// A blueprint reference stored as a hash or an int.
unsigned int GetParameterAsReference(Tolva_Blueprint const& rxBlueprint, unsigned int uNameHash)
{
    // A hash of 0 counts as not stored, so the same parameter is then tried as an int. The result
    // is 0 when neither form holds a value, and callers pass that on to the blueprint lookup like
    // any other hash.
    unsigned int const uHash = rxBlueprint.GetParameterAsHash(uNameHash, 0);
    return uHash ? uHash : rxBlueprint.GetParameterAsUInt(uNameHash, 0);
}

// Keep-value is the only flag a built mapping starts with.
Tolva_ControlMapping* WithKeepValue(Tolva_ControlMapping* pxMapping, bool bKeepValue)
{
    // Null passes straight through, so a caller can hand over the result of a nothrow new without
    // testing it first.
    if (pxMapping)
        pxMapping->SetFlags(bKeepValue ? Tolva_ControlMapping::kuFlagKeepValue : 0);
    return pxMapping;
}
}  // namespace
}  // namespace Tolva_ControlMap_Local

// A constructor cannot report that the table allocation failed. The map then stays at 0 actions,
// which the other methods treat as an empty map; GetNumActions shows the difference.
Tolva_ControlMap::Tolva_ControlMap(unsigned int uNumActions, unsigned int uControllerIndex)
    : m_uControllerIndex(uControllerIndex)
{
    CreateMappings(uNumActions);
}

Tolva_ControlMap::~Tolva_ControlMap()
{
    DeleteMappings();
}

bool Tolva_ControlMap::CreateMappings(unsigned int uNumActions)
{
    // An existing table is kept even when uNumActions differs from its size, and the answer is
    // still true. To change the size, call DeleteMappings first, which also drops the mappings and
    // the child chain.
    if (m_ppxMappings)
        return true;
    if (!uNumActions)
        return true;
    // The trailing parentheses zero the pointers and the values, so each chain starts empty. The
    // multipliers have no such initialiser and are filled with 1 further down.
    Tolva_ControlMapping** ppxMappings = new (std::nothrow) Tolva_ControlMapping*[uNumActions]();
    float* pfMultipliers = new (std::nothrow) float[uNumActions];
    float* pfValues = new (std::nothrow) float[uNumActions]();
    // The three arrays stay in locals until all of them exist. If one allocation fails, the others
    // are released (delete[] on null does nothing) and the members keep their old state.
    if (!ppxMappings || !pfMultipliers || !pfValues)
    {
        delete[] ppxMappings;
        delete[] pfMultipliers;
        delete[] pfValues;
        return false;
    }
    for (unsigned int u = 0; u < uNumActions; ++u)
        pfMultipliers[u] = 1.0f;
    m_ppxMappings = ppxMappings;
    m_pfMultipliers = pfMultipliers;
    m_pfValues = pfValues;
    // The count is non-zero only while all three arrays exist. Many methods rely on this and test
    // only the action index against the count before they touch an array.
    m_uNumActions = uNumActions;
    return true;
}

void Tolva_ControlMap::DeleteMappings()
{
    // On a map without a table the count is 0, so this loop does not run and the deletes below get
    // null. That makes the call harmless on an empty map and when it is repeated, as happens when
    // the destructor follows an explicit call.
    for (unsigned int u = 0; u < m_uNumActions; ++u)
        delete m_ppxMappings[u];
    delete[] m_ppxMappings;
    delete[] m_pfMultipliers;
    delete[] m_pfValues;
    m_ppxMappings = nullptr;
    m_pfMultipliers = nullptr;
    m_pfValues = nullptr;
    m_uNumActions = 0;
    // The child's destructor runs DeleteMappings in turn, so the whole chain below goes too. A map
    // handed to AddChildMap must therefore come from new, and must be taken off with
    // RemoveChildMap if it is to outlive this one.
    delete m_pxChildMap;
    m_pxChildMap = nullptr;
}

// ---------------------------------------------------------------------------
// Building

Tolva_ControlMapping* Tolva_ControlMap::CreateNewMapping(Tolva_ControlMappingSetup const& rxSetup)
{
    // The platform is asked first for every type, so it can replace a kind that is also built
    // below. Its mapping is returned as it is, without the keep-value step, so the platform has to
    // set any flags itself.
    if (Tolva_ControlMapping* pxPlatform = Platform_CreateNewMapping(rxSetup))
        return pxPlatform;

    Tolva_ControlMapping* pxMapping = nullptr;
    switch (rxSetup.m_uType)
    {
    case TOLVA_CONTROL_MAPPING_KEY:
        pxMapping = new (std::nothrow)
            Tolva_ControlMapping_Key(rxSetup.m_auKeys[0], rxSetup.m_uHoldType, rxSetup.m_fScale,
                                     rxSetup.m_fActivationThreshold, rxSetup.m_fLowerThreshold,
                                     rxSetup.m_fUpperThreshold);
        break;
    case TOLVA_CONTROL_MAPPING_TAPKEY:
        pxMapping = new (std::nothrow)
            Tolva_ControlMapping_TapKey(rxSetup.m_auKeys[0], rxSetup.m_uTapCount, rxSetup.m_uHoldType,
                                        rxSetup.m_fMaxPressTime, rxSetup.m_fMaxGapTime, rxSetup.m_fScale);
        break;
    case TOLVA_CONTROL_MAPPING_HOLDKEY:
        pxMapping = new (std::nothrow) Tolva_ControlMapping_HoldKey(
            rxSetup.m_auKeys[0], rxSetup.m_fHoldTime, rxSetup.m_uHoldType, rxSetup.m_uHoldMode, rxSetup.m_fScale);
        break;
    case TOLVA_CONTROL_MAPPING_AXIS:
        pxMapping = new (std::nothrow) Tolva_ControlMapping_Axis(rxSetup);
        break;
    case TOLVA_CONTROL_MAPPING_COMBINATION:
        // A setup carries no parts, so this combination starts with both of them null.
        // Combinations with parts are made in BuildFromBlueprint or from two keys in
        // AddCombinationMapping.
        pxMapping = new (std::nothrow) Tolva_ControlMapping_Combination(nullptr, nullptr, 0, rxSetup.m_fScale);
        break;
    default:
        // The touch kinds come from the platform; anything else is no mapping.
        return nullptr;
    }
    return Tolva_ControlMap_Local::WithKeepValue(pxMapping, rxSetup.m_bKeepValueWhileInactive);
}

Tolva_ControlMapping* Tolva_ControlMap::CreateNewMapping(Tolva_Blueprint const* pxBlueprint)
{
    // Holds the combinations between the root blueprint and the one being built. The array lives
    // here so that the recursion shares one path, and its size is the nesting limit that
    // BuildFromBlueprint checks before it writes an entry.
    Tolva_Blueprint const* apxPath[kuMaxCombinationDepth];
    // Separates two reasons for a null result. A missing blueprint or an unknown type just gives
    // null, and a combination around it is still built with that part empty; a refusal makes the
    // whole tree fail.
    bool bRefused = false;
    Tolva_ControlMapping* pxMapping = BuildFromBlueprint(pxBlueprint, apxPath, 0, bRefused);
    if (bRefused)
    {
        delete pxMapping;
        return nullptr;
    }
    return pxMapping;
}

// Builds the mapping for one blueprint and calls itself for the parts of a combination. The simple
// kinds only fill a setup and leave the construction to CreateNewMapping, so the platform gets its
// say there too. ppxPath holds uDepth valid entries on entry, and once rbRefused is set each level
// frees what it has built and returns null.
Tolva_ControlMapping* Tolva_ControlMap::BuildFromBlueprint(Tolva_Blueprint const* pxBlueprint,
                                                           Tolva_Blueprint const** ppxPath, unsigned int uDepth,
                                                           bool& rbRefused)
{
    using namespace Tolva_ControlMap_Local;
    if (!pxBlueprint)
        return nullptr;

    Tolva_Blueprint const& rxBP = *pxBlueprint;
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = rxBP.GetParameterAsUInt(kuParamType, 0);
    xSetup.m_fScale = rxBP.GetParameterAsFloat(kuParamScale, 1.0f);
    // Read for every kind, but the key kinds always apply the controller's dead zone.
    xSetup.m_bIgnoreDeadZone = rxBP.GetParameterAsBool(kuParamIgnoreDeadZone, false);
    xSetup.m_bKeepValueWhileInactive = rxBP.GetParameterAsBool(kuParamKeepValue, false);

    // Each case reads just the parameters its kind uses; the other setup fields keep the defaults
    // of Tolva_ControlMappingSetup. A key that is not in the blueprint is read as 0, and no error
    // is raised.
    switch (xSetup.m_uType)
    {
    case TOLVA_CONTROL_MAPPING_KEY:
        xSetup.m_auKeys[0] = rxBP.GetParameterAsUInt(kuParamKey, 0);
        xSetup.m_uHoldType = rxBP.GetParameterAsUInt(kuParamHoldType, 0);
        xSetup.m_fActivationThreshold = rxBP.GetParameterAsFloat(kuParamActivationThreshold, 0.0f);
        xSetup.m_fLowerThreshold = rxBP.GetParameterAsFloat(kuParamLowerThreshold, 0.0f);
        xSetup.m_fUpperThreshold = rxBP.GetParameterAsFloat(kuParamUpperThreshold, 0.0f);
        break;
    case TOLVA_CONTROL_MAPPING_TAPKEY:
        xSetup.m_auKeys[0] = rxBP.GetParameterAsUInt(kuParamKey, 0);
        xSetup.m_uHoldType = rxBP.GetParameterAsUInt(kuParamHoldType, 0);
        xSetup.m_uTapCount = rxBP.GetParameterAsUInt(kuParamTapCount, 1);
        xSetup.m_fMaxPressTime = rxBP.GetParameterAsFloat(kuParamMaxPressTime, 0.25f);
        xSetup.m_fMaxGapTime = rxBP.GetParameterAsFloat(kuParamMaxGapTime, 1.0f);
        break;
    case TOLVA_CONTROL_MAPPING_HOLDKEY:
        xSetup.m_auKeys[0] = rxBP.GetParameterAsUInt(kuParamKey, 0);
        xSetup.m_uHoldType = rxBP.GetParameterAsUInt(kuParamHoldType, 0);
        xSetup.m_fHoldTime = rxBP.GetParameterAsFloat(kuParamHoldTime, 0.0f);
        xSetup.m_uHoldMode = rxBP.GetParameterAsUInt(kuParamHoldMode, 0);
        break;
    case TOLVA_CONTROL_MAPPING_AXIS:
        // For an axis the first key slot carries the positive key and m_uSecondKey the negative
        // one, the same pairing AddAxisMapping uses.
        xSetup.m_auKeys[0] = rxBP.GetParameterAsUInt(kuParamPositiveKey, 0);
        xSetup.m_uSecondKey = rxBP.GetParameterAsUInt(kuParamNegativeKey, 0);
        xSetup.m_fActivationThreshold = rxBP.GetParameterAsFloat(kuParamActivationThreshold, 0.0f);
        xSetup.m_fLowerThreshold = rxBP.GetParameterAsFloat(kuParamLowerThreshold, 0.0f);
        xSetup.m_bRadial = rxBP.GetParameterAsBool(kuParamRadial, false);
        xSetup.m_fResponseTime = rxBP.GetParameterAsFloat(kuParamResponseTime, 0.0f);
        xSetup.m_fDecayTime = rxBP.GetParameterAsFloat(kuParamDecayTime, 0.0f);
        xSetup.m_fAngularSmoothingTime = rxBP.GetParameterAsFloat(kuParamAngularSmoothingTime, 0.0f);
        xSetup.m_fPower = rxBP.GetParameterAsFloat(kuParamPower, 1.0f);
        xSetup.m_fAccelerationThreshold = rxBP.GetParameterAsFloat(kuParamAccelerationThreshold, 0.0f);
        xSetup.m_fAccelerationTime = rxBP.GetParameterAsFloat(kuParamAccelerationTime, 0.0f);
        xSetup.m_uAccelerationCurve = rxBP.GetParameterAsHash(kuParamAccelerationCurve, 0);
        break;
    case TOLVA_CONTROL_MAPPING_COMBINATION:
    {
        // A part that leads back to a blueprint on the way here would nest
        // without end.
        for (unsigned int u = 0; u < uDepth; ++u)
        {
            // Only ancestors are compared, not everything built so far. If A names B and B names
            // A, the path is A, B when A comes up again at depth 2, and it matches entry 0. Using
            // one blueprint for both parts of a combination is allowed, because a sibling is not
            // on the path.
            if (ppxPath[u] == pxBlueprint)
            {
                Tolva_CommandConsole::Printf("Control mapping blueprint %s: a combination names itself; not built",
                                             pxBlueprint->GetIdentifierString());
                rbRefused = true;
                return nullptr;
            }
        }
        // This test must come before the write to ppxPath. With a limit of 16, combinations at
        // depths 0 to 15 fill the array and one at depth 16 is refused. A simple kind at depth 16
        // is still built, as it needs no path entry.
        if (uDepth >= kuMaxCombinationDepth)
        {
            Tolva_CommandConsole::Printf("Control mapping blueprint %s: combinations nested too deeply; not built",
                                         pxBlueprint->GetIdentifierString());
            rbRefused = true;
            return nullptr;
        }
        ppxPath[uDepth] = pxBlueprint;
        // Both start as null because the loop below stops at the first refusal. The second part
        // may then never be built, and the clean-up deletes both entries regardless.
        Tolva_ControlMapping* apxParts[2] = {nullptr, nullptr};
        unsigned int const auPartParams[2] = {kuParamFirstPart, kuParamSecondPart};
        for (unsigned int u = 0; u < 2 && !rbRefused; ++u)
        {
            Tolva_Blueprint const* pxPart = Tolva_Blueprint_System::GetBlueprintByHashID(
                kuMappingBlueprintType, GetParameterAsReference(rxBP, auPartParams[u]));
            apxParts[u] = BuildFromBlueprint(pxPart, ppxPath, uDepth + 1, rbRefused);
        }
        if (rbRefused)
        {
            delete apxParts[0];
            delete apxParts[1];
            return nullptr;
        }
        Tolva_ControlMapping_Combination* pxCombination = new (std::nothrow) Tolva_ControlMapping_Combination(
            apxParts[0], apxParts[1], rxBP.GetParameterAsUInt(kuParamCombinationType, 0), 1.0f);
        // The parts were not handed over, so they are freed here. rbRefused stays false: to an
        // enclosing combination this looks like a part that could not be found, not like a
        // refusal.
        if (!pxCombination)
        {
            delete apxParts[0];
            delete apxParts[1];
            return nullptr;
        }
        return WithKeepValue(pxCombination, xSetup.m_bKeepValueWhileInactive);
    }
    default:
        // Touch kinds are not built from blueprints here; unknown types build nothing.
        return nullptr;
    }
    return CreateNewMapping(xSetup);
}

bool Tolva_ControlMap::AddNewMapping(unsigned int uAction, Tolva_ControlMappingSetup const& rxSetup)
{
    // Checked before building, so a bad action index costs no allocation. A null mapping from
    // CreateNewMapping is caught by StoreMapping, and deleting null afterwards does nothing.
    if (uAction >= m_uNumActions)
        return false;
    Tolva_ControlMapping* pxMapping = CreateNewMapping(rxSetup);
    if (!StoreMapping(uAction, pxMapping))
    {
        delete pxMapping;
        return false;
    }
    return true;
}

// The point through which all builders hand over a mapping. The link to the next mapping is kept
// inside the mapping itself, so a mapping can be on one chain only; the search below covers this
// action's chain and no other. Nothing is changed when false is returned.
bool Tolva_ControlMap::StoreMapping(unsigned int uAction, Tolva_ControlMapping* pxMapping)
{
    if (!pxMapping || uAction >= m_uNumActions)
        return false;
    Tolva_ControlMapping* pxLast = m_ppxMappings[uAction];
    if (!pxLast)
    {
        m_ppxMappings[uAction] = pxMapping;
    }
    else
    {
        // The identity test comes before the end test so that the last mapping is compared as
        // well. The loop ends with pxLast on the tail, which keeps the order of adding and leaves
        // the first mapping in place for the methods that look only at it.
        for (;; pxLast = pxLast->GetNext())
        {
            // A mapping already on the chain would close it into a loop.
            if (pxLast == pxMapping)
                return false;
            if (!pxLast->GetNext())
                break;
        }
        pxLast->SetNext(pxMapping);
    }
    pxMapping->SetOwner(this);
    return true;
}

bool Tolva_ControlMap::AddCombinationMapping(unsigned int uAction, Tolva_ControlMapping_Combination* pxCombination)
{
    return StoreMapping(uAction, pxCombination);
}

bool Tolva_ControlMap::AddKeyMapping(unsigned int uAction, unsigned int uKey, unsigned int uHoldType,
                                     float fLowerThreshold, float fUpperThreshold)
{
    // Fields not set here, such as the scale and the activation threshold, keep the setup class's
    // defaults. Changing those defaults changes the mappings made by this and the other short
    // builders.
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_KEY;
    xSetup.m_auKeys[0] = uKey;
    xSetup.m_uHoldType = uHoldType;
    xSetup.m_fLowerThreshold = fLowerThreshold;
    xSetup.m_fUpperThreshold = fUpperThreshold;
    return AddNewMapping(uAction, xSetup);
}

bool Tolva_ControlMap::AddHoldKeyMapping(unsigned int uAction, unsigned int uKey, float fHoldTime)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_HOLDKEY;
    xSetup.m_auKeys[0] = uKey;
    xSetup.m_fHoldTime = fHoldTime;
    return AddNewMapping(uAction, xSetup);
}

bool Tolva_ControlMap::AddTapKeyMapping(unsigned int uAction, unsigned int uKey, float fMaxPressTime)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_TAPKEY;
    xSetup.m_auKeys[0] = uKey;
    xSetup.m_uTapCount = 1;
    xSetup.m_uHoldType = Tolva_ControlMapping::eKEY_HOLD_ON_RELEASE;
    xSetup.m_fMaxPressTime = fMaxPressTime;
    // With a tap count of 1 there is no second tap to wait for, so no gap time is needed.
    xSetup.m_fMaxGapTime = 0.0f;
    return AddNewMapping(uAction, xSetup);
}

bool Tolva_ControlMap::AddAxisMapping(unsigned int uAction, unsigned int uPositiveKey, unsigned int uNegativeKey,
                                      bool bRadial, float fScale)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_AXIS;
    xSetup.m_auKeys[0] = uPositiveKey;
    xSetup.m_uSecondKey = uNegativeKey;
    xSetup.m_bRadial = bRadial;
    xSetup.m_fScale = fScale;
    return AddNewMapping(uAction, xSetup);
}

bool Tolva_ControlMap::AddAxisMappingWithPointers(unsigned int uAction, unsigned int uPositiveKey,
                                                  unsigned int uNegativeKey, bool bRadial, float fScale,
                                                  float const* pfResponseTime, float const* pfDecayTime,
                                                  float const* pfAngularSmoothingTime, float const* pfPower,
                                                  bool bIgnoreDeadZone)
{
    if (uAction >= m_uNumActions)
        return false;
    // Built directly, since a setup holds plain values and not pointers; the platform is not
    // asked. The variables behind the four pointers have to live as long as the mapping does.
    Tolva_ControlMapping_Axis* pxAxis = new (std::nothrow) Tolva_ControlMapping_Axis(
        uPositiveKey, uNegativeKey, bRadial, fScale, pfResponseTime, pfDecayTime, pfAngularSmoothingTime, pfPower);
    if (!pxAxis)
        return false;
    pxAxis->SetFlags(bIgnoreDeadZone ? Tolva_ControlMapping::kuFlagIgnoreDeadZone : 0);
    return StoreMapping(uAction, pxAxis);
}

bool Tolva_ControlMap::AddCombinationMapping(unsigned int uAction, unsigned int uFirstKey, unsigned int uSecondKey)
{
    if (uAction >= m_uNumActions)
        return false;
    Tolva_ControlMapping* pxFirst = new (std::nothrow) Tolva_ControlMapping_Key(uFirstKey, 0, 1.0f, 0.0f, 0.0f, 0.0f);
    Tolva_ControlMapping* pxSecond = new (std::nothrow) Tolva_ControlMapping_Key(uSecondKey, 0, 1.0f, 0.0f, 0.0f, 0.0f);
    // The combination is tried only when both keys exist, so the failure branch may meet any mix
    // of null and built parts. Once it has been made, the parts are no longer deleted here.
    Tolva_ControlMapping_Combination* pxCombination =
        pxFirst && pxSecond ? new (std::nothrow) Tolva_ControlMapping_Combination(pxFirst, pxSecond, 0) : nullptr;
    if (!pxCombination)
    {
        delete pxFirst;
        delete pxSecond;
        return false;
    }
    // This cannot be refused: the action was checked at the top, the pointer is not null, and a
    // new object is not on the chain yet.
    return StoreMapping(uAction, pxCombination);
}

void Tolva_ControlMap::DeleteMapping(unsigned int uAction)
{
    if (uAction >= m_uNumActions)
        return;
    // Only the head of the chain is named here, so a mapping that should survive has to be taken
    // off with UnlinkMapping beforehand. The value in the table stays as it was until the next
    // Update or ResetValue.
    delete m_ppxMappings[uAction];
    m_ppxMappings[uAction] = nullptr;
}

bool Tolva_ControlMap::UnlinkMapping(unsigned int uAction, Tolva_ControlMapping* pxMapping)
{
    if (!pxMapping || uAction >= m_uNumActions)
        return false;
    Tolva_ControlMapping* pxBefore = nullptr;
    // pxBefore trails one step behind, and the step expression must set it before pxAt moves on.
    // It is still null when the match is the head, in which case the table entry itself is
    // redirected.
    for (Tolva_ControlMapping* pxAt = m_ppxMappings[uAction]; pxAt; pxBefore = pxAt, pxAt = pxAt->GetNext())
    {
        if (pxAt != pxMapping)
            continue;
        if (pxBefore)
            pxBefore->SetNext(pxAt->GetNext());
        else
            m_ppxMappings[uAction] = pxAt->GetNext();
        // Cuts the mapping loose from the rest of the chain, which stays with the map. Without
        // this, storing it again elsewhere would bring the old followers along.
        pxAt->SetNext(nullptr);
        return true;
    }
    return false;
}

void Tolva_ControlMap::AddBlueprintMapping(unsigned int uAction, unsigned int uMappingBlueprintHash)
{
    Tolva_Blueprint const* pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuMappingBlueprintType, uMappingBlueprintHash);
    if (!pxBlueprint)
        return;
    Tolva_ControlMapping* pxMapping = CreateNewMapping(pxBlueprint);
    if (pxMapping && !StoreMapping(uAction, pxMapping))
        delete pxMapping;
}

// Appends to whatever the chains already hold, so a second call adds a second set of mappings.
// puActionParameterHashes must have at least as many entries as the map has actions, as it is
// indexed up to that count.
void Tolva_ControlMap::SetupControlMap(unsigned int uMapBlueprintHash, unsigned int const* puActionParameterHashes)
{
    Tolva_Blueprint const* pxMapBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuMapBlueprintType, uMapBlueprintHash);
    if (!pxMapBlueprint || !puActionParameterHashes)
        return;
    for (unsigned int uAction = 0; uAction < m_uNumActions; ++uAction)
    {
        unsigned int const uParameter = puActionParameterHashes[uAction];
        // The plain parameter goes in before the numbered ones. On an empty chain its mapping
        // becomes the first, the one that key queries, rebinding and records use.
        AddBlueprintMapping(uAction, Tolva_ControlMap_Local::GetParameterAsReference(*pxMapBlueprint, uParameter));
        // Declared inside the loop so that each action starts with an empty list and does not pick
        // up the previous action's hashes.
        Tolva_Collection_Vector<unsigned int> xFurther;
        pxMapBlueprint->EnumerateParamsIntoCollection(uParameter, kuExtraMappingDigits, xFurther);
        for (unsigned int uHash : xFurther)
            AddBlueprintMapping(uAction, uHash);
    }
}

// ---------------------------------------------------------------------------
// Child maps

Tolva_ControlMap* Tolva_ControlMap::GetChildMap(bool bCreate)
{
    // The new child copies this map's action count, as the chain requires. If the child's own
    // table could not be allocated, it has 0 actions and Update passes over it.
    if (!m_pxChildMap && bCreate)
        m_pxChildMap = new (std::nothrow) Tolva_ControlMap(m_uNumActions, 0);
    return m_pxChildMap;
}

bool Tolva_ControlMap::AddChildMap(Tolva_ControlMap* pxMap)
{
    // Refusing a map that already has a child also protects calls made on a map in the middle of a
    // chain. The walk below starts at this map and cannot see those above it, but each of them has
    // a child and is turned away here.
    if (!pxMap || !pxMap->m_ppxMappings || pxMap->m_pxChildMap)
        return false;
    Tolva_ControlMap* pxLast = this;
    for (Tolva_ControlMap* pxWalk = this; pxWalk; pxWalk = pxWalk->m_pxChildMap)
    {
        if (pxWalk == pxMap || pxWalk->m_uNumActions != pxMap->m_uNumActions)
            return false;
        pxLast = pxWalk;
    }
    pxLast->m_pxChildMap = pxMap;
    return true;
}

bool Tolva_ControlMap::RemoveChildMap(Tolva_ControlMap* pxMap)
{
    if (!pxMap)
        return false;
    for (Tolva_ControlMap* pxWalk = this; pxWalk->m_pxChildMap; pxWalk = pxWalk->m_pxChildMap)
    {
        if (pxWalk->m_pxChildMap == pxMap)
        {
            // The rest of the chain moves up: with root, A and B, removing A leaves root and B.
            // A's own link is then cleared, so deleting A later does not delete B. The map the
            // call is made on is never a candidate.
            pxWalk->m_pxChildMap = pxMap->m_pxChildMap;
            pxMap->m_pxChildMap = nullptr;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Activation and values

void Tolva_ControlMap::Activate()
{
    // Only a change from inactive to active does anything. Since the child is reached past this
    // test, calling this on a map that is already active does not wake an inactive child.
    if (m_bActive)
        return;
    m_bActive = true;
    Platform_Activate();
    if (m_pxChildMap)
        m_pxChildMap->Activate();
}

void Tolva_ControlMap::Deactivate()
{
    if (!m_bActive)
        return;
    // Values are not cleared here. The next Update passes the inactive flag to the mappings, and
    // they decide what to report.
    m_bActive = false;
    if (m_pxChildMap)
        m_pxChildMap->Deactivate();
}

// Meant for the root map, whose walk takes in the children. The result goes into this map's table
// only; the children's tables and multipliers are not used. Two running extremes are enough for
// the rule: scaled values of -1, -0.4 and 0.7 leave -1 and 0.7, and a multiplier of 2 gives -0.6.
void Tolva_ControlMap::Update()
{
    if (!m_ppxMappings)
        return;
    for (unsigned int uAction = 0; uAction < m_uNumActions; ++uAction)
    {
        float fMostNegative = 0.0f;
        float fLargest = 0.0f;
        for (Tolva_ControlMap* pxMap = this; pxMap; pxMap = pxMap->m_pxChildMap)
        {
            // Passes over a child whose table is missing or shorter, which would otherwise be
            // indexed out of range.
            if (uAction >= pxMap->m_uNumActions)
                continue;
            for (Tolva_ControlMapping* pxMapping = pxMap->m_ppxMappings[uAction]; pxMapping;
                 pxMapping = pxMapping->GetNext())
            {
                float fValue = 0.0f;
                // Called for each mapping before the armed test, so that a mapping not yet armed
                // still sees this frame's input. The flag is this map's, also for mappings in
                // child maps; a child's own active flag is not looked at.
                pxMapping->UpdateValue(m_bActive, fValue);
                if (!pxMapping->IsArmed())
                    continue;
                float const fScaled = fValue * pxMapping->GetScale();
                // Both extremes start at 0, so an action with no armed mapping gets 0. A value
                // that is not a number fails both comparisons and is left out.
                if (fScaled < fMostNegative)
                    fMostNegative = fScaled;
                else if (fScaled > fLargest)
                    fLargest = fScaled;
            }
        }
        m_pfValues[uAction] = (fMostNegative + fLargest) * m_pfMultipliers[uAction];
    }
}

void Tolva_ControlMap::ResetValues()
{
    for (unsigned int uAction = 0; uAction < m_uNumActions; ++uAction)
        ResetValue(uAction, true);
}

void Tolva_ControlMap::ResetValue(unsigned int uAction, bool bClearArmed)
{
    if (uAction >= m_uNumActions)
        return;
    for (Tolva_ControlMapping* pxMapping = m_ppxMappings[uAction]; pxMapping; pxMapping = pxMapping->GetNext())
        pxMapping->ResetValue_Internal(bClearArmed);
    m_pfValues[uAction] = 0.0f;
}

bool Tolva_ControlMap::IsAxis(unsigned int uAction) const
{
    return GetMappingAsAxis(uAction) != nullptr;
}

unsigned int Tolva_ControlMap::GetNumMappingsOfType(unsigned int uAction) const
{
    unsigned int uCount = 0;
    // Counts the whole chain of this map without comparing types; mappings in child maps are not
    // included.
    for (Tolva_ControlMapping const* pxMapping = GetMapping(uAction); pxMapping; pxMapping = pxMapping->GetNext())
        ++uCount;
    return uCount;
}

Tolva_ControlMapping_Axis* Tolva_ControlMap::GetMappingAsAxis(unsigned int uAction) const
{
    Tolva_ControlMapping* pxMapping = GetMapping(uAction);
    return pxMapping && pxMapping->GetType() == TOLVA_CONTROL_MAPPING_AXIS
               ? static_cast<Tolva_ControlMapping_Axis*>(pxMapping)
               : nullptr;
}

unsigned int Tolva_ControlMap::GetMappingKey(unsigned int uAction, bool bSecond) const
{
    Tolva_ControlMapping const* pxMapping = GetMapping(uAction);
    // The first level of combinations follows bSecond; deeper ones take their first part.
    for (bool bFirstLevel = true; pxMapping && pxMapping->IsComboMapping(); bFirstLevel = false)
    {
        auto const* pxCombination = static_cast<Tolva_ControlMapping_Combination const*>(pxMapping);
        pxMapping = bSecond && bFirstLevel ? pxCombination->GetSecondPart() : pxCombination->GetFirstPart();
    }
    // The key count stands for no key, so callers should compare with it and not with 0, which is
    // what an unset key reads as.
    if (!pxMapping)
        return Tolva_Input::GetNumKeys(m_uControllerIndex);
    if (pxMapping->GetType() == TOLVA_CONTROL_MAPPING_AXIS)
    {
        unsigned int uPositive = 0;
        unsigned int uNegative = 0;
        static_cast<Tolva_ControlMapping_Axis const*>(pxMapping)->GetKeyIds(uPositive, uNegative);
        // bSecond applies here even when it has already chosen a combination's part: if that
        // second part is an axis, the negative key is returned.
        return bSecond ? uNegative : uPositive;
    }
    return static_cast<unsigned int>(pxMapping->GetControlID());
}

void Tolva_ControlMap::SetMappingKey(unsigned int uAction, unsigned int uKey, bool bSecond)
{
    Tolva_ControlMapping* pxMapping = GetMapping(uAction);
    if (!pxMapping)
        return;
    // bSecond matters only for an axis, which has two keys; for the other kinds it is ignored.
    if (pxMapping->GetType() == TOLVA_CONTROL_MAPPING_AXIS)
        static_cast<Tolva_ControlMapping_Axis*>(pxMapping)->SetKeyId(uKey, bSecond);
    else
        pxMapping->SetControlID(static_cast<int>(uKey));
}

unsigned int Tolva_ControlMap::GetMappingKeyFromBlueprint(Tolva_Blueprint const* pxBlueprint, bool bSecond,
                                                          unsigned int uControllerIndex)
{
    using namespace Tolva_ControlMap_Local;
    if (pxBlueprint)
    {
        switch (pxBlueprint->GetParameterAsUInt(kuParamType, 0))
        {
        case TOLVA_CONTROL_MAPPING_KEY:
        case TOLVA_CONTROL_MAPPING_TAPKEY:
        case TOLVA_CONTROL_MAPPING_HOLDKEY:
            return pxBlueprint->GetParameterAsUInt(kuParamKey, 0);
        case TOLVA_CONTROL_MAPPING_AXIS:
            return pxBlueprint->GetParameterAsUInt(bSecond ? kuParamNegativeKey : kuParamPositiveKey, 0);
        // A combination ends up here and gives the key count, whereas GetMappingKey looks into the
        // parts of a built one.
        default:
            break;
        }
    }
    return Tolva_Input::GetNumKeys(uControllerIndex);
}

// ---------------------------------------------------------------------------
// Records

void Tolva_ControlMap::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Writes the chain from this map downwards, in the order ReadFromChunkStream expects. Nothing
    // marks which actions have a mapping, so the reader depends on the receiving map having
    // mappings at the same actions.
    for (Tolva_ControlMap const* pxMap = this; pxMap; pxMap = pxMap->m_pxChildMap)
    {
        rxStream << kuRecordVersion << pxMap->m_uNumActions << pxMap->m_uControllerIndex;
        for (unsigned int uAction = 0; uAction < pxMap->m_uNumActions; ++uAction)
            if (Tolva_ControlMapping const* pxMapping = pxMap->m_ppxMappings[uAction])
                pxMapping->WriteToChunkStream(rxStream);
        // The reader takes this mark as a single byte and refuses values above 1.
        rxStream << (pxMap->m_pxChildMap != nullptr);
    }
}

bool Tolva_ControlMap::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Everything is parsed and checked against this map before anything is
    // taken, so a refused record changes nothing.
    Tolva_RecordReader xReader(rxStream);
    Tolva_Collection_Vector<Tolva_ControlMapping_Record> xRecords;
    Tolva_Collection_Vector<unsigned int> xNewControllers; // maps the record adds to the chain
    unsigned int uExistingLevels = 0;
    char const* szProblem = nullptr;

    // Follows the map's own chain in step with the record. It becomes null when the record goes
    // deeper than the chain and stays null from then on; those further levels only have their
    // controller index noted.
    Tolva_ControlMap* pxLevel = this;
    for (;;)
    {
        unsigned int uVersion = 0;
        unsigned int uNumActions = 0;
        unsigned int uController = 0;
        if (!xReader.Read(uVersion) || !xReader.Read(uNumActions) || !xReader.Read(uController))
        {
            szProblem = "cut short";
            break;
        }
        if (uVersion != kuRecordVersion)
        {
            szProblem = "unknown version";
            break;
        }
        // A map the record adds gets the root's action count.
        if (uNumActions != (pxLevel ? pxLevel->m_uNumActions : m_uNumActions))
        {
            szProblem = "its action count differs from the map's";
            break;
        }
        if (pxLevel)
        {
            if (uController != pxLevel->m_uControllerIndex)
            {
                szProblem = "its controller differs from the map's";
                break;
            }
            for (unsigned int uAction = 0; uAction < uNumActions && !szProblem; ++uAction)
            {
                Tolva_ControlMapping const* pxMapping = pxLevel->m_ppxMappings[uAction];
                if (!pxMapping)
                    continue;
                Tolva_ControlMapping_Record xRecord;
                // The map's own mapping parses the record, which is how a record of the wrong kind
                // is noticed. ReadRecord only fills xRecord here, and IsOk tells a stream that ran
                // out from data that does not fit.
                if (!pxMapping->ReadRecord(xReader, xRecord))
                    szProblem = xReader.IsOk() ? "a mapping record does not fit the map's mapping" : "cut short";
                else if (!xRecords.PushBack(xRecord))
                    szProblem = "out of memory";
            }
            if (szProblem)
                break;
            ++uExistingLevels;
        }
        else if (!xNewControllers.PushBack(uController))
        {
            szProblem = "out of memory";
            break;
        }

        unsigned char ucChild = 0;
        if (!xReader.Read(ucChild) || ucChild > 1)
        {
            szProblem = xReader.IsOk() ? "damaged child mark" : "cut short";
            break;
        }
        // A record may end before the map's chain does. Children below that level are not counted
        // in uExistingLevels and keep their state.
        if (!ucChild)
            break;
        pxLevel = pxLevel ? pxLevel->m_pxChildMap : nullptr;
    }
    if (szProblem)
    {
        Tolva_CommandConsole::Printf("Control map record refused: %s", szProblem);
        return false;
    }

    unsigned int uRecord = 0;
    Tolva_ControlMap* pxLast = this;
    pxLevel = this;
    for (unsigned int uLevel = 0; uLevel < uExistingLevels; ++uLevel, pxLevel = pxLevel->m_pxChildMap)
    {
        for (unsigned int uAction = 0; uAction < pxLevel->m_uNumActions; ++uAction)
            if (Tolva_ControlMapping* pxMapping = pxLevel->m_ppxMappings[uAction])
                pxMapping->ApplyRecord(xRecords[uRecord++]);
        pxLast = pxLevel;
    }
    for (unsigned int uController : xNewControllers)
    {
        // New controllers are noted only once the chain has run out, so pxLast has no child and
        // this makes one. It starts with controller 0 and no mappings, and the stored index is set
        // right after.
        Tolva_ControlMap* pxChild = pxLast->GetChildMap(true);
        if (!pxChild)
        {
            Tolva_CommandConsole::Printf("Control map record: out of memory for a child map");
            return false;
        }
        pxChild->m_uControllerIndex = uController;
        pxLast = pxChild;
    }
    return true;
}

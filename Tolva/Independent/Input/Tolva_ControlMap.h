#pragma once
// Tolva_ControlMap: turns device keys into game actions.
//
// For each action index the map holds a chain of mappings (Key, TapKey,
// HoldKey, Axis, Combination, ...) that read keys of the map's controller.
// Every frame Update combines each action's chain into one value: of the
// armed mappings' values (each times its scale) the most negative and the
// largest non-negative are added and multiplied by the action's multiplier,
// so opposing inputs cancel and inputs in the same direction do not add up.
// A child map (and its child, ...) binds the same actions to other
// controllers; the root map walks them as part of each action's chain.
//
//   Tolva_ControlMap xMap(eNUM_ACTIONS, 4);                         // controller 4
//   xMap.AddKeyMapping(eACTION_JUMP, Tolva_Standard_Pad::eKEY_A, Tolva_ControlMapping::eKEY_HOLD_ON_PRESS);
//   xMap.AddAxisMapping(eACTION_TURN, eKEY_LSTICK_RIGHT, eKEY_LSTICK_LEFT);
//   Tolva_PriorityControlManager::AddControlMap(20, false, &xMap);   // activates and updates it
//   float fTurn = xMap.GetValue(eACTION_TURN);
//
// Maps are built in code or from blueprints (SetupControlMap): a map
// blueprint (type 0x25FE66DF) names, under each action's parameter hash, a
// mapping blueprint (type 0xA0D660D1) and, under the numbered variants of
// that parameter (two digits), further mapping blueprints.
//
// Stored record (little-endian): u32 version 1, u32 action count, u32
// controller index, for each action with mappings the record of its first
// mapping, then a byte: 1 when a child map's record follows, 0 at the end.
// Reading fills the map in place and checks the whole record first: one
// whose version, action count, controller index or mapping records do not
// fit the map is refused whole, with a console line, and changes nothing.
//
// Threads: main thread only.

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_ControlMapping;
class Tolva_ControlMapping_Axis;
class Tolva_ControlMapping_Combination;
class Tolva_ControlMappingSetup;

class Tolva_ControlMap
{
public:
    static constexpr unsigned int kuMapBlueprintType = 0x25FE66DF;
    static constexpr unsigned int kuMappingBlueprintType = 0xA0D660D1;
    static constexpr unsigned int kuRecordVersion = 1;
    // Digits of the numbered parameters that name an action's further mappings.
    static constexpr unsigned int kuExtraMappingDigits = 2;
    // Combinations nest at most this deep in blueprints.
    static constexpr unsigned int kuMaxCombinationDepth = 16;

    Tolva_ControlMap() = default;
    explicit Tolva_ControlMap(unsigned int uNumActions, unsigned int uControllerIndex = 0);
    ~Tolva_ControlMap();
    Tolva_ControlMap(Tolva_ControlMap const&) = delete;
    Tolva_ControlMap& operator=(Tolva_ControlMap const&) = delete;

    // Makes the action table (no mappings, multipliers 1, values 0); nothing
    // when a table exists. False when memory is exhausted.
    bool CreateMappings(unsigned int uNumActions);
    // Deletes every mapping, the table and the child chain.
    void DeleteMappings();

    // -----------------------------------------------------------------
    // Building. Every builder appends to the end of the action's chain and
    // answers whether a mapping was added (false for an action outside the
    // table or a mapping that could not be made).
    bool AddNewMapping(unsigned int uAction, Tolva_ControlMappingSetup const& rxSetup);
    // A mapping of the setup's kind: the platform's first, then the kinds
    // built here; null for any other type.
    static Tolva_ControlMapping* CreateNewMapping(Tolva_ControlMappingSetup const& rxSetup);
    // A mapping from a mapping blueprint; null for a null blueprint, an
    // unknown type, or a combination whose parts lead back to itself.
    static Tolva_ControlMapping* CreateNewMapping(Tolva_Blueprint const* pxBlueprint);
    // Takes a built mapping; when refused it stays the caller's.
    bool StoreMapping(unsigned int uAction, Tolva_ControlMapping* pxMapping);
    bool AddCombinationMapping(unsigned int uAction, Tolva_ControlMapping_Combination* pxCombination);

    bool AddKeyMapping(unsigned int uAction, unsigned int uKey, unsigned int uHoldType = 0,
                       float fLowerThreshold = 0.0f, float fUpperThreshold = 0.0f);
    bool AddHoldKeyMapping(unsigned int uAction, unsigned int uKey, float fHoldTime);
    // Tap count 1, fires on release.
    bool AddTapKeyMapping(unsigned int uAction, unsigned int uKey, float fMaxPressTime);
    // No smoothing: follows the input.
    bool AddAxisMapping(unsigned int uAction, unsigned int uPositiveKey, unsigned int uNegativeKey,
                        bool bRadial = false, float fScale = 1.0f);
    // The four tuning values are read through the caller's pointers every
    // frame (any may be null: not used).
    bool AddAxisMappingWithPointers(unsigned int uAction, unsigned int uPositiveKey, unsigned int uNegativeKey,
                                    bool bRadial, float fScale, float const* pfResponseTime,
                                    float const* pfDecayTime, float const* pfAngularSmoothingTime,
                                    float const* pfPower, bool bIgnoreDeadZone);
    // Held only while both keys are held.
    bool AddCombinationMapping(unsigned int uAction, unsigned int uFirstKey, unsigned int uSecondKey);
    // Deletes the action's chain.
    void DeleteMapping(unsigned int uAction);
    // Takes one mapping off the action's chain (the rest of the chain
    // stays), giving it back to the caller; false when it is not there.
    bool UnlinkMapping(unsigned int uAction, Tolva_ControlMapping* pxMapping);

    // Builds every action's mappings from the map blueprint of that hash;
    // puActionParameterHashes holds one parameter hash per action. Nothing
    // without the blueprint; missing mapping blueprints build nothing.
    void SetupControlMap(unsigned int uMapBlueprintHash, unsigned int const* puActionParameterHashes);

    // -----------------------------------------------------------------
    // Child maps
    // The child; with bCreate a missing one is made (same action count,
    // controller 0, active). Null when there is none.
    Tolva_ControlMap* GetChildMap(bool bCreate);
    // Appends pxMap (which the chain then owns) at the end of the child
    // chain. Refused for null, a map without a table, a map with a child of
    // its own, a map already on the chain, or a different action count.
    bool AddChildMap(Tolva_ControlMap* pxMap);
    // Unlinks pxMap (given back to the caller without a child); false when
    // it is not on the chain.
    bool RemoveChildMap(Tolva_ControlMap* pxMap);

    // -----------------------------------------------------------------
    // Activation and values (normally the priority control manager
    // activates and updates maps).
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_bActive; }
    void Update();

    // 0 for an action outside the table.
    float GetValue(unsigned int uAction) const { return uAction < m_uNumActions ? m_pfValues[uAction] : 0.0f; }
    float GetMultiplier(unsigned int uAction) const
    {
        return uAction < m_uNumActions ? m_pfMultipliers[uAction] : 0.0f;
    }
    void SetMultiplier(unsigned int uAction, float fMultiplier)
    {
        if (uAction < m_uNumActions)
            m_pfMultipliers[uAction] = fMultiplier;
    }
    // Resets every mapping of this map (not of its children), disarming
    // them; every value becomes 0.
    void ResetValues();
    // The same for one action; nothing for an action outside the table.
    void ResetValue(unsigned int uAction, bool bClearArmed);

    // The action's first mapping; null for none or an action outside the table.
    Tolva_ControlMapping* GetMapping(unsigned int uAction) const
    {
        return uAction < m_uNumActions ? m_ppxMappings[uAction] : nullptr;
    }
    bool IsAxis(unsigned int uAction) const;
    // The length of the action's chain (0 outside the table).
    unsigned int GetNumMappingsOfType(unsigned int uAction) const;
    // The first mapping when it is an axis, else null.
    Tolva_ControlMapping_Axis* GetMappingAsAxis(unsigned int uAction) const;

    // The key behind an action (bSecond: an axis's negative key, a
    // combination's second part); the controller's key count when the
    // action has no key.
    unsigned int GetMappingKey(unsigned int uAction, bool bSecond) const;
    // Rebinds the action's first mapping.
    void SetMappingKey(unsigned int uAction, unsigned int uKey, bool bSecond);
    // The key a mapping blueprint names; the controller's key count for none.
    static unsigned int GetMappingKeyFromBlueprint(Tolva_Blueprint const* pxBlueprint, bool bSecond,
                                                   unsigned int uControllerIndex);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (map unchanged, console line) when the record is refused.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    unsigned int GetControllerIndex() const { return m_uControllerIndex; }
    void SetControllerIndex(unsigned int uControllerIndex) { m_uControllerIndex = uControllerIndex; }
    unsigned int GetNumActions() const { return m_uNumActions; }

    // The platform's half.
    static Tolva_ControlMapping* Platform_CreateNewMapping(Tolva_ControlMappingSetup const& rxSetup);
    void Platform_Activate();

private:
    // Builds and stores the mapping blueprint of that hash (nothing when missing).
    void AddBlueprintMapping(unsigned int uAction, unsigned int uMappingBlueprintHash);
    static Tolva_ControlMapping* BuildFromBlueprint(Tolva_Blueprint const* pxBlueprint,
                                                    Tolva_Blueprint const** ppxPath, unsigned int uDepth,
                                                    bool& rbRefused);

    unsigned int m_uControllerIndex = 0;
    Tolva_ControlMap* m_pxChildMap = nullptr;
    bool m_bActive = true;
    unsigned int m_uNumActions = 0;
    Tolva_ControlMapping** m_ppxMappings = nullptr;
    float* m_pfMultipliers = nullptr;
    float* m_pfValues = nullptr;
};

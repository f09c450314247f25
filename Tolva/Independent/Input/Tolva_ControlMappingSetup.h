#pragma once
// Tolva_ControlMappingSetup: the description every control mapping kind is
// built from (Tolva_ControlMap::AddNewMapping / CreateNewMapping). Each kind
// reads the fields it needs; the defaults are those of Reset.
//
//   Tolva_ControlMappingSetup xSetup;
//   xSetup.m_uType = TOLVA_CONTROL_MAPPING_KEY;
//   xSetup.m_auKeys[0] = Tolva_Standard_Pad::eKEY_A;
//   xSetup.m_uHoldType = Tolva_ControlMapping::eKEY_HOLD_ON_PRESS;
//   xMap.AddNewMapping(eACTION_JUMP, xSetup);
//
// Threads: main thread only.

class Tolva_ControlMappingSetup
{
public:
    static constexpr unsigned int kuNumKeys = 5;

    Tolva_ControlMappingSetup() { Reset(); }
    void Reset()
    {
        m_uType = 0;
        for (unsigned int& ruKey : m_auKeys)
            ruKey = 0;
        m_uSecondKey = 0;
        m_fScale = 1.0f;
        m_bRadial = false;
        m_bIgnoreDeadZone = false;
        m_fResponseTime = 0.0f;
        m_fDecayTime = -1.0f;
        m_fAngularSmoothingTime = 0.0f;
        m_fPower = 1.0f;
        m_uHoldType = 0;
        m_uHoldMode = 0;
        m_fHoldTime = 0.0f;
        m_uTapCount = 1;
        m_uCursorCount = 1;
        m_fMaxPressTime = 0.0f;
        m_fMaxGapTime = 0.0f;
        m_bKeepValueWhileInactive = false;
        m_fActivationThreshold = 0.0f;
        m_fLowerThreshold = 0.0f;
        m_fUpperThreshold = 0.0f;
        m_fAccelerationThreshold = 0.0f;
        m_fAccelerationTime = 0.0f;
        m_uAccelerationCurve = 0;
        m_uPressMovementLimit = 10;
        m_uSwipeDirection = 0;
    }

    unsigned int m_uType;                 // TOLVA_CONTROL_MAPPING_TYPES
    unsigned int m_auKeys[kuNumKeys];     // [0]: the key, or an axis's positive key
    unsigned int m_uSecondKey;            // an axis's negative key
    float m_fScale;
    bool m_bRadial;                       // an axis combines with its perpendicular axis
    bool m_bIgnoreDeadZone;               // touch kinds only
    float m_fResponseTime;                // seconds; 0: none
    float m_fDecayTime;                   // seconds; negative: the response time
    float m_fAngularSmoothingTime;        // seconds; 0: none
    float m_fPower;
    unsigned int m_uHoldType;             // Tolva_ControlMapping::KeyHoldType
    unsigned int m_uHoldMode;
    float m_fHoldTime;                    // seconds
    unsigned int m_uTapCount;
    unsigned int m_uCursorCount;
    float m_fMaxPressTime;                // seconds
    float m_fMaxGapTime;                  // seconds
    bool m_bKeepValueWhileInactive;
    float m_fActivationThreshold;
    float m_fLowerThreshold;              // a key's lower bound, an axis's dead zone
    float m_fUpperThreshold;              // 0: none
    float m_fAccelerationThreshold;
    float m_fAccelerationTime;            // seconds
    unsigned int m_uAccelerationCurve;    // hash of a float curve of the mapping blueprint type
    unsigned int m_uPressMovementLimit;
    unsigned int m_uSwipeDirection;
};

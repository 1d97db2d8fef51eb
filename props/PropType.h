#pragma once

// The prop kinds. The value is also the index of the prop's stored key in
// PropPetKeyTables::propKeys. Kinds 6 to 12 are never bought directly: only
// the random prop hands them out (and none hands out 12).
enum propType {
    kPropRevive = 0,
    kPropRandom = 1,
    kPropColorBubble = 2,
    kPropBigDuck = 3,
    kPropPowerBubble = 4,
    kPropAimLine = 5,
    kPropTime = 6,
    kPropCoin100 = 7,
    kPropCoin200 = 8,
    kPropCoin300 = 9,
    kPropScore10 = 10,
    kPropScore20 = 11,
    kPropScore30 = 12,
    // Menu rows that sell no prop.
    kPropNone = 13,
};

#pragma once

// The constant key table shared by every module that stores props or pets.
// Prop keys are indexed by prop kind (0 revive ... 12 score +30 %), pet rows by
// pet index (0 Ned ... 8 Seed). Every prop key is a bool, default false: the
// prop is chosen for the next round (written by the prop panel). Per pet:
// the summon key (bool, default false: owned), the level key (int, default 0)
// and the select key (bool, default false: goes into the next round; at most
// one pet has it set).
struct PropPetKeyTables {
    static constexpr int kPropCount = 13;
    static constexpr int kPetCount = 9;

    struct PetKeys {
        const char* stem;
        const char* summonKey;
        const char* levelKey;
        const char* selectKey;
        const char* pictureName;
        const char* avatarPath;
    };

    static constexpr const char* propKeys[kPropCount] = {
        "ReviveProp",  "RandomBubbleProp", "ColorBubbleProp", "BigSallyProp", "FireBubbleProp",
        "AimLineProp", "TimeProp",         "Coin100Prop",     "Coin200Prop",  "Coin300Prop",
        "Score10Prop", "Score20Prop",      "Score30Prop",
    };

    static constexpr PetKeys pets[kPetCount] = {
        {"Ned", "NedSummon", "NedLEVEL", "NedSelect", "dinosaur", "menu/dinosaur_avatar.png"},
        {"Leonard", "LeonardSummon", "LeonardLEVEL", "LeonardSelect", "crab",
         "menu/crab_avatar.png"},
        {"Dicky", "DickySummon", "DickyLEVEL", "DickySelect", "lion", "menu/lion_avatar.png"},
        {"Joe", "JoeSummon", "JoeLEVEL", "JoeSelect", "rabbit", "menu/rabbit_avatar.png"},
        {"Pupu", "PupuSummon", "PupuLEVEL", "PupuSelect", "snail", "menu/snail_avatar.png"},
        {"FeiFei", "FeiFeiSummon", "FeiFeiLEVEL", "FeiFeiSelect", "feifei",
         "menu/feifei_avatar.png"},
        {"KaoLa", "KaoLaSummon", "KaoLaLEVEL", "KaoLaSelect", "kaola", "menu/kaola_avatar.png"},
        {"Pig", "PigSummon", "PigLEVEL", "PigSelect", "pig", "menu/pig_avatar.png"},
        {"Seed", "SeedSummon", "SeedLEVEL", "SeedSelect", "seed", "menu/seed_avatar.png"},
    };

    // The prop key of `kind`, or nullptr outside 0 to 12 (13 marks rows that sell no prop).
    static constexpr const char* propKey(int kind) {
        return kind >= 0 && kind < kPropCount ? propKeys[kind] : nullptr;
    }
    // The key row of pet `index`, or nullptr outside 0 to 8.
    static constexpr const PetKeys* pet(int index) {
        return index >= 0 && index < kPetCount ? &pets[index] : nullptr;
    }
};

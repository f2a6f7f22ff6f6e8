/*
 * Holds the 567 bytes of text that the tests compare with, so whitespace counts: each empty list
 * keeps a line of eight spaces, and an editor that trims line ends would break the comparisons.
 */
#pragma once
// What a first start writes: the default record's JSON, byte for byte.
#include <string_view>

inline constexpr std::string_view kDefaultRecordJson = R"({
    "_hadSetupTimeInterval": false,
    "_idcurrentLevel": 0,
    "_idcurrentPenSkin": 0,
    "_completeAllLevel": false,
    "_total_interShow": 0,
    "_total_rewardReceive": 0,
    "_countNumberOpenApp": 0,
    "_idBGM": 1,
    "_idArtUITest": 1,
    "_idTypeShowAds": 0,
    "_idAvatar": 1,
    "_idpenSkinHasUnlock": [
        0
    ],
    "_idpenSkinWaitUnlock": [
        
    ],
    "_idLevelHadUnlockSkin": [
        
    ],
    "_idnameLevelHadPlayed": [
        
    ],
    "_imageDatas": [
        
    ],
    "_levelBonusProperties": [
        
    ]
})";

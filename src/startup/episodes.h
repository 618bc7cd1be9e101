// The three episodes as the game numbers them: the value of `episode`, which many of the
// game's rules test.
#pragma once

enum EpisodeId : int { EPISODE_1 = 0, EPISODE_2 = 1, EPISODE_3 = 2, EPISODE_COUNT = 3 };

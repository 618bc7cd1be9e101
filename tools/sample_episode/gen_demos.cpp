// The sample episodes' demos, DEMO0 and DEMO1: level 1 played by a script of held controls; and
// in episodes 2 and 3 DEMO2, the level with every creature of the episode.
// The files are composed from the script's control bytes, one per frame: the scripts never
// ride the pogo stick (whose think reads the controls a second time each frame), so that a
// recording of the same script through the level loop produces exactly these bytes.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sample_episode/parts.h"
#include "startup/episodes.h"

namespace {

enum : uint8_t { N = 0, NE = 1, E = 2, SE = 3, S = 4, SW = 5, W = 6, NW = 7, NONE = 8 };
constexpr bool J = true, P = true, _ = false;

// DEMO0: the lights go off and on again at the light switch, the hero walks under the low
// platform over the ammunition, the switch before the first pit bridges its hazards and the one
// before the second pit bridges that, over the ice with its items to the key and through the
// locked door, which opens, and out.
const std::vector<SampleDemoStep> demo0 = {
    {4, NONE, _, _}, {13, E, _, _}, {1, E, _, P},  {2, E, _, _}, {1, E, _, P},
    {17, E, _, _},   {1, E, _, P},  {30, E, _, _}, {1, E, _, P}, {95, E, _, _},
};

// DEMO1: right over the ammunition and the pogo stick, back up onto the low platform and up
// from there to the platform over the first pit, a shot fired from there, down to the floor,
// a jump over the second pit onto the low platform with the items, then on to the key, through
// the door and out. The pogo stick is taken but not used.
const std::vector<SampleDemoStep> demo1 = {
    {4, NONE, _, _}, {30, E, _, _}, {2, W, _, _},     {8, W, J, _},    {20, NONE, _, _},
    {8, E, J, _},    {12, E, _, _}, {11, NONE, _, _}, {1, NONE, J, P}, {8, NONE, _, _},
    {28, E, _, _},   {6, E, J, _},  {90, E, _, _},
};

// DEMO2 of episodes 2 and 3, on level 2 among all the episode's creatures: a jump onto the end
// of the low platform, a shot at the hopper coming from the right, a wait while the creatures
// move about, another shot, and on into the pit of hazards, where the hero dies and the level
// ends. (In episode 3 he is knocked back near the start and stands dazed a while; a second jump
// then carries him over the low platform and into the pit.)
const std::vector<SampleDemoStep> demo2_ep2 = {
    {4, NONE, _, _},  {17, E, _, _},   {8, E, J, _},     {4, E, _, _},  {1, NONE, J, P},
    {40, NONE, _, _}, {1, NONE, J, P}, {30, NONE, _, _}, {60, E, _, _}, {40, NONE, _, _},
};
const std::vector<SampleDemoStep> demo2_ep3 = {
    {4, NONE, _, _}, {17, E, _, _},    {8, E, J, _},  {4, E, _, _}, {1, NONE, J, P}, {40, NONE, _, _},
    {1, NONE, J, P}, {30, NONE, _, _}, {18, E, _, _}, {8, E, J, _}, {70, E, _, _},   {20, NONE, _, _},
};

} // namespace

int sample_demo_count(int episode) { return episode == EPISODE_1 ? 2 : 3; }

const std::vector<SampleDemoStep>& sample_demo_script(int episode, int n) {
    if (n == 2) return episode == EPISODE_3 ? demo2_ep3 : demo2_ep2;
    return n == 1 ? demo1 : demo0;
}

int sample_demo_level(int, int n) { return n == 2 ? 2 : 1; }

std::vector<uint8_t> sample_demo(int episode, int n) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(sample_demo_level(episode, n))};
    for (const SampleDemoStep& s : sample_demo_script(episode, n))
        for (int i = 0; i < s.frames; i++)
            bytes.push_back(
                static_cast<uint8_t>(s.direction << 2 | (s.button2 ? 2 : 0) | (s.button1 ? 1 : 0)));
    return bytes;
}

bool write_sample_demos(int episode, const std::string& dir, std::string& error) {
    if (episode < EPISODE_1 || episode > EPISODE_3) {
        error = "no such episode";
        return false;
    }
    for (int n = 0; n < sample_demo_count(episode); n++) {
        const std::string name = "DEMO" + std::to_string(n) + ".LM" + std::to_string(episode + 1);
        const std::string path = (std::filesystem::path(dir) / name).string();
        // Demos live beside the player's own recordings: never replace one that exists.
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) continue;
        const std::vector<uint8_t> bytes = sample_demo(episode, n);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            error = "cannot create " + path;
            return false;
        }
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (std::fclose(f) != 0 || !ok) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

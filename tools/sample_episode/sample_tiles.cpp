// Our own tile design for the three sample episodes: which tile numbers are floors, walls,
// platforms, hazards, doors, items, exits, switches, foreground and map tiles, and which are
// animated. The tile numbers that the game's code writes or draws by number (cleared cells,
// exit doors, bridges, switches, teleporters, lifts, icons, scripted scenes) have the role
// that code gives them; everything else is free backdrop.
//
// Layout of episodes 1 and 2 (611 and 689 tiles):
//   0-7 sky, 8-11 twinkling sky (4 frames), 12-13 flag (2 frames), 14-15 backdrop,
//   16-19 ground, 20-27 walls, 28-29 slippery, 30-31 ice, 32-35 platforms,
//   36-39 fire (4 frames), 40-41 sparks (2 frames), 42-43 spikes (all hazards),
//   44-51 locked doors: pairs (top, bottom) for key colours 0-3,
//   52-55 keys 0-3, 56-60 points items (behaviours 6-10), 61 ammo, 62 pogo,
//   63 exit, 64 exit door (as in the map), 65 second exit, 66 message, 67-69 switches (23, 25, 26),
//   70-73 opaque foreground, 74/75 masked foreground and its mask,
//   77 map done mark, 78-81 2 x 2 done mark (78 79 over 80 81), 82 map land, 83 map path,
//   84-85 map water (2 frames), 86-89 map hills and trees, 90 map entrance, 91-94 2 x 2
//   entrance, 95-98 map land variants, 99 used teleporter pad (kind 1, episode 1),
//   100-111 six more masked foreground pairs, 112-127 more walls, 143 the plain background
//   (every cleared cell), 155 construction girder (episode 1) or closing-scene tile (episode 2),
//   160 exit door drawn in front of the player, 161-176 more ground, 221-224 and 237-248
//   177-192 signposts of levels 1-16 on the world map, 193 the ship on the world map,
//   high-score ship-part pictures (episode 1), 270 bridge, 271 light switch, 276 the plain
//   background above 304, 300-303 waterfall (4 frames), 305-309 points items over 276,
//   310 ammo, 311 pogo over 276, 315 used message (episode 1), 321-324 missing ship parts,
//   325 used teleporter pad (kind 0), 326-329 ship parts 0-3 (episode 1), 338-341 and
//   342-345 teleporter frames of kinds 0 and 1, 414 ray gun, 415 pogo, 424-427 key icons,
//   434 used message of level 11, 448-451 ship parts taken, 476-478 and 489-491 construction,
//   479 shake trigger, 480 and 493 the two states of the toggling switch, and for episode 2
//   the demolition tiles 492, 505, 506, 533, 546-549.
//
// Layout of episode 3 (715 tiles), in groups of 13 because a cleared cell takes the first tile
// of its group (tile / 13 x 13):
//   0 sky, 1-12 backdrop; 13 plain background with points items 14-18, ammo 19, pogo 20,
//   keys 21-24 and invincibility 25 over it; 26-29 ground, 30-33 walls, 34-35 slippery,
//   36-37 ice, 38 wall; 39-42 platforms, 43-46 fire (4 frames), 47-48 sparks (2 frames),
//   49-50 spikes; 52-55 2 x 2 done mark, 56 done mark, 57 map land, 58 and 60 ending tiles
//   that become 72 and 61, 59 map path, 62 map entrance, 63-64 map hills; 65-68 2 x 2 entrance,
//   69-70 map water (2 frames), 71 and 73-76 map blocks; 78-85 door pairs, 86 exit, 87 second
//   exit, 88 message, 89-90 switches (25, 26); 91-94 opaque foreground, 95-102 masked pairs;
//   104-116 more walls; 130-133 marker frames, 134 used marker; 135-150 signposts of levels
//   1-16 on the world map, 151 the ship on the world map; 169 plain background of lifts
//   and blasts, with points 170-174, ammo 175, single shot 176, keys 177-180, invincibility 181
//   over it; 214 ankh, 216 ray gun, 217-220 key icons; 246 and 257 exit door drawn in front of
//   the player (257 also the door in the map); 270 bridge, 271 light switch; 300-303
//   waterfall; 430 sliding platform stop, 471 lift stop; 479 shake trigger, 480 and 493
//   switch; 597 lift track, 618 lift roof, 619 lift floor, 620 lift cage, 621-623 sliding
//   platform ends and middle.
#include "sample_episode/parts.h"
#include "startup/episodes.h"

namespace {

constexpr uint16_t FG_OPAQUE = 0xFFFF; // behaviour -1
constexpr uint16_t FG_MASKED = 0xFFFE; // behaviour -2

SampleTile tile(uint16_t role, uint16_t behavior = 0, uint16_t top = 0, uint16_t right = 0,
                uint16_t bottom = 0, uint16_t left = 0) {
    SampleTile t{1, behavior, top, right, bottom, left};
    t.role = role;
    return t;
}
SampleTile solid(uint16_t role, uint16_t floor = 1) { return tile(role, 0, floor, 1, 1, 1); }

class Design {
public:
    explicit Design(int n) : tiles_(static_cast<size_t>(n), tile(ROLE_BACKDROP)) {}
    void put(int first, int count, const SampleTile& t) {
        for (int i = first; i < first + count && i < size(); i++)
            tiles_[static_cast<size_t>(i)] = t;
    }
    void put(int at, const SampleTile& t) { put(at, 1, t); }
    // An animation group: frames tiles, each carrying the frame count.
    void anim(int first, int frames, SampleTile t) {
        t.anim = static_cast<uint16_t>(frames);
        put(first, frames, t);
    }
    // Behaviour codes first, first + 1, ... on consecutive tiles.
    void codes(int first, int count, uint16_t role, uint16_t code) {
        for (int i = 0; i < count; i++)
            put(first + i, tile(role, static_cast<uint16_t>(code + i)));
    }
    void doors(int first) {
        for (int k = 0; k < 4; k++) {
            put(first + 2 * k, tile(ROLE_DOOR_TOP, static_cast<uint16_t>(2 + k)));
            put(first + 2 * k + 1, tile(ROLE_DOOR_BOTTOM));
        }
    }
    void masked_pairs(int first, int pairs) {
        for (int k = 0; k < pairs; k++) {
            put(first + 2 * k, tile(ROLE_MASKED, FG_MASKED));
            put(first + 2 * k + 1, tile(ROLE_MASK));
        }
    }
    int size() const { return static_cast<int>(tiles_.size()); }
    std::vector<SampleTile> take() { return tiles_; }

private:
    std::vector<SampleTile> tiles_;
};

// What episodes 1 and 2 share.
void classic_layout(Design& d, int episode) {
    d.put(0, 8, tile(ROLE_SKY));
    d.anim(8, 4, tile(ROLE_BACKDROP));
    d.anim(12, 2, tile(ROLE_BACKDROP));
    d.put(16, 4, solid(ROLE_GROUND));
    d.put(20, 8, solid(ROLE_WALL));
    d.put(28, 2, solid(ROLE_SLIPPERY, 2));
    d.put(30, 2, solid(ROLE_ICE, 3));
    d.put(32, 4, tile(ROLE_PLATFORM, 0, 1));
    d.anim(36, 4, tile(ROLE_HAZARD, 1));
    d.anim(40, 2, tile(ROLE_HAZARD, 1));
    d.put(42, 2, tile(ROLE_HAZARD, 1));
    d.doors(44);
    d.codes(52, 4, ROLE_KEY, 18);
    d.codes(56, 5, ROLE_POINTS, 6);
    d.put(61, tile(ROLE_AMMO, 15));
    d.put(62, tile(ROLE_POGO, 16));
    d.put(63, tile(ROLE_EXIT, 17));
    d.put(64, tile(ROLE_EXIT_DOOR));
    d.put(65, tile(ROLE_SECOND_EXIT, 24));
    d.put(66, tile(ROLE_MESSAGE, 22));
    d.put(67, tile(ROLE_SWITCH, 23));
    d.put(68, tile(ROLE_SWITCH, 25));
    d.put(69, tile(ROLE_SWITCH, 26));
    d.put(70, 4, tile(ROLE_FOREGROUND, FG_OPAQUE));
    d.masked_pairs(74, 1);

    d.put(77, tile(ROLE_MAP_DONE));
    d.put(78, 4, tile(ROLE_MAP_DONE));
    d.put(82, tile(ROLE_MAP_GROUND));
    d.put(83, tile(ROLE_MAP_PATH));
    d.anim(84, 2, solid(ROLE_MAP_WATER));
    d.put(86, 4, solid(ROLE_MAP_BLOCK));
    d.put(90, 5, tile(ROLE_MAP_ENTRANCE));
    d.put(95, 4, tile(ROLE_MAP_GROUND));
    d.masked_pairs(100, 6);
    d.put(112, 16, solid(ROLE_WALL));
    d.put(143, tile(ROLE_SKY));
    d.put(160, tile(ROLE_EXIT_DOOR));
    d.put(161, 16, solid(ROLE_GROUND));
    d.put(sample_sign_tile(episode), 16, tile(ROLE_MAP_SIGN));
    d.put(sample_ship_tile(episode), tile(ROLE_MAP_SHIP));
    d.put(270, tile(ROLE_BRIDGE, 0, 1));
    d.put(271, tile(ROLE_LIGHT_SWITCH, 23));
    d.put(276, tile(ROLE_SKY));
    d.anim(300, 4, tile(ROLE_BACKDROP));
    // Taken items above 304 leave 276 behind (episode 2 also for ammunition and the pogo).
    d.codes(305, 5, ROLE_POINTS, 6);
    d.put(310, tile(ROLE_AMMO, 15));
    d.put(311, tile(ROLE_POGO, 16));
    d.put(414, 2, tile(ROLE_ICON));
    d.put(424, 4, tile(ROLE_ICON));
    d.put(479, tile(ROLE_SHAKE_TRIGGER));
    d.put(480, tile(ROLE_SWITCH, 23));
    d.put(493, tile(ROLE_SWITCH, 23));

    if (episode == EPISODE_1) {
        d.put(99, tile(ROLE_TELEPORTER));
        d.put(155, solid(ROLE_SCRIPTED));
        d.put(221, 4, tile(ROLE_ICON));
        d.put(237, 12, tile(ROLE_ICON));
        d.put(315, tile(ROLE_USED_MESSAGE));
        d.put(321, 4, tile(ROLE_ICON));
        d.put(325, tile(ROLE_TELEPORTER));
        d.codes(326, 4, ROLE_SHIP_PART, 11);
        d.put(338, 8, tile(ROLE_TELEPORTER));
        d.put(434, tile(ROLE_USED_MESSAGE));
        d.put(448, 4, tile(ROLE_ICON));
        // Construction after the target is shot: a girder row over two rows of scaffolding.
        d.put(476, 3, solid(ROLE_SCRIPTED));
        d.put(489, 3, solid(ROLE_SCRIPTED));
    } else {
        d.put(155, tile(ROLE_SCRIPTED));
        // Demolition: a broken ledge, rubble and the blocks it leaves.
        d.put(492, tile(ROLE_SCRIPTED));
        d.put(505, tile(ROLE_SCRIPTED));
        d.put(506, solid(ROLE_SCRIPTED));
        d.put(533, solid(ROLE_SCRIPTED));
        d.put(546, 3, tile(ROLE_SCRIPTED, 0, 1));
        d.put(549, tile(ROLE_SCRIPTED));
    }
}

void episode3_layout(Design& d) {
    d.put(0, tile(ROLE_SKY));
    d.put(13, tile(ROLE_SKY));
    d.codes(14, 5, ROLE_POINTS, 6);
    d.put(19, tile(ROLE_AMMO, 15));
    d.put(20, tile(ROLE_POGO, 16));
    d.codes(21, 4, ROLE_KEY, 18);
    d.put(25, tile(ROLE_INVINCIBILITY, 27));
    d.put(26, 4, solid(ROLE_GROUND));
    d.put(30, 4, solid(ROLE_WALL));
    d.put(34, 2, solid(ROLE_SLIPPERY, 2));
    d.put(36, 2, solid(ROLE_ICE, 3));
    d.put(38, solid(ROLE_WALL));
    d.put(39, 4, tile(ROLE_PLATFORM, 0, 1));
    d.anim(43, 4, tile(ROLE_HAZARD, 1));
    d.anim(47, 2, tile(ROLE_HAZARD, 1));
    d.put(49, 2, tile(ROLE_HAZARD, 1));

    d.put(52, 5, tile(ROLE_MAP_DONE));
    d.put(57, tile(ROLE_MAP_GROUND));
    d.put(58, tile(ROLE_SCRIPTED));
    d.put(59, tile(ROLE_MAP_PATH));
    d.put(60, 2, tile(ROLE_SCRIPTED));
    d.put(62, tile(ROLE_MAP_ENTRANCE));
    d.put(63, 2, solid(ROLE_MAP_BLOCK));
    d.put(65, 4, tile(ROLE_MAP_ENTRANCE));
    d.anim(69, 2, solid(ROLE_MAP_WATER));
    d.put(71, solid(ROLE_MAP_BLOCK));
    d.put(72, tile(ROLE_SCRIPTED));
    d.put(73, 4, solid(ROLE_MAP_BLOCK));

    d.doors(78);
    d.put(86, tile(ROLE_EXIT, 17));
    d.put(87, tile(ROLE_SECOND_EXIT, 24));
    d.put(88, tile(ROLE_MESSAGE, 22));
    d.put(89, tile(ROLE_SWITCH, 25));
    d.put(90, tile(ROLE_SWITCH, 26));
    d.put(91, 4, tile(ROLE_FOREGROUND, FG_OPAQUE));
    d.masked_pairs(95, 4);
    d.put(104, 13, solid(ROLE_WALL));
    d.put(130, 5, tile(ROLE_TELEPORTER));
    d.put(sample_sign_tile(EPISODE_3), 16, tile(ROLE_MAP_SIGN));
    d.put(sample_ship_tile(EPISODE_3), tile(ROLE_MAP_SHIP));

    d.put(169, tile(ROLE_SKY));
    d.codes(170, 5, ROLE_POINTS, 6);
    d.put(175, tile(ROLE_AMMO, 15));
    d.put(176, tile(ROLE_AMMO, 28));
    d.codes(177, 4, ROLE_KEY, 18);
    d.put(181, tile(ROLE_INVINCIBILITY, 27));

    d.put(214, tile(ROLE_ICON));
    d.put(216, 5, tile(ROLE_ICON));
    d.put(246, tile(ROLE_EXIT_DOOR));
    d.put(257, tile(ROLE_EXIT_DOOR));
    d.put(270, tile(ROLE_BRIDGE, 0, 1));
    d.put(271, tile(ROLE_LIGHT_SWITCH, 23));
    d.anim(300, 4, tile(ROLE_BACKDROP));
    d.put(430, solid(ROLE_SCRIPTED));
    d.put(471, solid(ROLE_SCRIPTED));
    d.put(479, tile(ROLE_SHAKE_TRIGGER));
    d.put(480, tile(ROLE_SWITCH, 23));
    d.put(493, tile(ROLE_SWITCH, 23));
    d.put(597, tile(ROLE_SCRIPTED));
    d.put(618, tile(ROLE_SCRIPTED, 0, 1));
    d.put(619, solid(ROLE_SCRIPTED));
    d.put(620, tile(ROLE_SCRIPTED));
    d.put(621, 3, tile(ROLE_SCRIPTED, 0, 1));
}

std::vector<SampleTile> make_design(int episode) {
    static const int counts[3] = {611, 689, 715};
    Design d(counts[episode]);
    if (episode < EPISODE_3)
        classic_layout(d, episode);
    else
        episode3_layout(d);
    return d.take();
}

} // namespace

int sample_sign_tile(int episode) { return episode == EPISODE_3 ? 135 : 177; }

const std::vector<SampleTile>& sample_tiles(int episode) {
    static const std::vector<SampleTile> designs[3] = {make_design(0), make_design(1), make_design(2)};
    if (episode < EPISODE_1 || episode > EPISODE_3) episode = EPISODE_1;
    return designs[episode];
}

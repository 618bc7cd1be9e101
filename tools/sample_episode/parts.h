// The pieces of a sample episode, one module each; sample_episode.cpp puts them together.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a tile of our own design is, so that the graphics writer can draw it and the level
// writer can find it. The six table values are what the game reads; the role only describes.
enum SampleTileRole : uint16_t {
    ROLE_BACKDROP = 0, // decorative background, free for the level designer
    ROLE_SKY,          // plain background: the cell the game leaves behind (143 and 276 in
                       // episodes 1 and 2, the first tile of each group of 13 in episode 3)
    ROLE_GROUND,       // solid block whose top is an ordinary floor
    ROLE_WALL,         // solid block
    ROLE_PLATFORM,     // solid from above only
    ROLE_SLIPPERY,     // solid block, slippery floor (no friction)
    ROLE_ICE,          // solid block, icy floor (slide)
    ROLE_HAZARD,       // kills the player
    ROLE_DOOR_TOP,     // locked door, key colour = behaviour - 2; the next tile is its bottom half
    ROLE_DOOR_BOTTOM,
    ROLE_POINTS,    // item worth item_points[behaviour - 6]
    ROLE_SHIP_PART, // episode 1: ship part behaviour - 11
    ROLE_AMMO,      // 5 shots (behaviour 15) or, in episode 3, 1 shot (28)
    ROLE_POGO,
    ROLE_KEY,           // key colour = behaviour - 18
    ROLE_INVINCIBILITY, // episode 3
    ROLE_EXIT,          // exit trigger; the door stands two columns to the right
    ROLE_EXIT_DOOR,     // the exit door, also drawn in front of the leaving player
    ROLE_SECOND_EXIT,
    ROLE_MESSAGE,
    ROLE_USED_MESSAGE,
    ROLE_SWITCH, // worked with the pogo button; bridges start at the info value
    ROLE_LIGHT_SWITCH,
    ROLE_SHAKE_TRIGGER, // placed 3 columns right of and 5 rows below a switch: the level shakes
    ROLE_BRIDGE,        // the tile a bridge is built of
    ROLE_FOREGROUND,    // drawn in front of sprites, opaque (behaviour -1)
    ROLE_MASKED,        // drawn in front of sprites through the next tile (behaviour -2)
    ROLE_MASK,          // mask of the tile before it: colour 15 keeps the background, 0 draws
    ROLE_MAP_GROUND,    // world map: walkable land
    ROLE_MAP_PATH,
    ROLE_MAP_BLOCK,    // world map: hills, trees, rocks (solid)
    ROLE_MAP_WATER,    // world map: solid water
    ROLE_MAP_ENTRANCE, // world map: a level's entrance (one cell or 2 x 2)
    ROLE_MAP_DONE,     // world map: a done level's mark (one cell or 2 x 2)
    ROLE_TELEPORTER,   // episode 1 teleporter frames and pads; episode 3 markers
    ROLE_ICON,         // pictures the code draws in windows (ship parts, keys, ray gun, pogo)
    ROLE_SCRIPTED,     // tiles scripted scenes write into the map (construction, lifts, endings)
    ROLE_MAP_SIGN,     // world map: a signpost with a level's number (walkable, drawn only)
    ROLE_MAP_SHIP,     // world map: the hero's ship (walkable; its cell tells what is missing)
};

// The 16 signposts of the world map: sign n (1..16) is tile sample_sign_tile(episode) + n - 1.
int sample_sign_tile(int episode);
// The world map's ship: the tile after the last signpost.
inline int sample_ship_tile(int episode) { return sample_sign_tile(episode) + 16; }

// Our own tile design: per tile the values of the executable's six tile tables. The graphics,
// level and executable writers all read it, so tile numbers and behaviours agree everywhere.
struct SampleTile {
    uint16_t anim;     // animation frame count: 1, 2 or 4
    uint16_t behavior; // tile_behavior code
    uint16_t top, right, bottom, left;
    uint16_t role = ROLE_BACKDROP; // SampleTileRole
};
const std::vector<SampleTile>& sample_tiles(int episode);

// Sound data in the SOUNDS file format (episode 0 writes it as SOUNDS.LM1; episodes 1 and 2
// embed the same bytes in the executable).
std::vector<uint8_t> sample_sound_data(int episode);

// Writes EGAHEAD, EGALATCH and EGASPRIT (LZW-compressed when compressed is set; with labels,
// the numbered test art).
bool write_sample_graphics(int episode, const std::string& dir, bool compressed, std::string& error,
                           bool labels = false);

// Episode 1's teleport records in the executable (position units), so that the world map
// places its teleporter cells where the records point. Record 2 is the second exit's arrival.
struct SampleTeleport {
    int32_t x, y;
    uint16_t kind;
};
const SampleTeleport* sample_teleports(); // three records

// The episode's texts (help, story, end, previews), each ending with the byte 26: episodes 2
// and 3 carry them in the executable, episode 1 in HELPTEXT, STORYTXT, ENDTEXT and PREVIEWS.
enum SampleText { SAMPLE_TEXT_HELP, SAMPLE_TEXT_STORY, SAMPLE_TEXT_END, SAMPLE_TEXT_PREVIEWS };
std::string sample_text(int episode, SampleText which);
// Episode 1's four text files and its two preview pictures (nothing for episodes 2 and 3).
bool write_sample_texts(int episode, const std::string& dir, std::string& error);

// The hero's sprites (0 to 31; 0 to 30 in episode 3) and his shot's (108, 122, 102), our own
// pictures (gen_player_art.cpp). False for the numbers of other sprites.
struct SamplePlayerSprite {
    std::string name;
    int width = 0, height = 0;   // width in 8-pixel units
    std::vector<uint8_t> pixels; // bits 0-3 colour, bit 4 set where the background shows through
    uint16_t box_left = 0, box_top = 0, box_right = 0, box_bottom = 0; // hit box, 1/256 pixel
};
bool sample_player_sprite(int episode, int number, SamplePlayerSprite& out);
int sample_player_shot_sprite(int episode);
// Episode 1's creatures at their sizes (gen_graphics_creatures.cpp); false for other sprites.
bool sample_creature_sprite(int episode, int number, SamplePlayerSprite& out);
// The endings' sprites (gen_graphics_endings.cpp); false for other sprites.
bool sample_ending_sprite(int episode, int number, SamplePlayerSprite& out);
// A picture file (length, then the run-length coded planes) from its four 8000-byte planes
// (8192 apart).
std::string sample_picture_file(const std::string& planes);
// The finale picture file of each episode, and its writer (FINALE.LM1 to FINALE.LM3).
std::string sample_finale_picture(int episode);
// Episode 1's preview picture of episode (1 or 2): that episode's scene under a line naming it.
std::string sample_preview_picture(int episode);
bool write_sample_finale(int episode, const std::string& dir, std::string& error);

// The demos DEMO0, DEMO1 and DEMO2 (gen_demos.cpp): a level played by a script of controls held for
// a number of frames, composed into the demo file format (the level, then one control byte per
// frame: bit 0 button 1, bit 1 button 2, bits 2-5 the direction).
struct SampleDemoStep {
    int frames;
    uint8_t direction; // 0 north, clockwise, 8 none
    bool button1, button2;
};
// The number of demos of the episode: DEMO0 and DEMO1 on level 1, and in episodes 2 and 3 DEMO2
// on level 2, the level with every creature.
int sample_demo_count(int episode);
const std::vector<SampleDemoStep>& sample_demo_script(int episode, int n);
int sample_demo_level(int episode, int n);
std::vector<uint8_t> sample_demo(int episode, int n);
// Writes the demos with the episode's extension into dir (the game reads them from its
// working directory).
bool write_sample_demos(int episode, const std::string& dir, std::string& error);

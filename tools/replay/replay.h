// Replaying a demo file headless: the episode started as the program starts it (in demo mode),
// the demo played through the game's own play_demo and level loop on SDL's dummy drivers and
// the host clock's virtual clock, so nothing waits, and a hash of the game's state after each
// frame. lumo-replay, its regression test and its benchmark all run demos through here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The parts of the game's state that are hashed separately, so that a difference names them.
enum ReplayField {
    FIELD_PLAYER,  // the player's actor and the player record (controls, facing, lights, ...)
    FIELD_ACTORS,  // every other actor in use, with its slot, and the actor count
    FIELD_EFFECTS, // every effect in use, with its slot, and the effect count
    FIELD_STATE,   // the game state record, the level's result, the demo's read position
    FIELD_RANDOM,  // the random table position and the additive generator
    FIELD_CLOCK,   // the game clock, the frame's ticks and the tile animation phase
    FIELD_VIEW,    // the view's position and the shown page's start
    FIELD_MAP,     // the level's tile and info planes
    FIELD_PICTURE, // the shown 320x200 picture (colour numbers), the palette and border
    FIELD_COUNT
};
extern const char* const replay_field_names[FIELD_COUNT];

struct FrameHashes {
    uint32_t field[FIELD_COUNT] = {};
    bool operator==(const FrameHashes& o) const;
    bool operator!=(const FrameHashes& o) const { return !(*this == o); }
};

// The hashes of the game's state as it is now.
FrameHashes hash_game_state();

// "frame 12 player=0123abcd actors=... picture=...": the record of one frame as lumo-replay
// prints it and the golden records keep it; frames count from 1.
std::string format_frame_line(long frame, const FrameHashes& h);
// Reads such a line back; false when it is not one.
bool parse_frame_line(const std::string& line, long& frame, FrameHashes& h);
// The names of the fields in which a and b differ, separated by ", ".
std::string differing_fields(const FrameHashes& a, const FrameHashes& b);

// What replay_open found out about the demo.
struct ReplayDemo {
    int episode = 0;          // 0..2
    int level = 0;            // byte 0 of the demo
    size_t control_bytes = 0; // the control states it holds (as far as the game reads them)
    std::string name;         // the demo file's name without its folder
};

// Checks the arguments, the episode folder and the demo, then starts the episode headless in a
// scratch working folder (GAMEDATA/LUMOn linked to the episode folder, the demo copied in as
// DEMO0). False with the reason in error (and nothing left open). Warnings go to standard
// error. An episode whose files are damaged ends the process through the game's own failure
// screen; replay_abandon is then the tool's clean-up.
bool replay_open(const std::string& episode_dir, const std::string& demo_path, ReplayDemo& demo,
                 std::string& error);

struct ReplayOptions {
    long hash_every = 0;     // hash every n-th frame (0: only the last)
    long max_frames = 0;     // stop after this many frames (0: play the whole demo)
    long picture_every = 0;  // write every n-th frame's picture as a PNG (0: none)
    std::string picture_dir; // where the pictures go: frame-00001.png and so on
    // Called with every hashed frame, the last one included (last set).
    void (*on_frame)(long frame, const FrameHashes& h, bool last, void* context) = nullptr;
    void* context = nullptr;
};

enum ReplayEnd {
    END_EXIT,         // the level's result 1: through the exit door (or a scripted ending)
    END_SECOND_EXIT,  // result 2
    END_SWITCH,       // result 3: the shaking switch
    END_DIED,         // the player was removed: he died
    END_DATA_RAN_OUT, // the demo had no control state left for the frame
    END_STOPPED,      // the frame limit of the options
    END_QUIT,         // the game was quit to the title
};
const char* replay_end_text(ReplayEnd end);

struct ReplayResult {
    long frames = 0;
    ReplayEnd end = END_QUIT;
    int level_result = 0;
    double wall_seconds = 0;   // play_demo from its start to its return, on the host's clock
    FrameHashes last;          // the state after the last frame
    std::string picture_error; // the first picture that could not be written, and why
    double frames_per_second() const { return wall_seconds > 0 ? double(frames) / wall_seconds : 0; }
};

// Plays the opened demo once, as the title cycle does.
ReplayResult replay_run(const ReplayOptions& options);

// Closes what replay_open opened: the display, SDL, the episode, the scratch folder; the
// working folder and the engine's hooks as before.
void replay_close();
// The clean-up when the process ends in the middle of a replay: the scratch folder is removed.
void replay_abandon();
// True between replay_open and replay_close.
bool replay_is_open();
// The open replay's episode (0..2) and its folder as replay_open was given it.
int replay_episode();
const std::string& replay_episode_dir();

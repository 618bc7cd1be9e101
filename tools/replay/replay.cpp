// Replaying a demo headless through the game's own play_demo, with per-frame state hashes.
#include "replay/replay.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "episode_data/graphics.h"
#include "episode_data/png_format.h"
#include "episode_data/sounds.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "game/world_map.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/screenshot.h"
#include "pc/timing.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/program.h"
#include "startup/settings.h"

namespace fs = std::filesystem;

// Runs a demo through the game's level loop in a scratch folder and condenses the game's globals
// into one hash per part after a frame. replay_open checks the input, builds the folder, sets up
// SDL and the game and marks the session open; replay_run then hands control to play_demo, which
// comes back through the frame_done hook; replay_close undoes it all. The hooks take no arguments,
// so they reach the options and the result through the one global session. The names here stand in
// the order of the FIELD_ indices, and the printed lines are written and parsed by them.
const char* const replay_field_names[FIELD_COUNT] = {"player", "actors", "effects", "state",  "random",
                                                     "clock",  "view",   "map",     "picture"};

// Equal only when all the parts match; differing_fields tells which ones do not.
bool FrameHashes::operator==(const FrameHashes& o) const {
    return std::memcmp(field, o.field, sizeof field) == 0;
}

namespace {

// The fields of one part serialised little-endian (no padding, no handler addresses, which
// differ from build to build), then hashed 8 bytes at a time.
class StateBytes {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12.
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    // The cast keeps the bit pattern, so -1 is stored as FF FF.
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void raw(const uint8_t* p, size_t n) { bytes_.insert(bytes_.end(), p, p + n); }

    uint32_t hash() const {
        // The length goes into the seed, because the padded tail alone could not tell a missing
        // byte from a zero byte at the end.
        uint64_t h = 0x27D4EB2F165667C5ull ^ uint64_t(bytes_.size());
        size_t i = 0;
        for (; i + 8 <= bytes_.size(); i += 8) {
            uint64_t w;
            // memcpy reads the word without asking for alignment or breaking the aliasing rules.
            std::memcpy(&w, bytes_.data() + i, 8);
            h = mix(h, w);
        }
        // The bytes left over fill a word from its low end. With 11 bytes, one word is mixed above
        // and the last 3 land at shifts 0, 8 and 16; with 16 bytes the tail is 0 and is mixed in
        // all the same.
        uint64_t tail = 0;
        for (size_t k = 0; i < bytes_.size(); ++i, ++k)
            tail |= uint64_t(bytes_[i]) << (8 * k);
        h = mix(h, tail);
        // A final avalanche, so that any difference reaches the 32 bits kept.
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        // Folds the upper half into the lower, so both halves count in the 32 bits returned.
        return uint32_t(h ^ (h >> 32));
    }

private:
    static uint64_t mix(uint64_t h, uint64_t w) {
        h ^= w * 0x9E3779B97F4A7C15ull;
        // A rotation left by 27, as 27 + 37 = 64; the unsigned multiplications around it wrap by
        // definition.
        h = (h << 27) | (h >> 37);
        return h * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull;
    }
    std::vector<uint8_t> bytes_;
};

// The order and width of these writes are part of the hash. Adding, dropping or moving a field
// changes the player and actors hashes, and lines saved earlier no longer match.
void add_actor(StateBytes& b, const Actor& a) {
    b.u16(a.type);
    b.u16(a.active);
    b.i32(a.x);
    b.i32(a.y);
    b.i32(a.left);
    b.i32(a.top);
    b.i32(a.right);
    b.i32(a.bottom);
    b.i16(a.dx);
    b.i16(a.dy);
    b.i16(a.xv);
    b.i16(a.yv);
    b.i16(a.health);
    b.i16(a.frame_base);
    b.u16(a.sprite);
    b.i16(a.timer);
    b.i16(a.aux1);
    b.i16(a.aux2);
    b.i16(a.aux3);
}

uint32_t hash_player() {
    StateBytes b;
    // Slot 0 is the player; hash_actors starts at slot 1, so a difference in the player's own slot
    // shows under one name only.
    add_actor(b, actor_tables.actors[0]);
    const PlayerState& p = player_state;
    for (uint16_t v : {p.direction, p.jump, p.pogo, p.prev_jump, p.prev_pogo})
        b.u16(v);
    for (int16_t v :
         {p.facing, p.lights_on, p.invincible, p.god_mode, p.at_switch, p.switch_col, p.switch_row})
        b.i16(v);
    return b.hash();
}

uint32_t hash_actors() {
    StateBytes b;
    const int count = actor_tables.actor_count;
    b.i16(int16_t(count));
    // The second bound keeps the walk inside the table whatever the count says; the count itself
    // is hashed as it stands.
    for (int k = 1; k < count && k < MAX_ACTORS; ++k) {
        // A free slot may still hold values of an earlier actor, which should not count as a
        // difference.
        if (actor_tables.actors[k].type == 0) continue;
        // The slot number goes in as well, so the same actor in slot 4 instead of slot 3 gives
        // another hash.
        b.u8(uint8_t(k));
        add_actor(b, actor_tables.actors[k]);
    }
    return b.hash();
}

uint32_t hash_effects() {
    StateBytes b;
    const int count = actor_tables.effect_count;
    b.i16(int16_t(count));
    for (int k = 0; k < count && k < MAX_EFFECTS; ++k) {
        const Effect& e = actor_tables.effects[k];
        // As with the actors, unused slots are skipped and the slot number tells apart equal
        // effects in different places.
        if (e.kind == 0) continue;
        b.u8(uint8_t(k));
        b.i32(e.x);
        b.i32(e.y);
        for (int16_t v : {e.kind, e.timer, e.param1, e.param2, e.param3})
            b.i16(v);
    }
    return b.hash();
}

uint32_t hash_state() {
    StateBytes b;
    const GameState& g = game_state;
    b.u16(g.lives);
    b.i32(g.score);
    b.i32(g.life_base);
    b.u16(g.ammo);
    b.i16(g.has_pogo);
    for (int16_t v : g.keys)
        b.i16(v);
    for (int16_t v : g.ship_parts)
        b.i16(v);
    for (int16_t v : g.targets_hit)
        b.i16(v);
    for (int16_t v : g.levels_done)
        b.i16(v);
    for (int32_t v : {g.saved_map_x, g.saved_map_y, g.saved_map_scroll_x, g.saved_map_scroll_y})
        b.i32(v);
    // Beyond the game_state fields, the level's result and number, the abort flag and the demo's
    // read position are hashed here, so a replay that reads its demo out of step shows up under
    // "state".
    b.u16(g.game_state_reserved);
    b.i16(g.game_restored);
    b.i16(g.on_world_map);
    b.i16(level_loop.level_result);
    b.u16(level_state.level_number);
    b.i16(controls.abort_game);
    b.u16(controls.demo_ptr);
    return b.hash();
}

uint32_t hash_random() {
    StateBytes b;
    const RandomNumbers& r = random_numbers;
    // The positions are hashed along with the words: two replays can hold the same words and still
    // be about to draw different numbers.
    b.u16(r.random_table_index);
    for (uint16_t w : r.random_state)
        b.u16(w);
    b.u16(r.random_i);
    b.u16(r.random_j);
    return b.hash();
}

uint32_t hash_clock() {
    StateBytes b;
    // The virtual clock and the fixed ticks of demo mode make these values repeatable; the wall
    // time that replay_run measures stays out of the hashes.
    b.u32(timing.frame_mark);
    b.u32(game_clock());
    b.u16(playfield.frame_ticks);
    b.u16(playfield.anim_phase);
    return b.hash();
}

uint32_t hash_view() {
    StateBytes b;
    b.i32(playfield.scroll_x);
    b.i32(playfield.scroll_y);
    b.i16(playfield.scroll_tile_x);
    b.i16(playfield.scroll_tile_y);
    b.u16(playfield.shown_page);
    b.u32(ega_screen.display_start);
    b.u16(ega_screen.pel_pan);
    return b.hash();
}

// A plane of width x height words, as far as it lies inside the level buffer.
void add_plane(StateBytes& b, const uint16_t* plane) {
    // A missing plane adds one zero byte, so it still leaves a trace in the data hashed.
    if (!plane) {
        b.u8(0);
        return;
    }
    // The distance is in words. A pointer before the buffer gives a negative distance, which
    // becomes a huge size_t, so the one comparison below catches both sides.
    const size_t start = size_t(plane - level_map.level_data);
    if (start >= size_t(LEVEL_BUFFER_WORDS)) return;
    // A negative width or height counts as 0; cast directly it would become an enormous cell
    // count.
    size_t cells = size_t(level_map.map_width > 0 ? level_map.map_width : 0) *
                   size_t(level_map.map_height > 0 ? level_map.map_height : 0);
    // With 10 words left in the buffer and a map of 40 cells, only 10 are hashed.
    if (cells > size_t(LEVEL_BUFFER_WORDS) - start) cells = size_t(LEVEL_BUFFER_WORDS) - start;
    for (size_t i = 0; i < cells; ++i)
        b.u16(plane[i]);
}

uint32_t hash_map() {
    StateBytes b;
    // The size goes in before the cells, so a 20 x 10 map differs from a 10 x 20 one with the same
    // words.
    b.i16(level_map.map_width);
    b.i16(level_map.map_height);
    add_plane(b, level_map.tile_plane);
    add_plane(b, level_map.info_plane);
    return b.hash();
}

uint32_t hash_picture() {
    StateBytes b;
    // The visible window starts at the display start moved right by the panning, and rows lie
    // EGA_WIDTH bytes apart, so 320 bytes are taken from each and the rest is stepped over.
    const size_t origin = size_t(ega_screen.display_start) + ega_screen.pel_pan;
    for (int r = 0; r < 200; ++r) {
        const size_t at = origin + size_t(r) * EGA_WIDTH;
        // A row that would run past the end of the emulated memory is left out whole.
        if (at + 320 <= size_t(EGA_SIZE)) b.raw(ega_screen.ega_pixels + at, 320);
    }
    // The pixels alone would miss a fade or a flash that changes nothing but the palette or the
    // border.
    b.raw(ega_screen.palette_regs, sizeof ega_screen.palette_regs);
    b.u8(ega_screen.border_colour);
    return b.hash();
}

} // namespace

// Reads the live globals one part after another, so it belongs between frames, where frame_done
// calls it; in the middle of a frame the parts would not fit together.
FrameHashes hash_game_state() {
    FrameHashes h;
    h.field[FIELD_PLAYER] = hash_player();
    h.field[FIELD_ACTORS] = hash_actors();
    h.field[FIELD_EFFECTS] = hash_effects();
    h.field[FIELD_STATE] = hash_state();
    h.field[FIELD_RANDOM] = hash_random();
    h.field[FIELD_CLOCK] = hash_clock();
    h.field[FIELD_VIEW] = hash_view();
    h.field[FIELD_MAP] = hash_map();
    h.field[FIELD_PICTURE] = hash_picture();
    return h;
}

std::string format_frame_line(long frame, const FrameHashes& h) {
    std::string line = "frame " + std::to_string(frame);
    char part[32];
    for (int f = 0; f < FIELD_COUNT; ++f) {
        // The longest part is a space, seven letters, an equals sign and eight digits: 17
        // characters and the null, well within 32. The leading zeros matter, as parse_frame_line
        // counts on eight digits.
        std::snprintf(part, sizeof part, " %s=%08x", replay_field_names[f], unsigned(h.field[f]));
        line += part;
    }
    return line;
}

// The reverse of format_frame_line: the names must come in the same order with one space before
// each. On false, frame and h may already hold part of the line.
bool parse_frame_line(const std::string& line, long& frame, FrameHashes& h) {
    const char* p = line.c_str();
    if (std::strncmp(p, "frame ", 6) != 0) return false;
    char* end = nullptr;
    errno = 0;
    frame = std::strtol(p + 6, &end, 10);
    // end == p + 6 means that no digit was found; errno catches a number too large for a long.
    if (end == p + 6 || errno != 0 || frame < 0) return false;
    p = end;
    for (int f = 0; f < FIELD_COUNT; ++f) {
        const std::string key = std::string(" ") + replay_field_names[f] + "=";
        if (std::strncmp(p, key.c_str(), key.size()) != 0) return false;
        p += key.size();
        const unsigned long v = std::strtoul(p, &end, 16);
        // The value has to end exactly eight characters after the equals sign, so a shortened hash
        // is refused.
        if (end != p + 8) return false;
        h.field[f] = uint32_t(v);
        p = end;
    }
    // Trailing blanks and the carriage return of a file with DOS line ends are allowed; other text
    // after the last field is not.
    while (*p == ' ' || *p == '\r')
        ++p;
    return *p == '\0';
}

// Gives the names separated by commas, such as "actors, picture", or an empty string when the
// hashes are equal.
std::string differing_fields(const FrameHashes& a, const FrameHashes& b) {
    std::string names;
    for (int f = 0; f < FIELD_COUNT; ++f) {
        if (a.field[f] == b.field[f]) continue;
        if (!names.empty()) names += ", ";
        names += replay_field_names[f];
    }
    return names;
}

const char* replay_end_text(ReplayEnd end) {
    switch (end) {
    case END_EXIT:
        return "the player left through the exit";
    case END_SECOND_EXIT:
        return "the player left through the second exit";
    case END_SWITCH:
        return "the shaking switch ended the level";
    case END_DIED:
        return "the player died";
    case END_DATA_RAN_OUT:
        return "the demo ran out of control states";
    case END_STOPPED:
        return "stopped at the frame limit";
    case END_QUIT:
        // Leaves the switch for the shared return, which also serves a value not listed, so the
        // caller gets a text in every case.
        break;
    }
    return "the game quit to the title";
}

namespace {

struct ReplaySession {
    bool open = false;
    fs::path old_dir;        // the working folder before the replay
    fs::path work_dir;       // the scratch folder the episode runs in
    std::string episode_dir; // the episode folder as it was named
    ReplayDemo demo;

    // The run in progress.
    const ReplayOptions* options = nullptr;
    // Both pointers are borrowed from replay_run and set only while it runs; frame_done and
    // write_picture use them without a test.
    ReplayResult* result = nullptr;
};
ReplaySession session;

// Every prompt in a level (a message tile's window) is answered at once: Enter is the latest
// key whenever the game looks at the keyboard. The level itself has no use for Enter.
void answer_prompts() { input.last_key = uint16_t(SCAN_ENTER | 0x80); }
// Nothing is shown on the dummy display: the picture is read from the emulated screen.
void skip_present() { ega_screen.screen_dirty = 0; }

void write_picture(long frame) {
    ReplayResult& r = *session.result;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    char name[32];
    // Frame 35 becomes frame-00035.png, so names sort in frame order up to 99999. Even a 19-digit
    // number gives 29 characters, which fit.
    std::snprintf(name, sizeof name, "frame-%05ld.png", frame);
    const fs::path path = fs::path(session.options->picture_dir) / name;
    if (!capture_emulated_picture(rgb, w, h)) {
        // Only the first failure is kept, here and below, and the replay goes on; the caller looks
        // at picture_error afterwards.
        if (r.picture_error.empty()) r.picture_error = path.string() + ": no picture to capture";
        return;
    }
    const std::vector<uint8_t> png = encode_png_rgb(rgb.data(), rgb.size(), w, h);
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && !png.empty() && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Saved at once, because fclose may change errno.
    const int why = errno;
    // Buffered data may reach the disk only at the close, so a full disk can show up here after
    // every fwrite has succeeded.
    if (f && std::fclose(f) != 0 && ok && r.picture_error.empty())
        r.picture_error = path.string() + ": " + std::strerror(errno);
    if (!ok && r.picture_error.empty()) r.picture_error = path.string() + ": " + std::strerror(why);
}

// After each frame of the level, once its function keys were looked at: the state the next
// frame starts from. The level goes on exactly when the loop's own test says so.
void frame_done() {
    ReplayResult& r = *session.result;
    const ReplayOptions& o = *session.options;
    const long frame = ++r.frames;
    const bool over = controls.abort_game || level_loop.level_result || actor_tables.actors[0].type == 0;
    // The game's own end wins over the limit: a player who dies on frame 100 of --frames 100 gives
    // END_DIED, not END_STOPPED.
    const bool stopping = !over && o.max_frames > 0 && frame >= o.max_frames;
    const bool last = over || stopping;
    // The result and the end are set anew after each frame. While the level goes on, the chain
    // below falls through to END_DIED, which means nothing until a last frame leaves its value
    // standing.
    r.level_result = level_loop.level_result;
    if (stopping)
        r.end = END_STOPPED;
    else if (controls.abort_game == 2)
        r.end = END_DATA_RAN_OUT;
    else if (controls.abort_game)
        r.end = END_QUIT;
    else if (level_loop.level_result == 1)
        r.end = END_EXIT;
    else if (level_loop.level_result == 2)
        r.end = END_SECOND_EXIT;
    else if (level_loop.level_result == 3)
        r.end = END_SWITCH;
    else
        r.end = END_DIED;
    // Testing for a count above 0 first also keeps the remainder from dividing by zero.
    if (o.picture_every > 0 && frame % o.picture_every == 0) write_picture(frame);
    if (last || (o.hash_every > 0 && frame % o.hash_every == 0)) {
        const FrameHashes h = hash_game_state();
        // The last frame is hashed whatever hash_every says, so the result has its final hashes
        // even without a callback.
        if (last) r.last = h;
        if (o.on_frame) o.on_frame(frame, h, last, o.context);
    }
    // Stopped as after a quit to the title: the level loop returns at once. Set after the
    // hashes, so that the frame's record is the one a whole replay has there.
    if (stopping) controls.abort_game = 1;
}

// Every module of the game and of the emulated PC a replay runs through (SDL's video aside), as at
// program start: a replay in a process that played before starts as in a fresh one.
void reset_game_modules() {
    // replay_open calls this before it fills in settings and hooks, which would not survive it,
    // and replay_close calls it again at the end. A module that gains state of its own needs its
    // reset in this list, or one replay leaks into the next.
    actor_tables_reset();
    controls_reset();
    ega_reset();
    game_state_reset();
    graphics_reset();
    high_score_state_reset();
    host_clock_reset();
    host_hooks_reset();
    input_reset();
    level_loop_reset();
    level_map_reset();
    level_state_reset();
    player_state_reset();
    playfield_reset();
    random_numbers_reset();
    screenshot_reset();
    settings_reset();
    display_reset();
    sound_load_reset();
    startup_reset();
    text_console_reset();
    text_viewer_reset();
    text_window_reset();
    timing_reset();
    title_reset();
    world_map_reset();
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// The episode (0..2) named by a demo's extension ".LMn", or -1.
int episode_of_demo_name(const std::string& name) {
    const size_t dot = name.rfind('.');
    // Exactly three characters must follow the last dot. "DEMO0.LM2" has 9 characters and its dot
    // at 5, so it passes and gives episode 1; "DEMO0.LM4" gives -1.
    if (dot == std::string::npos || name.size() != dot + 4) return -1;
    const std::string ext = name.substr(dot + 1);
    if ((ext[0] != 'L' && ext[0] != 'l') || (ext[1] != 'M' && ext[1] != 'm')) return -1;
    if (ext[2] < '1' || ext[2] > '3') return -1;
    return ext[2] - '1';
}

bool read_file(const fs::path& path, std::vector<uint8_t>& data, std::string& why) {
    std::error_code ec;
    // On POSIX systems fopen can open a folder for reading and only the read fails, so folders are
    // told apart first.
    if (fs::is_directory(path, ec)) {
        why = "it is a folder";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    const bool ok = read_whole_file(f, data);
    // Taken before fclose can overwrite it.
    const int err = errno;
    std::fclose(f);
    if (!ok) why = err ? std::strerror(err) : "it could not be read";
    return ok;
}

void remove_work_dir() {
    // An empty path means there is nothing to remove. The path is cleared at the end, so a second
    // call does nothing. Callers that have entered the folder go back to the old one first.
    if (session.work_dir.empty()) return;
    std::error_code ec;
    // The link to the user's episode folder goes first, so nothing below it is ever visited.
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ++ep)
        fs::remove(session.work_dir / "GAMEDATA" / ("LUMO" + std::to_string(ep + 1)), ec);
    fs::remove_all(session.work_dir, ec);
    session.work_dir.clear();
}

// The demo's checks that need nothing of the episode: it holds a level, and what the game would
// do with bytes it never records.
bool check_demo(const std::vector<uint8_t>& bytes, const std::string& name, ReplayDemo& demo,
                std::string& error) {
    if (bytes.empty()) return fail(error, name + " is empty: a demo starts with the number of its level");
    // The first byte is the level and the rest are control states: a file of 1001 bytes holds 1000
    // of them.
    demo.level = bytes[0];
    size_t used = bytes.size();
    if (used > size_t(DEMO_BUFFER_SIZE)) {
        std::fprintf(stderr, "lumo-replay: warning: %s holds %zu bytes; the game plays the first %d\n",
                     name.c_str(), bytes.size(), int(DEMO_BUFFER_SIZE));
        used = DEMO_BUFFER_SIZE;
    }
    demo.control_bytes = used - 1;
    size_t odd = 0, first = 0;
    for (size_t i = 1; i < used; ++i) {
        const uint8_t b = bytes[i];
        // The two top bits must be clear and bits 2 to 5 must hold a direction no greater than
        // DIRECTION_NONE; bits 0 and 1 may be anything. 0x40 fails the first test, while 0x24 has
        // direction 9.
        if ((b & 0xC0) || ((b >> 2) & 15) > DIRECTION_NONE) {
            if (!odd) first = i;
            ++odd;
        }
    }
    // Only a warning: the demo still plays. Offsets count from the start of the file, so the first
    // control byte is at 1.
    if (odd)
        std::fprintf(
            stderr,
            "lumo-replay: warning: %s: %zu of its control bytes %s no control state the game records (the "
            "first at offset %zu: 0x%02X); such bytes play as the game reads them\n",
            name.c_str(), odd, odd == 1 ? "holds" : "hold", first, unsigned(bytes[first]));
    return true;
}

} // namespace

bool replay_open(const std::string& episode_dir, const std::string& demo_path, ReplayDemo& demo,
                 std::string& error) {
    if (session.open) return fail(error, "a replay is open already");
    // Clears what an earlier call left in the caller's object.
    demo = ReplayDemo{};
    std::error_code ec;

    // The episode folder and its executable.
    if (episode_dir.empty()) return fail(error, "the episode folder is empty");
    // Has to be absolute: a relative link target is looked up from the link's own folder, and the
    // working folder changes further down.
    const fs::path dir = fs::absolute(episode_dir, ec);
    if (ec || !fs::is_directory(dir, ec))
        return fail(error, "cannot open the episode folder " + episode_dir + ": " +
                               (fs::exists(dir, ec) ? "it is no folder" : "no such folder"));
    int dir_episode = -1, found = 0;
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ++ep) {
        const std::string exe = "LUMO" + std::to_string(ep + 1) + ".EXE";
        if (fs::exists(dir / exe, ec)) {
            // Keeps the lowest episode found, while found counts them all, so a folder with
            // several can be recognised below.
            if (dir_episode < 0) dir_episode = ep;
            ++found;
        }
    }

    // The demo.
    std::vector<uint8_t> bytes;
    std::string why;
    demo.name = fs::path(demo_path).filename().string();
    if (demo_path.empty()) return fail(error, "the demo file name is empty");
    if (!read_file(demo_path, bytes, why))
        return fail(error, "cannot read the demo file " + demo_path + ": " + why);
    if (!check_demo(bytes, demo.name, demo, error)) return false;

    // The demo's extension wins over the folder's contents: DEMO0.LM2 in a folder with LUMO1.EXE
    // and LUMO2.EXE plays episode 2. Without such an extension the folder must hold a single
    // executable.
    const int named = episode_of_demo_name(demo.name);
    if (found == 0)
        return fail(error, episode_dir +
                               " holds no LUMO1.EXE, LUMO2.EXE or LUMO3.EXE (the names in capitals, as the "
                               "game opens them)");
    if (named >= 0) {
        if (!fs::exists(dir / ("LUMO" + std::to_string(named + 1) + ".EXE"), ec))
            return fail(error, demo.name + " is a demo of episode " + std::to_string(named + 1) + ", but " +
                                   episode_dir + " holds episode " + std::to_string(dir_episode + 1));
        demo.episode = named;
    } else {
        if (found > 1)
            return fail(error, episode_dir +
                                   " holds the executables of several episodes; name the demo DEMOn.LM1, "
                                   ".LM2 or .LM3 to choose one");
        demo.episode = dir_episode;
    }
    const std::string ext = "LM" + std::to_string(demo.episode + 1);
    char level_name[16];
    // Level 5 of the first episode gives LEVEL05.LM1. The level is one byte, so the longest name
    // is LEVEL255.LM1, 12 characters and the null.
    std::snprintf(level_name, sizeof level_name, "LEVEL%02d.%s", demo.level, ext.c_str());
    if (!fs::exists(dir / level_name, ec))
        return fail(error, demo.name + " plays level " + std::to_string(demo.level) + ", but " + episode_dir +
                               " has no " + level_name);

    // The scratch working folder: GAMEDATA/LUMOn is the episode folder, DEMO0 the demo. Saved
    // files the game may write (settings, control panel) stay there and go with it.
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumo-replay-XXXXXX";
    // mkdtemp writes the real name over the X characters, so it needs a writable buffer that ends
    // in a null.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return fail(error, "cannot make a scratch folder " + tmpl + ": " + std::strerror(errno));
    // From here on a failure has to remove the folder again before it returns.
    session.work_dir = name.data();
    session.old_dir = fs::current_path(ec);
    const fs::path link = session.work_dir / "GAMEDATA" / ("LUMO" + std::to_string(demo.episode + 1));
    fs::create_directory(session.work_dir / "GAMEDATA", ec);
    if (!ec) fs::create_directory_symlink(dir, link, ec);
    if (ec) {
        remove_work_dir();
        return fail(error,
                    "cannot prepare the scratch folder " + std::string(name.data()) + ": " + ec.message());
    }
    // Always number 0, whatever the file was called, because replay_run asks the game for demo 0.
    const fs::path demo_copy = session.work_dir / ("DEMO0." + ext);
    FILE* f = std::fopen(demo_copy.c_str(), "wb");
    const bool copied = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A failed close counts as a failed copy, since the last bytes may not have been written.
    if (f && std::fclose(f) != 0) f = nullptr;
    if (!copied || !f) {
        remove_work_dir();
        return fail(error, "cannot write " + demo_copy.string() + ": " + std::strerror(errno));
    }
    fs::current_path(session.work_dir, ec);
    if (ec) {
        remove_work_dir();
        return fail(error, "cannot enter the scratch folder: " + ec.message());
    }

    // Headless on SDL's dummy drivers, silent, in demo mode (every frame 6 ticks, fixed seeds),
    // on the virtual clock: every wait ends at once.
    reset_game_modules();
    // SDL reads these variables when it starts, so they come before SDL_Init; the 1 replaces a
    // driver the user may have set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The defaults go in first and the replay's own choices on top; the display parameters are
    // derived once both are in place.
    set_default_settings();
    settings.fullscreen = false;
    settings.output = OUTPUT_SURFACE;
    settings.vsync = false;
    settings.scalefactor = 1;
    settings.compat_demomode = true;
    settings.disablesndsystem = true;
    derive_display_params();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // Copied before the cleanup. The session is not marked open yet, so replay_close would do
        // nothing and the folder is put right by hand.
        const std::string sdl = SDL_GetError();
        fs::current_path(session.old_dir, ec);
        remove_work_dir();
        return fail(error, "cannot start SDL's dummy video driver: " + sdl);
    }
    video_startup();
    // The dummy driver reports an 8-bit desktop of no size; the output is that of today's hosts.
    engine_screen.desktopSize = {640, 480};
    engine_screen.desktopDepth = 32;
    // A failure screen of the game (a damaged file) waits for a key; the pending quit ends that
    // wait at once, and the process ends as the game ends it.
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    virtual_clock_install(0);
    timing.timing_present = skip_present;
    timing.timing_pump = answer_prompts;
    // From here replay_close does the cleaning up, and an exit inside the game is reported by the
    // tool's exit handler, which needs the demo and the folder name stored next.
    session.open = true;
    session.demo = demo;
    session.episode_dir = episode_dir;

    fill_episode_info();
    startup.episode_chosen = true;
    if (!episode_present(demo.episode)) {
        replay_close();
        return fail(error,
                    (dir / ("LUMO" + std::to_string(demo.episode + 1) + ".EXE")).string() +
                        " is not the v1.31 executable: its size is neither the packed nor the unpacked one");
    }
    if (!prepare_episode(demo.episode)) {
        // Closes the whole session, so after any false result the caller has nothing to close.
        replay_close();
        return fail(error, (dir / ("LUMO" + std::to_string(demo.episode + 1) + ".EXE")).string() +
                               " could not be unpacked into a program that holds the game's tables");
    }
    return true;
}

ReplayResult replay_run(const ReplayOptions& options) {
    ReplayResult result;
    // Without an open session the caller gets a default result and the game is not touched.
    if (!session.open) return result;
    session.options = &options;
    session.result = &result;
    if (options.picture_every > 0) {
        std::error_code ec;
        // The scratch folder is the working folder by now, so picture_dir should be absolute, as
        // main makes it. An existing folder is no error.
        fs::create_directories(fs::path(options.picture_dir), ec);
    }
    level_loop.frame_done = frame_done;
    // A steady clock does not jump when the system time is set. The time measured includes the
    // hashing, the pictures and the caller's callback.
    const auto start = std::chrono::steady_clock::now();
    // Returns when the level is over; until then frame_done counts the frames and fills the
    // result.
    play_demo(0);
    const auto stop = std::chrono::steady_clock::now();
    // Unhooked before the pointers below become null, since frame_done would follow them.
    level_loop.frame_done = nullptr;
    result.wall_seconds = std::chrono::duration<double>(stop - start).count();
    // The flag is still set after a stop at the limit or the end of the data; cleared, it does not
    // carry over into what the caller does next.
    controls.abort_game = 0;
    session.options = nullptr;
    session.result = nullptr;
    return result;
}

void replay_close() {
    if (!session.open) return;
    // The hooks go first, so nothing that follows can call back into the replay.
    level_loop.frame_done = nullptr;
    playfield.frame_hook = nullptr;
    timing.timing_present = nullptr;
    timing.timing_pump = nullptr;
    virtual_clock_remove();
    controls.demo_mode = DEMO_OFF;
    controls.abort_game = 0;
    std::memset(input.key_down, 0, sizeof input.key_down);
    input.last_key = 0;
    // Output resources belong to SDL's video part, so they are freed while it is still running and
    // before SDL_Quit.
    if (SDL_WasInit(SDL_INIT_VIDEO)) free_output_resources();
    video_reset();
    SDL_Quit();
    episode_binding_reset();
    episode_image_reset();
    reset_game_modules();
    std::error_code ec;
    // The process leaves the scratch folder before it is deleted, or it would be left in a working
    // folder that no longer exists.
    fs::current_path(session.old_dir, ec);
    remove_work_dir();
    // Clears the open mark last of all, which makes a second close harmless and lets replay_open
    // be called again.
    session = ReplaySession{};
}

// The short way out for a process that is already ending: it goes back to the old folder and
// deletes the scratch one, but leaves SDL and the game's modules as they are.
void replay_abandon() {
    if (!session.open) return;
    std::error_code ec;
    fs::current_path(session.old_dir, ec);
    remove_work_dir();
    session.open = false;
}

bool replay_is_open() { return session.open; }
int replay_episode() { return session.demo.episode; }
// Refers to the session's own string, which replay_close empties; copy it if it is needed
// afterwards.
const std::string& replay_episode_dir() { return session.episode_dir; }

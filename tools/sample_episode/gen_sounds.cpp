// The sample episodes' sound table: our own short PC-speaker effects and tunes, one for every
// sound number the game plays, with priorities so that deaths, tunes and pickups win over
// footsteps and bumps. Each episode plays the same effects a little higher in pitch.
#include <cstring>

#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/episodes.h"

namespace {

constexpr uint32_t pit_hz = 1193182;

// Note frequencies in Hz.
// clang-format off
enum : int {
    G3 = 196, C4 = 262, E4 = 330, G4 = 392, A4 = 440, C5 = 523, D5 = 587, E5 = 659, F5 = 698,
    G5 = 784, A5 = 880, B5 = 988, C6 = 1047, D6 = 1175, E6 = 1319, G6 = 1568, C7 = 2093
};
// clang-format on

// Builds one sequence of per-tick divisors.
class Effect {
public:
    explicit Effect(int pitch_percent) : pitch_(pitch_percent) {}
    const std::vector<uint16_t>& values() const { return values_; }

    Effect& tone(int hz, int ticks) {
        for (int i = 0; i < ticks; ++i)
            values_.push_back(divisor(hz));
        return *this;
    }
    Effect& rest(int ticks) {
        values_.insert(values_.end(), size_t(ticks), 0);
        return *this;
    }
    // A note with a tick of silence after it, so repeated notes are heard apart.
    Effect& note(int hz, int ticks) { return tone(hz, ticks - 1).rest(1); }
    Effect& sweep(int from_hz, int to_hz, int ticks) {
        for (int i = 0; i < ticks; ++i)
            values_.push_back(divisor(from_hz + (to_hz - from_hz) * i / (ticks > 1 ? ticks - 1 : 1)));
        return *this;
    }
    // Two pitches alternating every tick.
    Effect& warble(int a_hz, int b_hz, int ticks) {
        for (int i = 0; i < ticks; ++i)
            values_.push_back(divisor(i % 2 ? b_hz : a_hz));
        return *this;
    }
    // Random pitches in [lo_hz, hi_hz): the speaker's rumble for explosions and crashes.
    Effect& noise(int lo_hz, int hi_hz, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            seed_ = seed_ * 1103515245u + 12345u;
            values_.push_back(divisor(lo_hz + int((seed_ >> 16) % uint32_t(hi_hz - lo_hz))));
        }
        return *this;
    }

private:
    uint16_t divisor(int hz) const {
        const uint32_t d = pit_hz / uint32_t(hz * pitch_ / 100);
        // Never 0 (silence) or 0xFFFF (the end mark).
        return uint16_t(d < 1 ? 1 : d > 0xFFFE ? 0xFFFE : d);
    }
    int pitch_;
    uint32_t seed_ = 2024;
    std::vector<uint16_t> values_;
};

struct SoundDef {
    int number;
    const char* name; // kept in the entry's unused bytes, for people reading the file
    uint8_t priority;
    void (*build)(Effect&);
};

// clang-format off
const SoundDef sound_defs[] = {
    {1, "MAPSTEP", 2, [](Effect& e) { e.tone(C6, 1).rest(1); }},
    {2, "MAPBLOCKED", 3, [](Effect& e) { e.tone(G3, 3); }},
    {3, "ENTERLEVEL", 60, [](Effect& e) { e.note(C5, 4).note(E5, 4).note(G5, 4).tone(C6, 8); }},
    {4, "STEP1", 1, [](Effect& e) { e.tone(180, 1).tone(120, 1); }},
    {5, "BUMP", 3, [](Effect& e) { e.sweep(220, 110, 3); }},
    {6, "JUMP", 12, [](Effect& e) { e.sweep(300, 900, 12); }},
    {7, "LAND", 8, [](Effect& e) { e.tone(110, 2).tone(80, 1); }},
    {8, "DEATH", 100, [](Effect& e) { e.sweep(C6, 200, 30).warble(150, 120, 10).tone(90, 6); }},
    {9, "POINTS", 20, [](Effect& e) { e.tone(C6, 3).tone(G6, 5); }},
    {10, "ITEM", 22, [](Effect& e) { e.tone(E5, 3).tone(A5, 3).tone(E6, 5); }},
    {11, "SHIPPART", 50, [](Effect& e) { e.note(G5, 4).note(C6, 4).note(E6, 4).note(G6, 4).tone(C7, 10); }},
    {12, "SHOT", 15, [](Effect& e) { e.sweep(2000, 400, 8); }},
    {13, "CHIRP1", 5, [](Effect& e) { e.sweep(1000, 1500, 4); }},
    {14, "CHIRP2", 5, [](Effect& e) { e.sweep(1500, 1000, 4); }},
    {15, "EXIT", 70, [](Effect& e) {
         e.note(C5, 3).note(D5, 3).note(E5, 3).note(F5, 3).note(G5, 3).note(A5, 3).note(B5, 3).tone(C6, 9);
     }},
    {16, "GAMEEND", 90, [](Effect& e) {
         e.note(G5, 8).note(E5, 8).note(C5, 8).note(G4, 8).note(A4, 8).tone(C4, 16);
     }},
    {17, "CHIRP3", 5, [](Effect& e) { e.tone(1200, 2).tone(1600, 2); }},
    {18, "TELEPORT", 45, [](Effect& e) { e.warble(400, 800, 12).warble(600, 1200, 12); }},
    {19, "ICEBREAK", 25, [](Effect& e) { e.noise(2500, 4000, 10); }},
    {20, "CHIRP4", 5, [](Effect& e) { e.tone(1600, 2).tone(1200, 2); }},
    {21, "CEILING", 4, [](Effect& e) { e.tone(250, 3); }},
    {22, "CHIRP5", 5, [](Effect& e) { e.tone(900, 3); }},
    {23, "ICECANNON", 18, [](Effect& e) { e.noise(300, 600, 4).sweep(1200, 2400, 4); }},
    {24, "CHIRP6", 5, [](Effect& e) { e.tone(700, 3); }},
    {25, "SWITCH", 30, [](Effect& e) { e.tone(800, 3).rest(1).tone(600, 3); }},
    {26, "MOUNT", 35, [](Effect& e) { e.warble(300, 450, 8).sweep(450, 900, 8); }},
    {27, "FALL", 95, [](Effect& e) { e.sweep(900, 150, 30); }},
    {28, "EXTRALIFE", 80, [](Effect& e) {
         e.note(C6, 4).note(E6, 4).note(G6, 4).note(E6, 4).note(G6, 4).tone(C7, 10);
     }},
    {29, "PUSHED", 12, [](Effect& e) { e.noise(150, 300, 4); }},
    {30, "STEP2", 1, [](Effect& e) { e.tone(150, 1).tone(100, 1); }},
    {31, "STOMP", 24, [](Effect& e) { e.sweep(600, 200, 6); }},
    {32, "KEY", 30, [](Effect& e) { e.warble(D6, C7, 6).tone(D6, 6); }},
    {33, "DOOR", 30, [](Effect& e) { e.noise(60, 140, 20); }},
    {34, "HIT1", 24, [](Effect& e) { e.sweep(800, 300, 8); }},
    {35, "HIT2", 24, [](Effect& e) { e.sweep(300, 800, 8); }},
    {36, "NOAMMO", 14, [](Effect& e) { e.tone(140, 3).rest(2).tone(140, 3); }},
    {37, "EXPLOSION", 26, [](Effect& e) { e.noise(100, 900, 10).noise(60, 300, 10); }},
    {38, "ENEMYSHOT", 16, [](Effect& e) { e.sweep(1500, 700, 6); }},
    {39, "ENEMYDIES", 28, [](Effect& e) { e.warble(700, 500, 8).sweep(500, 150, 8); }},
    {40, "FROZEN", 40, [](Effect& e) { e.warble(2400, 3000, 20); }},
    {41, "LIVES", 50, [](Effect& e) {
         e.note(E5, 4).note(G5, 4).note(C6, 4).note(G5, 4).note(C6, 4).note(E6, 4).rest(2).tone(G6, 10);
     }},
    {42, "INVINCIBLE", 55, [](Effect& e) { e.sweep(C5, C6, 6).sweep(E5, E6, 6).sweep(G5, G6, 6); }},
    {43, "ZAP", 16, [](Effect& e) { e.warble(1800, 900, 6); }},
    {44, "STORY", 50, [](Effect& e) {
         e.note(C5, 6).note(G5, 6).note(E5, 6).note(C6, 6).rest(2).tone(G5, 12);
     }},
    {45, "PLATFORM", 15, [](Effect& e) { e.tone(120, 2).rest(1).tone(90, 3); }},
};
// clang-format on

// Sounds per episode: up to the highest number each episode plays (41 lives window and end
// text; 42 invincibility in episodes 2 and 3; 43 to 45 in episode 3).
const int sound_counts[3] = {41, 42, 45};

} // namespace

std::vector<uint8_t> sample_sound_data(int episode) {
    if (episode < EPISODE_1 || episode > EPISODE_3) episode = EPISODE_1;
    const int pitch = 100 + 6 * episode;
    const size_t n = size_t(sound_counts[episode]);

    ByteWriter w;
    w.fill(0, 16 + 16 * n); // header and entries, filled in below
    w.put_u16(8, uint16_t(n));
    for (const SoundDef& def : sound_defs) {
        if (size_t(def.number) > n) continue;
        Effect e(pitch);
        def.build(e);
        const size_t entry = 16 + 16 * size_t(def.number - 1);
        w.put_u16(entry, uint16_t(w.size()));
        w.data[entry + 2] = def.priority;
        std::memcpy(&w.data[entry + 3], def.name, std::strlen(def.name)); // at most 12 characters
        for (uint16_t v : e.values())
            w.u16(v);
        w.u16(0xFFFF);
    }
    w.put_u16(4, uint16_t(w.size()));
    return w.data;
}

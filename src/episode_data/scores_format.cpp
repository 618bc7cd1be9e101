// The high-score file: reading as far as the data go, writing, the default table and the rank
// a score takes.
#include "episode_data/scores_format.h"

#include <cstdio>
#include <cstring>

#include "startup/bytes.h"

// A name too long for size is cut and still terminated; a three-letter extension needs 11 bytes.
void scores_file_name(const char* ext, char* name, size_t size) {
    std::snprintf(name, size, "SCORES.%s", ext);
}

// The column order must match write_scores: 28 bytes of scores, 56 of parts, 14 of targets, 14
// reserved and 91 of names make 203.
size_t read_scores(const uint8_t* data, size_t size, HighScoreTable& t) {
    ByteReader r(data, size);
    HighScoreEntry* e = t.entries;
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        // Testing before each read keeps a partial value out of the table and out of the returned
        // count: 31 bytes give the seven scores and one parts word, and the result is 30.
        if (r.remaining() < 4) return r.pos();
        e[i].score = r.i32();
    }
    for (int slot = 0; slot < 4; ++slot)
        for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
            if (r.remaining() < 2) return r.pos();
            e[i].parts[slot] = r.u16();
        }
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        if (r.remaining() < 2) return r.pos();
        e[i].targets = r.u16();
    }
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        if (r.remaining() < 2) return r.pos();
        e[i].reserved = r.u16();
    }
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        if (r.remaining() < HIGH_SCORE_NAME_SIZE) return r.pos();
        r.bytes(e[i].name, HIGH_SCORE_NAME_SIZE);
    }
    return r.pos();
}

std::vector<uint8_t> write_scores(const HighScoreTable& t) {
    ByteWriter w;
    const HighScoreEntry* e = t.entries;
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
        w.u32(static_cast<uint32_t>(e[i].score));
    // The slot is the outer loop, so slot 0 of all seven entries comes before slot 1 of the first.
    for (int slot = 0; slot < 4; ++slot)
        for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
            w.u16(e[i].parts[slot]);
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
        w.u16(e[i].targets);
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
        w.u16(e[i].reserved);
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
        w.bytes(e[i].name, HIGH_SCORE_NAME_SIZE);
    return w.data;
}

HighScoreTable default_high_scores() {
    static const char* const names[3] = {"Fobby", "Snurlile", "Zzapp!"};
    // Entries start zeroed and strncpy writes at most 12 characters, so the thirteenth byte stays
    // as the terminator.
    HighScoreTable t;
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        t.entries[i].score = 100;
        std::strncpy(t.entries[i].name, names[i % 3], HIGH_SCORE_NAME_LENGTH);
    }
    return t;
}

// The place makes sense only in a table sorted from highest to lowest. A tie ranks below the
// existing entry: against the default table 100 gives -1 and 101 gives 0.
int high_score_place(const HighScoreTable& t, int32_t score) {
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
        if (t.entries[i].score < score) return i;
    return -1;
}

void make_high_score_room(HighScoreTable& t, int place) {
    // The -1 that high_score_place returns for no place ends here, leaving the table unchanged.
    if (place < 0 || place >= HIGH_SCORE_ENTRIES) return;
    // Working up from the bottom copies each entry before it is overwritten. For place 4, entry 5
    // moves to 6, then 4 to 5.
    for (int i = HIGH_SCORE_ENTRIES - 1; i > place; --i)
        t.entries[i] = t.entries[i - 1];
    t.entries[place] = HighScoreEntry{};
}

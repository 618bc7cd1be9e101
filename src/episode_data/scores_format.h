// The high-score file (SCORES.<ext>): the seven best games, 203 bytes, little-endian, stored
// column by column (the scores, the ship-part words slot by slot, the target sums, the reserved
// words, the names).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum { HIGH_SCORE_ENTRIES = 7, HIGH_SCORE_NAME_SIZE = 13, HIGH_SCORE_NAME_LENGTH = 12, SCORES_SIZE = 203 };

struct HighScoreEntry {
    int32_t score = 0;
    uint16_t parts[4] = {}; // episode 1's ship parts, slot order: behaviours 11, 12, 14, 13
    uint16_t targets = 0;   // episode 2: the number of targets hit
    uint16_t reserved = 0;
    char name[HIGH_SCORE_NAME_SIZE] = {}; // up to 12 characters, zero-padded
};

struct HighScoreTable {
    HighScoreEntry entries[HIGH_SCORE_ENTRIES];
};

// "SCORES." followed by the episode's extension.
void scores_file_name(const char* ext, char* name, size_t size);

// Reads the columns in the file's order as far as whole values go; a value the data end inside
// and all after it keep what table held. Returns the number of bytes used.
size_t read_scores(const uint8_t* data, size_t size, HighScoreTable& table);
// The 203 bytes of the file.
std::vector<uint8_t> write_scores(const HighScoreTable& table);

// The table of a missing file: every score 100, the names "Fobby", "Snurlile", "Zzapp!" in turn.
HighScoreTable default_high_scores();

// The first entry whose score is lower than score (signed), or -1 when it beats none.
int high_score_place(const HighScoreTable& table, int32_t score);
// Moves the entries from place on one down (the last is dropped) and clears the entry at place.
void make_high_score_room(HighScoreTable& table, int place);

// Level files and the tile map.
#include "game/level.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "episode_data/binding.h"
#include "startup/bytes.h"
#include "startup/host.h"

uint16_t level_data[LEVEL_BUFFER_WORDS];
uint16_t* tile_plane;
uint16_t* info_plane;
int16_t map_width, map_height;
uint16_t level_number;

int32_t scroll_min_x, scroll_max_x, scroll_min_y, scroll_max_y;
int32_t player_max_x, level_bottom, actor_max_x, actor_max_y;
int16_t map_row_skip;
int16_t map_row_bytes;

namespace {

constexpr int32_t tile_units = 4096; // position units per tile

// A new level is expanded here first, so that a refused file leaves the map in play untouched.
uint16_t scratch[LEVEL_BUFFER_WORDS];

// Word offsets of the two planes inside level_data (valid while tile_plane is set).
size_t tile_offset = LEVEL_HEADER_WORDS;
size_t info_offset = LEVEL_HEADER_WORDS;

void compute_limits() {
    const int32_t w = map_width, h = map_height;
    scroll_min_x = 2 * tile_units;
    scroll_max_x = (w - 22) * tile_units;
    scroll_min_y = 2 * tile_units;
    scroll_max_y = h * tile_units - 0xE800; // 14.5 tiles: the view's height and the bottom margin
    player_max_x = (w - 3) * tile_units;
    level_bottom = h * tile_units;
    actor_max_x = (w - 2) * tile_units;
    actor_max_y = h * tile_units;
    map_row_skip = static_cast<int16_t>(w - 21);
    map_row_bytes = static_cast<int16_t>(w * 2);
}

// The word index of a map cell inside level_data, or -1 when it lies outside the buffer.
long cell_index(size_t plane_offset, int32_t col, int32_t row) {
    if (!tile_plane) return -1;
    const int64_t i = static_cast<int64_t>(row) * map_width + col;
    if (i < 0 || static_cast<int64_t>(plane_offset) + i >= LEVEL_BUFFER_WORDS) return -1;
    return static_cast<long>(plane_offset + i);
}

uint16_t table_entry(const uint16_t* table, uint16_t tile) {
    if (!table || tile >= episode_tile_count) return 0;
    return table[tile];
}

} // namespace

size_t rlew_expand(uint16_t* destination, size_t capacity, const uint8_t* source, size_t source_size,
                   uint16_t marker, size_t words_wanted, RlewStatus* status) {
    ByteReader in(source, source_size);
    size_t produced = 0;
    RlewStatus result = RLEW_OK;
    while (produced < words_wanted) {
        if (in.remaining() < 2) {
            result = RLEW_TRUNCATED;
            break;
        }
        const uint16_t word = in.u16();
        if (word != marker) {
            if (produced >= capacity) {
                result = RLEW_OVERFLOW;
                break;
            }
            destination[produced++] = word;
            continue;
        }
        if (in.remaining() < 4) {
            result = RLEW_TRUNCATED;
            break;
        }
        const uint16_t count = in.u16();
        const uint16_t value = in.u16();
        if (count > capacity - produced) {
            result = RLEW_OVERFLOW;
            break;
        }
        for (uint16_t k = 0; k < count; k++)
            destination[produced++] = value;
    }
    if (status) *status = result;
    return produced;
}

bool load_level_bytes(const uint8_t* file, size_t size, const char* name) {
    if (size < 4) {
        host_log(LOG_ERROR, "Level file %s refused: it is only %zu bytes long.\n", name, size);
        return false;
    }
    const uint32_t length = get_u32(file, size, 0);
    if (length > LEVEL_BUFFER_BYTES) {
        host_log(LOG_ERROR,
                 "Level file %s refused: it declares %u bytes of level data, more than the %d bytes of the "
                 "level buffer.\n",
                 name, static_cast<unsigned>(length), LEVEL_BUFFER_BYTES);
        return false;
    }
    if (length / 2 < LEVEL_HEADER_WORDS) {
        host_log(LOG_ERROR,
                 "Level file %s refused: it declares %u bytes of level data, less than its %d-byte header.\n",
                 name, static_cast<unsigned>(length), LEVEL_HEADER_WORDS * 2);
        return false;
    }
    RlewStatus status;
    const size_t produced =
        rlew_expand(scratch, LEVEL_BUFFER_WORDS, file + 4, size - 4, RLEW_MARKER, length / 2, &status);
    if (status == RLEW_OVERFLOW) {
        host_log(LOG_ERROR,
                 "Level file %s refused: a run of its data passes the end of the %d-byte level buffer.\n",
                 name, LEVEL_BUFFER_BYTES);
        return false;
    }
    if (status == RLEW_TRUNCATED) {
        host_log(LOG_ERROR, "Level file %s refused: its data end after %zu of the %u bytes it declares.\n",
                 name, produced * 2, static_cast<unsigned>(length));
        return false;
    }
    // Both planes must lie inside the buffer, or the game's cell reads would leave it.
    const int16_t w = static_cast<int16_t>(scratch[0]);
    const int16_t h = static_cast<int16_t>(scratch[1]);
    const int16_t plane_bytes = static_cast<int16_t>(scratch[7]);
    const int64_t cells = static_cast<int64_t>(w) * h;
    const int64_t info_start = LEVEL_HEADER_WORDS + plane_bytes / 2;
    if (w < 0 || h < 0 || LEVEL_HEADER_WORDS + cells > LEVEL_BUFFER_WORDS || info_start < 0 ||
        info_start + cells > LEVEL_BUFFER_WORDS) {
        host_log(LOG_ERROR,
                 "Level file %s refused: its planes (%d x %d cells, plane size %d bytes) do not fit in the "
                 "level buffer.\n",
                 name, w, h, plane_bytes);
        return false;
    }
    std::memcpy(level_data, scratch, produced * sizeof(uint16_t));
    map_width = w;
    map_height = h;
    tile_offset = LEVEL_HEADER_WORDS;
    info_offset = static_cast<size_t>(info_start);
    tile_plane = level_data + tile_offset;
    info_plane = level_data + info_offset;
    compute_limits();
    return true;
}

bool load_level(uint16_t n) {
    level_number = n;
    char name[32];
    std::snprintf(name, sizeof name, "%s%02u.%s", "LEVEL", static_cast<unsigned>(n), data_ext);
    FILE* f = open_data_file(name);
    if (!f) return false; // a missing level is silent: the caller goes on with the old map
    std::vector<uint8_t> bytes;
    read_whole_file(f, bytes); // a read error leaves what was read, which the checks refuse
    std::fclose(f);
    return load_level_bytes(bytes.data(), bytes.size(), data_file_path(name));
}

uint16_t tile_at(int32_t col, int32_t row) {
    const long i = cell_index(tile_offset, col, row);
    return i < 0 ? 0 : level_data[i];
}

uint16_t info_at(int32_t col, int32_t row) {
    const long i = cell_index(info_offset, col, row);
    return i < 0 ? 0 : level_data[i];
}

void set_tile_at(int32_t col, int32_t row, uint16_t tile) {
    const long i = cell_index(tile_offset, col, row);
    if (i >= 0) level_data[i] = tile;
}

void set_info_at(int32_t col, int32_t row, uint16_t value) {
    const long i = cell_index(info_offset, col, row);
    if (i >= 0) level_data[i] = value;
}

uint16_t tile_plane_word(uint32_t index, bool& in_buffer) {
    in_buffer = tile_plane && tile_offset + index < LEVEL_BUFFER_WORDS;
    return in_buffer ? level_data[tile_offset + index] : 0;
}

int16_t tile_behavior_of(uint16_t tile) { return static_cast<int16_t>(table_entry(tile_behavior, tile)); }
uint16_t tile_top_of(uint16_t tile) { return table_entry(tile_top, tile); }
uint16_t tile_right_of(uint16_t tile) { return table_entry(tile_right, tile); }
uint16_t tile_bottom_of(uint16_t tile) { return table_entry(tile_bottom, tile); }
uint16_t tile_left_of(uint16_t tile) { return table_entry(tile_left, tile); }
uint16_t tile_anim_of(uint16_t tile) { return table_entry(tile_anim, tile); }

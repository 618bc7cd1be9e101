// Level files: RLEW expansion and the checks that make a file's planes safe to read.
#include "episode_data/level_format.h"

#include <cstdio>

#include "startup/bytes.h"

// Judges completion by words produced, not by source consumed, so source bytes left over after
// words_wanted are ignored. A plain word is copied; the marker is followed by a count and a value.
// With marker M, the words 5, M, 3, 7 expand to 5, 7, 7, 7. A last run may carry the result past
// words_wanted, but never past capacity. On failure the words already written stay and are counted
// in the return value.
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
        // A data word equal to the marker can only be expressed as a run, for example M, 1, M.
        if (in.remaining() < 4) {
            result = RLEW_TRUNCATED;
            break;
        }
        const uint16_t count = in.u16();
        const uint16_t value = in.u16();
        // produced never exceeds capacity, so the subtraction cannot wrap. A run that does not fit
        // is refused whole, and a count of 0 writes nothing.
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

// Fills layout as the checks advance, so that level_file_problem can quote the figures of the one
// that failed. words must have room for LEVEL_BUFFER_WORDS and may hold partial data after a
// failure.
LevelFileStatus parse_level_file(const uint8_t* file, size_t size, uint16_t* words, LevelFileLayout& layout) {
    layout = LevelFileLayout{};
    layout.file_size = size;
    if (size < 4) return LEVEL_FILE_NO_LENGTH;
    const uint32_t length = get_u32(file, size, 0);
    layout.declared_bytes = length;
    if (length > LEVEL_BUFFER_BYTES) return LEVEL_FILE_TOO_LONG;
    // The declared length is in bytes and halved to words, so an odd last byte is dropped.
    if (length / 2 < LEVEL_HEADER_WORDS) return LEVEL_FILE_NO_HEADER;
    RlewStatus status;
    layout.words =
        rlew_expand(words, LEVEL_BUFFER_WORDS, file + 4, size - 4, RLEW_MARKER, length / 2, &status);
    if (status == RLEW_OVERFLOW) return LEVEL_FILE_RUN_PAST_END;
    if (status == RLEW_TRUNCATED) return LEVEL_FILE_TRUNCATED;
    // Both planes must lie inside the buffer, or the game's cell reads would leave it.
    layout.width = static_cast<int16_t>(words[0]);
    layout.height = static_cast<int16_t>(words[1]);
    layout.plane_bytes = static_cast<int16_t>(words[7]);
    const int64_t cells = static_cast<int64_t>(layout.width) * layout.height;
    // plane_bytes is a byte distance: 200 puts the info plane 100 words after the header.
    const int64_t info_start = LEVEL_HEADER_WORDS + layout.plane_bytes / 2;
    // The signs are tested separately because two negative sides give a positive product: -2 x -3
    // would pass as 6 cells.
    if (layout.width < 0 || layout.height < 0 || LEVEL_HEADER_WORDS + cells > LEVEL_BUFFER_WORDS ||
        info_start < 0 || info_start + cells > LEVEL_BUFFER_WORDS)
        return LEVEL_FILE_PLANES_OUTSIDE;
    if (cells == 0) return LEVEL_FILE_NO_CELLS;
    // A word index into words, not a byte offset; set only once every check has passed.
    layout.info_offset = static_cast<size_t>(info_start);
    return LEVEL_FILE_OK;
}

std::string level_file_problem(LevelFileStatus status, const LevelFileLayout& layout) {
    char text[160] = "";
    const unsigned declared = static_cast<unsigned>(layout.declared_bytes);
    switch (status) {
    case LEVEL_FILE_OK:
        return "";
    case LEVEL_FILE_NO_LENGTH:
        std::snprintf(text, sizeof text, "it is only %zu bytes long.", layout.file_size);
        break;
    case LEVEL_FILE_TOO_LONG:
        std::snprintf(text, sizeof text,
                      "it declares %u bytes of level data, more than the %d bytes of the level buffer.",
                      declared, LEVEL_BUFFER_BYTES);
        break;
    case LEVEL_FILE_NO_HEADER:
        std::snprintf(text, sizeof text, "it declares %u bytes of level data, less than its %d-byte header.",
                      declared, LEVEL_HEADER_WORDS * 2);
        break;
    case LEVEL_FILE_RUN_PAST_END:
        std::snprintf(text, sizeof text, "a run of its data passes the end of the %d-byte level buffer.",
                      LEVEL_BUFFER_BYTES);
        break;
    case LEVEL_FILE_TRUNCATED:
        // layout.words counts expanded words, so it is doubled to compare with the declared bytes:
        // 100 words read as 200 bytes.
        std::snprintf(text, sizeof text, "its data end after %zu of the %u bytes it declares.",
                      layout.words * 2, declared);
        break;
    case LEVEL_FILE_PLANES_OUTSIDE:
        std::snprintf(text, sizeof text,
                      "its planes (%d x %d cells, plane size %d bytes) do not fit in the level buffer.",
                      layout.width, layout.height, layout.plane_bytes);
        break;
    case LEVEL_FILE_NO_CELLS:
        std::snprintf(text, sizeof text, "its map is %d x %d cells, without a single cell.", layout.width,
                      layout.height);
        break;
    }
    return text;
}

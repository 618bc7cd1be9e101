// The episode's texts and the scrolling text viewer: preparing a text (soft line breaks joined),
// wrapping it into a line table, drawing wrapped lines and the interactive viewer.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    TEXT_END = 26,          // ends every text
    TEXT_FORCED_BREAK = 31, // becomes a line end
    LINE_TABLE_SIZE = 200,
    WRAP_WIDTH = 38,
    VIEWER_TEXT_COLUMN = 5,
};

struct LineEntry {
    int16_t start, length; // (-1, -1) ends the table
};

struct TextViewerState {
    LineEntry line_table[LINE_TABLE_SIZE + 1] = {};
    // The viewer's frame rows and the number of text rows between them.
    uint16_t viewer_top = 0, viewer_bottom = 0, viewer_rows = 0;
    // The text the viewer shows and the number of complete lines in line_table.
    const uint8_t* viewer_text = nullptr;
    int viewer_count = 0;
    // Bytes of each text buffer (the file's size, or the room left in EpisodeImage): nothing
    // past it is read or written, whether or not the text ends with the byte 26.
    size_t viewer_text_size = 0;
};
extern TextViewerState text_viewer_state;
void text_viewer_reset();

// Joins single line ends inside paragraphs into blanks and turns 31 into a line end, in place,
// up to the byte 26 or the end of the buffer. Returns the length of the text that remains.
size_t prepare_text(uint8_t* text, size_t size);
// Fills table with up to max_lines entries of (start, length); returns the complete lines.
// size bounds the text like prepare_text's.
int wrap_text(const uint8_t* text, size_t size, LineEntry* table, int width, int max_lines);
void draw_text_lines(uint16_t column, uint16_t row, const uint8_t* text, int first, int count);

// The viewers take the text and its buffer size (see viewer_text_size).
void text_viewer(const uint8_t* text, size_t size, uint16_t top, uint16_t bottom);
void draw_text_viewer(const uint8_t* text, size_t size, uint16_t top, uint16_t bottom);
// Reads data file name into a new buffer, prepares it and stores it (and its size). A file that
// is missing, cannot be read, is no regular file or is larger than any text is the fatal "Missing
// a text file!", after a logged error naming the file and the reason.
void load_text_file(const char* name, uint8_t** out, size_t* out_size);
void wait_key_or_button();

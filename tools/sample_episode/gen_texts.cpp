// The sample episodes' texts (help, story, end, previews) and the exit screen, all our own.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "sample_episode/exe_writer.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

namespace {

// Joins paragraphs in the game's text form: '\n' inside a paragraph becomes a single CR LF
// (which the game turns into a blank and rewraps), a byte 31 (a forced line end) gets an LF
// after it, since the viewer steps over the byte that follows a line end, paragraphs are
// separated by CR LF CR LF, and the text ends with a paragraph break and the byte 26.
std::string game_text(std::initializer_list<const char*> paragraphs) {
    std::string out;
    for (const char* p : paragraphs) {
        // Stops at the zero byte, so a paragraph can hold every byte except 0.
        for (const char* c = p; *c; c++) {
            if (*c == '\n')
                out += "\r\n";
            else if (*c == '\x1f')
                out += "\x1f\n";
            else
                out += *c;
        }
        out += "\r\n\r\n";
    }
    // Added outside the loop, so an empty list still yields a text of this one byte; sample_text's
    // fallback relies on that.
    out += '\x1A';
    return out;
}

// The composed paragraph's c_str() points into a temporary string that lives until the return
// statement ends, by which time game_text has copied it. Storing the pointers in a variable first
// would leave one dangling. end_text depends on the same rule.
std::string help_text(int episode) {
    const std::string which = std::to_string(episode + 1);
    return game_text({
        "~HOW TO PLAY",
        "Walk over the world map and press a\nbutton on a level's entrance to play\nit. Reach the exit "
        "door of a level to\nmark it done on the map.",
        "~CONTROLS",
        "Move with the arrow keys. Button 1\njumps: hold it longer for a higher\njump. Button 2 "
        "jumps on the pogo\nstick once you have found it, and\nworks switches. Press both buttons\nto fire "
        "the ray gun.",
        "~KEYS",
        "F1 help, F2 sound on or off, F3\nkeyboard setup, F4 joystick setup,\nF5 save the game, "
        "Space status,\nEsc quit.",
        "~ITEMS",
        "Coloured key cards open the doors of\ntheir colour. Charges fill the ray\ngun. Everything "
        "else that shines is\nworth points, and 20000 points bring\nan extra life.",
        ("This is sample episode " + which + ", made by\nlumo-make-sample from its own content.").c_str(),
    });
}

std::string story_text(int episode) {
    // Indexed directly, so episode must be 0 to 2; sample_text brings other values into range
    // before calling.
    static const char* const chapters[3] = {
        ("Lumo has built a small ship out of\nspare parts, and on its first flight\nthe parts flew off in "
         "every direction.\nFind all four of them on this world\nand fly home again."),
        ("Back on the home world, Lumo finds\neight strange machines humming in the\nhills. Switch every one "
         "of them off\nbefore they finish whatever they are\nbuilding."),
        ("Across the sea lies the last stretch\nof the journey. Ride the friendly sea\ncreature, find the "
         "two "
         "beacons on the\nfar island and light them both."),
    };
    // The literal is split right after \x1f because a hex escape takes in every hex digit that
    // follows: joined to Esc, the E would become part of the escape.
    return game_text({
        "~THE STORY",
        chapters[episode],
        "Jump on ledges, collect key cards to\nopen doors, and keep an eye out for\nswitches that build "
        "bridges over the\nworst gaps.",
        "~THE VIEWER",
        "Up and Down scroll a line, Page Up and\nPage Down a page.\x1f"
        "Esc or a button leaves.",
        "Web address: "
        "https://brambleby.example/lumo/sample-episodes/read-me-first",
        "~GOOD LUCK!",
    });
}

std::string end_text(int episode) {
    const std::string which = std::to_string(episode + 1);
    return game_text({
        "~WELL DONE!",
        ("You have finished sample episode " + which +
         ".\nThe levels of this episode were made\nfor "
         "testing, so they are short.")
            .c_str(),
        "Thank you for playing.",
    });
}

std::string previews_text(int episode) {
    // Entry n speaks of the two episodes other than n: index 0 describes episodes 2 and 3.
    static const char* const others[3] = {
        "Sample episodes 2 and 3 come with\nthis one: a world of machines to\nswitch off, and a sea to "
        "cross.",
        "Sample episodes 1 and 3 come with\nthis one: a ship to rebuild, and a\nsea to cross.",
        "Sample episodes 1 and 2 come with\nthis one: a ship to rebuild, and a\nworld of machines to switch "
        "off.",
    };
    return game_text({
        "~PREVIEWS",
        others[episode],
        "Choose an episode with -startlumo1,\n-startlumo2 or -startlumo3, or pick\none in the launcher "
        "(-showlauncher).",
    });
}

} // namespace

std::string sample_text(int episode, SampleText which) {
    // Keeps the array lookups in story_text and previews_text within their three entries.
    if (episode < EPISODE_1 || episode > EPISODE_3) episode = EPISODE_1;
    switch (which) {
    case SAMPLE_TEXT_HELP:
        return help_text(episode);
    case SAMPLE_TEXT_STORY:
        return story_text(episode);
    case SAMPLE_TEXT_END:
        return end_text(episode);
    case SAMPLE_TEXT_PREVIEWS:
        return previews_text(episode);
    }
    // Reached only for a value outside the enumerators, since each case above returns; the result
    // is the end byte alone.
    return game_text({});
}

std::vector<uint8_t> sample_exit_screen(int episode) {
    // Seven leading bytes stay zero; 80 x 25 cells of two bytes, character then colour attribute,
    // make up the 4000.
    std::vector<uint8_t> s(7 + 4000, 0);
    uint8_t* cells = s.data() + 7;
    // Does no bounds check: col must be 0 to 79 and row 0 to 24. The last cell, number 1999, takes
    // bytes 3998 and 3999 of cells, the end of the buffer.
    auto put = [&](int col, int row, uint8_t ch, uint8_t attr) {
        cells[2 * (row * 80 + col)] = ch;
        cells[2 * (row * 80 + col) + 1] = attr;
    };
    auto text = [&](int col, int row, const std::string& t, uint8_t attr) {
        // Cells run on from row to row, so without the stop at column 80 a long line would
        // continue at the left edge of the next row.
        for (size_t i = 0; i < t.size() && col + static_cast<int>(i) < 80; i++)
            put(col + static_cast<int>(i), row, static_cast<uint8_t>(t[i]), attr);
    };
    for (int row = 0; row < 25; row++)
        for (int col = 0; col < 80; col++)
            put(col, row, ' ', 0x07);

    // A double-lined box (code page 437 frame characters), yellow on blue.
    const int left = 4, right = 75, top = 3, bottom = 17;
    const uint8_t frame = 0x1E, inside = 0x1F;
    for (int row = top; row <= bottom; row++)
        for (int col = left; col <= right; col++) {
            // Later tests override earlier ones: the top left cell becomes 0xCD, then 0xBA, and
            // ends as the corner 0xC9. The corner tests must stay after the edge tests.
            uint8_t ch = ' ';
            if (row == top || row == bottom) ch = 0xCD;
            if (col == left || col == right) ch = 0xBA;
            if (row == top && col == left) ch = 0xC9;
            if (row == top && col == right) ch = 0xBB;
            if (row == bottom && col == left) ch = 0xC8;
            if (row == bottom && col == right) ch = 0xBC;
            put(col, row, ch, ch == ' ' ? inside : frame);
        }
    const std::string title = " Lumo - sample episode " + std::to_string(episode + 1) + " ";
    // Overwrites part of the top border, so it must follow the box drawing. A title of 25
    // characters starts at 40 - 12 = column 28.
    text(40 - static_cast<int>(title.size()) / 2, top, title, 0x1E);
    static const char* const lines[] = {
        "Thank you for playing!",
        "",
        "This episode was made by lumo-make-sample from content of its own,",
        "so that Brambleby Lumo can be tried and tested without the game.",
        "",
        "To play the real episodes, copy the files of your v1.31 copy of",
        "Lumo 1, 2 or 3 into GAMEDATA/LUMO1/, GAMEDATA/LUMO2/ or",
        "GAMEDATA/LUMO3/ beside the program.",
    };
    int row = top + 2;
    // The eight lines take rows 5 to 12, above the closing line on row 15. Nothing clips at the
    // frame: from column 7, a line longer than 68 characters would overwrite the right border at
    // column 75.
    for (const char* line : lines) {
        text(left + 3, row++, line, inside);
    }
    text(left + 3, bottom - 2, "Goodbye!", 0x1A);
    return s;
}

namespace {

bool write_bytes(const std::string& path, const std::string& bytes, std::string& error) {
    // Binary mode keeps the CR LF pairs and picture bytes as they are on systems that translate
    // line ends.
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state and makes the write do nothing, so
    // this one test covers a missing folder too.
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

bool write_sample_texts(int episode, const std::string& dir, std::string& error) {
    if (episode != EPISODE_1) return true; // episodes 2 and 3 carry theirs in the executable
    const std::string base = dir + "/";
    const struct {
        const char* name;
        SampleText which;
    } files[] = {{"HELPTEXT.LM1", SAMPLE_TEXT_HELP},
                 {"STORYTXT.LM1", SAMPLE_TEXT_STORY},
                 {"ENDTEXT.LM1", SAMPLE_TEXT_END},
                 {"PREVIEWS.LM1", SAMPLE_TEXT_PREVIEWS}};
    // Stops at the first failure with error naming that file; files written before it stay in
    // place.
    for (const auto& f : files)
        if (!write_bytes(base + f.name, sample_text(episode, f.which), error)) return false;
    return write_bytes(base + "PREVIEW2.LM1", sample_preview_picture(EPISODE_2), error) &&
           write_bytes(base + "PREVIEW3.LM1", sample_preview_picture(EPISODE_3), error);
}

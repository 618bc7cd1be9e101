// The settings record, its file, the command line and the display parameters derived from the
// emulated adapter.
#include "startup/settings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "startup/host.h"

// One byte per pixel row, 256 characters in a row. ExpandedFonts reads 256 * 16, 256 * 14 and 256
// * 8 bytes from them, so the definitions must hold at least 4096, 3584 and 2048 bytes.
extern const uint8_t font_vga_8x16[];
extern const uint8_t font_ega_8x14[];
extern const uint8_t font_cga_8x8[];

// The key table below keeps pointers to the fields of this one object, so a reset assigns into it
// and parsing writes straight through those pointers.
Settings settings;
DisplayParams display;
StartupState startup;
const char* const settings_file_name = "brambleby-lumo.cfg";

namespace {

// The settings file exists but could not be read by the last load_settings.
bool settings_file_unreadable = false;

// Names of the enumerated settings, in index order.
const char* const output_names[] = {"surface", "overlay", "opengl", nullptr};
// The closing null is what stops the loops of parse_enum and enum_name; a list without it would be
// read past its end.
const char* const glversion_names[] = {"1.1", "2.0", nullptr};
const char* const scaletype_names[] = {"aspect", "fill", "boxed", nullptr};
const char* const initialinput_names[] = {"keyboard", "mouse", "joy1", "joy2", "last", nullptr};

// The value after "key=" when line starts with exactly that, else null.
const char* value_of(const char* line, const char* key) {
    // The '=' must follow the key at once: "scalefactor=3" yields "3", while "scalefactor =3"
    // yields null.
    size_t n = std::strlen(key);
    if (std::strncmp(line, key, n) != 0 || line[n] != '=') return nullptr;
    return line + n + 1;
}

// Only the exact lower-case words count. "True", "1" or "true" with a trailing blank is refused,
// and out keeps its value.
bool parse_bool(const char* v, bool& out) {
    if (std::strcmp(v, "true") == 0) {
        out = true;
        return true;
    }
    if (std::strcmp(v, "false") == 0) {
        out = false;
        return true;
    }
    return false;
}

// One decimal number as "%d" reads it (blanks, a sign, the leading digits), from p on; p moves
// past it. A number outside the range of int is a bad value, not a wrapped or clamped one.
bool scan_int(const char*& p, int& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    const long long n = std::strtoll(p, &end, 10);
    // The wider type lets the range test work: 3000000000 fits a long long and fails against
    // INT_MAX, and a number too long even for that sets ERANGE. On failure neither p nor out
    // changes.
    if (end == p || errno == ERANGE || n > INT_MAX || n < INT_MIN) return false;
    out = static_cast<int>(n);
    p = end;
    return true;
}

// Leading digits as atoi reads them, else 0; false for a number outside the range of int.
bool parse_int(const char* v, int& out) {
    // scan_int fails both for no digits and for too many, so the text is scanned again to tell
    // them apart. "12abc" gives 12, "abc" gives 0 and still succeeds, and "99999999999" returns
    // false with out untouched.
    if (!scan_int(v, out)) {
        const char* p = v;
        while (std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '+' || *p == '-') ++p;
        if (std::isdigit(static_cast<unsigned char>(*p))) return false; // digits, but too many
        out = 0;
    }
    return true;
}

// "%dx%d": both numbers must be read; whatever follows the second is ignored.
bool parse_res(const char* v, Resolution& out) {
    // Both numbers go to locals first, so "640x" fails without leaving half a resolution in out.
    // For "640x480" the first scan stops on the 'x', which is checked and stepped over.
    int w, h;
    if (!scan_int(v, w) || *v != 'x') return false;
    ++v;
    if (!scan_int(v, h)) return false;
    out = Resolution{w, h};
    return true;
}

bool parse_enum(const char* v, const char* const* names, int& out) {
    for (int i = 0; names[i]; i++) {
        if (std::strcmp(v, names[i]) == 0) {
            out = i;
            return true;
        }
    }
    return false;
}

// Name of an enumerated value; anything out of range writes the first name.
const char* enum_name(const char* const* names, int index) {
    // Counting up to the null gives the bound for index. With output_names the count is 3, so 2
    // writes "opengl", while 7 or -1 writes "surface".
    int count = 0;
    while (names[count])
        count++;
    return index > 0 && index < count ? names[index] : names[0];
}

// One line of the settings file or of a "-key=value" argument, for one key.
enum KeyKind { KEY_BOOL, KEY_INT, KEY_RES, KEY_ENUM, KEY_GFX, KEY_LASTINPUT };
// The kind decides how apply_key casts field, so the two must agree: bool for KEY_BOOL, int for
// KEY_INT and KEY_ENUM, Resolution for KEY_RES. names is read only for KEY_ENUM. KEY_GFX and
// KEY_LASTINPUT set their fields by name and leave field null.
struct KeyDef {
    const char* key;
    KeyKind kind;
    void* field;
    const char* const* names;
};

// Tried in this order; the first key that accepts a line ends the parse.
const KeyDef keys[] = {
    {"fullscreen", KEY_BOOL, &settings.fullscreen, nullptr},
    {"fullres", KEY_RES, &settings.fullres, nullptr},
    {"windowres", KEY_RES, &settings.windowres, nullptr},
    {"output", KEY_ENUM, &settings.output, output_names},
    {"glversion", KEY_ENUM, &settings.glversion, glversion_names},
    {"vsync", KEY_BOOL, &settings.vsync, nullptr},
    {"bilinear", KEY_BOOL, &settings.bilinear, nullptr},
    {"scaletype", KEY_ENUM, &settings.scaletype, scaletype_names},
    {"scalefactor", KEY_INT, &settings.scalefactor, nullptr},
    {"offscreen", KEY_BOOL, &settings.offscreen, nullptr},
    {"gpupalcycling", KEY_BOOL, &settings.gpupalcycling, nullptr},
    {"forcecutfullscreen", KEY_BOOL, &settings.forcecutfullscreen, nullptr},
    {"emulatedgfx", KEY_GFX, nullptr, nullptr},
    {"autolock", KEY_BOOL, &settings.autolock, nullptr},
    {"alwayshidecursor", KEY_BOOL, &settings.alwayshidecursor, nullptr},
    {"audiorate", KEY_INT, &settings.audiorate, nullptr},
    {"disablesndsystem", KEY_BOOL, &settings.disablesndsystem, nullptr},
    // Legacy key, read but never written.
    {"compat_lastinput", KEY_LASTINPUT, nullptr, nullptr},
    {"compat_initialemuinput", KEY_ENUM, &settings.compat_initialemuinput, initialinput_names},
    {"compat_demomode", KEY_BOOL, &settings.compat_demomode, nullptr},
    {"vanillaargument_k", KEY_BOOL, &settings.vanillaargument_k, nullptr},
};

// Returns false when the value is refused, and the setting then keeps what it had, be it a default
// or a value from the file.
bool apply_key(const KeyDef& k, const char* v) {
    switch (k.kind) {
    case KEY_BOOL:
        return parse_bool(v, *static_cast<bool*>(k.field));
    case KEY_INT:
        return parse_int(v, *static_cast<int*>(k.field));
    case KEY_RES:
        return parse_res(v, *static_cast<Resolution*>(k.field));
    case KEY_ENUM:
        return parse_enum(v, k.names, *static_cast<int*>(k.field));
    case KEY_GFX:
        // Two flags hold three choices, "egacga" being both false. Each branch sets both, so that
        // a later line or argument fully replaces an earlier choice.
        if (std::strcmp(v, "vga") == 0) {
            settings.emulatedgfx_vga = true;
            settings.emulatedgfx_ega = false;
        } else if (std::strcmp(v, "ega") == 0) {
            settings.emulatedgfx_vga = false;
            settings.emulatedgfx_ega = true;
        } else if (std::strcmp(v, "egacga") == 0) {
            settings.emulatedgfx_vga = false;
            settings.emulatedgfx_ega = false;
        } else {
            return false;
        }
        return true;
    case KEY_LASTINPUT: {
        // This shares its field with compat_initialemuinput, so when a file holds both keys the
        // later line wins. The next save writes the result under the newer key.
        bool last;
        if (!parse_bool(v, last)) return false;
        settings.compat_initialemuinput = last ? INPUT_LAST : INPUT_KEYBOARD;
        return true;
    }
    }
    return false;
}

// The ROM fonts hold one bit per pixel, the leftmost pixel in bit 7.
struct ExpandedFonts {
    // One byte per pixel, 0 or 1. Row y of character c starts at (c * height + y) * 8, so in the
    // 16-row font character 65 starts at 65 * 16 * 8 = 8320.
    uint8_t vga[256 * 16 * 8];
    uint8_t ega[256 * 14 * 8];
    uint8_t cga[256 * 8 * 8];
    ExpandedFonts() {
        expand(font_vga_8x16, 256 * 16, vga);
        expand(font_ega_8x14, 256 * 14, ega);
        expand(font_cga_8x8, 256 * 8, cga);
    }
    static void expand(const uint8_t* rows, int count, uint8_t* out) {
        // A row byte of 0x81 becomes 1,0,0,0,0,0,0,1.
        for (int r = 0; r < count; r++)
            for (int b = 0; b < 8; b++)
                out[r * 8 + b] = (rows[r] >> (7 - b)) & 1;
    }
};

const ExpandedFonts& fonts() {
    // Expanded once, on the first call. The object lives until the program ends, so the font
    // pointers that display_params_for stores stay valid.
    static const ExpandedFonts f;
    return f;
}

} // namespace

const uint8_t* font_vga_expanded() { return fonts().vga; }
const uint8_t* font_ega_expanded() { return fonts().ega; }
const uint8_t* font_cga_expanded() { return fonts().cga; }

// Runs before load_settings, so a key that the file lacks or gives a bad value keeps the value set
// here. The display parameters are not derived here.
void set_default_settings() {
    settings.fullscreen = true;
    settings.fullres = Resolution{0, 0};
    settings.windowres = Resolution{0, 0};
    settings.output = OUTPUT_OPENGL;
    settings.glversion = GLVERSION_2_0;
    settings.vsync = true;
    settings.bilinear = true;
    settings.scaletype = SCALE_ASPECT;
    settings.scalefactor = 0;
    settings.offscreen = true;
    settings.gpupalcycling = true;
    settings.forcecutfullscreen = false;
    settings.emulatedgfx_vga = true;
    settings.emulatedgfx_ega = false;
    settings.autolock = true;
    settings.alwayshidecursor = false;
    settings.audiorate = 48000;
    settings.disablesndsystem = false;
    settings.compat_initialemuinput = INPUT_KEYBOARD;
    settings.compat_demomode = false;
    settings.vanillaargument_k = false;
}

// False means an unknown key or a refused value. load_settings ignores that, while
// parse_command_line treats it as a usage error.
bool parse_setting(const char* line) {
    for (const KeyDef& k : keys) {
        const char* v = value_of(line, k.key);
        if (v && apply_key(k, v)) return true;
    }
    return false;
}

namespace {

// A settings file that exists but could not be read is not replaced at exit: it still holds the
// user's settings.
void note_unreadable(int error) {
    settings_file_unreadable = true;
    host_log(LOG_WARNING, "Couldn't read the settings file %s: %s; it will be left as it is.\n",
             settings_file_name, std::strerror(error));
}

} // namespace

void load_settings() {
    // Cleared first, so that a load that succeeds after a failed one lets save_settings write
    // again.
    settings_file_unreadable = false;
    FILE* f = std::fopen(settings_file_name, "r");
    if (!f) {
        // A missing file is no error: the settings stay as they are, and the next save creates the
        // file.
        if (errno != ENOENT) note_unreadable(errno);
        return;
    }
    // A longer line reaches parse_setting in pieces of 159 characters.
    char line[160];
    while (std::fgets(line, sizeof line, f)) {
        size_t n = std::strlen(line);
        // The values are compared whole, so "true\n" would be refused. The last line of a file may
        // have no newline to strip.
        if (n > 0 && line[n - 1] == '\n') line[n - 1] = '\0';
        parse_setting(line);
    }
    // fgets returns null at the end and on an error alike. After an error the lines already read
    // stay applied. errno is passed on before fclose can change it.
    if (std::ferror(f)) note_unreadable(errno);
    std::fclose(f);
}

// The file is rebuilt from the record alone: unknown lines in the old file are lost, and overrides
// from the command line are saved with the rest. A key must be spelled here as in the key table,
// or it will not be read back.
void save_settings() {
    std::string text;
    // The longest line is a windowres with two 11-character numbers, 34 characters with its
    // newline, so nothing is cut.
    char line[96];
    auto put_bool = [&](const char* key, bool v) {
        std::snprintf(line, sizeof line, "%s=%s\n", key, v ? "true" : "false");
        text += line;
    };
    auto put_res = [&](const char* key, Resolution r) {
        std::snprintf(line, sizeof line, "%s=%dx%d\n", key, r.w, r.h);
        text += line;
    };
    auto put_int = [&](const char* key, int v) {
        std::snprintf(line, sizeof line, "%s=%d\n", key, v);
        text += line;
    };
    auto put_name = [&](const char* key, const char* name) {
        std::snprintf(line, sizeof line, "%s=%s\n", key, name);
        text += line;
    };
    put_bool("fullscreen", settings.fullscreen);
    put_res("fullres", settings.fullres);
    put_res("windowres", settings.windowres);
    put_name("output", enum_name(output_names, settings.output));
    put_name("glversion", enum_name(glversion_names, settings.glversion));
    put_bool("vsync", settings.vsync);
    put_bool("bilinear", settings.bilinear);
    put_name("scaletype", enum_name(scaletype_names, settings.scaletype));
    put_int("scalefactor", settings.scalefactor);
    put_bool("offscreen", settings.offscreen);
    put_bool("gpupalcycling", settings.gpupalcycling);
    put_bool("forcecutfullscreen", settings.forcecutfullscreen);
    // The flags are tested in the same order as in display_params_for, so the saved name matches
    // the adapter in use.
    put_name("emulatedgfx", settings.emulatedgfx_vga ? "vga" : settings.emulatedgfx_ega ? "ega" : "egacga");
    put_bool("autolock", settings.autolock);
    put_bool("alwayshidecursor", settings.alwayshidecursor);
    put_int("audiorate", settings.audiorate);
    put_bool("disablesndsystem", settings.disablesndsystem);
    put_name("compat_initialemuinput", enum_name(initialinput_names, settings.compat_initialemuinput));
    put_bool("compat_demomode", settings.compat_demomode);
    put_bool("vanillaargument_k", settings.vanillaargument_k);
    // A file that cannot be written is skipped without a message.
    if (!settings_file_unreadable) write_file_atomic(settings_file_name, text.data(), text.size());
}

void settings_reset() {
    settings = Settings{};
    // Otherwise a failed load before the reset would still keep save_settings from writing.
    settings_file_unreadable = false;
}

void display_reset() { display = DisplayParams{}; }

void startup_reset() { startup = StartupState{}; }

bool parse_command_line(int argc, char** argv) {
    // Defaults, then the file, then the arguments, each overriding the one before: scalefactor=2
    // in the file and -scalefactor=3 give 3.
    set_default_settings();
    load_settings();
    startup.start_directly = true;
    startup.episode_chosen = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (std::strcmp(a, "-startlumo1") == 0 || std::strcmp(a, "-startlumo2") == 0 ||
            std::strcmp(a, "-startlumo3") == 0) {
            // "-startlumo" is 10 characters long, so a[10] is the digit: '2' - '1' gives 1,
            // EPISODE_2. With several such options the last one wins.
            startup.episode = EPISODE_1 + (a[10] - '1');
            startup.episode_chosen = true;
        } else if (std::strcmp(a, "-showlauncher") == 0) {
            startup.start_directly = false;
            startup.launcher_fullscreen = false;
        } else if (std::strcmp(a, "-showfulllauncher") == 0) {
            startup.start_directly = false;
            startup.launcher_fullscreen = true;
        } else if (a[0] != '-' || !parse_setting(a + 1)) {
            // An empty argument ends here too, as its first character is not '-'. Settings changed
            // so far stay changed, and the display parameters are not derived.
            return false;
        }
    }
    // Comes last because the file or any argument may have changed the adapter.
    derive_display_params();
    return true;
}

// Fills the caller's p and leaves the settings alone. vga wins if both flags are set, and neither
// selects the third set.
void display_params_for(bool vga, bool ega, DisplayParams& p) {
    if (vga) {
        // The values are positional, so a member moved or inserted in DisplayParams needs the same
        // change in all three lists.
        p = DisplayParams{70086, 8,  8,   7, 7, 2, 720, 400, 8, 8, 7, 7, 9, 16, font_vga_expanded(),
                          8,     16, true};
    } else if (ega) {
        p = DisplayParams{59920, 16, 40,   22, 24, 1, 640, 350, 48, 24, 4, 0, 8, 14, font_ega_expanded(),
                          8,     16, false};
    } else {
        p = DisplayParams{59920, 16, 40,   22, 24, 1, 640, 200, 24, 96, 22, 24, 8, 8, font_cga_expanded(),
                          8,     16, false};
    }
}

// Any value other than the two tested clears both flags, which is the "egacga" choice.
void set_emulatedgfx(int adapter) {
    settings.emulatedgfx_vga = adapter == EMULATEDGFX_VGA;
    settings.emulatedgfx_ega = adapter == EMULATEDGFX_EGA;
    derive_display_params();
}

// Must run after every change to the two adapter flags, or display keeps describing the previous
// adapter; load_settings does not call it.
void derive_display_params() {
    display_params_for(settings.emulatedgfx_vga, settings.emulatedgfx_ega, display);
}

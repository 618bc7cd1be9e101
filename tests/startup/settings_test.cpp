// The settings record: the line parser, the file, the command line and the derived display
// parameters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "startup/host.h"
#include "startup/program.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace {

// Tests drive one process-wide settings record through its line parser, its file and the command
// line, then compare it field by field with an expected copy made from the defaults. The file
// tests work in a scratch directory: configure loads the file and applies the arguments,
// save_settings or host_quit writes the file back, and its text is compared with default_file. The
// last tests derive the display parameters for the three emulatedgfx values and spell out glyphs
// of the expanded fonts. Since the record outlives a test, fixtures and tests put it back. A field
// absent from the comparison below would go unchecked.
bool same(const Settings& a, const Settings& b) {
    return a.fullscreen == b.fullscreen && a.fullres.w == b.fullres.w && a.fullres.h == b.fullres.h &&
           a.windowres.w == b.windowres.w && a.windowres.h == b.windowres.h && a.output == b.output &&
           a.glversion == b.glversion && a.vsync == b.vsync && a.bilinear == b.bilinear &&
           a.scaletype == b.scaletype && a.scalefactor == b.scalefactor && a.offscreen == b.offscreen &&
           a.gpupalcycling == b.gpupalcycling && a.forcecutfullscreen == b.forcecutfullscreen &&
           a.emulatedgfx_vga == b.emulatedgfx_vga && a.emulatedgfx_ega == b.emulatedgfx_ega &&
           a.autolock == b.autolock && a.alwayshidecursor == b.alwayshidecursor &&
           a.audiorate == b.audiorate && a.disablesndsystem == b.disablesndsystem &&
           a.compat_initialemuinput == b.compat_initialemuinput && a.compat_demomode == b.compat_demomode &&
           a.vanillaargument_k == b.vanillaargument_k;
}

// The default settings, leaving the current ones as they are.
Settings defaults() {
    // set_default_settings writes into the global record, so the current values are set aside and
    // put back. This lets a test call defaults() after configure without losing the result it is
    // about to check.
    Settings current = settings;
    set_default_settings();
    Settings d = settings;
    settings = current;
    return d;
}

// The exact text save_settings writes when nothing differs from the defaults. Tests compare the
// whole file with it, so the order of the twenty lines matters as much as their values.
const char* const default_file = "fullscreen=true\n"
                                 "fullres=0x0\n"
                                 "windowres=0x0\n"
                                 "output=opengl\n"
                                 "glversion=2.0\n"
                                 "vsync=true\n"
                                 "bilinear=true\n"
                                 "scaletype=aspect\n"
                                 "scalefactor=0\n"
                                 "offscreen=true\n"
                                 "gpupalcycling=true\n"
                                 "forcecutfullscreen=false\n"
                                 "emulatedgfx=vga\n"
                                 "autolock=true\n"
                                 "alwayshidecursor=false\n"
                                 "audiorate=48000\n"
                                 "disablesndsystem=false\n"
                                 "compat_initialemuinput=keyboard\n"
                                 "compat_demomode=false\n"
                                 "vanillaargument_k=false\n";

// The default file with one line replaced.
std::string default_file_with(const std::string& key, const std::string& line) {
    std::string text = default_file;
    // The line break in front ties the match to the start of a line. The first line has none
    // before it, so a failed search is taken to mean fullscreen at offset 0. The key must
    // therefore be one of default_file's, or the first line would be replaced.
    size_t at = text.find("\n" + key + "=");
    at = at == std::string::npos ? 0 : at + 1;
    // The old line break stays in the text, so the replacement is passed without one. For fullres,
    // at is 16 and end is 27: the eleven characters of fullres=0x0 are cut out and the break at 27
    // is kept.
    size_t end = text.find('\n', at);
    return text.substr(0, at) + line + text.substr(end);
}

// One line given to the parser. The expectation is written as a change to the state before it, so
// a case names just the fields that should move and the others are checked to have stayed.
struct LineCase {
    const char* prior; // applied first (nullptr: none)
    const char* line;
    bool recognised;
    std::function<void(Settings&)> expect; // the change from the state before the line
};

// parse_setting works on the global record, so it is reset on both sides of the test: nothing
// comes in from an earlier test and nothing is left for a later one.
class ParseSetting : public ::testing::Test {
protected:
    void SetUp() override { settings_reset(); }
    void TearDown() override { settings_reset(); }
};

TEST_F(ParseSetting, LinesAndTheirEffect) {
    // For lines that are refused: the record must come out exactly as it went in.
    auto none = [](Settings&) {};
    const std::vector<LineCase> cases = {
        {nullptr, "fullscreen=false", true, [](Settings& s) { s.fullscreen = false; }},
        {"fullscreen=false", "fullscreen=true", true, [](Settings& s) { s.fullscreen = true; }},
        {nullptr, "fullscreen=TRUE", false, none},
        {nullptr, "fullscreen= false", false, none},
        {nullptr, "fullscreen =false", false, none},
        {nullptr, "fullscreen=falsex", false, none},
        {nullptr, "Fullscreen=false", false, none},
        {nullptr, "fullscreen", false, none},
        {"scalefactor=5", "scalefactor=abc", true, [](Settings& s) { s.scalefactor = 0; }},
        {"scalefactor=5", "scalefactor=", true, [](Settings& s) { s.scalefactor = 0; }},
        {nullptr, "scalefactor=3", true, [](Settings& s) { s.scalefactor = 3; }},
        {nullptr, "audiorate=22050x", true, [](Settings& s) { s.audiorate = 22050; }},
        {nullptr, "audiorate=-5", true, [](Settings& s) { s.audiorate = -5; }},
        // A number outside the range of int is a bad value: skipped, never wrapped or clamped.
        {"audiorate=22050", "audiorate=99999999999", false, none},
        {"audiorate=22050", "audiorate=-99999999999999999999999", false, none},
        {nullptr, "audiorate=2147483647", true, [](Settings& s) { s.audiorate = INT_MAX; }},
        {nullptr, "scalefactor=-2147483648", true, [](Settings& s) { s.scalefactor = INT_MIN; }},
        {"fullres=800x600", "fullres=-99999999999x-1", false, none},
        {"fullres=800x600", "fullres=1x4294967297", false, none},
        {nullptr, "fullres=-1x-1", true,
         [](Settings& s) {
             s.fullres = {-1, -1};
         }},
        {nullptr, "fullres=1920x 1080", true,
         [](Settings& s) {
             // Blanks before the second number are accepted, although a blank before a true or
             // false value is not.
             s.fullres = {1920, 1080};
         }},
        {nullptr, "fullres=1920x1080junk", true,
         [](Settings& s) {
             // Text after the last digit is ignored, as with audiorate=22050x. For output and the
             // true or false keys, by contrast, trailing text makes the line unrecognised.
             s.fullres = {1920, 1080};
         }},
        {nullptr, "fullres=1920", false, none},
        {nullptr, "fullres=x1080", false, none},
        {nullptr, "windowres=800x600", true,
         [](Settings& s) {
             s.windowres = {800, 600};
         }},
        {nullptr, "output=OpenGL", false, none},
        {nullptr, "output=surface", true, [](Settings& s) { s.output = OUTPUT_SURFACE; }},
        {nullptr, "output=overlay", true, [](Settings& s) { s.output = OUTPUT_OVERLAY; }},
        {nullptr, "output=opengl2", false, none},
        {nullptr, "glversion=1.1", true, [](Settings& s) { s.glversion = GLVERSION_1_1; }},
        {nullptr, "scaletype=boxed", true, [](Settings& s) { s.scaletype = SCALE_BOXED; }},
        {nullptr, "scaletype=fill", true, [](Settings& s) { s.scaletype = SCALE_FILL; }},
        {nullptr, "emulatedgfx=ega", true,
         [](Settings& s) {
             // Two flags hold the three choices: vga is true/false, ega is false/true and egacga
             // is false/false. Both have to be set for each choice, or the one made before would
             // show through.
             s.emulatedgfx_vga = false;
             s.emulatedgfx_ega = true;
         }},
        {"emulatedgfx=ega", "emulatedgfx=egacga", true, [](Settings& s) { s.emulatedgfx_ega = false; }},
        {"emulatedgfx=ega", "emulatedgfx=vga", true,
         [](Settings& s) {
             // Starting from ega, this shows that choosing vga also clears the ega flag, so the
             // two are not left true together.
             s.emulatedgfx_vga = true;
             s.emulatedgfx_ega = false;
         }},
        {nullptr, "emulatedgfx=cga", false, none},
        {nullptr, "compat_lastinput=true", true, [](Settings& s) { s.compat_initialemuinput = INPUT_LAST; }},
        {"compat_initialemuinput=mouse", "compat_lastinput=false", true,
         [](Settings& s) { s.compat_initialemuinput = INPUT_KEYBOARD; }},
        {nullptr, "compat_lastinput=yes", false, none},
        {nullptr, "compat_initialemuinput=joy2", true,
         [](Settings& s) { s.compat_initialemuinput = INPUT_JOY2; }},
        {nullptr, "compat_demomode=true", true, [](Settings& s) { s.compat_demomode = true; }},
        {nullptr, "vanillaargument_k=true", true, [](Settings& s) { s.vanillaargument_k = true; }},
        {nullptr, "disablesndsystem=true", true, [](Settings& s) { s.disablesndsystem = true; }},
        {nullptr, "alwayshidecursor=true", true, [](Settings& s) { s.alwayshidecursor = true; }},
        {nullptr, "", false, none},
        {nullptr, "# fullscreen=false", false, none},
        {nullptr, "nosuchkey=1", false, none},
        {nullptr, "=true", false, none},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string("prior: ") + (c.prior ? c.prior : "-") + ", line: " + c.line);
        // Each case starts from the defaults, so the order of the table has no influence on the
        // results.
        set_default_settings();
        // The prior line gives the field a value other than its default. Without scalefactor=5
        // first, scalefactor=abc storing 0 could not be told from a line that changed nothing, as
        // 0 is the default.
        if (c.prior) {
            ASSERT_TRUE(parse_setting(c.prior));
        }
        // The copy is taken after the prior line and before the tested one. Taken later, it would
        // already contain the effect being checked.
        Settings expected = settings;
        c.expect(expected);
        EXPECT_EQ(parse_setting(c.line), c.recognised);
        EXPECT_TRUE(same(settings, expected));
    }
}

// Fixture for tests that read or write the settings file, which is opened by relative path and so
// lands in the scratch directory.
class SettingsFile : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        reset();
    }
    // The reverse of SetUp: the shared state is cleared while the scratch directory is still
    // current, and then the directory is left and removed.
    void TearDown() override {
        reset();
        ScratchDir::TearDown();
    }
    // Startup choices, display parameters and host hooks are global like the settings, and
    // configure or host_quit uses them, so they are reset together.
    static void reset() {
        settings_reset();
        display_reset();
        startup_reset();
        host_hooks_reset(); // no game's before-quit step from an earlier test
    }
    // The program's start-up configuration with the given arguments after the program name.
    bool configure(std::vector<std::string> args) {
        // The array holds pointers into args, which is taken by value and so stays alive and
        // writable until the call returns. The array has no closing null pointer; the count alone
        // marks its end.
        std::vector<char*> argv;
        static char name[] = "brambleby-lumo";
        argv.push_back(name);
        // The loop variable has to be a reference: the address of a copy's text would be dangling
        // by the time the arguments are parsed.
        for (std::string& a : args)
            argv.push_back(a.data());
        // This call starts from the defaults, reads the settings file, applies the arguments over
        // it and then derives the display parameters. A refused argument gives false and leaves
        // out the last step.
        return parse_command_line(static_cast<int>(argv.size()), argv.data());
    }
};

TEST_F(SettingsFile, MissingFileLeavesTheDefaults) {
    ASSERT_TRUE(configure({}));
    EXPECT_TRUE(same(settings, defaults()));
}

// A file that exists but cannot be read is named and kept: nothing replaces it at exit.
TEST_F(SettingsFile, AnUnreadableFileIsReportedAndNotReplacedAtExit) {
    // The reason is the C library's error text for the failed read, expected word for word inside
    // the warning.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
        bool as_root; // the case can be made while running as root
    } cases[] = {
        {"a directory of that name", [] { ASSERT_EQ(mkdir(settings_file_name, 0700), 0); }, "Is a directory",
         true},
        {"a symbolic link to itself", [] { ASSERT_EQ(symlink(settings_file_name, settings_file_name), 0); },
         "Too many levels of symbolic links", true},
        {"no permission to read",
         [] {
             // Mode 0200 forbids reading but still allows writing, so if the file survives the
             // exit it is because the program held back, not because the system stopped it.
             write_file(settings_file_name, "fullscreen=false\n");
             ASSERT_EQ(chmod(settings_file_name, 0200), 0);
         },
         "Permission denied", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.as_root && geteuid() == 0) continue; // root reads any file
        // Clears what the case before left behind. A symbolic link is removed itself and not
        // followed, which matters for the one that points to itself.
        std::filesystem::remove_all(settings_file_name);
        c.make();
        struct stat before;
        // lstat looks at the name itself; stat would fail on the link that leads back to itself.
        ASSERT_EQ(lstat(settings_file_name, &before), 0);
        testing::internal::CaptureStderr();
        // The argument makes the settings differ from the defaults, so there is something to save
        // at exit, and it shows that an unreadable file does not keep the command line from being
        // applied.
        ASSERT_TRUE(configure({"-vsync=false"}));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Warning: Couldn't read the settings file ") + settings_file_name + ": " +
                      c.reason + "; it will be left as it is.\n");
        Settings expected = defaults();
        expected.vsync = false;
        EXPECT_TRUE(same(settings, expected));
        // host_quit ends the process, so the check runs it in a child. The child shares the
        // working directory, and whatever it did to the file can be seen here afterwards.
        EXPECT_EXIT(host_quit(0, true), testing::ExitedWithCode(0), "");
        struct stat after;
        ASSERT_EQ(lstat(settings_file_name, &after), 0);
        // An unchanged inode number shows that the entry was not swapped for a new file of the
        // same name, which a comparison of mode and size alone could miss.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(listing(), std::vector<std::string>{settings_file_name});
    }
    // Once the file can be read again (here: it is gone), the settings are written as before.
    std::filesystem::remove_all(settings_file_name);
    // The earlier exits happened in children, so this process still carries the state of its last
    // failed read. Loading again must drop it, along with vsync=false from that run, or the saved
    // text would not equal default_file.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(configure({}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    save_settings();
    EXPECT_EQ(read_file(settings_file_name), default_file);
}

// A file with a single setting is completed when saved: the value read is kept and the other
// nineteen keys are written with their defaults.
TEST_F(SettingsFile, OneLineInTwentyKeysOut) {
    write_file(settings_file_name, "emulatedgfx=ega\n");
    ASSERT_TRUE(configure({}));
    save_settings();
    EXPECT_EQ(read_file(settings_file_name), default_file_with("emulatedgfx", "emulatedgfx=ega"));
}

// A number outside the range of int is a bad value: the line is skipped, and what the file had
// before it is saved, never a wrapped number.
TEST_F(SettingsFile, AnOutOfRangeNumberIsSkippedNotWrapped) {
    // In the second line only the width is out of range, yet the whole pair is dropped. The height
    // of -1 must not be stored beside the earlier width of 800.
    write_file(settings_file_name, "fullres=800x600\nfullres=-99999999999x-1\n");
    ASSERT_TRUE(configure({}));
    save_settings();
    EXPECT_EQ(read_file(settings_file_name), default_file_with("fullres", "fullres=800x600"));
}

TEST_F(SettingsFile, LegacyLastInputIsReadButNeverWritten) {
    write_file(settings_file_name, "compat_lastinput=true\n");
    ASSERT_TRUE(configure({}));
    save_settings();
    std::string saved = read_file(settings_file_name);
    // The old key is turned into a value of compat_initialemuinput when read, so it is saved under
    // that name, as last.
    EXPECT_EQ(saved, default_file_with("compat_initialemuinput", "compat_initialemuinput=last"));
    EXPECT_EQ(saved.find("compat_lastinput"), std::string::npos);
}

TEST_F(SettingsFile, SkipsJunkAndReadsEveryValidLine) {
    write_file(settings_file_name, "# a comment\n"
                                   "\n"
                                   "fullscreen=TRUE\n"
                                   "nosuchkey=3\n"
                                   "windowres=1024x768\n"
                                   "output=OpenGL\n"
                                   "output=overlay\n"
                                   "audiorate=11025"); // the last line has no line break
    ASSERT_TRUE(configure({}));
    Settings expected = defaults();
    // Three of the eight lines count. The refused output=OpenGL does not stop the valid output
    // line after it from being used.
    expected.windowres = {1024, 768};
    expected.output = OUTPUT_OVERLAY;
    expected.audiorate = 11025;
    EXPECT_TRUE(same(settings, expected));
}

TEST_F(SettingsFile, LongLinesAreReadInPiecesOf159) {
    // The second piece of the first line is a setting of its own; the key of the second line is
    // cut at the piece boundary and so is not recognised.
    write_file(settings_file_name,
               std::string(159, 'x') + "fullscreen=false\n" + std::string(150, 'y') + "vsync=false\n");
    ASSERT_TRUE(configure({}));
    Settings expected = defaults();
    expected.fullscreen = false;
    EXPECT_TRUE(same(settings, expected));
}

TEST_F(SettingsFile, EverySettingSurvivesASaveAndALoad) {
    ASSERT_TRUE(configure({}));
    // Each key appears once, in the order of the saved file and with a value other than its
    // default. A setting lost on the way out or back would return as its default and be noticed.
    const char* lines[] = {"fullscreen=false",     "fullres=1280x720",      "windowres=640x480",
                           "output=surface",       "glversion=1.1",         "vsync=false",
                           "bilinear=false",       "scaletype=fill",        "scalefactor=4",
                           "offscreen=false",      "gpupalcycling=false",   "forcecutfullscreen=true",
                           "emulatedgfx=egacga",   "autolock=false",        "alwayshidecursor=true",
                           "audiorate=22050",      "disablesndsystem=true", "compat_initialemuinput=joy1",
                           "compat_demomode=true", "vanillaargument_k=true"};
    std::string expected_file;
    for (const char* l : lines) {
        ASSERT_TRUE(parse_setting(l)) << l;
        expected_file += std::string(l) + "\n";
    }
    Settings saved = settings;
    save_settings();
    EXPECT_EQ(read_file(settings_file_name), expected_file);
    // Loading begins from the defaults, so the values compared next have come from the file and
    // are not left over from the lines parsed above.
    ASSERT_TRUE(configure({}));
    EXPECT_TRUE(same(settings, saved));
}

TEST_F(SettingsFile, OutOfRangeEnumerationsWriteTheFirstName) {
    set_default_settings();
    // These values are stored directly because the parser would not produce them. The writer must
    // fall back to the first name of the list, not to the default: output gives surface, although
    // its default is opengl.
    settings.output = -1;
    settings.scaletype = 7;
    settings.compat_initialemuinput = 99;
    save_settings();
    std::string saved = read_file(settings_file_name);
    // The line breaks on both sides make the search match a whole line, not part of a longer one.
    EXPECT_NE(saved.find("\noutput=surface\n"), std::string::npos);
    EXPECT_NE(saved.find("\nscaletype=aspect\n"), std::string::npos);
    EXPECT_NE(saved.find("\ncompat_initialemuinput=keyboard\n"), std::string::npos);
}

TEST_F(SettingsFile, CommandLineOverridesTheFileAndIsSavedAtShutdown) {
    write_file(settings_file_name, "scalefactor=2\nfullscreen=true\n");
    ASSERT_TRUE(configure({"-scalefactor=3", "-fullscreen=false"}));
    EXPECT_EQ(settings.scalefactor, 3);
    // Runs in a child that writes the file on its way out, so the result is read from disk; the
    // settings in this process would prove nothing about the save.
    EXPECT_EXIT(host_quit(0, true), testing::ExitedWithCode(0), "");
    std::string saved = read_file(settings_file_name);
    EXPECT_NE(saved.find("\nscalefactor=3\n"), std::string::npos);
    // rfind with position 0 can match only at the very start. fullscreen is the first line of the
    // file, so the search with a leading line break used above would not find it.
    EXPECT_EQ(saved.rfind("fullscreen=false\n", 0), 0u);
}

// Arguments and the startup record they should lead to. The chosen column tells -startlumo1 from
// no choice at all, as both give EPISODE_1.
struct ArgCase {
    std::vector<std::string> args;
    bool accepted;
    int episode;
    bool chosen;
    bool directly;
    bool launcher_full;
};

TEST_F(SettingsFile, CommandLineSwitches) {
    // When switches of one kind are repeated the last one wins: -startlumo3 -startlumo1 gives
    // EPISODE_1, and -showlauncher after -showfulllauncher takes the full screen back. Either
    // launcher switch turns the direct start off, even when an episode is chosen as well.
    const std::vector<ArgCase> cases = {
        {{}, true, EPISODE_1, false, true, false},
        {{"-startlumo2"}, true, EPISODE_2, true, true, false},
        {{"-startlumo3", "-startlumo1"}, true, EPISODE_1, true, true, false},
        {{"-showlauncher", "-startlumo2"}, true, EPISODE_2, true, false, false},
        {{"-showfulllauncher"}, true, EPISODE_1, false, false, true},
        {{"-showfulllauncher", "-showlauncher"}, true, EPISODE_1, false, false, false},
        {{"-startlumo3", "-vsync=false"}, true, EPISODE_3, true, true, false},
    };
    for (const ArgCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // SetUp runs once for the whole table, so each row needs its own reset to be free of the
        // episode and launcher choices of the row before.
        startup_reset();
        EXPECT_EQ(configure(c.args), c.accepted);
        EXPECT_EQ(startup.episode, c.episode);
        EXPECT_EQ(startup.episode_chosen, c.chosen);
        EXPECT_EQ(startup.start_directly, c.directly);
        EXPECT_EQ(startup.launcher_fullscreen, c.launcher_full);
    }
}

TEST_F(SettingsFile, RejectedArguments) {
    // The command line is stricter than the file: a bad key or value that would merely be skipped
    // there makes the parse fail here, even after a valid switch such as -startlumo1.
    const std::vector<std::vector<std::string>> cases = {
        {"fullscreen=true"},
        {"-nosuchkey=1"},
        {"-startlumo4"},
        {"-startlumo1x"},
        {"-"},
        {""},
        {"--vsync=false"},
        {"-startlumo1", "-output=OpenGL"},
        {"-fullres=-99999999999x-1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_FALSE(configure(args));
    }
}

TEST_F(SettingsFile, ARejectedArgumentStopsTheParse) {
    display.refresh_mhz = -1; // marks that derive_display_params has not run
    EXPECT_FALSE(configure({"-emulatedgfx=ega", "bogus", "-emulatedgfx=egacga", "-startlumo2"}));
    // The arguments are applied one by one and not undone. The ega before the bad one stays in
    // force, while the egacga and the episode after it are not reached.
    EXPECT_TRUE(settings.emulatedgfx_ega);
    EXPECT_FALSE(startup.episode_chosen);
    EXPECT_EQ(display.refresh_mhz, -1);
    EXPECT_TRUE(listing().empty()); // nothing was written
}

TEST_F(SettingsFile, TheDisplayParametersFollowTheCommandLine) {
    write_file(settings_file_name, "emulatedgfx=vga\n");
    // File and argument disagree on purpose. The ega refresh value and font below appear only if
    // the parameters are derived after the arguments have been applied.
    ASSERT_TRUE(configure({"-emulatedgfx=ega"}));
    EXPECT_EQ(display.refresh_mhz, 59920);
    EXPECT_EQ(display.font, font_ega_expanded());
}

struct ParamCase {
    const char* gfx;
    DisplayParams p; // font checked separately
};

TEST(DisplayParams, ThreeColumns) {
    // The initialisers are positional, so their order must follow the members of DisplayParams. In
    // each row the text area is 80 by 25 cells: 720 / 9 and 400 / 16 for vga, 640 / 8 and 350 / 14
    // for ega, 640 / 8 and 200 / 8 for egacga.
    const ParamCase cases[] = {
        {"vga", {70086, 8, 8, 7, 7, 2, 720, 400, 8, 8, 7, 7, 9, 16, nullptr, 8, 16, true}},
        {"ega", {59920, 16, 40, 22, 24, 1, 640, 350, 48, 24, 4, 0, 8, 14, nullptr, 8, 16, false}},
        {"egacga", {59920, 16, 40, 22, 24, 1, 640, 200, 24, 96, 22, 24, 8, 8, nullptr, 8, 16, false}},
    };
    // Goes by the same index as the cases, so the two lists must be kept in the same order. The
    // null font in the rows above is not compared.
    const uint8_t* fonts[] = {font_vga_expanded(), font_ega_expanded(), font_cga_expanded()};
    for (int i = 0; i < 3; i++) {
        const ParamCase& c = cases[i];
        SCOPED_TRACE(c.gfx);
        // The test has no fixture, so each round sets its own starting state.
        set_default_settings();
        ASSERT_TRUE(parse_setting((std::string("emulatedgfx=") + c.gfx).c_str()));
        derive_display_params();
        const DisplayParams& d = display;
        const DisplayParams& e = c.p;
        EXPECT_EQ(d.refresh_mhz, e.refresh_mhz);
        EXPECT_EQ(d.gfx_border_left, e.gfx_border_left);
        EXPECT_EQ(d.gfx_border_right, e.gfx_border_right);
        EXPECT_EQ(d.gfx_border_top, e.gfx_border_top);
        EXPECT_EQ(d.gfx_border_bottom, e.gfx_border_bottom);
        EXPECT_EQ(d.lines_per_row, e.lines_per_row);
        EXPECT_EQ(d.text_width, e.text_width);
        EXPECT_EQ(d.text_height, e.text_height);
        EXPECT_EQ(d.text_border_left, e.text_border_left);
        EXPECT_EQ(d.text_border_right, e.text_border_right);
        EXPECT_EQ(d.text_border_top, e.text_border_top);
        EXPECT_EQ(d.text_border_bottom, e.text_border_bottom);
        EXPECT_EQ(d.cell_width, e.cell_width);
        EXPECT_EQ(d.cell_height, e.cell_height);
        EXPECT_EQ(d.cursor_blink_frames, e.cursor_blink_frames);
        EXPECT_EQ(d.char_blink_frames, e.char_blink_frames);
        EXPECT_EQ(d.vga, e.vga);
        EXPECT_EQ(d.font, fonts[i]);
    }
    // With no TearDown to do it, the test itself puts the global settings and display parameters
    // back for the tests that follow.
    settings_reset();
    display_reset();
}

// Rows of glyph "A" in each ROM font, one string of 0/1 per pixel row.
std::string glyph_rows(const uint8_t* font, int height, int glyph) {
    std::string s;
    for (int r = 0; r < height; r++) {
        // Glyphs lie one after another, each with height rows of eight bytes. For A (65) at height
        // 16, row 2 and x 3, the index is (65 * 16 + 2) * 8 + 3 = 8339, the single 1 in the third
        // line of a_16.
        for (int x = 0; x < 8; x++)
            s += char('0' + font[(glyph * height + r) * 8 + x]);
        s += '\n';
    }
    return s;
}

TEST(Fonts, ExpandedToOneBytePerPixelLeftmostFirst) {
    const std::string a_16 = "00000000\n00000000\n00010000\n00111000\n01101100\n11000110\n11000110\n"
                             "11111110\n11000110\n11000110\n11000110\n11000110\n00000000\n00000000\n"
                             "00000000\n00000000\n";
    const std::string a_14 = "00000000\n00000000\n00010000\n00111000\n01101100\n11000110\n11000110\n"
                             "11111110\n11000110\n11000110\n11000110\n00000000\n00000000\n00000000\n";
    const std::string a_8 =
        "00110000\n01111000\n11001100\n11001100\n11111100\n11001100\n11001100\n00000000\n";
    // The height passed must be that of the font, since it also sets the distance between glyphs;
    // a wrong one would read a different character. The vga glyphs are eight pixels wide too,
    // although their text cell is nine.
    EXPECT_EQ(glyph_rows(font_vga_expanded(), 16, 'A'), a_16);
    EXPECT_EQ(glyph_rows(font_ega_expanded(), 14, 'A'), a_14);
    EXPECT_EQ(glyph_rows(font_cga_expanded(), 8, 'A'), a_8);
    // Every expanded pixel is 0 or 1.
    int ones = 0;
    // Covers 256 glyphs of 16 rows by 8 pixels, 32768 bytes. A pixel stored as a bare bit mask,
    // such as 128, would fail here, and the assertion stops at the first one instead of reporting
    // thousands.
    for (int i = 0; i < 256 * 16 * 8; i++) {
        ASSERT_LE(font_vga_expanded()[i], 1);
        ones += font_vga_expanded()[i];
    }
    // An array of zeros would pass the range check above, so at least one pixel has to be set.
    EXPECT_GT(ones, 0);
}

} // namespace

// Reading and writing the mapper file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "mapper/input_fixture.h"
#include "mapper/mapper.h"
#include "support/no_file_override.h"

namespace {

// Checks the text format of the mapper file in both directions, along with what happens when the
// file is damaged, unreadable or cannot be written. A typical test writes text through load, which
// fills the global binding lists, or fills them itself and reads back what saved produced. Loading
// reports problems on stderr, so tests that care about a warning capture it around the call.
// Joystick lists have to be added before loading, because descriptions of absent inputs bind
// nothing.
class MapperFile : public InputFixture {
protected:
    bool load(const std::string& text) {
        write_file(mapper_file_name, text);
        return load_mapping();
    }
    // Besides returning the text this replaces the mapper file, so a plain load_mapping afterwards
    // reads what was just saved.
    std::string saved() {
        save_mapping();
        return read_file(mapper_file_name);
    }
    // Copies only the first count entries, as the rest of the array is not part of the list.
    static std::vector<Binding> bindings_of(const BindingList& list) {
        return std::vector<Binding>(list.bindings, list.bindings + list.count);
    }
};

// Tests compare the whole captured output with this, so a second warning or a changed word fails
// them.
const char* const bad_format = "Warning: Mapper file is not properly formatted; Reverting to defaults.\n";
// The warning of a file that binds only key_a, key_b and key_c (of the defaults' events).
const char* const three_keys_only = "Warning: Mapper file leaves 111 events without a binding: key_esc, "
                                    "key_f1, key_f2, key_f3, key_f4, ...\n";

TEST_F(MapperFile, LinesBindTheirEventToEachQuotedHostInput) {
    int a = key_event("key_a"), f1 = key_event("key_f1"), b = key_event("key_b");
    // Each expected binding is kind, value, modifiers, and kind 1 is a key. The last case shows
    // that file order is kept only within two groups: the file gives a, b with mod2, f1 for key
    // 97, and the list becomes b, a, f1, because entries with modifiers go ahead of those without.
    struct Case {
        const char* what;
        const char* text;
        std::vector<Binding> key97, key98;
    } cases[] = {
        {"modifiers per description", "key_a \"key 97\" \"key 98 mod1\"\n", {{1, a, 0}}, {{1, a, MOD_1}}},
        {"several modifiers in any order", "key_a \"key 98 mod3 mod1\"\n", {}, {{1, a, MOD_1 | MOD_3}}},
        {"name must end at the first blank", "key_f1x \"key 97\"\nkey_f1  \"key 98\"\n", {}, {{1, f1, 0}}},
        {"comment lines match no event", "# key_a \"key 97\"\nkey_b \"key 98\"\n", {}, {{1, b, 0}}},
        {"a description binds wherever it stands in the line",
         "key_b mouse and so on \"key 97\"\n",
         {{1, b, 0}},
         {}},
        {"a line without a blank binds nothing", "key_a\"key 97\"\nkey_b \"key 98\"\n", {}, {{1, b, 0}}},
        {"CRLF line ends", "key_a \"key 97\"\r\nkey_b \"key 98\"\r\n", {{1, a, 0}}, {{1, b, 0}}},
        {"with modifiers before without, each in file order",
         "key_a \"key 97\"\nkey_b \"key 97 mod2\"\nkey_f1 \"key 97\"\n",
         {{1, b, MOD_2}, {1, a, 0}, {1, f1, 0}},
         {}},
    };
    for (const Case& c : cases) {
        // The cases reuse the same two lists, so each starts from empty ones and a wrong result
        // cannot come from the case before.
        clear_binding_lists();
        ::testing::internal::CaptureStderr(); // the warning about the events left without a binding
        EXPECT_TRUE(load(c.text)) << c.what;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bindings_of(mapper.key_lists[97]), c.key97) << c.what;
        EXPECT_EQ(bindings_of(mapper.key_lists[98]), c.key98) << c.what;
    }
}

TEST_F(MapperFile, MouseAndJoystickDescriptionsReachTheirLists) {
    // Six buttons, two axes and one hat, then two buttons and three axes. Button 7 of stick_1 and
    // the whole of stick_4 are thus out of range in the text below.
    add_joystick_lists(6, 2, 1);
    add_joystick_lists(2, 3, 0);
    // Axis descriptions give the axis number and then 0 for negative or 1 for positive. Hat
    // descriptions give the hat number and then SDL's direction bit: 1 up, 2 right, 4 down, 8
    // left. The event on the left and the host input in quotes are independent, so jaxis_1_0- can
    // sit on axis 2 of another stick.
    ASSERT_TRUE(load("mbutton_left \"mouse button 2\"\n"
                     "maxis_vert- \"mouse axis 1 0\"\n"
                     "maxis_horiz+ \"mouse axis 0 1\"\n"
                     "jbutton_0_2 \"stick_0 button 5\"\n"
                     "jaxis_0_1+ \"stick_1 axis 2 1\"\n"
                     "jaxis_1_0- \"stick_1 axis 2 0\"\n"
                     "hand_fullscr \"stick_0 hat 0 8 mod2\"\n"
                     "mod_3 \"stick_0 hat 0 1\"\n"
                     "mod_1 \"stick_1 button 7\" \"stick_4 button 0\"\n"));
    // The kinds run 2 mouse button, 3 mouse axis, 4 joystick button, 5 joystick axis, 6 host
    // action and 7 modifier. The value is the emulated event's: mbutton_left gives 1 although it
    // is bound to host button 2.
    EXPECT_EQ(bindings_of(mapper.mouse_button_lists[2]), (std::vector<Binding>{{2, 1, 0}}));
    EXPECT_EQ(bindings_of(mapper.mouse_axis_lists[MOUSE_UP]), (std::vector<Binding>{{3, -2, 0}}));
    EXPECT_EQ(bindings_of(mapper.mouse_axis_lists[MOUSE_RIGHT]), (std::vector<Binding>{{3, 1, 0}}));
    EXPECT_EQ(bindings_of(mapper.joystick_lists[0].button_lists[5]), (std::vector<Binding>{{4, 4, 0}}));
    // Axis 2 owns lists 4 and 5, positive first. The values come from the event names: jaxis_0_1+
    // is 2 and jaxis_1_0- is -3.
    EXPECT_EQ(bindings_of(mapper.joystick_lists[1].axis_lists[4]), (std::vector<Binding>{{5, 2, 0}}));
    EXPECT_EQ(bindings_of(mapper.joystick_lists[1].axis_lists[5]), (std::vector<Binding>{{5, -3, 0}}));
    EXPECT_EQ(bindings_of(mapper.joystick_lists[0].hat_lists[HAT_LEFT]),
              (std::vector<Binding>{{6, 3, MOD_2}}));
    EXPECT_EQ(bindings_of(mapper.joystick_lists[0].hat_lists[HAT_UP]), (std::vector<Binding>{{7, 4, 0}}));
    // Inputs of joysticks that are not there bind nothing.
    for (const BindingList& l : mapper.joystick_lists[1].button_lists)
        EXPECT_EQ(l.count, 0);
}

TEST_F(MapperFile, LoadingEmptiesTheListsFirst) {
    // Fills the lists first, so that the zero counts below can only come from the load.
    default_mapping();
    ASSERT_TRUE(load("key_b \"key 97\"\n"));
    EXPECT_EQ(mapper.key_lists[13].count, 0);
    EXPECT_EQ(mapper.mouse_button_lists[0].count, 0);
    EXPECT_EQ(mapper.key_lists[97].count, 1);
}

TEST_F(MapperFile, MalformedFilesAreRejectedWithAWarning) {
    // The first two fail on the number of quotes alone, wherever these stand. The others have
    // balanced quotes and fail on the words after the key number, which have to be known
    // modifiers, each after exactly one blank. The last one shows that a good line does not save
    // the file: one bad description rejects it all.
    const char* cases[] = {
        "key_a \"key 97\n",            // odd number of quotes
        "# a lone \" in a comment\n",  // quotes are counted in the whole file
        "key_a \"key 97 mod4\"\n",     // unknown modifier
        "key_a \"key 97 mod1 \"\n",    // trailing blank
        "key_a \"key 97  mod1\"\n",    // two blanks
        "key_a \"key 97 mod1mod2\"\n", // no blank between words
        "key_a \"key 97 \"\n",         // an empty word
        "key_a \"key 98\"\nkey_b \"key 97 shift\"\n",
    };
    for (const char* text : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(load(text)) << text;
        // Only the format warning may appear; a rejected file gets no second warning about events
        // without a binding.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), bad_format) << text;
    }
}

TEST_F(MapperFile, ModifierWordsOnLinesWithoutAnEventAreNotChecked) {
    ::testing::internal::CaptureStderr();
    // The first line does not name an event, so its description is never matched and the bad word
    // in it does no harm. Its quotes still count towards the even total.
    EXPECT_TRUE(load("# \"key 97 anything\"\nkey_a \"key 98\"\n"));
    // With no joystick the defaults bind 114 events: 102 keys, 3 mouse buttons, 4 mouse
    // directions, 3 host actions, and mod_1 and mod_2. One is bound here, so 113 remain. The
    // warning spells out the first five and then stops.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: Mapper file leaves 113 events without a binding: key_esc, key_f1, key_f2, key_f3, "
              "key_f4, ...\n");
    EXPECT_EQ(mapper.key_lists[98].count, 1);
}

TEST_F(MapperFile, MissingFileFailsSilently) {
    ::testing::internal::CaptureStderr();
    // The scratch folder is empty, so there is no file. That is the normal state of a first start:
    // the result is false, but there is nothing to warn about.
    EXPECT_FALSE(load_mapping());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A file that is there but cannot be read counts as a malformed one, not as an empty mapping,
// and the warning says why it could not be read.
TEST_F(MapperFile, UnreadableFileIsRejectedWithItsReason) {
    // Each maker leaves something under the file's name that exists and yet cannot be read. The
    // reasons are the C library's messages for the error of each case.
    struct Case {
        const char* what;
        void (*make)();
        const char* reason;
    } cases[] = {
        {"a directory of that name", [] { ASSERT_EQ(mkdir(mapper_file_name, 0700), 0); }, "Is a directory"},
        {"a symbolic link to itself", [] { ASSERT_EQ(symlink(mapper_file_name, mapper_file_name), 0); },
         "Too many levels of symbolic links"},
        {"no permission to read",
         [] {
             // The file is valid and written before its read permission is taken away, so only the
             // permission can be what makes the load fail.
             write_file(mapper_file_name, "key_a \"key 97\"\n");
             ASSERT_EQ(chmod(mapper_file_name, 0200), 0);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)system((std::string("rm -rf ") + mapper_file_name).c_str());
        // An assertion that fails inside the maker leaves only the lambda, so the load below would
        // still run.
        c.make();
        WITHOUT_FILE_OVERRIDE(no_override); // root reads any file otherwise
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(load_mapping());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("Warning: Mapper file brambleby-lumo-mapper-sdl1_2.map cannot be read (") +
                      c.reason + "); Reverting to defaults.\n");
    }
}

// A file that binds nothing would leave no way to play or to leave the program: it is malformed.
// One that binds some of the events is kept as written, with one warning naming the first of
// those left without a binding (of the events the defaults bind).
TEST_F(MapperFile, FilesThatBindNothingAreMalformedAndGapsAreTold) {
    default_mapping();
    // Saved without joysticks, so the joystick events and mod_3 stand there with no description.
    // Loading it still gives no warning, as the defaults bind none of these either.
    const std::string complete = saved();
    // Cuts the matching line down to its event name and keeps all others, so exactly one event
    // loses its bindings. rfind from position 0 is a prefix test, and the blank at the end of the
    // argument keeps a longer name with the same beginning from matching.
    auto without = [&](const char* line_start) {
        std::string text;
        for (const std::string& l : lines_of(complete))
            text += (l.rfind(line_start, 0) == 0 ? std::string(line_start) : l) + "\n";
        return text;
    };
    // Covers both sides of the limit: no binding at all is a rejected file, while a single one is
    // enough to keep it. Note the singular "1 event" when just one is left out.
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        std::string log;
    } const cases[] = {
        {"an empty file", "", false, bad_format},
        {"only comments and blank lines", "# my keys\n\n# none yet\n", false, bad_format},
        {"no line names an event", "keya \"key 97\"\nkey_a\"key 98\"\n", false, bad_format},
        {"event lines without a binding", "key_a\nkey_b \n", false, bad_format},
        {"the saved defaults", complete, true, ""},
        {"one event left out", without("key_f5 "), true,
         "Warning: Mapper file leaves 1 event without a binding: key_f5\n"},
        {"the shutdown action left out", without("hand_shutdown "), true,
         "Warning: Mapper file leaves 1 event without a binding: hand_shutdown\n"},
        {"three keys only", "key_a \"key 97\"\nkey_b \"key 98\"\nkey_c \"key 99\"\n", true, three_keys_only},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes each case start with empty lists, so bindings of the previous file cannot hide a
        // gap.
        clear_binding_lists();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(load(c.text), c.loads);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.log);
    }
    // What mapper_start does with a file that binds nothing: the defaults, so Ctrl+F9 works.
    write_file(mapper_file_name, "");
    ::testing::internal::CaptureStderr();
    mapper_start();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), bad_format);
    // F9 holds its own key event first and the shutdown action second, the latter only with MOD_1,
    // which the defaults put on both Ctrl keys.
    ASSERT_EQ(mapper.key_lists[SDLK_F9].count, 2);
    EXPECT_EQ(mapper.key_lists[SDLK_F9].bindings[1], (Binding{BIND_HOST_ACTION, ACTION_SHUTDOWN, MOD_1}));
}

TEST_F(MapperFile, AtMost124BindingsPerHostInput) {
    std::string text = "key_a";
    // 126 plain descriptions and the one with mod1 added below make 127 for key 97. The limit is
    // 124, so three are dropped.
    for (int i = 0; i < 126; ++i)
        text += " \"key 97\"";
    text += "\nkey_b \"key 97 mod1\"\nkey_c \"key 98\"\n";
    ::testing::internal::CaptureStderr();
    // Too many entries do not make the file malformed: the load succeeds, and key_c on the last
    // line is still bound.
    EXPECT_TRUE(load(text));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mapper.key_lists[97].count, MAX_BINDINGS);
    // The binding with a modifier is found first, so it is kept; three bare ones are dropped.
    EXPECT_EQ(mapper.key_lists[97].bindings[0], (Binding{1, key_event("key_b"), MOD_1}));
    EXPECT_EQ(mapper.key_lists[98].count, 1);
    const std::string warning = "Warning: Mapper file has more than 124 entries for a single host device.\n"
                                "Only 124 are loaded and the rest may be removed in the future.\n";
    // The warning comes once for every entry dropped, three times here, and the one about unbound
    // events follows after the whole file has been read.
    EXPECT_EQ(log, warning + warning + warning + three_keys_only);
}

// The file written right after the default mapping, for a joystick of 5 buttons, 2 axes and
// 2 hats.
TEST_F(MapperFile, SavedDefaultsFollowTheFileFormat) {
    // One button and one hat more than a plain game-port stick: button 4 starts over at the first
    // emulated button, and hat 1 goes to the second emulated joystick.
    add_joystick_lists(5, 2, 2);
    default_mapping();
    std::vector<std::string> lines = lines_of(saved());
    // One heading, 102 keys, 3 mouse buttons, 4 mouse directions, 3 lines of notes, 4 joystick
    // buttons, 8 axis directions, 3 host actions and 3 modifiers make 131.
    ASSERT_EQ(lines.size(), 131u);
    // The index is the line number from 0, so the heading shifts each key event to its table index
    // plus one. Events with several host inputs list them all on one line, and mod_3, which has
    // none, still gets its line.
    const std::pair<int, const char*> expected[] = {
        {0, "# Generated by Brambleby Lumo, using SDL 1.2 keysyms for the key numbers."},
        {1, "key_esc \"key 27\""},
        {2, "key_f1 \"key 282\""},
        {10, "key_f9 \"key 290\""},
        {14, "key_grave \"key 96\""},
        {24, "key_0 \"key 48\""},
        {27, "key_bspace \"key 8\""},
        {41, "key_enter \"key 13\""},
        {55, "key_lshift \"key 304\""},
        {56, "key_lessthan \"key 60\""},
        {68, "key_lctrl \"key 306\""},
        {69, "key_lalt \"key 308\""},
        {71, "key_ralt \"key 307\""},
        {72, "key_rctrl \"key 305\""},
        {73, "key_printscreen \"key 316\""},
        {75, "key_pause \"key 19\""},
        {79, "key_delete \"key 127\""},
        {100, "key_kp_enter \"key 271\""},
        {101, "key_kp_0 \"key 256\""},
        {102, "key_kp_period \"key 266\""},
        {103, "mbutton_left \"mouse button 0\""},
        {104, "mbutton_right \"mouse button 2\""},
        {105, "mbutton_middle \"mouse button 1\""},
        {106, "maxis_horiz- \"mouse axis 0 0\""},
        {107, "maxis_horiz+ \"mouse axis 0 1\""},
        {108, "maxis_vert- \"mouse axis 1 0\""},
        {109, "maxis_vert+ \"mouse axis 1 1\""},
        {110, "# NOTE: jbutton_1_0 is equivalent to jbutton_0_2."},
        {111, "# Similarly jbutton_1_1 is equivalent to jbutton_0_3."},
        {112, "# However, only ONE equivalent choice should be specified in each case."},
        {113, "jbutton_0_0 \"stick_0 button 0\" \"stick_0 button 4\""},
        {114, "jbutton_0_1 \"stick_0 button 1\""},
        {115, "jbutton_1_0 \"stick_0 button 2\""},
        {116, "jbutton_1_1 \"stick_0 button 3\""},
        {117, "jaxis_0_0- \"stick_0 axis 0 0\" \"stick_0 hat 0 8\""},
        {118, "jaxis_0_0+ \"stick_0 axis 0 1\" \"stick_0 hat 0 2\""},
        {119, "jaxis_0_1- \"stick_0 axis 1 0\" \"stick_0 hat 0 1\""},
        {120, "jaxis_0_1+ \"stick_0 axis 1 1\" \"stick_0 hat 0 4\""},
        {121, "jaxis_1_0- \"stick_0 hat 1 8\""},
        {122, "jaxis_1_0+ \"stick_0 hat 1 2\""},
        {123, "jaxis_1_1- \"stick_0 hat 1 1\""},
        {124, "jaxis_1_1+ \"stick_0 hat 1 4\""},
        {125, "hand_shutdown \"key 290 mod1\""},
        {126, "hand_capcursor \"key 291 mod1\""},
        {127, "hand_fullscr \"key 13 mod2\""},
        {128, "mod_1 \"key 305\" \"key 306\""},
        {129, "mod_2 \"key 307\" \"key 308\""},
        {130, "mod_3"},
    };
    for (const auto& [index, line] : expected)
        EXPECT_EQ(lines[index], line) << "line " << index;
    // Every key line names exactly its own default key.
    for (int i = 0; i < KEY_EVENT_COUNT; ++i)
        EXPECT_EQ(lines[1 + i],
                  std::string(event_table[i].name) + " \"key " + std::to_string(key_default_syms[i]) + "\"");
}

TEST_F(MapperFile, SaveWritesEveryBindingInHostOrderWithItsModifiers) {
    // The bindings below are added roughly from the last host input to the first, so the order in
    // the file cannot simply be the order of adding.
    add_joystick_lists(3, 2, 1);
    add_joystick_lists(1, 0, 0);
    int a = key_event("key_a");
    bind(mapper.joystick_lists[1].button_lists[0], BIND_KEY, a);
    bind(mapper.joystick_lists[0].hat_lists[HAT_DOWN], BIND_KEY, a);
    // Modifiers are a set of bits, so they are written in number order, mod1 before mod3, however
    // they were combined here.
    bind(mapper.joystick_lists[0].hat_lists[HAT_LEFT], BIND_KEY, a, MOD_3 | MOD_1);
    bind(mapper.joystick_lists[0].axis_lists[2], BIND_KEY, a); // axis 1 positive
    bind(mapper.joystick_lists[0].axis_lists[3], BIND_KEY, a); // axis 1 negative
    bind(mapper.joystick_lists[0].button_lists[2], BIND_KEY, a);
    bind(mapper.mouse_axis_lists[MOUSE_DOWN], BIND_KEY, a);
    bind(mapper.mouse_axis_lists[MOUSE_LEFT], BIND_KEY, a);
    bind(mapper.mouse_button_lists[1], BIND_KEY, a, MOD_2);
    bind(mapper.key_lists[300], BIND_KEY, a);
    // Two bindings of one event on the same key are both written, in list order, each with its own
    // modifiers.
    bind(mapper.key_lists[5], BIND_KEY, a, MOD_1 | MOD_2 | MOD_3);
    bind(mapper.key_lists[5], BIND_KEY, a);
    bind(mapper.key_lists[5], BIND_JOY_BUTTON, 4); // written under jbutton_1_0
    std::vector<std::string> lines = lines_of(saved());
    // Guards the fixed index 115 used below, which would otherwise read past the end if the file
    // came out short.
    ASSERT_GT(lines.size(), 115u);
    // Keys come first, then mouse buttons and mouse axes, then joystick 0 completely before
    // joystick 1. Within an axis the negative side is written first, although its list comes
    // second: "axis 1 0" is list 3 and "axis 1 1" is list 2.
    EXPECT_EQ(lines[1 + a], "key_a \"key 5 mod1 mod2 mod3\" \"key 5\" \"key 300\" \"mouse button 1 mod2\" "
                            "\"mouse axis 0 0\" \"mouse axis 1 1\" \"stick_0 button 2\" \"stick_0 axis 1 0\" "
                            "\"stick_0 axis 1 1\" \"stick_0 hat 0 8 mod1 mod3\" \"stick_0 hat 0 4\" "
                            "\"stick_1 button 0\"");
    EXPECT_EQ(lines[115], "jbutton_1_0 \"key 5\"");
    // An event with no binding is written as its bare name, without a blank after it.
    EXPECT_EQ(lines[1 + key_event("key_b")], "key_b");
}

// A hat's four directions: each description fills its own direction's list; they are read in
// the order of the hat bits 2, 4, 8, 1 and written in the order 8, 1, 2, 4.
TEST_F(MapperFile, HatDirectionsReachTheirListsInTheirOrder) {
    add_joystick_lists(0, 0, 2);
    const int r = key_event("key_r"), d = key_event("key_d"), l = key_event("key_l"), u = key_event("key_u");
    // The lines are in the order up, right, down, left, which is neither the read order nor the
    // write order, so a mix-up of either would show.
    ASSERT_TRUE(load("key_u \"stick_0 hat 0 1\"\nkey_r \"stick_0 hat 0 2\"\n"
                     "key_d \"stick_0 hat 0 4\"\nkey_l \"stick_0 hat 0 8\"\n"));
    const BindingList* hat = &mapper.joystick_lists[0].hat_lists[0];
    EXPECT_EQ(bindings_of(hat[HAT_RIGHT]), (std::vector<Binding>{{BIND_KEY, r, 0}}));
    EXPECT_EQ(bindings_of(hat[HAT_DOWN]), (std::vector<Binding>{{BIND_KEY, d, 0}}));
    EXPECT_EQ(bindings_of(hat[HAT_LEFT]), (std::vector<Binding>{{BIND_KEY, l, 0}}));
    EXPECT_EQ(bindings_of(hat[HAT_UP]), (std::vector<Binding>{{BIND_KEY, u, 0}}));

    // The read order shows in a load that fails part way: the directions read before the bad
    // description hold the file's binding, its own list is emptied, the later ones are untouched.
    const int a = key_event("key_a");
    // Two markers that cannot be confused: one can only come from the file, the other only from
    // the filling before the load.
    const Binding from_file{BIND_KEY, a, 0};
    const Binding untouched{BIND_MODIFIER, MOD_3, 0};
    // Bad bit 8 as an example: right and down are read before it and hold the file's binding, left
    // is emptied, and up keeps its old entry. A failed load thus leaves a mix of old and new, so
    // the caller has to set up the lists again, as mapper_start does with the defaults.
    struct Case {
        unsigned bad_bit;
        int read_before; // directions read before the bad one
    } cases[] = {{2, 0}, {4, 1}, {8, 2}, {1, 3}};
    // Runs parallel to the bits below: entry i of both means the same direction.
    const int read_order[] = {HAT_RIGHT, HAT_DOWN, HAT_LEFT, HAT_UP};
    const unsigned bits[] = {2, 4, 8, 1};
    for (const Case& c : cases) {
        clear_binding_lists();
        for (int i = 0; i < 4; ++i)
            bind(mapper.joystick_lists[0].hat_lists[i], untouched.kind, untouched.value);
        // All four directions are described in each case and just one carries the bad word, so
        // only its place in the read order changes the outcome.
        std::string text = "key_a";
        for (unsigned bit : bits)
            text += " \"stick_0 hat 0 " + std::to_string(bit) + (bit == c.bad_bit ? " bogus\"" : "\"");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(load(text + "\n")) << c.bad_bit;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), bad_format);
        // Before the bad one the file's binding is expected, at it nothing, after it the old
        // entry. The middle case is the empty vector that neither condition fills.
        for (int i = 0; i < 4; ++i) {
            const BindingList& list = mapper.joystick_lists[0].hat_lists[read_order[i]];
            std::vector<Binding> expected;
            if (i < c.read_before) expected = {from_file};
            if (i > c.read_before) expected = {untouched};
            EXPECT_EQ(bindings_of(list), expected) << "bad bit " << c.bad_bit << ", direction " << bits[i];
        }
    }

    // Written: one line names the directions of hat 0, then those of hat 1, each as 8, 1, 2, 4.
    clear_binding_lists();
    // Binds in exactly the reverse of the expected output, hat 1 before hat 0, so the result
    // depends on the write order alone. Each hat has four lists, hence 4 * h.
    for (int h = 1; h >= 0; --h)
        for (int direction : {HAT_DOWN, HAT_RIGHT, HAT_UP, HAT_LEFT})
            bind(mapper.joystick_lists[0].hat_lists[4 * h + direction], BIND_KEY, a);
    EXPECT_EQ(lines_of(saved())[1 + a],
              "key_a \"stick_0 hat 0 8\" \"stick_0 hat 0 1\" \"stick_0 hat 0 2\" \"stick_0 hat 0 4\" "
              "\"stick_0 hat 1 8\" \"stick_0 hat 1 1\" \"stick_0 hat 1 2\" \"stick_0 hat 1 4\"");
}

TEST_F(MapperFile, LoadSaveLoadKeepsTheMapping) {
    add_joystick_lists(4, 3, 1);
    default_mapping();
    std::string defaults = saved();
    // Reads the file that saved has just written, and the second save has to give the same text,
    // byte for byte.
    ASSERT_TRUE(load_mapping());
    EXPECT_EQ(saved(), defaults);

    // A hand-written file: bindings with and without modifiers, duplicates of the joystick-2
    // button names, comments and an unknown line.
    const std::string custom = "# my mapping\n"
                               "key_space \"key 32\" \"key 122 mod2\" \"stick_0 button 1\"\n"
                               "jbutton_0_2 \"stick_0 button 3 mod1\"\n"
                               "jaxis_1_1+ \"stick_0 axis 2 1\" \"mouse axis 1 1\"\n"
                               "hand_capcursor \"key 99 mod1 mod3\"\n"
                               "nonsense \"key 100\"\n";
    // The first save may reorder or rename what was written by hand. From then on the text has to
    // stay the same, which is why the comparison below is with first and not with custom.
    ASSERT_TRUE(load(custom));
    std::string first = saved();
    ASSERT_TRUE(load_mapping());
    EXPECT_EQ(saved(), first);
    std::vector<std::string> lines = lines_of(first);
    EXPECT_EQ(lines[1 + key_event("key_space")],
              "key_space \"key 32\" \"key 122 mod2\" \"stick_0 button 1\"");
    // The line was read as jbutton_0_2 and comes back as jbutton_1_0: both names mean value 4, and
    // only the second is written.
    EXPECT_EQ(lines[115], "jbutton_1_0 \"stick_0 button 3 mod1\"");
    // The mouse direction moves ahead of the stick, since host order and not the order in the file
    // decides.
    EXPECT_EQ(lines[124], "jaxis_1_1+ \"mouse axis 1 1\" \"stick_0 axis 2 1\"");
    EXPECT_EQ(lines[126], "hand_capcursor \"key 99 mod1 mod3\"");
    // A line that names no event is skipped on loading and so is lost with the next save.
    EXPECT_EQ(mapper.key_lists[100].count, 0);
}

// The names in the working directory.
std::vector<std::string> listing() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename());
    return names;
}

TEST_F(MapperFile, SaveReplacesTheFileWhole) {
    // Far longer than the new mapping, so writing over it without cutting it off would leave a
    // tail of x behind.
    write_file(mapper_file_name, std::string(100000, 'x'));
    default_mapping();
    std::string text = saved();
    EXPECT_EQ(text.find('x' + std::string(10, 'x')), std::string::npos);
    // The text "mod_3\n" is 6 characters long, so its last occurrence has to end exactly where the
    // file ends.
    EXPECT_EQ(text.rfind("mod_3\n"), text.size() - 6);
    EXPECT_EQ(listing(), std::vector<std::string>{mapper_file_name}); // no temporary left
}

TEST_F(MapperFile, SaveThatFailsLeavesTheOldFile) {
    write_file(mapper_file_name, "key_a \"key 98\"\n");
    // A file-size limit below the size of the new file makes the write fail part way, as a full
    // disk would.
    rlimit saved_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    rlimit small = saved_limit;
    // Lowers only the soft limit. The hard limit stays, which allows the old value to be put back
    // afterwards.
    small.rlim_cur = 64;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the saving code can handle.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    default_mapping();
    ::testing::internal::CaptureStderr();
    save_mapping();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Put back before the expectations, because the limit holds for the whole process and would
    // also cut off any report gtest writes to a file.
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(log, ""); // skipped silently
    // The old text survives only if the new one is completely written before it takes the name, so
    // the file must not be opened for writing in place.
    EXPECT_EQ(read_file(mapper_file_name), "key_a \"key 98\"\n");
    // The half-written copy has to be gone as well, leaving just the mapper file in the folder.
    EXPECT_EQ(listing(), std::vector<std::string>{mapper_file_name});
}

} // namespace

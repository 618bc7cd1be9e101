// The binding grid as data and its rules, and the event screen: adding, deleting, stepping
// through and setting the modifiers of bindings with events pushed through SDL on the virtual
// clock, the mapper file written after each change.
#include <map>
#include <set>

#include "cquarrions_gui/launcher_fixture.h"

namespace {

// An unknown name fails the test but still returns the first entry, so callers have a valid
// reference and run on to their own checks.
const EmulatedEvent& event_named(const std::string& name) {
    for (const EmulatedEvent& e : event_table)
        if (name == e.name) return e;
    ADD_FAILURE() << "no event " << name;
    return event_table[0];
}

// The grid cell of an event, and its page (1..6).
struct Placed {
    // A null cell with page 0 means that no page holds the event.
    GridCell* cell = nullptr;
    int page = 0;
};
// Searches by kind and value, not by name, so two names of the same event lead to the same cell.
// The cell arrays end with a null pointer.
Placed placed(const std::string& name) {
    const EmulatedEvent& e = event_named(name);
    for (int p = 0; p < GRID_PAGE_COUNT; ++p)
        for (GridCell* const* c = grid_pages[p].cells; *c; ++c)
            if ((*c)->kind == e.kind && (*c)->value == e.value) return {*c, p + 1};
    return {};
}
GridCell* cell(const std::string& name) { return placed(name).cell; }
// The event a cell stands for (its first name in the table).
std::string name_of(const GridCell* c) {
    // "-" stands for a missing link or no selection and "?" for a cell without an event, such as a
    // decoration. The tables below use "-" in the same way.
    if (!c) return "-";
    const EmulatedEvent* e = find_event(c->kind, c->value);
    return e ? e->name : "?";
}

// Runs the launcher with a presentation hook that plays the user while a capture is waiting. The
// capture blocks inside press(), so a test cannot push the input itself at that moment. It arms
// the hook first and then presses Return.
class MapperScreensTest : public LauncherFixture {
protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        launcher_start();
        show_menu(&launcher_settings_menu);
        // UINT32_MAX means that nothing is armed. The hook's state is static and outlives a test,
        // so it is reset here before the hook is installed.
        push_hook_at = UINT32_MAX;
        hook_event = SDL_Event{};
        timing.timing_present = present_and_push;
    }

    // The waits present through here; the host input "operated" by the user is pushed at the
    // first presentation from push_hook_at on.
    static void present_and_push() {
        present_frame();
        // The frame is presented before the input is pushed, so the wait has been drawn at least
        // once when the input arrives. Disarming afterwards makes it a single event, however many
        // frames follow.
        if (host_ticks() >= push_hook_at) {
            push(hook_event);
            push_hook_at = UINT32_MAX;
        }
    }
    // Only arms the hook and pushes nothing yet. The delay counts from this call on the virtual
    // clock, so the call belongs directly before the press that starts the capture. No release of
    // the key follows.
    static void operate_key_after(int sym, uint32_t ms) {
        hook_event = SDL_Event{};
        hook_event.type = SDL_KEYDOWN;
        hook_event.key.state = SDL_PRESSED;
        hook_event.key.keysym.sym = static_cast<SDLKey>(sym);
        push_hook_at = host_ticks() + ms;
    }
    // Takes SDL's button number, which starts at 1, while bindings count from 0: SDL_BUTTON_LEFT
    // ends up as mouse button 0.
    static void operate_button_after(int button, uint32_t ms) {
        hook_event = SDL_Event{};
        hook_event.type = SDL_MOUSEBUTTONDOWN;
        hook_event.button.button = static_cast<Uint8>(button);
        hook_event.button.state = SDL_PRESSED;
        push_hook_at = host_ticks() + ms;
    }

    // Settings > Input Mapper > Continue: the grid's first page.
    void open_grid() {
        // Works from any menu, since it first shows the settings menu. Two Downs reach the third
        // item, and its warning opens with Continue selected.
        show_menu(&launcher_settings_menu);
        press(SDLK_DOWN);
        press(SDLK_DOWN);
        press(SDLK_RETURN);
        ASSERT_EQ(current_title(), "Warning");
        ASSERT_EQ(selected_text(), "Continue");
        press(SDLK_RETURN);
        // A failed ASSERT leaves only this helper and not the test that called it, so the test
        // carries on after the failure is recorded.
        ASSERT_TRUE(mapper_screens.grid_active);
        ASSERT_EQ(mapper_screens.current_page, &grid_pages[0]);
        ASSERT_EQ(mapper_screens.selected_cell, nullptr);
    }
    // The event screen of an event, opened with a click on its cell.
    void open_event(const std::string& name) {
        open_grid();
        Placed p = placed(name);
        ASSERT_NE(p.cell, nullptr) << name;
        // The grid opens on page 1, so page 4 takes three presses of Page Down.
        for (int i = 1; i < p.page; ++i)
            press(SDLK_PAGEDOWN);
        // One pixel inside the box's top left corner, pressed and released at the same point,
        // which opens the cell. push_click() only queues the events and drive() handles them.
        push_click(p.cell->x + 1, p.cell->y + 1);
        drive();
        ASSERT_FALSE(mapper_screens.grid_active);
        ASSERT_EQ(launcher_state.current_menu, &launcher_event_menu);
    }

    static BindingList& list_of(const HostInput& h) { return *host_list(h); }
    // Appends straight to the mapper's list. It writes no file, does not look for duplicates and
    // does not refresh an open event screen, so a test binds before opening the screen or opens it
    // again afterwards.
    static void bind(const HostInput& h, const std::string& event, int mods = 0) {
        const EmulatedEvent& e = event_named(event);
        BindingList& l = list_of(h);
        // The list must have a free place: with MAX_BINDINGS entries the append would write past
        // the array.
        ASSERT_LT(l.count, MAX_BINDINGS);
        l.bindings[l.count++] = Binding{e.kind, e.value, mods};
    }
    // Modifiers are ignored, so the same event bound twice with different modifiers counts as 2.
    // That is how the tests notice a doubled binding.
    static int count_of(const HostInput& h, const std::string& event) {
        const EmulatedEvent& e = event_named(event);
        const BindingList& l = list_of(h);
        int n = 0;
        for (int i = 0; i < l.count; ++i)
            n += l.bindings[i].kind == e.kind && l.bindings[i].value == e.value;
        return n;
    }
    // The line of the mapper file for an event ("" when there is no file).
    static std::string mapper_line(const std::string& event) {
        // The space after the name keeps "key_f1" from finding the line of "key_f10". An event
        // without bindings has a line with the name alone, which the second comparison accepts.
        std::istringstream s(read_file(mapper_file_name));
        std::string line;
        while (std::getline(s, line))
            if (line.compare(0, event.size() + 1, event + " ") == 0 || line == event) return line;
        // An event that has no line in an existing file gives "" too.
        return "";
    }
    // The second item exists only when a binding is shown. Without it the description is not read,
    // as it need not belong to this event.
    static std::string shown_description() {
        return launcher_event_menu.items[1] ? mapper_screens.description : "(no binding)";
    }

    // Static, because present_and_push() is called without a fixture object.
    static uint32_t push_hook_at;
    static SDL_Event hook_event;
};
// Starts at 0, which the hook would take as already due. SetUp() therefore stores UINT32_MAX
// before it installs the hook.
uint32_t MapperScreensTest::push_hook_at;
SDL_Event MapperScreensTest::hook_event;

// The fields are the kind of input, the device number and the key or button on it. For keys the
// last one is SDL's key code, the number that the mapper file holds.
const HostInput key_q{HOST_KEY, 0, SDLK_q};
const HostInput key_w{HOST_KEY, 0, SDLK_w};
const HostInput key_f9{HOST_KEY, 0, SDLK_F9};
const HostInput left_button{HOST_MOUSE_BUTTON, 0, 0};

// ---- The grid as data

TEST_F(MapperScreensTest, SixPagesLinkedInOrder) {
    // The chain does not wrap: page 1 has no previous page and page 6 has no next one.
    for (int p = 0; p < GRID_PAGE_COUNT; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(grid_pages[p].prev_page, p > 0 ? &grid_pages[p - 1] : nullptr);
        EXPECT_EQ(grid_pages[p].next_page, p + 1 < GRID_PAGE_COUNT ? &grid_pages[p + 1] : nullptr);
    }
}

TEST_F(MapperScreensTest, EveryEmulatedEventHasExactlyOneCellOfItsKindAndValue) {
    // Counts the cells for each pair of kind and value, so both a missing and a doubled cell show
    // up as a number other than 1.
    std::map<std::pair<int, int>, int> cells;
    int decorations = 0;
    for (const GridPage& page : grid_pages)
        for (GridCell* const* c = page.cells; *c; ++c) {
            // Decorations stand for no event and are counted apart, or they would appear as cells
            // without an entry in the table.
            if ((*c)->kind == BIND_NONE)
                ++decorations;
            else
                ++cells[{(*c)->kind, (*c)->value}];
        }
    EXPECT_EQ(decorations, 9); // two joystick outlines of three boxes, the mouse, two headings
    // A set, so that two names with the same kind and value count once.
    std::set<std::pair<int, int>> events;
    for (const EmulatedEvent& e : event_table) {
        events.insert({e.kind, e.value});
        EXPECT_EQ((cells[{e.kind, e.value}]), 1) << e.name;
    }
    // Buttons 3 and 4 of joystick 1 are the buttons of joystick 2: one cell serves both names.
    EXPECT_EQ(events.size(), size_t(EVENT_COUNT - 2));
    // The lookups above have put each event into the map, with 0 where no cell was found. Equal
    // sizes therefore mean that no cell stands for something outside the event table.
    EXPECT_EQ(cells.size(), events.size());
    // Pages 1 to 3 hold the keys, 4 the game port, 5 the mouse, 6 the actions and modifiers.
    for (const EmulatedEvent& e : event_table) {
        // A key may lie on any of three pages, so its own page is taken as the wanted one and the
        // check further down sets the bound.
        const int want = e.kind == BIND_KEY                                         ? placed(e.name).page
                         : e.kind == BIND_JOY_BUTTON || e.kind == BIND_JOY_AXIS     ? 4
                         : e.kind == BIND_MOUSE_BUTTON || e.kind == BIND_MOUSE_AXIS ? 5
                                                                                    : 6;
        EXPECT_EQ(placed(e.name).page, want) << e.name;
        if (e.kind == BIND_KEY) {
            EXPECT_LE(placed(e.name).page, 3) << e.name;
        }
    }
}

TEST_F(MapperScreensTest, CellsStayInThePictureAndLinkToSelectableCellsOfTheirPage) {
    for (int p = 0; p < GRID_PAGE_COUNT; ++p) {
        SCOPED_TRACE(p + 1);
        // Filled before the links are checked, because a cell can link to one that comes later in
        // the array.
        std::set<const GridCell*> on_page;
        for (GridCell* const* c = grid_pages[p].cells; *c; ++c)
            on_page.insert(*c);
        const GridCell* first = grid_pages[p].cells[0];
        for (GridCell* const* c = grid_pages[p].cells; *c; ++c) {
            const GridCell* g = *c;
            SCOPED_TRACE(name_of(g));
            EXPECT_GE(g->x, 0);
            EXPECT_GE(g->y, 0);
            // The right and bottom edges are exclusive, so a box that ends exactly at 320 or 240
            // still fits.
            EXPECT_LE(g->x + g->width, 320);
            EXPECT_LE(g->y + g->height, 240);
            for (const char* t : {g->top_text, g->middle_text, g->bottom_text})
                if (t) {
                    // Text starts 2 pixels inside the box at 8 pixels a character. A box 32 wide
                    // holds three characters (2 + 24 = 26), while a fourth would need 34.
                    EXPECT_LE(2 + 8 * int(std::strlen(t)), g->width) << t;
                }
            for (const GridCell* n : {g->left, g->right, g->up, g->down}) {
                // A null link is allowed and means that there is no neighbour on that side.
                if (!n) continue;
                EXPECT_TRUE(on_page.count(n)) << "links to " << name_of(n);
                // Arrow keys follow these links, so a link to a decoration would put the selection
                // on a cell that stands for no event.
                EXPECT_NE(n->kind, BIND_NONE);
            }
            if (g->kind == BIND_NONE) {
                // A decoration is never selected, so it has no links of its own either.
                EXPECT_TRUE(!g->left && !g->right && !g->up && !g->down);
            }
            // p counts from 0, so this leaves out pages 4 to 6. The outlines there have other
            // boxes inside them, and the overlap check would reject those.
            if (p >= 3) continue;
            // The keyboard pages: no overlaps, the first cell at the top left.
            EXPECT_TRUE(g->y > first->y || (g->y == first->y && g->x >= first->x));
            // Starting after c compares each pair once. Two boxes overlap when both their x ranges
            // and their y ranges do; boxes that merely touch pass, because the comparisons are
            // strict.
            for (GridCell* const* o = c + 1; *o; ++o)
                EXPECT_FALSE(g->x < (*o)->x + (*o)->width && (*o)->x < g->x + g->width &&
                             g->y < (*o)->y + (*o)->height && (*o)->y < g->y + g->height)
                    << "overlaps " << name_of(*o);
        }
    }
    EXPECT_EQ(name_of(grid_pages[0].cells[0]), "key_esc");
    EXPECT_EQ(name_of(grid_pages[1].cells[0]), "key_f6");
    EXPECT_EQ(name_of(grid_pages[2].cells[0]), "key_printscreen");
}

// Rows are 34 pixels apart: 32 for a box and 2 for the gap. A key over two rows, such as
// key_enter, is therefore 32 + 2 + 32 = 66 high.
TEST_F(MapperScreensTest, CellsHoldTheirBoxesTextsAndNeighbours) {
    struct Case {
        const char* name;
        int x, y, w, h;
        const char *top, *middle, *bottom;
        // Links need not lead back: Right from key_rbracket goes to key_enter, but Left from
        // key_enter goes to key_backslash, since the tall key has neighbours in two rows.
        const char *left, *right, *up, *down;
    } cases[] = {
        {"key_esc", 48, 1, 32, 32, nullptr, "Esc", nullptr, "-", "key_f1", "-", "key_grave"},
        {"key_grave", 48, 35, 32, 32, "~", nullptr, "`", "-", "key_1", "key_esc", "key_tab"},
        {"key_7", 286, 35, 32, 32, "&", nullptr, "7", "key_6", "-", "key_f5", "key_y"},
        {"key_tab", 48, 69, 48, 32, nullptr, "Tab", nullptr, "-", "key_q", "key_grave", "key_capslock"},
        {"key_capslock", 48, 103, 64, 32, "Caps", nullptr, "Lock", "-", "key_a", "key_tab", "key_lshift"},
        {"key_b", 269, 137, 32, 32, "B", nullptr, nullptr, "key_v", "-", "key_h", "key_space"},
        {"key_space", 184, 171, 134, 32, nullptr, nullptr, nullptr, "key_lalt", "-", "key_c", "-"},
        {"key_f12", 269, 1, 32, 32, nullptr, "F12", nullptr, "key_f11", "-", "-", "key_bspace"},
        {"key_bspace", 235, 35, 66, 32, nullptr, "BSpace", nullptr, "key_equals", "-", "key_f12",
         "key_enter"},
        {"key_rbracket", 218, 69, 32, 32, "}", nullptr, "]", "key_lbracket", "key_enter", "key_bspace",
         "key_backslash"},
        {"key_enter", 269, 69, 32, 66, "Ent", nullptr, nullptr, "key_backslash", "-", "key_bspace",
         "key_rshift"},
        {"key_backslash", 235, 103, 32, 32, "|", nullptr, "\\", "key_quote", "key_enter", "key_rbracket",
         "key_rshift"},
        {"key_quote", 201, 103, 32, 32, "\"", nullptr, "'", "key_semicolon", "key_backslash", "key_lbracket",
         "key_slash"},
        {"key_rctrl", 253, 171, 48, 32, nullptr, "Ctrl", nullptr, "key_ralt", "-", "key_rshift", "-"},
        {"key_printscreen", 48, 1, 32, 32, "Prt", "Scn", "SRq", "-", "key_scrolllock", "-", "key_insert"},
        {"key_pause", 116, 1, 32, 32, "Pse", nullptr, "Brk", "key_scrolllock", "key_numlock", "-",
         "key_pageup"},
        {"key_numlock", 184, 35, 32, 32, "Num", nullptr, "Lck", "key_pageup", "key_kp_divide", "-",
         "key_kp_7"},
        {"key_kp_8", 218, 69, 32, 32, "8", nullptr, "\x18", "key_kp_7", "key_kp_9", "key_kp_divide",
         "key_kp_5"},
        {"key_kp_plus", 286, 69, 32, 66, nullptr, "+", nullptr, "key_kp_9", "-", "key_kp_minus",
         "key_kp_enter"},
        {"key_kp_6", 252, 103, 32, 32, "6", nullptr, "\x1A", "key_kp_5", "key_kp_plus", "key_kp_9",
         "key_kp_3"},
        {"key_up", 82, 137, 32, 32, nullptr, "\x18", nullptr, "-", "key_kp_1", "key_end", "key_down"},
        {"key_kp_enter", 286, 137, 32, 66, nullptr, "Ent", nullptr, "key_kp_period", "-", "key_kp_plus", "-"},
        {"key_kp_0", 184, 171, 66, 32, "0", nullptr, "Ins", "key_right", "key_kp_period", "key_kp_1", "-"},
        {"key_kp_period", 252, 171, 32, 32, ".", nullptr, "Del", "key_kp_0", "key_kp_enter", "key_kp_3", "-"},
        {"jbutton_0_0", 116, 69, 32, 32, nullptr, "B0", nullptr, "jbutton_0_1", "jaxis_0_0+", "jaxis_0_1-",
         "jbutton_0_1"},
        {"jaxis_0_0+", 150, 69, 32, 32, nullptr, "\x1A", nullptr, "jbutton_0_0", "jaxis_1_1-", "-",
         "jaxis_1_0-"},
        {"jbutton_1_1", 218, 171, 32, 32, nullptr, "B1", nullptr, "jaxis_1_0-", "jbutton_1_0", "jbutton_1_0",
         "jaxis_1_1+"},
        {"jaxis_1_0-", 150, 137, 32, 32, nullptr, "\x1B", nullptr, "jaxis_0_1+", "jbutton_1_1", "jaxis_0_0+",
         "-"},
        {"jaxis_1_1+", 218, 205, 32, 32, nullptr, "\x19", nullptr, "-", "-", "jbutton_1_1", "-"},
        {"mbutton_middle", 150, 52, 32, 32, nullptr, "M", nullptr, "mbutton_left", "mbutton_right",
         "maxis_vert-", "maxis_vert+"},
        {"maxis_horiz-", 82, 103, 32, 32, nullptr, "\x1B", nullptr, "-", "mbutton_left", "mbutton_left", "-"},
        {"maxis_vert+", 150, 188, 32, 32, nullptr, "\x19", nullptr, "-", "-", "mbutton_middle", "-"},
        {"hand_capcursor", 48, 103, 168, 32, nullptr, "Cursor lock toggle", nullptr, "-", "mod_2",
         "hand_shutdown", "hand_fullscr"},
        {"mod_1", 235, 69, 83, 32, nullptr, "Mod 1", nullptr, "hand_shutdown", "-", "-", "mod_2"},
        {"mod_3", 235, 137, 83, 32, nullptr, "Mod 3", nullptr, "hand_fullscr", "-", "mod_2", "-"},
    };
    // Turns a missing text into "-", as a std::string must not be made from a null pointer. It
    // also makes the comparison one of contents instead of addresses.
    auto text = [](const char* t) { return t ? std::string(t) : std::string("-"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridCell* g = cell(c.name);
        // The lines after this read through g, so an event without a cell has to stop the test
        // here.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->x, c.x);
        EXPECT_EQ(g->y, c.y);
        EXPECT_EQ(g->width, c.w);
        EXPECT_EQ(g->height, c.h);
        EXPECT_EQ(text(g->top_text), text(c.top));
        EXPECT_EQ(text(g->middle_text), text(c.middle));
        EXPECT_EQ(text(g->bottom_text), text(c.bottom));
        EXPECT_EQ(name_of(g->left), c.left);
        EXPECT_EQ(name_of(g->right), c.right);
        EXPECT_EQ(name_of(g->up), c.up);
        EXPECT_EQ(name_of(g->down), c.down);
    }
}

// ---- The grid's rules

TEST_F(MapperScreensTest, GridPageIsDrawnWithItsCellsAndButtons) {
    open_grid();
    // key_esc: a 32x32 box, frame 7 and fill 15, its one text in the middle in colour 0.
    EXPECT_EQ(colour_at(49, 1), 7);
    EXPECT_EQ(colour_at(48, 2), 7);
    EXPECT_EQ(colour_at(60, 5), 15);
    // Text begins 2 pixels from the left. In a box 32 high the middle line starts 12 pixels down:
    // 1 + 12 = 13.
    EXPECT_TRUE(shows_grid_text(50, 13, "Esc"));
    // The top text starts 2 pixels below the upper edge, 35 + 2 = 37. The bottom one ends 2 pixels
    // above the lower edge, 35 + 32 - 2 - 8 = 57.
    EXPECT_TRUE(shows_grid_text(50, 37, "~")); // key_grave, top
    EXPECT_TRUE(shows_grid_text(50, 57, "`")); // and bottom
    EXPECT_TRUE(shows_text(4, 10, " \xAE\xAE ", 15));
    // The buttons are recognised by one pixel of their frame: colour 7 where the button is drawn
    // and 0 where the page has no such neighbour.
    EXPECT_EQ(colour_at(283, 213), 7); // Next
    EXPECT_EQ(colour_at(3, 213), 0);   // no Prev on page 1
    EXPECT_EQ(colour_at(0, 0), 0);     // no frame lines
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(colour_at(3, 213), 7);
    EXPECT_EQ(colour_at(283, 213), 7);
    // From page 2, four more presses reach page 6.
    for (int i = 0; i < 4; ++i)
        press(SDLK_PAGEDOWN);
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[5]);
    EXPECT_EQ(colour_at(283, 213), 0); // no Next on page 6
    // One press beyond the last page must neither move on nor wrap to page 1.
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[5]);
    EXPECT_TRUE(shows_grid_text(50, 69 + 12, "Shutdown"));
    // A selected cell: frame 4, fill 12.
    press(SDLK_DOWN);
    EXPECT_EQ(name_of(mapper_screens.selected_cell), "hand_shutdown");
    EXPECT_EQ(colour_at(49, 69), 4);
    // This point is beside the text, whose eight characters run from x 50 to 113 and start at y
    // 81, so it shows the fill colour.
    EXPECT_EQ(colour_at(120, 75), 12);
}

TEST_F(MapperScreensTest, ArrowKeysMoveAlongTheLinksAndFirstSelectTheFirstCell) {
    open_grid();
    // The four cases without a start try each arrow key once: whatever the direction, the first
    // press selects the page's first selectable cell. A missing link, as with Left from key_tab,
    // keeps the selection.
    struct Case {
        int page;          // 1..6
        const char* start; // selected before the key, "-" none
        int key;
        const char* after;
    } cases[] = {
        {1, "-", SDLK_RIGHT, "key_esc"},
        {4, "-", SDLK_DOWN, "jbutton_0_0"},
        {5, "-", SDLK_LEFT, "mbutton_left"},
        {6, "-", SDLK_UP, "hand_shutdown"},
        {1, "key_tab", SDLK_LEFT, "key_tab"},
        {1, "key_tab", SDLK_RIGHT, "key_q"},
        {1, "key_tab", SDLK_DOWN, "key_capslock"},
        {2, "key_backslash", SDLK_RIGHT, "key_enter"},
        {2, "key_enter", SDLK_LEFT, "key_backslash"},
        {3, "key_pause", SDLK_RIGHT, "key_numlock"},
        {3, "key_kp_period", SDLK_RIGHT, "key_kp_enter"},
        {4, "jaxis_0_0+", SDLK_RIGHT, "jaxis_1_1-"},
        {6, "mod_2", SDLK_LEFT, "hand_capcursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.start);
        // Showing a page also clears the selection, which the cases starting with "-" depend on.
        // That is why a start cell is set only after this call.
        show_grid_page(&grid_pages[c.page - 1]);
        if (std::string(c.start) != "-") mapper_screens.selected_cell = cell(c.start);
        // A spoiled pixel shows whether the page was redrawn.
        std::memset(engine_screen.output_pixels, 0x55, 4);
        press(c.key);
        EXPECT_EQ(name_of(mapper_screens.selected_cell), c.after);
        EXPECT_EQ(colour_at(0, 0), 0) << "the page is redrawn";
        EXPECT_TRUE(mapper_screens.grid_active);
    }
    // Return without a selection does nothing.
    show_grid_page(&grid_pages[0]);
    // Return opens the selected cell, and here there is none to open.
    press(SDLK_RETURN);
    EXPECT_TRUE(mapper_screens.grid_active);
    EXPECT_EQ(mapper_screens.selected_cell, nullptr);
    // Page Up on the first page stays.
    press(SDLK_PAGEUP);
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[0]);
}

TEST_F(MapperScreensTest, ClicksSelectCellsAndDecorationsClearTheSelection) {
    open_grid();
    for (int i = 0; i < 3; ++i)
        press(SDLK_PAGEDOWN);
    ASSERT_EQ(mapper_screens.current_page, &grid_pages[3]);
    press(SDLK_DOWN);
    ASSERT_EQ(name_of(mapper_screens.selected_cell), "jbutton_0_0");
    // The joystick outline, its inner boxes: nothing selected.
    for (auto [x, y] : {std::pair{60, 40}, std::pair{55, 50}, std::pair{70, 70}, std::pair{10, 150}}) {
        // Selected again for each point, because the click before has cleared it and the next
        // check would otherwise prove nothing.
        mapper_screens.selected_cell = cell("jbutton_0_0");
        push_click(x, y);
        drive();
        EXPECT_EQ(mapper_screens.selected_cell, nullptr) << x << "," << y;
        EXPECT_TRUE(mapper_screens.grid_active);
    }
    // Pressed on a cell and released on another: selected, not opened.
    push_click(120, 75, 90, 110);
    drive();
    EXPECT_EQ(name_of(mapper_screens.selected_cell), "jbutton_0_0");
    EXPECT_TRUE(mapper_screens.grid_active);
    // Next pressed, released elsewhere: the same page; then a real click on Next.
    push_click(290, 220, 100, 100);
    drive();
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[3]);
    // The release must also drop the held state of the button, wherever it happens.
    EXPECT_FALSE(mapper_screens.grid_next_down);
    push_click(290, 220);
    drive();
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[4]);
    // Prev mirrors Next in the lower left corner and leads from page 5 back to page 4.
    push_click(10, 220);
    drive();
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[3]);
}

TEST_F(MapperScreensTest, EscapeTheRightButtonAndBackLeaveToSettings) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They only queue
        // input, which drive() handles below.
        void (*act)();
    } cases[] = {
        {"Escape", [] { push_key(SDLK_ESCAPE); }},
        {"right button", [] { push_button(SDL_BUTTON_RIGHT, true, 100, 100); }},
        {"back button", [] { push_click(20, 16); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_grid();
        // Leaves from a later page with a cell selected, so the way out is not tried only in the
        // state the grid opens in. open_grid() checks each time that it starts afresh on page 1.
        press(SDLK_PAGEDOWN);
        press(SDLK_DOWN);
        c.act();
        drive();
        EXPECT_FALSE(mapper_screens.grid_active);
        EXPECT_EQ(launcher_state.current_menu, &launcher_settings_menu);
        // The settings menu starts again at its top item, not at the one that led to the mapper.
        EXPECT_EQ(selected_text(), "Video Settings");
    }
    // The back button held and released elsewhere: still on the grid.
    open_grid();
    // Pressed on the back button at 20, 16 and released far from it.
    push_click(20, 16, 200, 200);
    drive();
    EXPECT_TRUE(mapper_screens.grid_active);
}

TEST_F(MapperScreensTest, TheEventScreenIsTitledWithTheEventsFirstName) {
    // This cell serves two names of the table, so the title shows which one is used.
    open_event("jbutton_1_1"); // "B1" at 218, 171 on page 4
    EXPECT_STREQ(mapper_screens.title, "Emulated event jbutton_1_1");
    // The title has 26 characters of 8 pixels, 208 in all, which leaves (320 - 208) / 2 = 56 on
    // each side.
    EXPECT_EQ(launcher_event_menu.x, (320 - 8 * 26) / 2);
    EXPECT_TRUE(shows_text(launcher_event_menu.x, 10, "Emulated event jbutton_1_1", 11));
    // Without bindings: the title, the back button and the single item.
    EXPECT_EQ(item_texts(&launcher_event_menu), std::vector<std::string>{"Add new binding"});
    EXPECT_EQ(selected_text(), "Add new binding");
    EXPECT_TRUE(shows_text(4, 10, " \xAE\xAE ", 15));
    // Back: the same page with the same cell highlighted, the grid running again.
    press(SDLK_ESCAPE);
    // Unlike show_grid_page(), going back keeps the selection, so the user can go on from the same
    // cell.
    EXPECT_TRUE(mapper_screens.grid_active);
    EXPECT_EQ(mapper_screens.current_page, &grid_pages[3]);
    EXPECT_EQ(name_of(mapper_screens.selected_cell), "jbutton_1_1");
    EXPECT_EQ(colour_at(219, 171), 4);
    // Return on the selected cell opens it again.
    press(SDLK_RETURN);
    EXPECT_EQ(launcher_state.current_menu, &launcher_event_menu);
    EXPECT_FALSE(mapper_screens.grid_active);
}

// ---- The event screen

TEST_F(MapperScreensTest, AddingBindsTheHostInputOperatedWithinFiveSeconds) {
    open_event("hand_shutdown");
    ASSERT_EQ(selected_text(), "Add new binding");
    // Armed before Return, because press() comes back only when the capture is over. 4800 ms lies
    // just inside the limit of 5000.
    operate_key_after(SDLK_q, 4800);
    const uint32_t start = host_ticks();
    press(SDLK_RETURN);
    // The time passed shows that the capture waited for the key and then ended at once, without
    // using up the rest of the five seconds.
    EXPECT_GE(host_ticks() - start, 4800u);
    EXPECT_LT(host_ticks() - start, 5000u);
    EXPECT_EQ(count_of(key_q, "hand_shutdown"), 1);
    // The current binding is a pointer into the key's own list, so changes made on the screen act
    // on the mapper directly.
    EXPECT_EQ(mapper_screens.current_binding, &mapper.key_lists[SDLK_q].bindings[0]);
    EXPECT_EQ(item_texts(&launcher_event_menu),
              (std::vector<std::string>{"Add new binding", "Delete current binding", "Next binding",
                                        "Binding modifiers", "Binding: Key q (KS 113)"}));
    EXPECT_EQ(current_value(find_item(&launcher_event_menu, "Binding modifiers")), "None");
    EXPECT_EQ(selected_text(), "Add new binding");
    EXPECT_TRUE(shows_text(4, 180, "Binding: Key q (KS 113)", 3));
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 113\"");
    // The capture grabs the mouse while it waits and has to let go of it afterwards.
    EXPECT_FALSE(input.mouse_grabbed);

    // A mouse button, and a host input that already holds the binding: nothing doubles.
    operate_button_after(SDL_BUTTON_LEFT, 200);
    // "Add new binding" is still selected, so Return starts another capture straight away.
    press(SDLK_RETURN);
    EXPECT_EQ(count_of(left_button, "hand_shutdown"), 1);
    EXPECT_EQ(shown_description(), "Binding: Mouse button no. 0");
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 113\" \"mouse button 0\"");
    // Q already holds this event. The capture succeeds, but it only makes the existing binding the
    // one shown.
    operate_key_after(SDLK_q, 300);
    press(SDLK_RETURN);
    EXPECT_EQ(count_of(key_q, "hand_shutdown"), 1);
    EXPECT_EQ(shown_description(), "Binding: Key q (KS 113)");
}

TEST_F(MapperScreensTest, TheWaitingScreenShowsWhileTheCaptureWaits) {
    open_event("key_a");
    // Static, so that a lambda without captures can set it and still serve as the hook.
    static bool waiting_seen;
    waiting_seen = false;
    // Replaces the fixture's hook, so no input arrives and the capture runs until it times out.
    timing.timing_present = [] {
        present_frame();
        // All three must hold at the same presentation: the waiting menu, the grabbed mouse and
        // the text in the picture just drawn.
        if (launcher_state.current_menu == &launcher_waiting_menu && input.mouse_grabbed &&
            shows_text(4, 44, "Please press on a key or a button, or", 3))
            waiting_seen = true;
    };
    press(SDLK_RETURN);
    EXPECT_TRUE(waiting_seen);
    // The mouse is let go after a time-out as well.
    EXPECT_FALSE(input.mouse_grabbed);
}

TEST_F(MapperScreensTest, ACaptureThatTimesOutOrFindsAFullListChangesNothing) {
    open_event("key_a");
    const uint32_t start = host_ticks();
    press(SDLK_RETURN); // nothing operated
    EXPECT_GE(host_ticks() - start, 5000u);
    // The wait checks the clock in steps, so it may end a little after 5000 ms; less than 100 ms
    // is allowed for that.
    EXPECT_LT(host_ticks() - start, 5100u);
    EXPECT_EQ(launcher_state.current_menu, &launcher_event_menu);
    EXPECT_EQ(item_texts(&launcher_event_menu), std::vector<std::string>{"Add new binding"});
    // The file is written only after a change, so its absence shows that the capture changed
    // nothing.
    EXPECT_FALSE(file_exists(mapper_file_name));

    // 124 bindings on W already: the screen comes back as it was.
    for (int i = 0; i < MAX_BINDINGS; ++i)
        bind(key_w, "key_b");
    // The key is operated in time, so only the full list can keep the binding out.
    operate_key_after(SDLK_w, 150);
    press(SDLK_RETURN);
    EXPECT_EQ(list_of(key_w).count, MAX_BINDINGS);
    EXPECT_EQ(count_of(key_w, "key_a"), 0);
    EXPECT_EQ(item_texts(&launcher_event_menu), std::vector<std::string>{"Add new binding"});
    EXPECT_FALSE(file_exists(mapper_file_name));

    // With a binding shown, a time-out keeps showing it.
    bind(key_q, "key_a");
    // The binding was added behind the open screen, which shows it only after being opened again.
    press(SDLK_ESCAPE);
    press(SDLK_RETURN); // the grid opens key_a again
    ASSERT_EQ(shown_description(), "Binding: Key q (KS 113)");
    // Nothing is armed, so this capture times out.
    press(SDLK_RETURN);
    EXPECT_EQ(shown_description(), "Binding: Key q (KS 113)");
    EXPECT_EQ(count_of(key_q, "key_a"), 1);
    EXPECT_FALSE(file_exists(mapper_file_name));
}

TEST_F(MapperScreensTest, DeleteRemovesTheBindingShownAndShowsTheNext) {
    bind(key_q, "key_space");
    bind(key_w, "key_space");
    bind(key_w, "key_a"); // another event on the same key stays
    open_event("key_space");
    // Q has the lower key code, 113 against 119, and its binding is shown first.
    ASSERT_EQ(shown_description(), "Binding: Key q (KS 113)");
    press(SDLK_DOWN);
    ASSERT_EQ(selected_text(), "Delete current binding");
    press(SDLK_RETURN);
    EXPECT_EQ(count_of(key_q, "key_space"), 0);
    EXPECT_EQ(shown_description(), "Binding: Key w (KS 119)");
    EXPECT_EQ(mapper_line("key_space"), "key_space \"key 119\"");
    // The selection jumps back to the first item after a deletion, so another Down is needed
    // before the next one.
    EXPECT_EQ(selected_text(), "Add new binding");
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(count_of(key_w, "key_space"), 0);
    EXPECT_EQ(count_of(key_w, "key_a"), 1);
    EXPECT_EQ(item_texts(&launcher_event_menu), std::vector<std::string>{"Add new binding"});
    // An event that has lost its last binding keeps its line, with the name alone.
    EXPECT_EQ(mapper_line("key_space"), "key_space");
    EXPECT_EQ(mapper_line("key_a"), "key_a \"key 119\"");
}

TEST_F(MapperScreensTest, NextStepsThroughTheBindingsInTheCycleOrder) {
    // The joystick lists have to exist before anything is bound to the hat and the axis.
    add_joystick_lists(2, 2, 1);
    const HostInput hat_left{HOST_JOY_HAT, 0, -1};
    const HostInput axis{HOST_JOY_AXIS, 0, -2};
    // Bound in a different order from the one expected below. The cycle follows the kind of input
    // (keys, mouse buttons, joystick axes, hats), not the order of binding.
    bind(left_button, "mod_2");
    bind(hat_left, "mod_2");
    bind(key_w, "mod_2", MOD_1);
    bind(axis, "mod_2");
    open_event("mod_2");
    EXPECT_EQ(shown_description(), "Binding: Key w (KS 119)");
    EXPECT_EQ(current_value(find_item(&launcher_event_menu, "Binding modifiers")), "mod1          ");
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    ASSERT_EQ(selected_text(), "Next binding");
    // Starts after the binding on W, which is already shown. The fourth press comes back to it,
    // and the fifth shows that the round begins again.
    const char* expected[] = {"Binding: Mouse button no. 0", "Binding: Joystick 0 axis 1-",
                              "Binding: Joystick 0 hat 0 left", "Binding: Key w (KS 119)",
                              "Binding: Mouse button no. 0"};
    for (const char* want : expected) {
        press(SDLK_RETURN);
        EXPECT_EQ(shown_description(), want);
        // Stepping keeps the selection here, so Return can be pressed repeatedly; adding and
        // deleting move it to the first item.
        EXPECT_EQ(selected_text(), "Next binding");
        EXPECT_TRUE(shows_text(4, 112, "Next binding", 15));
    }
    EXPECT_FALSE(file_exists(mapper_file_name)); // stepping changes nothing

    // A single binding: the same one again.
    press(SDLK_ESCAPE);
    bind(key_q, "mod_3");
    press(SDLK_DOWN); // mod_2 -> mod_3
    press(SDLK_RETURN);
    ASSERT_STREQ(mapper_screens.title, "Emulated event mod_3");
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(shown_description(), "Binding: Key q (KS 113)");
    EXPECT_EQ(selected_text(), "Next binding");
}

TEST_F(MapperScreensTest, ModifiersChangeTheBindingAndTheFileAtOnce) {
    bind(key_f9, "hand_shutdown", MOD_1);
    open_event("hand_shutdown");
    // Found by its text once the screen is open, because the item is there only when the event has
    // a binding.
    LauncherItem* mods = find_item(&launcher_event_menu, "Binding modifiers");
    for (int i = 0; i < 3; ++i)
        press(SDLK_DOWN);
    ASSERT_EQ(launcher_state.selected_item, mods);
    EXPECT_EQ(current_value(mods), "mod1          ");
    // The modifiers act as a number from 0 to 7 with one bit each, and Right adds 1. From mod1 (1)
    // it goes to mod2 (2) and then to both (3).
    press(SDLK_RIGHT);
    EXPECT_EQ(current_value(mods), "     mod2     ");
    EXPECT_EQ(mapper.key_lists[SDLK_F9].bindings[0].mods, MOD_2);
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 290 mod2\"");
    press(SDLK_RIGHT);
    EXPECT_EQ(current_value(mods), "mod1 mod2     ");
    EXPECT_EQ(mapper.key_lists[SDLK_F9].bindings[0].mods, 3);
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 290 mod1 mod2\"");
    // Three steps down from 3: mod2, mod1, none.
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    EXPECT_EQ(current_value(mods), "None");
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 290\"");
    // Below 0 the value wraps to 7, all three modifiers. Each has a fixed column of the text, so
    // shorter combinations are filled up with spaces.
    press(SDLK_LEFT);
    EXPECT_EQ(current_value(mods), "mod1 mod2 mod3");
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 290 mod1 mod2 mod3\"");
    // The screen shows the binding's modifiers when it is opened again.
    press(SDLK_ESCAPE);
    press(SDLK_RETURN);
    EXPECT_EQ(current_value(find_item(&launcher_event_menu, "Binding modifiers")), "mod1 mod2 mod3");
}

TEST_F(MapperScreensTest, AMapperFileThatCannotBeWrittenIsReportedAndTheBindingsStay) {
    // The file is written beside itself and renamed over: a directory in the way stops it.
    ASSERT_EQ(system((std::string("mkdir ") + mapper_file_name + ".tmp").c_str()), 0);
    open_event("key_x");
    operate_key_after(SDLK_q, 200);
    press(SDLK_RETURN);
    // The binding is made in memory before the file is written, so a failed write does not undo
    // it.
    EXPECT_EQ(count_of(key_q, "key_x"), 1);
    EXPECT_FALSE(file_exists(mapper_file_name));
    EXPECT_EQ(launcher_state.notice, mapper_not_written_notice);
    const int x = (320 - 8 * int(std::strlen(mapper_not_written_notice))) / 2;
    EXPECT_TRUE(shows_text(x, 214, mapper_not_written_notice, 12));
    // It stays said on the other screens with room for it, and goes with the next good write.
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);
    EXPECT_EQ(launcher_state.current_menu, &launcher_settings_menu);
    EXPECT_TRUE(shows_text(x, 214, mapper_not_written_notice, 12));
    // With the directory gone, the next write can go through.
    ASSERT_EQ(system((std::string("rmdir ") + mapper_file_name + ".tmp").c_str()), 0);
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    press(SDLK_DOWN); // Reset Mapper Setup
    press(SDLK_RETURN);
    press(SDLK_DOWN);
    ASSERT_EQ(selected_text(), "Reset anyway");
    press(SDLK_RETURN);
    // The notice is a pointer, and null means that there is nothing to report.
    EXPECT_EQ(launcher_state.notice, nullptr);
    EXPECT_TRUE(file_exists(mapper_file_name));
    EXPECT_FALSE(shows_text(x, 214, mapper_not_written_notice, 12));
}

TEST_F(MapperScreensTest, ResetAnywayWritesTheDefaultMapping) {
    // Not part of the default mapping, so whether it is still there tells a refused reset from a
    // real one.
    bind(key_q, "hand_shutdown");
    show_menu(&launcher_reset_warning_menu);
    EXPECT_EQ(selected_text(), "Do not reset current mapping setup");
    // The menu opens on the refusal, so Return alone keeps the bindings and writes nothing.
    press(SDLK_RETURN);
    EXPECT_EQ(launcher_state.current_menu, &launcher_settings_menu);
    EXPECT_FALSE(file_exists(mapper_file_name));
    EXPECT_EQ(count_of(key_q, "hand_shutdown"), 1);

    show_menu(&launcher_reset_warning_menu);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(launcher_state.current_menu, &launcher_settings_menu);
    // Reset replaces the mapping instead of adding to it: the binding made above goes and the
    // default on F9 comes.
    EXPECT_EQ(count_of(key_q, "hand_shutdown"), 0);
    EXPECT_EQ(count_of(key_f9, "hand_shutdown"), 1);
    EXPECT_EQ(mapper_line("hand_shutdown"), "hand_shutdown \"key 290 mod1\"");
    EXPECT_EQ(mapper_line("key_q"), "key_q \"key 113\"");
    // What the file holds loads back as the defaults.
    clear_binding_lists();
    ASSERT_TRUE(load_mapping());
    EXPECT_EQ(count_of(key_f9, "hand_shutdown"), 1);
    EXPECT_EQ(count_of(key_q, "key_q"), 1);
}

TEST_F(MapperScreensTest, BindingDescriptionsNameTheHostInput) {
    struct Case {
        // Axes and directions are numbered from 1 so that the sign can give the direction: axis
        // value 4 is axis 3+. A hat takes two numbers, horizontal then vertical, so 3 is hat 1
        // right and -6 is hat 2 up.
        HostInput host;
        const char* text;
    } cases[] = {
        {{HOST_KEY, 0, SDLK_F9}, "Binding: Key f9 (KS 290)"},
        {{HOST_KEY, 0, SDLK_SPACE}, "Binding: Key space (KS 32)"},
        {{HOST_MOUSE_BUTTON, 0, 2}, "Binding: Mouse button no. 2"},
        {{HOST_MOUSE_AXIS, 0, -1}, "Binding: Mouse movement left"},
        {{HOST_MOUSE_AXIS, 0, 1}, "Binding: Mouse movement right"},
        {{HOST_MOUSE_AXIS, 0, 2}, "Binding: Mouse movement down"},
        {{HOST_MOUSE_AXIS, 0, -2}, "Binding: Mouse movement up"},
        {{HOST_JOY_BUTTON, 1, 7}, "Binding: Joystick 1 button no. 7"},
        {{HOST_JOY_AXIS, 0, -1}, "Binding: Joystick 0 axis 0-"},
        {{HOST_JOY_AXIS, 2, 4}, "Binding: Joystick 2 axis 3+"},
        {{HOST_JOY_HAT, 0, -1}, "Binding: Joystick 0 hat 0 left"},
        {{HOST_JOY_HAT, 0, -2}, "Binding: Joystick 0 hat 0 up"},
        {{HOST_JOY_HAT, 1, 3}, "Binding: Joystick 1 hat 1 right"},
        {{HOST_JOY_HAT, 1, 4}, "Binding: Joystick 1 hat 1 down"},
        {{HOST_JOY_HAT, 1, -6}, "Binding: Joystick 1 hat 2 up"},
        // 39 characters, cut to 37 like every description.
        {{HOST_NONE, 0, 0}, "Binding: Unknown, this shouldn't happ"},
        {{HOST_MOUSE_AXIS, 0, 5}, "Binding: Unknown, this shouldn't happ"},
        {{HOST_JOY_BUTTON, 12345, 12345}, "Binding: Joystick 12345 button no. 12"}, // cut to 37
    };
    for (const Case& c : cases) {
        // One more than the longest description, for the terminating zero; the size passed on
        // includes it.
        char out[BINDING_DESCRIPTION_LENGTH + 1];
        describe_binding(c.host, out, sizeof out);
        EXPECT_EQ(std::string(out), c.text);
    }
}

TEST_F(MapperScreensTest, ClosingTheWindowOnTheGridEndsTheProgramWith0) {
    // The fast style forks at the statement itself, so the child inherits the open grid and the
    // queued event.
    GTEST_FLAG_SET(death_test_style, "fast");
    open_grid();
    push_quit();
    // drive() runs and exits in the child process, so the state of this process stays as it was.
    EXPECT_EXIT(drive(), ::testing::ExitedWithCode(0), "");
    // Written by the child as it ended. Files are shared between the two processes, so it can be
    // checked here.
    EXPECT_TRUE(file_exists(settings_file_name));
}

} // namespace

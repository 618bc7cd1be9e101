// The launcher's menu engine. Every screen is drawn into the emulated display in its launcher
// mode: frame and separator lines into ega_screen.ega_pixels, texts and buttons straight into the output
// picture. Keys and the mouse are read from SDL's events directly, not through the emulated input.
#include "cquarrions_gui/launcher_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gui/launcher_text.h"
#include "pc/host_clock.h"
#include "pc/screenshot.h"
#include "pc/timing.h"
#include "startup/host.h"

// Runs keyboard and mouse menus for the launcher. A menu's items are first given positions by
// layout_menu; show_menu then makes it current, selects its first item with a handler and draws
// it. Events pass through screen_handle_event to a table of callbacks, which change launcher_state
// and redraw, and the idle step presents the result. Drawing, hit tests and clicks share the
// stored positions and launcher_state, so a menu has to be laid out before it is shown.
LauncherState launcher_state;

void launcher_state_reset() { launcher_state = LauncherState{}; }

// Code AE hex is 174, the same glyph as glyph_left_arrows. The four characters matter: with glyphs
// 8 pixels apart the button is 4 * 8 + 4 = 36 pixels wide, which is the width in_back_button
// tests.
const char* const back_button_label = " \xAE\xAE ";

namespace {

// Colours (standard colour numbers).
constexpr int colour_title = 11;
constexpr int colour_line = 2;
constexpr int colour_label = 3;
constexpr int colour_item = 7;
constexpr int colour_selected = 15;
constexpr int colour_arrow = 12;
constexpr int colour_value = 14;
constexpr int colour_notice = 12;

constexpr uint8_t glyph_left_arrows = 174;  // «
constexpr uint8_t glyph_right_arrows = 175; // »

int picture_w() { return engine_screen.dims.clientRect.w; }
int picture_h() { return engine_screen.dims.clientRect.h; }

// A menu that does not fit the picture is a programming error; it stops the program in every build.
[[noreturn]] void layout_assertion_failed(int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: Assertion failed: %s\n", "src/cquarrions_gui/launcher_menu.cpp", line,
                 condition);
    std::abort();
}

// The 20 extra pixels are split into 10 above and 10 below the text, which is why layout_menu puts
// text_y at y + 10.
int text_height(const char* text) { return text_line_count(text) * MENU_LINE_HEIGHT + 20; }

// no_back_button hides just the button: go_back does not look at it, so Escape and the right mouse
// button still leave such a menu.
bool back_button_shown(const LauncherMenu* m) { return !m->no_back_button && (m->parent || m->back_action); }

// The items array ends with a null pointer; an empty list gives null, which the callers test for.
LauncherItem* last_item(const LauncherMenu* m) {
    LauncherItem* last = nullptr;
    for (LauncherItem* const* p = m->items; *p; ++p)
        last = *p;
    return last;
}

// The notice stands centred near the foot of screens that leave room for it below their
// last item and have no Prev or Next button there.
void draw_notice(const LauncherMenu* m) {
    const char* text = launcher_state.notice;
    if (!text || m->prev_page || m->next_page) return;
    const int y = picture_h() - 26;
    const LauncherItem* last = last_item(m);
    // In a picture 240 high the notice starts at row 214, so the last item has to end at row 210
    // or above.
    if (last && last->y + last->height + 4 > y) return;
    const int width = GLYPH_ADVANCE * int(std::strlen(text));
    draw_menu_text((picture_w() - width) / 2, y, text, colour_notice);
}

// Where the walk of select_prev and select_next found an item.
struct Found {
    LauncherMenu* menu;
    LauncherItem* item;
};

int item_count(const LauncherMenu* m) {
    int n = 0;
    while (m->items[n])
        ++n;
    return n;
}

int index_of(const LauncherMenu* m, const LauncherItem* item) {
    for (int i = 0; m->items[i]; ++i)
        if (m->items[i] == item) return i;
    return -1;
}

// Walks from the selection (or from the end or start of the list) to the nearest item with a
// handler, through the neighbouring pages; none when the walk runs off the last page.
Found walk(int direction) {
    LauncherMenu* m = launcher_state.current_menu;
    const int n = item_count(m);
    int i = launcher_state.selected_item ? index_of(m, launcher_state.selected_item) : -1;
    // Start one step outside the list, so that the first step lands on its last or first item.
    // This also covers a selection that is not on the current page.
    if (i < 0) i = direction < 0 ? n : -1;
    // The pages of a screen form a short chain; the bound only guards a chain made into a ring.
    for (int pages = 0; pages < 64;) {
        i += direction;
        if (i < 0 || m->items[i] == nullptr) {
            m = direction < 0 ? m->prev_page : m->next_page;
            if (!m) break;
            ++pages;
            // The same trick on the neighbouring page: walking up starts at its item count and
            // steps to its last item, walking down starts at -1 and steps to item 0. A page
            // without items is passed over by the next turn.
            i = direction < 0 ? item_count(m) : -1;
            continue;
        }
        // Items without a handler are plain labels and cannot be selected.
        if (m->items[i]->handler) return {m, m->items[i]};
    }
    return {nullptr, nullptr};
}

// When the walk finds nothing, the selection and the picture stay as they are. Otherwise the whole
// screen is redrawn, because the item found may be on another page.
void select_walk(int direction) {
    Found f = walk(direction);
    if (!f.item) return;
    launcher_state.current_menu = f.menu;
    launcher_state.selected_item = f.item;
    launcher_clear();
    draw_menu();
}

void step_choice(int step) {
    LauncherItem* item = launcher_state.selected_item;
    if (!item || !item->choices || item->choice_count <= 0) return;
    // The choice wraps at both ends: with three choices, 2 + 1 gives 3 and becomes 0, and 0 - 1
    // gives -1 and becomes 2.
    item->choice += step;
    if (item->choice < 0) item->choice = item->choice_count - 1;
    if (item->choice >= item->choice_count) item->choice = 0;
    // The handler runs after the change, so it sees the new choice, and before the redraw, so
    // whatever it changes in the menu is shown at once.
    if (item->handler) item->handler(item);
    // Clearing first keeps a shorter value from leaving characters of a longer one beside it.
    launcher_clear();
    draw_menu();
}

void clear_button_flags() {
    launcher_state.mouse_down = false;
    launcher_state.back_down = false;
    launcher_state.prev_down = false;
    launcher_state.next_down = false;
}

// The selection is cleared before drawing because draw_item picks the colour by comparing the item
// with selected_item.
void deselect() {
    LauncherItem* previous = launcher_state.selected_item;
    launcher_state.selected_item = nullptr;
    if (previous) draw_item(previous);
}

// A press only marks its target; left_released carries out the action. The buttons are tested
// before the items since they can overlap them, and a press on empty ground leaves nothing
// selected.
void left_pressed(int vx, int vy) {
    LauncherState& s = launcher_state;
    const LauncherMenu* m = s.current_menu;
    const int h = picture_h();
    s.mouse_down = true;
    s.press_x = vx;
    s.press_y = vy;
    if (back_button_shown(m) && in_back_button(vx, vy)) {
        s.back_down = true;
        deselect();
        draw_button(2, 8, back_button_label, true);
    } else if (m->prev_page && in_prev_button(vx, vy)) {
        s.prev_down = true;
        deselect();
        draw_button(2, h - 27, "Prev", true);
    } else if (m->next_page && in_next_button(vx, vy)) {
        s.next_down = true;
        deselect();
        draw_button(picture_w() - 38, h - 27, "Next", true);
    } else {
        LauncherItem* previous = s.selected_item;
        s.selected_item = item_at(vx, vy);
        if (previous) draw_item(previous);
        if (s.selected_item && s.selected_item != previous) draw_item(s.selected_item);
    }
    ega_screen.screen_dirty = 1;
}

void left_released(int vx, int vy) {
    LauncherState& s = launcher_state;
    // A release counts only after a press noted here. show_menu and the Enter key clear that note,
    // so a button held down across a change of menu does nothing when it is let go.
    if (!s.mouse_down) return;
    // The flags are copied, then cleared before acting, so that every redraw below shows the
    // buttons raised. The action is taken only if the release is over the same target as the
    // press; otherwise the menu is just redrawn.
    const bool back = s.back_down, prev = s.prev_down, next = s.next_down;
    const int press_x = s.press_x;
    clear_button_flags();
    LauncherMenu* m = s.current_menu;
    if (back && in_back_button(vx, vy))
        go_back();
    else if (prev && in_prev_button(vx, vy))
        show_menu(m->prev_page);
    else if (next && in_next_button(vx, vy))
        show_menu(m->next_page);
    else if (s.selected_item && item_at(vx, vy) == s.selected_item)
        click_item(s.selected_item, press_x, vx);
    else
        draw_menu();
}

} // namespace

void launcher_clear() {
    // The lines live in ega_pixels but the texts exist only in the output picture, so the update
    // has to cover the whole picture to wipe the texts as well.
    std::memset(ega_screen.ega_pixels, 0, sizeof ega_screen.ega_pixels);
    update_region(0, picture_w(), picture_h());
}

void launcher_hline(int row, int length, int colour) {
    const int w = picture_w();
    if (row < 0 || row >= picture_h() || length <= 0) return;
    if (length > w) length = w;
    // Rows are packed at the picture's width: in a picture 320 wide, row 2 starts at offset 640.
    // The checks above keep the write inside that row.
    std::memset(ega_screen.ega_pixels + size_t(row) * w, colour, size_t(length));
    update_region(uint32_t(row) * uint32_t(w), length, 1);
}

void launcher_vline(int column, int count, int colour) {
    const int w = picture_w();
    if (column < 0 || column >= w || count <= 0) return;
    if (count > picture_h()) count = picture_h();
    for (int r = 0; r < count; ++r)
        ega_screen.ega_pixels[size_t(r) * w + column] = uint8_t(colour);
    update_region(uint32_t(column), 1, count);
}

// The box is 18 pixels high, and the hit tests in_back_button, in_prev_button and in_next_button
// repeat its place and size as numbers; a change here or in the callers' coordinates has to be
// made there too.
void draw_button(int x, int y, const char* label, bool pressed) {
    const int length = int(std::strlen(label));
    draw_box(x, y, GLYPH_ADVANCE * length + 4, 18, pressed ? 12 : 7, pressed ? 4 : 8, 1);
    draw_menu_text(x + 2, y + 2, label, 15);
}

void layout_item(LauncherItem* item) {
    item->height = text_height(item->text);
    item->width = GLYPH_ADVANCE * text_longest_line(item->text);
    if (item->choices) {
        int longest = 0;
        for (const char* const* c = item->choices; *c; ++c) {
            const int length = int(std::strlen(*c));
            if (length > longest) longest = length;
        }
        item->value_width = GLYPH_ADVANCE * longest;
        // 32 of the 40 pixels hold an arrow and a space on each side of the value, and the other 8
        // keep it off the item's text. This width serves the fit check in layout_menu, which then
        // replaces it.
        item->width += item->value_width + 40;
    }
}

// Works in two passes: the first measures the items and checks that the menu fits, the second
// stacks them below the title without gaps. Sizes come from the current picture, so the display
// mode has to be set beforehand.
void layout_menu(LauncherMenu* menu) {
    const int w = picture_w(), h = picture_h();
    const int title_height = text_height(menu->title);
    const int title_width = GLYPH_ADVANCE * text_longest_line(menu->title);
    int menuPixWidth = title_width;
    int menuPixHeight = title_height;
    for (LauncherItem* const* p = menu->items; *p; ++p) {
        layout_item(*p);
        if ((*p)->width > menuPixWidth) menuPixWidth = (*p)->width;
        menuPixHeight += (*p)->height;
    }
    if (!(menuPixWidth + 8 <= w))
        layout_assertion_failed(__LINE__, "menuPixWidth+8 <= engine_screen.dims.clientRect.w");
    if (!(menuPixHeight <= h))
        layout_assertion_failed(__LINE__, "menuPixHeight <= engine_screen.dims.clientRect.h");
    menu->y = 10;
    menu->right = w - 8;
    menu->x = (w - title_width) / 2;
    int y = title_height;
    for (LauncherItem* const* p = menu->items; *p; ++p) {
        LauncherItem* item = *p;
        item->y = y;
        item->x = 4;
        // Every item takes the full width between the margins, so a click beside its text still
        // hits it.
        item->width = w - 8;
        item->text_y = y + 10;
        y += item->height;
    }
}

// A null menu is ignored. The menu must already be laid out, as nothing here computes positions.
// If no item has a handler, nothing is selected.
void show_menu(LauncherMenu* menu) {
    if (!menu) return;
    launcher_state.current_menu = menu;
    launcher_state.selected_item = nullptr;
    for (LauncherItem* const* p = menu->items; *p; ++p)
        if ((*p)->handler) {
            launcher_state.selected_item = *p;
            break;
        }
    clear_button_flags();
    launcher_clear();
    draw_menu();
}

// For a picture 320 wide, right is 312 and item->x is 4, so the field ends at 316. A value_width
// of 48 puts the left arrow at 316 - 48 - 32 = 236 and the value between 252 and 300.
int value_left(const LauncherItem* item) {
    return launcher_state.current_menu->right + item->x - item->value_width - 32;
}

// The item has to belong to the current menu, whose right edge places the value. A choice out of
// range draws the text without a value.
void draw_item(LauncherItem* item) {
    const int colour = !item->handler
                           ? colour_label
                           : (item == launcher_state.selected_item ? colour_selected : colour_item);
    draw_menu_text(item->x, item->text_y, item->text, colour);
    if (!item->choices || item->choice < 0 || item->choice >= item->choice_count) return;
    const int right = launcher_state.current_menu->right + item->x;
    const int x0 = value_left(item);
    const char* value = item->choices[item->choice];
    draw_menu_glyph(x0, item->text_y, glyph_left_arrows, colour_arrow);
    draw_menu_glyph(x0 + 8, item->text_y, ' ', colour_arrow);
    const int length = int(std::strlen(value));
    draw_menu_text(x0 + 16 + (item->value_width - GLYPH_ADVANCE * length) / 2, item->text_y, value,
                   colour_value);
    draw_menu_glyph(right - 16, item->text_y, ' ', colour_arrow);
    draw_menu_glyph(right - 8, item->text_y, glyph_right_arrows, colour_arrow);
}

void draw_menu() {
    const LauncherState& s = launcher_state;
    LauncherMenu* m = s.current_menu;
    if (!m) return;
    const int w = picture_w(), h = picture_h();
    draw_menu_text(m->x, m->y, m->title, colour_title);
    for (LauncherItem* const* p = m->items; *p; ++p) {
        launcher_hline((*p)->y, w, colour_line);
        draw_item(*p);
    }
    // A trailing label gets no line below it.
    const LauncherItem* last = last_item(m);
    // The line above each item also closes the one before it, so only the last item needs a line
    // below.
    if (last && last->handler) launcher_hline(last->y + last->height, w, colour_line);
    launcher_hline(0, w, colour_line);
    launcher_hline(h - 2, w, colour_line);
    launcher_vline(0, h - 2, colour_line);
    launcher_vline(w - 1, h - 2, colour_line);
    if (back_button_shown(m)) draw_button(2, 8, back_button_label, s.back_down);
    if (m->prev_page) draw_button(2, h - 27, "Prev", s.prev_down);
    if (m->next_page) draw_button(w - 38, h - 27, "Next", s.next_down);
    draw_notice(m);
    ega_screen.screen_dirty = 1;
}

void select_prev() { select_walk(-1); }
void select_next() { select_walk(+1); }
void choice_prev() { step_choice(-1); }
void choice_next() { step_choice(+1); }

void activate_item() {
    LauncherItem* item = launcher_state.selected_item;
    if (!item) return;
    if (item->choices)
        choice_next();
    else if (item->handler)
        item->handler(item);
}

// A parent menu takes precedence over back_action, which runs only when there is no parent.
void go_back() {
    LauncherMenu* m = launcher_state.current_menu;
    if (!m) return;
    if (m->parent)
        show_menu(m->parent);
    else if (m->back_action)
        m->back_action();
}

void launcher_picture_position(int x, int y, int& vx, int& vy) {
    const SDL_Rect& r = engine_screen.dims.displayRect;
    // Without a display area there is nothing to scale by; -1, -1 lies outside the buttons and the
    // items as layout_menu places them.
    if (r.w <= 0 || r.h <= 0) {
        vx = vy = -1;
        return;
    }
    // Window pixels become picture pixels: with a displayRect 640 wide starting at 0, x = 639
    // gives 319. Positions in the border can fall outside the picture and are not clamped.
    vx = (x - r.x) * 320 / r.w;
    vy = (y - r.y) * 240 / r.h;
}

bool in_back_button(int vx, int vy) { return vx >= 2 && vx <= 37 && vy >= 8 && vy <= 25; }

bool in_prev_button(int vx, int vy) {
    const int h = picture_h();
    return vx >= 2 && vx <= 37 && vy >= h - 27 && vy < h - 9;
}

bool in_next_button(int vx, int vy) {
    const int w = picture_w(), h = picture_h();
    return vx >= w - 38 && vx < w - 2 && vy >= h - 27 && vy < h - 9;
}

LauncherItem* item_at(int vx, int vy) {
    const LauncherMenu* m = launcher_state.current_menu;
    if (!m) return nullptr;
    for (LauncherItem* const* p = m->items; *p; ++p) {
        LauncherItem* item = *p;
        // The right and lower bounds are exclusive, so a row shared by two stacked items belongs
        // to the lower one.
        if (item->handler && vx >= item->x && vx < item->x + item->width && vy >= item->y &&
            vy < item->y + item->height)
            return item;
    }
    return nullptr;
}

void click_item(LauncherItem* item, int press_x, int release_x) {
    if (!item->choices) {
        if (item->handler) item->handler(item);
        return;
    }
    const int x0 = value_left(item);
    // The middle of the field with its arrows: for the field from 236 to 316 with a value_width of
    // 48, 316 - 24 - 16 = 276.
    const int mid = launcher_state.current_menu->right + item->x - item->value_width / 2 - 16;
    // Press and release must both lie in the left half to step back; any other click on the item,
    // its text included, steps forward. The step applies to selected_item, which left_released has
    // checked to be this item.
    const bool left_half = press_x >= x0 && press_x < mid && release_x >= x0 && release_x < mid;
    if (left_half)
        choice_prev();
    else
        choice_next();
}

void screen_handle_event(const SDL_Event& e, const ScreenActions& a) {
    if (e.type == SDL_QUIT) host_quit(0, true);
    if (screenshot_key_taken(e)) return; // Ctrl+F11, as in the game: never a key of the screens
    // The callbacks may use the current screen without testing it, as the page keys of
    // menu_actions do, so nothing is passed on while no screen is shown.
    if (!a.shown()) return;
    int vx, vy;
    switch (e.type) {
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
            a.enter();
            break;
        case SDLK_ESCAPE:
            a.back();
            break;
        case SDLK_UP:
            a.up();
            break;
        case SDLK_DOWN:
            a.down();
            break;
        case SDLK_RIGHT:
            a.right();
            break;
        case SDLK_LEFT:
            a.left();
            break;
        case SDLK_PAGEUP:
            a.page_up();
            break;
        case SDLK_PAGEDOWN:
            a.page_down();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        launcher_picture_position(e.button.x, e.button.y, vx, vy);
        if (e.button.button == SDL_BUTTON_LEFT)
            a.left_pressed(vx, vy);
        else if (e.button.button == SDL_BUTTON_RIGHT)
            a.back();
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        launcher_picture_position(e.button.x, e.button.y, vx, vy);
        a.left_released(vx, vy);
        break;
    default:
        break;
    }
}

void run_screen_loop(const ScreenActions& actions, bool (*done)()) {
    for (;;) {
        SDL_Event e;
        // Waiting events are handled first; the picture is presented and done is asked only once
        // the queue is empty. A handler that ends the loop therefore still lets the remaining
        // events through.
        if (SDL_PollEvent(&e)) {
            screen_handle_event(e, actions);
            continue;
        }
        launcher_idle_step();
        if (done()) return;
    }
}

namespace {

const ScreenActions menu_actions = {
    [] { return launcher_state.current_menu != nullptr; },
    [] {
        // Enter also drops a mouse press still held, so its later release does not act on whatever
        // the handler has shown.
        activate_item();
        clear_button_flags();
    },
    go_back,
    select_prev,
    select_next,
    choice_next,
    choice_prev,
    [] {
        // Paging selects the first usable item of the page, while walking up into it with
        // select_prev arrives at its last one.
        if (launcher_state.current_menu->prev_page) show_menu(launcher_state.current_menu->prev_page);
    },
    [] {
        if (launcher_state.current_menu->next_page) show_menu(launcher_state.current_menu->next_page);
    },
    left_pressed,
    left_released,
};

} // namespace

void launcher_handle_event(const SDL_Event& e) { screen_handle_event(e, menu_actions); }

void launcher_idle_step() {
    present_if_needed();
    // The pause of a millisecond keeps the waiting loop from taking a whole processor.
    host_delay(1);
}

void launcher_loop() {
    // The flag is not cleared here: if it is still set at the next call, that loop ends after its
    // first idle step.
    run_screen_loop(menu_actions, [] { return launcher_state.return_when_idle; });
}

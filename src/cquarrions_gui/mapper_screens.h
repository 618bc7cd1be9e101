// The input-mapper screens of the launcher: a grid of six pages picturing every emulated event,
// and the event screen that shows, adds, deletes and steps through the event's bindings and sets
// their modifiers. Every change is written to the mapper file at once.
#pragma once
#include <SDL.h>

#include "cquarrions_gui/launcher_menu.h"
#include "mapper/mapper.h"

// One box of the grid, for one emulated event (kind and value as in the event table); kind 0 is
// a decoration, drawn but never selected.
struct GridCell {
    int x, y, width, height;
    const char* top_text;
    const char* middle_text;
    const char* bottom_text;
    int kind;
    int value;
    GridCell* left; // neighbours for the arrow keys
    GridCell* right;
    GridCell* up;
    GridCell* down;
};

struct GridPage {
    GridCell* const* cells; // drawn in list order, terminated by nullptr
    GridPage* prev_page;
    GridPage* next_page;
};

constexpr int GRID_PAGE_COUNT = 6;
// The PC keyboard over pages 1 to 3, the joysticks, the mouse, the host actions and modifiers.
extern GridPage grid_pages[GRID_PAGE_COUNT];

constexpr int EVENT_TITLE_LENGTH = 38;         // "Emulated event %s" is cut to this
constexpr int BINDING_DESCRIPTION_LENGTH = 37; // "Binding: ..." is cut to this
constexpr uint32_t CAPTURE_TIMEOUT_MS = 5000;

struct MapperScreens {
    GridPage* current_page = nullptr;
    GridCell* selected_cell = nullptr;
    bool grid_active = false; // the grid loop is to keep running
    bool grid_mouse_down = false;
    bool grid_back_down = false;
    bool grid_prev_down = false;
    bool grid_next_down = false;
    // The event screen: the event edited, the binding shown and the host input holding it.
    int event_kind = 0;
    int event_value = 0;
    Binding* current_binding = nullptr;
    HostInput binding_host = {HOST_NONE, 0, 0};
    char title[EVENT_TITLE_LENGTH + 1] = {};
    char description[BINDING_DESCRIPTION_LENGTH + 1] = {};
};
extern MapperScreens mapper_screens;
void mapper_screens_reset();

// The event screen and the screen shown while a host input is awaited.
extern LauncherMenu launcher_event_menu;
extern LauncherMenu launcher_waiting_menu;
extern const char* const mapper_not_written_notice;

// "Continue" on the input-mapper warning: the grid's first page and its loop.
void open_binding_grid();
// Writes the mapper file; when it cannot be written the launcher says so (the bindings in
// memory stay as they are).
void save_mapping_from_launcher();

void show_grid_page(GridPage* page);
void draw_grid_page();
void draw_cell(const GridCell* cell);
enum GridDirection { GRID_LEFT, GRID_RIGHT, GRID_UP, GRID_DOWN };
void move_selection(GridDirection direction);
GridCell* cell_at(int vx, int vy);
void grid_handle_event(const SDL_Event& e);
// The grid's own event loop; returns once the grid is left for Settings or an event screen.
void run_grid();

void open_event_screen();
void show_event_screen();
// "Binding: ..." for the binding's host input.
void describe_binding(const HostInput& host, char* out, int size);

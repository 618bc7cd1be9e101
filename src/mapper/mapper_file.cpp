// The mapper file: one line per emulated event, naming the host inputs bound to it as quoted
// descriptions ("key 97", "stick_0 hat 0 8 mod2").
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mapper/mapper.h"
#include "startup/bytes.h"
#include "startup/host.h"

const char* const mapper_file_name = "brambleby-lumo-mapper-sdl1_2.map";

static const char* const bad_format_warning =
    "Mapper file is not properly formatted; Reverting to defaults.\n";

namespace {

// A host input with its description as the file writes it.
struct DescribedList {
    BindingList* list;
    char description[30]; // descriptions are kept to 29 characters
};

DescribedList described(BindingList* list, const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
    DescribedList d;
    d.list = list;
    snprintf(d.description, sizeof d.description, format, a, b, c);
    return d;
}

// The host inputs in the order the file is read: keys, mouse buttons, the mouse axes
// (positive before negative), then per joystick its buttons, axes and hats (bits 2, 4, 8, 1).
std::vector<DescribedList> load_order() {
    std::vector<DescribedList> order;
    for (unsigned k = 0; k < HOST_KEY_COUNT; ++k)
        order.push_back(described(&mapper.key_lists[k], "key %u", k));
    for (unsigned b = 0; b < 3; ++b)
        order.push_back(described(&mapper.mouse_button_lists[b], "mouse button %u", b));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_RIGHT], "mouse axis %u 1", 0));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_LEFT], "mouse axis %u 0", 0));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_DOWN], "mouse axis %u 1", 1));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_UP], "mouse axis %u 0", 1));
    for (unsigned j = 0; j < mapper.joystick_lists.size(); ++j) {
        JoystickLists& js = mapper.joystick_lists[j];
        for (unsigned b = 0; b < static_cast<unsigned>(js.buttons); ++b)
            order.push_back(described(&js.button_lists[b], "stick_%u button %u", j, b));
        for (unsigned a = 0; a < static_cast<unsigned>(js.axes); ++a) {
            order.push_back(described(&js.axis_lists[2 * a], "stick_%u axis %u 1", j, a));
            order.push_back(described(&js.axis_lists[2 * a + 1], "stick_%u axis %u 0", j, a));
        }
        for (unsigned h = 0; h < static_cast<unsigned>(js.hats); ++h) {
            BindingList* hat = &js.hat_lists[4 * h];
            order.push_back(described(&hat[HAT_RIGHT], "stick_%u hat %u %u", j, h, 2));
            order.push_back(described(&hat[HAT_DOWN], "stick_%u hat %u %u", j, h, 4));
            order.push_back(described(&hat[HAT_LEFT], "stick_%u hat %u %u", j, h, 8));
            order.push_back(described(&hat[HAT_UP], "stick_%u hat %u %u", j, h, 1));
        }
    }
    return order;
}

// The order the file is written in: as read, but negative mouse and joystick axis directions
// before positive ones and the hat bits as 8, 1, 2, 4.
std::vector<DescribedList> save_order() {
    std::vector<DescribedList> order;
    for (unsigned k = 0; k < HOST_KEY_COUNT; ++k)
        order.push_back(described(&mapper.key_lists[k], "key %u", k));
    for (unsigned b = 0; b < 3; ++b)
        order.push_back(described(&mapper.mouse_button_lists[b], "mouse button %u", b));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_LEFT], "mouse axis %u 0", 0));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_RIGHT], "mouse axis %u 1", 0));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_UP], "mouse axis %u 0", 1));
    order.push_back(described(&mapper.mouse_axis_lists[MOUSE_DOWN], "mouse axis %u 1", 1));
    for (unsigned j = 0; j < mapper.joystick_lists.size(); ++j) {
        JoystickLists& js = mapper.joystick_lists[j];
        for (unsigned b = 0; b < static_cast<unsigned>(js.buttons); ++b)
            order.push_back(described(&js.button_lists[b], "stick_%u button %u", j, b));
        for (unsigned a = 0; a < static_cast<unsigned>(js.axes); ++a) {
            order.push_back(described(&js.axis_lists[2 * a + 1], "stick_%u axis %u 0", j, a));
            order.push_back(described(&js.axis_lists[2 * a], "stick_%u axis %u 1", j, a));
        }
        for (unsigned h = 0; h < static_cast<unsigned>(js.hats); ++h) {
            BindingList* hat = &js.hat_lists[4 * h];
            order.push_back(described(&hat[HAT_LEFT], "stick_%u hat %u %u", j, h, 8));
            order.push_back(described(&hat[HAT_UP], "stick_%u hat %u %u", j, h, 1));
            order.push_back(described(&hat[HAT_RIGHT], "stick_%u hat %u %u", j, h, 2));
            order.push_back(described(&hat[HAT_DOWN], "stick_%u hat %u %u", j, h, 4));
        }
    }
    return order;
}

enum class FileRead { MISSING, READ, UNREADABLE };

// A file that is there but cannot be read whole (a directory of that name, no permission, a
// read error) is told apart from a missing one; why then holds the reason.
FileRead read_text_file(const char* path, std::string& text, std::string& why) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        if (errno == ENOENT) return FileRead::MISSING;
        why = file_error_text(errno);
        return FileRead::UNREADABLE;
    }
    std::vector<uint8_t> bytes;
    const bool ok = ::read_whole_file(f, bytes);
    const int read_error = errno;
    fclose(f);
    text.assign(bytes.begin(), bytes.end());
    if (ok) return FileRead::READ;
    why = read_error == EFBIG ? "larger than any mapper file" : file_error_text(read_error);
    return FileRead::UNREADABLE;
}

// The events that have no binding in any list although the defaults would bind them (with the
// joysticks that are open), in table order; an event that shares its kind and value with an
// earlier name is that name's.
std::vector<const char*> events_left_unbound() {
    auto bound_kinds = [] {
        std::vector<std::pair<int32_t, int32_t>> bound;
        auto add = [&](const BindingList& l) {
            for (int i = 0; i < l.count; ++i)
                bound.emplace_back(l.bindings[i].kind, l.bindings[i].value);
        };
        for (const BindingList& l : mapper.key_lists)
            add(l);
        for (const BindingList& l : mapper.mouse_button_lists)
            add(l);
        for (const BindingList& l : mapper.mouse_axis_lists)
            add(l);
        for (const JoystickLists& j : mapper.joystick_lists) {
            for (const BindingList& l : j.button_lists)
                add(l);
            for (const BindingList& l : j.axis_lists)
                add(l);
            for (const BindingList& l : j.hat_lists)
                add(l);
        }
        std::sort(bound.begin(), bound.end());
        return bound;
    };
    const auto loaded = bound_kinds();
    const MapperState as_loaded = mapper;
    default_mapping();
    const auto defaults = bound_kinds();
    mapper = as_loaded;
    std::vector<const char*> unbound;
    for (const EmulatedEvent& e : event_table) {
        if (find_event(e.kind, e.value) != &e) continue;
        const std::pair<int32_t, int32_t> key(e.kind, e.value);
        if (std::binary_search(defaults.begin(), defaults.end(), key) &&
            !std::binary_search(loaded.begin(), loaded.end(), key))
            unbound.push_back(e.name);
    }
    return unbound;
}

// The number of bindings in every list.
int binding_count() {
    int n = 0;
    for (const BindingList& l : mapper.key_lists)
        n += l.count;
    for (const BindingList& l : mapper.mouse_button_lists)
        n += l.count;
    for (const BindingList& l : mapper.mouse_axis_lists)
        n += l.count;
    for (const JoystickLists& j : mapper.joystick_lists) {
        for (const BindingList& l : j.button_lists)
            n += l.count;
        for (const BindingList& l : j.axis_lists)
            n += l.count;
        for (const BindingList& l : j.hat_lists)
            n += l.count;
    }
    return n;
}

// The event a line begins with: the event whose name is followed directly by the line's first
// blank; null when the line begins with no event name.
const EmulatedEvent* event_at_line_start(const std::string& text, size_t start) {
    for (const EmulatedEvent& e : event_table) {
        size_t length = strlen(e.name);
        if (start + length < text.size() && text[start + length] == ' ' &&
            text.compare(start, length, e.name) == 0)
            return &e;
    }
    return nullptr;
}

// The lines of the file with the event each begins with, found once so that many descriptions
// on one long line cost no more than a few.
struct Lines {
    std::vector<size_t> starts;
    std::vector<const EmulatedEvent*> events;

    explicit Lines(const std::string& text) {
        for (size_t start = 0;;) {
            starts.push_back(start);
            events.push_back(event_at_line_start(text, start));
            size_t newline = text.find('\n', start);
            if (newline == std::string::npos) break;
            start = newline + 1;
        }
    }
    const EmulatedEvent* event_of(size_t pos) const {
        size_t line = std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin() - 1;
        return events[line];
    }
};

// Reads " mod1 mod3" style words from pos up to the closing quote. False on any other text.
bool parse_mods(const std::string& text, size_t pos, int32_t& mods) {
    mods = 0;
    for (;;) {
        if (text.compare(pos, 4, "mod1") == 0)
            mods |= MOD_1;
        else if (text.compare(pos, 4, "mod2") == 0)
            mods |= MOD_2;
        else if (text.compare(pos, 4, "mod3") == 0)
            mods |= MOD_3;
        else
            return false;
        pos += 4;
        if (pos >= text.size()) return false;
        if (text[pos] == '"') return true;
        if (text[pos] != ' ') return false;
        ++pos;
    }
}

} // namespace

bool load_mapping() {
    std::string text, why;
    switch (read_text_file(mapper_file_name, text, why)) {
    case FileRead::MISSING:
        return false;
    case FileRead::UNREADABLE:
        // Like a malformed file: the defaults, so that at least the shutdown key works.
        host_log(LOG_WARNING, "Mapper file %s cannot be read (%s); Reverting to defaults.\n",
                 mapper_file_name, why.c_str());
        return false;
    case FileRead::READ:
        break;
    }
    return load_mapping_text(text);
}

bool load_mapping_text(const std::string& text) {
    size_t quotes = 0;
    for (char c : text)
        quotes += (c == '"');
    if (quotes % 2 != 0) {
        host_log(LOG_WARNING, "%s", bad_format_warning);
        return false;
    }

    Lines lines(text);
    for (DescribedList& d : load_order()) {
        BindingList& list = *d.list;
        list.count = 0;
        // First the description with modifiers after it, then the bare quoted description.
        for (int pass = 0; pass < 2; ++pass) {
            std::string needle = std::string("\"") + d.description + (pass == 0 ? " " : "\"");
            for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) {
                const EmulatedEvent* event = lines.event_of(pos);
                if (!event) continue;
                if (list.count >= MAX_BINDINGS) {
                    host_log(LOG_WARNING,
                             "Mapper file has more than %d entries for a single host device.\n"
                             "Only %d are loaded and the rest may be removed in the future.\n",
                             MAX_BINDINGS, MAX_BINDINGS);
                    continue;
                }
                int32_t mods = 0;
                if (pass == 0 && !parse_mods(text, pos + needle.size(), mods)) {
                    host_log(LOG_WARNING, "%s", bad_format_warning);
                    return false;
                }
                list.bindings[list.count++] = Binding{event->kind, event->value, mods};
            }
        }
    }
    // A file that binds nothing (empty, or no line naming an event) would leave no way to
    // play or to leave: it is treated as malformed.
    if (binding_count() == 0) {
        host_log(LOG_WARNING, "%s", bad_format_warning);
        return false;
    }
    // Kept as written, but said once, so that a key that does nothing has an explanation.
    const std::vector<const char*> unbound = events_left_unbound();
    if (!unbound.empty()) {
        std::string names;
        const size_t shown = std::min<size_t>(unbound.size(), 5);
        for (size_t i = 0; i < shown; ++i)
            names += std::string(i ? ", " : "") + unbound[i];
        if (shown < unbound.size()) names += ", ...";
        host_log(LOG_WARNING, "Mapper file leaves %zu event%s without a binding: %s\n", unbound.size(),
                 unbound.size() == 1 ? "" : "s", names.c_str());
    }
    return true;
}

bool save_mapping() {
    std::string out = "# Generated by Brambleby Lumo, using SDL 1.2 keysyms for the key numbers.\n";
    std::vector<DescribedList> hosts = save_order();
    auto write_line = [&](const EmulatedEvent& e) {
        out += e.name;
        for (const DescribedList& d : hosts)
            for (int i = 0; i < d.list->count; ++i) {
                const Binding& b = d.list->bindings[i];
                if (b.kind != e.kind || b.value != e.value) continue;
                out += " \"";
                out += d.description;
                if (b.mods & MOD_1) out += " mod1";
                if (b.mods & MOD_2) out += " mod2";
                if (b.mods & MOD_3) out += " mod3";
                out += '"';
            }
        out += '\n';
    };
    int i = 0;
    for (; event_table[i].kind <= BIND_MOUSE_AXIS; ++i)
        write_line(event_table[i]);
    out += "# NOTE: jbutton_1_0 is equivalent to jbutton_0_2.\n"
           "# Similarly jbutton_1_1 is equivalent to jbutton_0_3.\n"
           "# However, only ONE equivalent choice should be specified in each case.\n";
    for (; i < EVENT_COUNT; ++i) {
        const EmulatedEvent& e = event_table[i];
        // Buttons 3 and 4 of joystick 1 are written under the joystick-2 names.
        if (e.kind == BIND_JOY_BUTTON && find_event(e.kind, e.value) != &e) continue;
        write_line(e);
    }
    return write_file_atomic(mapper_file_name, out.data(), out.size());
}

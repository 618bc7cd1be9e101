// Nearest-neighbour scaling with SDL_SoftStretch's pixel choice: maps built once per size, each
// distinct source row expanded once, repeated rows copied.
#include "cquarrions_gfx/scale_nearest.h"

#include <cstring>

namespace {

// Three single bytes give a size of 3 and an alignment of 1, so an array of these matches packed
// 24-bit pixels at any address.
struct Pixel24 {
    uint8_t b[3];
};

// The repetition factor when map is exactly index / factor, else 0.
int repetition_of(const std::vector<int>& map, int src_count) {
    const int dst_count = static_cast<int>(map.size());
    if (src_count <= 0 || dst_count % src_count != 0) return 0;
    const int factor = dst_count / src_count;
    // Divisible sizes alone do not prove plain repetition, because the step is rounded down. From
    // 2 to 6 the step is 21845, three steps reach only 65535, and the map is 0,0,0,0,1,1 instead
    // of 0,0,0,1,1,1, so the result is 0.
    for (int i = 0; i < dst_count; ++i)
        if (map[i] != i / factor) return 0;
    return factor;
}

void build_maps(NearestMaps& m, int src_w, int src_h, int dst_w, int dst_h) {
    // The maps depend on the sizes alone, since their entries count from the rectangle's corner;
    // moving a rectangle needs no rebuild.
    if (m.src_w == src_w && m.src_h == src_h && m.dst_w == dst_w && m.dst_h == dst_h) return;
    m.src_w = src_w;
    m.src_h = src_h;
    m.dst_w = dst_w;
    m.dst_h = dst_h;
    nearest_map(src_w, dst_w, m.columns);
    nearest_map(src_h, dst_h, m.rows);
    m.repeat_x = repetition_of(m.columns, src_w);
    m.repeat_y = repetition_of(m.rows, src_h);
}

bool inside(const SDL_Rect& r, const SDL_Surface* s) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= s->w && r.y + r.h <= s->h;
}

template <typename P>
void expand_mapped(const P* __restrict s, const int* __restrict columns, int count, P* __restrict d) {
    for (int x = 0; x < count; ++x)
        d[x] = s[columns[x]];
}

template <typename P>
void stretch_rows(const uint8_t* src, int src_pitch, uint8_t* dst, int dst_pitch, const NearestMaps& m) {
    const int src_w = m.src_w, dst_w = m.dst_w, dst_h = m.dst_h, repeat_x = m.repeat_x;
    const size_t row_bytes = static_cast<size_t>(dst_w) * sizeof(P);
    const int* columns = m.columns.data();
    const int* rows = m.rows.data();
    // No map entry is negative, so the first row is always expanded and the copy below never
    // reaches above the rectangle.
    int shown = -1; // the source row the previous destination row shows
    for (int y = 0; y < dst_h; ++y, dst += dst_pitch) {
        const int sy = rows[y];
        // Row numbers never decrease down the map, so equal ones are adjacent and comparing with
        // the previous row finds every repeat.
        if (sy == shown) {
            std::memcpy(dst, dst - dst_pitch, row_bytes);
            continue;
        }
        shown = sy;
        const P* s = reinterpret_cast<const P*>(src + static_cast<ptrdiff_t>(sy) * src_pitch);
        P* d = reinterpret_cast<P*>(dst);
        // A non-zero repeat_x means src_w * repeat_x equals dst_w, so both branches write exactly
        // one destination row.
        if (repeat_x > 0)
            repeat_pixels(s, src_w, repeat_x, d);
        else
            expand_mapped(s, columns, dst_w, d);
    }
}

} // namespace

void nearest_map(int src_count, int dst_count, std::vector<int>& map) {
    map.assign(dst_count > 0 ? static_cast<size_t>(dst_count) : 0, 0);
    if (src_count <= 0 || dst_count <= 0) return;
    // 64 bits keep the shift from overflowing for counts of 32768 and more. Rounding down keeps
    // every index below src_count.
    const int64_t inc = (int64_t{src_count} << 16) / dst_count;
    int64_t pos = 0x10000;
    int index = -1;
    for (int i = 0; i < dst_count; ++i) {
        // Shrinking can pass several source pixels in one step: from 4 to 2 the step is 0x20000
        // and the map is 0,2.
        while (pos >= 0x10000) {
            ++index;
            pos -= 0x10000;
        }
        map[static_cast<size_t>(i)] = index;
        pos += inc;
    }
}

int stretch_nearest(SDL_Surface* src, const SDL_Rect& srcrect, SDL_Surface* dst, const SDL_Rect& dstrect,
                    NearestMaps& maps) {
    if (src->format->BitsPerPixel != dst->format->BitsPerPixel) {
        SDL_SetError("Only works with same format surfaces");
        return -1;
    }
    if (!inside(srcrect, src)) {
        SDL_SetError("Invalid source blit rectangle");
        return -1;
    }
    if (!inside(dstrect, dst)) {
        SDL_SetError("Invalid destination blit rectangle");
        return -1;
    }
    if (srcrect.w == 0 || srcrect.h == 0 || dstrect.w == 0 || dstrect.h == 0) return 0;

    // When both surfaces are the same one, the destination's lock serves for both.
    const bool lock_dst = SDL_MUSTLOCK(dst), lock_src = SDL_MUSTLOCK(src) && src != dst;
    if (lock_dst && SDL_LockSurface(dst) < 0) {
        SDL_SetError("Unable to lock destination surface");
        return -1;
    }
    if (lock_src && SDL_LockSurface(src) < 0) {
        if (lock_dst) SDL_UnlockSurface(dst);
        SDL_SetError("Unable to lock source surface");
        return -1;
    }

    build_maps(maps, srcrect.w, srcrect.h, dstrect.w, dstrect.h);
    const int bpp = dst->format->BytesPerPixel;
    // The pixels pointers are read only after locking, as SDL guarantees them for such surfaces
    // only while the lock is held.
    const uint8_t* s = static_cast<const uint8_t*>(src->pixels) +
                       static_cast<ptrdiff_t>(srcrect.y) * src->pitch + srcrect.x * bpp;
    uint8_t* d =
        static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(dstrect.y) * dst->pitch + dstrect.x * bpp;
    switch (bpp) {
    case 1:
        stretch_rows<uint8_t>(s, src->pitch, d, dst->pitch, maps);
        break;
    case 2:
        stretch_rows<uint16_t>(s, src->pitch, d, dst->pitch, maps);
        break;
    case 3:
        stretch_rows<Pixel24>(s, src->pitch, d, dst->pitch, maps);
        break;
    case 4:
        stretch_rows<uint32_t>(s, src->pitch, d, dst->pitch, maps);
        break;
    }

    if (lock_src) SDL_UnlockSurface(src);
    if (lock_dst) SDL_UnlockSurface(dst);
    return 0;
}

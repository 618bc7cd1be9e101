/* Reads a screenshot for the end-to-end tests: the XWD dump that xwd writes (ZPixmap, 24 or 32
 * bits per pixel, TrueColor or DirectColor) or a binary PPM (P6, maxval 255 or 65535). xwdtopnm
 * mixes up the channels of DirectColor windows, which is what SDL 1.2 opens on Xvfb, so an XWD
 * dump is best read here directly. Samples are compared as 8-bit values; FILE "-" is standard
 * input.
 *   ppm_tool convert FILE OUT               -> writes the picture as a P6 PPM (maxval 255)
 *   ppm_tool size FILE                      -> "W H"
 *   ppm_tool pixel FILE X Y                 -> "RRGGBB"
 *   ppm_tool mask FILE X Y W H RRGGBB       -> H lines of W digits, 1 where the pixel has that colour
 *   ppm_tool count FILE RRGGBB              -> the number of pixels of that colour
 *   ppm_tool text FILE FONT X Y ROW COL TEXT
 *       checks that TEXT is drawn in light grey on black in the 80x25 text picture whose top-left
 *       corner is at X, Y, starting at cell ROW, COL, with the 9x16 cells of the VGA text mode and
 *       the 8x16 ROM font FONT (4096 bytes); exits 1 and prints both masks at the first cell that
 *       differs
 *   ppm_tool crop FILE X Y W H OUT          -> writes that rectangle as a P6 PPM
 *   ppm_tool find FILE PATTERN X0 Y0 X1 Y1  -> "X Y": the first place (rows from Y0 to Y1, in each
 *       row columns from X0 to X1) where the picture PATTERN (a PPM) shows pixel for pixel; exits 1
 *       when it shows nowhere in that range
 *   ppm_tool sample FILE W H OUT            -> writes a W x H picture of the pixels at the centres of
 *       a W x H grid laid over the picture: a nearest-neighbour enlargement sampled back to its
 *       own size
 *   ppm_tool glyphs FONT OUT CODE...        -> writes the 8x8 glyphs CODE... of FONT, a picture of
 *       16 x 16 glyphs in a grid of 1-pixel lines (as lumo-data exports a font), side by side
 * Exits 2 on a bad file or a rectangle outside the picture. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    const unsigned char* p;
    size_t size;
} Bytes;

static unsigned char* read_all(const char* path, size_t* size) {
    FILE* f = strcmp(path, "-") == 0 ? stdin : fopen(path, "rb");
    if (!f) return NULL;
    size_t cap = 1 << 20, n = 0;
    unsigned char* buf = malloc(cap);
    while (buf) {
        size_t got = fread(buf + n, 1, cap - n, f);
        n += got;
        if (n < cap) break;
        if (cap >= ((size_t)1 << 30)) { /* far beyond any screenshot */
            free(buf);
            buf = NULL;
            break;
        }
        unsigned char* bigger = realloc(buf, cap * 2);
        if (!bigger) free(buf);
        buf = bigger;
        cap *= 2;
    }
    if (f != stdin) fclose(f);
    *size = n;
    return buf;
}

static unsigned long be32(Bytes b, size_t at) {
    if (at + 4 > b.size) return 0;
    const unsigned char* p = b.p + at;
    return ((unsigned long)p[0] << 24) | ((unsigned long)p[1] << 16) | ((unsigned long)p[2] << 8) | p[3];
}

/* The position of the lowest set bit of a channel mask, and the channel's width. */
static void mask_shift(unsigned long mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    if (!mask) return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++*bits;
    }
}

static unsigned char* load_xwd(Bytes b, long* w, long* h) {
    unsigned long header_size = be32(b, 0), format = be32(b, 8), width = be32(b, 16), height = be32(b, 20),
                  byte_order = be32(b, 28), bpp = be32(b, 44), line = be32(b, 48), vclass = be32(b, 52),
                  ncolors = be32(b, 76);
    unsigned long masks[3] = {be32(b, 56), be32(b, 60), be32(b, 64)};
    if (header_size < 100 || header_size > 4096 || format != 2 || (bpp != 24 && bpp != 32) || width == 0 ||
        height == 0 || width > 100000 || height > 100000 || line < width * (bpp / 8) ||
        (vclass != 4 && vclass != 5) || ncolors > 65536)
        return NULL;
    /* Colour map entries follow the header: pixel (4), red, green, blue (2 each), flags, pad. */
    const unsigned char* cmap = b.p + header_size;
    size_t data = header_size + ncolors * 12;
    if (data + line * height > b.size) return NULL;
    unsigned char* pixels = malloc(width * height * 3);
    if (!pixels) return NULL;
    int shift[3], bits[3];
    for (int c = 0; c < 3; c++)
        mask_shift(masks[c], &shift[c], &bits[c]);
    size_t unit = bpp / 8;
    for (unsigned long y = 0; y < height; y++) {
        for (unsigned long x = 0; x < width; x++) {
            const unsigned char* q = b.p + data + y * line + x * unit;
            unsigned long v = 0;
            for (size_t k = 0; k < unit; k++)
                v |= (unsigned long)q[byte_order ? unit - 1 - k : k] << (8 * k);
            for (int c = 0; c < 3; c++) {
                unsigned long i = (v & masks[c]) >> shift[c], out;
                if (vclass == 5 && i < ncolors) /* DirectColor: through the colour map */
                    out = (((unsigned long)cmap[i * 12 + 4 + 2 * c] << 8) | cmap[i * 12 + 5 + 2 * c]) / 257;
                else if (bits[c] >= 8)
                    out = i >> (bits[c] - 8);
                else
                    out = bits[c] ? i * 255 / ((1UL << bits[c]) - 1) : 0;
                pixels[(y * width + x) * 3 + c] = (unsigned char)out;
            }
        }
    }
    *w = (long)width;
    *h = (long)height;
    return pixels;
}

/* A number of the PPM header and the single whitespace after it. */
static int ppm_number(Bytes b, size_t* at, long* out) {
    while (*at < b.size &&
           (b.p[*at] == ' ' || b.p[*at] == '\t' || b.p[*at] == '\n' || b.p[*at] == '\r' || b.p[*at] == '#')) {
        if (b.p[*at] == '#')
            while (*at < b.size && b.p[*at] != '\n')
                ++*at;
        ++*at;
    }
    if (*at >= b.size || b.p[*at] < '0' || b.p[*at] > '9') return 0;
    long n = 0;
    while (*at < b.size && b.p[*at] >= '0' && b.p[*at] <= '9') {
        n = n * 10 + (b.p[(*at)++] - '0');
        if (n > 100000) return 0;
    }
    ++*at;
    *out = n;
    return 1;
}

static unsigned char* load_ppm(Bytes b, long* w, long* h) {
    size_t at = 2;
    long maxval;
    if (!ppm_number(b, &at, w) || !ppm_number(b, &at, h) || !ppm_number(b, &at, &maxval) || *w <= 0 ||
        *h <= 0 || (maxval != 255 && maxval != 65535))
        return NULL;
    size_t samples = (size_t)*w * (size_t)*h * 3, unit = maxval == 255 ? 1 : 2;
    if (at + samples * unit > b.size) return NULL;
    unsigned char* pixels = malloc(samples);
    if (!pixels) return NULL;
    const unsigned char* q = b.p + at;
    for (size_t i = 0; i < samples; i++) /* 16-bit samples are big-endian */
        pixels[i] = unit == 1 ? q[i] : (unsigned char)(((q[2 * i] << 8) | q[2 * i + 1]) / 257);
    return pixels;
}

static unsigned char* load(const char* path, long* w, long* h) {
    size_t size;
    unsigned char* file = read_all(path, &size);
    if (!file) return NULL;
    Bytes b = {file, size};
    unsigned char* pixels = NULL;
    if (size >= 2 && file[0] == 'P' && file[1] == '6')
        pixels = load_ppm(b, w, h);
    else if (size >= 100)
        pixels = load_xwd(b, w, h);
    free(file);
    return pixels;
}

/* The 9x16 pixels of glyph ch as the VGA text mode shows them: the ninth column repeats the
 * eighth for the line-drawing glyphs 0xC0..0xDF and is background otherwise. */
static void glyph_mask(const unsigned char* font, int ch, char out[16][10]) {
    for (int r = 0; r < 16; r++) {
        unsigned bits = font[ch * 16 + r];
        for (int x = 0; x < 8; x++)
            out[r][x] = (bits >> (7 - x)) & 1 ? '1' : '0';
        out[r][8] = (ch >= 0xC0 && ch <= 0xDF) ? out[r][7] : '0';
        out[r][9] = 0;
    }
}

static long colour_at(const unsigned char* p, long w, long x, long y) {
    const unsigned char* q = p + (y * w + x) * 3;
    return ((long)q[0] << 16) | ((long)q[1] << 8) | q[2];
}

static int check_text(const unsigned char* p, long w, long h, char** argv) {
    unsigned char font[4096];
    FILE* f = fopen(argv[3], "rb");
    if (!f) return 2;
    size_t got = fread(font, 1, sizeof font, f);
    fclose(f);
    if (got != sizeof font) return 2;
    long x0 = atol(argv[4]), y0 = atol(argv[5]), row = atol(argv[6]), col = atol(argv[7]);
    const unsigned char* text = (const unsigned char*)argv[8];
    for (long i = 0; text[i]; i++) {
        long cx = x0 + (col + i) * 9, cy = y0 + row * 16;
        if (cx < 0 || cy < 0 || cx + 9 > w || cy + 16 > h) return 2;
        char want[16][10];
        glyph_mask(font, text[i], want);
        int bad = 0;
        for (int r = 0; r < 16; r++)
            for (int x = 0; x < 9; x++)
                if (colour_at(p, w, cx + x, cy + r) != (want[r][x] == '1' ? 0xAAAAAAL : 0L)) bad = 1;
        if (!bad) continue;
        printf("cell %ld,%ld ('%c') differs; expected / actual (1 light grey, 0 black, x other):\n", row,
               col + i, text[i]);
        for (int r = 0; r < 16; r++) {
            printf("%s  ", want[r]);
            for (int x = 0; x < 9; x++) {
                long c = colour_at(p, w, cx + x, cy + r);
                putchar(c == 0xAAAAAAL ? '1' : c == 0 ? '0' : 'x');
            }
            putchar('\n');
        }
        return 1;
    }
    return 0;
}

static int write_ppm(const char* path, const unsigned char* p, long w, long x0, long y0, long cw, long ch) {
    FILE* out = fopen(path, "wb");
    if (!out) return 2;
    fprintf(out, "P6\n%ld %ld\n255\n", cw, ch);
    int status = 0;
    for (long y = y0; y < y0 + ch; y++)
        if (fwrite(p + (y * w + x0) * 3, 1, (size_t)cw * 3, out) != (size_t)cw * 3) status = 2;
    if (fclose(out) != 0) status = 2;
    return status;
}

static int find_pattern(const unsigned char* p, long w, long h, char** argv) {
    long pw, ph;
    unsigned char* pat = load(argv[3], &pw, &ph);
    if (!pat) return 2;
    long x0 = atol(argv[4]), y0 = atol(argv[5]), x1 = atol(argv[6]), y1 = atol(argv[7]);
    int status = 1;
    for (long y = y0 < 0 ? 0 : y0; y <= y1 && y + ph <= h && status == 1; y++) {
        for (long x = x0 < 0 ? 0 : x0; x <= x1 && x + pw <= w; x++) {
            long r = 0;
            while (r < ph && memcmp(p + ((y + r) * w + x) * 3, pat + r * pw * 3, (size_t)pw * 3) == 0)
                r++;
            if (r == ph) {
                printf("%ld %ld\n", x, y);
                status = 0;
                break;
            }
        }
    }
    free(pat);
    return status;
}

static int sample(const unsigned char* p, long w, long h, char** argv) {
    long sw = atol(argv[3]), sh = atol(argv[4]);
    if (sw <= 0 || sh <= 0 || sw > w || sh > h) return 2;
    unsigned char* out = malloc((size_t)sw * (size_t)sh * 3);
    if (!out) return 2;
    for (long y = 0; y < sh; y++) {
        long from_y = (2 * y + 1) * h / (2 * sh);
        for (long x = 0; x < sw; x++)
            memcpy(out + (y * sw + x) * 3, p + (from_y * w + (2 * x + 1) * w / (2 * sw)) * 3, 3);
    }
    int status = write_ppm(argv[5], out, sw, 0, 0, sw, sh);
    free(out);
    return status;
}

static int write_glyphs(const unsigned char* font, long w, long h, int argc, char** argv) {
    long n = argc - 4;
    if (n < 1 || w < 16 * 9 + 1 || h < 16 * 9 + 1) return 2;
    unsigned char* out = malloc((size_t)n * 8 * 8 * 3);
    if (!out) return 2;
    for (long i = 0; i < n; i++) {
        long code = atol(argv[4 + i]);
        if (code < 0 || code > 255) {
            free(out);
            return 2;
        }
        long gx = 1 + (code % 16) * 9, gy = 1 + (code / 16) * 9;
        for (long r = 0; r < 8; r++)
            memcpy(out + (r * n * 8 + i * 8) * 3, font + ((gy + r) * w + gx) * 3, 8 * 3);
    }
    int status = write_ppm(argv[3], out, n * 8, 0, 0, n * 8, 8);
    free(out);
    return status;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: ppm_tool convert|size|pixel|mask|count|text|crop|find|sample|glyphs FILE ...\n");
        return 2;
    }
    long w, h;
    unsigned char* p = load(argv[2], &w, &h);
    if (!p) {
        fprintf(stderr, "ppm_tool: cannot read %s\n", argv[2]);
        return 2;
    }
    const char* cmd = argv[1];
    int status = 0;
    if (strcmp(cmd, "convert") == 0 && argc == 4) {
        status = write_ppm(argv[3], p, w, 0, 0, w, h);
    } else if (strcmp(cmd, "size") == 0) {
        printf("%ld %ld\n", w, h);
    } else if (strcmp(cmd, "pixel") == 0 && argc == 5) {
        long x = atol(argv[3]), y = atol(argv[4]);
        if (x < 0 || y < 0 || x >= w || y >= h)
            status = 2;
        else
            printf("%06lX\n", colour_at(p, w, x, y));
    } else if (strcmp(cmd, "mask") == 0 && argc == 8) {
        long x0 = atol(argv[3]), y0 = atol(argv[4]), cw = atol(argv[5]), ch = atol(argv[6]);
        long colour = strtol(argv[7], NULL, 16);
        if (x0 < 0 || y0 < 0 || cw <= 0 || ch <= 0 || x0 + cw > w || y0 + ch > h) {
            status = 2;
        } else {
            for (long y = y0; y < y0 + ch; y++) {
                for (long x = x0; x < x0 + cw; x++)
                    putchar(colour_at(p, w, x, y) == colour ? '1' : '0');
                putchar('\n');
            }
        }
    } else if (strcmp(cmd, "count") == 0 && argc == 4) {
        long colour = strtol(argv[3], NULL, 16), n = 0;
        for (long y = 0; y < h; y++)
            for (long x = 0; x < w; x++)
                n += colour_at(p, w, x, y) == colour;
        printf("%ld\n", n);
    } else if (strcmp(cmd, "crop") == 0 && argc == 8) {
        long x0 = atol(argv[3]), y0 = atol(argv[4]), cw = atol(argv[5]), ch = atol(argv[6]);
        if (x0 < 0 || y0 < 0 || cw <= 0 || ch <= 0 || x0 + cw > w || y0 + ch > h)
            status = 2;
        else
            status = write_ppm(argv[7], p, w, x0, y0, cw, ch);
    } else if (strcmp(cmd, "find") == 0 && argc == 8) {
        status = find_pattern(p, w, h, argv);
    } else if (strcmp(cmd, "sample") == 0 && argc == 6) {
        status = sample(p, w, h, argv);
    } else if (strcmp(cmd, "glyphs") == 0 && argc >= 5) {
        status = write_glyphs(p, w, h, argc, argv);
    } else if (strcmp(cmd, "text") == 0 && argc == 9) {
        status = check_text(p, w, h, argv);
    } else {
        fprintf(stderr, "ppm_tool: bad command\n");
        status = 2;
    }
    free(p);
    return status;
}

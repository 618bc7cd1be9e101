/* Finds which rendered sound a captured audio stream begins with.
 *   audio_match [-c CHANNELS] STREAM WAV...
 * STREAM is raw signed 16-bit little-endian mono (what classic SDL's disk audio driver writes),
 * or with -c, frames of that many interleaved channels that must all carry the same sample
 * (sdl12-compat's disk driver writes the program's mono stream as stereo). The
 * leading silence is skipped; then every WAV (16-bit mono PCM, as lumo-data export-sounds writes
 * them) is compared with the stream sample for sample. A WAV matches when all its samples
 * equal the stream's, or when the stream agrees with it up to the point where the stream
 * changes to another sound (at least one whole buffer of 1024 samples must agree first). Prints the
 * matching file and the number of equal samples; exit status 0 on a match, 1 otherwise. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int16_t* read_all(const char* path, long skip, long* count) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    if (size < skip) {
        fclose(f);
        return NULL;
    }
    fseek(f, skip, SEEK_SET);
    long n = (size - skip) / 2;
    int16_t* s = malloc((size_t)(n ? n : 1) * sizeof(int16_t));
    unsigned char b[2];
    for (long i = 0; i < n && fread(b, 1, 2, f) == 2; i++)
        s[i] = (int16_t)(b[0] | (b[1] << 8));
    fclose(f);
    *count = n;
    return s;
}

int main(int argc, char** argv) {
    long channels = 1;
    if (argc >= 3 && strcmp(argv[1], "-c") == 0) {
        channels = strtol(argv[2], NULL, 10);
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || channels < 1 || channels > 8) {
        fprintf(stderr, "usage: audio_match [-c CHANNELS] STREAM WAV...\n");
        return 2;
    }
    long n = 0;
    int16_t* stream = read_all(argv[1], 0, &n);
    if (!stream) {
        fprintf(stderr, "audio_match: cannot read %s\n", argv[1]);
        return 2;
    }
    /* Down to one channel, each frame's channels being equal. */
    n -= n % channels;
    for (long i = 0; i < n; i += channels) {
        for (long c = 1; c < channels; c++)
            if (stream[i + c] != stream[i]) {
                fprintf(stderr, "audio_match: channel %ld of frame %ld differs from channel 0\n", c,
                        i / channels);
                free(stream);
                return 1;
            }
        stream[i / channels] = stream[i];
    }
    n /= channels;
    long start = 0;
    while (start < n && stream[start] == 0)
        start++;
    if (start == n) {
        fprintf(stderr, "audio_match: the stream (%ld samples) is silent\n", n);
        return 1;
    }
    int found = 0;
    for (int a = 2; a < argc; a++) {
        long m = 0;
        int16_t* wav = read_all(argv[a], 44, &m); /* the canonical 44-byte RIFF header */
        if (!wav) continue;
        long same = 0;
        while (same < m && start + same < n && stream[start + same] == wav[same])
            same++;
        /* A stream that simply ends inside the sound proves nothing yet. */
        if (m > 0 && (same == m || (same >= 1024 && start + same < n))) {
            printf("%s %ld of %ld samples from sample %ld\n", argv[a], same, m, start);
            found = 1;
        }
        free(wav);
    }
    if (!found) fprintf(stderr, "audio_match: no sound matches the stream from sample %ld\n", start);
    free(stream);
    return found ? 0 : 1;
}

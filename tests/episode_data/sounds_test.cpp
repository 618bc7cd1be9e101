// The sound table and its rendering to PCM, and loading it for each episode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "episode_data/sounds.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace {

struct TestSound {
    uint8_t priority;
    std::vector<uint16_t> values; // without the end mark
};

// A sound table in the file layout: header, 16-byte entries, terminated sequences.
std::vector<uint8_t> make_table(const std::vector<TestSound>& sounds) {
    ByteWriter w;
    w.fill(0, 16 + 16 * sounds.size());
    w.put_u16(8, uint16_t(sounds.size()));
    for (size_t i = 0; i < sounds.size(); ++i) {
        w.put_u16(16 + 16 * i, uint16_t(w.size()));
        w.data[16 + 16 * i + 2] = sounds[i].priority;
        for (uint16_t v : sounds[i].values)
            w.u16(v);
        w.u16(0xFFFF);
    }
    w.put_u16(4, uint16_t(w.size()));
    return w.data;
}

struct Rendered {
    bool ok;
    std::string error;
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
};

Rendered render(const std::vector<uint8_t>& data, int rate) {
    Rendered r;
    // An exactly sized heap copy, so the sanitizer catches any read past the data.
    std::vector<uint8_t> exact(data);
    exact.shrink_to_fit();
    r.ok = render_sound_data(exact.data(), exact.size(), rate, r.samples, r.sounds, r.error);
    return r;
}

std::vector<int16_t> sound_of(const Rendered& r, size_t i) {
    const RenderedSound& s = r.sounds.at(i);
    return std::vector<int16_t>(r.samples.begin() + s.first_sample,
                                r.samples.begin() + s.first_sample + s.length / 2);
}

TEST(SoundRendering, SamplesPerTick) {
    const struct {
        int rate;
        uint32_t t;
    } cases[] = {{48000, 329}, {44100, 302}, {22050, 151}, {11025, 75},
                 {8000, 54},   {145, 0},     {0, 0},       {-48000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(samples_per_tick(c.rate), c.t) << c.rate << " Hz";
}

TEST(SoundRendering, TicksOfToneAndSilence) {
    const Rendered r = render(make_table({{7, {}}, {9, {1193, 1193}}, {3, {0}}, {4, {60000}}}), 48000);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.sounds.size(), 4u);

    // Only the end mark: nothing to play.
    EXPECT_EQ(r.sounds[0].length, 0u);
    EXPECT_EQ(r.sounds[0].priority, 7);

    // About 1000 Hz: the level changes sign every 24 samples within each 329-sample tick, and the
    // second tick starts high again although the first ended low.
    const std::vector<int16_t> tone = sound_of(r, 1);
    ASSERT_EQ(tone.size(), 2u * 329);
    EXPECT_EQ(r.sounds[1].length, 2u * 2 * 329);
    EXPECT_EQ(r.sounds[1].priority, 9);
    for (size_t i = 0; i < tone.size(); ++i) {
        const size_t in_tick = i % 329;
        ASSERT_EQ(tone[i], (in_tick / 24) % 2 == 0 ? 4095 : -4095) << "sample " << i;
    }
    EXPECT_EQ(tone[328], -4095);
    EXPECT_EQ(tone[329], 4095);

    // Silence, and a half period longer than a tick: constant high.
    EXPECT_EQ(sound_of(r, 2), std::vector<int16_t>(329, 0));
    EXPECT_EQ(sound_of(r, 3), std::vector<int16_t>(329, 4095));

    // The sounds lie back to back.
    for (size_t i = 1; i < r.sounds.size(); ++i)
        EXPECT_EQ(r.sounds[i].first_sample, r.sounds[i - 1].first_sample + r.sounds[i - 1].length / 2);
    EXPECT_EQ(r.samples.size(), 4u * 329);
}

TEST(SoundRendering, HighPitchFlipsAtMostOncePerSample) {
    // Divisor 1 at 11025 Hz: the accumulator passes d * rate on every sample.
    const Rendered r = render(make_table({{1, {1}}}), 11025);
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<int16_t> s = sound_of(r, 0);
    ASSERT_EQ(s.size(), 75u);
    for (size_t i = 0; i < s.size(); ++i)
        ASSERT_EQ(s[i], i % 2 ? -4095 : 4095) << i;
}

struct Damaged {
    Rendered r;
    DamagedSounds damaged;
};

Damaged render_damaged(const std::vector<uint8_t>& data, int rate) {
    Damaged d;
    std::vector<uint8_t> exact(data);
    exact.shrink_to_fit();
    d.r.ok =
        render_sound_data(exact.data(), exact.size(), rate, d.r.samples, d.r.sounds, d.r.error, &d.damaged);
    return d;
}

TEST(SoundRendering, DamagedTablesAreRefused) {
    // 4000 entries all sharing one sequence of 8000 ticks: gigabytes at 48000 Hz.
    ByteWriter shared;
    shared.fill(0, 16 + 16 * 4000);
    shared.put_u16(8, 4000);
    for (size_t i = 0; i < 4000; ++i)
        shared.put_u16(16 + 16 * i, uint16_t(16 + 16 * 4000));
    for (int i = 0; i < 8000; ++i)
        shared.u16(1000);
    shared.u16(0xFFFF);
    const std::vector<uint8_t> good = make_table({{5, {100, 200}}, {6, {300}}});

    const struct {
        const char* what;
        std::vector<uint8_t> data;
        const char* reason;
    } cases[] = {
        {"empty", {}, "too short"},
        {"header cut before the count", std::vector<uint8_t>(good.begin(), good.begin() + 9), "too short"},
        {"shared sequences too large to render", shared.data, "more than 256 MB"},
    };
    for (const auto& c : cases) {
        const Damaged d = render_damaged(c.data, 48000);
        EXPECT_FALSE(d.r.ok) << c.what;
        EXPECT_NE(d.r.error.find(c.reason), std::string::npos) << c.what << ": " << d.r.error;
        EXPECT_TRUE(d.r.samples.empty() && d.r.sounds.empty()) << c.what;
        EXPECT_TRUE(d.damaged.numbers.empty()) << c.what;
    }
}

// A damaged entry silences its own sound; the others render as from the intact table.
TEST(SoundRendering, DamagedEntriesSilenceTheirSoundsAlone) {
    const std::vector<uint8_t> good = make_table({{5, {100, 200}}, {6, {300}}, {7, {400, 0, 500}}});
    const Rendered intact = render(good, 48000);
    ASSERT_TRUE(intact.ok);
    auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    std::vector<uint8_t> far_start = good;
    far_start[16] = 0xF0; // sound 1 starts at 0x00F0, beyond the data
    far_start[17] = 0x00;
    std::vector<uint8_t> big_count = good;
    big_count[8] = 5; // five entries claimed: the last two lie in the sequences and past the data
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        std::vector<int> silent;
        const char* reason;
    } cases[] = {
        {"start outside the data", far_start, {1}, "sound 1 starts outside the data"},
        {"last sequence without its end mark", truncated(good.size() - 2), {3}, "sound 3 has no end mark"},
        {"last sequence cut inside a value", truncated(good.size() - 1), {3}, "sound 3 has no end mark"},
        {"entries past the data", truncated(16 + 16 * 2 + 8), {1, 2, 3}, "sound 1 starts outside the data"},
        // Sound 4's entry lies over the sequences, sound 5's past the data.
        {"count larger than the entries", big_count, {4, 5}, "sound 4 starts outside the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Damaged d = render_damaged(c.data, 48000);
        ASSERT_TRUE(d.r.ok) << d.r.error;
        ASSERT_EQ(d.r.sounds.size(), size_t(get_u16(c.data.data(), c.data.size(), 8)));
        EXPECT_EQ(d.damaged.numbers, c.silent);
        EXPECT_NE(d.damaged.reason.find(c.reason), std::string::npos) << d.damaged.reason;
        for (size_t i = 0; i < 3; ++i) {
            const bool silent = std::find(c.silent.begin(), c.silent.end(), int(i + 1)) != c.silent.end();
            if (silent) {
                EXPECT_EQ(d.r.sounds[i].length, 0u) << "sound " << i + 1;
                EXPECT_EQ(d.r.sounds[i].priority, 0) << "sound " << i + 1;
            } else {
                EXPECT_EQ(sound_of(d.r, i), sound_of(intact, i)) << "sound " << i + 1;
                EXPECT_EQ(d.r.sounds[i].priority, intact.sounds[i].priority) << "sound " << i + 1;
            }
        }
    }
}

TEST(SoundRendering, NumbersForMessages) {
    const struct {
        std::vector<int> numbers;
        const char* text;
    } cases[] = {
        {{41}, "sound 41"},
        {{3, 41}, "sounds 3 and 41"},
        {{3, 7, 41}, "sounds 3, 7 and 41"},
        {{3, 4, 9}, "sounds 3, 4 and 9"},
        {{43, 44, 45, 46, 60}, "sounds 43-46 and 60"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sound_numbers_text(c.numbers), c.text);
}

TEST(SampleSounds, EveryEpisodeHasItsSoundsWithinItsRoom) {
    // Episodes 2 and 3 keep the table in the executable, up to the next fixed table.
    const struct {
        size_t count;
        size_t room;
    } episodes[] = {{41, 65535}, {42, 12560}, {45, 16224}};
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ++ep) {
        const std::vector<uint8_t> data = sample_sound_data(ep);
        EXPECT_LE(data.size(), episodes[ep].room) << "episode " << ep;
        EXPECT_EQ(get_u16(data.data(), data.size(), 4), data.size()) << "episode " << ep;
        const Rendered r = render(data, 48000);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.sounds.size(), episodes[ep].count) << "episode " << ep;
        for (size_t i = 0; i < r.sounds.size(); ++i) {
            EXPECT_GT(r.sounds[i].length, 0u) << "episode " << ep << " sound " << i + 1;
            EXPECT_GT(r.sounds[i].priority, 0) << "episode " << ep << " sound " << i + 1;
        }
    }
    // A death outranks footsteps; the fall, which the game waits for, outranks a death's causes.
    const Rendered r = render(sample_sound_data(0), 48000);
    EXPECT_GT(r.sounds[8 - 1].priority, r.sounds[4 - 1].priority);
    EXPECT_GT(r.sounds[27 - 1].priority, r.sounds[37 - 1].priority);
    EXPECT_NE(sample_sound_data(1), sample_sound_data(2));
}

// load_sounds reads the episode's own source and hands the rendering to the speaker.
class LoadSounds : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        saved_settings_ = settings;
        saved_episode_ = startup.episode;
        settings.audiorate = 22050;
        settings.disablesndsystem = false;
        fill_episode_info();
    }
    void TearDown() override {
        settings = saved_settings_;
        startup.episode = saved_episode_;
        episode_image.EpisodeImage = nullptr; // the tests' own image, not the module's
        episode_image_reset();
        sound_load_reset();
        speaker_start({}, {});
        ScratchDir::TearDown();
    }
    void select_episode(int ep) {
        startup.episode = ep;
        set_data_dir(ep);
        set_data_ext(ep);
    }
    // Runs load_sounds and returns what it logged.
    static std::string load_and_log() {
        testing::internal::CaptureStderr();
        load_sounds();
        return testing::internal::GetCapturedStderr();
    }
    static void expect_rendered(const std::vector<uint8_t>& data) {
        const Rendered r = render(data, settings.audiorate);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(speaker.rendered_sounds.size(), r.sounds.size());
        EXPECT_EQ(speaker.sound_samples, r.samples);
        for (size_t i = 0; i < r.sounds.size(); ++i) {
            EXPECT_EQ(speaker.rendered_sounds[i].length, r.sounds[i].length);
            EXPECT_EQ(speaker.rendered_sounds[i].priority, r.sounds[i].priority);
        }
        EXPECT_EQ(speaker.current_sound, -1);
    }

    std::vector<uint8_t> image_;

private:
    Settings saved_settings_;
    int saved_episode_;
};

TEST_F(LoadSounds, FirstEpisodeReadsItsSoundFile) {
    select_episode(0);
    std::filesystem::create_directories("GAMEDATA/LUMO1");
    const std::vector<uint8_t> data = sample_sound_data(0);
    std::ofstream("GAMEDATA/LUMO1/SOUNDS.LM1", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    speaker.current_sound = 3;
    EXPECT_EQ(load_and_log(), "");
    expect_rendered(data);
    EXPECT_EQ(sound_load.sound_source, "GAMEDATA/LUMO1/SOUNDS.LM1");
}

TEST_F(LoadSounds, LaterEpisodesReadTheExecutablesCopyUpToItsSizeWord) {
    const size_t offsets[] = {75568, 80496};
    for (int ep = EPISODE_2; ep <= EPISODE_3; ++ep) {
        select_episode(ep);
        const std::vector<uint8_t> data = sample_sound_data(ep);
        // A table whose count claims more than its size word covers: only the size word bounds it,
        // so the entries beyond it are damage even though the image continues.
        const size_t at = offsets[ep - 1];
        image_.assign(at + 2 * data.size(), 0xEE);
        std::copy(data.begin(), data.end(), image_.begin() + long(at));
        episode_image.EpisodeImage = image_.data();
        episode_image.episode_image_size = image_.size();
        EXPECT_EQ(load_and_log(), "");
        expect_rendered(data);

        // A count whose entries end past the size word but inside the image: the sounds of the
        // entries past the size word stay silent, the episode's own sounds play.
        const size_t count = data.size() / 16;
        image_[at + 8] = uint8_t(count);
        image_[at + 9] = uint8_t(count >> 8);
        const std::string log = load_and_log();
        EXPECT_EQ(log.rfind("Warning: ", 0), 0u) << log;
        EXPECT_NE(log.find("(sound table): damaged ("), std::string::npos) << log;
        EXPECT_NE(log.find("stay silent\n"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        ASSERT_EQ(speaker.rendered_sounds.size(), count);
        EXPECT_EQ(sound_load.silenced_sounds.back(), int(count));
        const Rendered r = render(data, settings.audiorate);
        for (size_t i = 0; i < r.sounds.size(); ++i) {
            EXPECT_EQ(speaker.rendered_sounds[i].length, r.sounds[i].length);
            EXPECT_EQ(speaker.rendered_sounds[i].priority, r.sounds[i].priority);
        }

        // A size word reaching past the end of the image.
        std::copy(data.begin(), data.end(), image_.begin() + long(at));
        image_.resize(at + data.size() - 1);
        episode_image.EpisodeImage = image_.data();
        episode_image.episode_image_size = image_.size();
        EXPECT_NE(load_and_log().find("runs past the end"), std::string::npos);
        EXPECT_TRUE(speaker.rendered_sounds.empty());
    }
}

TEST_F(LoadSounds, MissingOrDamagedFileRunsSilentWithAWarningNamingIt) {
    select_episode(0);
    std::string log = load_and_log();
    EXPECT_EQ(log, "Warning: GAMEDATA/LUMO1/SOUNDS.LM1: cannot be opened; the game runs without sound\n");
    EXPECT_TRUE(speaker.rendered_sounds.empty());
    EXPECT_EQ(speaker.current_sound, -1);
    sound_play(1); // nothing to play, nothing happens
    EXPECT_EQ(speaker.current_sound, -1);

    std::filesystem::create_directories("GAMEDATA/LUMO1");
    std::vector<uint8_t> data = sample_sound_data(0);
    const std::vector<uint8_t> intact = data;
    data.resize(data.size() - 3); // the last sound loses its end mark
    std::ofstream("GAMEDATA/LUMO1/SOUNDS.LM1", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    log = load_and_log();
    EXPECT_EQ(log, "Warning: GAMEDATA/LUMO1/SOUNDS.LM1: damaged (sound 41 has no end mark); sound 41 stays "
                   "silent\n");
    EXPECT_EQ(sound_load.silenced_sounds, std::vector<int>{41});
    // The other forty sounds play as from the intact file.
    const Rendered r = render(intact, settings.audiorate);
    ASSERT_EQ(speaker.rendered_sounds.size(), 41u);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(speaker.rendered_sounds[i].length, r.sounds[i].length);
        EXPECT_EQ(speaker.rendered_sounds[i].priority, r.sounds[i].priority);
        EXPECT_TRUE(std::equal(speaker.sound_samples.begin() + speaker.rendered_sounds[i].first_sample,
                               speaker.sound_samples.begin() + speaker.rendered_sounds[i].first_sample +
                                   speaker.rendered_sounds[i].length / 2,
                               r.samples.begin() + r.sounds[i].first_sample));
    }
    EXPECT_EQ(speaker.rendered_sounds[40].length, 0u);

    // A file too short for a table: no sounds at all.
    std::ofstream("GAMEDATA/LUMO1/SOUNDS.LM1", std::ios::binary).write("\0\0\0", 3);
    EXPECT_EQ(load_and_log(),
              "Warning: GAMEDATA/LUMO1/SOUNDS.LM1: damaged (too short for a sound table); the "
              "game runs without sound\n");
    EXPECT_TRUE(speaker.rendered_sounds.empty());
}

TEST_F(LoadSounds, NothingHappensWithTheSoundSystemDisabled) {
    select_episode(0);
    speaker_start({1, 2, 3}, {{0, 6, 9}});
    settings.disablesndsystem = true;
    EXPECT_EQ(load_and_log(), "");
    EXPECT_EQ(speaker.rendered_sounds.size(), 1u); // untouched: nothing read, nothing replaced
}

} // namespace

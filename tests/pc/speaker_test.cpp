// PC-speaker playback: priorities, the audio callback, the device operations on SDL's dummy
// driver, and the stream the device receives, pulled from the null audio device by hand.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "episode_data/episode_image.h"
#include "episode_data/exe_format.h"
#include "episode_data/sounds.h"
#include "pc/audio_device.h"
#include "pc/host_clock.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/host.h"
#include "startup/settings.h"

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

// Five sounds whose samples tell where they came from: sound k's sample j is 1000 (k - 1) + j + 1.
//   number:    1   2   3   4   5
//   priority: 20  10  20  30   5
//   samples: 600 100 100 100   0   (sound 1's length can be chosen)
void install_test_sounds(uint32_t first_length = 600) {
    const uint8_t priorities[] = {20, 10, 20, 30, 5};
    const uint32_t lengths[] = {first_length, 100, 100, 100, 0};
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    for (int i = 0; i < 5; ++i) {
        sounds.push_back({uint32_t(samples.size()), 2 * lengths[i], priorities[i]});
        for (uint32_t j = 0; j < lengths[i]; ++j)
            samples.push_back(int16_t(1000 * i + int(j) + 1));
    }
    speaker_start(std::move(samples), std::move(sounds));
}

std::vector<int16_t> expected_part(int number, uint32_t from, uint32_t count) {
    std::vector<int16_t> v;
    for (uint32_t j = from; j < from + count; ++j)
        v.push_back(int16_t(1000 * (number - 1) + int(j) + 1));
    return v;
}

// One callback the way SDL makes it: the stream starts out silent.
std::vector<int16_t> callback(size_t samples) {
    std::vector<int16_t> stream(samples, 0);
    speaker_callback(nullptr, reinterpret_cast<uint8_t*>(stream.data()), int(2 * samples));
    return stream;
}

class SpeakerPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        null_audio_install(); // no device open: the lock and pause calls do nothing
        settings_reset();
        speaker_reset();
        install_test_sounds();
    }
    void TearDown() override {
        // A test that stopped half way may leave its own image installed: the module frees only
        // an image it allocated.
        episode_image.EpisodeImage = nullptr;
        episode_image.episode_image_size = 0;
        settings_reset();
        speaker_reset();
        audio_device_reset();
    }
};

TEST_F(SpeakerPlayback, PriorityDecidesWhetherANewSoundInterrupts) {
    const struct {
        int number;
        int16_t current; // index playing afterwards
        uint32_t pos;    // bytes delivered afterwards
        uint8_t priority;
    } cases[] = {
        {2, 0, 400, 20}, // lower priority: ignored
        {1, 0, 0, 20},   // the same sound: restarts
        {3, 2, 0, 20},   // equal priority: replaces
        {4, 3, 0, 30},   // higher priority: replaces
        {0, 0, 400, 20}, // numbers outside the table: ignored
        {-1, 0, 400, 20}, {6, 0, 400, 20}, {40000, 0, 400, 20},
    };
    for (const auto& c : cases) {
        sound_play(1);
        callback(200);
        ASSERT_EQ(speaker.sound_pos, 400u);
        sound_play(c.number);
        EXPECT_EQ(speaker.current_sound, c.current) << "sound " << c.number;
        EXPECT_EQ(speaker.sound_pos, c.pos) << "sound " << c.number;
        EXPECT_EQ(speaker.current_priority, c.priority) << "sound " << c.number;
        callback(1000); // let it end
        ASSERT_EQ(speaker.current_sound, -1);
    }
}

TEST_F(SpeakerPlayback, AnySoundStartsWhenNoneIsPlaying) {
    sound_play(4);
    callback(1024);
    ASSERT_EQ(speaker.current_sound, -1);
    sound_play(2); // lower than the finished sound
    EXPECT_EQ(speaker.current_sound, 1);
    EXPECT_EQ(callback(100), expected_part(2, 0, 100));
    EXPECT_EQ(speaker.current_sound, -1);

    // An empty sound ends in its first callback and leaves the stream silent.
    sound_play(5);
    EXPECT_EQ(speaker.current_sound, 4);
    EXPECT_EQ(callback(64), std::vector<int16_t>(64, 0));
    EXPECT_EQ(speaker.current_sound, -1);
}

TEST_F(SpeakerPlayback, CallbackDeliversTheRestThenSilence) {
    sound_play(1);
    EXPECT_EQ(callback(256), expected_part(1, 0, 256));
    EXPECT_EQ(speaker.current_sound, 0);

    std::vector<int16_t> expected = expected_part(1, 256, 344);
    expected.resize(1024, 0);
    EXPECT_EQ(callback(1024), expected);
    EXPECT_EQ(speaker.current_sound, -1);

    // With nothing playing the callback leaves SDL's buffer as it is.
    std::vector<uint8_t> stream(64, 0x5A);
    speaker_callback(nullptr, stream.data(), int(stream.size()));
    EXPECT_EQ(stream, std::vector<uint8_t>(64, 0x5A));
}

TEST_F(SpeakerPlayback, SwitchedOffSoundRunsItsFullLengthInSilence) {
    speaker.sound_enabled = false;
    sound_play(1);
    EXPECT_EQ(callback(256), std::vector<int16_t>(256, 0));
    EXPECT_EQ(speaker.current_sound, 0);
    EXPECT_EQ(speaker.sound_pos, 512u);
    sound_play(2); // still refused by the silent sound
    EXPECT_EQ(speaker.current_sound, 0);
    callback(343);
    EXPECT_EQ(speaker.current_sound, 0);
    EXPECT_EQ(callback(1), std::vector<int16_t>(1, 0));
    EXPECT_EQ(speaker.current_sound, -1);
}

TEST_F(SpeakerPlayback, DisabledSoundSystemPlaysNothing) {
    settings.disablesndsystem = true;
    sound_play(4);
    EXPECT_EQ(speaker.current_sound, -1);
}

// The sounds are rendered at the rate the device plays, also when audiorate cannot be served.
TEST_F(SpeakerPlayback, SoundsAreRenderedAtTheRateTheDevicePlays) {
    const std::vector<uint8_t> data = sample_sound_data(EPISODE_2);
    std::vector<uint8_t> image(episode_layouts[EPISODE_2].sound_table + data.size(), 0);
    std::copy(data.begin(), data.end(), image.begin() + long(episode_layouts[EPISODE_2].sound_table));
    episode_image.EpisodeImage = image.data();
    episode_image.episode_image_size = image.size();
    startup.episode = EPISODE_2;
    for (int rate : {1, 22050}) {
        settings.audiorate = rate;
        load_sounds();
        std::vector<int16_t> samples;
        std::vector<RenderedSound> sounds;
        std::string error;
        ASSERT_TRUE(render_sound_data(data.data(), data.size(), audio_output_rate(), samples, sounds, error));
        EXPECT_EQ(speaker.sound_samples, samples) << rate;
        EXPECT_EQ(speaker.rendered_sounds.size(), sounds.size()) << rate;
    }
    episode_image.EpisodeImage = nullptr;
    episode_image.episode_image_size = 0;
    startup_reset();
}

// The device operations on SDL's dummy audio driver.
class SpeakerDevice : public ::testing::Test {
protected:
    void SetUp() override {
        settings_reset();
        speaker_reset();
        timing_reset();
        timing.timing_present = [] {};
        timing.timing_pump = [] {};
        settings.audiorate = 22050;
    }
    void TearDown() override {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        speaker_reset();
        settings_reset();
        timing_reset();
    }
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SpeakerDevice, PauseResumeAndWait) {
    open_audio();
    ASSERT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED); // the device opens paused
    install_test_sounds(5 * 22050);                    // sound 1 lasts 5 s
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);

    sound_pause();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    sound_pause();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    sound_resume();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    sound_resume();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);

    // Starting a sound resumes a paused device; a refused request leaves it paused.
    sound_pause();
    sound_play(1);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    sound_pause();
    sound_play(2);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    sound_wait(); // returns at once: a paused sound cannot end
    EXPECT_EQ(speaker.current_sound, 0);

    // Waiting for a sound returns once the audio thread has delivered all of it.
    sound_play(4);
    sound_wait();
    EXPECT_EQ(speaker.current_sound, -1);
    EXPECT_EQ(speaker.sound_pos, 200u);
}

TEST_F(SpeakerDevice, DisabledSoundSystemNeverTouchesTheDevice) {
    settings.disablesndsystem = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_audio();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // With a device open anyway, the operations leave it alone.
    settings.disablesndsystem = false;
    open_audio();
    install_test_sounds();
    settings.disablesndsystem = true;
    sound_pause();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    SDL_PauseAudio(1);
    sound_resume();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    sound_play(1);
    EXPECT_EQ(speaker.current_sound, -1);
}

// The same operations on the null device, whose buffers the waits pull by hand: no thread, no
// sleep.
class SpeakerNullDevice : public ::testing::Test {
protected:
    void SetUp() override {
        settings_reset();
        speaker_reset();
        timing_reset();
        audio_device_reset();
        null_audio_install();
        virtual_clock_install(0);
        timing.timing_present = [] {};
        timing.timing_pump = [] { // one 1024-sample buffer per idle step of a wait
            std::vector<uint8_t> buffer(2048);
            null_audio_pull(buffer.data(), int(buffer.size()));
        };
        settings.audiorate = 22050;
    }
    void TearDown() override {
        speaker_reset();
        settings_reset();
        timing_reset();
        audio_device_reset();
        host_clock_reset();
    }
};

TEST_F(SpeakerNullDevice, PauseResumeAndWait) {
    open_audio();
    ASSERT_EQ(audio_device_status(), AUDIO_DEVICE_PAUSED); // the device opens paused
    install_test_sounds(5 * 22050);                        // sound 1 lasts 5 s
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PLAYING);

    sound_pause();
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PAUSED);
    sound_pause();
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PAUSED);
    sound_resume();
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PLAYING);
    sound_resume();
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PLAYING);

    // Starting a sound resumes a paused device; a refused request leaves it paused.
    sound_pause();
    sound_play(1);
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PLAYING);
    sound_pause();
    sound_play(2);
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PAUSED);
    sound_wait(); // returns at once: a paused sound cannot end
    EXPECT_EQ(speaker.current_sound, 0);
    EXPECT_EQ(speaker.sound_pos, 0u);

    // Waiting for a sound returns once the device has taken all of it.
    sound_play(4);
    sound_wait();
    EXPECT_EQ(speaker.current_sound, -1);
    EXPECT_EQ(speaker.sound_pos, 200u);
}

TEST_F(SpeakerNullDevice, DisabledSoundSystemNeverOpensTheDevice) {
    settings.disablesndsystem = true;
    open_audio();
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_STOPPED);
    EXPECT_EQ(null_audio_rate(), 0);
}

TEST(SpeakerDeathTest, AudioThatCannotBeSetUpEndsTheProgram) {
    settings_reset();
    settings.audiorate = 22050;
    // Classic SDL 1.2 initialises its audio subsystem even without a usable driver and reports
    // that when the device is opened; sdl12-compat (over SDL2) refuses the subsystem itself.
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
        EXPECT_EXIT(open_audio(), testing::ExitedWithCode(1),
                    host_sdl_is_compat() ? "Error: Couldn't initialize audio subsystem: .*nosuchdriver"
                                         : "Error: Couldn't open audio device: No available audio device");
    }
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", "/nonexistent-dir/lumo/audio.raw");
        EXPECT_EXIT(open_audio(), testing::ExitedWithCode(1), "Error: Couldn't open audio device: ");
    }
    settings_reset();
}

// SDL's audio thread sleeps a buffer's duration at the device rate between buffers: 1024 s at
// 1 Hz, so a device opened at such a rate could never be closed again. Rates outside 4000 to
// 192000 Hz open the device at 48000 Hz, and the sounds are rendered at that rate too.
TEST(SpeakerRate, RateTheAudioThreadCannotServeOpensAt48000) {
    const struct {
        int rate;
        int plays_at;
    } cases[] = {{1, 48000},     {-5, 48000},      {0, 48000},      {3999, 48000},    {4000, 4000},
                 {22050, 22050}, {192000, 192000}, {192001, 48000}, {INT_MAX, 48000}, {INT_MIN, 48000}};
    for (const auto& c : cases) {
        settings_reset();
        null_audio_install();
        settings.audiorate = c.rate;
        EXPECT_EQ(audio_output_rate(), c.plays_at) << c.rate;
        const std::string warning = c.plays_at == c.rate ? ""
                                                         : "Warning: audiorate=" + std::to_string(c.rate) +
                                                               " is outside 4000 to 192000 Hz; audio "
                                                               "plays at 48000 Hz.\n";
        testing::internal::CaptureStderr();
        open_audio();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), warning) << c.rate;
        EXPECT_EQ(null_audio_rate(), c.plays_at) << c.rate;
        EXPECT_EQ(null_audio_buffer_samples(), 1024) << c.rate;
        EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PAUSED) << c.rate; // the device opens paused
        EXPECT_EQ(settings.audiorate, c.rate);                           // the setting keeps what was written
    }
    audio_device_reset();
    settings_reset();
}

// The null device opens paused, runs the callback only while open and playing, and always
// hands the callback a silent buffer.
TEST(NullAudioDevice, PullsOnlyWhilePlaying) {
    audio_device_reset();
    null_audio_install();
    static int calls;
    calls = 0;
    const AudioCallback count = [](void*, uint8_t* stream, int len) {
        ++calls;
        EXPECT_EQ(std::count(stream, stream + len, 0), len);
        stream[0] = 7;
    };
    std::vector<uint8_t> buffer(16, 0x5A);
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_STOPPED);
    audio_device_pause(false); // a closed device stays closed
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_STOPPED);
    EXPECT_FALSE(null_audio_pull(buffer.data(), int(buffer.size())));
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(audio_device_start(), nullptr);
    EXPECT_EQ(audio_device_open(22050, 512, count), nullptr);
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PAUSED);
    EXPECT_FALSE(null_audio_pull(buffer.data(), int(buffer.size())));
    audio_device_pause(false);
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PLAYING);
    buffer.assign(16, 0x5A);
    EXPECT_TRUE(null_audio_pull(buffer.data(), int(buffer.size())));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(buffer[0], 7);
    audio_device_pause(true);
    buffer.assign(16, 0x5A);
    EXPECT_FALSE(null_audio_pull(buffer.data(), int(buffer.size())));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 0));
    audio_device_reset();
}

// Sounds of the sample episode through sound_play and the callback into the buffers the audio
// device takes, pulled from the null device one 1024-sample buffer at a time as its thread
// would, compared sample for sample with their rendering. (The real binary's sound through SDL's
// disk driver is the end-to-end test's.)
class SpeakerCapture : public ::testing::Test {
protected:
    void SetUp() override {
        settings_reset();
        speaker_reset();
        timing_reset();
        audio_device_reset();
        null_audio_install();
        virtual_clock_install(0);
        captured.clear();
        timing.timing_present = [] {};
        timing.timing_pump = [] { pull_buffer(); }; // one buffer per idle step of a wait
    }
    void TearDown() override {
        speaker_reset();
        settings_reset();
        timing_reset();
        audio_device_reset();
        host_clock_reset();
        episode_image.EpisodeImage = nullptr;
        episode_image.episode_image_size = 0;
        startup_reset();
    }
    // Every buffer the device took, in order.
    static std::vector<int16_t> captured;
    static void pull_buffer() {
        std::vector<int16_t> b(1024);
        null_audio_pull(reinterpret_cast<uint8_t*>(b.data()), int(2 * b.size()));
        if (audio_device_status() != AUDIO_DEVICE_STOPPED)
            captured.insert(captured.end(), b.begin(), b.end());
    }
};
std::vector<int16_t> SpeakerCapture::captured;

TEST_F(SpeakerCapture, DeviceReceivesTheSoundsAsRendered) {
    // Episode 2 as the game boots it: the sound table inside the executable.
    settings.audiorate = 48000;
    const std::vector<uint8_t> data = sample_sound_data(EPISODE_2);
    std::vector<uint8_t> image(75568 + data.size(), 0);
    std::copy(data.begin(), data.end(), image.begin() + 75568);
    episode_image.EpisodeImage = image.data();
    episode_image.episode_image_size = image.size();
    startup.episode = EPISODE_2;
    open_audio();
    load_sounds();
    ASSERT_EQ(speaker.rendered_sounds.size(), 42u);
    ASSERT_EQ(null_audio_rate(), 48000);

    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    std::string error;
    ASSERT_TRUE(render_sound_data(data.data(), data.size(), 48000, samples, sounds, error));
    auto rendering = [&](int number) {
        const RenderedSound& s = sounds[size_t(number - 1)];
        return std::vector<int16_t>(samples.begin() + s.first_sample,
                                    samples.begin() + s.first_sample + s.length / 2);
    };
    const int points = 9, game_end = 16, death = 8;
    ASSERT_GT(sounds[death - 1].priority, sounds[game_end - 1].priority);

    // A short sound played to its end, then a long one interrupted by a higher-priority one. The
    // long one is paused, as the game's menus do, once two buffers of it have gone out, so that it
    // is cut short; starting the next sound resumes the device.
    pull_buffer(); // silence before the first sound
    sound_play(points);
    sound_wait();
    sound_play(game_end);
    for (int n = 0; speaker.sound_pos < 4096; ++n) {
        ASSERT_LT(n, 100) << "the sound does not advance";
        pull_buffer();
    }
    sound_pause();
    pull_buffer(); // silent buffers while paused
    pull_buffer();
    sound_play(death);
    EXPECT_EQ(audio_device_status(), AUDIO_DEVICE_PLAYING);
    sound_wait();
    pull_buffer();
    pull_buffer();
    const std::vector<int16_t>& got = captured;

    // The stream is made of whole 1024-sample buffers: silent ones while no sound plays or the
    // device is paused, and each sound from its first sample, its last buffer filled up with silence.
    const size_t buffer = 1024;
    ASSERT_EQ(got.size() % buffer, 0u);
    size_t at = 0;
    auto skip_silence = [&] {
        while (at + buffer <= got.size() &&
               std::all_of(got.begin() + long(at), got.begin() + long(at + buffer),
                           [](int16_t v) { return v == 0; }))
            at += buffer;
    };
    // Matches buffers of sound against the stream from at; returns how many samples matched.
    auto match = [&](const std::vector<int16_t>& sound) {
        size_t done = 0;
        while (done < sound.size() && at + buffer <= got.size()) {
            std::vector<int16_t> want(sound.begin() + long(done),
                                      sound.begin() + long(std::min(done + buffer, sound.size())));
            want.resize(buffer, 0);
            if (!std::equal(want.begin(), want.end(), got.begin() + long(at))) break;
            at += buffer;
            done += buffer;
        }
        return std::min(done, sound.size());
    };

    skip_silence();
    EXPECT_EQ(match(rendering(points)), rendering(points).size()) << "at sample " << at;
    skip_silence();
    const size_t interrupted = match(rendering(game_end));
    EXPECT_GE(interrupted, 2 * buffer) << "at sample " << at;
    EXPECT_LT(interrupted, rendering(game_end).size()) << "the interrupted sound played to its end";
    skip_silence();
    EXPECT_EQ(match(rendering(death)), rendering(death).size()) << "at sample " << at;
    skip_silence();
    EXPECT_EQ(at, got.size()) << "unexpected samples after the last sound, at " << at;
    EXPECT_LT(got.size(), size_t(2 * 48000)) << "more than 2 s captured";
}

} // namespace

#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/audio/sdl/open_audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "engine/audio/sdl/sdl_clip_decoding.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"

namespace {

using audiotest::GeneratedSound;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::LogLevel;
using engine::SdlAudioBackend;

const char* const kSounds[] = {"button_click.wav",  "enemy_hit.wav",    "enemy_destroyed.wav",
                               "level_victory.wav", "level_defeat.wav", "level_victory.ogg"};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Waits for something the audio thread does; false if it has not happened
// within the deadline. The deadline only ends a wait that failed, so it is
// long enough for a starved audio thread on a busy machine.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The device the mixer opened: SDL numbers the devices it opens from 2 (1 is
// its legacy device), and one backend is open at a time.
SDL_AudioDeviceID MixerDevice() {
  for (SDL_AudioDeviceID id = 2; id < 2 + 16; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

// Listens to what the device is given after mixing, and lets the device mix
// only the passes a test asks for: between them it is paused, so no sound
// moves on (or ends) while the test thread waits for the CPU on a busy machine.
class OutputTap {
public:
  OutputTap() : device_(MixerDevice()) {
    EXPECT_NE(device_, 0u) << "the mixer's device is open";
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    SDL_PauseAudioDevice(device_, 1);
    Mix_SetPostMix(&OutputTap::Listen, this);
  }
  ~OutputTap() {
    Mix_SetPostMix(nullptr, nullptr);
    SDL_PauseAudioDevice(device_, 0);
  }

  // The loudest sample over the next `count` passes, mixed now; -1 if the
  // device did not mix them.
  int PeakOverNextPasses(int count) {
    peak_.store(0);
    const int until = passes_.load() + count;
    until_.store(until);
    SDL_PauseAudioDevice(device_, 0);
    if (!Eventually([&] { return passes_.load() >= until; })) return -1;
    return peak_.load();
  }
  // Sample frames mixed so far.
  long framesMixed() const { return frames_.load(); }
  // Enough passes to mix a sound of `seconds` from start to end.
  int PassesCovering(double seconds) const {
    return static_cast<int>(std::ceil(seconds * frequency_ / engine::SdlAudioOptions{}.chunkSize)) + 1;
  }

private:
  static void Listen(void* self, Uint8* stream, int length) {
    auto* tap = static_cast<OutputTap*>(self);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    int peak = tap->peak_.load();
    for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    tap->peak_.store(peak);
    tap->frames_.fetch_add(length / 2 / std::max(tap->channels_, 1));
    // The device's lock is held around this call and may be taken again on
    // its own thread, so the pass that used up the budget pauses the device.
    if (tap->passes_.fetch_add(1) + 1 >= tap->until_.load()) SDL_PauseAudioDevice(tap->device_, 1);
  }

  SDL_AudioDeviceID device_;
  int frequency_ = 0;
  int channels_ = 0;
  std::atomic<int> passes_{0};
  std::atomic<int> until_{0};
  std::atomic<int> peak_{0};
  std::atomic<long> frames_{0};
};

// The real device on SDL's dummy driver, which mixes in real time and
// discards the result.
class SdlAudioTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    auto backend = SdlAudioBackend::Open(error);
    ASSERT_NE(backend, nullptr) << error;
    sdl = backend.get();
    audio.emplace(hw.world(), std::move(backend));
  }

  std::unique_ptr<AudioClip> Load(const char* file) {
    auto clip = AudioClip::Load(GeneratedSound(file), *audio);
    EXPECT_NE(clip, nullptr) << file;
    return clip;
  }

  audiotest::MasterVolumeGuard master;
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  engine::testing::HeadlessWorld hw;
  std::optional<engine::AudioSystem> audio;
  SdlAudioBackend* sdl = nullptr;
  AudioSource& source = hw.Create("Speaker").Attach<AudioSource>();
};

TEST_F(SdlAudioTest, LoadsTheGeneratedWavAndOggSoundsWithNameAndLengthAndPlaysThem) {
  OutputTap tap;
  for (const char* file : kSounds) {
    SCOPED_TRACE(file);
    auto clip = Load(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), std::filesystem::path(file).stem().string());
    std::string error;
    EXPECT_NEAR(clip->length(), engine::ReadAudioFileInfo(GeneratedSound(file), error)->length, 1e-6);
    EXPECT_NE(clip->data(), nullptr) << "the device keeps the decoded samples with the clip";

    EXPECT_EQ(tap.PeakOverNextPasses(1), 0) << "silence before playing";
    source.clip(clip.get());
    source.Play();
    int loudest = 0;
    for (int pass = 0; pass < tap.PassesCovering(clip->length()) && loudest <= 1000; ++pass)
      loudest = std::max(loudest, tap.PeakOverNextPasses(1));
    EXPECT_GT(loudest, 1000) << "the clip reached the output while it played";
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
  }
  EXPECT_TRUE(hw.log().records().empty());
}

TEST_F(SdlAudioTest, RefusesFilesWithTheSameMessageAsTheNullBackend) {
  EXPECT_EQ(AudioClip::Load("content/audio/nothing.ogg", *audio), nullptr);
  EXPECT_EQ(AudioClip::Load(std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "CMakeLists.txt", *audio), nullptr);
  EXPECT_TRUE(
      hw.log().Contains(LogLevel::Error, "Audio clip 'content/audio/nothing.ogg' could not be loaded: no such file"));
  EXPECT_TRUE(hw.log().Contains(LogLevel::Error, "Audio clip '" SLICEFIELD_SOURCE_DIR
                                                 "/CMakeLists.txt' could not be loaded: not a WAV or OGG file"));
  EXPECT_EQ(hw.log().records().size(), 2u);
}

TEST_F(SdlAudioTest, SoundsDecodedAheadHoldTheSamplesOfOnesDecodedWhenLoaded) {
  std::vector<std::filesystem::path> files;
  for (const char* file : kSounds) files.push_back(GeneratedSound(file));
  engine::ClipsDecodedAhead ahead;
  ahead.Start(files, 2);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    engine::DecodedClip early;
    if (file.extension() == ".ogg") {
      EXPECT_FALSE(ahead.Take(file, early)) << "only WAV files are decoded ahead";
      continue;
    }
    ASSERT_TRUE(ahead.Take(file, early));
    EXPECT_FALSE(ahead.Take(file, early)) << "handed over once";
    const engine::DecodedClip now = engine::DecodeClip(file);
    ASSERT_NE(early.chunk, nullptr) << early.error;
    ASSERT_NE(now.chunk, nullptr) << now.error;
    ASSERT_EQ(early.chunk->alen, now.chunk->alen);
    EXPECT_TRUE(std::equal(early.chunk->abuf, early.chunk->abuf + early.chunk->alen, now.chunk->abuf));
    EXPECT_EQ(early.length, now.length);
    Mix_FreeChunk(early.chunk);
    Mix_FreeChunk(now.chunk);
  }
  engine::DecodedClip none;
  EXPECT_FALSE(ahead.Take(GeneratedSound("never_started.wav"), none));
}

TEST_F(SdlAudioTest, ASoundDecodedAheadIsRefusedWhenLoadedWithTheUsualMessage) {
  const std::filesystem::path notSound = std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "CMakeLists.txt";
  audio->DecodeAhead({"content/audio/nothing.ogg", notSound, GeneratedSound("enemy_hit.wav")});
  EXPECT_TRUE(hw.log().records().empty()) << "nothing is said before the files are loaded";
  EXPECT_EQ(AudioClip::Load("content/audio/nothing.ogg", *audio), nullptr);
  EXPECT_EQ(AudioClip::Load(notSound, *audio), nullptr);
  EXPECT_NE(Load("enemy_hit.wav"), nullptr);
  EXPECT_TRUE(
      hw.log().Contains(LogLevel::Error, "Audio clip 'content/audio/nothing.ogg' could not be loaded: no such file"));
  EXPECT_TRUE(hw.log().Contains(LogLevel::Error, "Audio clip '" SLICEFIELD_SOURCE_DIR
                                                 "/CMakeLists.txt' could not be loaded: not a WAV or OGG file"));
  EXPECT_EQ(hw.log().records().size(), 2u);
}

TEST_F(SdlAudioTest, PlayRestartsTheChannelCuttingWhatItPlayedAndPlaysAgainOnceFinished) {
  auto defeat = Load("level_defeat.wav");
  auto click = Load("button_click.wav");
  ASSERT_TRUE(defeat && click);

  // The defeat sound lasts well over a second; the click cuts it at once.
  OutputTap tap;
  source.clip(defeat.get());
  source.Play();
  source.clip(click.get());
  source.Play();
  // Mixed pass by pass, so the sound's time is the device's, not the test thread's.
  const long defeatFrames = std::lround(defeat->length() * static_cast<float>(sdl->frequency()));
  while (source.isPlaying() && tap.framesMixed() < defeatFrames)
    ASSERT_GE(tap.PeakOverNextPasses(1), 0) << "the device mixes";
  EXPECT_FALSE(source.isPlaying());
  EXPECT_LT(tap.framesMixed(), defeatFrames) << "the defeat sound went on playing after the restart";

  source.clip(defeat.get());
  source.Play();
  EXPECT_TRUE(source.isPlaying()) << "a finished channel plays a clip again";
}

TEST_F(SdlAudioTest, OneShotsOverlapBeyondTheFirstMixerChannelsAndLeaveTheClipPlaying) {
  // The device mixes nothing while the test counts them, so none ends.
  OutputTap tap;
  auto fanfare = Load("level_victory.ogg");
  auto hit = Load("level_defeat.wav");
  ASSERT_TRUE(fanfare && hit);
  source.clip(fanfare.get());
  source.Play();
  const int initialChannels = sdl->mixerChannelCount();
  const int shots = initialChannels + 4;
  for (int i = 0; i < shots; ++i) source.PlayOnce(hit.get());

  EXPECT_EQ(sdl->oneShotsPlaying(), shots);
  EXPECT_GT(sdl->mixerChannelCount(), initialChannels);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip(), fanfare.get());

  source.Play();
  EXPECT_EQ(sdl->oneShotsPlaying(), shots) << "restarting the clip leaves the one-shots alone";
  source.Stop();
  EXPECT_EQ(sdl->oneShotsPlaying(), 0);
  EXPECT_FALSE(source.isPlaying());

  // The one-shots of two sources do not cut each other either.
  auto& other = hw.Create("Other").Attach<AudioSource>();
  source.PlayOnce(hit.get());
  other.PlayOnce(hit.get());
  EXPECT_EQ(sdl->oneShotsPlaying(), 2);
  hw.world().DestroyNow(other.object());
  EXPECT_EQ(sdl->oneShotsPlaying(), 1) << "a destroyed source's one-shots end with it";
}

TEST_F(SdlAudioTest, MasterVolumeReachesTheSoundAlreadyPlaying) {
  auto defeat = Load("level_defeat.wav");
  ASSERT_TRUE(defeat);
  OutputTap tap;
  source.clip(defeat.get());
  source.Play();
  const int loud = tap.PeakOverNextPasses(3);
  ASSERT_GT(loud, 1000);

  AudioListener::volume(0.0f);
  EXPECT_EQ(tap.PeakOverNextPasses(3), 0);
  ASSERT_TRUE(source.isPlaying()) << "silenced, not stopped";

  AudioListener::volume(1.0f);
  EXPECT_GT(tap.PeakOverNextPasses(3), 1000);

  source.volume(0.0f);
  EXPECT_EQ(tap.PeakOverNextPasses(3), 0) << "the source volume reaches the playing sound too";
}

// The music: longer than AudioClip::kStreamedAfterSeconds, so it is streamed.
constexpr const char* kMusic = "music.wav";

// A WAV whose header is well formed and says it lasts `seconds`, but in an
// encoding (MPEG layer 3) the mixer cannot decode.
std::string UndecodableWav(std::uint32_t seconds) {
  std::string b;
  const auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto put16 = [&b](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  constexpr std::uint32_t kRate = 22050;
  b += "RIFF";
  put32(4 + 8 + 16 + 8 + 4 + 8 + 100);
  b += "WAVEfmt ";
  put32(16);
  put16(0x55);
  put16(1);
  put32(kRate);
  put32(kRate);
  put16(1);
  put16(0);
  b += "fact";
  put32(4);
  put32(kRate * seconds);
  b += "data";
  put32(100);
  b.append(100, '\0');
  return b;
}

TEST_F(SdlAudioTest, LongSoundsStreamFollowingTheVolumesAndShortOnesStayDecoded) {
  auto click = Load("button_click.wav");
  auto music = Load(kMusic);
  ASSERT_TRUE(click && music);
  EXPECT_FALSE(click->streamed());
  EXPECT_TRUE(music->streamed());
  EXPECT_NEAR(music->length(), 32.0, 1e-3);

  OutputTap tap;
  source.loop = true;
  source.clip(music.get());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(tap.PeakOverNextPasses(4), 1000) << "the stream reaches the output";

  struct Step {
    const char* what;
    float sourceVolume;
    float masterVolume;
    bool heard;
  };
  const Step steps[] = {{"source silenced", 0.0f, 1.0f, false},
                        {"source back", 1.0f, 1.0f, true},
                        {"master silenced", 1.0f, 0.0f, false},
                        {"master back", 1.0f, 1.0f, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    source.volume(step.sourceVolume);
    AudioListener::volume(step.masterVolume);
    tap.PeakOverNextPasses(1);  // the pass mixed before the change
    const int peak = tap.PeakOverNextPasses(3);
    if (step.heard)
      EXPECT_GT(peak, 1000);
    else
      EXPECT_EQ(peak, 0);
    EXPECT_TRUE(source.isPlaying()) << "silenced, not stopped";
  }

  // A one-shot of a short clip plays beside the stream.
  source.PlayOnce(click.get());
  EXPECT_EQ(sdl->oneShotsPlaying(), 1);
  EXPECT_TRUE(source.isPlaying());

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(sdl->oneShotsPlaying(), 0);
  tap.PeakOverNextPasses(1);
  EXPECT_EQ(tap.PeakOverNextPasses(3), 0) << "stopped";
  EXPECT_TRUE(hw.log().records().empty());
}

TEST_F(SdlAudioTest, AStreamedClipStartsOverAtItsEndOnlyWhenLooping) {
  auto music = Load(kMusic);
  ASSERT_TRUE(music);
  OutputTap tap;
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    source.loop = loop;
    source.clip(music.get());
    source.Play();
    ASSERT_EQ(Mix_SetMusicPosition(static_cast<double>(music->length()) - 0.1), 0) << Mix_GetError();
    // The stream reads ahead of what is heard: well past the last 0.1 s.
    tap.PeakOverNextPasses(tap.PassesCovering(1.5));
    EXPECT_EQ(source.isPlaying(), loop);
    if (loop) {
      EXPECT_GT(tap.PeakOverNextPasses(3), 1000) << "heard again from its beginning";
    }
  }
  EXPECT_TRUE(hw.log().records().empty());
}

TEST_F(SdlAudioTest, PlayingAnotherClipOnTheChannelOrAStreamElsewhereCutsTheStream) {
  auto music = Load(kMusic);
  auto defeat = Load("level_defeat.wav");
  ASSERT_TRUE(music && defeat);
  auto& other = hw.Create("Other").Attach<AudioSource>();

  source.clip(music.get());
  source.Play();
  other.clip(music.get());
  other.Play();
  EXPECT_FALSE(source.isPlaying()) << "one stream at a time: the last Play takes it";
  EXPECT_TRUE(other.isPlaying());

  other.clip(defeat.get());
  other.Play();
  EXPECT_TRUE(other.isPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "the channel's new clip cut its stream";

  // Destroying a source ends its stream.
  source.Play();
  ASSERT_TRUE(source.isPlaying());
  hw.world().DestroyNow(source.object());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(hw.log().records().empty());
}

TEST_F(SdlAudioTest, AStreamedClipIsNeverDecodedAhead) {
  // Decoded ahead, the music would be loaded as decoded samples.
  sdl->DecodeAhead({GeneratedSound(kMusic), GeneratedSound("enemy_hit.wav")});
  auto music = Load(kMusic);
  auto hit = Load("enemy_hit.wav");
  ASSERT_TRUE(music && hit);
  OutputTap tap;
  source.clip(music.get());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(tap.PeakOverNextPasses(4), 1000);
  source.PlayOnce(hit.get());
  EXPECT_EQ(sdl->oneShotsPlaying(), 1);
  EXPECT_TRUE(hw.log().records().empty());
}

TEST_F(SdlAudioTest, ALongFileTheMixerCannotStreamIsRefusedWhenLoaded) {
  const engine::testing::TempDir dir("audio");
  for (const std::uint32_t seconds : {30u, 3u}) {
    SCOPED_TRACE(seconds);
    const auto file = dir.Write("mp3-" + std::to_string(seconds) + ".wav", UndecodableWav(seconds));
    EXPECT_EQ(AudioClip::Load(file, *audio), nullptr);
    const std::string refusal = "Audio clip '" + file.generic_string() + "' could not be loaded: ";
    const auto records = hw.log().records();
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [&](const engine::LogRecord& r) {
                              return r.level == LogLevel::Error && r.message.rfind(refusal, 0) == 0;
                            }),
              1);
  }
}

TEST(SdlAudioDevice, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
  audiotest::MasterVolumeGuard master;
  ScopedEnv driver{"SDL_AUDIODRIVER", "slicefield-no-such-driver"};
  engine::testing::HeadlessWorld hw;
  engine::AudioSystem audio(hw.world(), engine::OpenAudioBackend());
  auto* silent = audio.backendAs<engine::NullAudioBackend>();
  ASSERT_NE(silent, nullptr);

  auto& source = hw.Create("Speaker").Attach<AudioSource>();
  std::vector<std::unique_ptr<AudioClip>> clips;
  for (const char* file : kSounds) {
    clips.push_back(AudioClip::Load(GeneratedSound(file), audio));
    ASSERT_NE(clips.back(), nullptr) << file;
    source.clip(clips.back().get());
    source.Play();
    source.PlayOnce(clips.back().get());
  }
  AudioListener::volume(0.5f);
  hw.StepFrames(3);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(silent->history().size(), 2 * std::size(kSounds));

  const auto records = hw.log().records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, LogLevel::Warning);
  EXPECT_EQ(records[0].message.rfind("No audio device (", 0), 0u) << records[0].message;
  EXPECT_NE(records[0].message.find("): the game runs silent"), std::string::npos) << records[0].message;
}

// The bytes the mixer itself makes of each shipped and generated sound reach
// the device, at the rates a device may want (a desktop's, the page's).
TEST(SdlAudioDevice, SoundsDecodeToTheMixersOwnBytesAtEveryDeviceRate) {
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content/audio"))
    files.push_back(entry.path());
  for (const char* file : kSounds) files.push_back(GeneratedSound(file));
  bool resampledOnce = false;
  for (const int frequency : {22050, 44100, 48000}) {
    SCOPED_TRACE(frequency);
    std::string error;
    engine::SdlAudioOptions options;
    options.frequency = frequency;
    auto device = SdlAudioBackend::Open(error, options);
    ASSERT_NE(device, nullptr) << error;
    for (const auto& file : files) {
      SCOPED_TRACE(file.string());
      const auto info = engine::ReadAudioFileInfo(file, error);
      ASSERT_TRUE(info) << error;
      resampledOnce =
          resampledOnce || engine::UpmixesAfterResampling(*info, device->frequency(), device->outputChannels());
      const engine::DecodedClip ours = engine::DecodeClip(file);
      Mix_Chunk* mixers = Mix_LoadWAV(file.string().c_str());
      ASSERT_NE(ours.chunk, nullptr) << ours.error;
      ASSERT_NE(mixers, nullptr);
      ASSERT_EQ(ours.chunk->alen, mixers->alen);
      EXPECT_TRUE(std::equal(ours.chunk->abuf, ours.chunk->abuf + ours.chunk->alen, mixers->abuf));
      Mix_FreeChunk(ours.chunk);
      Mix_FreeChunk(mixers);
    }
  }
  EXPECT_TRUE(resampledOnce) << "some sound takes the faster way";
}

TEST(SdlAudioDevice, OnlyOneDeviceIsOpenAtATimeAndClipsMayOutliveIt) {
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  engine::LogCapture log;
  std::unique_ptr<AudioClip> clip;
  {
    std::string error;
    auto first = SdlAudioBackend::Open(error);
    ASSERT_NE(first, nullptr) << error;
    const OutputTap held;  // nothing ends before it is looked at
    EXPECT_EQ(SdlAudioBackend::Open(error), nullptr);
    EXPECT_EQ(error, "the audio device is already open");
    clip = first->LoadClip(GeneratedSound("level_defeat.wav"));
    ASSERT_NE(clip, nullptr);
    const auto channel = first->OpenChannel();
    first->Play(channel, clip.get());
    EXPECT_TRUE(first->IsPlaying(channel));
  }
  // The device is closed: its clip is freed without it, and a new device
  // opens but refuses to play samples decoded for the old one.
  std::string error;
  auto second = SdlAudioBackend::Open(error);
  ASSERT_NE(second, nullptr) << error;
  const auto channel = second->OpenChannel();
  second->Play(channel, clip.get());
  EXPECT_FALSE(second->IsPlaying(channel));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio clip 'level_defeat' was not loaded by this audio device"));
  second.reset();
  clip.reset();
}

}  // namespace

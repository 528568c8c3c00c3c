/*
 * Builds small WAV and OGG files byte by byte, writes them to a temporary folder and checks what
 * ReadAudioFileInfo reports for them: format, rate, channels and length, or the exact error text.
 * The helpers stack up in layers: number writers feed chunks, chunks feed a RIFF wrapper, and
 * tables of cases hold the finished bytes next to the expected result. Two further tests read the
 * generated sounds, first comparing an OGG with its WAV twin, then loading clips through an audio
 * system and checking them against the same reader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log_sinks.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using audiotest::GeneratedSound;
using engine::AudioClip;
using engine::AudioFileFormat;
using Bytes = std::vector<unsigned char>;

// Audio files of the given bytes in a fresh folder.
class TempDir {
public:
  fs::path Write(const std::string& name, const Bytes& bytes) const {
    // The view covers exactly size() bytes, so zero bytes inside a file survive and an empty
    // vector gives an empty file.
    return dir_.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  const fs::path& path() const { return dir_.path(); }

private:
  engine::testing::TempDir dir_{"audio"};
};

void Put(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }
// Low byte first, as RIFF stores numbers. Bits above the lowest 16 are dropped.
void Put16(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Low byte first as well: 8000 is 0x1F40 and becomes 40 1F 00 00.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// The declared size is separate from the body so that a test can make a header lie about its
// length.
void Chunk(Bytes& b, const std::string& id, const Bytes& body, std::uint32_t declaredSize) {
  Put(b, id);
  Put32(b, declaredSize);
  b.insert(b.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets, so an odd body gets a pad byte that its size does not
  // count: 3 bytes are declared as 3 but take up 4. A chunk with a false size gets no padding.
  if (body.size() % 2 == 1 && declaredSize == body.size()) b.push_back(0);
}
void Chunk(Bytes& b, const std::string& id, const Bytes& body) {
  Chunk(b, id, body, static_cast<std::uint32_t>(body.size()));
}

// blockAlign 0: the frame size of uncompressed samples.
Bytes Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
             std::uint16_t blockAlign = 0) {
  Bytes f;
  // For 2 channels of 16 bits this gives 4 bytes. Mono at 4 bits would round down to 0, so the
  // ADPCM cases pass their own block size.
  if (blockAlign == 0) blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * blockAlign);
  Put16(f, blockAlign);
  Put16(f, bits);
  return f;
}

// A RIFF/WAVE file made of the given chunks.
Bytes Wave(const Bytes& chunks) {
  Bytes b;
  Put(b, "RIFF");
  // The RIFF size leaves out the 8 bytes of its own id and size, but counts the 4 of "WAVE".
  Put32(b, static_cast<std::uint32_t>(chunks.size() + 4));
  Put(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// The sample data is silence of frames * channels * bits / 8 bytes: 4000 mono frames of 16 bits
// take 8000 bytes and last 0.5 s at 8000 Hz.
Bytes PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t frames) {
  Bytes chunks;
  Chunk(chunks, "fmt ", Format(1, channels, rate, bits));
  Chunk(chunks, "data", Bytes(frames * channels * bits / 8, 0));
  return Wave(chunks);
}

TEST(AudioFileInfo, WavLengthComesFromTheFramesItHolds) {
  struct Case {
    const char* name;
    Bytes bytes;
    int rate;
    int channels;
    double length;
  };
  Bytes truncated;
  Chunk(truncated, "fmt ", Format(1, 1, 8000, 16));
  // The header claims far more than the 800 bytes present. The length must come from those: 400
  // frames of 2 bytes at 8000 Hz are 0.05 s.
  Chunk(truncated, "data", Bytes(800, 0), 0xFFFFFFFF);
  Bytes oddChunkFirst;
  Chunk(oddChunkFirst, "fmt ", Format(1, 1, 8000, 8));
  // Three bytes plus a pad byte. A reader that forgets the padding looks for the data chunk one
  // byte too early.
  Chunk(oddChunkFirst, "LIST", Bytes(3, 'x'));
  Chunk(oddChunkFirst, "data", Bytes(2000, 0));
  Bytes adpcmWithCount;
  Chunk(adpcmWithCount, "fmt ", Format(2, 1, 22050, 4, 256));
  Bytes count;
  // For compressed samples the length comes from this frame count, not from the data size: 11025 /
  // 22050 = 0.5 s.
  Put32(count, 11025);
  Chunk(adpcmWithCount, "fact", count);
  Chunk(adpcmWithCount, "data", Bytes(100, 0));
  // With no frame count the length is unknown. The file is still accepted and reports 0.
  Bytes adpcmWithoutCount;
  Chunk(adpcmWithoutCount, "fmt ", Format(2, 1, 22050, 4, 256));
  Chunk(adpcmWithoutCount, "data", Bytes(100, 0));
  Bytes floatStereo;
  Chunk(floatStereo, "fmt ", Format(3, 2, 48000, 32));
  // A frame is 2 channels of 4 bytes, so this holds 12000 frames, or 0.25 s at 48000 Hz.
  Chunk(floatStereo, "data", Bytes(12000 * 8, 0));

  const std::vector<Case> cases = {
      {"mono16.wav", PcmWave(1, 8000, 16, 4000), 8000, 1, 0.5},
      {"stereo16.wav", PcmWave(2, 44100, 16, 44100), 44100, 2, 1.0},
      {"truncated.wav", Wave(truncated), 8000, 1, 0.05},
      {"odd-chunk.wav", Wave(oddChunkFirst), 8000, 1, 0.25},
      {"adpcm-fact.wav", Wave(adpcmWithCount), 22050, 1, 0.5},
      {"adpcm-no-count.wav", Wave(adpcmWithoutCount), 22050, 1, 0.0},
      {"float-stereo.wav", Wave(floatStereo), 48000, 2, 0.25},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto info = engine::ReadAudioFileInfo(dir.Write(c.name, c.bytes), error);
    // Stops the test on failure, because the checks below read through info.
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->format, AudioFileFormat::Wav);
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_NEAR(info->length, c.length, 1e-9);
  }
}

TEST(AudioFileInfo, RefusesWhatIsNotAWellFormedWavOrOggVorbisFile) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  Bytes noFormat;
  Chunk(noFormat, "data", Bytes(10, 0));
  Bytes onlyFormat;
  Chunk(onlyFormat, "fmt ", Format(1, 1, 8000, 16));
  Bytes noChannels;
  // Zero channels also make the computed frame size 0.
  Chunk(noChannels, "fmt ", Format(1, 0, 8000, 16));
  Chunk(noChannels, "data", Bytes(10, 0));
  Bytes shortFormat;
  // Six bytes, fewer than the 16 that Format writes.
  Chunk(shortFormat, "fmt ", Bytes(6, 1));
  Bytes opus;
  Put(opus, "OggS");
  // Pads the page header up to its segment count at offset 26. One segment of 19 bytes follows:
  // the 8 of "OpusHead" and 11 of filler.
  opus.resize(26, 0);
  opus.push_back(1);
  opus.push_back(19);
  Put(opus, "OpusHead");
  opus.resize(opus.size() + 11, 1);
  Bytes oggNoRate = {'O', 'g', 'g', 'S'};
  oggNoRate.resize(26, 0);
  oggNoRate.push_back(1);
  // The segment length: 1 type byte, the 6 of "vorbis" and 23 zeros, which leave the channels and
  // rate at 0.
  oggNoRate.push_back(30);
  oggNoRate.push_back(1);
  Put(oggNoRate, "vorbis");
  oggNoRate.resize(oggNoRate.size() + 23, 0);

  const std::vector<Case> cases = {
      {"empty.wav", {}, "not a WAV or OGG file"},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}, "not a WAV or OGG file"},
      {"no-format.wav", Wave(noFormat), "WAV data comes before its format chunk"},
      {"only-format.wav", Wave(onlyFormat), "WAV file has no data chunk"},
      {"riff-only.wav", Wave({}), "WAV file has no format chunk"},
      {"no-channels.wav", Wave(noChannels), "WAV format chunk gives no channels, rate or frame size"},
      {"short-format.wav", Wave(shortFormat), "WAV format chunk is truncated"},
      {"opus.ogg", opus, "OGG file does not hold Vorbis audio"},
      {"no-rate.ogg", oggNoRate, "Vorbis header gives no channels or rate"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(engine::ReadAudioFileInfo(dir.Write(c.name, c.bytes), error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(engine::ReadAudioFileInfo(dir.path() / "missing.wav", error));
  EXPECT_EQ(error, "no such file");
  // A folder exists but is no file, so it gets the same error as a missing path.
  EXPECT_FALSE(engine::ReadAudioFileInfo(dir.path(), error));
  EXPECT_EQ(error, "no such file");
}

TEST(AudioFileInfo, TheGeneratedOggMatchesItsWavTwin) {
  std::string error;
  const auto ogg = engine::ReadAudioFileInfo(GeneratedSound("level_victory.ogg"), error);
  ASSERT_TRUE(ogg) << error;
  const auto wav = engine::ReadAudioFileInfo(GeneratedSound("level_victory.wav"), error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(ogg->format, AudioFileFormat::OggVorbis);
  EXPECT_EQ(ogg->sampleRate, wav->sampleRate);
  EXPECT_EQ(ogg->channels, wav->channels);
  EXPECT_GT(wav->length, 0.5);
  // The two lengths may differ by at most one sample frame.
  EXPECT_NEAR(ogg->length, wav->length, 1.0 / wav->sampleRate);
}

TEST(NullAudioBackend, LoadsEveryGeneratedSoundByNameAndRefusesMissingFilesWithOneError) {
  engine::testing::HeadlessWorld hw;
  engine::AudioSystem audio(hw.world());
  for (const char* file : {"button_click.wav", "enemy_hit.wav", "enemy_destroyed.wav", "level_victory.wav",
                           "level_defeat.wav", "level_victory.ogg"}) {
    SCOPED_TRACE(file);
    const auto clip = AudioClip::Load(GeneratedSound(file), audio);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), fs::path(file).stem().string());
    std::string error;
    EXPECT_NEAR(clip->length(), engine::ReadAudioFileInfo(GeneratedSound(file), error)->length, 1e-6);
    EXPECT_GT(clip->length(), 0.0f);
  }
  // Nothing has been logged so far, so the single record counted below belongs to the missing
  // file.
  EXPECT_TRUE(hw.log().records().empty());

  EXPECT_EQ(AudioClip::Load("content/audio/nothing.wav", audio), nullptr);
  ASSERT_EQ(hw.log().records().size(), 1u);
  EXPECT_TRUE(hw.log().Contains(engine::LogLevel::Error,
                                "Audio clip 'content/audio/nothing.wav' could not be loaded: no such file"));
}

}  // namespace

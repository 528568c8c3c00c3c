/*
 * Finds a sound file's format, channels, sample rate and length from its headers, without decoding
 * any audio. ReadAudioFileInfo chooses a parser by the file's first bytes, and both parsers fetch
 * small pieces through ReadRange, which seeks each time, so reads can come in any order. Numbers
 * are put together byte by byte as little-endian, whatever the host's byte order. An accepted file
 * that does not reveal its length keeps the one AudioFileInfo starts with.
 */
#include "engine/audio/audio_file_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Eight 0xFF bytes give -1, which the Ogg page search relies on.
std::int64_t I64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int64_t>(v);
}

// Returns fewer than `count` bytes when the file ends early, so callers check the size before
// indexing. The clear() matters because an earlier short read leaves the stream failed, and the
// seek would then fail too.
std::vector<unsigned char> ReadRange(std::ifstream& in, std::uintmax_t offset, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

constexpr std::uint16_t kWavPcm = 1;
constexpr std::uint16_t kWavFloat = 3;
constexpr std::uint16_t kWavExtensible = 0xFFFE;

std::optional<AudioFileInfo> ReadWav(std::ifstream& in, std::uintmax_t fileSize, std::string& error) {
  bool haveFormat = false;
  std::uint16_t formatTag = 0;
  std::uint16_t blockAlign = 0;
  std::optional<std::uint32_t> factSamples;
  AudioFileInfo info;
  info.format = AudioFileFormat::Wav;

  // Chunks start after "RIFF", the file size and "WAVE", 12 bytes the caller has already matched.
  std::uintmax_t offset = 12;
  // Room for a whole chunk header also keeps `fileSize - body` from wrapping below zero.
  while (offset + 8 <= fileSize) {
    const auto header = ReadRange(in, offset, 8);
    if (header.size() < 8) break;
    const std::uint32_t size = U32(header.data() + 4);
    const std::uintmax_t body = offset + 8;
    // A declared size past the end (a truncated file, or a streaming writer's
    // placeholder) counts only what is there.
    const std::uintmax_t available = std::min<std::uintmax_t>(size, fileSize - body);
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      const auto fmt = ReadRange(in, body, 16);
      if (fmt.size() < 16) {
        error = "WAV format chunk is truncated";
        return std::nullopt;
      }
      formatTag = U16(fmt.data());
      info.channels = U16(fmt.data() + 2);
      // Capped so that a huge rate cannot turn negative as an int.
      info.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(fmt.data() + 4), 0x7FFFFFFF));
      blockAlign = U16(fmt.data() + 12);
      haveFormat = true;
    } else if (std::memcmp(header.data(), "fact", 4) == 0) {
      const auto fact = ReadRange(in, body, 4);
      // Used only for compressed formats, and only if this chunk comes before the data, where the
      // walk ends.
      if (fact.size() == 4) factSamples = U32(fact.data());
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      if (!haveFormat) {
        error = "WAV data comes before its format chunk";
        return std::nullopt;
      }
      if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign == 0) {
        error = "WAV format chunk gives no channels, rate or frame size";
        return std::nullopt;
      }
      const bool uncompressed = formatTag == kWavPcm || formatTag == kWavFloat || formatTag == kWavExtensible;
      // The integer division counts whole frames: 176402 bytes at 4 bytes a frame make 44100
      // frames, 1 second at 44100 Hz.
      if (uncompressed)
        info.length = static_cast<double>(available / blockAlign) / info.sampleRate;
      else if (factSamples)
        info.length = static_cast<double>(*factSamples) / info.sampleRate;
      return info;
    }
    // Chunks are padded to an even size: a body at 20 with size 5 puts the next header at 26. The
    // declared size is used, so a truncated chunk ends the loop.
    offset = body + size + (size & 1u);
  }
  error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
  return std::nullopt;
}

// An Ogg page header: "OggS", version 0, and 27 bytes before its segment table.
constexpr std::size_t kOggPageHeader = 27;

std::optional<AudioFileInfo> ReadOggVorbis(std::ifstream& in, std::uintmax_t fileSize, std::string& error) {
  // Ample for the largest case: 27 header bytes, 255 table entries and the 16 bytes read from the
  // packet.
  const auto first = ReadRange(in, 0, 4096);
  if (first.size() < kOggPageHeader || first[4] != 0) {
    error = "OGG page header is malformed";
    return std::nullopt;
  }
  const std::size_t segments = first[26];
  const std::size_t packet = kOggPageHeader + segments;
  // The identification header: packet type 1, "vorbis", version, channels, rate.
  if (first.size() < packet + 16 || first[packet] != 1 || std::memcmp(&first[packet + 1], "vorbis", 6) != 0) {
    error = "OGG file does not hold Vorbis audio";
    return std::nullopt;
  }
  // Identifies this stream's pages, since an Ogg file can interleave several.
  const std::uint32_t serial = U32(&first[14]);
  AudioFileInfo info;
  info.format = AudioFileFormat::OggVorbis;
  info.channels = first[packet + 11];
  info.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(&first[packet + 12]), 0x7FFFFFFF));
  if (info.channels <= 0 || info.sampleRate <= 0) {
    error = "Vorbis header gives no channels or rate";
    return std::nullopt;
  }

  // The length is the granule position (samples) of the stream's last page
  // that ends a packet; pages sit at the end of the file, so only the tail is read.
  const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, 65536));
  // An Ogg page is at most 27 + 255 + 255 x 255 = 65307 bytes, so this tail can hold a whole last
  // page.
  const auto tail = ReadRange(in, fileSize - tailSize, tailSize);
  // Searches backwards from the last place a full header fits: in a 100-byte tail, `i` is first
  // 73. A tail shorter than a header skips the loop.
  for (std::size_t i = tail.size() >= kOggPageHeader ? tail.size() - kOggPageHeader + 1 : 0; i-- > 0;) {
    if (std::memcmp(&tail[i], "OggS", 4) != 0 || tail[i + 4] != 0 || U32(&tail[i + 14]) != serial) continue;
    const std::int64_t granule = I64(&tail[i + 6]);
    // -1 marks a page on which no packet ends, so an earlier page must give the length.
    if (granule < 0) continue;
    info.length = static_cast<double>(granule) / info.sampleRate;
    break;
  }
  return info;
}

}  // namespace

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& path, std::string& error) {
  // With an error code, the filesystem calls report failure here instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  const auto magic = ReadRange(in, 0, 12);
  if (magic.size() == 12 && std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(&magic[8], "WAVE", 4) == 0)
    return ReadWav(in, size, error);
  if (magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0) return ReadOggVorbis(in, size, error);
  error = "not a WAV or OGG file";
  return std::nullopt;
}

}  // namespace engine

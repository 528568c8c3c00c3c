/*
 * Builds an all-zero PNG in memory without ever holding the full picture. BlankOneBitPng writes
 * the signature and header, feeds the same zero row to zlib over and over, then wraps the
 * compressed bytes in a data chunk and adds the end chunk. PutChunk frames each chunk, using
 * PutU32 for its numbers.
 */
#include "engine/testing/png_files.h"

#include <zlib.h>

#include <cstring>
#include <string_view>

namespace engine::testing {

namespace {

// Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, but the CRC covers type and data together, hence the joined
// copy.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutU32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::vector<std::uint8_t> BlankOneBitPng(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutU32(header, width);
  PutU32(header, height);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, greyscale, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);

  // Each row: its filter byte, then width bits, all zero; deflated a row at a time.
  const std::size_t rowBytes = 1 + (width + 7) / 8;
  const std::vector<std::uint8_t> row(rowBytes, 0);
  // Zeroed so that zlib uses its default allocators.
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  std::vector<std::uint8_t> deflated;
  std::vector<std::uint8_t> buffer(1 << 16);
  // One pass more than there are rows: the last has no input and only finishes the stream.
  for (std::uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    stream.next_in = const_cast<Bytef*>(row.data());
    stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // A full buffer may mean more output is waiting, so deflate runs again until it leaves room.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      deflated.insert(deflated.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  PutChunk(png, "IDAT", deflated);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace engine::testing

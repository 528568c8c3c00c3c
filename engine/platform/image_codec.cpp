/*
 * Converts between encoded PNG or JPEG bytes and textures through libpng and libjpeg in memory,
 * with file access kept to thin wrappers around that. Each encode or decode makes a state struct
 * on its stack, hands it to a function that calls setjmp and drives the library, then turns the
 * result into a texture, a byte vector or an error string. The struct's destructor releases the
 * library's objects on success, failure and exceptions alike. Decoders check the declared size
 * before making pixels, and an info read runs the same reader but stops after those checks.
 */
#include "engine/platform/image_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include <jpeglib.h>
#include <png.h>

// Both libraries report errors by calling back into us, and we leave the failing call with
// longjmp. A jump back must not skip a destructor, so every object that owns something lives
// in a state struct made by the caller, and the function that calls setjmp declares no object
// with a destructor of its own. Callbacks that libraries call hold none either.

namespace engine {

namespace {

// Whether a decoded picture would be too large, saying why in `out`: a small file may declare a picture of gigabytes (a
// JPEG in a few hundred bytes, a 1-bit PNG in a few dozen KiB), which decoding
// would fill in as 32-bit pixels, so the size is bounded before anything is
// made. It makes no object with a destructor: its callers may long-jump.
constexpr std::size_t kMessageCapacity = 200;

// Exactly 64 MiB still passes: 4096 x 4096 x 4 bytes is 67108864 and is accepted, while 8192 x
// 4096 gives 128 MiB and is refused. Both readers have already bounded each side by
// Texture::kMaxSize. On true the reason is in the reader's own buffer, so the caller leaves
// without formatting another.
bool DecodedSizeTooLarge(std::uint64_t width, std::uint64_t height, char* out) {
  const std::uint64_t bytes = width * height * sizeof(Rgba8);
  if (bytes <= kMaxDecodedImageBytes) return false;
  std::snprintf(out, kMessageCapacity,
                "the image is %llu x %llu pixels, %llu MiB decoded, more than the %llu MiB a picture may take",
                static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                static_cast<unsigned long long>(bytes >> 20),
                static_cast<unsigned long long>(kMaxDecodedImageBytes >> 20));
  return true;
}

void SetError(std::string* error, std::string message) {
  if (error != nullptr) {
    *error = std::move(message);
  }
}

void CopyMessage(char* out, const char* message) {
  std::snprintf(out, kMessageCapacity, "%s", message != nullptr ? message : "unknown error");
}

// Why a texture cannot be encoded, or null when it can.
const char* UnencodableReason(const Texture& texture) {
  if (IsCompressedFormat(texture.format())) {
    return "a compressed texture has no pixels to encode";
  }
  if (!texture.isReadable()) {
    return "the texture is not readable";
  }
  if (texture.width() == 0 || texture.height() == 0) {
    return "the texture has no pixels";
  }
  return nullptr;
}

// Row y of a file (top first) is row height - 1 - y of a texture (bottom first).
std::size_t TextureRowOffset(std::size_t fileRow, std::size_t width, std::size_t height) {
  // Counts pixels, not bytes: with width 10 and height 4, file row 0 starts at 30 and file row 3
  // at 0. fileRow must be below height, or the unsigned subtraction wraps.
  return (height - 1 - fileRow) * width;
}

constexpr std::size_t kPngSignatureSize = 8;
// Deflate cannot expand data by more than 1032 times, so a file shorter than its pixel data
// divided by this cannot hold its image, and is refused before the pixels are allocated.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

// libpng requires its error handler not to return. The error pointer is the message buffer given
// when the struct was created, and the jump lands at the setjmp in ReadPng or WritePng, which then
// return false with the text already in place.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  CopyMessage(static_cast<char*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// State of one PNG read. libpng keeps pointers to this object and to its message buffer, so it has
// to stay at the same address until destroyed.
struct PngReader {
  std::span<const std::uint8_t> data;
  std::size_t offset = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[kMessageCapacity] = "";
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool hasAlpha = false;
  bool headerOnly = false;      // stop once the size and the alpha are known and checked
  std::vector<Rgba8> pixels;    // bottom row first
  std::vector<png_bytep> rows;  // file row order, pointing into pixels

  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

void ReadPngBytes(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  // offset never passes data.size(), so this subtraction cannot wrap, whereas offset + length
  // could.
  if (length > reader->data.size() - reader->offset) {
    png_error(png, "the file ends early");
  }
  std::memcpy(out, reader->data.data() + reader->offset, length);
  reader->offset += length;
}

// Reads the header, checks it, asks libpng for 8-bit RGBA output whatever the file holds, and
// decodes straight into r.pixels. It needs r.png, r.info and r.data set by RunPngReader; false
// means the reason is in r.message.
bool ReadPng(PngReader& r) {
  // setjmp gives 0 when first called; a later libpng error comes back here with 1. It precedes the
  // reading calls because a jump needs this frame set up and still active.
  if (setjmp(png_jmpbuf(r.png))) {
    return false;
  }
  png_set_read_fn(r.png, &r, ReadPngBytes);
  png_read_info(r.png, r.info);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colourType = 0;
  png_get_IHDR(r.png, r.info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  if (width > static_cast<png_uint_32>(Texture::kMaxSize) || height > static_cast<png_uint_32>(Texture::kMaxSize)) {
    png_error(r.png, "the image is larger than a texture may be");
  }
  const std::uint64_t pixelBits =
      std::uint64_t{width} * height * static_cast<std::uint64_t>(depth) * png_get_channels(r.png, r.info);
  // png_read_info stops at the start of the image data, so size minus offset is what remains to
  // hold it. A 1000 x 1000 8-bit RGB image needs 3000000 bytes, and 3000000 / 1032 gives 2906:
  // with fewer bytes left it is refused. Division rounds down, so the test errs towards accepting.
  if (pixelBits / 8 / kDeflateMaxRatio > r.data.size() - r.offset) {
    png_error(r.png, "the file is too short for its image size");
  }
  // Jumps directly rather than through png_error, since the reason is already written in
  // r.message.
  if (DecodedSizeTooLarge(width, height, r.message)) png_longjmp(r.png, 1);

  r.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
  if (r.headerOnly) {
    r.width = width;
    r.height = height;
    return true;
  }
  // Palette entries become RGB, greys below 8 bits widen to 8, and a tRNS chunk becomes an alpha
  // channel.
  png_set_expand(r.png);
  png_set_scale_16(r.png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
    png_set_gray_to_rgb(r.png);
  }
  if (!r.hasAlpha) {
    // Adds an opaque fourth byte so that each pixel fills one Rgba8.
    png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(r.png);
  // Applies the requested conversions to r.info; before this call png_get_rowbytes would report
  // the file's own layout.
  png_read_update_info(r.png, r.info);
  // libpng writes this many bytes through each row pointer, so a mismatch would overrun the rows
  // set up below.
  if (png_get_rowbytes(r.png, r.info) != std::size_t{width} * sizeof(Rgba8)) {
    png_error(r.png, "unexpected row layout after conversion");
  }

  r.width = width;
  r.height = height;
  r.pixels.resize(std::size_t{width} * height);
  r.rows.resize(height);
  for (std::size_t y = 0; y < height; ++y) {
    // The first file row points at the last texture row, so decoding does the flip with no second
    // buffer. Resizing r.pixels after this would leave the pointers dangling.
    r.rows[y] = reinterpret_cast<png_bytep>(r.pixels.data() + TextureRowOffset(y, width, height));
  }
  png_read_image(r.png, r.rows.data());
  // Reads on to the end chunk, so a file cut short after its pixels still fails.
  png_read_end(r.png, nullptr);
  return true;
}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[kMessageCapacity] = "";
  std::vector<png_bytep> rows;  // file row order, pointing into the texture's pixels
  std::vector<std::uint8_t> out;

  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void WritePngBytes(png_structp png, png_bytep data, size_t length) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  bool stored = true;
  // An exception must not unwind through libpng's C frames, so it is caught here. png_error is
  // called only after the handler has ended, because its longjmp out of a catch block would skip
  // the exception's cleanup.
  try {
    writer->out.insert(writer->out.end(), data, data + length);
  } catch (...) {
    stored = false;
  }
  if (!stored) {
    png_error(png, "out of memory");
  }
}

// With a null flush callback libpng would treat the writer pointer as a FILE*; the bytes go to a
// vector, so there is nothing to flush.
void FlushPng(png_structp) {}

bool WritePng(PngWriter& w, png_uint_32 width, png_uint_32 height, bool withAlpha) {
  if (setjmp(png_jmpbuf(w.png))) {
    return false;
  }
  png_set_write_fn(w.png, &w, WritePngBytes, FlushPng);
  png_set_IHDR(w.png, w.info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  if (!withAlpha) {
    // Here the filler makes libpng drop the fourth byte of each pixel, turning Rgba8 rows into
    // RGB; it goes after png_write_info, once the file's colour type is written as RGB.
    png_set_filler(w.png, 0, PNG_FILLER_AFTER);
  }
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

struct JpegError {
  jpeg_error_mgr manager;  // first, so the library's pointer to it leads back here
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default handler, which would exit the process. The text is
// formatted now, into a fixed array, because after the jump only the JpegError is consulted.
[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (level -1) mean damaged data that the library would paper over; they stop the
// decode. Trace messages are dropped.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) {
    OnJpegError(cinfo);
  }
}

// Has to run before jpeg_create_decompress or jpeg_create_compress, which can already report
// errors through err; error.jump must be set by then as well.
void InstallJpegErrors(JpegError& error, j_common_ptr cinfo) {
  cinfo->err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.emit_message = OnJpegMessage;
  error.message[0] = '\0';
}

struct JpegReader {
  jpeg_decompress_struct info{};
  JpegError error{};
  std::size_t width = 0;
  std::size_t height = 0;
  bool headerOnly = false;  // stop once the size is known and checked
  // Top row first; grows row by row, so a truncated file never costs its full claimed size.
  std::vector<Rgba8> pixels;
  char message[kMessageCapacity] = "";

  ~JpegReader() { jpeg_destroy_decompress(&info); }
};

// Decodes top row first into r.pixels; DecodeJpeg flips them afterwards. Failures found here
// return directly, while library errors arrive through setjmp; either way the reason ends in
// r.message and the destructor cleans up.
bool ReadJpeg(JpegReader& r, std::span<const std::uint8_t> data) {
  InstallJpegErrors(r.error, reinterpret_cast<j_common_ptr>(&r.info));
  if (setjmp(r.error.jump)) {
    CopyMessage(r.message, r.error.message);
    return false;
  }
  jpeg_create_decompress(&r.info);
  jpeg_mem_src(&r.info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&r.info, TRUE);
  if (r.info.image_width > static_cast<JDIMENSION>(Texture::kMaxSize) ||
      r.info.image_height > static_cast<JDIMENSION>(Texture::kMaxSize)) {
    CopyMessage(r.message, "the image is larger than a texture may be");
    return false;
  }
  if (DecodedSizeTooLarge(r.info.image_width, r.info.image_height, r.message)) return false;
  if (r.headerOnly) {
    r.width = r.info.image_width;
    r.height = r.info.image_height;
    return true;
  }
  // The library converts grey, YCbCr and RGB files to four bytes per pixel with alpha 255; a CMYK
  // file has no such conversion and fails in jpeg_start_decompress.
  r.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&r.info);
  if (r.info.output_components != static_cast<int>(sizeof(Rgba8))) {
    CopyMessage(r.message, "unexpected pixel layout after conversion");
    return false;
  }
  r.width = r.info.output_width;
  r.height = r.info.output_height;
  while (r.info.output_scanline < r.info.output_height) {
    const std::size_t row = r.info.output_scanline;
    // Resizing may move the pixels, so the row pointer is taken afresh below on each pass.
    // jpeg_read_scanlines advances output_scanline, which ends the loop.
    r.pixels.resize((row + 1) * r.width);
    JSAMPROW target = reinterpret_cast<JSAMPROW>(r.pixels.data() + row * r.width);
    jpeg_read_scanlines(&r.info, &target, 1);
  }
  // Reads on to the end marker; data missing there raises a warning, which OnJpegMessage turns
  // into a failure.
  jpeg_finish_decompress(&r.info);
  return true;
}

struct JpegWriter {
  jpeg_compress_struct info{};
  JpegError error{};
  unsigned char* buffer = nullptr;  // grown by the library with malloc
  unsigned long size = 0;

  ~JpegWriter() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

bool WriteJpeg(JpegWriter& w, const Texture& texture, int quality) {
  InstallJpegErrors(w.error, reinterpret_cast<j_common_ptr>(&w.info));
  if (setjmp(w.error.jump)) {
    return false;
  }
  jpeg_create_compress(&w.info);
  jpeg_mem_dest(&w.info, &w.buffer, &w.size);
  w.info.image_width = static_cast<JDIMENSION>(texture.width());
  w.info.image_height = static_cast<JDIMENSION>(texture.height());
  w.info.input_components = static_cast<int>(sizeof(Rgba8));
  // The X byte is ignored, so alpha is dropped rather than blended.
  w.info.in_color_space = JCS_EXT_RGBX;
  // Defaults are chosen from in_color_space, so it is set first; quality comes after, since the
  // defaults install their own quantisation tables.
  jpeg_set_defaults(&w.info);
  jpeg_set_quality(&w.info, quality, TRUE);
  jpeg_start_compress(&w.info, TRUE);
  const std::span<const Rgba8> pixels = texture.pixels();
  const std::size_t width = w.info.image_width;
  const std::size_t height = w.info.image_height;
  while (w.info.next_scanline < w.info.image_height) {
    const Rgba8* row = pixels.data() + TextureRowOffset(w.info.next_scanline, width, height);
    JSAMPROW source = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(row));
    jpeg_write_scanlines(&w.info, &source, 1);
  }
  // Writes the remaining data and sets the final w.buffer and w.size; EncodeJpeg reads them only
  // after true.
  jpeg_finish_compress(&w.info);
  return true;
}

bool HasPngSignature(std::span<const std::uint8_t> data) {
  return data.size() >= kPngSignatureSize && png_sig_cmp(data.data(), 0, kPngSignatureSize) == 0;
}

bool HasJpegSignature(std::span<const std::uint8_t> data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::optional<Texture> MakeTexture(std::size_t width, std::size_t height, TextureFormat format,
                                   std::vector<Rgba8> pixels) {
  Texture texture;
  texture.Reinitialize(static_cast<int>(width), static_cast<int>(height), format, true, std::move(pixels));
  return texture;
}

bool RunPngReader(PngReader& r, std::span<const std::uint8_t> data, std::string* error) {
  if (!HasPngSignature(data)) {
    SetError(error, "invalid PNG data: not a PNG file");
    return false;
  }
  r.data = data;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r.message, OnPngError, OnPngWarning);
  r.info = r.png != nullptr ? png_create_info_struct(r.png) : nullptr;
  // A failed create leaves r.info null too, so one test covers both structs.
  if (r.info == nullptr) {
    SetError(error, "invalid PNG data: out of memory");
    return false;
  }
  if (!ReadPng(r)) {
    SetError(error, std::string("invalid PNG data: ") + r.message);
    return false;
  }
  return true;
}

bool RunJpegReader(JpegReader& r, std::span<const std::uint8_t> data, std::string* error) {
  if (!ReadJpeg(r, data)) {
    SetError(error, std::string("invalid JPEG data: ") + r.message);
    return false;
  }
  return true;
}

// The whole file, or nullopt with the reason (prefixed with the path) in *error.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    SetError(error, path.string() + ": cannot open the file");
    return std::nullopt;
  }
  std::vector<std::uint8_t> data;
  try {
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    SetError(error, path.string() + ": out of memory");
    return std::nullopt;
  }
  if (file.bad()) {
    SetError(error, path.string() + ": cannot read the file");
    return std::nullopt;
  }
  return data;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Texture& texture, std::string* error) {
  if (const char* reason = UnencodableReason(texture)) {
    SetError(error, std::string("cannot encode PNG: ") + reason);
    return {};
  }
  try {
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, w.message, OnPngError, OnPngWarning);
    w.info = w.png != nullptr ? png_create_info_struct(w.png) : nullptr;
    if (w.info == nullptr) {
      SetError(error, "cannot encode PNG: out of memory");
      return {};
    }
    const auto width = static_cast<std::size_t>(texture.width());
    const auto height = static_cast<std::size_t>(texture.height());
    const std::span<const Rgba8> pixels = texture.pixels();
    w.rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) {
      const Rgba8* row = pixels.data() + TextureRowOffset(y, width, height);
      // libpng's row type is not const, though writing only reads the rows. The reversed order
      // here flips the image without copying it.
      w.rows[y] = const_cast<png_bytep>(reinterpret_cast<const png_byte*>(row));
    }
    const bool withAlpha = texture.format() != TextureFormat::RGB24;
    if (!WritePng(w, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), withAlpha)) {
      SetError(error, std::string("cannot encode PNG: ") + w.message);
      return {};
    }
    return std::move(w.out);
  } catch (const std::bad_alloc&) {
    SetError(error, "cannot encode PNG: out of memory");
    return {};
  }
}

std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality, std::string* error) {
  if (const char* reason = UnencodableReason(texture)) {
    SetError(error, std::string("cannot encode JPEG: ") + reason);
    return {};
  }
  try {
    JpegWriter w;
    if (!WriteJpeg(w, texture, std::clamp(quality, 1, 100))) {
      SetError(error, std::string("cannot encode JPEG: ") + w.error.message);
      return {};
    }
    // Copied, because w's destructor frees the library's buffer on return.
    return std::vector<std::uint8_t>(w.buffer, w.buffer + w.size);
  } catch (const std::bad_alloc&) {
    SetError(error, "cannot encode JPEG: out of memory");
    return {};
  }
}

std::optional<Texture> DecodePng(std::span<const std::uint8_t> data, std::string* error) {
  try {
    PngReader r;
    if (!RunPngReader(r, data, error)) return std::nullopt;
    return MakeTexture(r.width, r.height, r.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                       std::move(r.pixels));
  } catch (const std::bad_alloc&) {
    SetError(error, "invalid PNG data: out of memory");
    return std::nullopt;
  }
}

std::optional<Texture> DecodeJpeg(std::span<const std::uint8_t> data, std::string* error) {
  try {
    JpegReader r;
    if (!RunJpegReader(r, data, error)) return std::nullopt;
    // Rows turned bottom first in place, so the image is held once.
    for (std::size_t top = 0, bottom = r.height; top + 1 < bottom; ++top) {
      // bottom starts one past the last row, so it is lowered before use. With 5 rows, 0 swaps
      // with 4 and 1 with 3; then 3 < 3 stops the loop and row 2 stays.
      --bottom;
      const auto topRow = r.pixels.begin() + static_cast<std::ptrdiff_t>(top * r.width);
      std::swap_ranges(topRow, topRow + static_cast<std::ptrdiff_t>(r.width),
                       r.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * r.width));
    }
    return MakeTexture(r.width, r.height, TextureFormat::RGB24, std::move(r.pixels));
  } catch (const std::bad_alloc&) {
    SetError(error, "invalid JPEG data: out of memory");
    return std::nullopt;
  }
}

std::optional<Texture> DecodeImage(std::span<const std::uint8_t> data, std::string* error) {
  if (HasPngSignature(data)) {
    return DecodePng(data, error);
  }
  if (HasJpegSignature(data)) {
    return DecodeJpeg(data, error);
  }
  SetError(error, "unrecognised image data: neither PNG nor JPEG");
  return std::nullopt;
}

std::optional<ImageInfo> ReadImageInfo(std::span<const std::uint8_t> data, std::string* error) {
  try {
    if (HasPngSignature(data)) {
      PngReader r;
      // Stops ReadPng before it allocates pixels; the format is still decided by the same alpha
      // test as in DecodePng, so both agree.
      r.headerOnly = true;
      if (!RunPngReader(r, data, error)) return std::nullopt;
      return ImageInfo{static_cast<int>(r.width), static_cast<int>(r.height),
                       r.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24};
    }
    if (HasJpegSignature(data)) {
      JpegReader r;
      r.headerOnly = true;
      if (!RunJpegReader(r, data, error)) return std::nullopt;
      return ImageInfo{static_cast<int>(r.width), static_cast<int>(r.height), TextureFormat::RGB24};
    }
  } catch (const std::bad_alloc&) {
    SetError(error, "invalid image data: out of memory");
    return std::nullopt;
  }
  SetError(error, "unrecognised image data: neither PNG nor JPEG");
  return std::nullopt;
}

std::optional<ImageInfo> ReadImageFileInfo(const std::filesystem::path& path, std::string* error) {
  const auto data = ReadFileBytes(path, error);
  if (!data) return std::nullopt;
  // Collected apart so the path can be put in front; ReadFileBytes has already added it to its own
  // errors.
  std::string reason;
  auto info = ReadImageInfo(*data, &reason);
  if (!info) SetError(error, path.string() + ": " + reason);
  return info;
}

std::optional<Texture> LoadImageFile(const std::filesystem::path& path, std::string* error) {
  const auto data = ReadFileBytes(path, error);
  if (!data) return std::nullopt;
  std::string reason;
  std::optional<Texture> texture = DecodeImage(*data, &reason);
  if (!texture) {
    SetError(error, path.string() + ": " + reason);
    return std::nullopt;
  }
  texture->name(path.stem().string());
  return texture;
}

bool SavePng(const std::filesystem::path& path, const Texture& texture, std::string* error) {
  std::string reason;
  const std::vector<std::uint8_t> png = EncodePng(texture, &reason);
  if (png.empty()) {
    SetError(error, path.string() + ": " + reason);
    return false;
  }
  // Same folder as the target, so the rename stays on one file system and can replace the old file
  // in a single step.
  std::filesystem::path partial = path;
  partial += ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes buffered bytes, so a full disk may show only now; the test below then covers
    // failures to open, write and close together.
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      SetError(error, path.string() + ": cannot write the file");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    SetError(error, path.string() + ": cannot write the file: " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Converts between QImage and JPEG bytes held in memory. The public functions handle the Qt and
 * C++ objects and pass tightly packed rows to two C-style helpers that drive libjpeg. A libjpeg
 * error jumps back into the helper, which cleans up and returns false; the caller then answers an
 * empty string or a null image.
 */
#include "platform/graphics/jpegcodec.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct TErrorManager {
  // Must stay the first member: libjpeg knows only this part, and OnError casts its address back
  // to the whole struct.
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
};

// libjpeg reports errors by calling this; control returns to the setjmp of the caller.
[[noreturn]] void OnError(j_common_ptr info) {
  auto* err = reinterpret_cast<TErrorManager*>(info->err);
  std::longjmp(err->Jump, 1);
}

// Drops warnings and trace messages. Warnings do not stop libjpeg, so a slightly damaged picture
// can still decode.
void Silent(j_common_ptr, int) {}

// The C part of encoding: no C++ objects with destructors live across the setjmp.
bool CompressRows(const unsigned char* rows, int width, int height, int components, int quality,
                  unsigned char** out, unsigned long* outSize) {
  jpeg_compress_struct info;
  TErrorManager err;
  info.err = jpeg_std_error(&err.Base);
  err.Base.error_exit = OnError;
  err.Base.emit_message = Silent;
  // Set before the first libjpeg call, since any of them may end in OnError.
  if (setjmp(err.Jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // The caller passes a null pointer and size zero, so libjpeg allocates the buffer. The final
  // pointer and size are set by jpeg_finish_compress.
  jpeg_mem_dest(&info, out, outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Needs in_color_space already set, and must precede jpeg_set_quality because it resets the
  // quality.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(rows + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// The C part of decoding into an RGB buffer the caller frees with free().
bool DecompressRows(const unsigned char* data, unsigned long size, unsigned char** rows, int* width,
                    int* height) {
  jpeg_decompress_struct info;
  TErrorManager err;
  info.err = jpeg_std_error(&err.Base);
  err.Base.error_exit = OnError;
  err.Base.emit_message = Silent;
  *rows = nullptr;
  if (setjmp(err.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    // The pointer lives in the caller's variable, so its value survives the jump; it is still null
    // if the error came before the allocation.
    std::free(*rows);
    *rows = nullptr;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  // Set between reading the header, which picks a default, and starting. Grey pictures are
  // expanded to three channels; a CMYK one ends in OnError, as libjpeg has no such conversion.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // Pictures above a hundred million pixels are refused rather than allocated.
  if (static_cast<uint64_t>(info.output_width) * info.output_height > 100'000'000ull) longjmp(err.Jump, 1);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  const size_t stride = static_cast<size_t>(info.output_width) * 3;
  *rows = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
  // Jumping by hand shares the cleanup used for libjpeg's own errors.
  if (*rows == nullptr) longjmp(err.Jump, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = *rows + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::string EncodeJpeg(const QImage& image, int quality, bool grayscale) {
  if (image.isNull()) return std::string();
  const QImage src = image.convertToFormat(grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  const int components = grayscale ? 1 : 3;
  std::vector<unsigned char> rows(static_cast<size_t>(src.width()) * static_cast<size_t>(components) *
                                  static_cast<size_t>(src.height()));
  const size_t stride = static_cast<size_t>(src.width()) * static_cast<size_t>(components);
  for (int y = 0; y < src.height(); ++y)
    std::memcpy(rows.data() + stride * static_cast<size_t>(y), src.constScanLine(y), stride);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  std::string result;
  // Quality is forced into range: 0 becomes 1 and 150 becomes 100.
  if (CompressRows(rows.data(), src.width(), src.height(), components, std::clamp(quality, 1, 100), &out,
                   &outSize)) {
    result.assign(reinterpret_cast<const char*>(out), outSize);
  }
  std::free(out);
  return result;
}

QImage DecodeJpeg(const std::string& bytes) {
  if (bytes.size() < 4) return QImage();
  unsigned char* rows = nullptr;
  int w = 0, h = 0;
  if (!DecompressRows(reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<unsigned long>(bytes.size()), &rows, &w, &h)) {
    return QImage();
  }
  QImage image(w, h, QImage::Format_RGB888);
  // The decoded rows have no padding while the image's lines may, hence the copy by line.
  for (int y = 0; y < h; ++y)
    std::memcpy(image.scanLine(y), rows + static_cast<size_t>(w) * 3 * static_cast<size_t>(y),
                static_cast<size_t>(w) * 3);
  std::free(rows);
  return image.convertToFormat(QImage::Format_RGB32);
}

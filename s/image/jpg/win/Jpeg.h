#pragma once

#include <cstdint>
#include <functional>

#include "s/image/EncodedImage.h"
#include "s/image/jpg/IJpeg.h"
#include "s/image/jpg/MarkerSegments.h"
#include "s/thread/Pool.h"

namespace s::image::bmp::win {
class Bitmap;
}

namespace s::image::jpg::win {

// JPEG files through libjpeg. The picture is held in a 32-bit Bitmap (blue,
// green, red and an opaque 255: the program's own pixel layout, so that a
// decoded file's pixels can become a picture without a copy, see
// takeDecoded), rows addressed top to bottom.
//
// Reading takes any file libjpeg decodes: grey, YCbCr/RGB, CMYK and YCCK
// (the four-channel files scaled by their fourth sample). A file cut short
// still gives a picture of its declared size, with the missing part as the
// library fills it; read() then answers true with a problem noted, unless
// the picture is large and its data run out within a sliver of it
// (SLIVER_PROBLEM, see ImageLimits.h: refused, nothing kept). A file
// the library cannot decode at all leaves the picture empty.
// Writing produces a baseline JFIF file at the set quality, followed by the
// EXIF and ICC profile segments taken from the source file.
class Jpeg final : public thread::PooledObject<Jpeg, SinglePictureImage<IJpeg>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_image_jpg_win_Jpeg";
  static constexpr std::int32_t DEFAULT_QUALITY = 75;

  Jpeg();
  ~Jpeg() override;
  Jpeg(const Jpeg&) = delete;
  Jpeg& operator=(const Jpeg&) = delete;

  // Empty picture, quality 75, no segments, no problem.
  void clear() override;

  // IImage
  std::int32_t getWidth() const override;
  std::int32_t getHeight() const override;

  // IEncodedImage
  const char16_t* getExtension() const override { return u".jpg"; }
  image::win::BufferedImage* decodeImage(std::int32_t index, IBufferedImage* target) override;
  image::win::BufferedImageSet* decode(std::int32_t index) override;
  // Hands the store over to the picture: no copy of the decoded pixels is
  // made, and the object holds no picture afterwards.
  image::win::BufferedImageSet* takeDecoded(std::int32_t index) override;
  bool write(io::IOutputStream& stream) override;
  bool read(io::IInputStream& stream) override;
  IEncodedImage* encodeLike(IBufferedImage* image) override;

  // IJpeg
  bool allocate(std::int32_t width, std::int32_t height) override;
  bool setImage(IBufferedImage* image, std::int32_t quality, std::int32_t bgRed,
                std::int32_t bgGreen, std::int32_t bgBlue) override;
  std::int32_t getQuality() const override { return quality_; }
  const MarkerSegments& getSegments() const override { return segments_; }
  MarkerSegments& getSegments() override { return segments_; }

  // Row y of the pixel store (0 = top), four bytes per pixel (the fourth
  // 255).
  std::uint8_t* getRow(std::int32_t y);

  // Writes what encodeLike(image) and then write() would, byte for byte,
  // but compresses the picture's own rows: no store is filled, so a variant
  // costs no second copy of its picture. Opaque pictures only (a JPEG file
  // decodes to one); false for a picture with alpha, or when the library
  // fails or the stream refuses the bytes. `quality` (0 to 100) is the
  // library's quality setting.
  bool writeLike(IBufferedImage* image, io::IOutputStream& stream,
                 std::int32_t quality = DEFAULT_QUALITY) const;

  // Supplies the rows of a picture being written, a strip at a time: fills
  // rows y to y + count - 1 into rows[0] to rows[count - 1], four bytes per
  // pixel (blue, green, red, and a fourth byte that is not read).
  using RowFiller =
      std::function<void(std::int32_t y, std::int32_t count, std::uint8_t* const* rows)>;
  // Rows the filler is asked for at a time (fewer for the last strip).
  static constexpr std::int32_t STRIP_ROWS = 16;

  // Writes what writeLike would for an opaque width x height picture whose
  // rows `fill` supplies, byte for byte, without the picture ever being
  // held whole: the rows pass through one strip of STRIP_ROWS rows. False
  // for an empty size, or when the library fails or the stream refuses the
  // bytes.
  bool writeRows(std::int32_t width, std::int32_t height, const RowFiller& fill,
                 io::IOutputStream& stream, std::int32_t quality = DEFAULT_QUALITY) const;

 private:
  // Copies the saved APP1 and APP2 segments of a file being read.
  void keepSegments(const void* decompressInfo);
  // Writes the kept segments after the JFIF header.
  void writeSegments(void* compressInfo) const;
  // Compresses at `quality` with the kept segments: the rows `fill`
  // supplies when it is not null, else `picture`'s when it is not null,
  // else the store's.
  bool compress(io::IOutputStream& stream, image::win::BufferedImage* picture,
                const RowFiller* fill, std::int32_t width, std::int32_t height,
                std::int32_t quality) const;

  std::int32_t quality_ = DEFAULT_QUALITY;
  bmp::win::Bitmap* store_ = nullptr;
  MarkerSegments segments_;
};

}  // namespace s::image::jpg::win

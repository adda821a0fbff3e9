#pragma once
// JPEG files through libjpeg.

#include <QImage>
#include <string>

// Encodes the image as a baseline JPEG of the given quality (1..100); grayscale writes one
// channel. Empty on failure.
std::string EncodeJpeg(const QImage& image, int quality, bool grayscale);
// Decodes a JPEG file; a null image when the data are not one.
QImage DecodeJpeg(const std::string& bytes);

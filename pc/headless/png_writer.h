// Pictures of the screen as PNG files, through the colour table as the
// window shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc {

// RGB triples, row by row, of the 320 x 200 picture.
std::vector<uint8_t> pictureRgb(const VideoMemory& video, const Dac& dac);

// Write any RGB image (width x height triples, row by row).
bool writeRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

// Write the picture; with monitorShape it is scaled to 640 x 480 (each
// pixel twice as wide and 2.4 times as tall, as a 4:3 monitor showed it).
bool writePng(const std::string& path, const VideoMemory& video, const Dac& dac, bool monitorShape = false);

// Read an 8-bit RGB or RGBA PNG as RGB triples. False if it can't be read.
bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace pc

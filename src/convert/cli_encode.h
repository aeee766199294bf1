// File images of indexed frames: a PNG of the first frame (libpng) and a GIF
// of all of them (giflib), built in memory so that the file is written in one
// safe replace.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/cli_frames.h"

// 11 ticks of the 18.2 Hz timer: each FLASH phase shows for 0.60 s.
constexpr int kFlashPhaseCentiseconds = 60;

// An indexed PNG of frames[0] at the smallest bit depth its colours allow.
bool EncodePng(const IndexedFrames& frames, std::vector<uint8_t>& out);
// Gives back the memory the PNG encoder keeps from image to image on the
// calling thread (another thread's goes when that thread ends).
void ReleasePngBlocks();
// A GIF of the frames: a still for one frame; for more, an endless loop with
// kFlashPhaseCentiseconds per frame.
bool EncodeGif(const IndexedFrames& frames, std::vector<uint8_t>& out);

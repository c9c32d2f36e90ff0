// Traces the opaque area of an image into one clean outline polygon: the largest opaque piece,
// holes filled, sub-pixel edges from the alpha ramp, simplified within a pixel tolerance,
// counter-clockwise and free of self-crossings.
#pragma once

#include "platform/geometry/PolygonOps.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng
{

struct TraceOptions
{
    int alphaThreshold = 128;       // a pixel with at least this alpha is opaque
    double tolerance = 1.0;         // pixels the simplified outline may stray from the traced edge
    double minPointSpacing = 1.3;   // pixels between consecutive outline points
    double minPieceShare = 0.02;    // another piece this large (share of the largest) is a real part
    int maxClosingRadius = 4;       // pixels a gap may be bridged to join real parts into one
    double maxClosingGrowth = 0.03; // the bridged shape may grow by this share of its area, no more
    double maxAreaError = 0.005;    // the simplified area may differ this much from the traced one
    double minArea = 64;            // square pixels; smaller shapes are rejected
    double minWidth = 3;            // pixels; thinner shapes (lines) are rejected
};

struct TraceResult
{
    bool ok = false;
    std::string error; // why the image was rejected

    // Pixel coordinates with y up: x = 0 at the left edge, y = 0 at the bottom edge of the image.
    PolygonD outline;
    // One byte per pixel (row 0 at the top): 1 inside the traced shape, holes included.
    std::vector<uint8_t> region;

    int pieces = 0;          // opaque pieces (8-connected) in the image
    int droppedPieces = 0;   // small pieces left out of the outline
    int droppedPixels = 0;   // opaque pixels in those pieces
    int closingRadius = 0;   // gap bridged to join the parts, 0 when none was needed
    int regionPixels = 0;    // pixels inside the traced shape
    int contourPoints = 0;   // points before simplification
    double contourArea = 0;  // area of the unsimplified contour
    double area = 0;         // area of the final outline
    double maxDeviation = 0; // farthest traced edge point from the final outline, in pixels
};

TraceResult TraceOutline(const Image& image, const TraceOptions& options = {});

} // namespace eng

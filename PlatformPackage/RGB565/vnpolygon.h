/*
 * Graphics engine: the polygon rasteriser and the polygon fill loop (source
 * vnpolygon.cpp). Inner module of the engine: no stack check, GUI thread
 * only.
 */
#ifndef VNPOLYGON_H
#define VNPOLYGON_H

#include <stdint.h>

#include "vnpixdrv.h"

/* Fills the polygon of the edge list (1/16 pixel, the area's top-left at
   (x, y) x 16) over width x height pixels at (x, y): each row's coverage is
   handed to the Alpha8 copy worker as its source. Error 16 when the row
   buffer cannot be allocated (nothing is drawn). */
void VnEmulateFillPolygon(VnSurfaceMemory* aDst, const int32_t* aEdges, int32_t aX, int32_t aY,
                          int32_t aWidth, int32_t aHeight, int32_t aAntialiased,
                          int32_t aNonZeroWinding, const VnGradient* aGradient,
                          int32_t aGradientX, int32_t aGradientY, VnCopyRowProc aWorker);

/*******************************************************************************
 * Polygon rasteriser
 *
 * Edge list: sub-paths, each a count n > 0 and n + 1 points (x, y pairs in
 * 1/16 pixel); a count <= 0 ends the list. Work buffers (zero before the
 * first row, left zero by every row): 32 x width bytes for the anti-aliased
 * non-zero rule, 8 x width for the plain non-zero rule, 4 x width for the
 * anti-aliased even-odd rule, width for the plain even-odd rule.
 ******************************************************************************/

/* Rasterises one row of width pixels whose first pixel is at x and whose top
   is at y (1/16 pixel) into the coverage row; returns the number of pixels
   from the first to the last covered one (0 for none) and, when asked, the
   first covered pixel. Pixels outside that span are not written. */
typedef int32_t (*VnRasterRowProc)(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                                   int32_t aY, const int32_t* aEdges, int32_t* aFirst);

int32_t RasterPolygonRow_AA_NZW(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                                int32_t aY, const int32_t* aEdges, int32_t* aFirst);
int32_t RasterPolygonRow_NZW(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                             int32_t aY, const int32_t* aEdges, int32_t* aFirst);
int32_t RasterPolygonRow_AA_EO(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                               int32_t aY, const int32_t* aEdges, int32_t* aFirst);
int32_t RasterPolygonRow_EO(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                            int32_t aY, const int32_t* aEdges, int32_t* aFirst);

/* Renders height rows of the polygon into the Alpha8 memory (plane 1 and its
   y pitch): row i, sampled at y16 + 16 x i from x16 on, into the memory row
   (x, y + i). Error 15 when the work buffer cannot be allocated. */
void VnRasterAlpha8Polygon(const VnSurfaceMemory* aMemory, const int32_t* aEdges, int32_t aX,
                           int32_t aY, int32_t aWidth, int32_t aHeight, int32_t aX16,
                           int32_t aY16, int32_t aNonZeroWinding, int32_t aAntialiased);

#endif /* VNPOLYGON_H */

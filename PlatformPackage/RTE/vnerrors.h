/*
 * Runtime environment: the error codes of the runtime and of the graphics
 * engine, one constant each. This is the one table of every code and its
 * meaning: first the runtime's, then the engine's by module, each group in
 * the order of its numbers. A code is reported with VnError and its
 * siblings (vnrte.h), most of the memory codes after the emergency reclaim
 * was asked with the same code.
 */
#ifndef VNERRORS_H
#define VNERRORS_H

#include <stdint.h>

/* Memory: no block for ... (then a panic, except where noted). */
constexpr int32_t kErrorNoTimerMemory = 1;            /* a timer record                     */
constexpr int32_t kErrorNoStringCacheMemory = 2;      /* a string-constant cache node       */
constexpr int32_t kErrorNoStringMemory = 3;           /* a string (no panic: the empty one) */
constexpr int32_t kErrorNoSignalMemory = 4;           /* a signal record                    */
constexpr int32_t kErrorNoObjObserverMemory = 5;      /* an object-observer record          */
constexpr int32_t kErrorNoRefObserverMemory = 6;      /* a reference-observer record        */
constexpr int32_t kErrorNoObserverMemory = 7;         /* a global-observer record           */
constexpr int32_t kErrorNoRegistryMemory = 8;         /* a resource-registry entry          */
constexpr int32_t kErrorNoDecoderMemory = 9;          /* the decompression buffer           */
constexpr int32_t kErrorNoObjectMemory = 10;          /* an object                          */
constexpr int32_t kErrorNoVariantMemory = 11;         /* a variant block                    */
constexpr int32_t kErrorNoLockMemory = 12;            /* a lock entry                       */
constexpr int32_t kErrorNoProfilerMemory = 13;        /* a profiler entry                   */
constexpr int32_t kErrorNoAutoObjectMemory = 14;      /* an auto-object entry               */
constexpr int32_t kErrorNoInvocationsMemory = 52;     /* the invocation ring (no panic)     */
constexpr int32_t kErrorNoPayloadMemory = 53;         /* a wrapped payload's copy (no panic) */

/* Misuse (then a panic, except where noted). */
constexpr int32_t kErrorSecondFlashReader = 271;      /* a reader for another flash area    */
constexpr int32_t kErrorUnknownTimer = 301;           /* destroying a timer not in the list */
constexpr int32_t kErrorStringIndex = 302;            /* a character index outside a string */
constexpr int32_t kErrorSignalDepth = 308;            /* a self-post chain too deep (no panic) */
constexpr int32_t kErrorNullClass = 309;              /* an object of a null class          */
constexpr int32_t kErrorNullClassInCast = 310;        /* a cast to a null class             */
constexpr int32_t kErrorNotLocked = 311;              /* unlocking an unlocked object       */
constexpr int32_t kErrorNoMethodTableMagic = 312;     /* a method table without its magic   */
constexpr int32_t kErrorAutoObjectInCreation = 313;   /* an auto object during its creation */
constexpr int32_t kErrorCollectorReentered = 316;     /* a collection within one (no panic) */

/* The heap (none panics; a refused free changes nothing). */
constexpr int32_t kErrorNoHeapPool = 322;             /* an allocation with no pool         */
constexpr int32_t kErrorUnalignedFree = 323;          /* freeing an unaligned address       */
constexpr int32_t kErrorFreeOfFreeBlock = 324;        /* freeing a block that is not used   */
constexpr int32_t kErrorFreeBlockSize = 325;          /* the freed block's size is damaged  */
constexpr int32_t kErrorFreeAbovePrevFree = 326;      /* the block above says this one is free */
constexpr int32_t kErrorFreeBelowPosition = 327;      /* the free block below is misplaced  */
constexpr int32_t kErrorFreeBelowHeader = 328;        /* the free block below is damaged    */
constexpr int32_t kErrorFreeWalkOutside = 329;        /* the walk to the next free block leaves the pool */
constexpr int32_t kErrorFreeWalkPrevFree = 330;       /* a block after a used one says PREV_FREE */
constexpr int32_t kErrorFreeListPosition = 331;       /* the previous free block is misplaced */
constexpr int32_t kErrorFreeListHeader = 332;         /* the previous free block is damaged */
constexpr int32_t kErrorFreeListEnds = 333;           /* no last free block but a first one */
constexpr int32_t kErrorPoolTooSmall = 334;           /* a pool below the minimum area      */
constexpr int32_t kErrorHeapDamaged = 335;            /* a pool failed verification         */

/* The stack. */
constexpr int32_t kErrorStackCheck = 395;             /* the stack check failed (panic)     */

/* The invocation queue: counted by the writers, reported by the reader. */
constexpr int32_t kErrorInvokeOverwrite = 441;        /* a record over unconsumed words     */
constexpr int32_t kErrorInvokeCopyOverwrite = 442;    /* the same for a copied record       */
constexpr int32_t kErrorInvokeNoQueue = 443;          /* VnInvoke without a queue           */
constexpr int32_t kErrorInvokeCopyNoQueue = 444;      /* VnInvokeCopy without a queue       */
constexpr int32_t kErrorInvokeBlockTooLarge = 445;    /* a block that can never fit the ring */

/*******************************************************************************
 * The graphics engine (reported, no panic, except where noted)
 ******************************************************************************/

/* Start and viewports (vnapi.cpp). */
constexpr int32_t kErrorNoViewportMemory = 26;        /* no block for a viewport            */
constexpr int32_t kErrorStartGfx = 101;               /* start: the display adaptation failed */
constexpr int32_t kErrorStartCore = 105;              /* start: the core failed             */
constexpr int32_t kErrorStartBitmaps = 106;           /* start: the bitmap reader failed    */
constexpr int32_t kErrorStartFonts = 107;             /* start: the font reader failed      */
constexpr int32_t kErrorStartBidi = 108;              /* start: bidirectional text failed   */
constexpr int32_t kErrorStartAttrText = 109;          /* start: attributed text failed      */
constexpr int32_t kErrorStartTasks = 110;             /* start: the tasks failed            */
constexpr int32_t kErrorEmptyViewport = 149;          /* a viewport of empty size or extent */
constexpr int32_t kErrorViewportRefused = 150;        /* the display refused the viewport   */
constexpr int32_t kErrorBeginUpdate = 151;            /* null viewport or an update in progress */
constexpr int32_t kErrorBeginUpdateArea = 152;        /* the same for an update of an area  */
constexpr int32_t kErrorEndUpdate = 153;              /* ending an update that was not begun */
constexpr int32_t kErrorNoBackBuffer = 154;           /* the display gave no frame buffer   */
constexpr int32_t kErrorAreaRefused = 155;            /* the display refused the update area */
constexpr int32_t kErrorNoTaskTracing = 190;          /* task tracing is not in this build  */

/* Surfaces, issues and tasks (vnsurface.cpp, vnglyphcache.cpp, vnissue.cpp,
   vnvideo.cpp, vntask.cpp). */
constexpr int32_t kErrorNoWrappedSurfaceMemory = 36;  /* no block for a wrapped surface's record */
constexpr int32_t kErrorNoSurfaceMemory = 37;         /* no block for a surface             */
constexpr int32_t kErrorNoConstSurfaceMemory = 38;    /* no block for a surface in place    */
constexpr int32_t kErrorNoGlyphMemory = 39;           /* no block for a cached glyph        */
constexpr int32_t kErrorNoIssueMemory = 40;           /* no block for an issue              */
constexpr int32_t kErrorNoVideoMemory = 41;           /* no block of pixel-store memory     */
constexpr int32_t kErrorWrapNative = 403;             /* no wrapped native surface          */
constexpr int32_t kErrorWrapAlpha8 = 404;             /* no wrapped Alpha8 surface          */
constexpr int32_t kErrorWrapIndex8 = 405;             /* no wrapped Index8 surface          */
constexpr int32_t kErrorWrapRGB565 = 406;             /* no wrapped RGB565 surface          */
constexpr int32_t kErrorFilterScratch = 420;          /* filter: no scratch surface for the blur */
constexpr int32_t kErrorFilterMaskIntermediate = 421; /* filter: no intermediate surface (mask or tint first) */
constexpr int32_t kErrorFilterMaskRow = 422;          /* filter: no scratch row (mask or tint first) */
constexpr int32_t kErrorFilterBlurIntermediate = 423; /* filter: no intermediate surface (blur first) */
constexpr int32_t kErrorFilterBlurRow = 424;          /* filter: no scratch row (blur first) */

/* Polygons (vnpolygon.cpp). */
constexpr int32_t kErrorNoPolygonWorkMemory = 15;     /* no work area for an Alpha8 polygon */
constexpr int32_t kErrorNoPolygonRowMemory = 16;      /* no work area and coverage row for a polygon copy */

/* Bitmaps (vnbitmap.cpp). */
constexpr int32_t kErrorNoBitmapLockMemory = 24;      /* no block for a bitmap lock         */
constexpr int32_t kErrorNoBitmapMemory = 34;          /* no block for a bitmap              */
constexpr int32_t kErrorSurfaceNative = 111;          /* no native surface for a frame      */
constexpr int32_t kErrorSurfaceAlpha8 = 112;          /* no Alpha8 surface for a frame      */
constexpr int32_t kErrorSurfaceIndex8 = 113;          /* no Index8 surface for a frame      */
constexpr int32_t kErrorSurfaceRGB565 = 114;          /* no RGB565 surface for a frame      */
constexpr int32_t kErrorConstNative = 119;            /* no native surface in place         */
constexpr int32_t kErrorConstAlpha8 = 120;            /* no Alpha8 surface in place         */
constexpr int32_t kErrorConstIndex8 = 121;            /* no Index8 surface in place         */
constexpr int32_t kErrorConstRGB565 = 122;            /* no RGB565 surface in place         */
constexpr int32_t kErrorFrameBufferFormat = 123;      /* a bitmap of the frame-buffer format */
constexpr int32_t kErrorNoResource = 132;             /* a null bitmap resource             */
constexpr int32_t kErrorMetrics = 133;                /* the resource's metrics are refused */
constexpr int32_t kErrorFrameMetrics = 134;           /* a frame's metrics are refused      */
constexpr int32_t kErrorFrameLoad = 135;              /* a frame failed to load             */
constexpr int32_t kErrorLoadLock = 136;               /* a surface to load cannot be locked */
constexpr int32_t kErrorLockSurface = 137;            /* the surface refuses a bitmap lock  */
constexpr int32_t kErrorPaletteLock = 138;            /* a palette's surface cannot be locked */
constexpr int32_t kErrorClutLoad = 142;               /* a colour table failed to load      */
constexpr int32_t kErrorLockFrame = 143;              /* locking a frame that cannot be mapped */
constexpr int32_t kErrorNotIndex8 = 144;              /* a palette of a null or non-Index8 bitmap */
constexpr int32_t kErrorPaletteRange = 145;           /* null colours or a range outside 0..255 */
constexpr int32_t kErrorFrameSize = 179;              /* a frame size of 0, negative or too large */
constexpr int32_t kErrorPaletteOfResource = 317;      /* a palette of a resource bitmap     */
constexpr int32_t kErrorNoSurfaceSlot = 318;          /* no free surface slot for a frame   */
constexpr int32_t kErrorPaletteMapping = 319;         /* a palette's frame cannot be mapped */
constexpr int32_t kErrorCreateMapping = 320;          /* a created bitmap's frame cannot be mapped */
constexpr int32_t kErrorLoadMapping = 321;            /* a loaded bitmap's frame cannot be mapped */
constexpr int32_t kErrorNoWrappedSurface = 401;       /* no wrapped surface for a bitmap    */

/* The bitmap resource reader (vnbmpres.cpp). */
constexpr int32_t kErrorDriverVariant = 232;          /* the pixel driver of another build (panic) */
constexpr int32_t kErrorBitmapMagic = 233;            /* not a bitmap resource              */
constexpr int32_t kErrorBitmapFormat = 234;           /* a pixel format without a size      */
constexpr int32_t kErrorBitmapOtherBuild = 235;       /* a bitmap resource of another build */
constexpr int32_t kErrorBitmapNativeMark = 236;       /* native pixels without their mark   */
constexpr int32_t kErrorBitmapClutMark = 237;         /* a colour table without its mark    */
constexpr int32_t kErrorBitmapRGB565Mark = 238;       /* RGB565 pixels without their mark   */
/* Damaged tables, against the sizes the converter recorded (the resource is
   refused, not fatal). */
constexpr int32_t kErrorBitmapFrameTable = 228;       /* more frames than the frame table holds */
constexpr int32_t kErrorBitmapFrameData = 229;        /* a frame's data outside the pixel data */
constexpr int32_t kErrorBitmapMappingTable = 230;     /* a mapping table without its end mark */
constexpr int32_t kErrorBitmapColorTable = 231;       /* more colours than the colour table holds */

/* Drawing operations (vndraw.cpp): invalid destination, destination of a
   resource bitmap, invalid source and no issue, per operation. */
constexpr int32_t kErrorFillNoIssue = 124;
constexpr int32_t kErrorCopyNoIssue = 127;
constexpr int32_t kErrorTileNoIssue = 128;
constexpr int32_t kErrorWarpNoIssue = 129;
constexpr int32_t kErrorLineNoIssue = 130;
constexpr int32_t kErrorFillDestination = 156;
constexpr int32_t kErrorLineDestination = 159;
constexpr int32_t kErrorCopyDestination = 160;
constexpr int32_t kErrorTileDestination = 161;
constexpr int32_t kErrorWarpDestination = 162;
constexpr int32_t kErrorCopySource = 163;
constexpr int32_t kErrorTileSource = 164;
constexpr int32_t kErrorWarpSource = 165;
constexpr int32_t kErrorWarpNegativeWeight = 166;     /* a warp corner of negative weight   */
constexpr int32_t kErrorWarpTooLarge = 189;           /* warp corners more than 4096 pixels apart */
constexpr int32_t kErrorWarpZeroWeight = 272;         /* a zero weight among different ones */
constexpr int32_t kErrorFillResourceDestination = 341;
constexpr int32_t kErrorCopyResourceDestination = 344;
constexpr int32_t kErrorTileResourceDestination = 345;
constexpr int32_t kErrorWarpResourceDestination = 346;
constexpr int32_t kErrorLineResourceDestination = 347;
constexpr int32_t kErrorFilterResourceDestination = 349;
constexpr int32_t kErrorFilterDestination = 410;
constexpr int32_t kErrorFilterSource = 411;           /* also a source of more than one frame */
constexpr int32_t kErrorFilterMask = 412;             /* a mask that is no one-frame Alpha8 bitmap */
constexpr int32_t kErrorFilterNoIssue = 413;

/* Paths (vnpath.cpp, vnpath_draw.cpp). */
constexpr int32_t kErrorNoPathMemory = 27;            /* no block for a path                */
constexpr int32_t kErrorNoSubPathMemory = 28;         /* no block for a sub-path            */
constexpr int32_t kErrorNoPathMatrixMemory = 29;      /* no block for a matrix stack entry  */
constexpr int32_t kErrorNoFillEdgeMemory = 30;        /* no edge buffer for a filled path bitmap */
constexpr int32_t kErrorNoStrokeEdgeMemory = 31;      /* no edge buffer for a stroked path bitmap */
constexpr int32_t kErrorFillPathNoIssue = 125;
constexpr int32_t kErrorStrokePathNoIssue = 126;
constexpr int32_t kErrorPathBitmapLock = 139;         /* a path bitmap cannot be locked     */
constexpr int32_t kErrorFillPathDestination = 157;
constexpr int32_t kErrorStrokePathDestination = 158;
constexpr int32_t kErrorFillPathNoRoom = 187;         /* no room in the issue for an edge   */
constexpr int32_t kErrorStrokePathNoRoom = 188;
constexpr int32_t kErrorFillPathResourceDestination = 342;
constexpr int32_t kErrorStrokePathResourceDestination = 343;
constexpr int32_t kErrorBlurFillSurface = 451;        /* no temporary surface for a blurred fill */
constexpr int32_t kErrorBlurStrokeSurface = 452;      /* no temporary surface for a blurred stroke */
constexpr int32_t kErrorBlurResultLock = 453;         /* no lock of a blurred bitmap        */
constexpr int32_t kErrorBlurTransposed = 454;         /* no transposed scratch surface      */

/* Rounded rectangles (vnrounded.cpp). */
constexpr int32_t kErrorNoRoundedCacheMemory = 55;    /* no block for a cache entry         */

/* Fonts and text (vntext.cpp, vnfontres.cpp, vnflowtext.cpp). */
constexpr int32_t kErrorNoFontMemory = 25;            /* no block for a font                */
constexpr int32_t kErrorTextNoIssue = 131;
constexpr int32_t kErrorFontRefused = 146;            /* a null font resource, or one the reader refuses */
constexpr int32_t kErrorNoFontMetrics = 147;          /* a font without metrics             */
constexpr int32_t kErrorGlyphTooLarge = 148;          /* a glyph too large for the cache    */
constexpr int32_t kErrorTextDestination = 167;
constexpr int32_t kErrorDrawNoFont = 168;             /* VnDrawText without a font          */
constexpr int32_t kErrorExtentNoFont = 169;           /* a text extent without a font       */
constexpr int32_t kErrorAdvanceNoFont = 170;          /* a text advance without a font      */
constexpr int32_t kErrorColumnNoFont = 171;           /* a text column without a font       */
constexpr int32_t kErrorPositionNoFont = 172;         /* a text position without a font     */
constexpr int32_t kErrorGlyphMetricsArgs = 173;       /* glyph metrics of a null font or record */
constexpr int32_t kErrorKerningNoFont = 175;          /* kerning without a font             */
constexpr int32_t kErrorNoGlyph = 180;                /* no glyph metrics, or a character the shaper cannot consume */
constexpr int32_t kErrorGlyphFailed = 181;            /* no glyph even after a flush        */
constexpr int32_t kErrorGlyphRender = 184;            /* a glyph failed to render           */
constexpr int32_t kErrorGlyphCacheLock = 185;         /* the glyph-cache lock failed        */
constexpr int32_t kErrorFlowTextNoFont = 201;         /* a flow-text advance without a font */
constexpr int32_t kErrorNotAFont = 207;               /* not a font resource                */
/* Damaged tables, against the sizes the converter recorded (the font is
   refused, not fatal). */
constexpr int32_t kErrorFontGlyphTable = 208;         /* a glyph or searched count that no glyph table fits */
constexpr int32_t kErrorFontGlyphBits = 209;          /* a glyph's bits outside the pixel words */
constexpr int32_t kErrorFontKerning = 210;            /* more kerning pairs than the kerning tables hold */
constexpr int32_t kErrorFontMetrics = 211;            /* an ascent, descent or leading beyond 16 bits */
constexpr int32_t kErrorFontEncoding = 212;           /* a pixel encoding other than 2, 4 and 16 */
constexpr int32_t kErrorFontGlyphOrder = 213;         /* searched glyph codes out of ascending order */
constexpr int32_t kErrorTextResourceDestination = 348;

/* Bidirectional text (vnbidi.cpp). */
constexpr int32_t kErrorNoBidiContextMemory = 17;     /* no block for a bidi context        */
constexpr int32_t kErrorNoBidiWorkMemory = 18;        /* no work block for reordering       */

/* Attributed text (vnattrtext*.cpp). */
constexpr int32_t kErrorNoAttrSetMemory = 19;         /* no block for an attribute set      */
constexpr int32_t kErrorNoAttrResultMemory = 20;      /* no block for an attributed string  */
constexpr int32_t kErrorNoAttrBufferMemory = 21;      /* no block for the layout buffer     */
constexpr int32_t kErrorNoAttrBufferGrowth = 22;      /* a layout list cannot grow          */
constexpr int32_t kErrorNoAttrWorkMemory = 23;        /* no work block for a layout         */

#endif /* VNERRORS_H */

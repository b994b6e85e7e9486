/*
 * Unit Waveform: the waveform-generator demo. Two channels, each with a wave
 * shape (sine, square, ramp or white noise), a frequency and an amplitude
 * set on a channel panel; a graph shows the sum of both channels as a curve
 * of 81 points. The channel panels and an information panel lie in a column
 * on the right that the user slides vertically. While the automatic
 * demonstration runs, an effect sweeps the first channel's frequency back
 * and forth.
 */
#ifndef GENERATED_WAVEFORM_H
#define GENERATED_WAVEFORM_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Graphics.h"
#include "Resources.h"
#include "Views.h"
#include "WidgetSet.h"

struct WaveformChannelPanel;
struct WaveformInfoPanel;
struct WaveformWaveform;

/* Bitmaps of the unit: compressed Alpha8 resources drawn as SVG in
   art/Waveform, tinted by the views that show them. */
/* 160 x 30: transparent at the top, opaque at the bottom. */
extern const VnVariantTable WaveformFader;
/* 30 x 30: a nine-part rounded panel outline. */
extern const VnVariantTable WaveformPanelBorder;
/* 24 x 24, 5 frames: 0 sine, 1 square, 2 ramp, 3 white noise, 4 triangle
   (no control shows it). */
extern const VnVariantTable WaveformWaveformIcons;

/* The theme colour of the demo: red 0xB2, green 0xD3, blue 0x39, opaque. */
extern const VnColor WaveformThemeColor;

/* The wave shapes of a channel (WaveType); 4 is not used and, like any
   other value, draws white noise. */
enum : int32_t {
  WaveformWaveSine = 1,
  WaveformWaveSquare = 2,
  WaveformWaveRamp = 3,
  WaveformWaveNoise = 5
};

/*------------------------------------------------------------------------------
 * Channel panel
 *----------------------------------------------------------------------------*/

/* One channel's controls, 160 x 242: a bordered panel with a title, a
   frequency slider (10 to 200), an amplitude slider (0 to 50), their labels
   and four radio buttons for the wave shape. Every change posts OnChange
   with the panel as sender. */
struct WaveformChannelPanel {
  CoreGroup _Super;
  ViewsFrame PanelFrame;
  ViewsText Title;
  WidgetSetHorizontalSlider FrequencySlider;  /* outlet: Frequency          */
  WidgetSetHorizontalSlider AmplitudeSlider;  /* outlet: Amplitude          */
  ViewsText FrequencyLabel;
  ViewsText AmplitudeLabel;
  WidgetSetRadioButton SineButton;            /* selected at first          */
  WidgetSetRadioButton SquareButton;
  WidgetSetRadioButton RampButton;
  WidgetSetRadioButton NoiseButton;
  WidgetSetRadioButtonConfig RadioConfig;     /* shared by the four buttons */
  VnSlot OnChange;                            /* null                       */
  VnString Caption;                           /* "Channel"                  */
  int32_t Frequency;                          /* 100 (Hz)                   */
  int32_t Amplitude;                          /* 10 (mV)                    */
  int32_t WaveType;                           /* WaveformWave..., 1         */
};

VN_DECLARE_CLASS(WaveformChannelPanel, CoreGroup);

/* The two properties the sliders write through their outlets: the setters
   only store. */
int32_t WaveformChannelPanel_OnGetFrequency(WaveformChannelPanel* _this);
void WaveformChannelPanel_OnSetFrequency(WaveformChannelPanel* _this, int32_t aValue);
int32_t WaveformChannelPanel_OnGetAmplitude(WaveformChannelPanel* _this);
void WaveformChannelPanel_OnSetAmplitude(WaveformChannelPanel* _this, int32_t aValue);

/* Slot methods. OnSlider (either slider's OnChange) posts OnChange with the
   panel as sender. OnSinus, OnSquare, OnRamp and OnNoise (the radio
   buttons' OnSelect) set WaveType to 1, 2, 3 or 5, select their own button
   and deselect the other three, then post OnChange. */
void WaveformChannelPanel_OnSlider(WaveformChannelPanel* _this, XObject* aSender);
void WaveformChannelPanel_OnSinus(WaveformChannelPanel* _this, XObject* aSender);
void WaveformChannelPanel_OnSquare(WaveformChannelPanel* _this, XObject* aSender);
void WaveformChannelPanel_OnRamp(WaveformChannelPanel* _this, XObject* aSender);
void WaveformChannelPanel_OnNoise(WaveformChannelPanel* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Information panel
 *----------------------------------------------------------------------------*/

/* 160 x 272: a bordered panel with the title "Info" and three lines of
   wrapped text about the demo. */
struct WaveformInfoPanel {
  CoreGroup _Super;
  ViewsFrame PanelFrame;
  ViewsText InfoText;
  ViewsText Title;
};

VN_DECLARE_CLASS(WaveformInfoPanel, CoreGroup);

/*------------------------------------------------------------------------------
 * The screen
 *----------------------------------------------------------------------------*/

/* The demo, 480 x 272: the graph with three grid lines, the summed curve
   and the two channel texts on the left; the column of the two channel
   panels and the information panel on the right, scrolled vertically by a
   slide handler in steps of 242 pixels under a fader. The group has no
   focus. */
struct WaveformWaveform {
  CoreGroup _Super;
  ViewsRectangle Background;       /* opaque black                            */
  ViewsFrame GraphFrame;
  CoreSlideTouchHandler SlideHandler;
  CoreOutline Outline;             /* formation 1, driven by SlideHandler     */
  WaveformChannelPanel Channel1;   /* 100 Hz, 14 mV, sine                     */
  WaveformChannelPanel Channel2;   /* 71 Hz, 15 mV, square                    */
  WaveformInfoPanel InfoPanel;
  ViewsImage FaderImage;
  ViewsLine GridLine1;             /* the zero line                           */
  ViewsLine GridLine2;
  ViewsLine GridLine3;
  ViewsStrokePath Curve;           /* shows Path                              */
  ViewsText Ch1Text;
  ViewsText Ch2Text;
  ViewsText Title;
  CoreTimer NoiseTimer;            /* 250 ms while a channel shows noise      */
  EffectsInt32Effect SweepEffect;  /* Channel1's Frequency 60 -> 140 -> 60 in 12 s */
  GraphicsPath Path;               /* one sub-path of 82 edges                */
};

VN_DECLARE_CLASS(WaveformWaveform, CoreGroup);

/* Rebuilds Path: 81 points of the sum of both channels' waves over the
   Curve view's width, t from 0 in steps of 0.05. */
void WaveformWaveform_CalculatePath(WaveformWaveform* _this);

/* Slot methods. SettingsChanged (the panels' OnChange): the path, the two
   channel texts and the noise timer (enabled while a channel's WaveType is
   5). TimerSlot (the noise timer): the path only. AnimateFrequency (the
   sweep effect's OnAnimate): notifies the observers of Channel1's
   Frequency, so that its slider follows, and posts SettingsChanged. */
void WaveformWaveform_SettingsChanged(WaveformWaveform* _this, XObject* aSender);
void WaveformWaveform_TimerSlot(WaveformWaveform* _this, XObject* aSender);
void WaveformWaveform_AnimateFrequency(WaveformWaveform* _this, XObject* aSender);

#endif

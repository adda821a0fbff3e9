// Plotted spectra made from array values.

#include "core/undef.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

// Each case follows the same path: build the concrete spectrum, let GetXYData fill as many lists
// as that kind plots, and hand them to ChangeGraphics, whose result decides whether the spectrum
// is kept. The caller owns what is returned and must expect nullptr for an unlisted type, for
// refused data and for any exception on the way.
std::unique_ptr<TSpectrum> TSingleEntry::CreateSpectrum(TSpectrumType SType) {
  try {
    TFloatListar X(0), Y(0), H(0);
    std::unique_ptr<TSpectrum> result;
    bool filled = false;
    // A value of another shape leaves the lists empty; the spectrum then decides.
    switch (SType) {
      case stSpline: {
        auto s = std::make_unique<TSplineSpectrum>(UndefReal);
        GetXYData({&X, &Y});
        filled = s->ChangeGraphics(&X, &Y, nullptr, nullptr, nullptr, 0);
        // ChangeGraphics takes different arguments in each class, so it is called through the
        // concrete pointer before the move; afterwards s is null and only the base pointer
        // remains.
        result = std::move(s);
        break;
      }
      case stLSLine: {
        auto s = std::make_unique<TLSSpectrum>(UndefReal);
        GetXYData({&X, &Y});
        filled = s->ChangeGraphics(&X, &Y);
        result = std::move(s);
        break;
      }
      case stContour: {
        auto s = std::make_unique<TContourSpectrum>(UndefReal);
        GetXYData({&X, &Y, &H});
        filled = s->ChangeGraphics(&X, &Y, &H);
        result = std::move(s);
        break;
      }
      case stHistogram: {
        auto s = std::make_unique<THistogramSpectrum>(UndefReal);
        GetXYData({&X});
        filled = s->ChangeGraphics(&X);
        result = std::move(s);
        break;
      }
      case stPeak: {
        auto s = std::make_unique<TLineSpectrum>(UndefReal);
        GetXYData({&X, &Y});
        filled = s->ChangeGraphics(&X, &Y);
        result = std::move(s);
        break;
      }
      default:
        return nullptr;
    }
    // Returning here also destroys the refused spectrum, since result still owns it.
    if (!filled) return nullptr;
    result->SetColor(SType == stHistogram ? clBlue : clBlack);
    // Without a field definition the spectrum keeps the name it was constructed with.
    if (FSingleField != nullptr) result->SetGraphicName(FSingleField->FieldName);
    return result;
  } catch (...) {
    return nullptr;
  }
}
